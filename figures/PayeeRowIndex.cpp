#include "figures/PayeeRowIndex.h"

namespace kvt {

std::optional<std::int64_t> employeeNumberOf(std::string_view text)
{
    std::optional<Decimal> value = Decimal::parse(text);
    if (!value || value->truncated(0) != *value) return std::nullopt;
    return value->toLong();
}

EmployeeMatcher::EmployeeMatcher(std::int64_t employeeNo) : number_(employeeNo), digits_(std::to_string(employeeNo)) {}

bool EmployeeMatcher::operator()(std::string_view text) const
{
    // Plain digits are by far the common case; only other spellings are parsed.
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    bool digits = b < e;
    for (std::size_t i = b; i < e && digits; ++i) digits = text[i] >= '0' && text[i] <= '9';
    if (digits && number_ > 0) {
        while (b + 1 < e && text[b] == '0') ++b;
        return text.substr(b, e - b) == digits_;
    }
    std::optional<std::int64_t> n = employeeNumberOf(text);
    return n && *n == number_;
}

Decimal amountOf(std::string_view text)
{
    if (std::optional<Decimal> value = Decimal::parse(text)) return *value;
    std::string plain;
    for (char c : text)
        if (c != ',') plain += c;
    return Decimal::fromText(plain);
}

} // namespace kvt
