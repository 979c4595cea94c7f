#pragma once
// The command line as the launcher reads it: the program's arguments as one text, its first word,
// and its comma-separated fields with double-quote quoting.
#include <string>
#include <string_view>
#include <vector>

namespace kvt {

// The arguments joined by blanks, blanks before the first character removed and one blank put in
// front; empty when there are no arguments (or only blanks).
std::string commandLineText(const std::vector<std::string>& args);

// Words are separated by commas or blanks; a word in double quotes keeps its commas and blanks
// (the quotes themselves are not part of the word).
std::vector<std::string> commandLineWords(std::string_view text);
std::string firstWord(std::string_view text);

// The text without trailing blanks, followed by twelve commas, split at every comma outside
// double quotes. The quotes are removed; fields are neither trimmed nor shifted. Field 1 is
// element 0.
std::vector<std::string> commandLineFields(std::string_view text);

// What stops the command line of a job before any file is opened, as the text of the one message
// that says so: a double quote that is not closed (which would run the fields after it together),
// or a date field (5, date from, or 6, date to) that is neither blank, 0 nor a day number, which
// would otherwise be taken as its default and widen the job to every date, or a value longer than
// the field the program keeps it in (the period, selection, report name or action), which would
// be cut to another value. Empty when the line can be used.
std::string commandLineFault(std::string_view text);

// The action field (9) of an ETP job: blank (the window), or the number of the employee whose ETP
// payment summaries are shown, a whole number within the range of an employee number. Anything
// else ("6.9", "4294967302", "six") would be read as another number, or as none: the text of the
// one message that refuses it, or empty when it can be used.
std::string etpActionFault(std::string_view action);

// Without the blanks before and after it.
std::string_view trimmedBlanks(std::string_view text);

// True when any word equals `word` without regard to letter case.
bool hasSwitch(std::string_view text, std::string_view word);

} // namespace kvt
