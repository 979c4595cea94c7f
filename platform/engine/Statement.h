#pragma once
// A prepared SQLite statement owned by one data file: prepared once, reset and rebound for
// every use, finalized with its owner.
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace kvt {

class Statement {
public:
    Statement() = default;
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& o) noexcept : stmt_(o.stmt_) { o.stmt_ = nullptr; }
    Statement& operator=(Statement&& o) noexcept;

    // Returns the SQLite result code; the statement stays empty on failure.
    int prepare(sqlite3* db, const std::string& sql);
    bool ready() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    // Resets and clears the bindings, ready for the next use.
    void reset();
    void finalize();

private:
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace kvt
