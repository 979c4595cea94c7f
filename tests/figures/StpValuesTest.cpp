// Financial years, the pay-run year-end check, the payload's value formats and the text filters.
#include <gtest/gtest.h>

#include "figures/StpValues.h"
#include "tests/figures/CollectionFixture.h"

using namespace kvt;
using kvt::testing::ymd;

namespace {

// Tests the financial-year helpers, the formatting of values for the STP payload, the character
// filters and the pay-run year-end check. Each table-driven test walks a list of cases and streams
// the case's inputs or text into the failure message, so a failing case names itself. The
// CheckPayRunYearEnd fixture loads StpPayRun and Pays rows from company text, checks the answer
// for each run number, and then requires both files to be closed again.
TEST(FinancialYear, StartEndAndTextOfTheYearHoldingADate)
{
    struct Case {
        std::int32_t day;
        std::int32_t start, end;
        const char* text;
    };
    // A date up to 30 June belongs to the year that began on the previous 1 July. So 2020-06-30
    // gives 2019-07-01 to 2020-06-30 and "2019/20". The text takes the last two digits of the end
    // year, so a year ending in 2100 shows as "2099/00".
    const Case cases[] = {
        {ymd(2020, 6, 30), ymd(2019, 7, 1), ymd(2020, 6, 30), "2019/20"},
        {ymd(2020, 7, 1), ymd(2020, 7, 1), ymd(2021, 6, 30), "2020/21"},
        {ymd(2020, 3, 15), ymd(2019, 7, 1), ymd(2020, 6, 30), "2019/20"},
        {ymd(2000, 1, 1), ymd(1999, 7, 1), ymd(2000, 6, 30), "1999/00"},
        {ymd(2099, 12, 31), ymd(2099, 7, 1), ymd(2100, 6, 30), "2099/00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FinancialYearDate("S", c.day), c.start) << c.text;
        // "S" and "Start" are both expected to select the start date.
        EXPECT_EQ(FinancialYearDate("Start", c.day), c.start) << c.text;
        EXPECT_EQ(FinancialYearDate("E", c.day), c.end) << c.text;
        EXPECT_EQ(FinancialYearText(c.day), c.text);
    }
    // Any other selector, including an empty one, yields 0.
    EXPECT_EQ(FinancialYearDate("X", ymd(2020, 1, 1)), 0);
    EXPECT_EQ(FinancialYearDate("", ymd(2020, 1, 1)), 0);
}

TEST(FormatStpJsonValue, AmountsDatesAndOtherFields)
{
    struct Case {
        const char* value;
        const char* field;
        const char* text;
    };
    // Amount fields (GrossPay, TotalGross, paygAmount, SuperGuaranteeAmount, in any letter case)
    // are right-aligned to 14 characters with two decimals. Halves round away from zero, so 0.005
    // gives 0.01 and -0.005 gives -0.01, and an empty value gives 0.00. A name with extra letters,
    // such as grosspayx, leaves the value untouched. Date fields turn a day number into
    // YYYY-MM-DD, while zero, empty, negative or too large values give empty text.
    const Case cases[] = {
        {"1234.5", "GrossPay", "       1234.50"},
        {"0", "GrossPay", "          0.00"},
        {"", "TotalGross", "          0.00"},
        {"-12.5", "totalgross", "        -12.50"},
        {"12345678.9", "TOTALGROSS", "   12345678.90"},
        {"0.005", "paygAmount", "          0.01"},
        {"-0.005", "paygAmount", "         -0.01"},
        {"2.344", "SuperGuaranteeAmount", "          2.34"},
        {"5", "PayeeID", "5"},
        {"  5.1 ", "grosspayx", "  5.1 "},
        {"80000", "PayPeriodStart", "2020-01-09"},
        {"0", "payperiodend", ""},
        {"", "PayPeriodEnd", ""},
        {"-3", "PayPeriodEnd", ""},
        {"9999999", "PayPeriodEnd", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatStpJsonValue(c.value, c.field), c.text) << c.value << " " << c.field;

    // Day numbers built by ymd must come back as the same calendar date.
    EXPECT_EQ(FormatStpJsonValue(std::to_string(ymd(2019, 7, 1)), "PayPeriodStart"), "2019-07-01");
    EXPECT_EQ(FormatStpJsonValue(std::to_string(ymd(2025, 12, 31)), "PAYPERIODEND"), "2025-12-31");
}

TEST(TextFilters, StripRemoveSpacesAndDigits)
{
    // Every character listed in the second argument is removed, and an empty list leaves the text
    // unchanged.
    EXPECT_EQ(StripChars("(02) 9876-5432", "()- "), "0298765432");
    EXPECT_EQ(StripChars("abc", ""), "abc");
    EXPECT_EQ(RemoveSpaces(" 51 824 753 556 "), "51824753556");
    // Digits are kept from the whole text, so the extension's 7 is joined to the number, and text
    // with no digits gives an empty string.
    EXPECT_EQ(DigitsOnly("+61 (2) 9876-5432 ext. 7"), "61298765432" "7");
    EXPECT_EQ(DigitsOnly("none"), "");
}

class CheckPayRunYearEnd : public kvt::testing::CollectionFixture {};

TEST_F(CheckPayRunYearEnd, JudgesThePayOfTheRunsFirstRow)
{
    useCompany(R"(
[StpPayRun]
ID=1 | RUNNO=1 | EMPNO=1 | PAYTRANSACTIONNO=11
ID=2 | RUNNO=2 | EMPNO=1 | PAYTRANSACTIONNO=22
ID=3 | RUNNO=2 | EMPNO=2 | PAYTRANSACTIONNO=21
ID=4 | RUNNO=4 | EMPNO=1 | PAYTRANSACTIONNO=99
ID=5 | RUNNO=6 | EMPNO=1 | PAYTRANSACTIONNO=11
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=11 | DATE=2020-06-28 | DATEPAID=2020-06-30
EMPLOYEE_NO=1 | TRANSACTION=22 | DATE=2020-06-28 | DATEPAID=2020-07-02
EMPLOYEE_NO=2 | TRANSACTION=21 | DATE=2020-07-02 | DATEPAID=2020-06-28
)");
    struct Case {
        std::int32_t run;
        int answer;
    };
    // Run 2 is judged by its lowest pay transaction; run 3 has no rows (the next run's rows do
    // not count); run 4's pay is missing; run 7 lies after every row.
    const Case cases[] = {{1, 1}, {2, 2}, {3, 0}, {4, 0}, {5, 0}, {6, 1}, {7, 0}};
    // Runs 1 and 6 both point at transaction 11 and both give 1, so the answer follows the pay row
    // that is found, not the run number.
    for (const Case& c : cases) EXPECT_EQ(kvt::CheckPayRunYearEnd(c.run), c.answer) << "run " << c.run;
    // The check opens both files itself and must leave them closed.
    EXPECT_FALSE(StpPayRun.isOpen());
    EXPECT_FALSE(Pays.isOpen());
}

} // namespace
