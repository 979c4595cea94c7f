#pragma once
// The pages of a PDF form as text, for comparing with the expected texts in tests/reports/expected.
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
