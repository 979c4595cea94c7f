#pragma once
// The text of one content line, before the vCard library reads it and after a value changes.
//
// Reading: the library reads vCard 3.0 syntax, so a line is first put into that syntax:
// a quoted-printable value is decoded, a value in another CHARSET is converted to UTF-8, and a
// vCard 2.1 value (where only ";" and "\" are escaped, and commas are plain text) is escaped as
// 3.0 escapes it. Line breaks inside a value read as LF. Parameters the library would misread
// are left out of what it reads (the file keeps them), and a line whose name is no name reads as
// nothing.
//
// Writing: a changed value is written in the syntax of its card's version, after the line's own
// group, name and parameters exactly as they were written (only the parameters that say how the
// old value was encoded are dropped). In 2.1 a value that is not plain ASCII is written
// quoted-printable (CHARSET=UTF-8) with soft line breaks; 3.0 and 4.0 lines are folded at 75
// bytes.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/contacts/VCardLayout.h"

namespace kvt::contacts {

// A content line's head (group, name and parameters) and its value, as written.
struct LineParts {
    std::string_view head;
    std::string_view value;
};

// Split at the first ":" outside double quotes; nothing when the line has none.
std::optional<LineParts> splitLine(std::string_view unfoldedLine);

// True when a parameter of the head says ENCODING=QUOTED-PRINTABLE (or, in 2.1 style, just
// QUOTED-PRINTABLE).
bool isQuotedPrintable(std::string_view head);

// The head without the parameters named `name` (letter case ignored); the others as written.
std::string withoutParameter(std::string_view head, std::string_view name);

// The line in the syntax the vCard library reads (see above).
std::string readableLine(std::string_view unfoldedLine, VCardVersion version);

// The line with `values` as its structured value, in the syntax of `version`, each physical
// line ended by `lineEnding`; nothing when a value holds what the version cannot write (a CR or
// a NUL in 3.0 and 4.0).
std::optional<std::string> writtenLine(std::string_view head, const std::vector<std::string>& values,
                                       VCardVersion version, std::string_view lineEnding);

} // namespace kvt::contacts
