#pragma once
// Two ways of reading a result column of the row a statement stands on, with one interface, so
// that code reading values is written once for both.
#include <sqlite3.h>

#include <cstdint>
#include <string_view>

namespace kvt {

// A connection without a lock of its own belongs to one thread: its values may be read directly.
inline bool ownedByOneThread(sqlite3* db) { return sqlite3_db_mutex(db) == nullptr; }

// One result column through the per-column calls, each of which takes the connection's lock.
class LockedColumn {
public:
    LockedColumn(sqlite3_stmt* row, int col) : row_(row), col_(col) {}
    int type() const { return sqlite3_column_type(row_, col_); }
    std::int64_t integer() const { return sqlite3_column_int64(row_, col_); }
    double real() const { return sqlite3_column_double(row_, col_); }
    std::string_view text() const
    {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(row_, col_));
        return p ? std::string_view(p, std::size_t(sqlite3_column_bytes(row_, col_))) : std::string_view();
    }
    std::string_view blob() const
    {
        auto p = static_cast<const char*>(sqlite3_column_blob(row_, col_));
        return p ? std::string_view(p, std::size_t(sqlite3_column_bytes(row_, col_))) : std::string_view();
    }

private:
    sqlite3_stmt* row_;
    int col_;
};

// One result column read from its value: one call into the statement, then plain reads. Only
// for a connection no other thread uses, since a conversion may allocate from the connection.
class ValueColumn {
public:
    ValueColumn(sqlite3_stmt* row, int col) : v_(sqlite3_column_value(row, col)) {}
    int type() const { return sqlite3_value_type(v_); }
    std::int64_t integer() const { return sqlite3_value_int64(v_); }
    double real() const { return sqlite3_value_double(v_); }
    std::string_view text() const
    {
        auto p = reinterpret_cast<const char*>(sqlite3_value_text(v_));
        return p ? std::string_view(p, std::size_t(sqlite3_value_bytes(v_))) : std::string_view();
    }
    std::string_view blob() const
    {
        auto p = static_cast<const char*>(sqlite3_value_blob(v_));
        return p ? std::string_view(p, std::size_t(sqlite3_value_bytes(v_))) : std::string_view();
    }

private:
    sqlite3_value* v_;
};

} // namespace kvt
