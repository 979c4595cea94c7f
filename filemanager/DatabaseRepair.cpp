#include "filemanager/DatabaseRepair.h"

#include "platform/fs/FileWrite.h"

#include <QProcess>
#include <QStringList>

#include <sqlite3.h>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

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

std::string workFolderPrefix(const fs::path& file) { return "." + file.filename().string() + ".fix-"; }

// The repair's own folder beside the file, readable by the owner only, locked while the repair
// lives (so that a later start tells a killed repair's folder from one at work) and removed with
// everything in it on every way out.
class WorkFolder {
public:
    explicit WorkFolder(const fs::path& file)
    {
        std::string pattern = (file.parent_path() / (workFolderPrefix(file) + "XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) {
            error_ = std::strerror(errno);
            return;
        }
        path_ = pattern;
        fd_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd_ < 0 || ::flock(fd_, LOCK_EX | LOCK_NB) != 0) error_ = std::strerror(errno);
    }
    ~WorkFolder()
    {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
        if (fd_ >= 0) ::close(fd_);
    }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    const std::string& error() const { return error_; }
    // An empty file of the folder, made here and never through a link.
    fs::path newFile(const std::string& name)
    {
        const fs::path p = path_ / name;
        const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0) {
            error_ = std::strerror(errno);
            return {};
        }
        ::close(fd);
        return p;
    }

private:
    fs::path path_;
    int fd_ = -1;
    std::string error_;
};

struct Health {
    enum Kind { Healthy, Damaged, Unreadable } kind = Unreadable;
    std::string text;
};

bool damagedStorage(int rc) { return (rc & 0xff) == SQLITE_CORRUPT || (rc & 0xff) == SQLITE_NOTADB; }

// SQLite's integrity check of the file. A file another program holds, or one that cannot be
// read at all, is neither healthy nor known to be damaged.
Health healthOf(const fs::path& file)
{
    Health health;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, 5000);
        rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr);
    }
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

// Runs the recovery program to its end; an empty text when it succeeded.
std::string run(const QStringList& arguments, const fs::path& input, const fs::path& output)
{
    QProcess process;
    process.setProgram(QString::fromStdString(recoveryProgram()));
    process.setArguments(arguments);
    if (!input.empty()) process.setStandardInputFile(QString::fromStdString(input.string()));
    if (!output.empty()) process.setStandardOutputFile(QString::fromStdString(output.string()));
    process.start();
    if (!process.waitForStarted(kStartLimitMs)) return "the program " + recoveryProgram() + " could not be started";
    if (!process.waitForFinished(kRecoveryLimitMs)) {
        process.kill();
        process.waitForFinished(kStartLimitMs);
        return "the program " + recoveryProgram() + " did not finish within an hour";
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::string err = process.readAllStandardError().trimmed().toStdString();
        return "the program " + recoveryProgram() + " failed" + (err.empty() ? std::string() : ": " + err);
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

bool digitsOnly(const std::string& s)
{
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

std::string recoveryProgram() { return "sqlite3"; }

std::error_code moveWithoutReplacing(const fs::path& from, const fs::path& to)
{
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    if (errno != EINVAL && errno != ENOSYS) return {errno, std::generic_category()};
    // A file system that cannot refuse to replace: a hard link refuses an existing name.
    if (::link(from.c_str(), to.c_str()) != 0) return {errno, std::generic_category()};
    if (::unlink(from.c_str()) != 0) {
        const int err = errno;
        ::unlink(to.c_str());
        return {err, std::generic_category()};
    }
    return {};
}

RepairResult repairDatabase(const fs::path& file, const MoveFile& move)
{
    RepairResult result;
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) {
        result.why = "there is no file " + file.string();
        return result;
    }
    const Health health = healthOf(file);
    if (health.kind == Health::Healthy) {
        result.healthy = true;
        return result;
    }
    if (health.kind == Health::Unreadable) {
        result.why = "it could not be checked (" + health.text + "); make sure no one else is using it";
        return result;
    }
    WorkFolder work(file);
    if (!work.error().empty()) {
        result.why = "no work files could be made beside it (" + work.error() + ")";
        return result;
    }
    const fs::path script = work.newFile(file.filename().string() + ".recover.sql");
    const fs::path fresh = work.newFile(file.filename().string() + ".repaired");
    if (script.empty() || fresh.empty()) {
        result.why = "no work files could be made beside it (" + work.error() + ")";
        return result;
    }
    // The damaged file is only read. ".recover" writes SQL that rebuilds whatever it can reach
    // page by page; a shell built without the page reader it needs falls back to ".dump", which
    // reads every table past a damaged page from both ends.
    const QString damaged = QString::fromStdString(file.string());
    result.why = run({damaged, ".recover"}, {}, script);
    if (!result.why.empty()) {
        result.why = run({damaged, ".dump"}, {}, script);
        if (result.why.empty()) keepWhatWasRead(script);
    }
    if (result.why.empty()) result.why = run({QString::fromStdString(fresh.string())}, script, {});
    if (result.why.empty()) {
        const Health repaired = healthOf(fresh);
        if (repaired.kind != Health::Healthy) result.why = "the recovered file fails its integrity check: " + repaired.text;
        else if (tableCount(fresh) == 0) result.why = "not one table could be read from it: it may not be a company data file at all";
    }
    if (!result.why.empty()) return result;
    // The repaired file is the company's file from now on: it takes the damaged one's permissions.
    fs::permissions(fresh, fs::status(file, ec).permissions(), ec);

    const fs::path keptAs = freeNameBeside(file, "damaged");
    if (std::error_code moved = move(file, keptAs)) {
        result.why = "the damaged file could not be set aside (" + moved.message() + ")";
        return result;
    }
    if (std::error_code moved = move(fresh, file)) {
        // Put the damaged file back where it was rather than leave no file at all.
        const std::error_code back = move(keptAs, file);
        result.why = "the repaired file could not take its place (" + moved.message() + ")";
        if (back) result.why += ", and the damaged file could not be put back: it lies at " + keptAs.string();
        return result;
    }
    result.keptAs = keptAs;
    result.repaired = true;
    result.why.clear();
    return result;
}

void removeRepairLeftovers(const fs::path& file)
{
    std::error_code ec;
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string name = file.filename().string();
    const std::string prefix = workFolderPrefix(file);
    std::vector<fs::path> leftovers;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string entryName = entry.path().filename().string();
        const fs::file_status status = entry.symlink_status(ec);
        if (entryName.rfind(prefix, 0) == 0 && fs::is_directory(status)) {
            leftovers.push_back(entry.path());
            continue;
        }
        // Earlier repairs left their work files beside the file itself.
        for (const std::string tag : {".recover.sql", ".repaired"})
            if (entryName.rfind(name + tag, 0) == 0 && digitsOnly(entryName.substr(name.size() + tag.size())) &&
                fs::is_regular_file(status))
                fs::remove(entry.path(), ec);
    }
    for (const fs::path& p : leftovers) {
        const int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // A repair at work holds its folder's lock.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) fs::remove_all(p, ec);
        ::close(fd);
    }
}

} // namespace kvt
