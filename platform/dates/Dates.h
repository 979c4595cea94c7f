#pragma once
// Dates as day numbers (28 December 1800 = day 0, 1 January 1980 = 65382, 99999 = 11 October
// 2074) and times as hundredths of a second since midnight plus one.
#include <cstdint>

namespace kvt::dates {

struct Ymd {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
};

// The calendar date of a day number; day 0 and negative days still give a date.
Ymd ymdFromDay(std::int32_t day);
// The runtime's DATE(month, day, year): month and day out of range roll over into the next or
// previous months and years (month 13 is January of the next year, day 0 is the last day of the
// previous month). A two-digit year is not widened.
std::int32_t dayFromMdy(int month, int day, int year);

// 0 = Sunday .. 6 = Saturday; day 0 was a Sunday.
int dayOfWeek(std::int32_t day);

// Financial years run from 1 July to 30 June. financialYearOf gives the calendar year in which
// the financial year holding `day` began (a date in January to June belongs to the year that
// began the July before).
int financialYearOf(std::int32_t day);
std::int32_t financialYearStart(std::int32_t day);  // the 1 July that opens it
std::int32_t financialYearEnd(std::int32_t day);    // the 30 June that closes it

// A time value: hundredths of a second since midnight plus one, so that 0 can mean "no time".
constexpr std::int32_t kTicksPerDay = 24 * 60 * 60 * 100;  // hundredths in a day

struct Hms {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;
};

std::int32_t timeFromHms(int hour, int minute, int second, int hundredths = 0);
// The parts of a time value. "No time" (0 and below) gives all zeros; a value beyond one day
// is not folded back, so its hour reads 24 or more.
Hms hmsFromTime(std::int32_t time);

// A moment as the runtime holds it: a day number and a time value.
struct DateTime {
    std::int32_t day = 0;
    std::int32_t time = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

} // namespace kvt::dates
