#pragma once
// Address checks made before a message is built, so that no text from data can add a header
// line or a second recipient: a field must hold exactly one address of the plain form
// local@domain (dot-atom local part, dotted domain of letters, digits and hyphens).
#include <string>
#include <string_view>

namespace kvt {

// Blanks around the address are not part of it.
bool isSingleMailAddress(std::string_view text);

// A subject as it goes into the header: CR and LF removed.
std::string subjectWithoutLineBreaks(std::string_view subject);

} // namespace kvt
