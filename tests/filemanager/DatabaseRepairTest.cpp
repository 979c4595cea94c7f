// Fix on one database file: a healthy file is left alone, a damaged one is recovered with the
// damaged file kept beside it, the file's name holds the damaged file until the repaired one
// takes it, a step that fails leaves the file where and as it was, no other connection's write is
// lost, and no work file outlives the repair or a repair that was killed.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "filemanager/DatabaseRepair.h"
#include "filemanager/StoppedRepair.h"
#include "platform/fs/FileWrite.h"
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

// A recovery program that misbehaves as `lines` say; what the lines leave to it is done by the
// real one. `damaged` is copied for the lines.
class RecoveryProgram {
public:
    RecoveryProgram(const std::string& lines, const fs::path& damaged)
    {
        fs::copy_file(damaged, folder_ / "damaged");
        std::ofstream(path()) << "#!/bin/sh\nREAL='" << kvt::recoveryProgram() << "'\nDAMAGED='"
                              << (folder_ / "damaged").string() << "'\n" << lines << "\nexec \"$REAL\" \"$@\"\n";
        fs::permissions(path(), fs::perms::owner_all);
    }
    std::string path() const { return (folder_ / "sqlite3").string(); }

private:
    kvt::TempDir folder_{"recovery-program"};
};

struct RepairCase {
    const char* what;
    bool damaged;        // an index page damaged
    const char* text;    // written over the file instead, or nullptr
    int failingMove;     // the move (1: setting the damaged file aside, 2: putting the new one in) that fails, or 0
    bool repaired;
    bool healthy;
    const char* why;     // part of the reason it was not repaired
    const char* then = nullptr;  // SQL run on the file once it is damaged
    // Shell lines run first by a sqlite3 found first on the search path, ahead of the real one
    // ($REAL); $DAMAGED is a copy of the damaged file. Or nullptr for the real one alone.
    const char* recovery = nullptr;
};

void PrintTo(const RepairCase& c, std::ostream* os) { *os << c.what; }

class RepairFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ofstream(file_).flush();  // an empty file is an empty database
        ASSERT_EQ(kvt::runCompanySql(file_, "CREATE TABLE Employee (RecordNo INTEGER PRIMARY KEY, NO INTEGER);"
                                            "CREATE TABLE Pays (RecordNo INTEGER PRIMARY KEY, EMP INTEGER, GROSS INTEGER);"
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

class Repair : public RepairFile, public ::testing::WithParamInterface<RepairCase> {};

TEST_P(Repair, LeavesTheFileWholeAndNoWorkFileBehind)
{
    const RepairCase& c = GetParam();
    if (c.damaged) {
        ASSERT_EQ(kvt::damagePage(file_, "Pays_BY_EMP"), "");
    }
    if (c.then) {
        ASSERT_EQ(kvt::runCompanySql(file_, c.then), "");
    }
    if (c.text) std::ofstream(file_, std::ios::binary | std::ios::trunc) << c.text;
    const std::string before = kvt::fileBytes(file_);
    std::optional<RecoveryProgram> program;
    if (c.recovery) program.emplace(c.recovery, file_);

    int moves = 0;
    fs::perms folder = fs::perms::none, script = fs::perms::none;
    auto step = [&](const kvt::MoveFile& real) {
        return [&, real](const fs::path& from, const fs::path& to) {
            for (const fs::directory_entry& e : fs::directory_iterator(temp_.path()))
                if (e.path().filename().string().rfind(".ACME.TPS.fix-", 0) == 0) {
                    folder = permsOf(e.path());
                    script = permsOf(e.path() / "ACME.TPS.recover.sql");
                }
            // Before each step the name still holds the damaged file, whole.
            EXPECT_EQ(kvt::fileBytes(file_), before) << "step " << moves + 1;
            if (++moves == c.failingMove) return std::make_error_code(std::errc::permission_denied);
            return real(from, to);
        };
    };
    const kvt::RepairSteps real;
    kvt::RepairResult result =
        kvt::repairDatabase(file_, {step(real.setAside), step(real.putInPlace), program ? program->path() : real.program});
    // A repair that put its file in place keeps its folder, with what it recovered, until the
    // user has been told.
    std::set<std::string> work;
    if (result.work) {
        for (const fs::directory_entry& e : fs::directory_iterator(temp_.path()))
            if (e.path().filename().string().rfind(".ACME.TPS.fix-", 0) == 0) work.insert("folder");
        result.work.reset();
    }
    EXPECT_EQ(work, c.repaired ? std::set<std::string>{"folder"} : std::set<std::string>{});

    EXPECT_EQ(result.repaired, c.repaired) << result.why;
    EXPECT_EQ(result.healthy, c.healthy) << result.why;
    EXPECT_NE(result.why.find(c.why), std::string::npos) << result.why;
    if (c.repaired) {
        EXPECT_TRUE(result.recovered.complete()) << result.recovered.doubtLines();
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
                                 "the repaired file could not take its place (Permission denied)"},
                      RepairCase{"kept in write-ahead-log mode", true, nullptr, 0, false, false,
                                 "it is kept in SQLite's write-ahead-log mode, in which it cannot be set aside safely",
                                 "PRAGMA journal_mode=WAL"},
                      RepairCase{"the recovered file is damaged too", true, nullptr, 0, false, false,
                                 "the recovered file fails its integrity check: ", nullptr,
                                 R"([ "$1" = -cmd ] && { cat >/dev/null; cp "$DAMAGED" "$3"; exit 0; })"},
                      RepairCase{".recover stops part way: .dump alone is read", true, nullptr, 0, true, false, "", nullptr,
                                 R"([ "$2" = .recover ] && {
                                        printf 'BEGIN;\nCREATE TABLE Employee(RecordNo INTEGER PRIMARY KEY, NO INTEGER);\n'
                                        printf 'INSERT INTO Employee VALUES(1, 999);\n'
                                        echo 'Error: out of memory' >&2; exit 1; })"},
                      RepairCase{".dump reads past errors", true, nullptr, 0, true, false, "", nullptr,
                                 R"(case "$2" in
                                        .recover) exit 1;;
                                        .dump*) "$REAL" "$@" | sed '$ s/^COMMIT;$/ROLLBACK; -- due to errors/'; exit 0;;
                                    esac)"},
                      RepairCase{".recover and .dump both stop part way", true, nullptr, 0, false, false,
                                 "the program sqlite3 failed: Error: disk I/O error", nullptr,
                                 R"(case "$2" in
                                        .recover) echo 'Error: out of memory' >&2; exit 1;;
                                        .dump*) printf 'BEGIN TRANSACTION;\nCREATE TABLE Employee(RecordNo INTEGER PRIMARY KEY, NO INTEGER);\n'
                                                printf 'INSERT INTO Employee VALUES(1, 7);\nROLLBACK; -- due to errors\n'
                                                echo 'Error: disk I/O error' >&2; exit 1;;
                                    esac)"}),
    [](const auto& info) { return std::to_string(info.index); });

// A connection of the test's own to the file, as another program would have it open: SQLite's
// extended result codes, and its own limit on waiting for a lock.
class Connection {
public:
    Connection(const fs::path& file, int waitMs)
    {
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_timeout(db_, waitMs);
    }
    ~Connection() { sqlite3_close(db_); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    int exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

private:
    sqlite3* db_ = nullptr;
};

std::string employees(const fs::path& file)
{
    return kvt::companyValue(file, "SELECT group_concat(NO) FROM (SELECT NO FROM Employee ORDER BY NO)");
}

// Another program's write lands in the repaired file or is refused with an error of its own; it
// never lands only in the file set aside. While the repair holds the file, no connection may
// write, whether it was open before or is new; afterwards, one that was open before still reaches
// the file set aside, and SQLite refuses it a write there because the file has moved.
TEST_F(RepairFile, AWriteIsInTheRepairedFileOrRefusedNeverOnlyInTheFileSetAside)
{
    Connection early(file_, 0);
    ASSERT_EQ(early.exec("INSERT INTO Employee (NO) VALUES (1)"), SQLITE_OK);
    ASSERT_EQ(kvt::damagePage(file_, "Pays_BY_EMP"), "");
    int duringEarly = SQLITE_OK, duringNew = SQLITE_OK;
    kvt::RepairSteps steps;
    steps.setAside = [&, real = steps.setAside](const fs::path& from, const fs::path& to) {
        duringEarly = early.exec("INSERT INTO Employee (NO) VALUES (2)");
        duringNew = Connection(file_, 0).exec("INSERT INTO Employee (NO) VALUES (3)");
        return real(from, to);
    };
    const kvt::RepairResult result = kvt::repairDatabase(file_, steps);
    ASSERT_TRUE(result.repaired) << result.why;
    EXPECT_EQ(duringEarly, SQLITE_BUSY);
    EXPECT_EQ(duringNew, SQLITE_BUSY);
    EXPECT_EQ(early.exec("INSERT INTO Employee (NO) VALUES (4)"), SQLITE_READONLY_DBMOVED);
    EXPECT_EQ(Connection(file_, 0).exec("INSERT INTO Employee (NO) VALUES (5)"), SQLITE_OK);
    EXPECT_EQ(employees(file_), "1,5");
    EXPECT_EQ(employees(result.keptAs), "1");
}

// A file put at the name while the damaged one was read (a backup copied over it) is not what was
// repaired: it stays at the name as it is, and nothing is kept under a second name.
TEST_F(RepairFile, AFileReplacedWhileItIsRepairedStaysAsItIs)
{
    ASSERT_EQ(kvt::damagePage(file_, "Pays_BY_EMP"), "");
    const fs::path backup = temp_ / "backup";
    std::ofstream(backup).flush();
    ASSERT_EQ(kvt::runCompanySql(backup, "CREATE TABLE Employee (RecordNo INTEGER PRIMARY KEY, NO INTEGER);"), "");
    const std::string restored = kvt::fileBytes(backup);
    kvt::RepairSteps steps;
    steps.setAside = [&, real = steps.setAside](const fs::path& from, const fs::path& to) {
        fs::rename(backup, file_);
        return real(from, to);
    };

    const kvt::RepairResult result = kvt::repairDatabase(file_, steps);

    EXPECT_FALSE(result.repaired);
    EXPECT_EQ(result.why, "it was replaced while it was being repaired");
    EXPECT_EQ(kvt::fileBytes(file_), restored);
    EXPECT_EQ(namesIn(temp_.path()), (std::set<std::string>{"ACME.TPS"}));
}

// A program that is reading the file when Fix starts keeps it: Fix waits a while for it, then
// refuses and says why, and the file is as it was.
TEST_F(RepairFile, AFileAnotherProgramIsReadingIsRefusedAfterABoundedWait)
{
    ASSERT_EQ(kvt::damagePage(file_, "Pays_BY_EMP"), "");
    const std::string before = kvt::fileBytes(file_);
    Connection reader(file_, 0);
    ASSERT_EQ(reader.exec("BEGIN; SELECT count(*) FROM Employee;"), SQLITE_OK);

    const kvt::RepairResult result = kvt::repairDatabase(file_);

    EXPECT_FALSE(result.repaired);
    EXPECT_EQ(result.why, "another program is using it, and did not let go of it within 5 seconds; close the payroll "
                          "program and every other program that has the file open, then try again");
    EXPECT_EQ(reader.exec("COMMIT"), SQLITE_OK);
    EXPECT_EQ(kvt::fileBytes(file_), before);
    EXPECT_EQ(namesIn(temp_.path()), (std::set<std::string>{"ACME.TPS"}));
}

// A company file whose tables are deep enough to have interior pages below their roots, and a
// free page: every way its pages can be found damaged.
class DamagedTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::ofstream(file_).flush();
        ASSERT_EQ(kvt::runCompanySql(file_, "PRAGMA page_size = 512; VACUUM;"
                                            "CREATE TABLE Employee (RecordNo INTEGER PRIMARY KEY AUTOINCREMENT, NO INTEGER, NAME TEXT);"
                                            "INSERT INTO Employee (NO, NAME) VALUES (1, 'Ada'), (2, 'Ben');"
                                            "CREATE TABLE Pays (RecordNo INTEGER PRIMARY KEY AUTOINCREMENT, EMP INTEGER, GROSS REAL, NOTE TEXT);"
                                            "CREATE INDEX Pays_BY_EMP ON Pays (EMP, GROSS);"
                                            "CREATE TABLE Scratch (RecordNo INTEGER PRIMARY KEY, NOTE TEXT);"
                                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                            "INSERT INTO Pays (EMP, GROSS, NOTE) SELECT i % 97, i * 100.5, printf('pay %040d', i) FROM n;"
                                            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
                                            "INSERT INTO Scratch (NOTE) SELECT printf('%0100d', i) FROM n;"
                                            "DROP TABLE Scratch;"),
                  "");
        sound_ = kvt::sortedCompanyDump(file_);
    }
    kvt::TempDir temp_;
    fs::path file_ = temp_ / "ACME.TPS";
    std::vector<std::string> sound_;
};

struct TreeCase {
    const char* what;
    kvt::PageDamage how;
    std::string said;  // the closing message; %d stands for the rows left, %h for those the damage hid
};

void PrintTo(const TreeCase& c, std::ostream* os) { *os << c.what; }

class DamagedTrees : public DamagedTree, public ::testing::WithParamInterface<TreeCase> {};

// SQLite's own recovery reads every page that is left: the rows whose table no longer leads to
// them go back into it, and only rows hidden on a page that can be read are lost, and named.
TEST_P(DamagedTrees, FixKeepsWhatThePagesHoldAndSaysWhatCameBackHow)
{
    const TreeCase& c = GetParam();
    int hidden = 0;
    ASSERT_EQ(kvt::damageTree(file_, "Pays", c.how, &hidden), "");
    ASSERT_NE(kvt::companyValue(file_, "PRAGMA integrity_check"), "ok");

    kvt::RepairResult result = kvt::repairDatabase(file_);

    ASSERT_TRUE(result.repaired) << result.why;
    std::string said = c.said;
    if (const std::size_t at = said.find("%d"); at != std::string::npos)
        said.replace(at, 2, std::to_string(3000 - hidden));
    if (const std::size_t at = said.find("%h"); at != std::string::npos) said.replace(at, 2, std::to_string(hidden));
    EXPECT_EQ(kvt::repairOutcomeText("ACME.TPS", result.recovered, "ACME.TPS.damaged"), said);
    EXPECT_EQ(kvt::companyValue(file_, "PRAGMA integrity_check"), "ok");
    if (hidden == 0) {
        EXPECT_EQ(kvt::sortedCompanyDump(file_), sound_);
    } else {
        EXPECT_EQ(kvt::companyValue(file_, "SELECT count(*) FROM Pays"), std::to_string(3000 - hidden));
    }
}

const std::string kKept = "The damaged file has been kept as ACME.TPS.damaged beside it.";

INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedTrees,
    ::testing::Values(
        TreeCase{"the root page overwritten", kvt::PageDamage::RootOverwritten,
                 "The file ACME.TPS has been repaired:|Pays: 3000 rows before the repair, 3000 after; 3000 of them came "
                 "back without their table and were put back into it by their fields|" + kKept},
        TreeCase{"an interior page overwritten", kvt::PageDamage::InteriorOverwritten,
                 "The file ACME.TPS has been repaired:|Pays: 3000 rows before the repair, 3000 after; 448 of them came "
                 "back without their table and were put back into it by their fields|" + kKept},
        TreeCase{"a leaf page's cell count lowered", kvt::PageDamage::LeafCellsLowered,
                 "The file ACME.TPS has been rebuilt from what could still be read, but not all of it was recovered:|"
                 "Pays: 3000 rows before the repair, %d after: %h rows lost|The figures of these tables must be "
                 "checked against a backup before the next tax-office report. " + kKept},
        TreeCase{"a free page overwritten", kvt::PageDamage::FreelistOverwritten,
                 "The file ACME.TPS has been repaired. " + kKept}),
    [](const auto& info) { return std::to_string(info.index); });

// A second start while Fix works (the manager opened again, say) finds the repair's folder held:
// it leaves it alone, and the repair goes on to its end.
TEST_F(RepairFile, AStartDuringTheRepairLeavesItsFolderAlone)
{
    ASSERT_EQ(kvt::damagePage(file_, "Pays_BY_EMP"), "");
    kvt::StoppedRepairOutcome during;
    kvt::RepairSteps steps;
    steps.setAside = [&, real = steps.setAside](const fs::path& from, const fs::path& to) {
        during = kvt::settleStoppedRepairs(file_, "ACME.TPS");
        return real(from, to);
    };
    kvt::RepairResult result = kvt::repairDatabase(file_, steps);
    EXPECT_TRUE(result.repaired) << result.why;
    EXPECT_EQ(during.message, "");
    EXPECT_EQ(kvt::sortedCompanyDump(file_), sound_);
}

// What each step leaves on the disk is there before the next step relies on it: the work folder in
// the company's folder before its record; the repaired file and the record of what it is, and
// what was recovered, before the damaged file is set aside; the new name after the rename.
TEST_F(RepairFile, EachStepIsFlushedBeforeTheNextReliesOnIt)
{
    ASSERT_EQ(kvt::damagePage(file_, "Pays_BY_EMP"), "");
    std::vector<std::string> steps;
    auto shown = [&](std::string path) {
        const std::string dir = temp_.path().string();
        if (path.rfind(dir, 0) == 0) path = "dir" + path.substr(dir.size());
        const std::size_t fix = path.find(".ACME.TPS.fix-");
        if (fix != std::string::npos) path.replace(fix, std::string(".ACME.TPS.fix-").size() + 6, "work");
        const std::size_t tmp = path.find("/.kvt-");
        if (tmp != std::string::npos) path = path.substr(0, tmp) + "/(new file)";
        return path;
    };
    kvt::fileWriteHooks().flush = [&](int fd) {
        std::error_code ec;
        steps.push_back("flush " + shown(fs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string()));
        return ::fsync(fd);
    };
    kvt::RepairSteps real;
    kvt::RepairResult result = kvt::repairDatabase(
        file_, {[&](const fs::path& from, const fs::path& to) {
                    steps.push_back("set aside");
                    return real.setAside(from, to);
                },
                [&](const fs::path& from, const fs::path& to) {
                    steps.push_back("put in place");
                    return real.putInPlace(from, to);
                },
                real.program});
    kvt::fileWriteHooks().flush = nullptr;
    ASSERT_TRUE(result.repaired) << result.why;

    const std::vector<std::string> order{"flush dir",  "flush dir/work/(new file)", "flush dir/work",
                                         "flush dir/work/ACME.TPS.repaired", "flush dir/work/(new file)",
                                         "flush dir/work", "set aside", "put in place", "flush dir"};
    std::size_t found = 0;
    for (const std::string& step : steps)
        if (found < order.size() && step == order[found]) ++found;
    EXPECT_EQ(found, order.size()) << ::testing::PrintToString(steps);
}

// The work files repairs of an earlier version left beside the file itself go; a work folder is
// never removed here (settling it is StoppedRepair's), nor anything else beside the file.
TEST(RepairLeftovers, OnlyTheLooseWorkFilesOfEarlierRepairsAreRemoved)
{
    kvt::TempDir temp;
    const fs::path file = temp / "ACME.TPS";
    auto write = [](const fs::path& p) { std::ofstream(p) << "INSERT INTO Employee VALUES (1, 'Ada');\n"; };
    write(file);
    fs::create_directory(temp / ".ACME.TPS.fix-killed");
    write(temp / ".ACME.TPS.fix-killed" / "ACME.TPS.recover.sql");
    for (const char* name : {"ACME.TPS.recover.sql", "ACME.TPS.recover.sql2", "ACME.TPS.repaired", "ACME.TPS.damaged",
                             "ACME.TPS.recover.sql.txt"})
        write(temp / name);

    kvt::removeRepairLeftovers(file);

    EXPECT_EQ(namesIn(temp.path()), (std::set<std::string>{"ACME.TPS", ".ACME.TPS.fix-killed", "ACME.TPS.damaged",
                                                            "ACME.TPS.recover.sql.txt"}));
    EXPECT_TRUE(fs::exists(temp / ".ACME.TPS.fix-killed" / "ACME.TPS.recover.sql"));
}

} // namespace
