#pragma once
// The financial year that holds a date, whether a pay run's two dates share one, the text form
// of the STP payload's amounts and pay-period dates, and three character filters.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/decimal/Decimal.h"

namespace kvt {

// "S...": the 1 July that starts the financial year holding `day`; "E...": the 30 June that
// ends it. Any other selector gives 0.
std::int32_t FinancialYearDate(std::string_view selector, std::int32_t day);
// "2019/20" for a date in that financial year.
std::string FinancialYearText(std::int32_t day);
// 1 when the pay of the run's first row has its pay date and date paid in one financial year,
// 2 when not, 0 when the run has no row or its pay cannot be found.
int CheckPayRunYearEnd(std::int32_t runNo);

// The payload text of a value: amount fields as 14 characters, right-aligned, two decimals and
// a minus sign before the digits of a negative amount (an amount too wide for them comes back
// as 14 "#", which the payload never carries); pay-period dates as yyyy-mm-dd (empty for 0 or a
// day that is no date); any other field unchanged. Field names ignore case.
std::string FormatStpJsonValue(std::string_view value, std::string_view fieldName);
// The same for a number: its shortest text where the member is neither an amount nor a date.
std::string FormatStpJsonValue(const Decimal& value, std::string_view fieldName);
// A day number as the payload writes dates: yyyy-mm-dd, empty for 0 or a day that is no date.
std::string StpDateText(long long day);

std::string StripChars(std::string_view text, std::string_view chars);
std::string RemoveSpaces(std::string_view text);
std::string DigitsOnly(std::string_view text);

} // namespace kvt
