// The year-end finalisation as the user runs it: the STP window opened modally, End of Financial
// Year pressed and the question answered, all from a script. What is checked is what the user
// and the tax office get: the prompts, the payload file byte for byte, and the company file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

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
    EXPECT_EQ(readFile(dir_ / "export" / kFinalisationFile),
              readFile(std::filesystem::path(KVT_SOURCE_DIR) / "tests/stp/expected/year-end-finalisation.json"));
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

// The question offers the financial year of today, then that of a year earlier; OK takes the
// first. At the end of June that is the year about to close, from 1 July the one just begun.
struct QuestionCase {
    int month, day;
    const char* choice;    // the entry chosen; empty for OK at once
    const char* noPays;    // the range of the "No data was found" message, when the year has no pays
};

void PrintTo(const QuestionCase& c, std::ostream* os)
{
    *os << c.day << (c.month == 6 ? " June" : " July") << ", " << (*c.choice ? c.choice : "OK at once");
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
        const std::string stamp = c.month == 6 ? "STPEXPORT_20200630 2359 (EFY).JSON" : "STPEXPORT_20200701 2359 (EFY).JSON";
        EXPECT_THAT(exported(), ElementsAre(stamp));
    }
}

INSTANTIATE_TEST_SUITE_P(EitherSideOfFirstJuly, YearEndQuestionTest,
                         ::testing::Values(QuestionCase{6, 30, "", ""},
                                           QuestionCase{6, 30, "2018/19", " 1 JUL 18 to |30 JUN 19"},
                                           QuestionCase{7, 1, "", " 1 JUL 20 to |30 JUN 21"},
                                           QuestionCase{7, 1, "2019/20", ""}));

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
                                      "answer \"Export Error\" Ok\n", {}},
        RefusalCase{"MissingTfnDate", "choose ?LDATES \"2019/20\"\npress ?B_OK\nfolder %F\npress ?CLOSE\n",
                    {"TFNYESNO=1 | TFNDATE=2019-07-01", "TFNYESNO=1 | TFNDATE="}}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace kvt::testing
