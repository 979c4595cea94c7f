#pragma once
// Display pictures: the runtime's formatting of numbers, dates and times into text.
//
//   @sN        text of N bytes (blank-padded, cut without splitting a character)
//   @n...      numbers: [$][-][0|_]width[.decimals][-][B]
//              "$" a dollar sign in front of the number; a leading "-" puts a minus sign in
//              front of a negative value, a trailing "-" after it (positive values get a blank
//              there); without either a negative value shows as its magnitude. "0" fills with
//              leading zeros, "_" with blanks; either drops the "," thousands separators.
//              Values are rounded half away from zero to the decimals; a number too wide for
//              its picture fills the field with '#'. No width: as wide as the number needs.
//   @d[0]S[sep][B] dates, style S (5, 6, 7, 8, 10, 12, 17); the value is a day number
//   @t[0]S[sep][B] times, style S (2, 4, 7); the value is hundredths of a second plus one
//              A leading "0" zero-pads the first field, which otherwise has a blank in place of
//              a leading zero; sep replaces the style's separator ("." "-" "_" for a blank,
//              "`" for a comma). A value that is not a valid date or time keeps the separators
//              and shows blanks in every other position.
//   trailing B  blank (the picture's full width) when the value is 0.
// Letters may be in either case, and the leading "@" may be left out.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/decimal/Decimal.h"

namespace kvt {

enum class PictureKind { Text, Number, Date, Time };
enum class SignPosition { None, Leading, Trailing };

struct Picture {
    PictureKind kind = PictureKind::Text;
    int width = 0;              // text and numbers; 0 = as wide as the content
    bool blankWhenZero = false;

    // Numbers
    int decimals = 0;
    bool grouping = true;       // "," between groups of three digits
    char fill = ' ';
    SignPosition sign = SignPosition::None;
    bool currency = false;

    // Dates and times
    int style = 0;
    bool zeroPadFirst = false;
    char separator = 0;         // 0: the style's own

    friend bool operator==(const Picture&, const Picture&) = default;
};

// The descriptor of a picture text, or nothing when the text is not a picture this program
// knows.
std::optional<Picture> parsePicture(std::string_view picture);

std::string formatPicture(const Picture& picture, const Decimal& value);
// An unknown picture gives the value's plain number text.
std::string formatPicture(std::string_view picture, const Decimal& value);
// Text through a picture: @s pictures fit the text to their width; number, date and time
// pictures format the number of the text. An unknown picture leaves the text as it is.
std::string formatText(std::string_view picture, std::string_view text);

// The day number of a date shown in the "@d8" picture (" 1 JUL 2024"); nothing when the text is
// not one.
std::optional<std::int32_t> dayFromD8Text(std::string_view text);

} // namespace kvt
