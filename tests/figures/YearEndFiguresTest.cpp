// The collection of a pay run taken again from the queues while nothing changed, and the
// finalisation's payment-summary figures made from the year's rows: each gives what a collection
// reading the company file gives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "figures/CollectPayFigures.h"
#include "figures/FileUse.h"
#include "figures/KeptCollection.h"
#include "figures/PayeeLookups.h"
#include "figures/PayeeSummaries.h"
#include "platform/engine/FieldAccess.h"
#include "platform/text/Text.h"
#include "platform/ui/ScriptedUi.h"
#include "tests/figures/SummaryFixture.h"
#include "tests/fixtures/CompanySql.h"

namespace kvt::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Every field of a row, values without trailing blanks.
template <typename Row>
std::string wholeRow(const Row& row)
{
    std::string out;
    for (const FieldDecl& f : Row::layout().fields)
        for (int e = 1; e <= f.dim; ++e) out += f.name + "=" + clip(fieldText(f, &row, e)) + " ";
    return out;
}

template <typename Row>
std::vector<std::string> wholeRows(const Queue<Row>& queue)
{
    std::vector<std::string> rows;
    for (std::size_t i = 1; i <= queue.records(); ++i) rows.push_back(wholeRow(queue.row(i)));
    return rows;
}

// The rows a collection leaves in the queues it fills.
std::vector<std::string> collectedRows()
{
    std::vector<std::string> all;
    auto add = [&](const char* name, const std::vector<std::string>& rows) {
        for (const std::string& r : rows) all.push_back(std::string(name) + ": " + r);
    };
    add("QEmployees", wholeRows(QEmployees));
    add("QPayees", wholeRows(QPayees));
    add("QPayGross", wholeRows(QPayGross));
    add("QTAx", wholeRows(QTAx));
    add("QAllowances", wholeRows(QAllowances));
    add("QDeductions", wholeRows(QDeductions));
    add("QWorkplace", wholeRows(QWorkplace));
    add("QLumpSum", wholeRows(QLumpSum));
    add("Qcdep", wholeRows(Qcdep));
    add("QOther", wholeRows(QOther));
    add("QTerminated", wholeRows(QTerminated));
    add("QFbt", wholeRows(QFbt));
    add("QTermPayments", wholeRows(QTermPayments));
    return all;
}

// Run 9 of 10 June 2020 pays Jane and Tom, in that order; employee 7 of the run is missing.
// Tom's pays were scheduled for other days than they were paid.
const char* const kRunCompany = R"(
[AllNames]
NAME=Meal Allowance | PLACEINGCGROSS=0 | STPTYPE=Meals
[DedNames]
NAME=Union Fees | UNION=1
[Employee]
NO=1 | FIRST_NAME=Jane | SURNAME=Citizen | EMPSTATUS=Full Time
NO=2 | FIRST_NAME=Tom | SURNAME=Brien | EMPSTATUS=Casual
[StpPayRunParent]
RUNNO=9 | DATERUN=2020-06-10 | DISPLAYSTRING=Pay run 9
[StpPayRun]
ID=1 | EMPNO=1 | DATERUN=2020-06-10 | RUNNO=9 | PAYTRANSACTIONNO=91
ID=2 | EMPNO=7 | DATERUN=2020-06-10 | RUNNO=9 | PAYTRANSACTIONNO=97
ID=3 | EMPNO=2 | DATERUN=2020-06-10 | RUNNO=9 | PAYTRANSACTIONNO=92
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=81 | DATE=2020-05-27 | DATEPAID=2020-05-22 | GROSS=1000.00 | TAX=200.00
EMPLOYEE_NO=7 | TRANSACTION=97 | DATE=2020-06-10 | DATEPAID=2020-06-10 | GROSS=10.00
EMPLOYEE_NO=1 | TRANSACTION=91 | DATE=2020-06-10 | DATEPAID=2020-06-05 | GROSS=1000.00 | TAX=200.00
EMPLOYEE_NO=2 | TRANSACTION=82 | DATE=2020-05-27 | DATEPAID=2020-06-05 | GROSS=300.00 | TAX=20.00
EMPLOYEE_NO=2 | TRANSACTION=92 | DATE=2020-06-05 | DATEPAID=2020-06-10 | GROSS=350.50 | TAX=25.00
[PayAllowance]
NO=1 | TRANSACTION=91 | DATE=2020-06-10 | ALLOWANCE=Meal Allowance | TOTALPAID=25.00 | STPTYPE=Meals
[PayDeduction]
NO=2 | TRANSACTION=92 | DATE=2020-06-05 | DEDUCTION=Union Fees | AMOUNT=18.50 | UNION=1
)";

class YearEndFigures : public SummaryFixture {
protected:
    void SetUp() override
    {
        SummaryFixture::SetUp();
        GLO.REPORTNAME = "STP INB";
    }

    // The run collected for `runDate`, after the payee list is emptied as a build empties it;
    // the messages it showed go to `log`.
    std::vector<std::string> collectRun(std::int32_t runDate)
    {
        ScriptedUi script = ScriptedUi::fromText("answer \"Record Not Found\" Ok\nanswer \"Record Not Found\" Ok\n");
        script.setEchoToStderr(false);
        UiOverride scoped(script);
        QPayees.free();
        CollectPayFigures("STP", 9, runDate);
        std::vector<std::string> log;
        for (const std::string& line : script.log())
            if (line.rfind("MESSAGE", 0) == 0) log.push_back(line);
        return log;
    }
};

TEST_F(YearEndFigures, ARunCollectedAgainTakesItsRowsAsTheyStandWithItsOwnPayDates)
{
    useCompany(kRunCompany);
    const std::string missing =
        R"(MESSAGE caption="Record Not Found" icon=Exclamation buttons=Ok text="Employee 7 of pay run 9 cannot be found (Record Not Found): the employee's pays are left out of the run's figures.")";
    ASSERT_THAT(collectRun(ymd(2020, 6, 10)), ElementsAre(missing));
    const std::uint64_t collection = KeptRunCollection(9);
    ASSERT_NE(collection, 0u);
    // The payee summaries sort the lump sums of Tom and Jane by payee: the rows stay the run's.
    BuildPayeeSummaries("STP", "ALL", ymd(2019, 7, 1), ymd(2020, 6, 30), 0);
    EXPECT_EQ(KeptRunCollection(9), collection);

    // Another day picks other pays' dates; the missing employee is told of again.
    EXPECT_THAT(collectRun(ymd(2020, 6, 5)), ElementsAre(missing));
    EXPECT_EQ(KeptRunCollection(9), collection) << "the run was read again";
    // Tom's later pay was made on that day: it stands last.
    EXPECT_EQ(QPayees.row(1).PAYDATE, ymd(2020, 6, 10));
    EXPECT_EQ(QPayees.row(1).DATEPAID, ymd(2020, 6, 5));
    EXPECT_EQ(QPayees.row(2).PAYDATE, ymd(2020, 6, 10));
    EXPECT_EQ(QPayees.row(2).DATEPAID, ymd(2020, 6, 5));
    const std::vector<std::string> taken = collectedRows();

    // Read afresh, the run gives the very same rows, the lump sums in the payee order the
    // summaries left them in.
    FreeAllQueues();
    collectRun(ymd(2020, 6, 5));
    EXPECT_NE(KeptRunCollection(9), collection);
    QLumpSum.sort(QLumpSum.NO);
    EXPECT_EQ(collectedRows(), taken);
}

// What a collection takes from the company file is read again once the file or the queues have
// changed since: another program's change, a change of the program's own, a queue emptied.
TEST_F(YearEndFigures, ARunIsReadAgainOnceTheCompanyOrTheQueuesChanged)
{
    struct Case {
        const char* what;
        std::function<void(const std::filesystem::path& company)> change;
        const char* janesGross;  // of her first pay, as collected after the change
    };
    const Case cases[] = {
        {"another program's change",
         [](const std::filesystem::path& company) {
             EXPECT_EQ(runCompanySql(company, "UPDATE PaysFile SET GROSS = 111100 WHERE \"TRANSACTION\" = 81"), "");
         },
         "1111"},
        {"the program's own change",
         [](const std::filesystem::path&) {
             const FileUse pays(Pays);
             Pays.clear();
             PAY.TRANSACTION = 81;
             ASSERT_EQ(Pays.get(Pays.BY_TRANSACTION), kNoError);
             PAY.GROSS = Decimal(1222);
             ASSERT_EQ(Pays.put(), kNoError);
         },
         "1222"},
        {"a queue emptied", [](const std::filesystem::path&) { QPayGross.free(); }, "1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(company());
        useCompany(kRunCompany);
        FreeAllQueues();
        collectRun(ymd(2020, 6, 10));
        const std::uint64_t collection = KeptRunCollection(9);
        c.change(company());
        EXPECT_EQ(KeptRunCollection(9), 0u);
        collectRun(ymd(2020, 6, 10));
        EXPECT_NE(KeptRunCollection(9), collection);
        ASSERT_EQ(QPayGross.records(), 4u);
        EXPECT_EQ(QPayGross.row(1).NO, 1);
        EXPECT_EQ(QPayGross.row(1).GROSS.value().toString(), c.janesGross);
    }
}

// 2019/20 is finalised with the pay dates of 10 June 2020. Jane was made redundant in March 2018
// (an ETP, overseas income) and resigns in July 2020 with an ETP, on a pay paid on the finalised
// run's date. Tom retired in June 2018 with a lump sum A and came back. Ava leaves in May 2020
// with lump sum A, an ETP and a back pay; Kim is a working holiday maker with fringe benefits;
// Lou has nothing on a payment summary but super; Max, paid in the year in no run, and Ned, not
// finalised, round it off. Kim and Max are paid on the first and the last day of the year.
const char* const kHistory = R"(
[AllNames]
NAME=Meal Allowance | PLACEINGCGROSS=0 | STPTYPE=Meals
NAME=Tool Allowance | PLACEINGCGROSS=1 | STPTYPE=Other
[DedNames]
NAME=Union Fees | UNION=1
NAME=Red Cross | UNION=2 | OMITFROMGC=1
[Employee]
NO=1 | FIRST_NAME=Jane | SURNAME=Citizen | EMPSTATUS=Full Time | TFNYESNO=1 | PERMDATE=2018-05-01 | TFNDATE=2018-05-01 |
    DESTINATION_PAYSUMMARY=Email
NO=2 | FIRST_NAME=Tom | SURNAME=Brien | EMPSTATUS=Casual | TERMDATE=2018-06-29 | CASUALDATE=2019-08-01
NO=3 | FIRST_NAME=Ava | SURNAME=Lee | EMPSTATUS=Terminated | TERMDATE=2020-05-13 | PARTTIMEDATE=2018-02-05
NO=4 | FIRST_NAME=Kim | SURNAME=Ng | EMPSTATUS=Casual | WORKINGHOLIDAY=1 | TAXRATEIDENTIFIER=3
NO=5 | FIRST_NAME=Lou | SURNAME=Reed | EMPSTATUS=Casual | DOB=1970-01-01
NO=6 | FIRST_NAME=Max | SURNAME=Power | EMPSTATUS=Full Time
NO=8 | FIRST_NAME=Ned | SURNAME=Kelly | EMPSTATUS=Full Time
[StpPayRunParent]
RUNNO=9 | DATERUN=2020-06-10 | DISPLAYSTRING=Pay run 9
RUNNO=10 | DATERUN=2020-07-08 | DISPLAYSTRING=Pay run 10
[StpPayRun]
ID=7 | EMPNO=1 | DATERUN=2020-07-08 | RUNNO=10 | PAYTRANSACTIONNO=101
ID=1 | EMPNO=1 | DATERUN=2020-06-10 | RUNNO=9 | PAYTRANSACTIONNO=91
ID=2 | EMPNO=2 | DATERUN=2020-06-10 | RUNNO=9 | PAYTRANSACTIONNO=92
ID=3 | EMPNO=3 | DATERUN=2020-06-10 | RUNNO=9 | PAYTRANSACTIONNO=93
ID=4 | EMPNO=4 | DATERUN=2020-06-10 | RUNNO=9 | PAYTRANSACTIONNO=94
ID=5 | EMPNO=5 | DATERUN=2020-06-10 | RUNNO=9 | PAYTRANSACTIONNO=95
ID=6 | EMPNO=8 | DATERUN=2020-06-10 | RUNNO=9 | PAYTRANSACTIONNO=98
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=11 | DATE=2018-03-14 | DATEPAID=2018-03-09 | GROSS=4200.00 | TAX=300.00 |
    TOTALOVERSEASINCOME=150.00 | TERMAMOUNT[5]=120.00 | TERMAMOUNT[10]=3000.00 | EXTRAITEM[1]=Redundancy | EXTRAITEM[5]=960.00 |
    ADJUSTMENTREASON=ETP Excluded
EMPLOYEE_NO=1 | TRANSACTION=81 | DATE=2020-05-27 | DATEPAID=2020-05-22 | GROSS=3025.00 | TAX=620.00 | TOTALOVERSEASINCOME=10.00
EMPLOYEE_NO=1 | TRANSACTION=91 | DATE=2020-06-10 | DATEPAID=2020-06-05 | GROSS=3025.00 | TAX=620.00 | CDEPAMOUNT=5.00
EMPLOYEE_NO=1 | TRANSACTION=101 | DATE=2020-07-08 | DATEPAID=2020-06-10 | GROSS=3025.00 | TAX=620.00 | EXTRAITEM[1]=Employee Left |
    TERMAMOUNT[10]=700.00 | EXTRAITEM[5]=150.00
EMPLOYEE_NO=2 | TRANSACTION=12 | DATE=2018-06-29 | DATEPAID=2018-06-29 | GROSS=900.00 | TAX=90.00 | TERMAMOUNT[7]=400.00 |
    EXTRAITEM[1]=Retirement
EMPLOYEE_NO=2 | TRANSACTION=92 | DATE=2020-06-10 | DATEPAID=2020-06-10 | GROSS=350.50 | TAX=25.00
EMPLOYEE_NO=3 | TRANSACTION=83 | DATE=2020-05-13 | DATEPAID=2020-05-08 | GROSS=800.00 | TAX=90.00 | TERMAMOUNT[4]=30.00 |
    TERMAMOUNT[5]=50.00 | TERMAMOUNT[7]=250.00 | TERMAMOUNT[8]=20.00 | TERMAMOUNT[10]=500.00 | EXTRAITEM[1]=Invalidity |
    EXTRAITEM[5]=160.00 | ADJUSTMENTREASON=ETP Included
EMPLOYEE_NO=3 | TRANSACTION=93 | DATE=2020-06-10 | DATEPAID=2020-06-10 | GROSS=75.00 | TAX=0.00
EMPLOYEE_NO=3 | TRANSACTION=103 | DATE=2020-07-22 | DATEPAID=2020-07-17 | GROSS=10.00 | TERMAMOUNT[10]=40.00 |
    EXTRAITEM[1]=Employee Left | EXTRAITEM[5]=4.00
EMPLOYEE_NO=4 | TRANSACTION=84 | DATE=2019-07-01 | DATEPAID=2019-06-28 | GROSS=70.00 | TAX=10.00 |
    TERMAMOUNT[10]=7.00 | EXTRAITEM[1]=Dismissal
EMPLOYEE_NO=4 | TRANSACTION=94 | DATE=2020-06-10 | DATEPAID=2020-06-10 | GROSS=700.00 | TAX=105.00
EMPLOYEE_NO=5 | TRANSACTION=95 | DATE=2020-06-10 | DATEPAID=2020-06-10 | GROSS=0.00 | TAX=0.00
EMPLOYEE_NO=6 | TRANSACTION=96 | DATE=2020-03-04 | DATEPAID=2020-03-04 | GROSS=640.00 | TAX=64.00
EMPLOYEE_NO=6 | TRANSACTION=106 | DATE=2020-06-30 | DATEPAID=2020-07-03 | GROSS=60.00 | TAX=6.00 | TERMAMOUNT[10]=9.00 |
    EXTRAITEM[1]=Dismissal
EMPLOYEE_NO=8 | TRANSACTION=98 | DATE=2020-06-10 | DATEPAID=2020-06-10 | GROSS=500.00 | TAX=50.00
[PaySundries]
NO=3 | TRANSACTION=93 | DATE=2020-06-10 | SUNDRY=Back Pay > 12mths | AMOUNT=60.00
[PayAllowance]
NO=1 | TRANSACTION=11 | DATE=2018-03-14 | ALLOWANCE=Meal Allowance | TOTALPAID=40.00 | STPTYPE=Meals
NO=1 | TRANSACTION=91 | DATE=2020-06-10 | ALLOWANCE=Meal Allowance | TOTALPAID=25.00 | STPTYPE=Meals
NO=2 | TRANSACTION=92 | DATE=2020-06-10 | ALLOWANCE=Tool Allowance | TOTALPAID=17.00 | STPTYPE=Other
NO=4 | TRANSACTION=94 | DATE=2020-06-10 | ALLOWANCE=Meal Allowance | TOTALPAID=12.50 | STPTYPE=Meals
[PayDeduction]
NO=1 | TRANSACTION=91 | DATE=2020-06-10 | DEDUCTION=Red Cross | AMOUNT=10.00 | UNION=2
NO=2 | TRANSACTION=12 | DATE=2018-06-29 | DEDUCTION=Union Fees | AMOUNT=18.50 | UNION=1
NO=2 | TRANSACTION=92 | DATE=2020-06-10 | DEDUCTION=Union Fees | AMOUNT=18.50 | UNION=1
[PayRates]
NO=3 | TRANSACTION=83 | DATE=2020-05-13 | PAYRATE=Term - ETP Post 1983 | AMOUNT=100
[PaySuper]
NO=1 | TRANSACTION=91 | DATE=2020-06-10 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=285.00
NO=4 | TRANSACTION=94 | DATE=2020-06-10 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=66.50
NO=5 | TRANSACTION=95 | DATE=2020-06-10 | DESCRIPTION=Statutory Super (SA) | AMOUNT_PAID=40.00
[FBT]
NO=4 | YEAR=2019 | AMOUNT=999.00
NO=4 | YEAR=2020 | AMOUNT=1234.56
NO=4 | YEAR=2020 | AMOUNT=100.40 | EXEMPT=1
)";

// The payees' QEmployees, QPayees and QD rows, their totals by name, ETP payments and overseas
// income.
std::vector<std::string> payeeFigures(const std::vector<std::int32_t>& payees)
{
    std::vector<std::string> out;
    auto of = [&](std::int32_t no) { return std::find(payees.begin(), payees.end(), no) != payees.end(); };
    for (std::size_t i = 1; i <= QEmployees.records(); ++i)
        if (of(std::int32_t(numberOfText(QEmployees.row(i).EMP_NO.view()).toLong())))
            out.push_back("QEmployees: " + wholeRow(QEmployees.row(i)));
    for (std::size_t i = 1; i <= QPayees.records(); ++i)
        if (of(QPayees.row(i).NO)) out.push_back("QPayees: " + wholeRow(QPayees.row(i)));
    for (std::size_t i = 1; i <= QD.records(); ++i)
        if (of(QD.row(i).NO)) out.push_back("QD: " + wholeRow(QD.row(i)));
    auto totals = [&](const char* name, const auto& queue) {
        for (std::size_t i = 1; i <= queue.records(); ++i)
            if (of(std::int32_t(numberOfText(queue.row(i).NO.view()).toLong())))
                out.push_back(std::string(name) + ": " + wholeRow(queue.row(i)));
    };
    totals("QAllowanceTotals", QAllowanceTotals);
    totals("QDeductionTotals", QDeductionTotals);
    totals("QWorkplaceTotals", QWorkplaceTotals);
    if (m_ETPPayments.setRecordOrder() == kNoError)
        while (m_ETPPayments.next() == kNoError)
            if (of(METP.PAYEEID)) out.push_back("m_ETPPayments: " + wholeRow(METP));
    for (std::int32_t no : payees) out.push_back("other income " + std::to_string(no) + ": " + SumOtherAmount(no).toString());
    return out;
}

// The figures without the QD and totals rows, which the finalisation's build does not make.
std::vector<std::string> withoutDisplayRows(std::vector<std::string> figures)
{
    std::erase_if(figures, [](const std::string& row) {
        return row.rfind("QD: ", 0) == 0 || row.find("Totals: ") != std::string::npos;
    });
    return figures;
}

TEST_F(YearEndFigures, TheFinalisedPayeesFiguresAreThoseOfTheCollectionOfEveryYear)
{
    const std::int32_t from = ymd(2019, 7, 1), to = ymd(2020, 6, 30), runDate = ymd(2020, 6, 10);
    const std::vector<std::int32_t> finalised{1, 2, 3, 4, 5, 6};
    auto summaries = [&](bool displayRows) {
        RecreateEtpPaymentsTable();
        BuildPayeeSummaries("INB", "ALL", from, to, 1, displayRows);
    };
    useCompany(kHistory);
    GLO.STARTDATE = std::to_string(from);
    GLO.ENDDATE = std::to_string(to);

    // Every employee, every year, the terminations and overseas income of the year kept.
    CollectPayFigures("INB", 9, runDate);
    auto outsideYear = [&](std::int32_t day) { return day < from || day > to; };
    QTerminated.removeWhere([&](const QTerminatedRow& row) { return outsideYear(row.DATE); });
    QOther.removeWhere([&](const QOtherRow& row) { return outsideYear(std::int32_t(numberOfText(row.DATE.view()).toLong())); });
    summaries(true);
    const std::vector<std::string> expected = payeeFigures(finalised);
    ASSERT_THAT(expected, Contains(HasSubstr("QD: NAMES=Ng, Kim (Ex.FBT)")));
    ASSERT_THAT(expected, Contains(HasSubstr("m_ETPPayments: PAYEEID=3 ETPCODE=O")));
    ASSERT_THAT(expected, Contains(HasSubstr("QDeductionTotals: DEDUCTION=Union Fees STPTYPE= TOTAL=18.5 NO=2")));

    // The year's run standing in the queues (Max read afresh), the next year's run standing
    // there, and nothing; also as the year-end builds it: the window's line sums offered, and
    // no display rows made.
    for (const std::int32_t runKept : {9, 10, 0}) {
        for (const bool offered : {false, true}) {
            SCOPED_TRACE("run kept: " + std::to_string(runKept) + (offered ? ", sums offered" : ""));
            FreeAllQueues();
            if (runKept != 0) {
                CollectPayFigures("STP", runKept, runDate);
                BuildPayeeSummaries("STP", "ALL", from, to, 0);
            }
            QPayees.free();
            if (offered) OfferLineSumsToNextBuild(from, to);
            // The payees in any order, one of them twice.
            CollectYearEndFigures({6, 5, 4, 3, 2, 1, 1}, from, to, runDate);
            summaries(!offered);
            EXPECT_EQ(payeeFigures(finalised), offered ? withoutDisplayRows(expected) : expected);
        }
    }
}

// The finalisation takes the payees' rows and memory tables alone: a build without display rows
// leaves those as a build with them does, and QD and the totals queues empty.
TEST_F(YearEndFigures, ABuildWithoutDisplayRowsLeavesThePayeeRowsAndTablesAsOneWith)
{
    const std::int32_t from = ymd(2019, 7, 1), to = ymd(2020, 6, 30), runDate = ymd(2020, 6, 10);
    const std::vector<std::int32_t> finalised{1, 2, 3, 4, 5, 6};
    auto finalisation = [&](bool displayRows) {
        std::filesystem::remove(company());
        useCompany(kHistory);
        FreeAllQueues();
        CollectPayFigures("STP", 9, runDate);
        BuildPayeeSummaries("STP", "ALL", from, to, 0);
        QPayees.free();
        OfferLineSumsToNextBuild(from, to);
        CollectYearEndFigures(finalised, from, to, runDate);
        RecreateEtpPaymentsTable();
        BuildPayeeSummaries("INB", "ALL", from, to, 1, displayRows);
        std::vector<std::string> out = payeeFigures(finalised);
        for (const std::string& r : recordsOf<m_SuperAmountsRecord>(
                 m_SuperAmounts, {"PAYEEID", "SUPERGUARANTEEAMOUNT", "OTEAMOUNT", "RESCAMOUNT"}))
            out.push_back("m_SuperAmounts: " + r);
        return out;
    };
    const std::vector<std::string> withDisplay = finalisation(true);
    ASSERT_THAT(withDisplay, Contains(HasSubstr("QWorkplaceTotals: ")));
    ASSERT_THAT(withDisplay, Contains(HasSubstr("m_SuperAmounts: PAYEEID=4")));
    EXPECT_EQ(finalisation(false), withoutDisplayRows(withDisplay));
    EXPECT_EQ(QD.records() + QAllowanceTotals.records() + QDeductionTotals.records() + QWorkplaceTotals.records(), 0u);
}

// The window's line sums serve the finalisation only while the rows they were made from stand:
// after the company file changed, or for another period, the rows are summed again.
TEST_F(YearEndFigures, TheWindowsLineSumsServeOnlyTheRowsAndPeriodTheyWereMadeFor)
{
    const std::int32_t from = ymd(2019, 7, 1), to = ymd(2020, 6, 30), runDate = ymd(2020, 6, 10);
    struct Case {
        const char* what;
        std::function<void()> change;  // after the window's build
        std::int32_t summedFrom;       // the finalisation's summaries from this day
    };
    auto changeJanesPay = [] {
        const FileUse pays(Pays);
        Pays.clear();
        PAY.TRANSACTION = 91;
        ASSERT_EQ(Pays.get(Pays.BY_TRANSACTION), kNoError);
        PAY.GROSS = Decimal(1222);
        ASSERT_EQ(Pays.put(), kNoError);
    };
    const Case cases[] = {
        {"the company changed", changeJanesPay, from},
        // A collection of its own, not the one the sums were made from.
        {"the run read again after a change",
         [&] {
             changeJanesPay();
             QPayees.free();
             CollectPayFigures("STP", 9, runDate);
         },
         from},
        // Kim is paid on the year's first day.
        {"another period", [] {}, from + 1},
    };
    const std::vector<std::int32_t> finalised{1, 2, 3, 4, 5, 6};
    auto finalisation = [&](const Case& c, bool offered) {
        std::filesystem::remove(company());
        useCompany(kHistory);
        FreeAllQueues();
        CollectPayFigures("STP", 9, runDate);
        BuildPayeeSummaries("STP", "ALL", from, to, 0);
        c.change();
        QPayees.free();
        if (offered) OfferLineSumsToNextBuild(from, to);
        CollectYearEndFigures(finalised, from, to, runDate);
        RecreateEtpPaymentsTable();
        BuildPayeeSummaries("INB", "ALL", c.summedFrom, to, 1, /*displayRows*/ false);
        return payeeFigures(finalised);
    };
    std::vector<std::string> unchanged;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> summedAgain = finalisation(c, false);
        if (unchanged.empty()) unchanged = finalisation({"nothing", [] {}, from}, false);
        ASSERT_NE(summedAgain, unchanged) << "the change shows in no figure";
        EXPECT_EQ(finalisation(c, true), summedAgain);
    }
}

// A payee whose sums reach beyond what the window's build keeps is summed again from its rows.
TEST_F(YearEndFigures, APayeeOfVeryLargeSumsIsSummedAgain)
{
    const std::int32_t from = ymd(2019, 7, 1), to = ymd(2020, 6, 30), runDate = ymd(2020, 6, 10);
    const std::vector<std::int32_t> finalised{1, 2};
    auto finalisation = [&](bool offered) {
        std::filesystem::remove(company());
        useCompany(kHistory);
        EXPECT_EQ(runCompanySql(company(), "UPDATE PaysFile SET GROSS = 3000000001 WHERE \"TRANSACTION\" = 91"), "");
        FreeAllQueues();
        CollectPayFigures("STP", 9, runDate);
        BuildPayeeSummaries("STP", "ALL", from, to, 0);
        QPayees.free();
        if (offered) OfferLineSumsToNextBuild(from, to);
        CollectYearEndFigures(finalised, from, to, runDate);
        RecreateEtpPaymentsTable();
        BuildPayeeSummaries("INB", "ALL", from, to, 1, /*displayRows*/ false);
        return payeeFigures(finalised);
    };
    const std::vector<std::string> summed = finalisation(false);
    ASSERT_THAT(summed, Contains(HasSubstr("GROSS=30002975 ")));
    EXPECT_EQ(finalisation(true), summed);
}

} // namespace
} // namespace kvt::testing
