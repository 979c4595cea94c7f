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

// A recovery program that misbehaves as `lines` say, found first on the search path while this
// lives; what the lines leave to it is done by the real one. `damaged` is copied for the lines.
class RecoveryProgram {
public:
    RecoveryProgram(const std::string& lines, const fs::path& damaged) : path_(std::getenv("PATH"))
    {
        fs::copy_file(damaged, folder_ / "damaged");
        std::string real;
        for (std::size_t from = 0; real.empty() && from <= path_.size();) {
            const std::size_t colon = std::min(path_.find(':', from), path_.size());
            const fs::path candidate = fs::path(path_.substr(from, colon - from)) / "sqlite3";
            if (::access(candidate.c_str(), X_OK) == 0) real = candidate.string();
            from = colon + 1;
        }
        EXPECT_NE(real, "");
        std::ofstream(folder_ / "sqlite3") << "#!/bin/sh\nREAL='" << real << "'\nDAMAGED='" << (folder_ / "damaged").string()
                                           << "'\n" << lines << "\nexec \"$REAL\" \"$@\"\n";
        fs::permissions(folder_ / "sqlite3", fs::perms::owner_all);
        ::setenv("PATH", (folder_.string() + ":" + path_).c_str(), 1);
    }
    ~RecoveryProgram() { ::setenv("PATH", path_.c_str(), 1); }
    RecoveryProgram(const RecoveryProgram&) = delete;
    RecoveryProgram& operator=(const RecoveryProgram&) = delete;

private:
    std::string path_;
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
    const kvt::RepairResult result = kvt::repairDatabase(file_, {step(real.setAside), step(real.putInPlace)});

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
                                 R"([ $# -eq 1 ] && { cat >/dev/null; cp "$DAMAGED" "$1"; exit 0; })"},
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
