// Collecting pay figures from small companies: who is collected, which rows each line and pay
// gives, the amounts (to the cent and exact), the termination figures and the STP run mode.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/records/PayAllowance.h"
#include "figures/CollectPayFigures.h"
#include "platform/ui/ScriptedUi.h"
#include "tests/figures/CollectionFixture.h"
#include "tests/fixtures/CompanyReader.h"

using namespace kvt;
using kvt::testing::ymd;
using ::testing::ElementsAre;

namespace {

// Queue date fields hold day numbers as text, so expectations compare against the decimal text of
// ymd rather than the number itself.
std::string day(int y, int m, int d) { return std::to_string(ymd(y, m, d)); }

// One text per row of a queue, made by `describe` from the row.
template <typename Queue, typename Describe>
std::vector<std::string> rowsOf(const Queue& queue, Describe describe)
{
    // Queue rows are numbered from 1 to records(), so an empty queue gives an empty vector and the
    // texts come out in queue order.
    std::vector<std::string> rows;
    for (std::size_t i = 1; i <= queue.records(); ++i) rows.push_back(describe(queue.row(i)));
    return rows;
}

// The fixture shares its name with the function under test, so inside the tests the function is
// reached as ::kvt::CollectPayFigures; an unqualified call would name this class instead.
class CollectPayFigures : public kvt::testing::CollectionFixture {
protected:
    // INB collection over every date, as the RESC job runs it.
    void collectAll(std::int32_t runDate = 0)
    {
        // The period is bounded by text day numbers that every dated row built in these tests
        // falls between.
        GLO.STARTDATE = "65382";
        GLO.ENDDATE = "99999";
        ::kvt::CollectPayFigures("INB", 0, runDate);
    }
};

// Six employees cover each kind the reports tell apart: Ann plain, Bob a contractor with an ABN,
// Cat marked labour hire, Dan with EXTRAITEM[2] set, Eve a contractor without an ABN, and Fay
// whose status is a lower-case "contractor".
TEST_F(CollectPayFigures, ReportDecidesWhoIsCollectedAndTheLabourHireMark)
{
    useCompany(R"(
[Employee]
NO=1 | SURNAME=Plain | FIRST_NAME=Ann | EMPSTATUS=Full Time | STARTED=2020-01-06 | STREET1=1 Main St | CITY=Ryde
NO=2 | SURNAME=Agent | FIRST_NAME=Bob | EMPSTATUS=Contractor | ABNNO=51824753556
NO=3 | SURNAME=Hired | FIRST_NAME=Cat | EMPSTATUS=Casual | LABOURHIRE=1
NO=4 | SURNAME=Marked | FIRST_NAME=Dan | EMPSTATUS=Full Time | EXTRAITEM[2]=1
NO=5 | SURNAME=Bare | FIRST_NAME=Eve | EMPSTATUS=Contractor
NO=6 | SURNAME=Lower | FIRST_NAME=Fay | EMPSTATUS=contractor | ABNNO=1
)");
    struct Case {
        const char* report;
        std::vector<std::string> collected;  // number:LH
    };
    // The blank and plain reports collect the same workers, 1, 3 and 6, so Fay's lower-case status
    // is not taken as a contractor. The labour-hire report instead collects Bob, the contractor
    // with an ABN, and Cat with LH 1. Dan and Eve are left out under all three.
    const Case cases[] = {
        {"", {"1:0", "3:0", "6:0"}},
        {"Payment Summary", {"1:0", "3:0", "6:0"}},
        {"Payment Summary -Labour Hire-VA", {"2:0", "3:1"}},
    };
    for (const Case& c : cases) {
        // Both are emptied before each report so the rows and the payee count checked below come
        // from that report alone.
        FreeAllQueues();
        QPayees.free();
        GLO.REPORTNAME = c.report;
        collectAll();
        auto employees = rowsOf(QEmployees, [](const QEmployeesRow& r) { return r.EMP_NO.clip() + ":" + std::to_string(r.LH); });
        EXPECT_EQ(employees, c.collected) << c.report;
        // Each collected employee gives exactly one payee row.
        EXPECT_EQ(QPayees.records(), c.collected.size()) << c.report;
    }

    GLO.REPORTNAME = "";
    FreeAllQueues();
    // Rerun with the blank report to check the details copied for the first collected employee.
    collectAll();
    const QEmployeesRow& ann = QEmployees.row(1);
    EXPECT_EQ(ann.NAMES, "Plain, Ann");
    EXPECT_EQ(ann.EMP_STARTED, day(2020, 1, 6));
    // With no TERMDATE the termination date is the text "0", not blank.
    EXPECT_EQ(ann.EMP_TERMDATE, "0");
    EXPECT_EQ(ann.ADDRESSLINE1, "1 Main St");
    EXPECT_EQ(ann.SUBURB, "Ryde");
    EXPECT_EQ(QPayees.row(1).NAMES, "Plain, Ann");
    EXPECT_EQ(QPayees.row(1).FBTNO, "1");
}

TEST_F(CollectPayFigures, AllowanceLinesFollowPlacementThresholdAndNameList)
{
    useCompany(R"(
[AllNames]
NAME=Tools | STPTYPE=Tool | PLACEINGCGROSS=0
NAME=Kept | STPTYPE=Other | PLACEINGCGROSS=1 | THRESHOLD=100 | APPLYTHRESHOLDTOPAYMENTSUMMARIES=1
NAME=Left | STPTYPE=Other | PLACEINGCGROSS=2 | THRESHOLD=100 | APPLYTHRESHOLDTOPAYMENTSUMMARIES=1
NAME=Unapplied | STPTYPE=Car | PLACEINGCGROSS=0 | THRESHOLD=100
# the double nearest 0.1 + 0.2, just above 0.3
NAME=Edge | STPTYPE=Meals | PLACEINGCGROSS=0 | THRESHOLD=0.30000000000000004 | APPLYTHRESHOLDTOPAYMENTSUMMARIES=1
[Employee]
NO=1 | SURNAME=Citizen | FIRST_NAME=Jane
[PayAllowance]
NO=1 | TRANSACTION=11 | DATE=2025-07-09 | ALLOWANCE=Tools | TOTALPAID=12.5 | STPTYPE=Tool
NO=1 | TRANSACTION=12 | DATE=2025-07-10 | ALLOWANCE=Kept | TOTALPAID=50 | STPTYPE=Old
NO=1 | TRANSACTION=13 | DATE=2025-07-11 | ALLOWANCE=Kept | TOTALPAID=150
NO=1 | TRANSACTION=14 | DATE=2025-07-12 | ALLOWANCE=Left | TOTALPAID=50
NO=1 | TRANSACTION=15 | DATE=2025-07-13 | ALLOWANCE=Left | TOTALPAID=150
NO=1 | TRANSACTION=16 | DATE=2025-07-14 | ALLOWANCE=Unapplied | TOTALPAID=50
NO=1 | TRANSACTION=17 | DATE=2025-07-15 | ALLOWANCE=Edge | TOTALPAID=0.3
NO=1 | TRANSACTION=18 | DATE=2025-07-16 | ALLOWANCE=Mystery | TOTALPAID=7 | STPTYPE=Stale
NO=2 | TRANSACTION=19 | DATE=2025-07-16 | ALLOWANCE=Tools | TOTALPAID=3
)");
    // Placement 0 and 1 take a line out of gross: each gives a negative "Allowance.Omit" row with
    // no tax, even Kept's 50 line that falls below its threshold (12). Left's placement 2 lines
    // (14, 15) stay in gross and get no such row. Mystery, which has no name record, and employee
    // 2, who is not collected, give nothing.
    collectAll();

    EXPECT_THAT(rowsOf(QTAx, [](const QTAxRow& r) { return std::to_string(r.TRANSACTION) + " " + r.TYPE.clip() + " " + r.GROSS.clip() + " " + r.TAX.clip(); }),
                ElementsAre("11 Allowance.Omit -12.5 0", "12 Allowance.Omit -50 0", "13 Allowance.Omit -150 0",
                            "16 Allowance.Omit -50 0", "17 Allowance.Omit -0.3 0"));
    // A line under its name's threshold is dropped only when the threshold applies to summaries:
    // Kept's and Left's 50 lines go, while Unapplied's 50 stays under its 100 threshold. Edge's
    // 0.3 is kept although the threshold double lies just above it, so the check does not reject
    // it as below. GCPOSITION carries the name's placement.
    EXPECT_THAT(rowsOf(QAllowances, [](const QAllowancesRow& r) {
                    return std::to_string(r.TRANSACTION) + " " + r.NO.clip() + " " + r.ALLOWANCE.clip() + " " + r.STPTYPE.clip() +
                           " " + r.AMOUNT.clip() + " " + std::to_string(r.GCPOSITION) + " " + r.TOT_ITEM.clip() +
                           r.TOT_PERSON.clip() + (r.EXTAX.blank() ? "" : " extax?");
                }),
                ElementsAre("11 1 Tools Tool 12.5 0 00", "13 1 Kept Other 150 1 00", "15 1 Left Other 150 2 00",
                            "16 1 Unapplied Car 50 0 00", "17 1 Edge Meals 0.3 0 00"));

    // Every collected line of a listed allowance carries its name's STP type in the company file
    // now; the line of an employee who is not collected is left alone.
    std::vector<std::string> stored;
    for (const PayAllowanceRecord& r : readCompanyFile<PayAllowanceRecord>(decl_PayAllowance(), company()))
        stored.push_back(std::to_string(r.TRANSACTION.value().toLong()) + " " + r.STPTYPE.clip());
    EXPECT_THAT(stored, ElementsAre("11 Tool", "12 Other", "13 Other", "14 Other", "15 Other", "16 Car", "17 Meals",
                                    "18 Stale", "19 "));
}

TEST_F(CollectPayFigures, DeductionLinesByUnionCodeAndOmission)
{
    useCompany(R"(
[DedNames]
NAME=Union Fees
NAME=Giving | OMITFROMGC=1
NAME=Salary Sac | OMITFROMGC=1
[Employee]
NO=1 | SURNAME=Citizen | FIRST_NAME=Jane
[PayDeduction]
NO=1 | TRANSACTION=21 | DATE=2025-07-09 | DEDUCTION=Union Fees | AMOUNT=12.30 | UNION=1
NO=1 | TRANSACTION=22 | DATE=2025-07-09 | DEDUCTION=Giving | AMOUNT=5 | UNION=2
NO=1 | TRANSACTION=23 | DATE=2025-07-09 | DEDUCTION=Salary Sac | AMOUNT=100
)");
    // Union Fees has union code 1 and lands in QDeductions. Giving is omitted from gross and has
    // union code 2, so it gives a negative "Deduction.Omit" row and a QWorkplace line. Salary Sac
    // is omitted with no union code and gives only the omit row.
    collectAll();
    EXPECT_THAT(rowsOf(QTAx, [](const QTAxRow& r) { return std::to_string(r.TRANSACTION) + " " + r.TYPE.clip() + " " + r.GROSS.clip(); }),
                ElementsAre("22 Deduction.Omit -5", "23 Deduction.Omit -100"));
    // A generic lambda, because QDeductions and QWorkplace rows are different types with the same
    // fields; the stored 12.30 reads back as "12.3".
    auto line = [](const auto& r) {
        return std::to_string(r.TRANSACTION) + " " + r.NO.clip() + " " + r.DEDUCTION.clip() + " " + r.AMOUNT.clip() + " " +
               std::to_string(r.DATE) + " " + r.TOT_ITEM.clip() + r.TOT_PERSON.clip();
    };
    EXPECT_THAT(rowsOf(QDeductions, line), ElementsAre("21 1 Union Fees 12.3 " + day(2025, 7, 9) + " 00"));
    EXPECT_EQ(QDeductions.row(1).UNION, 1);
    EXPECT_THAT(rowsOf(QWorkplace, line), ElementsAre("22 1 Giving 5 " + day(2025, 7, 9) + " 00"));
}

TEST_F(CollectPayFigures, PayRowsTakeFloatingAmountsToTheCent)
{
    useCompany(R"(
[Employee]
NO=1 | SURNAME=Citizen | FIRST_NAME=Jane | WORKINGHOLIDAY=1
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=31 | DATE=2025-07-09 | DATEPAID=2025-07-10 | GROSS=2563.27 | TAX=500.00 |
    CDEPAMOUNT=0.65 | TOTALOVERSEASINCOME=12.34
# tax withheld on a pay with a fourth termination amount is reported with the termination
EMPLOYEE_NO=1 | TRANSACTION=32 | DATE=2025-07-23 | GROSS=1000 | TAX=200 | TERMAMOUNT[4]=1
)");
    // The run date equals pay 31's date paid; pay 32 carries a fourth termination amount.
    collectAll(ymd(2025, 7, 10));

    // 2563.27 - 0.65 - 12.34 taken in doubles and cut to cents would give 2550.27.
    EXPECT_THAT(rowsOf(QTAx, [](const QTAxRow& r) { return r.NO.clip() + " " + r.DATE.clip() + " " + r.TYPE.clip() + " " + r.GROSS.clip() + " " + r.TAX.clip(); }),
                ElementsAre("1 " + day(2025, 7, 9) + " Pay 2550.28 500", "1 " + day(2025, 7, 23) + " Pay 1000 0"));
    // QPayGross keeps each pay's full gross, 2563.27 rather than the reduced 2550.28, and because
    // the employee is flagged WORKINGHOLIDAY the working-holiday gross equals it; pay 32's tax is
    // 0 here as well.
    EXPECT_THAT(rowsOf(QPayGross, [](const QPayGrossRow& r) {
                    return std::to_string(r.TRANSACTION) + " " + r.GROSS.value().toString() + " " + r.TAX.value().toString() + " " +
                           r.WHOLIDAY.value().toString();
                }),
                ElementsAre("31 2563.27 500 2563.27", "32 1000 0 1000"));
    // Each pay gives a CDEP row and an other-income row, with zeros for pay 32 that has neither;
    // PAYG in QOther is the pay's tax, 500.
    EXPECT_THAT(rowsOf(Qcdep, [](const QcdepRow& r) { return std::to_string(r.TRANSACTION) + " " + r.AMOUNT.clip(); }),
                ElementsAre("31 0.65", "32 0"));
    EXPECT_THAT(rowsOf(QOther, [](const QOtherRow& r) { return std::to_string(r.TRANSACTION) + " " + r.AMOUNT.clip() + " " + r.PAYG.clip(); }),
                ElementsAre("31 12.34 500", "32 0 0"));

    // The payee takes the transaction of the last pay, 32, but its pay date and date paid from pay
    // 31, the pay whose date paid matches the run date.
    const QPayeesRow& payee = QPayees.row(1);
    EXPECT_EQ(payee.TRANSACTION, 32);
    EXPECT_EQ(payee.PAYDATE, ymd(2025, 7, 9));
    EXPECT_EQ(payee.DATEPAID, ymd(2025, 7, 10));
    EXPECT_EQ(payee.WORKINGHOLIDAYTYPE, "H");
    EXPECT_EQ(payee.OTHER, "0");
    // OTHER and EXEMPTFOREIGN stay "0" even though pay 31 has 12.34 of overseas income.
    EXPECT_EQ(payee.EXEMPTFOREIGN, "0");
}

TEST_F(CollectPayFigures, TerminationPayGivesLumpSumsOnceAndTheEtpFigures)
{
    // Pay 42 carries the termination items: EXTRAITEM[5] becomes the ETP tax, and TERMAMOUNT 5, 6,
    // 7, 8 and 10 become the untaxed component, D, A, B and the taxed component.
    useCompany(R"(
[Employee]
NO=1 | SURNAME=Citizen | FIRST_NAME=Jane | TERMDATE=2025-09-10
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=0 | DATE=2025-08-27 | GROSS=1000
EMPLOYEE_NO=1 | TRANSACTION=42 | DATE=2025-09-10 | GROSS=4000 | EXTRAITEM[1]=Redundancy | EXTRAITEM[5]=90 |
    TERMAMOUNT[5]=200 | TERMAMOUNT[6]=10 | TERMAMOUNT[7]=3036.20 | TERMAMOUNT[8]=50 | TERMAMOUNT[10]=300
EMPLOYEE_NO=1 | TRANSACTION=43 | DATE=2025-09-24 | GROSS=100 | TERMAMOUNT[6]=5
[PaySundries]
NO=1 | TRANSACTION=42 | DATE=2025-09-10 | SUNDRY=Back Pay > 12mths | AMOUNT=100
NO=1 | TRANSACTION=42 | DATE=2025-09-10 | SUNDRY=BACK PAY > 12MTHS | AMOUNT=20
NO=1 | TRANSACTION=42 | DATE=2025-09-10 | SUNDRY=Back Pay | AMOUNT=5
NO=1 | TRANSACTION=43 | DATE=2025-09-24 | SUNDRY=back pay > 12mths | AMOUNT=1.5
NO=1 | TRANSACTION=44 | DATE=2025-09-24 | SUNDRY=Back Pay > 12mths | AMOUNT=1000
NO=1 | DATE=2025-08-27 | SUNDRY=Back Pay > 12mths | AMOUNT=7
)");
    // E sums each pay's "Back Pay > 12mths" sundries matched in any letter case: 100 + 20 = 120
    // for pay 42 and 1.5 for pay 43, while plain "Back Pay" (5) is left out. Pay 44's 1000 matches
    // no pay and adds nothing. Each pay gets one row, pay 0 included.
    collectAll();
    // A back-pay line without a transaction belongs to no pay, not even to one without a number.
    EXPECT_THAT(rowsOf(QLumpSum, [](const QLumpSumRow& r) {
                    return std::to_string(r.TRANSACTION) + " A" + r.A.value().toString() + " B" + r.B.value().toString() + " D" +
                           r.D.value().toString() + " E" + r.E.value().toString();
                }),
                ElementsAre("0 A0 B0 D0 E0", "42 A3036.2 B50 D10 E120", "43 A0 B0 D5 E1.5"));
    // Only pay 42, with ETP amounts and the reason "Redundancy", gives a termination row, coded
    // "R".
    EXPECT_THAT(rowsOf(QTerminated, [](const QTerminatedRow& r) {
                    return std::to_string(r.TRANSACTION) + " " + r.ETPCODE.clip() + " " + r.ETPTAX.value().toString() + " " +
                           r.TAXEDCOMP.value().toString() + " " + r.UNTAXEDCOMP.value().toString();
                }),
                ElementsAre("42 R 90 300 200"));
    // ETPBOTH adds the taxed and untaxed components, 300 + 200 = 500, and ETPTAXABLE is the taxed
    // 300 alone.
    const QPayeesRow& payee = QPayees.row(1);
    EXPECT_EQ(payee.TERMINATIONTYPE, "R");
    EXPECT_EQ(payee.CODE_ETP, "R");
    EXPECT_EQ(payee.ETPBOTH, "500");
    EXPECT_EQ(payee.ETPTAXABLE, "300");
}

// Each case is its own employee with one pay. "Resigned" follows "Invalidity" (R and R) and the
// empty reason follows a case with code R, so their expected blanks show that nothing carries over
// from the previous employee.
TEST_F(CollectPayFigures, TerminationTypeAndCodeStartBlankForEveryEmployee)
{
    struct Case {
        const char* reason;
        bool onTerminationDate;
        const char* type;
        const char* code;
    };
    // A type needs the pay to fall on the termination date: the "Redundancy" employee without
    // TERMDATE gets no type but still code R. Redundancy, Early Retirement and Invalidity give
    // type R; the other listed reasons give T; "Death" with a Dependant beneficiary codes D.
    const Case cases[] = {
        {"Compensation-Legal", true, "T", "R"}, {"Dismissal", true, "T", "O"},  {"Employee Left", true, "T", "O"},
        {"Retirement", true, "T", "O"},         {"Voluntary Redundancy", true, "T", "O"},
        {"Death", true, "T", "D"},              {"Redundancy", true, "R", "R"}, {"Early Retirement", true, "R", "R"},
        {"Invalidity", true, "R", "R"},         {"Resigned", true, "", ""},      {"Redundancy", false, "", "R"},
        {"", true, "", ""},
    };
    std::string source = "[Employee]\n";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        source += "NO=" + std::to_string(i + 1) + " | SURNAME=E" + std::to_string(i + 1) +
                  (cases[i].onTerminationDate ? " | TERMDATE=2025-09-10" : "") + " | DESTINATION_PAYSUMMARY=" +
                  (i == 0 ? "Email" : "Post") + "\n";
    source += "[Pays]\n";
    for (std::size_t i = 0; i < std::size(cases); ++i)
        source += "EMPLOYEE_NO=" + std::to_string(i + 1) + " | TRANSACTION=" + std::to_string(i + 1) +
                  " | DATE=2025-09-10 | DATEPAID=" + (i == 0 ? "2025-09-11" : "2025-09-12") + " | EXTRAITEM[1]=\"" +
                  cases[i].reason + "\" | EXTRAITEM[3]=Dependant\n";
    useCompany(source);
    collectAll(ymd(2025, 9, 11));

    // Asserted so the row lookups below stay in range.
    ASSERT_EQ(QPayees.records(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const QPayeesRow& payee = QPayees.row(i + 1);
        EXPECT_EQ(payee.TERMINATIONTYPE, cases[i].type) << cases[i].reason;
        EXPECT_EQ(payee.CODE_ETP, cases[i].code) << cases[i].reason;
        // Only the first employee's pay matches the run date and only its delivery is known.
        EXPECT_EQ(payee.DATEPAID, i == 0 ? ymd(2025, 9, 11) : 0) << i;
        EXPECT_EQ(payee.EMAILFLAG, i == 0 ? 2 : 0) << i;
    }
}

TEST_F(CollectPayFigures, FringeBenefitsOfYearsEndingInThePeriodInYearOrder)
{
    useCompany(R"(
[Employee]
NO=1 | SURNAME=Citizen | FIRST_NAME=Jane
[FBT]
NO=1 | YEAR=2026 | AMOUNT=1000
NO=1 | YEAR=2024 | AMOUNT=0.1
NO=1 | YEAR=2023 | AMOUNT=999
NO=2 | YEAR=2024 | AMOUNT=77
NO=1 | YEAR=2025 | AMOUNT=0.2
NO=1 | YEAR=2025 | AMOUNT=40 | EXEMPT=1
)");
    // Each FBT year is dated 1 July of the year before (2024 gives 2023-07-01), so with this
    // period years 2024 and 2025 fall inside and 2023 and 2026 do not.
    GLO.STARTDATE = day(2023, 7, 1);
    GLO.ENDDATE = day(2025, 6, 30);
    ::kvt::CollectPayFigures("INB", 0, 0);

    // Rows come in year order although 2025 comes last in the file; employee 2's row is dropped as
    // uncollected, and the exempt 40 keeps FBTEXEMPT 1.
    EXPECT_THAT(rowsOf(QFbt, [](const QFbtRow& r) { return r.NO.clip() + " " + r.DATE.clip() + " " + r.AMOUNT.clip() + " " + r.FBTEXEMPT.clip(); }),
                ElementsAre("1 " + day(2023, 7, 1) + " 0.1 0", "1 " + day(2024, 7, 1) + " 0.2 0", "1 " + day(2024, 7, 1) + " 40 1"));
    const QPayeesRow& payee = QPayees.row(1);
    // FBTINC sums the non-exempt 0.1 + 0.2 exactly to 0.3, and FBTEX holds the exempt 40.
    EXPECT_EQ(payee.FBTINC, "0.3");
    EXPECT_EQ(payee.FBTEX, "40");
    EXPECT_EQ(payee.FBT, "40");
}

TEST_F(CollectPayFigures, StpRunCollectsItsEmployeesOnceOverTheRunsFinancialYear)
{
    useCompany(R"(
[AllNames]
NAME=Tools | STPTYPE=Tool
[StpPayRunParent]
RUNNO=5 | DATERUN=2025-09-10
[StpPayRun]
ID=1 | RUNNO=5 | EMPNO=1 | PAYTRANSACTIONNO=52
ID=2 | RUNNO=5 | EMPNO=9 | PAYTRANSACTIONNO=53
ID=3 | RUNNO=5 | EMPNO=1 | PAYTRANSACTIONNO=54
ID=4 | RUNNO=5 | EMPNO=2 | PAYTRANSACTIONNO=55
ID=5 | RUNNO=6 | EMPNO=3 | PAYTRANSACTIONNO=56
ID=6 | RUNNO=7 | EMPNO=1 | PAYTRANSACTIONNO=52
[Employee]
NO=1 | SURNAME=Citizen | FIRST_NAME=Jane
NO=2 | SURNAME=Nguyen | FIRST_NAME=Bao
NO=3 | SURNAME=Other | FIRST_NAME=Run
# The financial year of the run is 1 July 2025 to 30 June 2026, both days in it.
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=51 | DATE=2025-06-25 | GROSS=100
EMPLOYEE_NO=1 | TRANSACTION=50 | DATE=2025-06-30 | GROSS=110
EMPLOYEE_NO=1 | TRANSACTION=57 | DATE=2025-07-01 | GROSS=120
EMPLOYEE_NO=1 | TRANSACTION=52 | DATE=2025-09-10 | DATEPAID=2025-09-11 | GROSS=200
EMPLOYEE_NO=1 | TRANSACTION=58 | DATE=2026-06-30 | GROSS=380
EMPLOYEE_NO=1 | TRANSACTION=59 | DATE=2026-07-01 | GROSS=390
EMPLOYEE_NO=1 | TRANSACTION=54 | DATE=2026-07-08 | GROSS=400
EMPLOYEE_NO=2 | TRANSACTION=55 | DATE=2025-09-10 | GROSS=300.5
EMPLOYEE_NO=9 | TRANSACTION=53 | DATE=2025-09-10 | GROSS=10
[PayAllowance]
NO=1 | TRANSACTION=51 | DATE=2025-06-25 | ALLOWANCE=Tools | TOTALPAID=1
NO=1 | TRANSACTION=50 | DATE=2025-06-30 | ALLOWANCE=Tools | TOTALPAID=1.1
NO=1 | TRANSACTION=57 | DATE=2025-07-01 | ALLOWANCE=Tools | TOTALPAID=1.2
NO=1 | TRANSACTION=52 | DATE=2025-09-10 | ALLOWANCE=Tools | TOTALPAID=2
NO=1 | TRANSACTION=58 | DATE=2026-06-30 | ALLOWANCE=Tools | TOTALPAID=3.8
NO=1 | TRANSACTION=59 | DATE=2026-07-01 | ALLOWANCE=Tools | TOTALPAID=3.9
NO=1 | TRANSACTION=54 | DATE=2026-07-08 | ALLOWANCE=Tools | TOTALPAID=4
)");
    // Employee 9 of run 5 has no record, so the collection shows one message. The script answers
    // it with Ok and keeps its echo off stderr, and the override routes messages to the script
    // only while `scoped` lives.
    ScriptedUi script = ScriptedUi::fromText("answer \"Record Not Found\" Ok\n");
    script.setEchoToStderr(false);
    UiOverride scoped(script);

    // Run 5 is dated 2025-09-10, inside the year 2025-07-01 to 2026-06-30; the rows of runs 6 and
    // 7 are ignored.
    EXPECT_EQ(::kvt::CollectPayFigures("STP", 5, ymd(2025, 9, 10)), 1);
    EXPECT_THAT(script.log(), ElementsAre(R"(MESSAGE caption="Record Not Found" icon=Exclamation buttons=Ok text="Employee 9 of pay run 5 cannot be found (Record Not Found): the employee's pays are left out of the run's figures.")"));
    EXPECT_TRUE(script.finish());

    // STP mode appends the employee number to the name, and employee 1 is collected once although
    // run 5 lists it twice.
    EXPECT_THAT(rowsOf(QPayees, [](const QPayeesRow& r) { return r.NAMES.clip(); }),
                ElementsAre("Citizen, Jane (1)", "Nguyen, Bao (2)"));
    // All of an employee's pays in the financial year are taken, not only the run's transactions.
    // 57 and 58 are in although unlisted, and 54 is out although listed, being after 2026-06-30.
    // 50 and 51 fall before the year, and both ends count (57 on 1 July, 58 on 30 June).
    EXPECT_THAT(rowsOf(QPayGross, [](const QPayGrossRow& r) { return std::to_string(r.TRANSACTION); }),
                ElementsAre("57", "52", "58", "55"));
    // Allowance lines follow the same year window.
    EXPECT_THAT(rowsOf(QAllowances, [](const QAllowancesRow& r) { return std::to_string(r.TRANSACTION); }),
                ElementsAre("57", "52", "58"));
    // In this mode the payee's pay date is pay 52's date paid, and its date paid is the run's
    // date.
    EXPECT_EQ(QPayees.row(1).PAYDATE, ymd(2025, 9, 11));
    EXPECT_EQ(QPayees.row(1).DATEPAID, ymd(2025, 9, 10));
    EXPECT_EQ(QTAx.row(QTAx.records()).GROSS, "300.5");  // no whole-dollar cut in this mode

    // A run without its parent record lists its employees but collects nothing for them; the
    // payees of the earlier collection stay, and a lookup finds the earlier row first.
    ::kvt::CollectPayFigures("STP", 7, 0);
    // QPayees keeps the two earlier rows and gains a third, for employee 1, while QEmployees,
    // QPayGross and QAllowances hold only this collection.
    EXPECT_EQ(QPayees.records(), 3u);
    EXPECT_EQ(QPayGross.records(), 0u);
    EXPECT_EQ(QAllowances.records(), 0u);
    EXPECT_EQ(QEmployees.records(), 1u);
    // find on NO stops at the first matching row, so the later empty row for the same employee
    // does not hide the earlier figures.
    QPayees.NO = 1;
    ASSERT_TRUE(QPayees.find(QPayees.NO));
    EXPECT_EQ(QPayees.pointer(), 1u);
    EXPECT_EQ(QPayees.TRANSACTION, 58);  // the last pay of the year
    EXPECT_EQ(QPayees.row(3).TRANSACTION, 0);
}

TEST_F(CollectPayFigures, TermPaymentLinesOfEveryCaseOfTheName)
{
    useCompany(R"(
[Employee]
NO=1 | SURNAME=Citizen | FIRST_NAME=Jane
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=61 | DATE=2025-09-10 | EXTRAITEM[1]=Dismissal
[PayRates]
NO=1 | TRANSACTION=61 | DATE=2025-09-10 | PAYRATE=Tea | AMOUNT=1
NO=1 | TRANSACTION=61 | DATE=2025-09-10 | PAYRATE=TERM - ETP POST 1983 | AMOUNT=10
NO=2 | TRANSACTION=62 | DATE=2025-09-11 | PAYRATE=term - etp post 1994 | AMOUNT=1234.5678
NO=1 | TRANSACTION=61 | DATE=2025-09-10 | PAYRATE=Term - ETP Pre 1983 | AMOUNT=30
NO=1 | TRANSACTION=61 | DATE=2025-09-10 | PAYRATE=Term - Other | AMOUNT=40
NO=1 | TRANSACTION=61 | DATE=2025-09-10 | PAYRATE=Termination | AMOUNT=50
NO=1 | TRANSACTION=61 | DATE=2025-09-10 | PAYRATE=Wages | AMOUNT=60
NO=1 | TRANSACTION=61 | DATE=2025-09-10 | PAYRATE=Term - ETP Post 1994 | AMOUNT=70
)");
    // Four names match in any letter case, and Tea, Term - Other, Termination and Wages are left
    // out. Lines come grouped by name (post 1983, post 1994, pre 1983) in file order within a
    // name; the amount keeps all four decimals, and the ETP code comes from the payee's Dismissal.
    collectAll();
    // Employee 2 was not collected, so its line has no payee to take an ETP code from.
    EXPECT_THAT(rowsOf(QTermPayments, [](const QTermPaymentsRow& r) {
                    return r.NO.clip() + " " + std::to_string(r.TRANSACTION) + " " + r.AMOUNT.clip() + " " + r.ETPCODE.clip();
                }),
                ElementsAre("1 61 10 O", "2 62 1234.5678 ", "1 61 70 O", "1 61 30 O"));
}

TEST_F(CollectPayFigures, PayeeAmountsCutToWholeNumbers)
{
    // clear resets the row buffer before each add, so row 2 carries only SUPER.
    QPayees.clear();
    QPayees.NAMES = "Keep 12.99";
    QPayees.TAX = "123.99";
    QPayees.GROSS = "-45.7";
    QPayees.FBT = "1,234";
    QPayees.ETPTAXABLE = "7";
    QPayees.FBTINC = "3.5";
    QPayees.add();
    QPayees.clear();
    QPayees.SUPER = "0.99";
    QPayees.add();
    // Money fields are cut toward zero, not rounded: 123.99 gives 123 and -45.7 gives -45. The
    // text "1,234" gives 0, an empty CDEP becomes "0", and FBTINC and NAMES are left as they were.
    FormatPayeeAmounts();

    const QPayeesRow& first = QPayees.row(1);
    EXPECT_EQ(first.TAX, "123");
    EXPECT_EQ(first.GROSS, "-45");
    EXPECT_EQ(first.FBT, "0");
    EXPECT_EQ(first.ETPTAXABLE, "7");
    EXPECT_EQ(first.CDEP, "0");
    EXPECT_EQ(first.FBTINC, "3.5");
    EXPECT_EQ(first.NAMES, "Keep 12.99");
    EXPECT_EQ(QPayees.row(2).SUPER, "0");
}

// Death is decided by the beneficiary alone: Trustee gives T, Dependant D, Non Dependant N and
// Spouse blank, whatever the type. Otherwise "ETP Excluded" gives R and "ETP Included" gives O,
// ahead of the reason, as the Dismissal and Redundancy cases show.
TEST(EtpCodeFor, ByBeneficiaryTypeThenReason)
{
    struct Case {
        const char* reason;
        const char* beneficiary;
        const char* type;
        const char* code;
    };
    const Case cases[] = {
        {"Death", "Trustee", "", "T"},
        {"Death", "Dependant", "ETP Excluded", "D"},
        {"Death", "Non Dependant", "", "N"},
        {"Death", "Spouse", "ETP Included", ""},
        {"Dismissal", "", "ETP Excluded", "R"},
        {"Redundancy", "", "ETP Included", "O"},
        {"Redundancy", "", "ETP Other", "R"},
        {"Compensation-Legal", "", "", "R"},
        {"Dismissal", "", "", "O"},
        {"Early Retirement", "", "", "R"},
        {"Employee Left", "", "", "O"},
        {"Invalidity", "", "", "R"},
        {"Retirement", "", "", "O"},
        {"Voluntary Redundancy", "", "", "O"},
        {"Resigned", "", "", ""},
        {"dismissal", "", "", ""},
        {"Dismissal            ", "", "ETP Inc", "O"},
    };
    // "dismissal" in lower case matches no reason, while the space-padded "Dismissal" with type
    // "ETP Inc" still gives O.
    for (const Case& c : cases)
        EXPECT_EQ(EtpCodeFor(c.reason, c.beneficiary, c.type), c.code) << c.reason << "/" << c.beneficiary << "/" << c.type;
}

} // namespace
