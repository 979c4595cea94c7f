/*
 * Gives the program's current time as local and UTC DateTime values, either from the system clock
 * or from a fixed local time. The fixed time is read once from KVTAPP_NOW when the single shared
 * Clock is built, and can later be set by fixLocal or cleared by useSystemClock. A mutex guards
 * it, so these calls may come from any thread. utcNow turns a fixed local time into UTC through
 * the TZ zone's rules, so the two readings agree.
 */
#include "platform/dates/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace kvt {

namespace {

constexpr const char* kNowVariable = "KVTAPP_NOW";

dates::DateTime fromTm(const std::tm& tm, long hundredths)
{
    return dates::DateTime{dates::dayFromMdy(tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900),
                           dates::timeFromHms(tm.tm_hour, tm.tm_min, tm.tm_sec, int(hundredths))};
}

dates::DateTime utcFromEpoch(std::time_t seconds, long hundredths)
{
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    return fromTm(tm, hundredths);
}

// Local wall-clock time to seconds since the epoch, by the rules of the zone in TZ. A time that
// a daylight-saving change skips or repeats is resolved as mktime resolves it.
std::time_t epochFromLocal(dates::DateTime local)
{
    const dates::Ymd ymd = dates::ymdFromDay(local.day);
    const dates::Hms hms = dates::hmsFromTime(local.time);
    std::tm tm{};
    tm.tm_year = ymd.year - 1900;
    tm.tm_mon = ymd.month - 1;
    tm.tm_mday = ymd.day;
    tm.tm_hour = hms.hour;
    tm.tm_min = hms.minute;
    tm.tm_sec = hms.second;
    // -1 lets mktime decide whether daylight saving is in force at that moment.
    tm.tm_isdst = -1;
    // tzset rereads TZ, so the zone in force now is the one used.
    tzset();
    return std::mktime(&tm);
}

// Reads `width` decimal digits starting at `pos`, with no sign; the caller must ensure the text is
// long enough, as parseFixedTime does by checking for 19 bytes first.
bool readNumber(std::string_view text, std::size_t pos, std::size_t width, int& out)
{
    out = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

} // namespace

Clock::Clock()
{
    const char* value = std::getenv(kNowVariable);
    if (value == nullptr)
        return;
    // A value that does not parse leaves no fixed time, so the system clock is used.
    fixedLocal_ = parseFixedTime(value);
    if (!fixedLocal_)
        std::fprintf(stderr, "%s=\"%s\" is not yyyy-mm-ddThh:mm:ss; using the system clock\n",
                     kNowVariable, value);
}

Clock& Clock::instance()
{
    static Clock clock;
    return clock;
}

std::optional<dates::DateTime> Clock::parseFixedTime(std::string_view text)
{
    //                 0123456789012345678
    // the shape is    yyyy-mm-ddThh:mm:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T'
        || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    int year, month, day, hour, minute, second;
    if (!readNumber(text, 0, 4, year) || !readNumber(text, 5, 2, month)
        || !readNumber(text, 8, 2, day) || !readNumber(text, 11, 2, hour)
        || !readNumber(text, 14, 2, minute) || !readNumber(text, 17, 2, second))
        return std::nullopt;
    // Days past the month's end are caught by the round trip below, not here.
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const std::int32_t dayNumber = dates::dayFromMdy(month, day, year);
    if (dates::ymdFromDay(dayNumber).month != month)  // 31 April and the like
        return std::nullopt;
    return dates::DateTime{dayNumber, dates::timeFromHms(hour, minute, second)};
}

dates::DateTime Clock::localNow() const
{
    {
        std::lock_guard lock(mutex_);
        if (fixedLocal_)
            return *fixedLocal_;
    }
    std::timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm tm{};
    tzset();
    localtime_r(&now.tv_sec, &tm);
    // Nanoseconds become hundredths: 123456789 ns gives 12.
    return fromTm(tm, now.tv_nsec / 10'000'000);
}

dates::DateTime Clock::utcNow() const
{
    // The fixed time is copied under the lock, so the zone conversion runs without holding it.
    std::optional<dates::DateTime> fixed;
    {
        std::lock_guard lock(mutex_);
        fixed = fixedLocal_;
    }
    if (fixed) {
        const dates::Hms hms = dates::hmsFromTime(fixed->time);
        // mktime works in whole seconds, so the fixed time's hundredths are carried over
        // separately.
        return utcFromEpoch(epochFromLocal(*fixed), hms.hundredths);
    }
    std::timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return utcFromEpoch(now.tv_sec, now.tv_nsec / 10'000'000);
}

void Clock::fixLocal(dates::DateTime local)
{
    std::lock_guard lock(mutex_);
    fixedLocal_ = local;
}

void Clock::useSystemClock()
{
    std::lock_guard lock(mutex_);
    fixedLocal_.reset();
}

namespace dates {

std::int32_t today()
{
    return Clock::instance().localNow().day;
}

std::int32_t timeOfDay()
{
    return Clock::instance().localNow().time;
}

} // namespace dates

} // namespace kvt
