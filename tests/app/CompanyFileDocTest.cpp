// The company made from nothing in docs/company-file.md: built with the sqlite3 shell from the
// page's own text, opened by the real program, exported.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/ProgramRunner.h"
#include "tests/fixtures/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// The shell commands of the page's sh block that starts with `firstLine`.
std::string exampleCommands(const std::string& firstLine = "acme=$(mktemp -d)")
{
    const std::string page = kvt::fileBytes(fs::path(KVT_SOURCE_DIR) / "docs" / "company-file.md");
    const std::string opening = "```sh\n" + firstLine + "\n";
    const std::size_t start = page.find(opening);
    if (start == std::string::npos) return "";
    const std::size_t from = start + 6;
    return page.substr(from, page.find("```\n", from) - from);
}

class CompanyFileDoc : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir_ / "export");
        fs::permissions(dir_, fs::perms::owner_all);  // the program's runtime folder
        // Run from the top of the source tree, as the page says: it reads docs/schema/. The
        // company's own folder is made under the test's.
        fs::create_directories(dir_ / "docs");
        fs::create_directories(dir_ / "tmp");
        fs::copy(fs::path(KVT_SOURCE_DIR) / "docs" / "schema", dir_ / "docs" / "schema");
        const std::string commands = exampleCommands();
        ASSERT_FALSE(commands.empty()) << "the example is not on the page";
        std::ofstream(dir_ / "example.sh") << commands << "mv \"$acme\" work\n";
        const std::string shell = "cd " + kvt::shellQuote(dir_.string()) + " && TMPDIR=" +
                                  kvt::shellQuote((dir_ / "tmp").string()) + " sh -e example.sh 2>&1";
        ASSERT_EQ(std::system(shell.c_str()), 0) << commands;
        // Nothing of the company is left where the commands ran.
        EXPECT_FALSE(fs::exists(dir_ / "ACME.TPS"));
        EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
    }

    kvt::ProgramResult exportRun(const std::string& before = {})
    {
        return kvt::runProgram(dir_, "X,ACME.TPS,,STP", before + "press ?LOOKUPFILE:2\nfolder " + (dir_ / "export").string() + "\n",
                               "TZ=Australia/Sydney KVTAPP_NOW=2023-07-10T09:00:00");
    }

    void expectAdaExported(const kvt::ProgramResult& r)
    {
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_THAT(r.output, Not(HasSubstr("MESSAGE"))) << r.output;
        const std::string payload = kvt::fileBytes(dir_ / "export" / "STPEXPORT_20230710  900 (1).JSON");
        EXPECT_THAT(payload, HasSubstr("\"PayeeRecordCount\" : 1\r\n"));
        EXPECT_THAT(payload, HasSubstr("\"TotalGross\" :        2480.00,"));
        EXPECT_THAT(payload, HasSubstr("\"TotalPAYG\" :         477.00,"));
        EXPECT_THAT(payload, HasSubstr("\"FamilyName\" : \"Lovelace\""));
        EXPECT_THAT(payload, HasSubstr("\"SumGrossPay\" : 1500.00,"));
        EXPECT_THAT(payload, Not(HasSubstr("Babbage")));
        EXPECT_THAT(payload, HasSubstr("\"CompanyName\" : \"Acme Tiling Pty Ltd\""));
    }

    kvt::TempDir temp_;
    fs::path dir_ = temp_.path();
};

TEST_F(CompanyFileDoc, TheExampleCompanyOpensAndExportsItsValidPayee)
{
    const std::vector<std::string> before = kvt::sortedCompanyDump(dir_ / "work" / "ACME.TPS");
    const kvt::ProgramResult r = exportRun();
    EXPECT_THAT(r.output, HasSubstr("WINDOW open name=\"SingleTouchPayroll_Base\""));
    expectAdaExported(r);
    // The export itself changes nothing stored.
    EXPECT_EQ(kvt::sortedCompanyDump(dir_ / "work" / "ACME.TPS"), before);
}

// The page's run for a machine without a display, as written, with build/ standing for this
// build tree.
TEST_F(CompanyFileDoc, TheOffscreenRunOfThePageExportsWithoutADisplay)
{
    const std::string commands = exampleCommands(
        "mkdir \"$acme/export\" && printf 'press ?LOOKUPFILE:2\\nfolder export\\n' > \"$acme/export.txt\"");
    ASSERT_FALSE(commands.empty()) << "the run is not on the page";
    fs::create_directory_symlink(KVT_BINARY_DIR, dir_ / "build");
    // The company the page made before, in its own folder.
    std::ofstream(dir_ / "offscreen.sh") << "acme=" << kvt::shellQuote((dir_ / "work").string()) << "\n" << commands;
    const kvt::ProgramResult r = kvt::runCommand("cd " + kvt::shellQuote(dir_.string()) +
                                                 " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "
                                                 "KVTAPP_NOW=2023-07-10T09:00:00 TZ=Australia/Sydney sh -e offscreen.sh 2>&1");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("STPEXPORT_20230710  900 (1).JSON")) << r.output;
    const std::string payload = kvt::fileBytes(dir_ / "work" / "export" / "STPEXPORT_20230710  900 (1).JSON");
    EXPECT_THAT(payload, HasSubstr("\"PayeeRecordCount\" : 1\r\n"));
}

TEST_F(CompanyFileDoc, OutOfDatePaidModeTheChangeIsAskedForFirst)
{
    ASSERT_EQ(kvt::runCompanySql(dir_ / "work" / "ACME.TPS",
                                 "UPDATE Preferences SET DISABLEWIZZARDS = 0; UPDATE PaysFile SET SWITCH = ''"),
              "");
    const kvt::ProgramResult r = exportRun("press ?BUTTON1\n");
    EXPECT_THAT(r.output, HasSubstr("WINDOW open name=\"StpMustBeInDatePaid\" title=\"Single Touch Payroll\""));
    expectAdaExported(r);
    EXPECT_EQ(kvt::companyValue(dir_ / "work" / "ACME.TPS", "SELECT DISABLEWIZZARDS FROM Preferences"), "1");
    EXPECT_EQ(kvt::companyValue(dir_ / "work" / "ACME.TPS", "SELECT group_concat(SWITCH, ',') FROM PaysFile"), "D,D");
}

} // namespace
