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

} // namespace kvt::dates
