// The real program meets a damaged company file: the file is recorded, the next start opens the
// data-file manager, which asks about it, and Fix recovers every row while keeping the damaged
// file beside the repaired one; the job of the command line then runs on the repaired file. A Fix
// that loses rows says which and how many and ends the run with exit status 1; one stopped part
// way leaves the company file at its name, and the next start settles what it left; a file
// another program holds is not repaired.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <thread>

#include "platform/ini/IniFile.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/ProgramRunner.h"
#include "tests/fixtures/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kCompany = "HARBOURSIDE.TPS";
constexpr const char* kRecorded = "[kvtapp]\r\nBadFile=HARBOURSIDE.TPS\\!PaysFile\r\n";

struct RepairCase {
    const char* what;
    const char* script;   // the second start, from the question on
    bool repaired;
    const char* entryAfter;
};

void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.what; }

class SampleCopy : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir_ / "work");
        fs::permissions(dir_, fs::perms::owner_all);
        for (const char* file : {kCompany, "QCompany.TPS", "QBanCode.TPS"})
            fs::copy_file(fs::path(KVT_BINARY_DIR) / "sample" / file, dir_ / "work" / file);
    }
    kvt::TempDir temp_;
    fs::path dir_ = temp_.path();
    fs::path company_ = dir_ / "work" / kCompany;
};

class BadFileRepair : public SampleCopy, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(BadFileRepair, TheDamagedFileIsRecordedAndTheNextStartOffersToFixIt)
{
    const RepairCase& c = GetParam();
    const std::vector<std::string> sound = kvt::sortedCompanyDump(company_);
    ASSERT_EQ(kvt::damagePage(company_, "PaysFile_BY_TRANSACTION"), "");
    const std::string damaged = kvt::fileBytes(company_);

    // The job meets the damaged page: it stops, and the file is recorded.
    kvt::ProgramResult r = kvt::runProgram(dir_, std::string("X,") + kCompany + ",,STP", "answer \"Company Data Error\" Ok\n");
    ASSERT_EQ(r.exitCode, 1) << r.output;
    ASSERT_EQ(kvt::fileBytes(dir_ / "work" / "fm3.ini"), kRecorded);

    // The next start: the manager first, over the company the command line names, then the job
    // (none, where the file stays damaged, so that only the manager touches the entry).
    r = kvt::runProgram(dir_, c.repaired ? std::string("X,") + kCompany + ",,,,,,RESC" : std::string(), c.script);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("WINDOW open name=\"RuntimeFileManager\" title=\"Runtime File Manager\"\n"
                                    "MESSAGE caption=\"Warning\" icon=Information buttons=Yes,No default=Yes text=\"Warning "
                                    ": The program may have crashed attempting to open the file HARBOURSIDE.TPS\\\\!PaysFile. "
                                    "Do you wish to have the program attempt to fix the file ? \"\n"));
    EXPECT_EQ(kvt::iniGet((dir_ / "work" / "fm3.ini").string(), "kvtapp", "BadFile"), c.entryAfter);
    if (c.repaired) {
        EXPECT_THAT(r.output, HasSubstr("WINDOW close name=\"RuntimeFileManager\"\nWINDOW open name=\"Dispatch_CommandLine\""));
        EXPECT_THAT(r.output, HasSubstr("text=\"The file HARBOURSIDE.TPS has been repaired. The damaged file has been kept "
                                        "as HARBOURSIDE.TPS.damaged beside it.\""));
        EXPECT_EQ(kvt::sortedCompanyDump(company_), sound);
        EXPECT_EQ(kvt::companyValue(company_, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(kvt::fileBytes(dir_ / "work" / "HARBOURSIDE.TPS.damaged"), damaged);
        EXPECT_THAT(r.output, Not(HasSubstr("Company Data Error")));
    } else {
        EXPECT_EQ(kvt::fileBytes(company_), damaged);
        EXPECT_FALSE(fs::exists(dir_ / "work" / "HARBOURSIDE.TPS.damaged"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, BadFileRepair,
    ::testing::Values(
        RepairCase{"fixed",
                   "answer \"Warning\" Yes\nanswer \"Information\" Ok\n"
                   "accept ?LISTQUEUE 20\npress ?FIX\nanswer \"Warning\" Yes\nanswer \"Information\" Ok\npress ?DONE\n",
                   true, ""},
        RepairCase{"declined", "answer \"Warning\" No\npress ?DONE\n", false, ""},
        RepairCase{"agreed but closed before the fix",
                   "answer \"Warning\" Yes\nanswer \"Information\" Ok\npress ?DONE\n", false,
                   "HARBOURSIDE.TPS\\!PaysFile"},
        RepairCase{"the multi-table warning refused",
                   "answer \"Warning\" Yes\nanswer \"Information\" Ok\n"
                   "accept ?LISTQUEUE 20\npress ?FIX\nanswer \"Warning\" No\npress ?DONE\n",
                   false, "HARBOURSIDE.TPS\\!PaysFile"}),
    [](const auto& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// The second start's answers from the question about the recorded file through a Fix of the pays
// that loses rows, then Close.
constexpr const char* kFixThePays = "answer \"Warning\" Yes\nanswer \"Information\" Ok\n"
                                    "accept ?LISTQUEUE 20\npress ?FIX\nanswer \"Warning\" Yes\nanswer \"Warning\" Ok\n"
                                    "press ?DONE\n";

std::string count(const fs::path& file, const std::string& table)
{
    return kvt::companyValue(file, "SELECT count(*) FROM " + table);
}

std::string sampleFile() { return (fs::path(KVT_BINARY_DIR) / "sample" / kCompany).string(); }

// What a Fix that lost the rows of a page of pays says: the table and its rows before and after,
// what to check before the next report, and the kept file; never that the file is repaired.
std::string lossText(const fs::path& company)
{
    const long before = std::stol(count(sampleFile(), "PaysFile")), after = std::stol(count(company, "PaysFile"));
    return "The file HARBOURSIDE.TPS has been rebuilt from what could still be read, but not all of it was recovered:|"
           "PaysFile: " + std::to_string(before) + " rows before the repair, " + std::to_string(after) + " after: " +
           std::to_string(before - after) + " rows lost|The figures of these tables must be checked against a backup "
           "before the next tax-office report. The damaged file has been kept as HARBOURSIDE.TPS.damaged beside it.";
}

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

const std::set<std::string> kRepairedFolder{kCompany, "HARBOURSIDE.TPS.damaged", "QBanCode.TPS", "QCompany.TPS", "fm3.ini"};

// A page of the pays overwritten: Fix names the table and the rows lost in its closing message and
// on standard error, the job of the command line still runs, and the run's exit status is 1.
TEST_F(SampleCopy, APageOfPaysLostIsNamedWithItsRowsAndTheRunEndsWithStatusOne)
{
    ASSERT_EQ(kvt::damagePage(company_, "PaysFile"), "");
    const std::string damaged = kvt::fileBytes(company_);
    std::ofstream(dir_ / "work" / "fm3.ini") << kRecorded;

    const kvt::ProgramResult r = kvt::runProgram(dir_, std::string("X,") + kCompany + ",,,,,,RESC", kFixThePays);

    EXPECT_EQ(r.exitCode, 1) << r.output;
    ASSERT_LT(std::stol(count(company_, "PaysFile")), std::stol(count(sampleFile(), "PaysFile")));
    const std::string told = lossText(company_);
    EXPECT_THAT(r.output, HasSubstr("MESSAGE caption=\"Warning\" icon=Exclamation buttons=Ok text=\"" + told + "\""));
    std::string echoed = "kvtapp: " + told;
    for (std::size_t at = echoed.find('|'); at != std::string::npos; at = echoed.find('|', at)) echoed.replace(at, 1, "\nkvtapp: ");
    EXPECT_THAT(r.output, HasSubstr(echoed + "\n"));
    EXPECT_THAT(r.output, Not(HasSubstr("has been repaired")));
    EXPECT_THAT(r.output, HasSubstr("WINDOW close name=\"RuntimeFileManager\"\nWINDOW open name=\"Dispatch_CommandLine\""));
    EXPECT_THAT(r.output, Not(HasSubstr("Company Data Error")));
    EXPECT_EQ(kvt::fileBytes(dir_ / "work" / "HARBOURSIDE.TPS.damaged"), damaged);
    EXPECT_EQ(namesIn(dir_ / "work"), kRepairedFolder);
}

struct DamageCase {
    const char* what;
    kvt::PageDamage how;
    bool complete;  // every pay kept
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.what; }

class DamagedPays : public SampleCopy, public ::testing::WithParamInterface<DamageCase> {};

// The pays' root page overwritten: SQLite's recovery reads every leaf page left, Fix puts the pays
// back into PaysFile and says how many came back that way. A leaf page whose cell count was
// lowered hides pays from the table's own walk, not from its indexes: Fix names them as lost and
// the run ends with status 1.
TEST_P(DamagedPays, FixKeepsWhatThePagesHoldAndNamesWhatItLost)
{
    const DamageCase& c = GetParam();
    const std::vector<std::string> sound = kvt::sortedCompanyDump(company_);
    const std::string pays = count(company_, "PaysFile");
    int hidden = 0;
    ASSERT_EQ(kvt::damageTree(company_, "PaysFile", c.how, &hidden), "");
    std::ofstream(dir_ / "work" / "fm3.ini") << kRecorded;
    const std::string closing = c.complete ? "answer \"Information\" Ok\n" : "answer \"Warning\" Ok\n";

    const kvt::ProgramResult r = kvt::runProgram(
        dir_, std::string("X,") + kCompany + ",,,,,,RESC",
        "answer \"Warning\" Yes\nanswer \"Information\" Ok\naccept ?LISTQUEUE 20\npress ?FIX\nanswer \"Warning\" Yes\n" +
            closing + "press ?DONE\n");

    const std::string kept = "The damaged file has been kept as HARBOURSIDE.TPS.damaged beside it.";
    if (c.complete) {
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_THAT(r.output, HasSubstr("text=\"The file HARBOURSIDE.TPS has been repaired:|PaysFile: " + pays +
                                        " rows before the repair, " + pays + " after; " + pays +
                                        " of them came back without their table and were put back into it by their "
                                        "fields|" + kept + "\""));
        EXPECT_EQ(kvt::sortedCompanyDump(company_), sound);
    } else {
        EXPECT_EQ(r.exitCode, 1) << r.output;
        ASSERT_GT(hidden, 0);
        EXPECT_THAT(r.output, HasSubstr("text=\"The file HARBOURSIDE.TPS has been rebuilt from what could still be "
                                        "read, but not all of it was recovered:|PaysFile: " + pays +
                                        " rows before the repair, " + std::to_string(std::stol(pays) - hidden) +
                                        " after: " + std::to_string(hidden) + " rows lost|"));
    }
    EXPECT_EQ(namesIn(dir_ / "work"), kRepairedFolder);
}

INSTANTIATE_TEST_SUITE_P(Damage, DamagedPays,
                         ::testing::Values(DamageCase{"root page overwritten", kvt::PageDamage::RootOverwritten, true},
                                           DamageCase{"leaf cells lowered", kvt::PageDamage::LeafCellsLowered, false}),
                         [](const auto& info) { return info.param.complete ? "root" : "leaf"; });

// A folder planted beside the company file that looks like a repair's, naming the company file
// itself as the damaged file's kept name, beside a second link of it and the manager's entry:
// nothing is removed, the start names the folder once, and the company file is as it was.
TEST_F(SampleCopy, APlantedWorkFolderLeavesTheCompanyFileAsItWas)
{
    const fs::path planted = dir_ / "work" / ".HARBOURSIDE.TPS.fix-abc123";
    fs::create_directory(planted);
    fs::permissions(planted, fs::perms::owner_all, fs::perm_options::replace);
    std::ofstream(planted / "kept-as") << kCompany;
    std::ofstream(planted / "record") << "kvtapp repair record 1\ncompany 1 2 3 4 5\nkept-as " << kCompany
                                      << "\nrepaired 1 2 " << std::string(64, 'a') << "\ncomplete 1\nreport \nend\n";
    fs::create_hard_link(company_, dir_ / "backup.TPS");
    std::ofstream(dir_ / "work" / "fm3.ini") << kRecorded;
    const std::string before = kvt::fileBytes(company_);

    const kvt::ProgramResult r = kvt::runProgram(dir_, std::string("X,") + kCompany + ",,,,,,RESC",
                                                 "answer \"Warning\" Ok\nanswer \"Warning\" No\npress ?DONE\n");

    EXPECT_EQ(r.exitCode, 0) << r.output;
    const std::string left = "Left as it was: the folder .HARBOURSIDE.TPS.fix-abc123 beside the file HARBOURSIDE.TPS";
    EXPECT_THAT(r.output, HasSubstr("MESSAGE caption=\"Warning\" icon=Exclamation buttons=Ok text=\"" + left));
    const std::string shown = "text=\"" + left;
    EXPECT_EQ(r.output.find(shown), r.output.rfind(shown)) << r.output;
    EXPECT_EQ(kvt::fileBytes(company_), before);
    EXPECT_TRUE(fs::equivalent(company_, dir_ / "backup.TPS"));
    EXPECT_TRUE(fs::exists(planted / "kept-as"));
}

struct StopCase {
    const char* what;
    const char* step;        // where the repair is killed
    bool nameHoldsRepaired;  // else the damaged file, as it was
    const char* told;        // how the next start begins, or "" when it says nothing of the stop
    const char* script;      // the next start's answers after that
    int exitCode = 1;        // of the next start
};

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.what; }

class StoppedRepair : public SampleCopy, public ::testing::WithParamInterface<StopCase> {};

// A repair killed at any step leaves a readable company file at the company's name; the next
// start opens it, settles what the repair left (telling what it settled) and the file is then
// repaired once, with one kept damaged file and no work folder left.
TEST_P(StoppedRepair, TheNameHoldsTheCompanyFileAndTheNextStartSettlesWhatWasLeft)
{
    const StopCase& c = GetParam();
    ASSERT_EQ(kvt::damagePage(company_, "PaysFile"), "");
    const std::string damaged = kvt::fileBytes(company_);
    std::ofstream(dir_ / "work" / "fm3.ini") << kRecorded;
    const std::string employees = count(sampleFile(), "Employee");

    const kvt::ProgramResult killed = kvt::runCommand(kvt::shellQuote(std::string(KVT_BINARY_DIR) + "/tests/app/kvt_stop_repair") +
                                                      " " + kvt::shellQuote(company_.string()) + " " + c.step + " 2>&1");
    ASSERT_EQ(killed.exitCode, 128 + SIGKILL) << killed.output;  // as the shell reports a kill
    if (std::string(c.step).rfind("cleanup-", 0) == 0) {
        EXPECT_THAT(killed.output, HasSubstr(lossText(company_) + "\n"));
    }
    EXPECT_EQ(count(company_, "Employee"), employees);
    if (c.nameHoldsRepaired) {
        EXPECT_EQ(kvt::companyValue(company_, "PRAGMA integrity_check"), "ok");
    } else {
        EXPECT_EQ(kvt::fileBytes(company_), damaged);
    }

    const std::string told = std::string(c.told) == "lost" ? "A repair of the file HARBOURSIDE.TPS was stopped after the "
                                                             "repaired file took its place. " + lossText(company_)
                                                           : c.told;
    const kvt::ProgramResult r = kvt::runProgram(dir_, std::string("X,") + kCompany + ",,,,,,RESC",
                                                 (told.empty() ? "" : "answer \"Warning\" Ok\n") + std::string(c.script));

    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    if (told.empty()) {
        EXPECT_THAT(r.output, Not(HasSubstr("was stopped")));
    } else {
        EXPECT_THAT(r.output, HasSubstr("MESSAGE caption=\"Warning\" icon=Exclamation buttons=Ok text=\"" + told + "\""));
    }
    EXPECT_EQ(kvt::companyValue(company_, "PRAGMA integrity_check"), "ok");
    EXPECT_EQ(kvt::fileBytes(dir_ / "work" / "HARBOURSIDE.TPS.damaged"), damaged);
    EXPECT_EQ(namesIn(dir_ / "work"), kRepairedFolder);
    EXPECT_THAT(r.output, HasSubstr("WINDOW open name=\"Dispatch_CommandLine\""));
    EXPECT_THAT(r.output, Not(HasSubstr("Company Data Error")));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, StoppedRepair,
    ::testing::Values(StopCase{"before the set-aside", "set-aside", false, "", kFixThePays},
                      StopCase{"between the set-aside and the rename", "put-in-place", false,
                               "A repair of the file HARBOURSIDE.TPS was stopped before the repaired file took its "
                               "place: the file is as it was before the repair, and must be fixed again.",
                               kFixThePays},
                      StopCase{"after the rename", "after", true, "lost", "answer \"Warning\" No\npress ?DONE\n"},
                      StopCase{"while the user is told", "telling", true, "lost", "answer \"Warning\" No\npress ?DONE\n"},
                      StopCase{"while the work folder goes, its record left", "cleanup-1", true, "lost",
                               "answer \"Warning\" No\npress ?DONE\n"},
                      // The user was told; the entry that brings the manager up goes last.
                      StopCase{"once the work folder has gone", "cleanup-2", true, "",
                               "answer \"Warning\" No\npress ?DONE\n", 0}),
    [](const auto& info) {
        std::string name = info.param.step;
        for (char& ch : name) ch = ch == '-' ? '_' : ch;
        return name;
    });

// A start that does not open the manager still settles a stopped repair, first of all: the
// company file's second name goes before the job reads the file.
TEST_F(SampleCopy, AStartWithoutTheManagerSettlesAStoppedRepairBeforeTheJob)
{
    ASSERT_EQ(kvt::damagePage(company_, "PaysFile_BY_TRANSACTION"), "");
    const std::string damaged = kvt::fileBytes(company_);
    const kvt::ProgramResult killed = kvt::runCommand(kvt::shellQuote(std::string(KVT_BINARY_DIR) + "/tests/app/kvt_stop_repair") +
                                                      " " + kvt::shellQuote(company_.string()) + " put-in-place 2>&1");
    ASSERT_EQ(killed.exitCode, 128 + SIGKILL) << killed.output;
    ASSERT_TRUE(fs::exists(dir_ / "work" / "HARBOURSIDE.TPS.damaged"));

    const kvt::ProgramResult r = kvt::runProgram(dir_, std::string("X,") + kCompany + ",,,,,,RESC",
                                                 "answer \"Warning\" Ok\nanswer \"Company Data Error\" Ok\n");

    EXPECT_EQ(r.output.find("MESSAGE"), r.output.find("MESSAGE caption=\"Warning\" icon=Exclamation buttons=Ok text=\"A "
                                                      "repair of the file HARBOURSIDE.TPS was stopped before the repaired "
                                                      "file took its place"))
        << r.output;
    EXPECT_LT(r.output.find("was stopped"), r.output.find("WINDOW open name=\"Dispatch_CommandLine\"")) << r.output;
    EXPECT_EQ(kvt::fileBytes(company_), damaged);
    EXPECT_FALSE(fs::exists(dir_ / "work" / "HARBOURSIDE.TPS.damaged"));
}

// Another program reading the company file when Fix starts keeps it: Fix waits for it a while,
// then says why it did not repair the file, which stays as it was.
TEST_F(SampleCopy, AFileAnotherProgramHoldsIsNotRepaired)
{
    ASSERT_EQ(kvt::damagePage(company_, "PaysFile_BY_TRANSACTION"), "");
    const std::string damaged = kvt::fileBytes(company_);
    std::ofstream(dir_ / "work" / "fm3.ini") << kRecorded;
    const fs::path holding = dir_ / "holding";
    FILE* shell = ::popen(("sqlite3 " + kvt::shellQuote(company_.string()) + " > /dev/null 2>&1").c_str(), "w");
    ASSERT_NE(shell, nullptr);
    std::fputs(("BEGIN;\nSELECT count(*) FROM Employee;\n.system touch " + kvt::shellQuote(holding.string()) + "\n").c_str(),
               shell);
    std::fflush(shell);
    // The shell holds the file from its read until COMMIT; the mark says it has read.
    for (auto limit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
         !fs::exists(holding) && std::chrono::steady_clock::now() < limit;)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(holding));

    const kvt::ProgramResult r = kvt::runProgram(
        dir_, std::string("X,") + kCompany + ",,,,,,RESC",
        "answer \"Warning\" Yes\nanswer \"Information\" Ok\naccept ?LISTQUEUE 20\npress ?FIX\nanswer \"Warning\" Yes\n"
        "answer \"Error\" Ok\npress ?DONE\nanswer \"Company Data Error\" Ok\n");
    std::fputs("COMMIT;\n", shell);
    ::pclose(shell);

    EXPECT_THAT(r.output, HasSubstr("text=\"The file HARBOURSIDE.TPS could not be repaired: another program is using it, "
                                    "and did not let go of it within 5 seconds; close the payroll program and every "
                                    "other program that has the file open, then try again. It has been left as it was.\""));
    EXPECT_EQ(kvt::fileBytes(company_), damaged);
    EXPECT_EQ(namesIn(dir_ / "work"), (std::set<std::string>{kCompany, "QBanCode.TPS", "QCompany.TPS", "fm3.ini"}));
}

} // namespace
