#include "app/CommandLine.h"

#include <cctype>

#include "platform/text/FixedString.h"

namespace kvt {

std::string commandLineText(const std::vector<std::string>& args)
{
    std::string joined;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) joined += ' ';
        joined += args[i];
    }
    std::size_t start = joined.find_first_not_of(' ');
    if (start == std::string::npos) return {};
    return " " + joined.substr(start);
}

std::vector<std::string> commandLineWords(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    bool inQuotes = false, hasWord = false;
    for (char c : text) {
        if (c == '"') {
            inQuotes = !inQuotes;
            hasWord = true;
        } else if (!inQuotes && (c == ',' || c == ' ')) {
            if (hasWord) words.push_back(word);
            word.clear();
            hasWord = false;
        } else {
            word += c;
            hasWord = true;
        }
    }
    if (hasWord) words.push_back(word);
    return words;
}

std::string firstWord(std::string_view text)
{
    auto words = commandLineWords(text);
    return words.empty() ? std::string() : words.front();
}

std::vector<std::string> commandLineFields(std::string_view text)
{
    std::string line = std::string(rtrimBlanks(text)) + ",,,,,,,,,,,,";
    std::vector<std::string> fields;
    std::string field;
    bool inQuotes = false;
    for (char c : line) {
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ',' && !inQuotes) {
            fields.push_back(field);
            field.clear();
        } else {
            field += c;
        }
    }
    // The twelve commas guarantee the text after the last one is empty; it is not a field. An
    // unbalanced quote swallows them, so pad: every field the launcher reads must exist.
    if (fields.size() < 12) fields.resize(12);
    return fields;
}

bool hasSwitch(std::string_view text, std::string_view word)
{
    for (const auto& w : commandLineWords(text)) {
        if (w.size() != word.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < w.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(w[i])) == std::tolower(static_cast<unsigned char>(word[i]));
        if (same) return true;
    }
    return false;
}

} // namespace kvt
