#pragma once
// One SQLite connection and what the data files that share it need to agree on: the nesting of
// transactions, and per table a change counter (so read-ahead can tell when it went stale) and
// the open files that read it.
//
// Connections to database files are kept per thread and shared by every data file of that
// thread that lives in the same database, so a transaction spans all of them. Memory tables live
// in one in-memory database per process (shared tables) or per thread (per-thread tables),
// kept for the life of the process or thread.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/EngineErrors.h"
#include "platform/engine/Statement.h"

struct sqlite3;

namespace kvt {

class DataFile;

struct TableState {
    std::atomic<std::uint64_t> generation{0};  // counts every change made through this connection
    std::vector<DataFile*> files;              // open data files over this table
    // The key columns were found to hold only values their fields can hold. The program writes
    // no other kind, so only a change by another connection (or a rollback) asks again.
    bool keyValuesChecked = false;
};

class Database {
public:
    // This thread's connection to a database file. When the file does not exist it is created
    // only when `create` is set; otherwise the answer is nullptr with kFileNotFound in `error`.
    static std::shared_ptr<Database> openFile(const std::filesystem::path& path, bool create, EngineError& error);
    static std::shared_ptr<Database> sharedMemory();
    static std::shared_ptr<Database> threadMemory();

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return db_; }
    const std::string& name() const { return name_; }
    bool readOnly() const;

    // Runs SQL without results; the SQLite result code.
    int exec(const std::string& sql);
    std::string lastMessage() const;

    // Nested transactions: the outermost is BEGIN IMMEDIATE ... COMMIT, inner ones savepoints.
    int begin();
    int commit();
    int rollback();
    int depth() const { return depth_; }

    // The state of one table, by name without regard to case; created on first use.
    TableState& table(const std::string& name);
    std::mutex& tablesMutex() { return mutex_; }
    // Marks every table changed (after a rollback, or a change by another connection), and
    // every table's key values as unchecked.
    void touchAll();
    // Asks SQLite whether another connection changed the file since the last look.
    void noticeOtherWriters();

private:
    Database(sqlite3* db, std::string name);

    sqlite3* db_ = nullptr;
    std::string name_;
    int depth_ = 0;
    std::int64_t dataVersion_ = -1;
    Statement dataVersionQuery_;
    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<TableState>> tables_;
};

// Maps an SQLite result code to the engine's error code.
int engineCodeFor(int sqliteResult);

} // namespace kvt
