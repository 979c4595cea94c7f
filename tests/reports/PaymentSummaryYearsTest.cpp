// The years the payment summaries print, and the item lines of one payee.
#include "reports/ItemLines.h"
#include "reports/PaymentSummaryYears.h"

#include "data/Queues.h"
#include "platform/dates/Dates.h"

#include <gtest/gtest.h>

namespace kvt {
namespace {

// Each case builds the day number for its date and checks three routes to the same year: the
// heading made from that number as text, the period-end text parsed back into the same day number,
// and the tax-year text. The cases show that a one-digit day is padded with a blank and that a
// lower-case month name is accepted.
TEST(PaymentSummaryYears, TheFinancialYearThatHoldsTheDateGivesTheYear)
{
    struct Case {
        int month, day, year;
        const char* heading;
        const char* periodEnd;
        const char* taxYear;
    };
    const Case cases[] = {
        {6, 30, 2015, "Payment summary for year ending 30 June 2015", "30 JUN 2015", "2014 / 2015"},
        // A period that ends after June belongs to the year ending the next 30 June.
        {12, 31, 2024, "Payment summary for year ending 30 June 2025", "31 DEC 2024", "2024 / 2025"},
        {7, 1, 2024, "Payment summary for year ending 30 June 2025", " 1 JUL 2024", "2024 / 2025"},
        {1, 15, 2020, "Payment summary for year ending 30 June 2020", "15 jan 2020", "2019 / 2020"},
    };
    for (const Case& c : cases) {
        const std::int32_t day = dates::dayFromMdy(c.month, c.day, c.year);
        EXPECT_EQ(paymentSummaryHeading(std::to_string(day)), c.heading);
        EXPECT_EQ(dayFromD8Text(c.periodEnd), day) << c.periodEnd;
        EXPECT_EQ(taxYearText(c.periodEnd), c.taxYear) << c.periodEnd;
    }
    // An empty text, an impossible day (31 June), a date without a year and a date with slashes
    // all give an empty tax year.
    for (const char* notADate : {"", "31 JUN 2015", "30 JUNE", "30/06/2015"})
        EXPECT_EQ(taxYearText(notADate), "") << notADate;
}

// The name goes into ALLOWANCE when the queue's record has that field, and into DEDUCTION
// otherwise, so one helper fills all three queues.
void addTotal(auto& totals, const char* no, const char* name, const char* amount)
{
    // Clearing first keeps fields from the previously added record out of the new one.
    totals.clear();
    if constexpr (requires { totals.ALLOWANCE; })
        totals.ALLOWANCE = name;
    else
        totals.DEDUCTION = name;
    totals.TOTAL = Decimal::fromText(amount);
    totals.NO = no;
    totals.add();
}

TEST(ItemLines, HeadingsStartRowsAndEachItemFillsOne)
{
    // Emptying every queue keeps records from other tests out of the item lines.
    FreeAllQueues();
    addTotal(QWorkplaceTotals, "7", "Red Cross", "120.95");
    addTotal(QWorkplaceTotals, "8", "Not this payee", "5");
    // "007" still belongs to payee 7, because Smith Family is in the expected lines, while "8" and
    // "9" belong to other payees.
    addTotal(QWorkplaceTotals, "007", "Smith Family", "80");
    addTotal(QAllowanceTotals, "7", "Car", "0");
    addTotal(QDeductionTotals, "9", "Union", "10");

    // The blanks around the foreign income are dropped and amounts print in whole dollars, so
    // 120.95 becomes "$ 120". Each heading is followed by an empty line, the zero car allowance
    // gets no line, and each item takes a name line and an amount line.
    const ItemLines lines = buildItemLines(7, "   1,234");
    const std::vector<std::string> expected = {"Exempt Foreign Income", "$ 1,234", "Workplace Giving:", "",
                                               "Red Cross", "$ 120", "Smith Family", "$ 80",
                                               "Deductions:", "", "Allowances:", ""};
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(lines.line(n), expected[static_cast<std::size_t>(n - 1)]) << "line " << n;
    EXPECT_EQ(lines.lastUsed(), 11);

    // Without exempt foreign income the list starts with the workplace giving heading; a
    // payee with more items than the 200 lines gets them all.
    for (int i = 1; i <= 150; ++i)
        addTotal(QDeductionTotals, "7", ("Fund " + std::to_string(i)).c_str(), "1");
    const ItemLines many = buildItemLines(7, "");
    EXPECT_EQ(many.line(1), "Workplace Giving:");
    EXPECT_EQ(many.line(7), "Deductions:");
    EXPECT_EQ(many.line(9 + 2 * 149), "Fund 150");
    EXPECT_EQ(many.line(10 + 2 * 149), "$ 1");
    EXPECT_EQ(many.line(11 + 2 * 149), "Allowances:");
    EXPECT_EQ(many.lastUsed(), 309);
    FreeAllQueues();
}

} // namespace
} // namespace kvt
