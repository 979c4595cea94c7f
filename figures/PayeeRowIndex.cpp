#include "figures/PayeeRowIndex.h"

#include <algorithm>

namespace kvt {

std::optional<std::int64_t> employeeNumberOf(std::string_view text)
{
    // The queues write plain digits: those are read as they stand, anything else as a number.
    const std::string_view digits = rtrimBlanks(text);
    if (!digits.empty() && digits.size() <= 18 &&
        std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        std::int64_t n = 0;
        for (char c : digits) n = n * 10 + (c - '0');
        return n;
    }
    std::optional<Decimal> value = Decimal::parse(text);
    if (!value || value->truncated(0) != *value) return std::nullopt;
    return value->toLong();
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
