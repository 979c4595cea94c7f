#pragma once
// The pages of a PDF form as text, for comparing with the expected texts in tests/reports/expected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/report/PdfReader.h"
#include "tests/platform/report/PdfWordBoxes.h"

namespace kvt::testing {

// The text of each page as pdftotext lays it out, each line without the blanks at its ends and
// every run of blanks between columns made two, empty lines left out.
inline std::vector<std::vector<std::string>> pages(const std::filesystem::path& pdf)
{
    std::vector<std::vector<std::string>> out(1);
    std::istringstream in(kvt::test::pdfText(pdf));
    std::string line;
    while (std::getline(in, line)) {
        for (std::size_t ff; (ff = line.find('\f')) != std::string::npos;) {
            out.emplace_back();
            line.erase(ff, 1);
        }
        std::string clean;
        for (std::size_t i = 0; i < line.size(); ++i) {
            if (line[i] != ' ') {
                clean += line[i];
                continue;
            }
            std::size_t j = i;
            while (j < line.size() && line[j] == ' ')
                ++j;
            if (!clean.empty() && j < line.size())
                clean += j - i > 1 ? "  " : " ";
            i = j - 1;
        }
        if (!clean.empty())
            out.back().push_back(clean);
    }
    while (!out.empty() && out.back().empty())
        out.pop_back();
    return out;
}

// What keeps a printed page from being read or copied (PdfWordBoxes.h); none.
inline const std::vector<std::string> kReadable;

// The words of a page with their boxes, in points from the page's top left corner.
class PageWords {
public:
    explicit PageWords(const std::filesystem::path& pdf)
    {
        double width = 0, height = 0;
        words_ = test::wordBoxes(pdf, width, height);
    }
    // The first word of that text on page 1 to the right of `fromX` points.
    const test::WordBox& first(const std::string& text, double fromX = 0) const
    {
        for (const auto& w : words_)
            if (w.page == 1 && w.text == text && w.xMin >= fromX) return w;
        ADD_FAILURE() << "no word \"" << text << "\"";
        static const test::WordBox none;
        return none;
    }
    const std::vector<test::WordBox>& all() const { return words_; }

private:
    std::vector<test::WordBox> words_;
};

// The forms' unit, a thousandth of an inch, in points.
constexpr double kPoint = 72.0 / 1000;
// From one line of an address to the next on the payment-summary forms.
constexpr double kAddressPitch = 200 * kPoint;

inline std::vector<std::string> expectedPage(const std::string& name)
{
    std::ifstream in(std::filesystem::path(KVT_SOURCE_DIR) / "tests/reports/expected" / name);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

inline bool contains(const std::vector<std::string>& page, const std::string& text)
{
    for (const std::string& line : page)
        if (line.find(text) != std::string::npos)
            return true;
    return false;
}

inline std::string fileContent(const std::filesystem::path& file)
{
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace kvt::testing
