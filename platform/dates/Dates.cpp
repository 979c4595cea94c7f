/*
 * Converts between day numbers and calendar dates through std::chrono's civil calendar, counting
 * days from kDayZero, and builds weekdays and financial-year bounds on those conversions. Time
 * values are packed into hundredths since midnight plus one and unpacked again. The floor helpers
 * keep negative day numbers in the right week and month.
 */
#include "platform/dates/Dates.h"

#include <chrono>

namespace kvt::dates {

namespace {

using namespace std::chrono;

constexpr sys_days kDayZero = sys_days{year{1800} / December / 28};

// Floor division and modulo, so that negative values fall into the period before.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    // Integer division truncates toward zero, so with a remainder and opposite signs it steps down
    // one: floorDiv(-1, 7) gives -1, not 0.
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

constexpr std::int64_t floorMod(std::int64_t a, std::int64_t b)
{
    return a - floorDiv(a, b) * b;
}

} // namespace

Ymd ymdFromDay(std::int32_t day)
{
    const year_month_day ymd{kDayZero + days{day}};
    return Ymd{int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))};
}

std::int32_t dayFromMdy(int month, int day, int year)
{
    const std::int64_t monthIndex = std::int64_t(year) * 12 + (std::int64_t(month) - 1);
    // Out-of-range months fold into the year here: month 13 of 2020 gives monthIndex 24252, so y
    // is 2021 and m is 1.
    const std::int64_t y = floorDiv(monthIndex, 12);
    const auto m = unsigned(monthIndex - y * 12 + 1);
    const sys_days firstOfMonth{std::chrono::year{int(y)} / std::chrono::month{m} / 1};
    // Adding day - 1 to the first of the month lets day 0 land on the last day of the previous
    // month.
    const auto result = (firstOfMonth - kDayZero).count() + (std::int64_t(day) - 1);
    return std::int32_t(result);
}

int dayOfWeek(std::int32_t day)
{
    return int(floorMod(day, 7));
}

int financialYearOf(std::int32_t day)
{
    const Ymd ymd = ymdFromDay(day);
    return ymd.month >= 7 ? ymd.year : ymd.year - 1;
}

std::int32_t financialYearStart(std::int32_t day)
{
    return dayFromMdy(7, 1, financialYearOf(day));
}

std::int32_t financialYearEnd(std::int32_t day)
{
    return dayFromMdy(6, 30, financialYearOf(day) + 1);
}

std::int32_t timeFromHms(int hour, int minute, int second, int hundredths)
{
    const std::int64_t ticks = std::int64_t(hour) * 360000 + std::int64_t(minute) * 6000
        + std::int64_t(second) * 100 + hundredths;
    return std::int32_t(ticks + 1);
}

Hms hmsFromTime(std::int32_t time)
{
    if (time <= 0)
        return {};
    const std::int32_t ticks = time - 1;
    return Hms{ticks / 360000, ticks / 6000 % 60, ticks / 100 % 60, ticks % 100};
}

} // namespace kvt::dates
