/*
 * Turns amounts, texts, flags and day numbers into JSON nodes in the payload's form. Each amount
 * is formatted once through FormatStpJsonValue, and a "#" in that text throws StpAmountTooLarge
 * before any node is made. Payee amounts then drop their leading blanks and turn zero into "" or 0
 * depending on the member, while header amounts keep the picture's text as it is.
 */
#include "stp/StpPayloadValues.h"

#include <cstdio>

#include "figures/StpValues.h"
#include "platform/dates/Dates.h"
#include "platform/text/FixedString.h"
#include "platform/text/Text.h"

namespace kvt {

namespace {

// The three amounts that the payload shows as 0 rather than "" when they are zero.
bool zeroStaysANumber(std::string_view member)
{
    return member == "Super" || member == "SuperGuaranteeAmount" || member == "AllowanceAmount";
}

// The amount's payload text; the picture fills a field too narrow for the amount with "#".
std::string amountText(std::string_view member, const Decimal& amount)
{
    std::string text = FormatStpJsonValue(amount, member);
    if (text.find('#') != std::string::npos) throw StpAmountTooLarge(member, amount);
    return text;
}

std::string_view fitted(std::string_view text, std::size_t width)
{
    return text.substr(0, utf8FitLength(text, width));
}

} // namespace

JsonNode stpText(std::string_view text, std::size_t width)
{
    const std::string_view value = fitted(text, width);
    // The "0" test uses the trimmed text, but the node keeps the untrimmed cut: "0  " becomes "",
    // while " 0" is kept because only trailing blanks are trimmed.
    return JsonNode::string(rtrimBlanks(value) == "0" ? std::string_view{} : value);
}

JsonNode stpFlag(std::string_view text)
{
    const std::string_view value = rtrimBlanks(text);
    if (value == "True") return JsonNode::boolean(true);
    if (value == "False") return JsonNode::boolean(false);
    return JsonNode::string(value);
}

StpAmountTooLarge::StpAmountTooLarge(std::string_view member, const Decimal& amount)
    : std::runtime_error("amount too large for " + std::string(member)), member(member), amount(amount)
{
}

JsonNode stpHeaderAmount(std::string_view member, const Decimal& amount)
{
    return JsonNode::number(amountText(member, amount));
}

JsonNode stpPayeeAmount(std::string_view member, const Decimal& amount)
{
    const std::string text = leftTrim(amountText(member, amount));
    // The zero test runs after leftTrim, so "          0.00" matches: "Gross" gives "", "Super"
    // gives the number 0.
    if (rtrimBlanks(text) == "0.00") return zeroStaysANumber(member) ? JsonNode::number("0") : JsonNode::string("");
    return JsonNode::number(text);
}

JsonNode stpWholeNumber(const Decimal& value)
{
    return value.isZero() ? JsonNode::string("") : JsonNode::number(value.toString());
}

JsonNode stpPeriodDate(std::string_view member, std::int32_t day)
{
    return JsonNode::string(FormatStpJsonValue(std::to_string(day), member));
}

std::string stpIsoDate(std::int32_t day)
{
    if (day <= 0) return {};
    const dates::Ymd ymd = dates::ymdFromDay(day);
    char text[16];
    // The 16-byte buffer holds the ten characters of yyyy-mm-dd and the terminator.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", ymd.year, ymd.month, ymd.day);
    return text;
}

} // namespace kvt
