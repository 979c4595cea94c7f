#pragma once
// Reads a PDF back as a person or another program would: its text laid out as on the page
// (pdftotext -layout), its document information (pdfinfo) and its objects (qpdf).
#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace kvt::test {

inline std::string shellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Standard output of a command; throws when it cannot run or fails.
inline std::string commandOutput(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen((command + " 2>/dev/null").c_str(), "r"), pclose);
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string out;
    std::array<char, 4096> chunk{};
    std::size_t n;
    while ((n = fread(chunk.data(), 1, chunk.size(), pipe.get())) > 0)
        out.append(chunk.data(), n);
    const int status = pclose(pipe.release());
    if (status != 0)
        throw std::runtime_error(command + " failed with " + std::to_string(status));
    return out;
}

// The text of every page, pages separated by form feeds.
inline std::string pdfText(const std::filesystem::path& pdf)
{
    return commandOutput("pdftotext -layout " + shellQuote(pdf.string()) + " -");
}

// The entries pdfinfo prints ("Title", "Pages", ...), values without surrounding blanks.
inline std::map<std::string, std::string> pdfInfo(const std::filesystem::path& pdf)
{
    std::map<std::string, std::string> entries;
    const std::string out = commandOutput("pdfinfo " + shellQuote(pdf.string()));
    std::size_t start = 0;
    while (start < out.size()) {
        std::size_t end = out.find('\n', start);
        if (end == std::string::npos)
            end = out.size();
        const std::string line = out.substr(start, end - start);
        start = end + 1;
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        entries[line.substr(0, colon)] = value;
    }
    return entries;
}

// The dictionary of the first page's content stream as qpdf shows it (its /Filter tells whether
// the content is compressed).
inline std::string firstPageContentDictionary(const std::filesystem::path& pdf)
{
    const std::string file = shellQuote(pdf.string());
    const std::string page = commandOutput("qpdf --show-pages " + file);
    // "page 1: 3 0 R\n  content:\n    4 0 R\n"
    const std::size_t content = page.find("content:");
    if (content == std::string::npos)
        throw std::runtime_error("no page content in " + pdf.string());
    const std::size_t ref = page.find_first_of("0123456789", content);
    const std::size_t end = page.find(' ', ref);
    const std::string object = page.substr(ref, end - ref);
    return commandOutput("qpdf --show-object=" + object + " " + file);
}

// The dictionary of the first image on the first page, as qpdf shows it.
inline std::string firstImageDictionary(const std::filesystem::path& pdf)
{
    const std::string file = shellQuote(pdf.string());
    const std::string page = commandOutput("qpdf --show-pages --with-images " + file);
    // "  images:\n    /Im1: 9 0 R, 16 x 16\n"
    const std::size_t images = page.find("images:");
    if (images == std::string::npos)
        throw std::runtime_error("no image in " + pdf.string());
    const std::size_t ref = page.find(": ", page.find('/', images)) + 2;
    const std::size_t end = page.find(" R", ref);
    const std::string object = page.substr(ref, end - ref);
    return commandOutput("qpdf --show-object=" + object.substr(0, object.find(' ')) + " " + file);
}

} // namespace kvt::test
