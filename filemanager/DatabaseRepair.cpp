#include "filemanager/DatabaseRepair.h"

#include "filemanager/LostRows.h"
#include "filemanager/RepairWorkFolder.h"
#include "platform/fs/FileWrite.h"

#include <QProcess>
#include <QStringList>

#include <sqlite3.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

namespace kvt {

namespace fs = std::filesystem;

namespace {

// The recovery reads the whole file; a large company takes minutes, never an hour.
constexpr int kRecoveryLimitMs = 60 * 60 * 1000;
constexpr int kStartLimitMs = 60 * 1000;

// A name beside `file` that nothing has yet: "<name>.<tag>", then "<name>.<tag>2", ...
fs::path freeNameBeside(const fs::path& file, const std::string& tag)
{
    for (int n = 1;; ++n) {
        fs::path candidate = file;
        candidate += "." + tag + (n == 1 ? std::string() : std::to_string(n));
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(candidate, ec))) return candidate;
    }
}

struct Health {
    enum Kind { Healthy, Damaged, Unreadable } kind = Unreadable;
    std::string text;
};

bool damagedStorage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

// SQLite's integrity check of the database `db` has open. A file that cannot be read at all is
// neither healthy nor known to be damaged.
Health healthOf(sqlite3* db, int rc)
{
    Health health;
    sqlite3_stmt* st = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    std::string answer;
    while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        answer += std::string(answer.empty() ? "" : "; ") + (text ? reinterpret_cast<const char*>(text) : "");
        rc = SQLITE_OK;
    }
    if (rc == SQLITE_DONE) {
        health.kind = answer == "ok" ? Health::Healthy : Health::Damaged;
        health.text = answer;
    } else {
        health.kind = damagedStorage(sqlite3_extended_errcode(db)) || damagedStorage(rc) ? Health::Damaged : Health::Unreadable;
        health.text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    }
    sqlite3_finalize(st);
    return health;
}

Health healthOf(const fs::path& file)
{
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (db) sqlite3_busy_timeout(db, kRepairHoldWaitMs);
    Health health = healthOf(db, rc);
    sqlite3_close(db);
    return health;
}

// The tables of a sound database file.
int tableCount(const fs::path& file)
{
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    int count = 0;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        count = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return count;
}

// The file had alone, through SQLite's own exclusive lock, which every SQLite connection, in
// this program or another, must pass to read or write it. A file SQLite cannot open as a database
// at all cannot be written by any of them either, so it needs no hold.
class ExclusiveHold {
public:
    enum class State { Held, NotADatabase, InUse, Failed };

    explicit ExclusiveHold(const fs::path& file)
    {
        int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db_, kRepairHoldWaitMs);
            rc = sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK) state_ = State::Held;
        else if (damagedStorage(rc)) state_ = State::NotADatabase;
        else if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) state_ = State::InUse;
        else why_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    }
    ~ExclusiveHold()
    {
        // Nothing was written: ending the transaction only lets go of the lock.
        if (state_ == State::Held) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }
    ExclusiveHold(const ExclusiveHold&) = delete;
    ExclusiveHold& operator=(const ExclusiveHold&) = delete;

    State state() const { return state_; }
    const std::string& why() const { return why_; }
    // The check runs on the held connection: any other would wait for the lock.
    Health health() const { return healthOf(db_, SQLITE_OK); }

private:
    sqlite3* db_ = nullptr;
    State state_ = State::Failed;
    std::string why_;
};

// Runs the recovery program to its end; an empty text when it succeeded.
std::string run(const std::string& program, const QStringList& arguments, const fs::path& input, const fs::path& output)
{
    QProcess process;
    process.setProgram(QString::fromStdString(program));
    process.setArguments(arguments);
    if (!input.empty()) process.setStandardInputFile(QString::fromStdString(input.string()));
    if (!output.empty()) process.setStandardOutputFile(QString::fromStdString(output.string()));
    process.start();
    const std::string shown = fs::path(program).filename().string();
    if (!process.waitForStarted(kStartLimitMs)) return "the program " + program + " could not be started";
    if (!process.waitForFinished(kRecoveryLimitMs)) {
        process.kill();
        process.waitForFinished(kStartLimitMs);
        return "the program " + shown + " did not finish within an hour";
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::string err = process.readAllStandardError().trimmed().toStdString();
        return "the program " + shown + " failed" + (err.empty() ? std::string() : ": " + err);
    }
    return {};
}

// ".dump" ends a dump that met damaged pages by rolling it back; the rows it did read are what
// the repair is for.
void keepWhatWasRead(const fs::path& script)
{
    std::ifstream in(script, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string rollback = "ROLLBACK; -- due to errors\n";
    if (text.size() < rollback.size() || text.compare(text.size() - rollback.size(), rollback.size(), rollback) != 0) return;
    text.replace(text.size() - rollback.size(), rollback.size(), "COMMIT;\n");
    writeWholeFile(script, text, Placing::ReplaceFile, 0600);
}

// Copies every byte of the open file `from` into the empty file `to`; empty when done.
std::string copyBytes(int from, const fs::path& to)
{
    const int out = ::open(to.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    if (out < 0) return systemError();
    std::vector<char> buffer(1 << 20);
    std::string why;
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(from, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || (n > 0 && !writeAll(out, std::string_view(buffer.data(), std::size_t(n))))) {
            why = systemError();
            break;
        }
        if (n == 0) break;
        at += n;
    }
    ::close(out);
    return why;
}

bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// The damaged file open for reading, and what it is: a regular file (never through a link) that
// SQLite does not keep in write-ahead-log mode, whose log file it would share, by name, with the
// file put in its place.
struct DamagedFile {
    int fd = -1;
    struct stat stat {};
    std::string why;

    explicit DamagedFile(const fs::path& file)
    {
        fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 || ::fstat(fd, &stat) != 0 || !S_ISREG(stat.st_mode)) {
            why = "there is no file " + file.string();
            return;
        }
        unsigned char header[20] = {};
        if (::pread(fd, header, sizeof header, 0) == ssize_t(sizeof header) &&
            std::memcmp(header, "SQLite format 3", 16) == 0 && (header[18] == 2 || header[19] == 2))
            why = "it is kept in SQLite's write-ahead-log mode, in which it cannot be set aside safely; switch it "
                  "back with sqlite3 " + file.filename().string() + " 'PRAGMA journal_mode=DELETE' while no other "
                  "program has it open, then try again";
    }
    ~DamagedFile()
    {
        if (fd >= 0) ::close(fd);
    }
    DamagedFile(const DamagedFile&) = delete;
    DamagedFile& operator=(const DamagedFile&) = delete;
};

// Makes the repaired file in the work folder from a copy of the damaged one; empty when it
// passes its checks. `returned` says how many rows each table took back from those the recovery
// could not give a table.
std::string rebuild(const DamagedFile& damaged, const fs::path& file, const std::string& program, RepairWorkFolder& work,
                    fs::path& copy, fs::path& fresh, std::map<std::string, std::int64_t>& returned)
{
    const std::string name = file.filename().string();
    copy = work.newFile(name + ".copy");
    const fs::path script = work.newFile(name + ".recover.sql");
    fresh = work.newFile(name + ".repaired");
    if (copy.empty() || script.empty() || fresh.empty()) return "no work files could be made beside it (" + work.error() + ")";
    if (std::string why = copyBytes(damaged.fd, copy); !why.empty()) return "it could not be read (" + why + ")";
    // ".recover" writes SQL that rebuilds whatever it can read page by page, rows their table no
    // longer leads to included; should it fail, ".dump" reads every table past a damaged page
    // from both ends. Both keep each row's record number.
    const QString source = QString::fromStdString(copy.string());
    std::string why = run(program, {source, ".recover"}, {}, script);
    if (!why.empty()) {
        why = run(program, {source, ".dump --preserve-rowids"}, {}, script);
        if (why.empty()) keepWhatWasRead(script);
    }
    // The script makes SQLite's own tables (sqlite_sequence) as they were, which the shell allows
    // only outside its defensive mode.
    if (why.empty()) why = run(program, {"-cmd", ".dbconfig defensive off", QString::fromStdString(fresh.string())}, script, {});
    if (!why.empty()) return why;
    returned = returnLostRows(fresh, why);
    if (!why.empty()) return "the rows recovered without their table could not be put back (" + why + ")";
    if (const Health repaired = healthOf(fresh); repaired.kind != Health::Healthy)
        return "the recovered file fails its integrity check: " + repaired.text;
    if (tableCount(fresh) == 0) return "not one table could be read from it: it may not be a company data file at all";
    // The repaired file is the company's file from now on: it takes the damaged one's
    // permissions, and is on the disk before any name leads to it.
    if (::chmod(fresh.c_str(), damaged.stat.st_mode & 07777) != 0) return "the repaired file could not be given its permissions (" + systemError() + ")";
    if (std::string flushed = syncFile(fresh); !flushed.empty()) return "the repaired file could not be flushed to disk (" + flushed + ")";
    return {};
}

// Notes, flushed to disk, what a start after a stop in the next steps needs: which name is the
// company file's second name, which repaired file it checked, and what the repair recovered.
std::string noteBeforeSettingAside(const fs::path& file, const fs::path& fresh, const DamagedFile& damaged,
                                   const RecoveryReport& report, RepairWorkFolder& work, fs::path& keptAs)
{
    keptAs = freeNameBeside(file, "damaged");
    struct stat repaired {};
    if (::lstat(fresh.c_str(), &repaired) != 0) return "the repaired file could not be read (" + systemError() + ")";
    RepairRecord record;
    record.company = FileIdentity::of(damaged.stat);
    record.keptAs = keptAs.filename().string();
    record.repairedInode = repaired.st_ino;
    record.repairedSize = repaired.st_size;
    record.repairedHash = fileHash(fresh);
    record.complete = report.complete();
    record.reportLines = report.doubtLines();
    if (record.repairedHash.empty()) return "the repaired file could not be read (" + systemError() + ")";
    if (!work.writeRecord(record)) return "no work files could be made beside it (" + work.error() + ")";
    return {};
}

// Gives the damaged file its kept name, the company's name keeping it meanwhile; empty when done.
std::string setAside(const fs::path& file, const fs::path& keptAs, const DamagedFile& damaged, const RepairSteps& steps)
{
    if (std::error_code linked = steps.setAside(file, keptAs)) return "the damaged file could not be set aside (" + linked.message() + ")";
    // Another file put at the name while this one was read (a copy of a backup, say) is not what
    // was repaired: its second name goes, and it stays as it is.
    struct stat kept {}, now {};
    if (::lstat(keptAs.c_str(), &kept) == 0 && sameFile(kept, damaged.stat)) return {};
    if (::lstat(file.c_str(), &now) == 0 && sameFile(kept, now)) ::unlink(keptAs.c_str());
    return "it was replaced while it was being repaired";
}

} // namespace

std::string recoveryProgram()
{
    // Beside the program first, so that a copy of the program and its shell moved elsewhere
    // together keeps working.
    std::error_code ec;
    const fs::path beside = fs::read_symlink("/proc/self/exe", ec).parent_path() / "kvt-sqlite3";
    if (!ec && ::access(beside.c_str(), X_OK) == 0) return beside.string();
    return KVT_RECOVERY_PROGRAM;
}

void closeRepair(RepairResult& result, const std::function<void()>& tell, const std::function<void()>& afterwards)
{
    tell();
    result.work.reset();
    if (afterwards) afterwards();
}

bool isSoundDatabase(const fs::path& file)
{
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && healthOf(file).kind == Health::Healthy &&
           tableCount(file) > 0;
}

std::error_code moveWithoutReplacing(const fs::path& from, const fs::path& to)
{
    if (renameWithoutReplacing(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str()) != 0)
        return {errno, std::generic_category()};
    return {};
}

std::error_code linkWithoutReplacing(const fs::path& from, const fs::path& to)
{
    if (::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) != 0) return {errno, std::generic_category()};
    return {};
}

std::error_code renameReplacing(const fs::path& from, const fs::path& to)
{
    if (::rename(from.c_str(), to.c_str()) != 0) return {errno, std::generic_category()};
    return {};
}

RepairResult repairDatabase(const fs::path& file, const RepairSteps& steps)
{
    RepairResult result;
    const DamagedFile damaged(file);
    if (!damaged.why.empty()) {
        result.why = damaged.why;
        return result;
    }
    const ExclusiveHold hold(file);
    if (hold.state() == ExclusiveHold::State::InUse) {
        result.why = "another program is using it, and did not let go of it within " +
                     std::to_string(kRepairHoldWaitMs / 1000) +
                     " seconds; close the payroll program and every other program that has the file open, then try "
                     "again";
        return result;
    }
    if (hold.state() == ExclusiveHold::State::Failed) {
        result.why = "it could not be had alone for the repair (" + hold.why() + ")";
        return result;
    }
    const Health health = hold.state() == ExclusiveHold::State::Held ? hold.health() : healthOf(file);
    if (health.kind == Health::Healthy) {
        result.healthy = true;
        return result;
    }
    if (health.kind == Health::Unreadable) {
        result.why = "it could not be checked (" + health.text + "); make sure no one else is using it";
        return result;
    }
    auto work = std::make_shared<RepairWorkFolder>(file);
    // The first record names the file as it was found, before anything else is in the folder.
    RepairRecord found;
    found.company = FileIdentity::of(damaged.stat);
    if (!work->error().empty() || !work->writeRecord(found)) {
        result.why = "no work files could be made beside it (" + work->error() + ")";
        return result;
    }
    fs::path copy, fresh;
    std::map<std::string, std::int64_t> returned;
    result.why = rebuild(damaged, file, steps.program, *work, copy, fresh, returned);
    if (!result.why.empty()) return result;
    result.recovered = compareRecovery(copy, fresh);
    for (TableRecovery& table : result.recovered.tables)
        if (const auto it = returned.find(table.table); it != returned.end()) table.withoutTable = it->second;

    fs::path keptAs;
    result.why = noteBeforeSettingAside(file, fresh, damaged, result.recovered, *work, keptAs);
    if (result.why.empty()) result.why = setAside(file, keptAs, damaged, steps);
    if (!result.why.empty()) return result;
    if (std::error_code placed = steps.putInPlace(fresh, file)) {
        // The kept name is only a second name of the company's file: it goes, and the file is
        // as it was.
        struct stat kept {}, now {};
        if (::lstat(keptAs.c_str(), &kept) == 0 && ::lstat(file.c_str(), &now) == 0 && sameFile(kept, now))
            ::unlink(keptAs.c_str());
        result.why = "the repaired file could not take its place (" + placed.message() + ")";
        return result;
    }
    // The rename is done; a folder that cannot be flushed leaves it to the file system's own
    // time, and the repair stands.
    syncFolder(file.parent_path().empty() ? fs::path(".") : file.parent_path());
    result.keptAs = keptAs;
    result.repaired = true;
    result.work = std::move(work);
    return result;
}

} // namespace kvt
