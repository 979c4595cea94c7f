#pragma once
// Reads the words of a PDF with their boxes (poppler's pdftotext -bbox) and the character maps
// of its fonts (qpdf), and names what would keep a person from reading or copying the page:
// a word over another word, a word within 5 mm of the paper's edge (most printers print nothing
// there), and a ToUnicode map that turns a glyph into a control character (copied text and
// searches then hold that character instead of the letter or blank printed).
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/platform/report/PdfReader.h"

namespace kvt::test {

struct WordBox {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;  // points, from the page's top left corner
    std::string text;
};

inline std::vector<WordBox> wordBoxes(const std::filesystem::path& pdf, double& pageWidth, double& pageHeight)
{
    const std::string html = commandOutput("pdftotext -bbox " + shellQuote(pdf.string()) + " -");
    static const std::regex tag(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    std::vector<WordBox> words;
    int page = 0;
    for (std::sregex_iterator m(html.begin(), html.end(), tag), end; m != end; ++m) {
        if ((*m)[1].matched) {
            ++page;
            pageWidth = std::stod((*m)[1]);
            pageHeight = std::stod((*m)[2]);
        } else {
            words.push_back({page, std::stod((*m)[3]), std::stod((*m)[4]), std::stod((*m)[5]), std::stod((*m)[6]), (*m)[7]});
        }
    }
    return words;
}

// Every target of the ToUnicode maps' bfchar and bfrange entries below U+0020.
inline std::vector<std::string> controlCharacterMappings(const std::filesystem::path& pdf)
{
    const std::string objects =
        commandOutput("qpdf --qdf --object-streams=disable " + shellQuote(pdf.string()) + " -");
    std::vector<std::string> faults;
    // bfchar: <glyph> <text>; bfrange: <first glyph> <last glyph> <text of the first>.
    static const std::regex single(R"(<([0-9A-Fa-f]+)>\s*()<([0-9A-Fa-f]+)>)");
    static const std::regex range(R"(<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>\s*<([0-9A-Fa-f]+)>)");
    for (const std::string kind : {"bfchar", "bfrange"}) {
        const std::regex& entry = kind == "bfchar" ? single : range;
        for (std::size_t at = objects.find("begin" + kind); at != std::string::npos;
             at = objects.find("begin" + kind, at + 1)) {
            const std::size_t start = at + 5 + kind.size();
            const std::size_t stop = objects.find("end" + kind, start);
            if (stop == std::string::npos)
                break;
            const std::string body = objects.substr(start, stop - start);
            for (std::sregex_iterator e(body.begin(), body.end(), entry), end; e != end; ++e) {
                const std::string glyph = (*e)[1];
                const std::string target = (*e)[3];
                // Glyph 0 is the font's "missing glyph", which no text is drawn with.
                if (glyph.find_first_not_of('0') == std::string::npos)
                    continue;
                if (target.size() >= 4 && std::stoul(target.substr(0, 4), nullptr, 16) < 0x20)
                    faults.push_back("a ToUnicode map gives U+" + target.substr(0, 4) + " for <" + (*e)[1].str() +
                                     ">");
            }
        }
    }
    return faults;
}

// What keeps the pages from being read or copied as printed; empty when nothing does.
inline std::vector<std::string> layoutFaults(const std::filesystem::path& pdf)
{
    constexpr double kMargin = 5 * 72 / 25.4;
    constexpr double kTouch = 0.5;  // boxes that only touch are apart
    double width = 0, height = 0;
    const std::vector<WordBox> words = wordBoxes(pdf, width, height);
    std::vector<std::string> faults;
    auto where = [](const WordBox& w) { return "page " + std::to_string(w.page) + " \"" + w.text + "\""; };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const WordBox& a = words[i];
        if (a.xMin < kMargin || a.yMin < kMargin || width - a.xMax < kMargin || height - a.yMax < kMargin)
            faults.push_back(where(a) + " lies within 5 mm of the paper's edge");
        for (std::size_t j = i + 1; j < words.size() && words[j].page == a.page; ++j) {
            const WordBox& b = words[j];
            if (a.xMin + kTouch < b.xMax && b.xMin + kTouch < a.xMax && a.yMin + kTouch < b.yMax &&
                b.yMin + kTouch < a.yMax)
                faults.push_back(where(a) + " overlaps \"" + b.text + "\"");
        }
    }
    for (std::string& fault : controlCharacterMappings(pdf))
        faults.push_back(std::move(fault));
    return faults;
}

} // namespace kvt::test
