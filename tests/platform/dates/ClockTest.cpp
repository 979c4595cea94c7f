/*
 * Checks the clock that reports local and UTC date-times. A time can be fixed through the
 * KVTAPP_NOW setting, which is read when a Clock is built, or through fixLocal on the shared
 * instance until useSystemClock. ScopedEnv sets TZ and KVTAPP_NOW for one test and restores them
 * afterwards. UTC is derived from a fixed local time by the Australia/Sydney zone rules, including
 * the daylight saving change. A malformed setting is reported once on standard error, and the
 * system clock is used instead.
 */
#include "platform/dates/Clock.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace kvt {
namespace {

using dates::DateTime;
using dates::dayFromMdy;
using dates::timeFromHms;

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // Keeps the old value in an optional, so a variable that was unset is unset again rather than
    // left empty.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        set(value);
    }
    ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }

private:
    void set(const char* value)
    {
        if (value)
            setenv(name_, value, 1);
        else
            unsetenv(name_);
        // tzset makes the C library reread TZ, so a changed zone applies to the next local-time
        // conversion.
        tzset();
    }
    // Only the pointer is kept, so the name must outlive the object; each test passes a string
    // literal.
    const char* name_;
    std::optional<std::string> old_;
};

// dayFromMdy takes month, day and year in that order, unlike this helper.
DateTime at(int year, int month, int day, int h, int m, int s)
{
    return DateTime{dayFromMdy(month, day, year), timeFromHms(h, m, s)};
}

TEST(Clock, FixedLocalTimeGivesUtcByTheZoneRules)
{
    const ScopedEnv tz("TZ", "Australia/Sydney");
    struct Case {
        const char* now;
        DateTime local, utc;
    };
    // Each case gives the fixed local time and its UTC reading: 10:30 in summer at UTC+11 is 23:30
    // on the day before. Across the change, 01:59:59 at UTC+10 and 03:00:00 at UTC+11 are one
    // second apart in UTC.
    const Case cases[] = {
        // summer: UTC+11
        {"2024-01-15T10:30:00", at(2024, 1, 15, 10, 30, 0), at(2024, 1, 14, 23, 30, 0)},
        // winter: UTC+10
        {"2024-07-01T09:30:00", at(2024, 7, 1, 9, 30, 0), at(2024, 6, 30, 23, 30, 0)},
        {"2020-06-30T23:59:59", at(2020, 6, 30, 23, 59, 59), at(2020, 6, 30, 13, 59, 59)},
        // daylight saving begins at 02:00 on 6 October 2024
        {"2024-10-06T01:59:59", at(2024, 10, 6, 1, 59, 59), at(2024, 10, 5, 15, 59, 59)},
        {"2024-10-06T03:00:00", at(2024, 10, 6, 3, 0, 0), at(2024, 10, 5, 16, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        // Set inside the loop and before the Clock is built, so each case's Clock reads its own
        // value and the variable is restored after each case.
        const ScopedEnv now("KVTAPP_NOW", c.now);
        const Clock clock;
        EXPECT_EQ(clock.localNow(), c.local);
        EXPECT_EQ(clock.utcNow(), c.utc);
    }
}

TEST(Clock, FixedFromCodeAndReleased)
{
    const ScopedEnv tz("TZ", "Australia/Sydney");
    Clock& clock = Clock::instance();
    clock.fixLocal(at(2021, 3, 4, 5, 6, 7));
    EXPECT_EQ(dates::today(), dayFromMdy(3, 4, 2021));
    EXPECT_EQ(dates::timeOfDay(), timeFromHms(5, 6, 7));
    EXPECT_EQ(clock.utcNow(), at(2021, 3, 3, 18, 6, 7));
    // Releases the shared instance so later tests see the system clock again; the check after it
    // expects the real day to differ from the fixed one.
    clock.useSystemClock();
    EXPECT_NE(dates::today(), dayFromMdy(3, 4, 2021));
}

TEST(Clock, SystemClockAgreesWithTheOperatingSystem)
{
    const ScopedEnv tz("TZ", "Australia/Sydney");
    const ScopedEnv now("KVTAPP_NOW", nullptr);
    const Clock clock;
    const std::time_t before = std::time(nullptr);
    const DateTime utc = clock.utcNow();
    const DateTime local = clock.localNow();
    // Seconds since the epoch from both readings; they may straddle a second.
    const auto epoch = [](DateTime t, int offsetHours) {
        // Day 61730 is the Unix epoch day in the day numbering that DatesTest lists, and times
        // count hundredths from 1, so (time - 1) / 100 gives whole seconds.
        return (std::int64_t(t.day) - 61730) * 86400 + (t.time - 1) / 100
            - std::int64_t(offsetHours) * 3600;
    };
    EXPECT_NEAR(double(epoch(utc, 0)), double(before), 2.0);
    const auto fromLocal = epoch(local, 0) - epoch(utc, 0);
    // Both readings go through epoch with offset 0, so their difference is the zone offset: 36000
    // or 39600 seconds, that is 10 or 11 hours, within 2 seconds.
    EXPECT_TRUE(std::llabs(fromLocal - 36000) <= 2 || std::llabs(fromLocal - 39600) <= 2)
        << fromLocal;
}

TEST(Clock, MalformedSettingIsReportedOnceAndIgnored)
{
    // February has no 30th, so parsing fails; the checks below ensure the value was neither rolled
    // over to the next month nor taken as given.
    const ScopedEnv now("KVTAPP_NOW", "2024-02-30T10:00:00");
    testing::internal::CaptureStderr();
    const Clock clock;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("KVTAPP_NOW"), std::string::npos);
    // The only newline is the last character, so the warning is a single line.
    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
    EXPECT_NE(clock.localNow().day, dayFromMdy(3, 1, 2024));
    EXPECT_NE(clock.localNow().day, dayFromMdy(2, 30, 2024));
}

TEST(Clock, ParsesOnlyTheFullShape)
{
    EXPECT_EQ(Clock::parseFixedTime("2024-02-29T00:00:00"), at(2024, 2, 29, 0, 0, 0));
    EXPECT_EQ(Clock::parseFixedTime("1999-12-31T23:59:59"), at(1999, 12, 31, 23, 59, 59));
    // Only the full YYYY-MM-DDTHH:MM:SS shape passes. Zone suffixes, missing seconds and
    // single-digit fields are refused, as are months outside 1 to 12 and days past the month's
    // end, with 29 February allowed only in leap years. Hours must be below 24 and minutes below
    // 60.
    for (const char* bad : {"", "2023-02-29T00:00:00", "2024-13-01T00:00:00",
                            "2024-00-10T00:00:00", "2024-04-31T00:00:00", "2024-01-01T24:00:00",
                            "2024-01-01T10:60:00", "2024-01-01 10:00:00", "2024-1-01T10:00:00",
                            "2024-01-01T10:00:00Z", "2024-01-01T10:00", "2024-01-0xT10:00:00"}) {
        EXPECT_FALSE(Clock::parseFixedTime(bad).has_value()) << bad;
    }
}

} // namespace
} // namespace kvt
