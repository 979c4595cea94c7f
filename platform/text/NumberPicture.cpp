#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text/PictureFormatters.h"

namespace kvt::picture {

namespace {

// Whole digits with a comma between each group of three, from the right.
void appendGrouped(std::string& out, std::string_view digits)
{
    const std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
}

} // namespace

std::string formatNumber(const Picture& p, const Decimal& value)
{
    const std::size_t width = static_cast<std::size_t>(p.width);
    const Decimal v = value.rounded(p.decimals);
    if (p.blankWhenZero && v.isZero()) return std::string(width, ' ');

    // Reports format numbers by the thousand: laid out in one string, without pieces.
    const std::string text = v.abs().toFixed(p.decimals);
    const std::size_t point = std::min(text.find('.'), text.size());
    const std::string_view whole(text.data(), point), fraction(text.data() + point, text.size() - point);
    const std::size_t digitCount =
        whole.size() + (p.grouping && !whole.empty() ? (whole.size() - 1) / 3 : 0) + fraction.size();

    const bool negative = v.sign() < 0;
    char prefix[2];
    std::size_t prefixLength = 0;
    if (p.sign == SignPosition::Leading && negative) prefix[prefixLength++] = '-';
    if (p.currency) prefix[prefixLength++] = '$';
    const char suffix = negative ? '-' : ' ';
    const std::size_t suffixLength = p.sign == SignPosition::Trailing ? 1 : 0;

    const std::size_t length = prefixLength + digitCount + suffixLength;
    if (width != 0 && length > width) return std::string(width, '#');
    const std::size_t padding = width == 0 ? 0 : width - length;
    std::string out;
    out.reserve(length + padding);
    // Zeros go between the sign or dollar and the digits; blanks go in front of everything.
    if (p.fill != '0') out.append(padding, p.fill);
    out.append(prefix, prefixLength);
    if (p.fill == '0') out.append(padding, '0');
    if (p.grouping) appendGrouped(out, whole);
    else out.append(whole);
    out.append(fraction);
    if (suffixLength) out.push_back(suffix);
    return out;
}

} // namespace kvt::picture
