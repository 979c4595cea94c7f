/*
 * Turns one column of SQLite's current row into a self-contained Cell, binds a Cell back as a
 * statement parameter, and orders two Cells the way SQLite orders stored values. Reads go through
 * either column reader, and compare ranks storage classes before comparing within one.
 */
#include "platform/engine/Cell.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/engine/ColumnValues.h"

namespace kvt {

namespace {

// Written once for LockedColumn and ValueColumn, which share one interface. Text and blob bytes
// are copied into the Cell's own string, so it stays valid after the statement moves on; any other
// type code gives a Null cell.
template <typename Value>
Cell cellOf(const Value& v)
{
    switch (v.type()) {
    case SQLITE_INTEGER: return Cell::integer(v.integer());
    case SQLITE_FLOAT: return Cell::real(v.real());
    case SQLITE_TEXT: return Cell::text(std::string(v.text()));
    case SQLITE_BLOB: return Cell::blob(std::string(v.blob()));
    default: return Cell();
    }
}

} // namespace

Cell Cell::fromColumn(sqlite3_stmt* stmt, int col) { return cellOf(LockedColumn(stmt, col)); }

Cell Cell::fromValue(sqlite3_stmt* stmt, int col) { return cellOf(ValueColumn(stmt, col)); }

int Cell::bind(sqlite3_stmt* stmt, int index) const
{
    switch (type_) {
    case Type::Integer: return sqlite3_bind_int64(stmt, index, i_);
    case Type::Real: return sqlite3_bind_double(stmt, index, d_);
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the Cell may change or be destroyed after
    // binding.
    case Type::Text: return sqlite3_bind_text(stmt, index, s_.data(), int(s_.size()), SQLITE_TRANSIENT);
    case Type::Blob: return sqlite3_bind_blob(stmt, index, s_.data(), int(s_.size()), SQLITE_TRANSIENT);
    case Type::Null: break;
    }
    return sqlite3_bind_null(stmt, index);
}

namespace {

int typeRank(Cell::Type t)
{
    switch (t) {
    case Cell::Type::Null: return 0;
    case Cell::Type::Integer:
    // Integers and reals share one rank, so 3 and 3.5 are ordered by value, not by storage class.
    case Cell::Type::Real: return 1;
    case Cell::Type::Text: return 2;
    case Cell::Type::Blob: return 3;
    }
    return 0;
}

// SQLite's NOCASE: ASCII capitals fold to small letters, then bytes, then length.
int compareNoCase(const std::string& a, const std::string& b)
{
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        // Only 'A' to 'Z' are folded; bytes above 127 are compared unchanged, so "abc" against
        // "ABD" gives -1 at 'c' against 'd'.
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y + 32);
        if (x != y) return x < y ? -1 : 1;
    }
    // With an equal prefix the shorter string sorts first: "ab" before "abc".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compareBytes(const std::string& a, const std::string& b)
{
    int r = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (r != 0) return r < 0 ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compareNumbers(const Cell& a, const Cell& b)
{
    if (a.type() == Cell::Type::Integer && b.type() == Cell::Type::Integer)
        return a.asInteger() == b.asInteger() ? 0 : (a.asInteger() < b.asInteger() ? -1 : 1);
    // Mixed pairs are compared as long double: integer 2 against real 2.5 gives -1.
    long double x = a.type() == Cell::Type::Integer ? static_cast<long double>(a.asInteger()) : a.asReal();
    long double y = b.type() == Cell::Type::Integer ? static_cast<long double>(b.asInteger()) : b.asReal();
    return x == y ? 0 : (x < y ? -1 : 1);
}

} // namespace

int Cell::compare(const Cell& a, const Cell& b, bool noCase)
{
    int ra = typeRank(a.type_), rb = typeRank(b.type_);
    // A difference in rank decides alone: NULL before 5 before "a" before any blob.
    if (ra != rb) return ra < rb ? -1 : 1;
    switch (ra) {
    case 1: return compareNumbers(a, b);
    case 2: return noCase ? compareNoCase(a.s_, b.s_) : compareBytes(a.s_, b.s_);
    case 3: return compareBytes(a.s_, b.s_);
    // Two NULLs compare equal.
    default: return 0;
    }
}

} // namespace kvt
