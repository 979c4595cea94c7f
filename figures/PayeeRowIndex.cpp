#include "figures/PayeeRowIndex.h"

namespace kvt {

std::optional<std::int64_t> employeeNumberOf(std::string_view text)
{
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
