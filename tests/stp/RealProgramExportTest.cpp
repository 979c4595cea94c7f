// The real program exporting a pay run from its STP window, driven by a script with its clock
// fixed: the whole payload file, its exact name, a second export of the same minute appended,
// and the export refused for a payee without TFN dates.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/fs/FileWrite.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/ProgramRunner.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/TempDir.h"

namespace {

using kvt::ProgramResult;
using kvt::runProgram;
using kvt::shellQuote;

using ::testing::HasSubstr;

// Harbour Joinery in date-paid mode with one pay run: Jane Citizen's fortnightly pay of 14 July
// 2020.
std::string company(const std::string& janeTfn)
{
    return R"(
[Preferences]
DISABLEWIZZARDS=1 | COMPANYNAME=Harbour Joinery Pty Ltd | CONTACT_NAME=Mia Chen |
    VESKOFILE=payroll@harbourjoinery.com.au | COMPANYPHONE=(02) 9555-0101 | COMPANYABNNO=51 824 753 556 |
    COMPANYSTREET1=12 Wharf Road | COMPANYTOWN=Balmain | COMPANYSTATE=NSW | COMPANYPC=2041
[StpPayRunParent]
RUNNO=12 | DATERUN=2020-07-14 | DISPLAYSTRING=Pay run 12
[StpPayRun]
ID=1 | RUNNO=12 | EMPNO=1 | PAYTRANSACTIONNO=31 | DATERUN=2020-07-14
[Employee]
NO=1 | SURNAME=Citizen | FIRST_NAME=Jane | OTHERNAME=Mary | DOB=1985-03-14 | STREET1=3 Cameron Street |
    CITY=Birchgrove | STATE=NSW | PC=2041 | PHSTD=02 | PHONE=9810 1234 | STARTED=2019-03-01 |
    EMAILADDRESS=jane.citizen@example.com | TAXFILENO=876543210 | EMPSTATUS=Active | PAYPERIOD=Fortnightly)" +
           janeTfn + R"(
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=31 | DATE=2020-07-14 | DATEPAID=2020-07-14 | SWITCH=D | GROSS=2500 | TAX=512 |
    PAYRUNNO=12
)";
}

class RealProgramExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir_ / "work");
        std::filesystem::create_directories(dir_ / "export");
    }

    using Run = ProgramResult;

    // Runs the STP job at `now` (local time in Sydney), exporting into `folder` (the export
    // folder unless given).
    Run exportAt(const std::string& now, const std::string& extraScript = {}, std::filesystem::path folder = {})
    {
        if (folder.empty()) folder = dir_ / "export";
        const std::string script = "press ?LOOKUPFILE:2\nfolder " + folder.string() + "\n" + extraScript;
        return runProgram(dir_, "X,Company.tps,,STP", script, "TZ=Australia/Sydney KVTAPP_NOW=" + now);
    }

    kvt::TempDir temp_;
    std::filesystem::path dir_ = temp_.path();
};

TEST_F(RealProgramExport, APayRunIsWrittenWholeAndASecondExportOfTheMinuteIsAppended)
{
    kvt::buildCompany(company(""), dir_ / "work" / "Company.tps");
    const auto file = dir_ / "export" / "STPEXPORT_20200715  907 (12).JSON";
    const std::string expected =
        kvt::fileBytes(std::filesystem::path(KVT_SOURCE_DIR) / "tests/stp/expected/real-program-pay-run.json");

    const Run first = exportAt("2020-07-15T09:07:00");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_THAT(first.output, HasSubstr("WINDOW close name=\"SingleTouchPayroll_Base\""));
    ASSERT_TRUE(std::filesystem::exists(file)) << first.output;
    EXPECT_EQ(kvt::fileBytes(file), expected);
    const std::string command = "python3 -m json.tool " + shellQuote(file.string()) + " > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << "python3 -m json.tool refused " << file;

    // 59 seconds later: the same file, with a document generated 59 seconds later.
    const Run second = exportAt("2020-07-15T09:07:59");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    std::string later = expected;
    const std::string generated = "\"GeneratedTime\" : \"2020-07-14T23:07:00+00:00\"";
    ASSERT_NE(later.find(generated), std::string::npos);
    later.replace(later.find(generated), generated.size(), "\"GeneratedTime\" : \"2020-07-14T23:07:59+00:00\"");
    EXPECT_EQ(kvt::fileBytes(file), expected + later);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "export"), {}), 1);
}

// An export of the same minute appends to a file another program holds locked (flock -s, as a
// backup or an editor may): the wait is bounded, one message says why nothing was exported, and
// the file stays as it was.
TEST_F(RealProgramExport, APayloadFileAnotherProgramHoldsIsLeftAsItWasWithOneMessage)
{
    kvt::buildCompany(company(""), dir_ / "work" / "Company.tps");
    const auto file = dir_ / "export" / "STPEXPORT_20200715  907 (12).JSON";
    ASSERT_EQ(exportAt("2020-07-15T09:07:00").exitCode, 0);
    const std::string before = kvt::fileBytes(file);
    const int held = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_SH), 0);

    const Run r = exportAt("2020-07-15T09:07:30", "answer \"Export Error\" Ok\nclose\n");
    ::close(held);

    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(kvt::messageCount(r.output), 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("text=\"Another program holds the STP export file|" + file.string() +
                                    "|so nothing has been exported."));
    EXPECT_EQ(kvt::fileBytes(file), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_ / "export"), {}), 1);
}

// A run killed while it wrote its payload left its temporary file, tax file numbers and all: the
// next export in that folder takes it away, and leaves another machine's as it is.
TEST_F(RealProgramExport, TemporaryFilesOfRunsThatAreOverAreRemovedFromTheExportFolder)
{
    kvt::buildCompany(company(""), dir_ / "work" / "Company.tps");
    kvt::TemporaryOwner killed = kvt::thisRun();
    std::ifstream("/proc/sys/kernel/pid_max") >> killed.pid;
    ++killed.pid;
    kvt::TemporaryOwner elsewhere = killed;
    elsewhere.machine[0] = elsewhere.machine[0] == 'a' ? 'b' : 'a';
    const auto left = dir_ / "export" / kvt::temporaryFileName(killed, 1, 42);
    const auto theirs = dir_ / "export" / kvt::temporaryFileName(elsewhere, 1, 43);
    std::ofstream(left) << "{ \"PayeeTFN\" : \"876543210\"";
    std::ofstream(theirs) << "{";

    ASSERT_EQ(exportAt("2020-07-15T09:07:00").exitCode, 0);

    EXPECT_FALSE(std::filesystem::exists(left));
    EXPECT_TRUE(std::filesystem::exists(theirs));
    EXPECT_TRUE(std::filesystem::exists(dir_ / "export" / "STPEXPORT_20200715  907 (12).JSON"));
}

TEST_F(RealProgramExport, APayeeWithoutTfnDatesStopsTheExportWithTheWarning)
{
    kvt::buildCompany(company(" | TFNYESNO=1 | TFNDATE=2019-03-01"), dir_ / "work" / "Company.tps");
    const Run r = exportAt("2020-07-15T09:07:00", "press ?CLOSE\n");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_THAT(r.output, HasSubstr("WINDOW open name=\"NaughtyTfnError\""));
    EXPECT_THAT(r.output, HasSubstr("WINDOW close name=\"SingleTouchPayroll_Base\""));
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "export")) << r.output;
}

// The chosen folder is used whole, however long its name: cut to 250 characters, this one would
// name its parent.
TEST_F(RealProgramExport, AFolderWithALongNameGetsThePayloadItself)
{
    kvt::buildCompany(company(""), dir_ / "work" / "Company.tps");
    const std::string base = (dir_ / "export").string() + "/";
    const std::filesystem::path parent = base + std::string(249 - base.size(), 'p');
    const std::filesystem::path chosen = parent / "stp1";
    ASSERT_EQ(chosen.string().size(), 254u);
    std::filesystem::create_directories(chosen);

    const Run r = exportAt("2020-07-15T09:07:00", {}, chosen);

    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(kvt::fileBytes(chosen / "STPEXPORT_20200715  907 (12).JSON"),
              kvt::fileBytes(std::filesystem::path(KVT_SOURCE_DIR) / "tests/stp/expected/real-program-pay-run.json"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(parent), {}), 1) << "only the chosen folder";
}

// A pipe or a link at the payload's name: the export says it could not write the file, the
// window closes, and neither the pipe nor what the link points to gets anything.
TEST_F(RealProgramExport, APipeOrALinkAtThePayloadsNameIsNeverWritten)
{
    kvt::buildCompany(company(""), dir_ / "work" / "Company.tps");
    const auto file = dir_ / "export" / "STPEXPORT_20200715  907 (12).JSON";
    const auto outside = dir_ / "outside.JSON";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {"pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "Cannot open: a pipe stands at that name"},
        {"link", [&] {
             std::ofstream(outside) << "{}";
             std::filesystem::create_symlink(outside, file);
         },
         "Cannot open: a link stands at that name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(file);
        c.make();

        // The window stays for another try; the user closes it.
        const Run r = exportAt("2020-07-15T09:07:00", "answer \"Export Error\" Ok\nclose\n");

        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_THAT(r.output, HasSubstr("MESSAGE caption=\"Export Error\" icon=Hand buttons=Ok text=\"The STP export "
                                        "file could not be written:|" + file.string() + "|" + c.reason + "\""));
        EXPECT_THAT(r.output, HasSubstr("WINDOW close name=\"SingleTouchPayroll_Base\""));
    }
    EXPECT_EQ(kvt::fileBytes(outside), "{}");
}

// The program's settings file and the shared one are a folder and a pipe: both read as empty
// settings, each said once on standard error, and the export goes ahead with an empty product
// key.
TEST_F(RealProgramExport, SettingsThatAreNoFilesReadAsDefaults)
{
    kvt::buildCompany(company(""), dir_ / "work" / "Company.tps");
    std::filesystem::create_directories(dir_ / "work" / "KVTAPP.INI");
    std::filesystem::create_directories(dir_ / "Data");
    ASSERT_EQ(::mkfifo((dir_ / "Data" / "Settings.Ini").c_str(), 0600), 0);

    const Run r = exportAt("2020-07-15T09:07:00");

    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(kvt::fileBytes(dir_ / "export" / "STPEXPORT_20200715  907 (12).JSON"),
              kvt::fileBytes(std::filesystem::path(KVT_SOURCE_DIR) / "tests/stp/expected/real-program-pay-run.json"));
    for (const auto& [file, reason] : {std::pair{dir_ / "work" / "KVTAPP.INI", "a folder stands at that name"},
                                       std::pair{dir_ / "Data" / "Settings.Ini", "a pipe stands at that name"}}) {
        const std::string line = "KVTAPP: settings file " + file.string() + " cannot be read (" + reason +
                                 "); its defaults are used\n";
        const auto at = r.output.find(line);
        EXPECT_NE(at, std::string::npos) << line << r.output;
        EXPECT_EQ(r.output.find(line, at + 1), std::string::npos) << "said once: " << line;
    }
}

} // namespace
