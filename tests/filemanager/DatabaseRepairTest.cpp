// Fix on one database file: a healthy file is left alone, a damaged one is recovered with the
// damaged file kept beside it, a step that fails leaves the file where and as it was, and no
// work file outlives the repair or a repair that was killed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "filemanager/DatabaseRepair.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> namesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

fs::perms permsOf(const fs::path& p) { return fs::symlink_status(p).permissions() & fs::perms::mask; }

struct RepairCase {
    const char* what;
    bool damaged;        // an index page damaged
    const char* text;    // written over the file instead, or nullptr
    int failingMove;     // the move (1: setting the damaged file aside, 2: putting the new one in) that fails, or 0
    bool repaired;
    bool healthy;
    const char* why;     // part of the reason it was not repaired
};

void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.what; }

class Repair : public ::testing::TestWithParam<RepairCase> {
protected:
    void SetUp() override
    {
        std::ofstream(file_).flush();  // an empty file is an empty database
        ASSERT_EQ(kvt::runCompanySql(file_, "CREATE TABLE Pays (RecordNo INTEGER PRIMARY KEY, EMP INTEGER, GROSS INTEGER);"
                                            "CREATE INDEX Pays_BY_EMP ON Pays (EMP, GROSS);"
                                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                            "INSERT INTO Pays (EMP, GROSS) SELECT i % 97, i * 100 FROM n;"),
                  "");
        fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        sound_ = kvt::sortedCompanyDump(file_);
    }
    kvt::TempDir temp_;
    fs::path file_ = temp_ / "ACME.TPS";
    std::vector<std::string> sound_;
};

TEST_P(Repair, LeavesTheFileWholeAndNoWorkFileBehind)
{
    const RepairCase& c = GetParam();
    if (c.damaged) {
        ASSERT_EQ(kvt::damagePage(file_, "Pays_BY_EMP"), "");
    }
    if (c.text) std::ofstream(file_, std::ios::binary | std::ios::trunc) << c.text;
    const std::string before = kvt::fileBytes(file_);

    int moves = 0;
    fs::perms folder = fs::perms::none, script = fs::perms::none;
    const kvt::RepairResult result = kvt::repairDatabase(file_, [&](const fs::path& from, const fs::path& to) {
        for (const fs::directory_entry& e : fs::directory_iterator(temp_.path()))
            if (e.path().filename().string().rfind(".ACME.TPS.fix-", 0) == 0) {
                folder = permsOf(e.path());
                script = permsOf(e.path() / "ACME.TPS.recover.sql");
            }
        if (++moves == c.failingMove) return std::make_error_code(std::errc::permission_denied);
        return kvt::moveWithoutReplacing(from, to);
    });

    EXPECT_EQ(result.repaired, c.repaired) << result.why;
    EXPECT_EQ(result.healthy, c.healthy) << result.why;
    EXPECT_NE(result.why.find(c.why), std::string::npos) << result.why;
    if (c.repaired) {
        EXPECT_EQ(kvt::sortedCompanyDump(file_), sound_);
        EXPECT_EQ(kvt::companyValue(file_, "PRAGMA integrity_check"), "ok");
        EXPECT_EQ(result.keptAs, temp_ / "ACME.TPS.damaged");
        EXPECT_EQ(kvt::fileBytes(temp_ / "ACME.TPS.damaged"), before);
        EXPECT_EQ(permsOf(file_), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        EXPECT_EQ(namesIn(temp_.path()), (std::set<std::string>{"ACME.TPS", "ACME.TPS.damaged"}));
    } else {
        EXPECT_EQ(kvt::fileBytes(file_), before);
        EXPECT_EQ(namesIn(temp_.path()), (std::set<std::string>{"ACME.TPS"}));
    }
    if (moves > 0) {
        EXPECT_EQ(folder, fs::perms::owner_all);
        EXPECT_EQ(script, fs::perms::owner_read | fs::perms::owner_write);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Repair,
    ::testing::Values(RepairCase{"healthy", false, nullptr, 0, false, true, ""},
                      RepairCase{"damaged", true, nullptr, 0, true, false, ""},
                      RepairCase{"not a database", false, "Payroll notes\n", 0, false, false,
                                 "not one table could be read from it: it may not be a company data file at all"},
                      RepairCase{"the damaged file cannot be set aside", true, nullptr, 1, false, false,
                                 "the damaged file could not be set aside (Permission denied)"},
                      RepairCase{"the repaired file cannot take its place", true, nullptr, 2, false, false,
                                 "the repaired file could not take its place (Permission denied)"}),
    [](const auto& info) { return std::to_string(info.index); });

// A killed repair's work folder and the work files earlier repairs left beside the file go; a
// repair still at work keeps its folder, and nothing else beside the file is touched, nor what a
// link leads to.
TEST(RepairLeftovers, OnlyWhatKilledRepairsLeftIsRemoved)
{
    kvt::TempDir temp;
    const fs::path file = temp / "ACME.TPS";
    auto write = [](const fs::path& p) { std::ofstream(p) << "INSERT INTO Employee VALUES (1, 'Ada');\n"; };
    write(file);
    for (const char* folder : {".ACME.TPS.fix-killed", ".ACME.TPS.fix-atwork", ".OTHER.TPS.fix-killed", "elsewhere"}) {
        fs::create_directory(temp / folder);
        write(temp / folder / "ACME.TPS.recover.sql");
    }
    fs::create_directory_symlink(temp / "elsewhere", temp / ".ACME.TPS.fix-link");
    for (const char* name : {"ACME.TPS.recover.sql", "ACME.TPS.recover.sql2", "ACME.TPS.repaired", "ACME.TPS.damaged",
                             "ACME.TPS.recover.sql.txt"})
        write(temp / name);
    const int atWork = ::open((temp / ".ACME.TPS.fix-atwork").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(atWork, LOCK_EX | LOCK_NB), 0);

    kvt::removeRepairLeftovers(file);
    ::close(atWork);

    EXPECT_EQ(namesIn(temp.path()), (std::set<std::string>{"ACME.TPS", ".ACME.TPS.fix-atwork", ".OTHER.TPS.fix-killed",
                                                            "elsewhere", ".ACME.TPS.fix-link", "ACME.TPS.damaged",
                                                            "ACME.TPS.recover.sql.txt"}));
    EXPECT_TRUE(fs::exists(temp / "elsewhere" / "ACME.TPS.recover.sql"));
    EXPECT_TRUE(fs::exists(temp / ".ACME.TPS.fix-atwork" / "ACME.TPS.recover.sql"));
}

} // namespace
