#pragma once
// The program's one source of "now". Local time normally follows the system clock and the time
// zone of TZ; it can be fixed, from the environment (KVTAPP_NOW=yyyy-mm-ddThh:mm:ss, read once
// when the clock is made) or from code, so that demos and tests see a known moment. UTC is
// always derived from local time through the zone's rules, so a fixed local time gives the
// matching UTC time, daylight saving included.
#include <mutex>
#include <optional>
#include <string_view>

#include "platform/dates/Dates.h"

namespace kvt {

class Clock {
public:
    // Reads KVTAPP_NOW; a malformed value is reported on stderr and the system clock is used.
    Clock();

    static Clock& instance();

    dates::DateTime localNow() const;
    dates::DateTime utcNow() const;

    void fixLocal(dates::DateTime local);
    void useSystemClock();

    // "yyyy-mm-ddThh:mm:ss" with a real calendar date and time; nothing else is accepted.
    static std::optional<dates::DateTime> parseFixedTime(std::string_view text);

private:
    mutable std::mutex mutex_;
    std::optional<dates::DateTime> fixedLocal_;
};

namespace dates {
// Today's day number and the time of day, from Clock::instance().
std::int32_t today();
std::int32_t timeOfDay();
} // namespace dates

} // namespace kvt
