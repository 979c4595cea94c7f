#include "platform/dates/Dates.h"

#include <chrono>

namespace kvt::dates {

namespace {

using namespace std::chrono;

constexpr sys_days kDayZero = sys_days{year{1800} / December / 28};

// Floor division, so month -1 of a year falls into December of the year before.
constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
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
    const std::int64_t y = floorDiv(monthIndex, 12);
    const auto m = unsigned(monthIndex - y * 12 + 1);
    const sys_days firstOfMonth{std::chrono::year{int(y)} / std::chrono::month{m} / 1};
    const auto result = (firstOfMonth - kDayZero).count() + (std::int64_t(day) - 1);
    return std::int32_t(result);
}

} // namespace kvt::dates
