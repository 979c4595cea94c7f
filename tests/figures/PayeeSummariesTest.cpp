// Payee summaries from hand-made queue rows: gross and tax with allowances of each placement,
// name totals and the STP tables, working holiday makers, terminations, fringe benefits, super,
// the selections, period texts and amended flags, and a second build over the same payees.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "figures/PayeeSummaries.h"
#include "tests/figures/SummaryFixture.h"

using namespace kvt;
using namespace kvt::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Each build is given kFirst to kLast as its year, and kAug lies inside it. Rows dated kFirst - 1
// or kLast + 1 lie one day outside the year and must count for nothing.
const std::int32_t kFirst = ymd(2024, 7, 1);
const std::int32_t kLast = ymd(2025, 6, 30);
const std::int32_t kAug = ymd(2024, 8, 1);

// Reads only queue row 1, so it suits tests with one payee or where the first payee is the one
// being checked; the result is "NAME=value" pairs separated by blanks.
std::string payeeRow(std::initializer_list<const char*> names)
{
    return fieldsOf(QPayees.row(1), names);
}

// The NO of each display row in queue order, which shows which payees were given a summary.
std::vector<std::string> displayNumbers()
{
    return rowsOf(QD, [](const QDRow& r) { return std::to_string(r.NO); });
}

class PayeeSummaries : public SummaryFixture {
protected:
    // Employees only: the summary reads them for super.
    void useEmployees(std::initializer_list<int> numbers)
    {
        // Each number gets one employee line with the same date of birth.
        std::string source = "[Employee]\n";
        for (int n : numbers) source += "NO=" + std::to_string(n) + " | DOB=1980-01-01\n";
        useCompany(source);
    }
};

TEST_F(PayeeSummaries, GrossAndTaxWithAllowancesOfEachPlacement)
{
    struct Case {
        const char* mode;
        const char* payee;    // fields of the QPayees row
        const char* display;  // QD:GROSS
    };
    // STP keeps cents, 880.99 = 1000.99 - 50 - 30 - 40. INB drops them, giving 880, and QD shows
    // that amount right-aligned in 14 places (11 blanks and "880"). ALLOWANCES holds only the
    // placement-0 amount.
    const Case cases[] = {
        {"STP", "GROSS=880.99 TAX=200 ALLOWANCES=50 ALLOWANCES0=50 ALLOWANCES1=80 ALLOWANCES2=40", "880.99"},
        {"INB", "GROSS=880 TAX=200 ALLOWANCES=50 ALLOWANCES0=50 ALLOWANCES1=80 ALLOWANCES2=40", "           880"},
    };
    useEmployees({1});
    for (const auto& c : cases) {
        // Queues are freed for each mode, so rows from the earlier case do not add up with this
        // one.
        FreeAllQueues();
        addPayee({1, "Ash, Amy"});
        addAllowanceType("Car", 0, "Car");
        addAllowanceType("Shift", 1);
        addAllowanceType("Meal", 2, "Meals");
        // Pay gross 1000.99 holds Car 50, Shift 80, Meal 40 and a Phone allowance of 30 below its
        // threshold: its omit row takes it out of gross and, without an allowance row, it is
        // reported as no allowance either. Gross is 1000.99 less Car 50, Phone 30 and Meal 40;
        // Shift's 80 is taken out by its omit row and added back by its placement.
        addTax(1, kAug, "1000.99", "200");
        addTax(1, kAug, "-50", "0", "Allowance.Omit");
        addTax(1, kAug, "-80", "0", "Allowance.Omit");
        addTax(1, kAug, "-30", "0", "Allowance.Omit");
        // Pays a day before and a day after the year: the expected GROSS and TAX show that neither
        // counts.
        addTax(1, kFirst - 1, "500", "100");
        addTax(1, kLast + 1, "500", "100");
        addAllowance(1, kAug, "Car", "50", "Car", 0);
        addAllowance(1, kAug, "Shift", "80", "", 1);
        addAllowance(1, kAug, "Meal", "40", "Meals", 2);
        // An out-of-year Car line of 999 leaves ALLOWANCES0 at 50.
        addAllowance(1, kFirst - 1, "Car", "999", "Car", 0);
        // A line whose name has no type row adds to none of the expected allowance fields.
        addAllowance(1, kAug, "Not A Type", "7");

        BuildPayeeSummaries(c.mode, "ALL", kFirst, kLast);
        EXPECT_EQ(payeeRow({"GROSS", "TAX", "ALLOWANCES", "ALLOWANCES0", "ALLOWANCES1", "ALLOWANCES2"}), c.payee)
            << c.mode;
        // One payee with pay gives exactly one display row.
        ASSERT_EQ(QD.records(), 1u) << c.mode;
        EXPECT_EQ(QD.row(1).GROSS.clip(), c.display) << c.mode;
    }
}

TEST_F(PayeeSummaries, NameTotalsAndStpTablesForAllowancesDeductionsAndWorkplaceGiving)
{
    useEmployees({2});
    addPayee({2, "Bell, Ben"});
    addAllowanceType("Car", 0, "Car");
    addAllowanceType("Tool", 0, "Other");
    addAllowanceType("Uniform", 0, "Other");
    addAllowanceType("Meal", 2, "Meals");
    addTax(2, kAug, "1000", "100");
    for (auto [name, amount, type] : {std::tuple{"Tool", "20", "Other"}, {"Tool", "25", "Other"}, {"Car", "50", "Car"},
                                      {"Tool", "15", "Other"}, {"Uniform", "10", "Other"}, {"Meal", "40", "Meals"}})
        addAllowance(2, kAug, name, amount, type, 0);
    // Union takes placement 0 and PreTax placement 1. The expected DEDUCTIONS of 15 is Union's 20
    // less PreTax's 5, while the STP Fees row carries 25, the two added together.
    addDeductionType("Union", 0);
    addDeductionType("PreTax", 1);
    addDeductionTo(QDeductions, 2, kAug, "Union", "10");
    addDeductionTo(QDeductions, 2, kAug, "Union", "10");
    addDeductionTo(QDeductions, 2, kAug, "PreTax", "5");
    // Dated after the year, so this Union line of 99 is in no total.
    addDeductionTo(QDeductions, 2, kLast + 1, "Union", "99");
    // Row 1's TOT_ITEM is set to 7 before the build, which must reset it to 0.
    QDeductions.get(1);
    QDeductions.TOT_ITEM = "7";
    QDeductions.put();
    addDeductionTo(QWorkplace, 2, kAug, "Red Cross", "12");
    addDeductionTo(QWorkplace, 2, kAug, "Red Cross", "12");
    addDeductionTo(QWorkplace, 2, kAug, "Oxfam", "6");

    BuildPayeeSummaries("STP", "ALL", kFirst, kLast);

    // A deduction that reduces gross counts against the deductions total.
    EXPECT_EQ(payeeRow({"ALLOWANCES", "DEDUCTIONS", "WORKPLACE"}), "ALLOWANCES=120 DEDUCTIONS=15 WORKPLACE=30");
    auto totals = [](const auto& row) { return fieldsOf(row, {"TOTAL", "NO"}); };
    // The totals queue merges only lines that follow one another: Tool 20 and 25 become 45, and
    // the later Tool 15 stays a row of its own. The STP table at 220 groups by name instead,
    // giving Tool 60.
    EXPECT_THAT(rowsOf(QAllowanceTotals, [&](const QAllowanceTotalsRow& r) { return r.ALLOWANCE.clip() + " " + totals(r); }),
                ElementsAre("Tool TOTAL=45 NO=2", "Car TOTAL=50 NO=2", "Tool TOTAL=15 NO=2", "Uniform TOTAL=10 NO=2"));
    EXPECT_THAT(rowsOf(QDeductionTotals, [&](const QDeductionTotalsRow& r) { return r.DEDUCTION.clip() + " " + totals(r); }),
                ElementsAre("Union TOTAL=20 NO=2", "PreTax TOTAL=5 NO=2"));
    EXPECT_THAT(rowsOf(QWorkplaceTotals, [&](const QWorkplaceTotalsRow& r) { return r.DEDUCTION.clip() + " " + totals(r); }),
                ElementsAre("Red Cross TOTAL=24 NO=2", "Oxfam TOTAL=6 NO=2"));
    EXPECT_EQ(QDeductions.row(1).TOT_ITEM.clip(), "0");

    EXPECT_THAT((recordsOf<m_AllowanceDataRecord>(
                    m_AllowanceData, {"PAYEEID", "ALLOWANCETYPE", "ALLOWANCEOTHERNAME", "ALLOWANCEAMOUNT", "WTF2DISPLAYIT"})),
                ElementsAre("PAYEEID=2 ALLOWANCETYPE=Other ALLOWANCEOTHERNAME=Tool ALLOWANCEAMOUNT=60 WTF2DISPLAYIT=0",
                            "PAYEEID=2 ALLOWANCETYPE=Car ALLOWANCEOTHERNAME= ALLOWANCEAMOUNT=50 WTF2DISPLAYIT=0",
                            "PAYEEID=2 ALLOWANCETYPE=Other ALLOWANCEOTHERNAME=Uniform ALLOWANCEAMOUNT=10 WTF2DISPLAYIT=0"));
    EXPECT_THAT((recordsOf<m_DeductionDataRecord>(m_DeductionData, {"PAYEEID", "DEDUCTIONTYPE", "DEDUCTIONAMOUNT"})),
                ElementsAre("PAYEEID=2 DEDUCTIONTYPE=Fees DEDUCTIONAMOUNT=25",
                            "PAYEEID=2 DEDUCTIONTYPE=Workplace Giving DEDUCTIONAMOUNT=30"));
    // The payee still gets one lump-sum row of zeros, with type "?".
    EXPECT_THAT((recordsOf<m_LumpSumPaymentsRecord>(
                    m_LumpSumPayments, {"PAYEEID", "LUMPSUMATYPE", "LUMPSUMA", "LUMPSUMB", "LUMPSUMD", "LUMPSUME"})),
                ElementsAre("PAYEEID=2 LUMPSUMATYPE=? LUMPSUMA=0 LUMPSUMB=0 LUMPSUMD=0 LUMPSUME=0"));

    // Mode "INB" sums the same, whole dollars, and leaves the STP tables alone.
    CloseStpMemoryTables();
    // Reopened so the STP tables start empty; INB must leave them that way.
    OpenStpMemoryTables();
    BuildPayeeSummaries("INB", "ALL", kFirst, kLast);
    EXPECT_EQ(payeeRow({"ALLOWANCES", "DEDUCTIONS", "WORKPLACE"}), "ALLOWANCES=120 DEDUCTIONS=15 WORKPLACE=30");
    EXPECT_EQ(m_AllowanceData.records() + m_DeductionData.records() + m_LumpSumPayments.records(), 0);
    // The totals queue holds the same 4 rows after the second build, not 8, so each build starts
    // it afresh.
    EXPECT_EQ(QAllowanceTotals.records(), 4u);
}

// The totals marks of a line written since the last build are reset by the next one, in each of
// the three queues.
TEST_F(PayeeSummaries, TotalsMarksWrittenBetweenBuildsAreResetAgain)
{
    useEmployees({2});
    addPayee({2, "Bell, Ben"});
    addAllowanceType("Car", 0, "Car");
    addAllowance(2, kAug, "Car", "50", "Car", 0);
    addDeductionTo(QDeductions, 2, kAug, "Union", "10");
    addDeductionTo(QWorkplace, 2, kAug, "Red Cross", "12");
    // Joins the three totals marks of row 1 of each queue, so "000" means that all three are
    // reset.
    auto marks = [] {
        return QAllowances.row(1).TOT_PERSON.clip() + QDeductions.row(1).TOT_ITEM.clip() +
               QWorkplace.row(1).TOT_PERSON.clip();
    };
    BuildPayeeSummaries("INB", "ALL", kFirst, kLast);
    ASSERT_EQ(marks(), "000");
    // Rewrites the given field of row 1 through a pointer to member, and puts the row back as a
    // line written since the last build.
    auto mark = [](auto& queue, auto field) {
        queue.get(1);
        queue.*field = "3";
        queue.put();
    };
    mark(QAllowances, &QAllowancesRow::TOT_PERSON);
    mark(QDeductions, &QDeductionsRow::TOT_ITEM);
    mark(QWorkplace, &QWorkplaceRow::TOT_PERSON);
    BuildPayeeSummaries("INB", "ALL", kFirst, kLast);
    // The second build must reset all three marks again.
    EXPECT_EQ(marks(), "000");
}

TEST_F(PayeeSummaries, WorkingHolidayMakerReportsGrossApartInStpMode)
{
    // Employee 3's Employer Additional super of 10.50 is what INB reports as RESC, cut to whole
    // dollars as 10; STP reports RESC 0.
    useCompany(R"(
[Employee]
NO=3 | DOB=1999-01-01
[PaySuper]
NO=3 | DATE=2024-08-01 | DESCRIPTION=Employer Additional (EA) | AMOUNT_PAID=10.50
)");
    // Every adjustment of the gross belongs to the working-holiday gross: 1000 paid, less the
    // Car allowance shown apart (50), the termination line (30), lump sums A and D (100, 20) and
    // the Meal allowance left out (40) = 760; the Shift allowance (80) stays in it.
    struct Case {
        const char* mode;
        const char* expected;
    };
    // STP moves the whole 760 to WORKINGHOLIDAY and leaves GROSS 0. INB shows 760 in both.
    const Case cases[] = {
        {"STP", "GROSS=0 WORKINGHOLIDAY=760 ALLOWANCES=50 RESC=0"},
        {"INB", "GROSS=760 WORKINGHOLIDAY=760 ALLOWANCES=50 RESC=10"},
    };
    for (const auto& c : cases) {
        FreeAllQueues();
        // "H" in the fourth field makes payee 3 a working holiday maker in this test.
        addPayee({3, "Cole, Cy", "Casual", "H"});
        addAllowanceType("Car", 0, "Car");
        addAllowanceType("Shift", 1);
        addAllowanceType("Meal", 2, "Meals");
        addTax(3, kAug, "1000", "150");
        addTax(3, kAug, "-50", "0", "Allowance.Omit");
        addTax(3, kAug, "-80", "0", "Allowance.Omit");
        addAllowance(3, kAug, "Car", "50", "Car", 0);
        addAllowance(3, kAug, "Shift", "80", "", 1);
        addAllowance(3, kAug, "Meal", "40", "Meals", 2);
        addAmountRow(QTermPayments, 3, kAug, "30");
        // The fields are lump sums A, B, D and E in that order, as the termination test below
        // shows. E's 5 is not taken out of the 760.
        addLumpSum(3, kAug, "100", "0", "20", "5");
        BuildPayeeSummaries(c.mode, "ALL", kFirst, kLast);
        EXPECT_EQ(payeeRow({"GROSS", "WORKINGHOLIDAY", "ALLOWANCES", "RESC"}), c.expected) << c.mode;
    }
}

TEST_F(PayeeSummaries, TerminationWithEtpAndLumpSumsAbd)
{
    useEmployees({4, 5});
    const std::int32_t left = ymd(2025, 3, 14);
    // Terminated during the year, on `left`. Its TERMINATIONTYPE of R and ETPBOTH of 99 are set
    // beforehand: STP keeps R but recomputes ETPBOTH.
    addPayee({4, "Dunn, Dan", "Terminated", "S", ymd(2019, 1, 1), left});
    QPayees.get(1);
    QPayees.TERMINATIONTYPE = "R";
    QPayees.ETPBOTH = "99";
    QPayees.put();
    // Payee 5 is set to T, and after the build the field is blank.
    addPayee({5, "Eves, Eli", "Terminated"});
    QPayees.get(2);
    QPayees.TERMINATIONTYPE = "T";
    QPayees.put();
    // Wages 2584, back pay (E) 50, lump sums A 3036.20, B 100, D 12000 and the ETP line 5168.
    addTax(4, left, "22938.20", "1466");
    addTax(5, left, "100", "10");
    addAmountRow(QTermPayments, 4, left, "5168");
    // Lines dated before the year: neither 777 nor the 1s reach any total.
    addAmountRow(QTermPayments, 4, kFirst - 1, "777");
    addLumpSum(4, left, "3036.20", "100", "12000", "50");
    addLumpSum(4, kFirst - 1, "1", "1", "1", "1");
    // The fields go code, PAYG, taxable, tax free, as the ETP rows at 336 show. ETPBOTH 5668 =
    // 5168 + 300 + 200, and ETPTAXABLE 5468 = 5168 + 300.
    addTerminated(4, left, "R", "1654", "5168", "0");
    addTerminated(4, left, "O", "10", "300", "200");

    BuildPayeeSummaries("STP", "ALL", kFirst, kLast);
    EXPECT_EQ(payeeRow({"GROSS", "LUMPSUMA", "LUMPSUMB", "LUMPSUMD", "LUMPSUME", "ETPBOTH", "ETPTAXABLE",
                        "TERMINATIONTYPE"}),
              "GROSS=2634 LUMPSUMA=3036.2 LUMPSUMB=100 LUMPSUMD=12000 LUMPSUME=50 ETPBOTH=5668 ETPTAXABLE=5468 "
              "TERMINATIONTYPE=R");
    EXPECT_EQ(fieldsOf(QPayees.row(2), {"TERMINATIONTYPE"}), "TERMINATIONTYPE=");
    EXPECT_THAT((recordsOf<m_ETPPaymentsRecord>(
                    m_ETPPayments, {"PAYEEID", "ETPCODE", "ETPPAYMENTDATE", "TAXFREEAMOUNT", "TAXABLEAMOUNT", "ETPPAYGAMOUNT"})),
                ElementsAre("PAYEEID=4 ETPCODE=R ETPPAYMENTDATE=2025-03-14 TAXFREEAMOUNT=0 TAXABLEAMOUNT=5168 ETPPAYGAMOUNT=1654",
                            "PAYEEID=4 ETPCODE=O ETPPAYMENTDATE=2025-03-14 TAXFREEAMOUNT=200 TAXABLEAMOUNT=300 ETPPAYGAMOUNT=10"));
    // Payee 5 has no lump sums and still gets a row of zeros.
    EXPECT_THAT((recordsOf<m_LumpSumPaymentsRecord>(m_LumpSumPayments, {"PAYEEID", "LUMPSUMA", "LUMPSUMD", "LUMPSUME"})),
                ElementsAre("PAYEEID=4 LUMPSUMA=3036.2 LUMPSUMD=12000 LUMPSUME=50",
                            "PAYEEID=5 LUMPSUMA=0 LUMPSUMD=0 LUMPSUME=0"));

    // Mode "INB" without the ETP flag keeps the collection's ETP sums and prints lump sums in
    // eight places; a sum too wide for eight keeps its digits.
    FreeAllQueues();
    // This payee has no TERMINATIONTYPE, and its preset ETPBOTH of 99 must survive the INB build.
    addPayee({4, "Dunn, Dan", "Terminated", "S", ymd(2019, 1, 1), left});
    QPayees.get(1);
    QPayees.ETPBOTH = "99";
    QPayees.put();
    addTax(4, left, "1234567.89", "1466");
    addLumpSum(4, left, "1234567.89", "100", "12000", "50");
    addTerminated(4, left, "R", "1654", "5168", "0");
    BuildPayeeSummaries("INB", "ALL", kFirst, kLast);
    // Lump sums are whole dollars with thousands commas, right-aligned in eight places. 1,234,567
    // needs nine and is kept whole, not cut.
    EXPECT_EQ(payeeRow({"LUMPSUMA", "LUMPSUMB", "LUMPSUMD", "ETPBOTH"}),
              "LUMPSUMA=1,234,567 LUMPSUMB=     100 LUMPSUMD=  12,000 ETPBOTH=99");
    // QD shows the same sums in 14 places.
    EXPECT_EQ(QD.row(1).LUMPSUMA.clip(), "     1,234,567");
    EXPECT_EQ(QD.row(1).LUMPSUMD.clip(), "        12,000");
}

// The split is driven by GLO.REPORTNAME, and both cases build in mode STP.
TEST_F(PayeeSummaries, FringeBenefitsSplitIntoAnExemptRow)
{
    useEmployees({6, 7, 8});
    struct Case {
        const char* reportName;
        std::vector<std::string> display;
    };
    const char* shown[] = {"NAMES", "FBT", "FBTEXEMPTNO", "FBTEXEMPTYES", "FBTNO", "FBTFLAG", "GROSS", "TAX"};
    // Under STP, payee 6's non-exempt 1000.50 + 99.50 = 1100 stays on its own row, and its exempt
    // 400 moves to a second "(Ex.FBT)" row with no gross or tax. Payee 7 has only exempt benefit
    // and keeps one row. Under "Payment Summary", no FBT is shown and nothing is split.
    const Case cases[] = {
        {"STP",
         {"NAMES=Both, Bea FBT=1100 FBTEXEMPTNO=X FBTEXEMPTYES= FBTNO= FBTFLAG=0 GROSS=1000 TAX=100",
          "NAMES=Both, Bea (Ex.FBT) FBT=400 FBTEXEMPTNO= FBTEXEMPTYES=X FBTNO=6ExFbt FBTFLAG=1 GROSS=0 TAX=0",
          "NAMES=Only, Oz FBT=250 FBTEXEMPTNO= FBTEXEMPTYES=X FBTNO= FBTFLAG=0 GROSS=1000 TAX=100",
          "NAMES=None, Ned FBT=0 FBTEXEMPTNO= FBTEXEMPTYES= FBTNO=8 FBTFLAG=0 GROSS=1000 TAX=100"}},
        {"Payment Summary",
         {"NAMES=Both, Bea FBT=0 FBTEXEMPTNO= FBTEXEMPTYES= FBTNO=6 FBTFLAG=0 GROSS=1000 TAX=100",
          "NAMES=Only, Oz FBT=0 FBTEXEMPTNO= FBTEXEMPTYES= FBTNO=7 FBTFLAG=0 GROSS=1000 TAX=100",
          "NAMES=None, Ned FBT=0 FBTEXEMPTNO= FBTEXEMPTYES= FBTNO=8 FBTFLAG=0 GROSS=1000 TAX=100"}},
    };
    for (const auto& c : cases) {
        FreeAllQueues();
        GLO.REPORTNAME = c.reportName;
        addPayee({6, "Both, Bea"});
        addPayee({7, "Only, Oz"});
        addPayee({8, "None, Ned"});
        for (int no : {6, 7, 8}) addTax(no, kAug, "1000", "100");
        addFbt(6, kFirst, "0", "1000.50");
        addFbt(6, kFirst, "1", "400");
        addFbt(6, kFirst, "0", "99.50");
        // Dated in the year before, so its 5000 is in no total.
        addFbt(6, ymd(2023, 7, 1), "0", "5000");
        addFbt(7, kFirst, "1", "250");
        BuildPayeeSummaries("STP", "ALL", kFirst, kLast);
        std::vector<std::string> rows;
        // QD rows are numbered from 1.
        for (std::size_t p = 1; p <= QD.records(); ++p) {
            std::string row;
            for (const char* name : shown) row += (row.empty() ? "" : " ") + fieldsOf(QD.row(p), {name});
            rows.push_back(row);
        }
        EXPECT_EQ(rows, c.display) << c.reportName;
    }
}

TEST_F(PayeeSummaries, SuperAndRescByMode)
{
    // Employee 10 has two Statutory Super amounts, and STP reports 45 as SUPER and 40 as RESC.
    // Employee 11, with TAXRATEIDENTIFIER 3, reports its 100 as both SUPER and RESC.
    useCompany(R"(
[Employee]
NO=9 | DOB=1980-01-01
NO=10 | DOB=2007-09-15
NO=11 | DOB=1980-01-01 | TAXRATEIDENTIFIER=3
[Pays]
EMPLOYEE_NO=10 | TRANSACTION=1 | DATE=2024-08-07 | GROSS=400.00 | TOTALHOURS=100
EMPLOYEE_NO=10 | TRANSACTION=2 | DATE=2024-09-04 | GROSS=450.00 | TOTALHOURS=100
[PaySuper]
NO=9 | DATE=2024-08-01 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=115.50
NO=9 | DATE=2024-08-01 | DESCRIPTION=Employer Additional (EA) | AMOUNT_PAID=20.75
NO=10 | DATE=2024-08-07 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=40
NO=10 | DATE=2024-09-04 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=45
NO=11 | DATE=2024-08-01 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=100
)");
    struct Case {
        const char* mode;
        std::vector<std::string> payees;
        std::vector<std::string> superAmounts;
    };
    // INB cuts employee 9's RESC of 20.75 to 20 but keeps cents in SUPER. Unlike the allowance
    // tables, m_SuperAmounts is filled in both modes.
    const Case cases[] = {
        {"STP",
         {"NO=9 SUPER=115.5 RESC=20.75", "NO=10 SUPER=45 RESC=40", "NO=11 SUPER=100 RESC=100"},
         {"PAYEEID=9 SUPERGUARANTEEAMOUNT=115.5 OTEAMOUNT=0 RESCAMOUNT=20.75",
          "PAYEEID=10 SUPERGUARANTEEAMOUNT=45 OTEAMOUNT=0 RESCAMOUNT=40",
          "PAYEEID=11 SUPERGUARANTEEAMOUNT=100 OTEAMOUNT=0 RESCAMOUNT=100"}},
        {"INB",
         {"NO=9 SUPER=115.5 RESC=20", "NO=10 SUPER=45 RESC=40", "NO=11 SUPER=100 RESC=100"},
         {"PAYEEID=9 SUPERGUARANTEEAMOUNT=115.5 OTEAMOUNT=0 RESCAMOUNT=20",
          "PAYEEID=10 SUPERGUARANTEEAMOUNT=45 OTEAMOUNT=0 RESCAMOUNT=40",
          "PAYEEID=11 SUPERGUARANTEEAMOUNT=100 OTEAMOUNT=0 RESCAMOUNT=100"}},
    };
    for (const auto& c : cases) {
        FreeAllQueues();
        // The STP tables are reopened for each case, so super rows from the earlier mode are not
        // counted.
        CloseStpMemoryTables();
        OpenStpMemoryTables();
        for (int no : {9, 10, 11}) {
            addPayee({no, "Super, Sam"});
            addTax(no, kAug, "1000", "100");
        }
        BuildPayeeSummaries(c.mode, "ALL", kFirst, kLast);
        EXPECT_EQ(rowsOf(QPayees, [](const QPayeesRow& r) { return fieldsOf(r, {"NO", "SUPER", "RESC"}); }), c.payees)
            << c.mode;
        EXPECT_EQ((recordsOf<m_SuperAmountsRecord>(m_SuperAmounts,
                                                   {"PAYEEID", "SUPERGUARANTEEAMOUNT", "OTEAMOUNT", "RESCAMOUNT"})),
                  c.superAmounts)
            << c.mode;
    }
}

TEST_F(PayeeSummaries, SelectionsAndPayeesWithNothingToReport)
{
    useEmployees({12, 13, 14, 15, 16});
    struct Case {
        const char* mode;
        const char* reportName;
        const char* selection;
        std::vector<std::string> display;
    };
    // "custom" and "Non-Union" leave everyone in, as "ALL" does. A "Labour Hire-VA" report name,
    // or mode STP, also keeps payee 16.
    const Case cases[] = {
        // 14 has gross without tax and gets a summary; 16 has nothing to report
        {"INB", "", "ALL", {"12", "13", "14", "15"}},
        {"INB", "", "custom", {"12", "13", "14", "15"}},
        {"INB", "", "Non-Terminated", {"13", "14", "15"}},
        {"INB", "", "Non-Contractor", {"12", "14", "15"}},
        {"INB", "", "NON-TERMINATED", {}},  // not "Non": only the status "NON-TERMINATED"
        {"INB", "", "Non-Union", {"12", "13", "14", "15"}},
        {"INB", "", "Casual", {"15"}},
        {"INB", "", "Full Time", {"14"}},
        {"INB", "Payment Summary -Labour Hire-VA", "ALL", {"12", "13", "14", "15", "16"}},
        {"STP", "", "ALL", {"12", "13", "14", "15", "16"}},
    };
    for (const auto& c : cases) {
        FreeAllQueues();
        GLO.REPORTNAME = c.reportName;
        addPayee({12, "Tee, Tim", "Terminated"});
        addPayee({13, "Con, Cal", "Contractor"});
        addPayee({14, "Full, Fay", "Full Time"});
        addPayee({15, "Cas, Cat", "Casual"});
        addPayee({16, "Nil, Ned", "Full Time"});
        addTax(12, kAug, "1000", "100");
        addTax(13, kAug, "1000", "100");
        // Tax of 0 with gross of 1000 still earns payee 14 a summary.
        addTax(14, kAug, "1000", "0");
        addTax(15, kAug, "1000", "100");
        addTax(16, kAug, "0", "0");
        BuildPayeeSummaries(c.mode, c.selection, kFirst, kLast);
        EXPECT_EQ(displayNumbers(), c.display) << c.mode << " " << c.reportName << " " << c.selection;
    }
}

TEST_F(PayeeSummaries, OnlyModeStpSetsTheJobParameters)
{
    useEmployees({1});
    addPayee({1, "Ash, Amy"});
    // An INB build leaves the start date, end date and employee selection blank.
    BuildPayeeSummaries("INB", "Casual", kFirst, kLast);
    EXPECT_TRUE(GLO.STARTDATE.blank() && GLO.ENDDATE.blank() && EmployeeSelection.blank());
    // Only STP copies the year's ends and the selection into the job parameters.
    BuildPayeeSummaries("STP", "ALL", kFirst, kLast);
    EXPECT_EQ(GLO.STARTDATE, std::to_string(kFirst));
    EXPECT_EQ(GLO.ENDDATE, std::to_string(kLast));
    EXPECT_EQ(EmployeeSelection, "ALL");
}

TEST_F(PayeeSummaries, PeriodTextsPaymentTypeAndAmendedFlags)
{
    // Flags are read only for the year being built, which is 2025 here. For employee 16, "Yes" and
    // "Y" become Y and "No" stays blank; employee 17's row is for 2024, so it gives nothing.
    useCompany(R"(
[Employee]
NO=16 | DOB=1980-01-01
NO=17 | DOB=1980-01-01
[AmendPaySum]
ID_EMP=16 | YEAR=2025 | INBFLAG=Yes | VAFLAG=No | LHFLAG=Y
ID_EMP=17 | YEAR=2024 | INBFLAG=Y | VAFLAG=Y | LHFLAG=Y
)");
    // Started after 1 July and left in March, so FROM and TOO are those dates rather than the
    // year's ends. A single-digit day is padded with a blank.
    addPayee({16, "Lab, Lou", "Terminated", "S", ymd(2024, 8, 5), ymd(2025, 3, 14), 1});
    // With no end date, payee 17's period is the whole year.
    addPayee({17, "Vol, Val", "Full Time", "S", ymd(2019, 1, 1), 0, 0});
    addTax(16, kAug, "1000", "100");
    addTax(17, kAug, "1000", "100");
    BuildPayeeSummaries("STP", "ALL", kFirst, kLast);
    const char* shown[] = {"FROM", "TOO", "PAYMENTTYPE", "INB", "VA", "LH"};
    auto row = [&](std::size_t p) {
        std::string text;
        for (const char* name : shown) text += (text.empty() ? "" : " ") + fieldsOf(QD.row(p), {name});
        return text;
    };
    EXPECT_EQ(row(1), "FROM= 5 AUG 2024 TOO=14 MAR 2025 PAYMENTTYPE=001 - Labour Hire INB=Y VA= LH=Y");
    EXPECT_EQ(row(2), "FROM=01 JUL 2024 TOO=30 JUN 2025 PAYMENTTYPE=003 - Voluntary Agreement INB= VA= LH=");
    // The payment type text is padded with blanks to at least 25 places.
    EXPECT_EQ(QD.row(1).PAYMENTTYPE.view().substr(0, 25), "001 - Labour Hire        ");
    EXPECT_EQ(fieldsOf(QD.row(2), {"NAME_NORMALFG", "NAME_NORMALBG", "NAME_SELECTEDFG", "NAME_SELECTEDBG"}),
              "NAME_NORMALFG=0 NAME_NORMALBG=16777215 NAME_SELECTEDFG=0 NAME_SELECTEDBG=16776960");
}

// The second build covers the following year, with no allowance and no amend row for it. Every
// field the first build filled must be cleared again, not carried over.
TEST_F(PayeeSummaries, SecondBuildStartsEveryPayeeFromClearedFields)
{
    useCompany(R"(
[Employee]
NO=18 | DOB=1980-01-01
[AmendPaySum]
ID_EMP=18 | YEAR=2025 | VAFLAG=Y | LHFLAG=Y
)");
    addPayee({18, "Two, Tia"});
    addAllowanceType("Car", 0, "Car");
    addTax(18, kAug, "1000", "100");
    addTax(18, ymd(2025, 8, 1), "900", "90");
    addAllowance(18, kAug, "Car", "50", "Car");

    BuildPayeeSummaries("STP", "ALL", kFirst, kLast);
    EXPECT_EQ(payeeRow({"GROSS", "ALLOWANCES", "VA", "LH"}), "GROSS=1000 ALLOWANCES=50 VA=Y LH=Y");

    BuildPayeeSummaries("STP", "ALL", ymd(2025, 7, 1), ymd(2026, 6, 30));
    EXPECT_EQ(payeeRow({"GROSS", "ALLOWANCES", "VA", "LH"}), "GROSS=900 ALLOWANCES=0 VA= LH=");
    // The same payee gives one display row, not one for each build.
    EXPECT_EQ(QD.records(), 1u);
    EXPECT_THAT(rowsOf(QAllowanceTotals, [](const QAllowanceTotalsRow& r) { return r.ALLOWANCE.clip(); }), IsEmpty());
}

TEST(SummaryTexts, WholeDollarDisplayAmounts)
{
    struct Case {
        const char* text;
        const char* value;
        const char* display;
    };
    // AmountTextValue ignores blanks and commas, cuts toward zero (-12.9 to -12) and reads an
    // empty text as 0. FormatAmount14 right-aligns the whole dollars in 14 places, with thousands
    // commas.
    const Case cases[] = {
        {"1234.99", "1234", "         1,234"},
        {"  1,234,567", "1234567", "     1,234,567"},
        {"-12.9", "-12", "           -12"},
        {"-1234567", "-1234567", "    -1,234,567"},
        {"", "0", "             0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AmountTextValue(c.text), Decimal::fromText(c.value)) << c.text;
        EXPECT_EQ(FormatAmount14(AmountTextValue(c.text).toString()), c.display) << c.text;
    }
}

} // namespace
