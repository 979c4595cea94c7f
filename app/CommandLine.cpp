#include "app/CommandLine.h"

#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>

#include "data/Globals.h"
#include "platform/dates/Dates.h"
#include "platform/text/FixedString.h"
#include "platform/text/Text.h"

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

namespace {

// A field's text on one line of a message: a line break or "|" would start a false line.
std::string shown(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == '|') c = '?';
    return out;
}

// A day number as the command line gives one: digits, blanks around them allowed, up to the last
// day of the year 9999.
bool isDayNumber(std::string_view text)
{
    const std::string_view digits = trimmedBlanks(text);
    if (digits.empty() || digits.size() > 7) return false;
    std::int32_t day = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        day = day * 10 + (c - '0');
    }
    return day <= dates::dayFromMdy(12, 31, 9999);
}

// The digits of a whole number, a minus sign before them allowed, blanks around them allowed;
// nothing for anything else.
std::optional<std::string_view> wholeNumberText(std::string_view text)
{
    const std::string_view trimmed = trimmedBlanks(text);
    const std::string_view digits = !trimmed.empty() && trimmed[0] == '-' ? trimmed.substr(1) : trimmed;
    if (digits.empty()) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    return trimmed;
}

} // namespace

std::string_view trimmedBlanks(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string commandLineFault(std::string_view text)
{
    std::size_t open = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '"') open = open == std::string_view::npos ? i : std::string_view::npos;
    if (open != std::string_view::npos)
        return "The command line has a double quote that is not closed, so its fields cannot be told apart:|" +
               shown(rtrimBlanks(text.substr(open))) + "|Nothing has been opened or changed.";
    const std::vector<std::string> fields = commandLineFields(text);
    const struct {
        std::size_t index;
        const char* name;
    } dates[] = {{4, "date from (field 5)"}, {5, "date to (field 6)"}};
    for (const auto& date : dates) {
        const std::string& field = fields[date.index];
        // Blank and 0 take the field's default.
        if (field.find_first_not_of(' ') == std::string::npos || isDayNumber(field)) continue;
        return std::string("The ") + date.name + " of the command line holds \"" + shown(field) +
               "\", which is not a day number (1 January 1980 is 65382).|Nothing has been opened or changed.";
    }
    // The fields kept in fields of a fixed width (data/Globals.h): a longer value would be cut
    // to another one, and the job would run on that. Trailing blanks are not kept.
    const struct {
        std::size_t index;
        const char* name;
        std::size_t width;
    } kept[] = {{2, "period (field 3)", PeriodName.width()},
                {3, "selection (field 4)", EmployeeSelection.width()},
                {7, "report name (field 8)", GLO.REPORTNAME.width()},
                {8, "action (field 9)", ActionName.width()}};
    for (const auto& field : kept) {
        const std::string_view value = rtrimBlanks(fields[field.index]);
        if (value.size() <= field.width) continue;
        return std::string("The ") + field.name + " of the command line holds \"" + shown(value) + "\" (" +
               std::to_string(value.size()) + " characters), which is longer than the " + std::to_string(field.width) +
               " characters it is kept in.|Nothing has been opened or changed.";
    }
    return {};
}

std::string etpActionFault(std::string_view action)
{
    if (trimmedBlanks(action).empty()) return {};
    const std::optional<std::string_view> number = wholeNumberText(action);
    // An employee number is a LONG: 10 digits at most before its range is looked at.
    if (number && number->size() <= 11) {
        const long long value = std::stoll(std::string(*number));
        if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max())
            return {};
    }
    return "The action (field 9) of the command line holds \"" + shown(action) +
           "\", which is not an employee number: the ETP payment summaries of one employee are asked for by the "
           "employee's number, a whole number from " +
           std::to_string(std::numeric_limits<std::int32_t>::min()) + " to " +
           std::to_string(std::numeric_limits<std::int32_t>::max()) + ".|Nothing has been opened or changed.";
}

bool hasSwitch(std::string_view text, std::string_view word)
{
    for (const auto& w : commandLineWords(text))
        if (equalIgnoringCase(w, word)) return true;
    return false;
}

} // namespace kvt
