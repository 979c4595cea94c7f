#include "reports/PaymentSummaryYears.h"

#include "platform/dates/Dates.h"
#include "platform/text/Text.h"

#include <array>
#include <sstream>

namespace kvt {

std::optional<std::int32_t> dayFromD8Text(std::string_view text)
{
    static constexpr std::array<const char*, 12> months = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                           "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    std::istringstream in{std::string(text)};
    int day = 0;
    std::string month;
    int year = 0;
    if (!(in >> day >> month >> year))
        return std::nullopt;
    month = upper(month);
    for (std::size_t m = 0; m < months.size(); ++m) {
        if (month != months[m])
            continue;
        const std::int32_t number = dates::dayFromMdy(static_cast<int>(m) + 1, day, year);
        const dates::Ymd ymd = dates::ymdFromDay(number);
        if (ymd.day != day || ymd.month != static_cast<int>(m) + 1)
            return std::nullopt;  // 31 JUN is no date
        return number;
    }
    return std::nullopt;
}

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
    if (!day)
        return {};
    const int year = financialYearEndYear(*day);
    return std::to_string(year - 1) + " / " + std::to_string(year);
}

} // namespace kvt
