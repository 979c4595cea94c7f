/*
 * Turns a period name from the drop list into a first and last day number. periodDates handles the
 * fixed names, splits the rest into a Last, This or Next step and a kind, and returns the default
 * range for anything else. defaultPeriodRange and latestPayDate read the Pays file in date order.
 * P2_SetPeriod combines these with today's date and writes the result to the globals.
 */
#include "reports/PeriodPicker.h"

#include <string>

#include "data/Dictionary.h"
#include "data/Files.h"
#include "data/Globals.h"
#include "platform/dates/Clock.h"
#include "platform/dates/Dates.h"
#include "platform/text/Text.h"

namespace kvt {

// periodDates matches these by text, not by position.
const char* const kPeriodNames[20] = {"All",
                                      "Today",
                                      "Yesterday",
                                      "Last Pay",
                                      "This Week",
                                      "Last Week",
                                      "Next Week",
                                      "This Month",
                                      "Last Month",
                                      "Next Month",
                                      "This Month-To-Date",
                                      "Last Month-To-Date",
                                      "Next Month-To-Date",
                                      "This Quarter",
                                      "Last Quarter",
                                      "Next Quarter",
                                      "This Financial Year",
                                      "Last Financial Year",
                                      "Next Financial Year",
                                      "Custom"};

std::int32_t FinancialYearOf(std::int32_t day)
{
    return dates::financialYearOf(day);
}

namespace {

// Month m of year y with m moved back into 1..12 by whole years.
void normaliseMonth(int& m, int& y)
{
    // The callers move a month by one at most, so a single correction of 12 is enough.
    if (m < 1) {
        m += 12;
        --y;
    } else if (m > 12) {
        m -= 12;
        ++y;
    }
}

// For May with a step of 1: q = 1 + 1 = 2, so the quarter is 1 July to 30 September of the same
// year.
PeriodDates quarter(int step, const dates::Ymd& now)
{
    // Quarters numbered from 0 (January to March); a step leaves the year at its ends.
    int q = (now.month - 1) / 3 + step;
    int y = now.year;
    if (q < 0) {
        q += 4;
        --y;
    } else if (q > 3) {
        q -= 4;
        ++y;
    }
    const int first = q * 3 + 1;
    return {dates::dayFromMdy(first, 1, y), dates::dayFromMdy(first + 3, 1, y) - 1};
}

} // namespace

PeriodDates periodDates(std::string_view name, std::int32_t today, std::int32_t latestPay, PeriodDates defaultRange)
{
    // The name is clipped first, so padding from the drop list does not spoil the match.
    const std::string period = clip(name);
    const dates::Ymd now = dates::ymdFromDay(today);
    if (period == "Today") return {today, today};
    if (period == "Yesterday") return {today - 1, today - 1};
    if (period == "Last Pay") return {latestPay, latestPay};

    // "All" and "Custom" have no Last, This or Next prefix, so they return defaultRange here.
    const std::string prefix = period.substr(0, 4);
    int step = 0;
    if (prefix == "Last")
        step = -1;
    else if (prefix == "Next")
        step = 1;
    else if (prefix != "This")
        return defaultRange;
    // Five characters are skipped, the prefix and its space, so "Last Month-To-Date" leaves
    // "Month-To-Date".
    const std::string kind = period.size() > 5 ? period.substr(5) : std::string();

    if (kind == "Week") {
        // Day 0 was a Sunday, so whole sevens of days end on a Saturday.
        const std::int32_t start = 7 * (today / 7) + 7 * step;
        // For today 15 and step -1: 7 * 2 - 7 = 7, so the week runs from day 7 to day 13.
        return {start, start + 6};
    }
    if (kind == "Month" || kind == "Month-To-Date") {
        int m = now.month + step;
        int y = now.year;
        normaliseMonth(m, y);
        const std::int32_t first = dates::dayFromMdy(m, 1, y);
        // Ends on today's day of the month in the chosen month. On 15 May, "Last Month-To-Date"
        // gives 1 April to 15 April.
        if (kind == "Month-To-Date") return {first, dates::dayFromMdy(m, now.day, y)};
        // December ends the day before 1 January of the next year, so month 13 is never formed.
        return {first, m == 12 ? dates::dayFromMdy(1, 1, y + 1) - 1 : dates::dayFromMdy(m + 1, 1, y) - 1};
    }
    if (kind == "Quarter") return quarter(step, now);
    if (kind == "Financial Year") {
        // On 10 August 2024 the financial year began in 2024, so "Next Financial Year" runs from 1
        // July 2025 to 30 June 2026.
        const int y = dates::financialYearOf(today) + step;
        return {dates::dayFromMdy(7, 1, y), dates::dayFromMdy(6, 30, y + 1)};
    }
    return defaultRange;
}

PeriodDates defaultPeriodRange()
{
    // Without any pay the range comes from a cleared buffer and means nothing; the build that
    // follows finds no payee either.
    Pays.clear();
    // The first pay in date order gives the starting year.
    if (Pays.setStart(Pays.BY_DATE) == kNoError) Pays.next();
    const int firstYear = FinancialYearOf(PAY.DATE);
    Pays.clear();
    // Reading backwards from the start of the date order gives the last pay.
    if (Pays.setStart(Pays.BY_DATE) == kNoError) Pays.previous();
    const int lastYear = FinancialYearOf(PAY.DATE);
    return {dates::dayFromMdy(7, 1, firstYear), dates::dayFromMdy(6, 30, lastYear + 1)};
}

std::int32_t latestPayDate()
{
    Pays.clear();
    // A failed positioning or read returns 0, not the date of a cleared buffer.
    if (Pays.setStart(Pays.BY_DATE) != kNoError || Pays.previous() != kNoError) return 0;
    return PAY.DATE;
}

std::uint8_t P2_SetPeriod(std::int32_t latestPay)
{
    // The default range is read from Pays on every call, even for names that do not use it.
    const PeriodDates range = defaultPeriodRange();
    const PeriodDates chosen = periodDates(PeriodName.view(), dates::today(), latestPay, range);
    // Day numbers are stored as decimal text.
    GLO.STARTDATE = std::to_string(chosen.start);
    GLO.ENDDATE = std::to_string(chosen.end);
    return 0;
}

} // namespace kvt
