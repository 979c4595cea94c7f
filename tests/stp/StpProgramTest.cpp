// The real program's STP start on a small company, run as the payroll product starts it, with
// the scripted UI; what it showed is read from its standard error.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "tests/fixtures/ProgramRunner.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "tests/stp/StpWindowFixture.h"

namespace kvt::testing {
namespace {

using ::testing::HasSubstr;

// Runs the built program in a temporary folder, started with the same "X,Company.tps,,STP"
// argument the payroll product passes, and returns its exit code and standard error.
class StpProgramRun : public ::testing::Test {
protected:
    using Result = ProgramResult;

    // The company is built into work and exports go to export; both must exist before the program
    // starts.
    void SetUp() override
    {
        std::filesystem::create_directories(dir_ / "work");
        std::filesystem::create_directories(dir_ / "export");
    }

    Result run(const std::string& script) { return runProgram(dir_, "X,Company.tps,,STP", script); }

    void makeCompany(const std::string& source) { buildCompany(source, dir_ / "work" / "Company.tps"); }

    // temp_ is declared before dir_ so it is constructed first; dir_'s initializer reads
    // temp_.path().
    TempDir temp_;
    std::filesystem::path dir_ = temp_.path();
};

TEST_F(StpProgramRun, TheStpJobOpensTheWindowOnTheLatestRunAndEndsWhenItCloses)
{
    makeCompany(smallCompany());
    // Closing without an export ends the program with exit code 0.
    const Result r = run("press ?CLOSE\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    // The scripted run's lines and nothing else: no platform chatter between them.
    EXPECT_EQ(r.output, "WINDOW open name=\"SingleTouchPayroll_Base\" title=\"Stellwage - Single Touch Payroll Reports\"\n"
                        "DO press ?CLOSE\n"
                        "WINDOW close name=\"SingleTouchPayroll_Base\"\n");
}

TEST_F(StpProgramRun, IncompleteCompanyDetailsAreShownAndTheWindowCloses)
{
    // The company lacks its name and town; the message lists both, in that order, and the program
    // ends with exit code 1.
    makeCompany("[Preferences]\nDISABLEWIZZARDS=1 | COMPANYPHONE=02 9555 0000 | COMPANYSTREET1=1 Wharf Road\n" +
                std::string(kPayees));
    const Result r = run("answer \"Cannot Export STP data\" Ok\n");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("MESSAGE caption=\"Cannot Export STP data\" icon=Application buttons=Ok "
                                    "text=\"Single Touch Payroll requires your company data to have the following "
                                    "fields set to be compliant with the ATO.|You must correct the following fields "
                                    "in Stellwage's Company screen.|Use menu item <File> <Company Information>|"
                                    "Company Name not set.|Company Town/Suburb Name not set.|\""));
    EXPECT_THAT(r.output, HasSubstr("WINDOW close name=\"SingleTouchPayroll_Base\""));
}

TEST_F(StpProgramRun, AnExportWritesOnePayloadAndEndsTheProgram)
{
    makeCompany(smallCompany());
    // Run 2 is the latest run, so the one exported file carries "(2)" in its name.
    const Result r = run("press ?LOOKUPFILE:2\nfolder " + (dir_ / "export").string() + "\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir_ / "export")) {
        ++files;
        EXPECT_THAT(e.path().filename().string(), HasSubstr("(2).JSON"));
    }
    EXPECT_EQ(files, 1) << r.output;
}

} // namespace
} // namespace kvt::testing
