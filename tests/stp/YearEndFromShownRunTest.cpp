// The finalisation of a year whose last pays are all in the run the STP window shows: the
// finalisation's build of that run takes what the window's build summed, and finalises the year
// exactly as when the window had shown no run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "figures/PayeeLookups.h"
#include "platform/engine/FieldAccess.h"
#include "platform/text/Text.h"
#include "stp/YearEndBuild.h"
#include "tests/stp/YearEndFixture.h"

namespace kvt::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every field of a record, values without trailing blanks.
template <typename Record>
std::string wholeRecord(const Record& record)
{
    std::string out;
    for (const FieldDecl& f : Record::layout().fields)
        for (int e = 1; e <= f.dim; ++e) out += f.name + "=" + clip(fieldText(f, &record, e)) + " ";
    return out;
}

template <typename Record>
void addRecords(DataFile& table, const Record& buffer, const char* name, std::vector<std::string>& out)
{
    if (table.setRecordOrder() != kNoError) return;
    while (table.next() == kNoError) out.push_back(std::string(name) + ": " + wholeRecord(buffer));
}

// What a finalisation leaves for the payload and the window.
std::vector<std::string> finalisation(const RecordingWindow& window)
{
    std::vector<std::string> out;
    addRecords(m_STPScreen, MSTPS, "m_STPScreen", out);
    addRecords(m_AllowanceData, MAD, "m_AllowanceData", out);
    addRecords(m_DeductionData, MDD, "m_DeductionData", out);
    addRecords(m_ETPPayments, METP, "m_ETPPayments", out);
    for (std::size_t i = 1; i <= QPayees.records(); ++i) out.push_back("QPayees: " + wholeRecord(QPayees.row(i)));
    for (const std::int32_t payee : {1, 2, 3}) out.push_back("other income: " + SumOtherAmount(payee).toString());
    const StpWindowLocals& LOC = window.LOC;
    out.push_back("totals: " + LOC.TOTALGROSS.value().toString() + " " + LOC.TOTALPAYGW.value().toString() + " run date " +
                  std::to_string(LOC.RUNDATE) + " update " + std::to_string(LOC.UPDATEEVENT));
    return out;
}

class YearEndFromShownRun : public YearEndFixture {
protected:
    // The year-end company with Tom and Ava paid in run 3 too: every last pay of the year is in
    // the latest run. With `datedInJuly`, run 3 is dated 1 July 2020 and pays Jane that day too:
    // the window shows it in the next year.
    void useCompanyPaidInTheLatestRun(bool datedInJuly = false, const std::string& from = {}, const std::string& to = {})
    {
        std::string source = kYearEndCompany;
        if (!from.empty()) {
            const std::size_t at = source.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            source.replace(at, from.size(), to);
        }
        auto after = [&](const std::string& line, const std::string& more) {
            const std::size_t at = source.find(line);
            ASSERT_NE(at, std::string::npos) << line;
            source.insert(at + line.size(), more);
        };
        after("RUNNO=3 | PAYTRANSACTIONNO=301\n", "ID=7 | EMPNO=2 | DATERUN=2020-06-10 | TIMERUN=09:55 | RUNNO=3 | "
                                                  "PAYTRANSACTIONNO=302\nID=8 | EMPNO=3 | DATERUN=2020-06-10 | "
                                                  "TIMERUN=09:55 | RUNNO=3 | PAYTRANSACTIONNO=303\n");
        const std::string lastPay = "EMPLOYEE_NO=1 | TRANSACTION=301 | SWITCH=D | DATE=2020-06-10 | DATEPAID=2020-06-05 | "
                                    "GROSS=3025.00 | TAX=620.00\n";
        after(lastPay, "EMPLOYEE_NO=2 | TRANSACTION=302 | SWITCH=D | DATE=2020-06-10 | DATEPAID=2020-06-05 | GROSS=410.00 | "
                       "TAX=30.00\nEMPLOYEE_NO=3 | TRANSACTION=303 | SWITCH=D | DATE=2020-06-10 | DATEPAID=2020-06-05 | "
                       "GROSS=55.00 | TAX=0.00\n");
        if (datedInJuly) {
            const std::string parent = "RUNNO=3 | DATERUN=2020-06-10";
            source.replace(source.find(parent), parent.size(), "RUNNO=3 | DATERUN=2020-07-01");
            after("PAYTRANSACTIONNO=303\n", "ID=9 | EMPNO=1 | DATERUN=2020-07-01 | RUNNO=3 | PAYTRANSACTIONNO=304\n");
            after(lastPay, "EMPLOYEE_NO=1 | TRANSACTION=304 | SWITCH=D | DATE=2020-07-01 | DATEPAID=2020-06-26 | "
                           "GROSS=3100.00 | TAX=640.00\n");
        }
        useCompany(source);
    }

    // The finalisation of 2019/20 on a window of its own; the window shows the latest run first
    // when `shown`, and the user then excludes Tom and gives Jane her final event; `meanwhile`
    // runs before the user asks for the finalisation, `during` once its runs are built.
    std::vector<std::string> finalise(bool shown, std::string* ytd = nullptr, const std::function<void()>& meanwhile = {},
                                      const std::function<void()>& during = {})
    {
        FreeAllQueues();
        RecordingWindow window;
        window.OpenFiles();
        OpenStpMemoryTables();
        if (shown) {
            EXPECT_TRUE(window.SelectLatestRun());
            window.BuildPayRunData();
            window.ToggleRow(StpProcedure::kValidColumn, 2);
            window.ToggleRow(StpProcedure::kFinalEventColumn, 1);
        }
        if (meanwhile) meanwhile();
        window.onExportStep = during;
        window.LOC.EOYTEXT = "2019/20";
        window.LOC.YEAREND = 1;
        BuildMemTable(window);
        EXPECT_THAT(window.posted, ElementsAre("export step"));
        std::vector<std::string> out = finalisation(window);
        if (ytd) *ytd = window.ytdListing();
        window.CloseFiles();
        CloseStpMemoryTables();
        return out;
    }
};

TEST_F(YearEndFromShownRun, TheRunTheWindowShowsIsFinalisedAsWithoutTheWindowsBuild)
{
    Prompts prompts("");
    useCompanyPaidInTheLatestRun();
    std::string shownYtd, ownYtd;
    const std::vector<std::string> fromShown = finalise(true, &shownYtd);
    const std::vector<std::string> ownBuild = finalise(false, &ownYtd);

    EXPECT_EQ(fromShown, ownBuild);
    // The window's build listed the run once before the finalisation's build listed it again.
    EXPECT_EQ(shownYtd, ownYtd + ownYtd);
    EXPECT_THAT(ownBuild, ::testing::Contains(::testing::HasSubstr("m_STPScreen: CONTRACTORABN= NAME=O'Brien, Tom (2)")));
    EXPECT_THAT(prompts.failures, IsEmpty());
}

// The window sums the run over the year of its date, the finalisation over the year it finalises.
TEST_F(YearEndFromShownRun, ARunShownInTheNextYearIsFinalisedOverTheYearFinalised)
{
    Prompts prompts("");
    useCompanyPaidInTheLatestRun(true);
    EXPECT_EQ(finalise(true), finalise(false));
    EXPECT_THAT(prompts.failures, IsEmpty());
}

// What the window's build summed is finalised only as the company file and its payees stand when
// the year is finalised: a change another program made since is read, also one made while the
// finalisation was built, and a payee the build left out for a missing detail stays out.
struct ChangeCase {
    const char* name;
    const char* what;
    const char* from;   // of the company's source, replaced by `to`
    const char* to;
    const char* write;  // by another program: once the window has built the run, or `during` the finalisation
    bool during;
    const char* expected;  // a part of the finalisation
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.what; }

class YearEndAfterTheWindowsBuild : public YearEndFromShownRun, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(YearEndAfterTheWindowsBuild, IsFinalisedAsTheCompanyStandsAtTheFinalisation)
{
    const ChangeCase& c = GetParam();
    Prompts prompts("");
    useCompanyPaidInTheLatestRun(false, c.from, c.to);
    const std::function<void()> write = [&] {
        if (c.write) {
            EXPECT_EQ(runCompanySql(company_, c.write), "");
        }
    };
    const std::vector<std::string> fromShown = c.during ? finalise(true, nullptr, {}, write) : finalise(true, nullptr, write);
    const std::vector<std::string> ownBuild = finalise(false);
    EXPECT_EQ(fromShown, ownBuild);
    EXPECT_THAT(ownBuild, ::testing::Contains(::testing::HasSubstr(c.expected)));
    EXPECT_THAT(prompts.failures, IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, YearEndAfterTheWindowsBuild,
    ::testing::Values(
        ChangeCase{"PayChangedElsewhere", "a pay changed by another program", "", "",
                   "UPDATE PaysFile SET GROSS = 312500 WHERE \"TRANSACTION\" = 101", false,
                   "NAME=Citizen, Jane (1) TFN=876543210 INBGROSS=9100 "},
        ChangeCase{"PhoneChangedElsewhere", "an employee's phone changed by another program", "", "",
                   "UPDATE Employee SET PHONE = '9810-4478' WHERE NO = 1", false,
                   "NAME=Citizen, Jane (1) TFN=876543210 INBGROSS=9000 "},
        // The year's rows the runs' builds left are not the payees' figures once the file changed.
        ChangeCase{"PhoneChangedDuringTheFinalisation", "an employee's phone changed while the year is finalised", "", "",
                   "UPDATE Employee SET PHONE = '9810-4478' WHERE NO = 1", true,
                   "STATUS=Full Time FROM=01 JUL 2019 TOO=30 JUN 2020 TAX=1860 GROSS=9000 "},
        ChangeCase{"PayeeWithoutSuburb", "a payee without a suburb", "CITY=Darwin | ", "", nullptr, false,
                   "FINALEVENT=Yes INCLUDEFLAG=0 PAYEESTARTDATE=2018-02-05 PAYEESTOPDATE=2020-05-13 PAYEEID=3 ERRORCODE=16 "}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace kvt::testing
