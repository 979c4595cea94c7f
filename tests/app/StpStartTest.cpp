// The STP job's date-paid requirement, run in the real program with the scripted UI: declining
// leaves the company file byte for byte as it was; agreeing converts it and goes on to the STP job.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/fixtures/ProgramRunner.h"
#include "platform/dates/Dates.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/TempDir.h"

namespace {

using kvt::ProgramResult;
using kvt::runProgram;
using kvt::shellQuote;

using ::testing::HasSubstr;
using ::testing::Not;

// A company not yet in date-paid mode, with one STP pay run and every table the launcher opens.
std::string company(int datePaidFlag)
{
    return "[Preferences]\nDISABLEWIZZARDS=" + std::to_string(datePaidFlag) + R"(
[StpPayRunParent]
RUNNO=1 | DATERUN=2020-07-10
[Employee]
NO=1 | SURNAME=Citizen | FIRST_NAME=Jane
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=31 | DATE=2020-07-08 | DATEPAID=2020-07-10 | PAYRUNNO=1
[PayAllowance]
NO=1 | TRANSACTION=31 | DATE=2020-07-08
[PaySuper]
NO=1 | TRANSACTION=31 | DATE=2020-07-08
)";
}

class StpStart : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir_ / "work");
    }

    using Run = ProgramResult;

    Run run(const std::string& script) { return runProgram(dir_, "X,Company.tps,,STP", script); }

    std::filesystem::path companyFile() const { return dir_ / "work" / "Company.tps"; }
    std::string bytes() const
    {
        std::ifstream in(companyFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string scalar(const std::string& sql) const { return kvt::companyValue(companyFile(), sql); }

    kvt::TempDir temp_;
    std::filesystem::path dir_ = temp_.path();
};

constexpr const char* kWindowOpen = "WINDOW open name=\"StpMustBeInDatePaid\" title=\"Single Touch Payroll\"";
constexpr const char* kWindowClose = "WINDOW close name=\"StpMustBeInDatePaid\"";

TEST_F(StpStart, DecliningTheDatePaidChangeEndsTheJobAndLeavesTheFileByteForByte)
{
    for (const char* script : {"press ?CLOSE\n", "close\n"}) {
        SCOPED_TRACE(script);
        std::filesystem::remove(companyFile());
        kvt::buildCompany(company(0), companyFile());
        const std::string before = bytes();
        const Run r = run(script);
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_THAT(r.output, HasSubstr(kWindowOpen));
        EXPECT_THAT(r.output, HasSubstr(kWindowClose));
        EXPECT_THAT(r.output, Not(HasSubstr("SingleTouchPayroll_Base")));
        EXPECT_TRUE(bytes() == before) << "the company file changed";
    }
}

TEST_F(StpStart, AgreeingConvertsTheCompanyAndGoesOnToTheStpJob)
{
    kvt::buildCompany(company(0), companyFile());
    const Run r = run("press ?BUTTON1\n");
    EXPECT_THAT(r.output, HasSubstr(kWindowOpen));
    const auto closed = r.output.find(kWindowClose);
    ASSERT_NE(closed, std::string::npos) << r.output;
    // The job goes on to the STP window (which this script leaves waiting) or, where the
    // window is not part of the build, ends normally.
    EXPECT_TRUE(r.exitCode == 0 || r.output.find("SingleTouchPayroll_Base", closed) != std::string::npos)
        << r.output;
    EXPECT_THAT(r.output, Not(HasSubstr("MESSAGE caption=\"Change to Date Paid\""))) << r.output;

    EXPECT_EQ(scalar("SELECT DISABLEWIZZARDS FROM Preferences"), "1");
    const std::string paid = std::to_string(kvt::dates::dayFromMdy(7, 10, 2020));
    EXPECT_EQ(scalar("SELECT SWITCH || ',' || DATE FROM PaysFile"), "D," + paid);
    EXPECT_EQ(scalar("SELECT DATE FROM PayAllowance"), paid);
    EXPECT_EQ(scalar("SELECT DATE FROM PaySuper"), paid);
}

TEST_F(StpStart, OnlyAFlagOfZeroAsksForTheChange)
{
    for (int flag : {1, 2}) {
        SCOPED_TRACE(flag);
        std::filesystem::remove(companyFile());
        kvt::buildCompany(company(flag), companyFile());
        const Run r = run("");
        EXPECT_THAT(r.output, Not(HasSubstr("StpMustBeInDatePaid"))) << r.output;
        EXPECT_EQ(scalar("SELECT SWITCH || ',' || DATE FROM PaysFile"),
                  "," + std::to_string(kvt::dates::dayFromMdy(7, 8, 2020)));
    }
}

} // namespace
