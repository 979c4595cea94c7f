// A pay run's gross, PAYG and ETP tax from hand-made queue rows, with the breakdown listings the
// STP window shows, and the allowance-type listing.
#include <gtest/gtest.h>

#include "figures/PayeeLookups.h"
#include "figures/RunTotals.h"
#include "tests/figures/SummaryFixture.h"

using namespace kvt;
using namespace kvt::testing;

namespace {

// Every pay line of run 7 is dated with this date, and so is pay 103's line; run 8's pay date
// therefore comes from its Pays row, which is dated 2024-08-21.
const std::int32_t kPaid = ymd(2024, 8, 7);

void addPayGross(std::int32_t no, const char* gross, const char* holiday, std::int32_t transaction)
{
    // Starting from a cleared row means the row holds only the fields set here.
    QPayGross.clear();
    QPayGross.NO = no;
    QPayGross.DATE = kPaid;
    QPayGross.GROSS = Decimal::fromText(gross);
    QPayGross.WHOLIDAY = Decimal::fromText(holiday);
    QPayGross.TRANSACTION = transaction;
    QPayGross.add();
}

// Run 8 is given 9999 gross and 999 tax, so any leak of pay 103 into run 7's figures would show at
// once.
class RunTotals : public SummaryFixture {
protected:
    // Run 7 holds pay 101 of employee 1 and pay 102 of employee 2; pay 103 is in run 8.
    void SetUp() override
    {
        SummaryFixture::SetUp();
        useCompany(R"(
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=101 | DATE=2024-08-07
EMPLOYEE_NO=2 | TRANSACTION=102 | DATE=2024-08-07
EMPLOYEE_NO=1 | TRANSACTION=103 | DATE=2024-08-21
[StpPayRun]
ID=1 | EMPNO=2 | RUNNO=7 | PAYTRANSACTIONNO=102
ID=2 | EMPNO=1 | RUNNO=7 | PAYTRANSACTIONNO=101
ID=3 | EMPNO=1 | RUNNO=8 | PAYTRANSACTIONNO=103
)");
        addPayGross(1, "1000", "0", 101);
        // Employee 2's gross and holiday are both 500; the listing shows the pay as W.Holiday, and
        // the run total counts the 500 once (665 + 500 = 1165).
        addPayGross(2, "500", "500", 102);
        addPayGross(1, "9999", "0", 103);
        addTax(1, kPaid, "1000", "200", "Pay", 101);
        // This line carries no tax, so it adds nothing to the PAYG total of 250.
        addTax(1, kPaid, "-15", "0", "Deduction.Omit", 101);
        addTax(2, kPaid, "500", "50", "Pay", 102);
        addTax(1, kPaid, "9999", "999", "Pay", 103);
        // Only the type flagged 1 is listed as reducing gross; the Union deduction (flag 0) never
        // appears in the breakdown.
        addDeductionType("Salary Packaging", 1);
        addDeductionType("Union", 0);
        addDeductionTo(QDeductions, 1, kPaid, "Union", "15", 101);
        addDeductionTo(QDeductions, 1, kPaid, "Salary Packaging", "15", 101);
        // Placements 0, 1 and 2: all three (100) come off gross, then only placements 0 (50) and 1
        // (30) are added back, so the Meal's 20 stays out.
        addAllowance(1, kPaid, "Car", "50", "Car", 0, 101);
        addAllowance(1, kPaid, "Shift", "30", "", 1, 101);
        addAllowance(1, kPaid, "Meal", "20", "Meals", 2, 101);
        // The 300 of this row is what the listing shows as Lsums A.B.E. and takes off gross.
        addLumpSum(1, kPaid, "100", "0", "300", "0", 101);
        addLumpSum(2, kPaid, "0", "0", "0", "0", 102);
        // The overseas 40 and the CDEP 25 are listed per employee, but neither is in the total
        // 1165.
        addAmountRow(QOther, 1, kPaid, "40", 101);
        addAmountRow(Qcdep, 2, kPaid, "25", 102);
        // Of run 7's two ETP rows only this one carries tax (70); pay 103's 5 belongs to run 8.
        addTerminated(2, kPaid, "D", "70", "1000", "0", 102);
        addTerminated(1, kPaid, "R", "0", "10", "0", 101);
        addTerminated(1, kPaid, "R", "5", "10", "0", 103);
    }
};

TEST_F(RunTotals, GrossLeavesOutDeductionsThatReduceItPlacementTwoAndLumpSumD)
{
    // Pay 101: 1000 - 15 - 100 + 50 + 30 - 300 = 665; pay 102: 500.
    EXPECT_EQ(RunGrossTotal(7), "1165");
    EXPECT_EQ(RunGrossTotal(7, 1),
              "Breakdown of GROSS for THIS PAY RUN  #7 \r\n"
              "______________________________  Employee No 1\r\n"
              "Pay Gross = 1000\r\n"
              "LESS Deduction Salary Packaging set to reduce Gross = -15\r\n"
              "LESS ALL Allowances = 100\r\n"
              "Plus Allowances In Allowances = 50\r\n"
              "Plus Allowances In Gross      = 30\r\n"
              "Lsums A.B.E. = 300\r\n"
              "OVERSEAS = 40\r\n"
              "CDEP = 0\r\n"
              "______________________________  Employee No 2\r\n"
              "Pay W.Holiday = 500\r\n"
              "LESS ALL Allowances = 0\r\n"
              "Plus Allowances In Allowances = 0\r\n"
              "Plus Allowances In Gross      = 0\r\n"
              "Lsums A.B.E. = 0\r\n"
              "OVERSEAS = 0\r\n"
              "CDEP = 25\r\n");
}

TEST_F(RunTotals, PaygAndEtpTaxOfTheRunsPaysOnly)
{
    EXPECT_EQ(RunPaygTotal(7), "250");
    // Passing 1 returns the listing instead of the total.
    EXPECT_EQ(RunPaygTotal(7, 1),
              "breakdown of PAYGW for THIS PAY RUN  #7 \r\n"
              "Emp# 1 PAYG = 200\r\n"
              "Emp# 2 PAYG = 50\r\n"
              "TOTAL=250\r\n"
              "------------------------------\r\n");
    EXPECT_EQ(SumEtpTaxForRun(7), "70");
    // Employee 1's row of pay 101 has no ETP tax and is not listed.
    EXPECT_EQ(EtpPaygBreakdownText(7),
              "Breakdown of ETP PAYGW for THIS PAY RUN  #7 \r\n"
              "Emp 2 = 70 etpc code=D Tran=102\r\n"
              "TOTAL =70\r\n"
              "------------------------------\r\n");
    EXPECT_EQ(PayRunPayDate(8), ymd(2024, 8, 21));
}

// A run's pays are found among the rows whatever their numbers: numbered one after another
// with another run's between them, or far apart.
TEST_F(RunTotals, EachRunTakesTheRowsOfItsOwnPaysWhereverTheyAreNumbered)
{
    std::filesystem::remove(company());
    // The company is replaced by one holding only pay-run rows, so the runs are found from
    // StpPayRun alone.
    useCompany(R"(
[StpPayRun]
ID=1 | EMPNO=1 | RUNNO=11 | PAYTRANSACTIONNO=200
ID=2 | EMPNO=1 | RUNNO=12 | PAYTRANSACTIONNO=201
ID=3 | EMPNO=2 | RUNNO=11 | PAYTRANSACTIONNO=202
ID=4 | EMPNO=3 | RUNNO=11 | PAYTRANSACTIONNO=204
ID=5 | EMPNO=1 | RUNNO=13 | PAYTRANSACTIONNO=5
ID=6 | EMPNO=2 | RUNNO=13 | PAYTRANSACTIONNO=5000000
)");
    // Emptying the queue leaves only the tax rows added below.
    QTAx.free();
    // Each tax is a distinct power of two, so a total names exactly the transactions it took. Run
    // 11 takes 200, 202 and 204 (2 + 8 + 32 = 42) but not 201 or 203 between them. Run 13 takes 5
    // and 5000000 (128 + 512 = 640) but not their neighbours. All rows are employee 1's, so the
    // match is by transaction, not by employee.
    for (auto [transaction, tax] : {std::pair{199, "1"}, {200, "2"}, {201, "4"}, {202, "8"}, {203, "16"}, {204, "32"},
                                    {205, "64"}, {5, "128"}, {6, "256"}, {5000000, "512"}, {4999999, "1024"}})
        addTax(1, kPaid, "0", tax, "Pay", transaction);
    EXPECT_EQ(RunPaygTotal(11), "42");
    EXPECT_EQ(RunPaygTotal(12), "4");
    EXPECT_EQ(RunPaygTotal(13), "640");
}

TEST_F(RunTotals, RunWithoutPays)
{
    // Run 9 has no pay-run rows: the totals are "0", the ETP listing is empty without even its
    // heading, and the pay date is 0.
    EXPECT_EQ(RunGrossTotal(9), "0");
    EXPECT_EQ(RunPaygTotal(9), "0");
    EXPECT_EQ(SumEtpTaxForRun(9), "0");
    EXPECT_EQ(EtpPaygBreakdownText(9), "");
    EXPECT_EQ(PayRunPayDate(9), 0);
}

TEST_F(RunTotals, AllowanceTypesListing)
{
    // The listing's section follows the last argument: 0 in allowances, 1 in Gross, 2 Not Show.
    addAllowanceType("Car", 0, "Car", 0);
    addAllowanceType("Phone", 0, "Other", 1);
    addAllowanceType("Meal", 2, "Meals", 2);
    for (auto [position, basis] : {std::pair{1, "Km"}, {2, "Month"}, {3, "Meals"}}) {
        // Rows are fetched by position, in the order the types were added above.
        QAllowanceTypes.get(std::size_t(position));
        QAllowanceTypes.BASEDON = basis;
        QAllowanceTypes.put();
    }
    addPayee({1, "Ash, Amy"});
    QPayees.get(1);
    // The suffix is the placement: 0 shows as "Show in Allowance", 1 as "Show in Gross", 2 as "NO
    // Show".
    QPayees.ALLOWANCES0 = "50";
    QPayees.ALLOWANCES1 = "30";
    QPayees.ALLOWANCES2 = "20";
    QPayees.put();
    // "Gone" has no allowance type, so its line shows an empty Type and no placement.
    for (auto [name, total] : {std::pair{"Car", "50"}, {"Gone", "5"}}) {
        QAllowanceTotals.clear();
        QAllowanceTotals.ALLOWANCE = name;
        QAllowanceTotals.TOTAL = Decimal::fromText(total);
        QAllowanceTotals.NO = "1";
        QAllowanceTotals.add();
    }
    EXPECT_EQ(AllowanceTypesText(),
              "Allowance Types\r\n"
              "in allowances ---------------\r\n"
              "Car  Type=Car based on Km\r\n"
              "in Gross --------------------\r\n"
              "Phone  Type=Other based on Month\r\n"
              "Not Show  -------------------\r\n"
              "Meal  Type=Meals based on Meals\r\n"
              "==========  EMP LIST  ===========\r\n"
              "Emp=1\r\n"
              "NO Show           =   20\r\n"
              "Show in Gross     =   30\r\n"
              "Show in Allowance =   50\r\n"
              "50 Car  Type=Car   in Allowances\r\n"
              "5 Gone  Type=\r\n");
}

} // namespace
