#include <cstddef>
#include <string>

#include "platform/text/PictureFormatters.h"

namespace kvt::picture {

namespace {

std::string grouped(const std::string& digits)
{
    std::string out;
    std::size_t n = digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

} // namespace

std::string formatNumber(const Picture& p, const Decimal& value)
{
    const std::size_t width = static_cast<std::size_t>(p.width);
    Decimal v = value.rounded(p.decimals);
    if (p.blankWhenZero && v.isZero()) return std::string(width, ' ');

    std::string text = v.abs().toFixed(p.decimals);
    std::size_t point = text.find('.');
    std::string whole = text.substr(0, point);
    std::string digits = (p.grouping ? grouped(whole) : whole)
        + (point == std::string::npos ? "" : text.substr(point));

    bool negative = v.sign() < 0;
    std::string prefix;
    if (p.sign == SignPosition::Leading && negative) prefix += '-';
    if (p.currency) prefix += '$';
    std::string suffix;
    if (p.sign == SignPosition::Trailing) suffix = negative ? "-" : " ";

    std::size_t length = prefix.size() + digits.size() + suffix.size();
    if (width == 0) return prefix + digits + suffix;
    if (length > width) return std::string(width, '#');
    std::string padding(width - length, p.fill);
    // Zeros go between the sign or dollar and the digits; blanks go in front of everything.
    if (p.fill == '0') return prefix + padding + digits + suffix;
    return padding + prefix + digits + suffix;
}

} // namespace kvt::picture
