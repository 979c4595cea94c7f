/*
 * Turns a day number, or a date in the "@d8" picture, into the year texts of the payment-summary
 * forms, all by way of the year of the 30 June that closes the financial year.
 */
#include "reports/PaymentSummaryYears.h"

#include "platform/dates/Dates.h"
#include "platform/text/Text.h"

namespace kvt {

int financialYearEndYear(std::int32_t day)
{
    return dates::ymdFromDay(dates::financialYearEnd(day)).year;
}

std::string paymentSummaryHeading(std::string_view endDateText)
{
    const auto day = static_cast<std::int32_t>(numberOfText(endDateText).toLong());
    return "Payment summary for year ending 30 June " + std::to_string(financialYearEndYear(day));
}

std::string taxYearText(std::string_view periodEndD8)
{
    const std::optional<std::int32_t> day = dayFromD8Text(periodEndD8);
    // Text that is no date yields an empty string instead of a year for day 0.
    if (!day)
        return {};
    const int year = financialYearEndYear(*day);
    return std::to_string(year - 1) + " / " + std::to_string(year);
}

} // namespace kvt
