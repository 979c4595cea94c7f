/*
 * Byte-wise string helpers: case changes touch only ASCII letters, trimming removes only blanks,
 * and positions count bytes. The number helpers hand the text to Decimal.
 */
#include "platform/text/Text.h"

#include <algorithm>

#include "platform/text/FixedString.h"

namespace kvt {

std::string upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

std::string clip(std::string_view s)
{
    return std::string(rtrimBlanks(s));
}

std::string sentence(std::string_view s)
{
    std::string out(s);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z')
        out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

std::string leftTrim(std::string_view s)
{
    std::size_t n = 0;
    while (n < s.size() && s[n] == ' ') ++n;
    return std::string(s.substr(n));
}

std::string sub(std::string_view s, long long start, long long length)
{
    // A zero or negative length gives nothing, whatever the start.
    if (length <= 0) return {};
    long long size = static_cast<long long>(s.size());
    // A start before 1 moves to 1, but the end stays at start+length-1, so sub("ABCDE", 0, 3)
    // gives "AB".
    long long first = std::max(start, 1LL);
    // Computed wide, so no start and length can overflow.
    __int128 end = static_cast<__int128>(start) + length - 1;
    // The end is clipped to the text, so sub("ABCDE", 4, 10) gives "DE". A start past the end
    // leaves first > last and an empty result.
    long long last = end > size ? size : static_cast<long long>(end);
    if (first > last) return {};
    return std::string(s.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1)));
}

std::string fitWidth(std::string_view s, std::size_t width)
{
    // The cut falls back to a character boundary and resize pads with blanks: "é" (two bytes) at
    // width 1 becomes one blank.
    std::string out(s.substr(0, utf8FitLength(s, width)));
    out.resize(width, ' ');
    return out;
}

Decimal numberOfText(std::string_view s)
{
    return Decimal::fromText(s);
}

bool isNumericText(std::string_view s)
{
    return Decimal::parse(s).has_value();
}

} // namespace kvt
