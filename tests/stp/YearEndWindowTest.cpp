// The year-end finalisation as the user runs it: the STP window opened modally, End of Financial
// Year pressed and the question answered, all from a script. What is checked is what the user
// and the tax office get: the prompts, the payload file byte for byte, and the company file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/fixtures/FileBytes.h"
#include "tests/stp/ScriptedStpRun.h"
#include "platform/ui/ScriptDriver.h"
#include "stp/SingleTouchPayroll_Base.h"
#include "tests/stp/YearEndFixture.h"

namespace kvt::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr const char* kFinalisationFile = "STPEXPORT_20200715  930 (EFY).JSON";

class YearEndWindowTest : public YearEndFixture {
protected:
    using Outcome = StpWindowOutcome;
    Outcome run(const std::string& script) { return runStpWindow(script); }

    std::string exportFolder() const { return (dir_ / "export").string(); }
};

TEST_F(YearEndWindowTest, TheFinalisationOfAYearIsExportedAsAnUpdateEventWithEveryPayeesFinalEvent)
{
    useYearEndCompany();
    const auto before = companyTables(company_);

    Outcome out = run("press ?B_EFY_V2\nchoose ?LDATES \"2019/20\"\npress ?B_OK\nfolder " + exportFolder() + "\n");

    EXPECT_THAT(out.failures, IsEmpty());
    EXPECT_THAT(out.log, ElementsAre(HasSubstr("WINDOW open name=\"SingleTouchPayroll_Base\""), "DO press ?B_EFY_V2",
                                     HasSubstr("WINDOW open name=\"STP_EOY_Question\""),
                                     "DO choose ?LDATES \"2019/20\"", "DO press ?B_OK",
                                     "WINDOW close name=\"STP_EOY_Question\"",
                                     "FOLDER caption=\"Select location for export file\" start=\"..\\\\export\"",
                                     "WINDOW close name=\"SingleTouchPayroll_Base\""));
    ASSERT_THAT(exported(), ElementsAre(kFinalisationFile));
    EXPECT_EQ(kvt::fileBytes(dir_ / "export" / kFinalisationFile),
              kvt::fileBytes(std::filesystem::path(KVT_SOURCE_DIR) / "tests/stp/expected/year-end-finalisation.json"));
    EXPECT_EQ(out.eoyText, "0");

    // The year-end tables are emptied; nothing else in the company changes.
    auto after = companyTables(company_);
    EXPECT_EQ(after.at("StpPayRunEFY"), "");
    EXPECT_EQ(after.at("StpPayRunParentEFY"), "");
    after["StpPayRunEFY"] = before.at("StpPayRunEFY");
    after["StpPayRunParentEFY"] = before.at("StpPayRunParentEFY");
    for (const auto& [table, rows] : before)
        EXPECT_EQ(after.at(table), rows) << table;
}

// Tom is paid once more after run 2, in no run; Kim is paid in the year but never in a run.
constexpr const char* kUnreportedPays = R"([Employee]
NO=4 | FIRST_NAME=Kim | SURNAME=Ng | STREET1=9 Ng Street | CITY=Glebe | TAXFILENO=565051611 | EMPSTATUS=Casual
[Pays]
EMPLOYEE_NO=2 | TRANSACTION=401 | SWITCH=D | DATE=2020-06-24 | DATEPAID=2020-06-19 | GROSS=300.00 | TAX=20.00
EMPLOYEE_NO=4 | TRANSACTION=402 | SWITCH=D | DATE=2020-06-24 | DATEPAID=2020-06-19 | GROSS=150.00 | TAX=0.00
[PayAllowance])";

constexpr const char* kUnreportedWarning =
    "MESSAGE caption=\"Employees not reported\" icon=Exclamation buttons=Yes,No default=No text=\"These employees "
    "were paid in the financial year 2019/20 but none of their pays was reported in a pay run, so they cannot be "
    "finalised:|Ng, Kim (4)||Press Yes to export the finalisation without them, or No to cancel.\"";

TEST_F(YearEndWindowTest, AnEmployeeWhoseLastPayNoRunReportedIsFinalisedFromTheLatestRunThatDid)
{
    useYearEndCompany("[PayAllowance]", kUnreportedPays);

    Outcome out = run("press ?B_EFY_V2\nchoose ?LDATES \"2019/20\"\npress ?B_OK\n"
                      "answer \"Employees not reported\" Yes\nfolder " + exportFolder() + "\n");

    EXPECT_THAT(out.failures, IsEmpty());
    EXPECT_THAT(out.log, ::testing::Contains(kUnreportedWarning));
    ASSERT_THAT(exported(), ElementsAre(kFinalisationFile));
    const std::string payload = kvt::fileBytes(dir_ / "export" / kFinalisationFile);
    // Tom from run 2, his pay after it counted; Kim left out.
    EXPECT_THAT(payload, HasSubstr("\"PayeeRecordCount\" : 3\r\n"));
    EXPECT_THAT(payload, HasSubstr("\"FamilyName\" : \"O'Brien\""));
    EXPECT_THAT(payload, HasSubstr("\"SumGrossPay\" : 2500.00,"));
    EXPECT_THAT(payload, ::testing::Not(HasSubstr("\"FamilyName\" : \"Ng\"")));
}

TEST_F(YearEndWindowTest, CancellingAtTheUnreportedEmployeesWritesAndChangesNothing)
{
    useYearEndCompany("[PayAllowance]", kUnreportedPays);
    const auto before = companyTables(company_);

    Outcome out = run("press ?B_EFY_V2\nchoose ?LDATES \"2019/20\"\npress ?B_OK\n"
                      "answer \"Employees not reported\" No\n");

    EXPECT_THAT(out.failures, IsEmpty());
    EXPECT_THAT(out.log, ElementsAre(HasSubstr("WINDOW open name=\"SingleTouchPayroll_Base\""), "DO press ?B_EFY_V2",
                                     HasSubstr("WINDOW open name=\"STP_EOY_Question\""),
                                     "DO choose ?LDATES \"2019/20\"", "DO press ?B_OK",
                                     "WINDOW close name=\"STP_EOY_Question\"", kUnreportedWarning,
                                     "WINDOW close name=\"SingleTouchPayroll_Base\""));
    EXPECT_THAT(exported(), IsEmpty());
    const auto after = companyTables(company_);
    for (const auto& [table, rows] : before)
        EXPECT_EQ(after.at(table), rows) << table;
}

// The year-end tables refuse to be emptied once the finalisation is on the disk: the user is told
// so, the payload stays as written and the tables keep every row.
TEST_F(YearEndWindowTest, AFinalisationWhoseTablesCannotBeClearedIsKeptAndTheUserIsTold)
{
    useYearEndCompany();
    refuseDeletes("StpPayRunEFY");
    const auto before = companyTables(company_);

    Outcome out = run("press ?B_EFY_V2\nchoose ?LDATES \"2019/20\"\npress ?B_OK\nfolder " + exportFolder() +
                      "\nanswer \"Year-end tables not cleared\" Ok\n");

    EXPECT_THAT(out.failures, IsEmpty());
    const std::string file = (dir_ / "export" / kFinalisationFile).string();
    EXPECT_THAT(out.log, ::testing::Contains("MESSAGE caption=\"Year-end tables not cleared\" icon=Exclamation "
                                             "buttons=Ok text=\"The year-end finalisation was written to:|" +
                                             file + "|But the year-end tables StpPayRunEFY and StpPayRunParentEFY "
                                             "were not cleared (database is locked); they still hold all their "
                                             "rows.\""));
    EXPECT_EQ(out.log.back(), "WINDOW close name=\"SingleTouchPayroll_Base\"");
    ASSERT_THAT(exported(), ElementsAre(kFinalisationFile));
    EXPECT_EQ(kvt::fileBytes(file),
              kvt::fileBytes(std::filesystem::path(KVT_SOURCE_DIR) / "tests/stp/expected/year-end-finalisation.json"));
    const auto after = companyTables(company_);
    for (const auto& [table, rows] : before)
        EXPECT_EQ(after.at(table), rows) << table;
}

TEST_F(YearEndWindowTest, AnEmployeeOutsideTheFinalisationLackingTfnDatesDoesNotStopIt)
{
    // Lou reports a TFN declaration without its dates, but was never paid in 2019/20.
    useYearEndCompany("[PayAllowance]", "[Employee]\nNO=5 | FIRST_NAME=Lou | SURNAME=Reed | TFNYESNO=1 | "
                                        "EMPSTATUS=Full Time\n[PayAllowance]");

    Outcome out = run("press ?B_EFY_V2\nchoose ?LDATES \"2019/20\"\npress ?B_OK\nfolder " + exportFolder() + "\n");

    EXPECT_THAT(out.failures, IsEmpty());
    ASSERT_THAT(exported(), ElementsAre(kFinalisationFile));
    EXPECT_EQ(kvt::fileBytes(dir_ / "export" / kFinalisationFile),
              kvt::fileBytes(std::filesystem::path(KVT_SOURCE_DIR) / "tests/stp/expected/year-end-finalisation.json"));
}

// After a file that could not be written the window stays: exporting again writes the same
// finalisation (even when its last run spans two financial years, which the finalisation never
// asks about); a run chosen instead is exported as that run's pay event.
struct RetryCase {
    const char* name;
    const char* retry;   // script lines after the "Export Error"; %F is the export folder
    const char* file;    // the file written
    bool finalisation;
};

void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.name; }

class YearEndRetryTest : public YearEndWindowTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(YearEndRetryTest, AnotherFolderCanBeChosenAfterTheFileCouldNotBeWritten)
{
    const RetryCase& c = GetParam();
    // Run 3's pay, paid on 10 June, was scheduled for 1 July.
    useYearEndCompany("DATE=2020-06-10 | DATEPAID=2020-06-05", "DATE=2020-06-10 | DATEPAID=2020-07-01");
    const auto before = companyTables(company_);
    std::string script = "press ?B_EFY_V2\nchoose ?LDATES \"2019/20\"\npress ?B_OK\nfolder %F/missing\n"
                         "answer \"Export Error\" Ok\n" + std::string(c.retry);
    for (std::size_t at; (at = script.find("%F")) != std::string::npos;)
        script.replace(at, 2, exportFolder());

    Outcome out = run(script);

    EXPECT_THAT(out.failures, IsEmpty());
    EXPECT_EQ(out.log.back(), "WINDOW close name=\"SingleTouchPayroll_Base\"");
    ASSERT_THAT(exported(), ElementsAre(c.file));
    const auto after = companyTables(company_);
    EXPECT_EQ(after.at("StpPayRunEFY").empty(), c.finalisation);
    if (c.finalisation)
        EXPECT_EQ(kvt::fileBytes(dir_ / "export" / c.file),
                  kvt::fileBytes(std::filesystem::path(KVT_SOURCE_DIR) / "tests/stp/expected/year-end-finalisation.json"));
    else
        for (const auto& [table, rows] : before)
            EXPECT_EQ(after.at(table), rows) << table;
}

INSTANTIATE_TEST_SUITE_P(
    Retries, YearEndRetryTest,
    ::testing::Values(RetryCase{"ExportAgain", "press ?LOOKUPFILE:2\nfolder %F\n", kFinalisationFile, true},
                      RetryCase{"ChooseARun", "choose ?PRUNP:DISPLAYSTRING \"Pay run 2 - 27/05/2020\"\n"
                                              "press ?LOOKUPFILE:2\nfolder %F\n",
                                "STPEXPORT_20200715  930 (2).JSON", false}),
    [](const ::testing::TestParamInfo<RetryCase>& info) { return std::string(info.param.name); });

// The question offers the financial year of today, then that of a year earlier; OK takes the
// first. At the end of June that is the year about to close, from 1 July the one just begun. A
// year finalised before its end reports today as its pay date and every payee's pay period.
struct QuestionCase {
    int month, day;
    const char* choice;    // the entry chosen; empty for OK at once
    const char* noPays;    // the range of the "No data was found" message, when the year has no pays
    const char* reported;  // the date the finalisation reports, when it is written
};

void PrintTo(const QuestionCase& c, std::ostream* os)
{
    *os << c.day << (c.month == 6 ? " June" : " July") << ", " << (*c.choice ? c.choice : "OK at once");
}

// How often `part` occurs in `text`.
std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

class YearEndQuestionTest : public YearEndWindowTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(YearEndQuestionTest, OffersTheYearOfTodayAndTheYearBefore)
{
    const QuestionCase& c = GetParam();
    useYearEndCompany();
    setClock(2020, c.month, c.day, 23, 59);
    std::string script = "press ?B_EFY_V2\n";
    if (*c.choice)
        script += std::string("choose ?LDATES \"") + c.choice + "\"\n";
    script += "press ?B_OK\n";
    script += *c.noPays ? "answer \"No pays were found for the date range you entered\" Ok\n"
                        : "folder " + exportFolder() + "\n";

    Outcome out = run(script);

    EXPECT_THAT(out.failures, IsEmpty());
    if (*c.noPays) {
        EXPECT_THAT(out.log, ::testing::Contains(std::string("MESSAGE caption=\"No pays were found for the date range "
                                                             "you entered\" icon=Hand buttons=Ok text=\"No data was "
                                                             "found for your date range of ") +
                                                 c.noPays +
                                                 " Please check your company file and retry the date range.\""));
        EXPECT_THAT(exported(), IsEmpty());
    } else {
        char stamp[40];
        std::snprintf(stamp, sizeof stamp, "STPEXPORT_2020%02d%02d 2359 (EFY).JSON", c.month, c.day);
        ASSERT_THAT(exported(), ElementsAre(stamp));
        const std::string payload = kvt::fileBytes(dir_ / "export" / stamp);
        const std::string date = std::string("\"") + c.reported + "\"";
        EXPECT_THAT(payload, HasSubstr("\"PayDate\" : " + date + ",\r\n"));
        // Jane, Tom and Ava, each with both ends of the period on that day.
        for (const char* member : {"\"PayPeriodStart\" : ", "\"PayPeriodEnd\" : "}) {
            EXPECT_EQ(occurrences(payload, member), 3u) << member;
            EXPECT_EQ(occurrences(payload, member + date), 3u) << member;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EitherSideOfFirstJuly, YearEndQuestionTest,
                         ::testing::Values(QuestionCase{6, 12, "", "", "2020-06-12"},
                                           QuestionCase{6, 30, "", "", "2020-06-30"},
                                           QuestionCase{6, 30, "2018/19", " 1 JUL 18 to |30 JUN 19", ""},
                                           QuestionCase{7, 1, "", " 1 JUL 20 to |30 JUN 21", ""},
                                           QuestionCase{7, 1, "2019/20", "", "2020-06-30"}));

// Every way the finalisation can stop short leaves the company as it was, the year-end tables
// included, and writes no file.
struct RefusalCase {
    const char* name;
    const char* script;           // after End of Financial Year is pressed; %F is the export folder
    const char* companyChange[2]; // a change to the company source, if any
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class YearEndRefusalTest : public YearEndWindowTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(YearEndRefusalTest, LeavesTheCompanyAndTheYearEndTablesUnchanged)
{
    const RefusalCase& c = GetParam();
    if (c.companyChange[0])
        useYearEndCompany(c.companyChange[0], c.companyChange[1]);
    else
        useYearEndCompany();
    const auto before = companyTables(company_);
    std::string script = std::string("press ?B_EFY_V2\n") + c.script;
    for (std::size_t at; (at = script.find("%F")) != std::string::npos;)
        script.replace(at, 2, exportFolder());

    Outcome out = run(script);

    EXPECT_THAT(out.failures, IsEmpty());
    EXPECT_EQ(out.log.back(), "WINDOW close name=\"SingleTouchPayroll_Base\"");
    EXPECT_THAT(exported(), IsEmpty());
    const auto after = companyTables(company_);
    EXPECT_FALSE(after.at("StpPayRunEFY").empty());
    for (const auto& [table, rows] : before)
        EXPECT_EQ(after.at(table), rows) << table;
}

INSTANTIATE_TEST_SUITE_P(
    Stops, YearEndRefusalTest,
    ::testing::Values(
        RefusalCase{"Cancel", "press ?B_CANCEL\nanswer \"Process Cancelled\" Ok\n", {}},
        RefusalCase{"QuestionClosed", "close\nanswer \"Process Cancelled\" Ok\n", {}},
        RefusalCase{"NoPays", "press ?B_OK\nanswer \"No pays were found for the date range you entered\" Ok\n", {}},
        RefusalCase{"FolderCancelled", "choose ?LDATES \"2019/20\"\npress ?B_OK\nfolder cancel\n", {}},
        RefusalCase{"FileNotWritten", "choose ?LDATES \"2019/20\"\npress ?B_OK\nfolder %F/missing/deeper\n"
                                      "answer \"Export Error\" Ok\npress ?CLOSE\n", {}},
        RefusalCase{"MissingTfnDate", "choose ?LDATES \"2019/20\"\npress ?B_OK\nfolder %F\npress ?CLOSE\n",
                    {"TFNYESNO=1 | TFNDATE=2019-07-01", "TFNYESNO=1 | TFNDATE="}}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kvt::testing
