/*
 * Checks calendar day numbers, times of day and financial years. Days are signed counts with day 0
 * late in 1800 and negative days before it. They convert to year, month, day and weekday and back,
 * and out-of-range months and days roll over. Times are hundredths of a second since midnight plus
 * one, so 0 means no time. A financial year runs from July to June and is named for the year in
 * which it starts.
 */
#include "platform/dates/Dates.h"

#include <gtest/gtest.h>

namespace kvt::dates {
namespace {

struct KnownDay {
    std::int32_t day;
    int year, month, dayOfMonth;
    int weekday;  // 0 = Sunday
};

// The cases around 1900 and 2000 check the century rule: 1900 is not a leap year and 2000 is.
const KnownDay kKnownDays[] = {
    {-1, 1800, 12, 27, 6},
    {0, 1800, 12, 28, 0},
    {4, 1801, 1, 1, 4},
    {36163, 1900, 1, 1, 1},
    {36221, 1900, 2, 28, 3},
    {36222, 1900, 3, 1, 4},  // 1900 has no 29 February
    {61730, 1970, 1, 1, 4},
    {65382, 1980, 1, 1, 2},
    {72746, 2000, 2, 29, 2},  // 2000 does
    {72747, 2000, 3, 1, 3},
    {81634, 2024, 6, 30, 0},
    {81635, 2024, 7, 1, 1},
    {99999, 2074, 10, 11, 4},
};

TEST(DayNumbers, KnownDaysBothWays)
{
    for (const auto& k : kKnownDays) {
        SCOPED_TRACE(k.day);
        const Ymd ymd = ymdFromDay(k.day);
        EXPECT_EQ(ymd.year, k.year);
        EXPECT_EQ(ymd.month, k.month);
        EXPECT_EQ(ymd.day, k.dayOfMonth);
        EXPECT_EQ(dayFromMdy(k.month, k.dayOfMonth, k.year), k.day);
        EXPECT_EQ(dayOfWeek(k.day), k.weekday);
    }
}

// Four hundred years, 1801 through 2200, with each day converted to a date and back; expected also
// requires the days to be consecutive. ASSERT stops at the first failure instead of reporting
// thousands of them.
TEST(DayNumbers, EveryDayOfFourCenturiesRoundTrips)
{
    // Catches an off-by-one at any month or leap boundary, not only the ones listed above.
    std::int32_t expected = dayFromMdy(1, 1, 1801);
    for (std::int32_t d = expected; d < dayFromMdy(1, 1, 2201); ++d) {
        const Ymd ymd = ymdFromDay(d);
        ASSERT_EQ(dayFromMdy(ymd.month, ymd.day, ymd.year), d);
        ASSERT_EQ(d, expected++);
    }
}

TEST(DayNumbers, MonthAndDayOverflowRollOver)
{
    struct Case {
        int month, day, year;
        int wantYear, wantMonth, wantDay;
    };
    // A month of 13 or 0 moves into the next or previous year, and day 0 is the last day of the
    // previous month, so 3/0 gives 29 February in 2024 and 28 February in 2023. 2/31/2023 runs 3
    // days past a 28-day February.
    const Case cases[] = {
        {13, 1, 2023, 2024, 1, 1},
        {0, 1, 2024, 2023, 12, 1},
        {-1, 15, 2024, 2023, 11, 15},
        {25, 1, 2022, 2024, 1, 1},
        {1, 0, 2024, 2023, 12, 31},
        {3, 0, 2024, 2024, 2, 29},
        {3, 0, 2023, 2023, 2, 28},
        {1, 32, 2024, 2024, 2, 1},
        {2, 31, 2024, 2024, 3, 2},
        {2, 31, 2023, 2023, 3, 3},
        {1, -1, 2024, 2023, 12, 30},
        {1, 366, 2024, 2024, 12, 31},
        {2, 29, 1900, 1900, 3, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.month << "/" << c.day << "/" << c.year);
        const Ymd ymd = ymdFromDay(dayFromMdy(c.month, c.day, c.year));
        EXPECT_EQ(ymd.year, c.wantYear);
        EXPECT_EQ(ymd.month, c.wantMonth);
        EXPECT_EQ(ymd.day, c.wantDay);
    }
}

TEST(FinancialYear, BoundariesAtJuneAndJuly)
{
    struct Case {
        int month, day, year;
        int fy;
    };
    // financialYearOf names the year in which the financial year began: the June day belongs to
    // 2023 and the July day after it to 2024.
    const Case cases[] = {
        {6, 30, 2024, 2023},
        {7, 1, 2024, 2024},
        {1, 1, 2024, 2023},
        {12, 31, 2024, 2024},
        {2, 29, 2000, 1999},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << "/" << c.month << "/" << c.year);
        const std::int32_t d = dayFromMdy(c.month, c.day, c.year);
        EXPECT_EQ(financialYearOf(d), c.fy);
        EXPECT_EQ(financialYearStart(d), dayFromMdy(7, 1, c.fy));
        EXPECT_EQ(financialYearEnd(d), dayFromMdy(6, 30, c.fy + 1));
    }
}

TEST(FinancialYear, StartAndEndBelongToTheSameYear)
{
    const std::int32_t start = dayFromMdy(7, 1, 2019);
    const std::int32_t end = dayFromMdy(6, 30, 2020);
    EXPECT_EQ(financialYearStart(end), start);
    EXPECT_EQ(financialYearEnd(start), end);
    // The day after an end is a start, and the day before a start is an end.
    EXPECT_EQ(financialYearStart(end + 1), end + 1);
    EXPECT_EQ(financialYearEnd(start - 1), start - 1);
}

TEST(Times, HoursMinutesSecondsBothWays)
{
    struct Case {
        int h, m, s, hs;
        std::int32_t time;
    };
    // 9:07 is (9 × 3600 + 7 × 60) × 100 + 1 = 3282001, and the last hundredth of a day is 8640000.
    const Case cases[] = {
        {0, 0, 0, 0, 1},
        {0, 0, 0, 1, 2},
        {0, 0, 1, 0, 101},
        {0, 1, 0, 0, 6001},
        {1, 0, 0, 0, 360001},
        {9, 7, 0, 0, 3282001},
        {23, 59, 59, 99, 8640000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(timeFromHms(c.h, c.m, c.s, c.hs), c.time);
        const Hms hms = hmsFromTime(c.time);
        EXPECT_EQ(hms.hour, c.h);
        EXPECT_EQ(hms.minute, c.m);
        EXPECT_EQ(hms.second, c.s);
        EXPECT_EQ(hms.hundredths, c.hs);
    }
}

TEST(Times, NoTimeAndValuesBeyondADay)
{
    const Hms none = hmsFromTime(0);
    EXPECT_EQ(none.hour + none.minute + none.second + none.hundredths, 0);
    EXPECT_EQ(hmsFromTime(-5).hour, 0);
    // A negative time gives hour 0, and hours past a day are not wrapped, so kTicksPerDay + 1
    // reads as hour 24.
    EXPECT_EQ(hmsFromTime(kTicksPerDay + 1).hour, 24);
}

} // namespace
} // namespace kvt::dates
