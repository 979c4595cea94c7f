#pragma once
// The years the payment-summary forms print: the financial year a period ends in, from a day
// number or from a date shown in the "@d8" picture (" 1 JUL 2024").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/text/Picture.h"  // dayFromD8Text

namespace kvt {

// The calendar year of the 30 June that ends the financial year holding the day.
int financialYearEndYear(std::int32_t day);

// "Payment summary for year ending 30 June 2025" for the job's end date (a day number as text).
std::string paymentSummaryHeading(std::string_view endDateText);

// "2024 / 2025" for a period whose last day, in the "@d8" picture, lies in that financial year;
// empty when the text is no date.
std::string taxYearText(std::string_view periodEndD8);

} // namespace kvt
