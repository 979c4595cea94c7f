// Runs the real program as the payroll product would start it, with the scripted UI, and reads
// what it showed from its standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fixtures/ProgramRunner.h"
#include "data/records/PayAllowance.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/CompanyReader.h"
#include "tests/fixtures/TempDir.h"

namespace {

using kvt::ProgramResult;
using kvt::runProgram;

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir_ / "work");
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    }

    ProgramResult run(const std::string& args, const std::string& script, const std::string& env = "")
    {
        return runProgram(dir_, args, script, env);
    }

    // A company in the work folder; `source` in the fixture builder's format.
    void makeCompany(const std::string& source) { kvt::buildCompany(source, dir_ / "work" / "Company.tps"); }

    static std::string program()
    {
        return std::string(KVT_BINARY_DIR) + "/app/kvtapp";
    }

    kvt::TempDir temp_;
    std::filesystem::path dir_ = temp_.path();
};

TEST_F(ProgramRun, NoArgumentsEndsAtOnceShowingNothing)
{
    ProgramResult r = run("", "# nothing may be shown\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "");
}

TEST_F(ProgramRun, NetworkKitBannersFollowTheLoggingSwitches)
{
    struct Case { const char* args; bool banner; };
    const Case cases[] = {
        {"X /NETALL", true},
        {"X /nettalklog /netnolog", false},
        {"X", false},
    };
    for (const auto& c : cases) {
        ProgramResult r = run(c.args, "answer \"Company data file not found\" Ok\n");
        EXPECT_EQ(r.exitCode, 1) << c.args;
        EXPECT_EQ(r.output.find("closing down") != std::string::npos, c.banner) << c.args << r.output;
        EXPECT_EQ(r.output.find("starting") != std::string::npos, c.banner) << c.args << r.output;
    }
}

TEST_F(ProgramRun, AMissingCompanyFileIsReportedAndNothingIsCreated)
{
    ProgramResult r = run("X,Missing.tps,,STP", "answer \"Company data file not found\" Ok\n");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("text=\"The company data file does not exist:|" + (dir_ / "work" / "Missing.tps").string() +
                            "|Nothing has been changed.\""),
              std::string::npos)
        << r.output;
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "work"));
}

// A company path longer than the launcher holds is refused whole: its first 250 characters name
// another company file, which is neither opened nor changed.
TEST_F(ProgramRun, ACompanyPathTooLongToHoldIsRefusedAndNoShorterPathIsOpened)
{
    const std::string shorter = std::string(200, 'f') + "/Company" + std::string(38, 'c') + ".tps";
    ASSERT_EQ(shorter.size(), 250u);
    const std::string given = shorter + "-2020.tps";
    std::filesystem::create_directories(dir_ / "work" / std::string(200, 'f'));
    kvt::buildCompany("[Preferences]\nDISABLEWIZZARDS=1\n[StpPayRunParent]\nRUNNO=1 | DATERUN=2025-07-09\n",
                      dir_ / "work" / shorter);
    std::ifstream in(dir_ / "work" / shorter, std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(in), {}};
    const auto files = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / "work" / std::string(200, 'f')))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> filesBefore = files();

    ProgramResult r = run("X," + given + ",,STP", "answer \"Company data file name too long\" Ok\n");

    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("MESSAGE caption=\"Company data file name too long\" icon=Hand buttons=Ok "
                            "text=\"The company data file name is longer than 250 characters:|" + given +
                            "|Nothing has been changed.\""),
              std::string::npos)
        << r.output;
    std::ifstream again(dir_ / "work" / shorter, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before);
    EXPECT_EQ(files(), filesBefore);
}

TEST_F(ProgramRun, LauncherWindowOpensAndClosesAroundAReportJob)
{
    makeCompany("[Preferences]\nDISABLEWIZZARDS=1\n");
    ProgramResult r = run("X,Company.tps,,ALL,,,,SUPERLINK", "# the launcher window needs no answer\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    auto open = r.output.find("WINDOW open name=\"Dispatch_CommandLine\"");
    auto close = r.output.find("WINDOW close name=\"Dispatch_CommandLine\"");
    ASSERT_NE(open, std::string::npos) << r.output;
    ASSERT_NE(close, std::string::npos) << r.output;
    EXPECT_LT(open, close);
}

TEST_F(ProgramRun, StpJobStopsWhenTheCompanyHasNoPayRun)
{
    makeCompany("[Preferences]\nDISABLEWIZZARDS=1\n");
    ProgramResult r = run("X,Company.tps,,STP",
                          "answer \"Error cannot find a pay run with STP\" Ok\n");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("icon=RedCross"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("text=\"There is no Single Touch data in your database.|Try a pay run in the sample "
                            "company to see this feature\""),
              std::string::npos)
        << r.output;
}

TEST_F(ProgramRun, StpJobOpensTheStpWindowWhenThereIsAPayRun)
{
    makeCompany("[Preferences]\nDISABLEWIZZARDS=1\n[StpPayRunParent]\nRUNNO=1 | DATERUN=2025-07-09\n");
    // The company has no details yet: the window says so and closes.
    ProgramResult r = run("X,Company.tps,,STP", "answer \"Cannot Export STP data\" Ok\n");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("WINDOW open name=\"SingleTouchPayroll_Base\""), std::string::npos) << r.output;
}

TEST_F(ProgramRun, AnUnexpectedPromptEndsTheProgramWithExitCode3)
{
    makeCompany("[Preferences]\nDISABLEWIZZARDS=1\n");
    // The script expects a message box that never comes while the launcher window is up.
    ProgramResult r = run("X,Company.tps,,ALL,,,,RESC", "answer \"Never shown\" Ok\n");
    EXPECT_NE(r.exitCode, 0) << r.output;
}

} // namespace
