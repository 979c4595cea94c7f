#pragma once
// The runtime's string helpers over UTF-8 text held in std::string. Positions and widths count
// bytes, as the runtime's fixed-width strings do; cutting never splits a multi-byte character.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/decimal/Decimal.h"

namespace kvt {

// ASCII letters upper-cased; every other byte (UTF-8 sequences included) left alone.
std::string upper(std::string_view s);
// Equal but for the case of ASCII letters, as names of files, sections, entries and vCard
// properties are compared.
bool equalIgnoringCase(std::string_view a, std::string_view b);
// Without trailing blanks.
std::string clip(std::string_view s);
// Begun as a sentence: the first letter, when it is an ASCII letter, in capitals. A line of a
// message that carries a reason made for running text ("cannot open: ...") starts so.
std::string sentence(std::string_view s);
// Without leading blanks. Assigning the result to a fixed-width field pads it again on the right.
std::string leftTrim(std::string_view s);
// The runtime's sub-string: `length` bytes from the 1-based position `start`. The part of that
// range that lies outside the text is left out, so an out-of-range request gives what exists
// (possibly nothing).
std::string sub(std::string_view s, long long start, long long length);
// Blank-padded or cut to exactly `width` bytes; a cut that would split a character leaves
// blanks in its place.
std::string fitWidth(std::string_view s, std::size_t width);

// "The number of a text": leading and trailing blanks are allowed; blank or non-numeric text
// (a thousands separator included) counts as 0.
Decimal numberOfText(std::string_view s);
// True when the text (blanks aside) is a plain number.
bool isNumericText(std::string_view s);

} // namespace kvt
