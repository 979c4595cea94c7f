// The year-end finalisation build, run on the STP window's routines without its widgets: the
// latest allowance and deduction amounts, the year's pays and runs, the finalisation rows, and
// when the company's year-end tables are emptied.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Dictionary.h"
#include "data/Files.h"
#include "figures/PayeeLookups.h"
#include "figures/StpMemoryTables.h"
#include "platform/text/Picture.h"
#include "stp/YearEndBuild.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/stp/YearEndFixture.h"

namespace kvt::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The picture "@n_10.2" gives the right-aligned ten-character field the expected rows show, with
// two decimals, so amount(Decimal(25)) is "     25.00" and the row helpers join it straight on
// without a space.
std::string amount(const Decimal& d) { return formatPicture("@n_10.2", d); }
// Turns a day number into the yyyy-mm-dd text the expected rows use, such as "2020-05-13".
std::string date(std::int32_t day) { return formatPicture("@d10-", Decimal(day)); }

// ASSERT_EQ inside a void helper ends only this helper when add() fails, not the calling test;
// gtest still records the failure, so the test is reported failed.
void addAllowance(std::int32_t payee, const char* type, const char* otherName, const char* value)
{
    m_AllowanceData.clear();
    MAD.PAYEEID = payee;
    MAD.ALLOWANCETYPE = type;
    MAD.ALLOWANCEOTHERNAME = otherName;
    // Amounts are passed as text and parsed here, so the tests can write "250" as it should read
    // in the table.
    MAD.ALLOWANCEAMOUNT = Decimal::fromText(value);
    ASSERT_EQ(m_AllowanceData.add(), kNoError);
}

// Works the same way as addAllowance, on the deduction record and table.
void addDeduction(std::int32_t payee, const char* type, const char* value)
{
    m_DeductionData.clear();
    MDD.PAYEEID = payee;
    MDD.DEDUCTIONTYPE = type;
    MDD.DEDUCTIONAMOUNT = Decimal::fromText(value);
    ASSERT_EQ(m_DeductionData.add(), kNoError);
}

// The rows of a table in stored order, each made into one line.
template <typename Line>
std::vector<std::string> rows(DataFile& table, Line line)
{
    // If setRecordOrder fails, an empty list comes back; the expectations then fail, not this
    // helper. The lambda takes no arguments because it reads the current record through the
    // table's global record buffer.
    std::vector<std::string> out;
    if (table.setRecordOrder() == kNoError)
        while (table.next() == kNoError)
            out.push_back(line());
    return out;
}

// Payee, type and other name are each followed by one space, then the amount with no separator. An
// empty other name therefore leaves two spaces: "1 " + "Meals" + " " + "" + " " + "    250.00"
// reads "1 Meals     250.00".
std::vector<std::string> allowanceRows()
{
    return rows(m_AllowanceData, [] {
        return std::to_string(MAD.PAYEEID) + " " + MAD.ALLOWANCETYPE.clip() + " " + MAD.ALLOWANCEOTHERNAME.clip() +
               amount(MAD.ALLOWANCEAMOUNT);
    });
}

// Unlike allowance rows there is no space before the amount, so "1 " + "Fees" + "     25.00" reads
// "1 Fees     25.00".
std::vector<std::string> deductionRows()
{
    return rows(m_DeductionData,
                [] { return std::to_string(MDD.PAYEEID) + " " + MDD.DEDUCTIONTYPE.clip() + amount(MDD.DEDUCTIONAMOUNT); });
}

// Every build in these tests is made on this window; later tests read what it recorded in posted,
// listShown, currentRun and LOC.
class YearEndBuildTest : public YearEndFixture {
protected:
    RecordingWindow window;
};

// --- the latest amounts, on the memory tables alone ---------------------------------------------

TEST_F(YearEndBuildTest, AllowancesKeepTheLatestYearToDateAmountPerTypeAndPerOtherName)
{
    // Only the memory tables are opened; this test reads no company file.
    OpenStpMemoryTables();
    YearEndBuild build(window);
    // Each run's build leaves year-to-date amounts.
    addAllowance(2, "Car", "", "40");
    addAllowance(1, "Meals", "", "100");
    addAllowance(1, "Other", "Tools", "20");
    build.SumAllowancesByType();
    // Emptying the table between the two sums stands for the next run's build. Without it the
    // second sum would see the first run's rows again.
    EmptyAllowanceData();
    // Payee 1's Meals at 250 and Tools at 45 replace the 100 and 20 of the first run. Payee 2's
    // Car at 40 is not reported again, yet it is expected to keep its 40.
    addAllowance(1, "Meals", "", "250");
    addAllowance(1, "Other", "Tools", "45");
    addAllowance(1, "Other", "Boots", "15");
    addAllowance(1, "Laundry", "", "8");
    build.SumAllowancesByType();

    // Sorted by payee and type before the second run; its new type comes after; "Other" last.
    const std::vector<std::string> expected{"1 Meals     250.00", "2 Car      40.00", "1 Laundry       8.00",
                                            "1 Other Tools     45.00", "1 Other Boots     15.00"};
    // The kept amounts are written back into m_AllowanceData, replacing the rows the second run
    // left there.
    build.RewriteAllowanceData();
    EXPECT_EQ(allowanceRows(), expected);
    // The finalisation rewrites the table twice; the second pass changes nothing.
    build.RewriteAllowanceData();
    EXPECT_EQ(allowanceRows(), expected);
}

TEST_F(YearEndBuildTest, DeductionsKeepTheLatestAmountPerTypeAndEmptyTheirQueue)
{
    OpenStpMemoryTables();
    // This test opens the related deduction file itself and closes it at its end.
    Relate.m_DeductionData->Open();
    YearEndBuild build(window);
    addDeduction(2, "Fees", "3");
    addDeduction(1, "Workplace Giving", "5");
    addDeduction(1, "Fees", "10");
    build.SumDeductionsByType();
    // Here the table is emptied directly rather than through a helper, which gives the same
    // boundary between runs.
    m_DeductionData.empty();
    addDeduction(1, "Fees", "25");
    addDeduction(3, "Fees", "4");
    build.SumDeductionsByType();

    build.RewriteDeductionData();
    // Payee 1's Fees of 10 is replaced by the later 25. The 5 of Workplace Giving and payee 2's 3
    // stay from the first run, and payee 3's 4 is new. The rows come in payee and then type order.
    EXPECT_THAT(deductionRows(), ElementsAre("1 Fees     25.00", "1 Workplace Giving      5.00", "2 Fees      3.00",
                                             "3 Fees      4.00"));
    // After the rewrite the build's deduction queue holds no rows.
    EXPECT_EQ(build.Q_DEDUCTIONDATA.records(), 0u);
    Relate.m_DeductionData->Close();
}

// --- the year's pays and runs ---------------------------------------------------------------------

struct YearCase {
    // The financial year as "YYYY/YY"; characters 5 and 6 are the two digits of the year it ends
    // in.
    const char* eoyText;
    // Whether the fixture company has pays in that year.
    bool found;
    const char* message;  // the "No data was found" text, when no pay lies in the year
};

// gtest names each case in its output with this text, such as "2018/19 without pays".
void PrintTo(const YearCase& c, std::ostream* os) { *os << c.eoyText << (c.found ? " with pays" : " without pays"); }

class CollectYearRunsTest : public YearEndBuildTest, public ::testing::WithParamInterface<YearCase> {};

TEST_P(CollectYearRunsTest, TakesTheFinancialYearOfTheAnswerAndFindsItsPays)
{
    const YearCase& c = GetParam();
    // Only the years without pays are scripted to answer the one message box with Ok.
    Prompts prompts(c.found ? "" : "answer \"No pays were found for the date range you entered\" Ok\n");
    useYearEndCompany();
    window.OpenFiles();
    window.LOC.EOYTEXT = c.eoyText;
    YearEndBuild build(window);

    EXPECT_EQ(build.CollectYearRuns(), c.found);
    EXPECT_EQ(build.noData, !c.found);
    // For "2019/20", substr(5, 2) is "20", so endYear is 2020. The year then runs from 1 July 2019
    // to 30 June 2020.
    const int endYear = 2000 + std::stoi(std::string(c.eoyText).substr(5, 2));
    EXPECT_EQ(build.YEARSTART, dates::dayFromMdy(7, 1, endYear - 1));
    // The year's last day is written back into the window's locals, while its first day stays on
    // the build.
    EXPECT_EQ(window.LOC.YEARENDDATE, dates::dayFromMdy(6, 30, endYear));
    if (c.found) {
        EXPECT_THAT(prompts.messages(), IsEmpty());
    } else {
        // The message's caption, icon, buttons and text are all checked. The text comes from the
        // case, so the quoted date range must match the year.
        EXPECT_THAT(prompts.messages(),
                    ElementsAre(std::string("MESSAGE caption=\"No pays were found for the date range you entered\" "
                                            "icon=Hand buttons=Ok text=\"") +
                                c.message + "\""));
    }
    // Any prompt the script did not expect would show up in failures.
    EXPECT_THAT(prompts.failures, IsEmpty());
    window.CloseFiles();
}

// Only 2019/20 holds the fixture's pays; the years on either side of it are empty.
INSTANTIATE_TEST_SUITE_P(
    Years, CollectYearRunsTest,
    ::testing::Values(YearCase{"2019/20", true, ""},
                      YearCase{"2018/19", false,
                               "No data was found for your date range of  1 JUL 18 to |30 JUN 19 Please check your "
                               "company file and retry the date range."},
                      YearCase{"2020/21", false,
                               "No data was found for your date range of  1 JUL 20 to |30 JUN 21 Please check your "
                               "company file and retry the date range."}));

TEST_F(YearEndBuildTest, EachEmployeeIsTracedToTheLatestRunThatReportedAPayOfTheYear)
{
    // The empty script leaves no prompt answered, so any message box becomes a failure.
    Prompts prompts("");
    // Tom is paid once more outside any run, and his last pay in a run was reported again by a
    // later run: the run that reported it first stands. Kim is paid only outside any run; Jane's
    // first pay of the next year is in run 4.
    useYearEndCompany("[PayAllowance]", R"([Employee]
NO=4 | FIRST_NAME=Kim | SURNAME=Ng | EMPSTATUS=Casual
[Pays]
EMPLOYEE_NO=2 | TRANSACTION=401 | SWITCH=D | DATE=2020-06-24 | DATEPAID=2020-06-19 | GROSS=300.00 | TAX=20.00
EMPLOYEE_NO=4 | TRANSACTION=402 | SWITCH=D | DATE=2020-06-24 | DATEPAID=2020-06-19 | GROSS=150.00 | TAX=0.00
EMPLOYEE_NO=1 | TRANSACTION=501 | SWITCH=D | DATE=2020-07-08 | DATEPAID=2020-07-03 | GROSS=3025.00 | TAX=620.00
[StpPayRun]
ID=7 | EMPNO=1 | DATERUN=2020-07-08 | TIMERUN=10:00 | RUNNO=4 | PAYTRANSACTIONNO=501
ID=8 | EMPNO=1 | DATERUN=2020-06-12 | TIMERUN=08:00 | RUNNO=5 | PAYTRANSACTIONNO=301
[PayAllowance])");
    window.OpenFiles();
    window.LOC.EOYTEXT = "2019/20";
    YearEndBuild build(window);

    // Employee 1's pay 501 of 8 July 2020 lies after 30 June 2020, so run 4, which reported it, is
    // not expected to count.
    ASSERT_TRUE(build.CollectYearRuns());
    std::vector<std::string> pays;
    // QYearPays rows are numbered from 1 to records().
    for (std::size_t i = 1; i <= build.QYearPays.records(); ++i) {
        const QYearPaysRow& p = build.QYearPays.row(i);
        pays.push_back(std::to_string(p.EMPLOYEE_NO) + " last pay " + std::to_string(p.TRANSACTION) + " in run " +
                       std::to_string(p.RUNNO) + ", first paid " + date(p.DATERUN));
    }
    // Run 5 reports pay 301 again, but run 3 is expected to stand. Employee 4 was never paid in a
    // run, so it shows run 0 and its own pay date of 2020-06-24.
    EXPECT_THAT(pays, ElementsAre("1 last pay 301 in run 3, first paid 2020-05-13",
                                  "2 last pay 401 in run 2, first paid 2020-05-13",
                                  "3 last pay 103 in run 1, first paid 2020-05-13",
                                  "4 last pay 402 in run 0, first paid 2020-06-24"));
    // The first pay date, the year start and the year end are joined by " ~ ", with single-digit
    // days padded by a space.
    EXPECT_EQ(window.LOC.DEBUGSTRING, "13/05/20 ~  1/07/19 ~ 30/06/20");
    window.CloseFiles();
}

TEST_F(YearEndBuildTest, APayRunRowRepeatingTheIdOfOneReadBeforeReportsNothing)
{
    Prompts prompts("");
    // Employee 2's extra pay 401 gives the duplicate row below a pay to point at.
    useYearEndCompany("[PayAllowance]", R"([Pays]
EMPLOYEE_NO=2 | TRANSACTION=401 | SWITCH=D | DATE=2020-06-24 | DATEPAID=2020-06-19 | GROSS=300.00 | TAX=20.00
[PayAllowance])");
    // A hand-made table without its unique index: row 6 again, dated 20 June 2020, reports
    // Tom's last pay in a run 7 that never was.
    ASSERT_EQ(runCompanySql(company_, "DROP INDEX \"StpPayRun_PRIMARY_K\"; INSERT INTO StpPayRun "
                                      "(ID, EMPNO, DATERUN, TIMERUN, RUNNO, PAYTRANSACTIONNO) VALUES (6, 2, 80163, 0, 7, 401)"),
              "");
    window.OpenFiles();
    window.LOC.EOYTEXT = "2019/20";
    YearEndBuild build(window);

    ASSERT_TRUE(build.CollectYearRuns());
    std::vector<std::string> pays;
    for (std::size_t i = 1; i <= build.QYearPays.records(); ++i) {
        const QYearPaysRow& p = build.QYearPays.row(i);
        pays.push_back(std::to_string(p.EMPLOYEE_NO) + " last pay " + std::to_string(p.TRANSACTION) + " in run " +
                       std::to_string(p.RUNNO));
    }
    // Employee 2 keeps run 2. The duplicate id's run 7 does not appear, and no extra row is added.
    EXPECT_THAT(pays, ElementsAre("1 last pay 301 in run 3", "2 last pay 401 in run 2", "3 last pay 103 in run 1"));
    window.CloseFiles();
}

// --- the whole build --------------------------------------------------------------------------------

std::vector<std::string> screenRows()
{
    // A finalisation row shows the payee, the final-event flag, the run date, the pay run date,
    // gross and allowances.
    return rows(m_STPScreen, [] {
        return std::to_string(MSTPS.PAYEEID) + " " + MSTPS.FINALEVENT.clip() + " run date " + date(MSTPS.PAYDATE) +
               " pay run " + date(MSTPS.DATEPAYRUN) + amount(MSTPS.INBGROSS) + amount(MSTPS.ALLOWANCES);
    });
}

std::vector<std::string> etpRows()
{
    // ETP rows are checked on payee, code, payment date, taxable amount and the PAYG amount
    // withheld.
    return rows(m_ETPPayments, [] {
        return std::to_string(METP.PAYEEID) + " " + METP.ETPCODE.clip() + " " + METP.ETPPAYMENTDATE.clip() +
               amount(METP.TAXABLEAMOUNT) + amount(METP.ETPPAYGAMOUNT);
    });
}

TEST_F(YearEndBuildTest, TheFinalisationHoldsEachPayeeOfTheYearOnceFromTheRunOfTheLastPay)
{
    Prompts prompts("");
    useYearEndCompany();
    // Every company table is snapshotted before the build, so the check at the end shows the build
    // wrote nothing back to the company.
    const auto before = companyTables(company_);
    window.OpenFiles();
    OpenStpMemoryTables();
    window.LOC.EOYTEXT = "2019/20";
    // These flags are expected to be reset by the build: FULLFILEREPLACEMENT back to 0 and EOYTEXT
    // to "0", while UPDATEEVENT is set to 1.
    window.LOC.FULLFILEREPLACEMENT = 1;
    window.LOC.YEAREND = 1;

    // The whole build is run on the window, from the year's pays through to the finalisation rows.
    BuildMemTable(window);

    // Only the export step is posted, not a close.
    EXPECT_THAT(window.posted, ElementsAre("export step"));
    // The list is shown once, with the finalisation's payees, not after each run's build.
    EXPECT_THAT(window.listShown, ElementsAre(3));
    // Ava's row is built in run 1, Tom's in run 2, Jane's in run 3. Each run is built with the
    // date of the first pay of the year of the employee who brought it.
    EXPECT_THAT(screenRows(), ElementsAre("3 Yes run date 2020-05-13 pay run 2020-06-30    800.00      0.00",
                                          "2 Yes run date 2020-05-13 pay run 2020-06-30   2200.00     46.50",
                                          "1 Yes run date 2020-05-13 pay run 2020-06-30   9000.00     75.00"));
    // The window is left on the last run built.
    EXPECT_EQ(window.currentRun.RUNNO, 3);
    EXPECT_EQ(window.LOC.UPDATEEVENT, 1);
    EXPECT_EQ(window.LOC.FULLFILEREPLACEMENT, 0);
    EXPECT_EQ(window.LOC.EOYTEXT, "0");
    // Payee 3 has no allowance rows, and payee 2 keeps both its Meals and its named Other
    // allowance.
    EXPECT_THAT(allowanceRows(), ElementsAre("1 Meals      75.00", "2 Meals      12.50", "2 Other Tool Allowance     34.00"));
    EXPECT_THAT(deductionRows(), ElementsAre("1 Workplace Giving     30.00", "2 Fees     37.00"));
    // Ava's ETP of this year, not Jane's of 2017/18.
    EXPECT_THAT(etpRows(), ElementsAre("3 O 2020-05-13    500.00    160.00"));
    // Nor Jane's overseas income of 2017/18.
    EXPECT_EQ(SumOtherAmount(1), Decimal(0));
    // The company's year-end tables wait for the payload to be written.
    const auto after = companyTables(company_);
    // Each table is compared row for row. The table name is streamed in so a failure shows which
    // table changed.
    for (const auto& [table, rows] : before)
        EXPECT_EQ(after.at(table), rows) << table;
    EXPECT_THAT(prompts.failures, IsEmpty());
    window.CloseFiles();
}

// Kim leaves with an ETP and overseas income on one of the days either side of the edges of
// 2019/20; the finalisation reports them from 1 July 2019 to 30 June 2020, both days included.
struct YearEdgeCase {
    // A yyyy-mm-dd day, used for the run, the pay and the expected ETP row alike.
    const char* date;
    bool inYear;
};

void PrintTo(const YearEdgeCase& c, std::ostream* os) { *os << c.date << (c.inYear ? " in the year" : " outside"); }

class YearEdgeTest : public YearEndBuildTest, public ::testing::WithParamInterface<YearEdgeCase> {};

TEST_P(YearEdgeTest, TerminationsAndOverseasIncomeCountFromTheFirstToTheLastDayOfTheYear)
{
    const YearEdgeCase& c = GetParam();
    const std::string day = c.date;
    Prompts prompts("");
    // Employee 4 is paid once in run 4 on the case's day. TERMAMOUNT[10] and EXTRAITEM[5] supply
    // the 400.00 and 120.00 expected in the ETP row, and TOTALOVERSEASINCOME supplies the 250.
    useYearEndCompany("[PayAllowance]", "[Employee]\nNO=4 | FIRST_NAME=Kim | SURNAME=Ng | EMPSTATUS=Casual\n"
                                        "[StpPayRunParent]\nRUNNO=4 | DATERUN=" + day + " | DISPLAYSTRING=Pay run 4\n"
                                        "[StpPayRun]\nID=7 | EMPNO=4 | DATERUN=" + day +
                                        " | RUNNO=4 | PAYTRANSACTIONNO=401\n"
                                        "[Pays]\nEMPLOYEE_NO=4 | TRANSACTION=401 | SWITCH=D | DATE=" + day +
                                        " | DATEPAID=" + day + " | GROSS=1000.00 | TAX=100.00 | "
                                        "TOTALOVERSEASINCOME=250.00 | TERMAMOUNT[10]=400.00 | "
                                        "EXTRAITEM[1]=Employee Left | EXTRAITEM[5]=120.00 | ADJUSTMENTREASON=ETP Included\n"
                                        "[PayAllowance]");
    window.OpenFiles();
    OpenStpMemoryTables();
    window.LOC.EOYTEXT = "2019/20";
    window.LOC.YEAREND = 1;

    BuildMemTable(window);

    const std::string kimsEtp = "4 O " + day + "    400.00    120.00";
    if (c.inYear)
        EXPECT_THAT(etpRows(), ElementsAre("3 O 2020-05-13    500.00    160.00", kimsEtp));
    else
        EXPECT_THAT(etpRows(), ElementsAre("3 O 2020-05-13    500.00    160.00"));
    // The overseas income counts exactly when the ETP does.
    EXPECT_EQ(SumOtherAmount(4), c.inYear ? Decimal(250) : Decimal(0));
    EXPECT_THAT(prompts.failures, IsEmpty());
    window.CloseFiles();
}

// Each edge is tested on its own day and on the day beyond it: 30 June 2019 against 1 July 2019,
// and 30 June 2020 against 1 July 2020.
INSTANTIATE_TEST_SUITE_P(EitherSideOfTheYearsEdges, YearEdgeTest,
                         ::testing::Values(YearEdgeCase{"2019-06-30", false}, YearEdgeCase{"2019-07-01", true},
                                           YearEdgeCase{"2020-06-30", true}, YearEdgeCase{"2020-07-01", false}));

TEST_F(YearEndBuildTest, AYearWithoutPaysClosesTheWindowWithoutAnExport)
{
    Prompts prompts("answer \"No pays were found for the date range you entered\" Ok\n");
    useYearEndCompany();
    window.OpenFiles();
    OpenStpMemoryTables();
    window.LOC.EOYTEXT = "2020/21";

    BuildMemTable(window);

    // With no pays the window is closed, so no export step is posted.
    EXPECT_THAT(window.posted, ElementsAre("close window"));
    EXPECT_THAT(screenRows(), IsEmpty());
    // UPDATEEVENT stays 0 when nothing was built.
    EXPECT_EQ(window.LOC.UPDATEEVENT, 0);
    EXPECT_THAT(prompts.failures, IsEmpty());
    window.CloseFiles();
}

// --- the company's year-end tables ------------------------------------------------------------------

struct FinishCase {
    // Nonzero when the window is doing a finalisation rather than an ordinary pay event.
    std::uint8_t yearEnd;
    PayEventOutcome outcome;
    // Whether both year-end tables are expected to be empty afterwards.
    bool emptied;
};

// This gives case names such as "finalisation no folder" or "pay event exported".
void PrintTo(const FinishCase& c, std::ostream* os)
{
    const char* outcome = c.outcome == PayEventOutcome::Exported          ? "exported"
                          : c.outcome == PayEventOutcome::MissingTfnDates ? "missing TFN dates"
                          : c.outcome == PayEventOutcome::NoFolder        ? "no folder"
                                                                          : "not written";
    *os << (c.yearEnd ? "finalisation " : "pay event ") << outcome;
}

class FinishYearEndExportTest : public YearEndBuildTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(FinishYearEndExportTest, EmptiesTheYearEndTablesOnlyOnceAFinalisationIsWritten)
{
    const FinishCase& c = GetParam();
    useYearEndCompany();
    const auto before = companyTables(company_);
    // Both year-end tables must start with rows, or the emptied check below could pass with
    // nothing removed.
    ASSERT_FALSE(before.at("StpPayRunEFY").empty());
    ASSERT_FALSE(before.at("StpPayRunParentEFY").empty());
    StpWindowLocals LOC;
    LOC.YEAREND = c.yearEnd;

    // FinishYearEndExport hands back the outcome it was given, whichever case this is.
    EXPECT_EQ(FinishYearEndExport(LOC, PayEventResult{c.outcome, "STPEXPORT_20200715  930 (EFY).JSON"}), c.outcome);

    auto after = companyTables(company_);
    // Only a written finalisation empties the tables; a pay event, or a finalisation that was not
    // written, leaves them whole.
    EXPECT_EQ(after.at("StpPayRunEFY").empty(), c.emptied);
    EXPECT_EQ(after.at("StpPayRunParentEFY").empty(), c.emptied);
    // Nothing else is touched.
    after["StpPayRunEFY"] = before.at("StpPayRunEFY");
    after["StpPayRunParentEFY"] = before.at("StpPayRunParentEFY");
    EXPECT_EQ(after, before);
}

// The second table refuses: the rows already deleted from the first come back, and the user is
// told that the payload was written and the tables were not cleared.
TEST_F(YearEndBuildTest, TablesThatCannotBeEmptiedAreKeptWholeAndTheUserIsTold)
{
    useYearEndCompany();
    // Deletes on the parent table are refused, so the clear fails after StpPayRunEFY has already
    // been emptied.
    refuseDeletes("StpPayRunParentEFY");
    const auto before = companyTables(company_);
    Prompts prompts("answer \"Year-end tables not cleared\" Ok\n");
    StpWindowLocals LOC;
    LOC.YEAREND = 1;

    // The path given here must appear word for word in the message.
    const PayEventResult written{PayEventOutcome::Exported, "/export/STPEXPORT_20200715  930 (EFY).JSON"};
    EXPECT_EQ(FinishYearEndExport(LOC, written), PayEventOutcome::Exported);

    EXPECT_THAT(prompts.messages(),
                ElementsAre("MESSAGE caption=\"Year-end tables not cleared\" icon=Exclamation buttons=Ok text=\"The "
                            "year-end finalisation was written to:|/export/STPEXPORT_20200715  930 (EFY).JSON|But the "
                            "year-end tables StpPayRunEFY and StpPayRunParentEFY were not cleared (database "
                            "is locked); they still hold all their rows.\""));
    // Every table matches the snapshot, including StpPayRunEFY, whose deleted rows were restored.
    EXPECT_EQ(companyTables(company_), before);
    EXPECT_THAT(prompts.failures, IsEmpty());
}

TEST_F(YearEndBuildTest, ACompanyWithoutYearEndTablesHasNothingToClear)
{
    const std::string source = kYearEndCompany;
    // The EFY sections are cut from the fixture text up to [Pays] and replaced with nothing, so
    // the company is built without them.
    const std::size_t from = source.find("[StpPayRunParent_EFY]");
    useYearEndCompany(source.substr(from, source.find("[Pays]") - from), "");
    ASSERT_EQ(runCompanySql(company_, "DROP TABLE StpPayRunEFY; DROP TABLE StpPayRunParentEFY;"), "");
    // Any data fault left over from dropping the tables is cleared, so the check at the end sees
    // only what ClearYearEndTables raised.
    clearDataFault();

    // The tables are made empty, as any missing table a job reads is.
    EXPECT_EQ(ClearYearEndTables(), "");
    // A count of "0" shows that the table exists again.
    EXPECT_EQ(companyValue(company_, "SELECT count(*) FROM StpPayRunEFY"), "0");
    EXPECT_EQ(companyValue(company_, "SELECT count(*) FROM StpPayRunParentEFY"), "0");
    // Clearing missing tables records no data fault.
    EXPECT_EQ(firstDataFault(), nullptr);
}

// Only a written finalisation is expected to empty the tables. The other three outcomes, and a pay
// event even when exported, must leave them whole.
INSTANTIATE_TEST_SUITE_P(Outcomes, FinishYearEndExportTest,
                         ::testing::Values(FinishCase{1, PayEventOutcome::Exported, true},
                                           FinishCase{1, PayEventOutcome::NotWritten, false},
                                           FinishCase{1, PayEventOutcome::MissingTfnDates, false},
                                           FinishCase{1, PayEventOutcome::NoFolder, false},
                                           FinishCase{0, PayEventOutcome::Exported, false}));

} // namespace
} // namespace kvt::testing
