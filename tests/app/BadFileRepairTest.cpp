// The real program meets a damaged company file: the file is recorded, the next start opens the
// data-file manager, which asks about it, and Fix recovers every row while keeping the damaged
// file beside the repaired one; the job of the command line then runs on the repaired file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

class BadFileRepair : public ::testing::TestWithParam<RepairCase> {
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

} // namespace
