// The period names of the payment-summary window turned into dates: every name on a fixed day,
// the turns of weeks, months, quarters and years, and the default range from the stored pays.
#include "reports/PeriodPicker.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/Dictionary.h"
#include "data/FileNames.h"
#include "data/Files.h"
#include "data/Globals.h"
#include "platform/dates/Clock.h"
#include "platform/dates/Dates.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/TempDir.h"

namespace kvt::testing {
namespace {

// Takes year, month and day in that order and reorders them for dayFromMdy.
std::int32_t day(int y, int m, int d) { return dates::dayFromMdy(m, d, y); }

class PeriodPicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        resetGlobals();
        // Every test sees the same "today" unless it passes its own.
        Clock::instance().fixLocal({day(2024, 8, 10), dates::timeFromHms(9, 0, 0)});  // a Saturday
    }
    void TearDown() override
    {
        // Pays is closed for as long as it reports open, and the dictionary is released only when
        // useCompany set it up. The system clock is restored so that later tests do not run on the
        // fixed day.
        if (open_) {
            while (Pays.isOpen()) Pays.close();
            KillDictionary();
        }
        Clock::instance().useSystemClock();
    }
    void useCompany(const std::string& source)
    {
        const auto company = temp_.path() / "ACME.TPS";
        buildCompany(source, company);
        // The company file is built from the given text in a temporary directory, and the data
        // file names are composed against that directory, ending in a backslash.
        composeFileNames(company.string(), temp_.path().string() + "\\");
        InitDictionary();
        open_ = true;
        // The ASSERT only returns from this helper, so the calling test goes on.
        ASSERT_EQ(Pays.open(), 0);
    }
    PeriodDates chosen(const char* name)
    {
        PeriodName = name;
        EXPECT_EQ(P2_SetPeriod(latestPayDate()), 0);
        // The chosen range comes back through the global start and end date fields, which hold day
        // numbers as text. stoi stops at the padding blanks.
        return {std::stoi(GLO.STARTDATE.str()), std::stoi(GLO.ENDDATE.str())};
    }

    TempDir temp_;
    bool open_ = false;
};

// Pays from 15 August 2019 to 20 July 2021, stored out of date order.
constexpr const char* kPays = R"(
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=1 | DATE=2021-07-20 | DATEPAID=2021-07-21
EMPLOYEE_NO=1 | TRANSACTION=2 | DATE=2019-08-15 | DATEPAID=2019-08-16
EMPLOYEE_NO=2 | TRANSACTION=3 | DATE=2020-03-01 | DATEPAID=2020-03-02
)";

TEST_F(PeriodPicker, EveryNameOnSaturdayTenthOfAugust2024)
{
    useCompany(kPays);
    struct Case {
        const char* name;
        PeriodDates dates;
    };
    // The first pay, 15 August 2019, falls in the financial year starting 1 July 2019. The latest,
    // 20 July 2021, falls in the year ending 30 June 2022. So "All" spans both years and what lies
    // between them.
    const PeriodDates all{day(2019, 7, 1), day(2022, 6, 30)};
    const Case cases[] = {
        {"All", all},
        {"Today", {day(2024, 8, 10), day(2024, 8, 10)}},
        {"Yesterday", {day(2024, 8, 9), day(2024, 8, 9)}},
        {"Last Pay", {day(2021, 7, 20), day(2021, 7, 20)}},
        {"This Week", {day(2024, 8, 4), day(2024, 8, 10)}},
        {"Last Week", {day(2024, 7, 28), day(2024, 8, 3)}},
        {"Next Week", {day(2024, 8, 11), day(2024, 8, 17)}},
        {"This Month", {day(2024, 8, 1), day(2024, 8, 31)}},
        {"Last Month", {day(2024, 7, 1), day(2024, 7, 31)}},
        {"Next Month", {day(2024, 9, 1), day(2024, 9, 30)}},
        {"This Month-To-Date", {day(2024, 8, 1), day(2024, 8, 10)}},
        {"Last Month-To-Date", {day(2024, 7, 1), day(2024, 7, 10)}},
        {"Next Month-To-Date", {day(2024, 9, 1), day(2024, 9, 10)}},
        {"This Quarter", {day(2024, 7, 1), day(2024, 9, 30)}},
        {"Last Quarter", {day(2024, 4, 1), day(2024, 6, 30)}},
        {"Next Quarter", {day(2024, 10, 1), day(2024, 12, 31)}},
        {"This Financial Year", {day(2024, 7, 1), day(2025, 6, 30)}},
        {"Last Financial Year", {day(2023, 7, 1), day(2024, 6, 30)}},
        {"Next Financial Year", {day(2025, 7, 1), day(2026, 6, 30)}},
        {"Custom", all},
        {"Fortnight", all},
        {"this week", all},  // letter case counts
    };
    for (const Case& c : cases) {
        const PeriodDates got = chosen(c.name);
        EXPECT_EQ(got.start, c.dates.start) << c.name;
        EXPECT_EQ(got.end, c.dates.end) << c.name;
    }
    // The dates are day numbers written as text, left-aligned.
    chosen("Today");
    EXPECT_EQ(GLO.STARTDATE.str(), std::to_string(day(2024, 8, 10)).append(15, ' '));
}

TEST_F(PeriodPicker, TurnsOfWeeksMonthsQuartersAndYears)
{
    struct Case {
        const char* name;
        std::int32_t today;
        PeriodDates dates;
    };
    // A value-initialised PeriodDates has a start and end of 0.
    const PeriodDates none{};
    const Case cases[] = {
        {"This Week", day(2024, 8, 4), {day(2024, 8, 4), day(2024, 8, 10)}},  // a Sunday starts its week
        {"This Week", day(2024, 8, 3), {day(2024, 7, 28), day(2024, 8, 3)}},  // a Saturday ends it
        {"Last Month", day(2024, 1, 15), {day(2023, 12, 1), day(2023, 12, 31)}},
        {"Next Month", day(2024, 12, 15), {day(2025, 1, 1), day(2025, 1, 31)}},
        {"This Month", day(2024, 12, 15), {day(2024, 12, 1), day(2024, 12, 31)}},
        {"This Month", day(2024, 2, 3), {day(2024, 2, 1), day(2024, 2, 29)}},
        {"Last Month-To-Date", day(2024, 3, 31), {day(2024, 2, 1), day(2024, 3, 2)}},
        {"Last Month-To-Date", day(2023, 3, 31), {day(2023, 2, 1), day(2023, 3, 3)}},
        {"Next Month-To-Date", day(2024, 12, 31), {day(2025, 1, 1), day(2025, 1, 31)}},
        {"Last Quarter", day(2024, 2, 10), {day(2023, 10, 1), day(2023, 12, 31)}},
        {"This Quarter", day(2024, 5, 10), {day(2024, 4, 1), day(2024, 6, 30)}},
        {"Next Quarter", day(2024, 5, 10), {day(2024, 7, 1), day(2024, 9, 30)}},
        {"Next Quarter", day(2024, 11, 10), {day(2025, 1, 1), day(2025, 3, 31)}},
        {"This Financial Year", day(2024, 6, 30), {day(2023, 7, 1), day(2024, 6, 30)}},
        {"This Financial Year", day(2024, 7, 1), {day(2024, 7, 1), day(2025, 6, 30)}},
        {"Next Financial Year", day(2024, 1, 2), {day(2024, 7, 1), day(2025, 6, 30)}},
        {"Last Pay", day(2024, 1, 2), none},
    };
    for (const Case& c : cases) {
        const PeriodDates got = periodDates(c.name, c.today, 0, {1, 2});
        EXPECT_EQ(got.start, c.dates.start) << c.name << " on " << c.today;
        EXPECT_EQ(got.end, c.dates.end) << c.name << " on " << c.today;
    }
}

TEST_F(PeriodPicker, DefaultRangeIsTheFinancialYearsOfTheFirstAndLastPay)
{
    // The two pays sit on the first and last day of one financial year, so the default range is
    // exactly that year.
    useCompany(R"(
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=1 | DATE=2023-07-01
EMPLOYEE_NO=1 | TRANSACTION=2 | DATE=2024-06-30
)");
    EXPECT_EQ(chosen("All"), (PeriodDates{day(2023, 7, 1), day(2024, 6, 30)}));
    // The latest pay date comes from the DATE field, since these pays have no date paid.
    EXPECT_EQ(latestPayDate(), day(2024, 6, 30));
}

TEST_F(PeriodPicker, LastPayWithoutPaysIsDayNought)
{
    // A company without any pays gives day 0 for both ends of "Last Pay".
    useCompany("[Preferences]\nCOMPANYNAME=Empty\n");
    EXPECT_EQ(chosen("Last Pay"), (PeriodDates{0, 0}));
}

TEST(FinancialYearOf, JulyStartsTheYear)
{
    // The result is the calendar year in which the financial year starts, so 30 June 2024 belongs
    // to 2023.
    EXPECT_EQ(FinancialYearOf(day(2024, 6, 30)), 2023);
    EXPECT_EQ(FinancialYearOf(day(2024, 7, 1)), 2024);
    EXPECT_EQ(FinancialYearOf(day(2025, 1, 1)), 2024);
}

} // namespace
} // namespace kvt::testing
