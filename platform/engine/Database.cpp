#include "platform/engine/Database.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <system_error>

#include "platform/text/Text.h"

namespace kvt {

namespace {

constexpr int kBusyTimeoutMs = 5000;

// Connections to files and per-thread memory belong to one thread and go without SQLite's
// per-call locking; the process-wide memory database keeps it.
sqlite3* openConnection(const std::string& name, int flags, int& rc)
{
    // SQLite's memory statistics take a process-wide lock on every allocation, and nothing here
    // reads them. This holds only when set before the library's first use, which is this.
    static const bool configured = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK;
    (void)configured;
    sqlite3* db = nullptr;
    rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 0);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return db;
}

} // namespace

int engineCodeFor(int sqliteResult)
{
    switch (sqliteResult & 0xff) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: return kNoError;
    case SQLITE_CONSTRAINT: return kCreatesDuplicateKey;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return kFileLocked;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_MISMATCH: return kInvalidDataFile;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return kAccessDenied;
    case SQLITE_CANTOPEN: return kFileNotFound;
    default: return kFileSystemError;
    }
}

namespace {

thread_local int snapshotDepth = 0;
// This thread's connections in a read transaction of a snapshot.
thread_local std::vector<Database*> readingConnections;

} // namespace

ReadSnapshot::ReadSnapshot() { ++snapshotDepth; }

ReadSnapshot::~ReadSnapshot()
{
    if (--snapshotDepth > 0) return;
    const std::vector<Database*> reading = readingConnections;
    for (Database* db : reading) db->endReading();
}

Database::Database(sqlite3* db, std::string name) : db_(db), name_(std::move(name))
{
    static std::atomic<std::uint64_t> connections{0};
    serial_ = ++connections;
}

Database::~Database()
{
    endReading();
    dataVersionQuery_.finalize();
    // Statements of data files that outlive us keep the connection until they are finalized.
    sqlite3_close_v2(db_);
}

std::shared_ptr<Database> Database::openFile(const std::filesystem::path& path, bool create, EngineError& error)
{
    // A thread keeps its connection to a file until the thread ends, so what it learnt about the
    // file's tables (their key values checked, say) holds for every later open of the job. A
    // connection is used again only while the name still leads to the same file.
    struct Kept {
        std::shared_ptr<Database> db;
        dev_t device = 0;
        ino_t inode = 0;
    };
    thread_local std::map<std::string, Kept> connections;
    std::error_code ec;
    std::string key = std::filesystem::weakly_canonical(path, ec).string();
    if (ec || key.empty()) key = path.string();
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (auto found = connections.find(key); found != connections.end()) {
        if (exists && found->second.device == st.st_dev && found->second.inode == st.st_ino) return found->second.db;
        connections.erase(found);
    }

    error.file = path.string();
    if (!exists && !create) {
        error.code = kFileNotFound;
        return nullptr;
    }
    int rc = SQLITE_OK;
    // A file made here is made at the name itself: a link standing there (one that leads to no
    // file) is refused rather than followed to wherever it points.
    const int making = !exists && create ? SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW : 0;
    sqlite3* db = openConnection(path.string(), SQLITE_OPEN_READWRITE | making | SQLITE_OPEN_NOMUTEX, rc);
    if (!db) {
        error.code = engineCodeFor(rc);
        error.fileErrorCode = rc;
        error.fileError = sqlite3_errstr(rc);
        return nullptr;
    }
    // A commit ends by deleting the rollback journal; at FULL that deletion may still be only in
    // memory when the user is told the change is done, and a power cut then brings the journal
    // back and rolls the change back. EXTRA flushes the folder after it.
    sqlite3_exec(db, "PRAGMA synchronous = EXTRA", nullptr, nullptr, nullptr);
    std::shared_ptr<Database> result(new Database(db, path.string()));
    // Reading the schema is what tells a database from any other file.
    rc = result->exec("SELECT count(*) FROM sqlite_master");
    if (rc != SQLITE_OK) {
        error.code = engineCodeFor(rc);
        error.fileErrorCode = rc;
        error.fileError = result->lastMessage();
        return nullptr;
    }
    if (::stat(path.c_str(), &st) == 0) connections[key] = Kept{result, st.st_dev, st.st_ino};
    return result;
}

std::shared_ptr<Database> Database::sharedMemory()
{
    static std::shared_ptr<Database> shared = [] {
        int rc = SQLITE_OK;
        sqlite3* db = openConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, rc);
        return std::shared_ptr<Database>(new Database(db, ":memory:"));
    }();
    return shared;
}

std::shared_ptr<Database> Database::threadMemory()
{
    thread_local std::shared_ptr<Database> perThread = [] {
        int rc = SQLITE_OK;
        sqlite3* db = openConnection(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, rc);
        auto memory = std::shared_ptr<Database>(new Database(db, ":memory:"));
        memory->threadsOwn_ = true;
        // Set before the first table, so that compact() can give emptied tables' pages back.
        memory->exec("PRAGMA auto_vacuum = INCREMENTAL");
        return memory;
    }();
    return perThread;
}

int Database::compact() { return exec("PRAGMA incremental_vacuum"); }

bool Database::readOnly() const { return sqlite3_db_readonly(db_, "main") == 1; }

int Database::exec(const std::string& sql) { return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }

std::string Database::lastMessage() const { return sqlite3_errmsg(db_); }

void Database::readingStarts()
{
    // The process-wide memory database is shared by threads, each with its own transactions.
    if (snapshotDepth == 0 || reading_ || depth_ > 0 || (name_ == ":memory:" && !threadsOwn_)) return;
    if (exec("BEGIN DEFERRED") != SQLITE_OK) return;
    versionSeenInTransaction_ = false;
    reading_ = true;
    readingConnections.push_back(this);
}

void Database::endReading()
{
    if (!reading_) return;
    // Fails only while a statement is part read; the read transaction then ends with the
    // snapshot. A transaction SQLite already ended (after a failed write) is over all the same.
    if (exec("COMMIT") != SQLITE_OK && !sqlite3_get_autocommit(db_)) return;
    reading_ = false;
    readingConnections.erase(std::remove(readingConnections.begin(), readingConnections.end(), this), readingConnections.end());
}

void Database::beforeWrite()
{
    // A thread's memory database is seen by no other connection and holds nothing that must
    // outlive the program: its writes go into the read transaction, saving a commit per statement.
    if (!threadsOwn_) endReading();
}

int Database::begin()
{
    if (depth_ == 0) endReading();
    int rc = depth_ == 0 ? exec("BEGIN IMMEDIATE") : exec("SAVEPOINT kvt_" + std::to_string(depth_));
    if (rc == SQLITE_OK && depth_ == 0) versionSeenInTransaction_ = false;
    if (rc == SQLITE_OK) ++depth_;
    return rc;
}

int Database::commit()
{
    if (depth_ == 0) return SQLITE_MISUSE;
    if (depth_ > 1) {
        int rc = exec("RELEASE kvt_" + std::to_string(depth_ - 1));
        if (rc == SQLITE_OK) --depth_;
        return rc;
    }
    int rc = exec("COMMIT");
    if (rc == SQLITE_OK) {
        depth_ = 0;
    } else if (sqlite3_get_autocommit(db_)) {
        // SQLite gave the transaction up on its own.
        depth_ = 0;
        touchAll();
    }
    return rc;
}

int Database::rollback()
{
    if (depth_ == 0) return SQLITE_MISUSE;
    int rc;
    if (depth_ > 1) {
        std::string sp = "kvt_" + std::to_string(depth_ - 1);
        rc = exec("ROLLBACK TO " + sp);
        if (rc == SQLITE_OK) rc = exec("RELEASE " + sp);
    } else {
        rc = exec("ROLLBACK");
    }
    --depth_;
    touchAll();
    return rc;
}

TableState& Database::table(const std::string& name)
{
    std::lock_guard lock(mutex_);
    auto& slot = tables_[upper(name)];
    if (!slot) slot = std::make_unique<TableState>();
    return *slot;
}

void Database::touchAll()
{
    std::lock_guard lock(mutex_);
    for (auto& [name, state] : tables_) {
        ++state->generation;
        state->keyValuesChecked = false;
        state->keysReadWhole.clear();
        ++state->keysReadWholeSince;
    }
}

void Database::noticeOtherWriters()
{
    // A memory database has no other connection. Inside a transaction nothing another connection
    // commits shows, so one look at its start is enough.
    if (name_ == ":memory:") return;
    const bool inTransaction = !sqlite3_get_autocommit(db_);
    if (inTransaction && versionSeenInTransaction_) return;
    if (!dataVersionQuery_.ready() && dataVersionQuery_.prepare(db_, "PRAGMA data_version") != SQLITE_OK) return;
    sqlite3_stmt* stmt = dataVersionQuery_.get();
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        std::int64_t v = sqlite3_column_int64(stmt, 0);
        if (dataVersion_ >= 0 && v != dataVersion_) touchAll();
        dataVersion_ = v;
        versionSeenInTransaction_ = inTransaction;
    }
    dataVersionQuery_.reset();
}

ChangeMark Database::changeMark()
{
    ChangeMark mark;
    if (!dataVersionQuery_.ready() && dataVersionQuery_.prepare(db_, "PRAGMA data_version") != SQLITE_OK) return mark;
    if (sqlite3_step(dataVersionQuery_.get()) == SQLITE_ROW) {
        mark.connection = serial_;
        mark.dataVersion = sqlite3_column_int64(dataVersionQuery_.get(), 0);
        mark.ownChanges = sqlite3_total_changes64(db_);
    }
    dataVersionQuery_.reset();
    return mark;
}

} // namespace kvt
