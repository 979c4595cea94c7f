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
#include <unordered_set>
#include <utility>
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
    // The keys (by the text that reads their values) of which every stored value was found to fit
    // its field, so that a read positioned by key values misses no record; asked again on the
    // same terms as keyValuesChecked.
    std::unordered_set<std::string> keysReadWhole;
    std::uint64_t keysReadWholeSince = 0;  // counts the times keysReadWhole was emptied
    // The highest record number given out in a memory table, which keeps its own (a record
    // added after the last one was deleted must not take that one's number).
    std::int64_t highestRecordNo = 0;
    // Indexes a bulk load left to be made (name, CREATE statement): made when the table is next
    // read along a key or emptied, so a load that is emptied unread never sorts its rows.
    std::vector<std::pair<std::string, std::string>> indexesToMake;
};

// Where a database stood at one moment, for telling later whether anything was written to it in
// between: commits by other connections move SQLite's data_version, this connection's own
// writes its count of changed rows, and a connection opened anew is another connection.
struct ChangeMark {
    std::uint64_t connection = 0;  // 0: where the database stood could not be told
    std::int64_t dataVersion = -1;
    std::int64_t ownChanges = -1;
    // Nothing was written between the two marks. A mark that could not be told matches none.
    bool unchangedSince(const ChangeMark& earlier) const
    {
        return connection != 0 && connection == earlier.connection && dataVersion == earlier.dataVersion &&
               ownChanges == earlier.ownChanges;
    }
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
    // Gives back the pages the database's emptied tables left free, which it otherwise keeps for
    // its own later use; rows keep their positions. A thread's memory database only: the others
    // are not made for it and keep their pages.
    int compact();
    std::string lastMessage() const;

    // Nested transactions: the outermost is BEGIN IMMEDIATE ... COMMIT, inner ones savepoints.
    // A read transaction of a ReadSnapshot ends first.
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
    // Where the database stands now. Inside a read transaction it is where the transaction
    // stands.
    ChangeMark changeMark();

    // Called before each read: while a ReadSnapshot of this thread lives, a database file is
    // read in one read transaction, begun here at the first read.
    void readingStarts();
    // Ends the read transaction, if one is open.
    void endReading();
    // Before a write to a database file, which is committed where it is made, never held back
    // until the snapshot ends: ends the read transaction.
    void beforeWrite();

private:
    Database(sqlite3* db, std::string name);

    sqlite3* db_ = nullptr;
    std::string name_;
    std::uint64_t serial_ = 0;  // tells this connection from every other of the process
    int depth_ = 0;
    bool reading_ = false;  // in a read transaction of a ReadSnapshot
    bool threadsOwn_ = false;  // one thread's memory database
    std::int64_t dataVersion_ = -1;
    bool versionSeenInTransaction_ = false;  // data_version read since the transaction began
    Statement dataVersionQuery_;
    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<TableState>> tables_;
};

// While one lives, this thread reads each database file in one read transaction instead of one
// per statement: SQLite then takes and drops its file lock once, not for every walk of a table,
// and a job's figures all come from one state of the file. A write to a file ends the read
// transaction before it (and is committed at once, as without a snapshot); the next read begins
// another. Writes to a thread's memory database join its read transaction.
// Hold one only around work that runs without waiting for the user: another program cannot
// commit a change to the file while it is read.
class ReadSnapshot {
public:
    ReadSnapshot();
    ~ReadSnapshot();
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;
};

// Maps an SQLite result code to the engine's error code.
int engineCodeFor(int sqliteResult);

} // namespace kvt
