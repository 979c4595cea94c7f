#pragma once
// One stored value as SQLite holds it (NULL, integer, real, text or blob), kept apart from any
// record buffer. Cursors remember the key values of the last record they read in this form, so
// that they can go on from exactly where that record was stored, whatever the buffer holds now.
#include <cstdint>
#include <string>

struct sqlite3_stmt;

namespace kvt {

class Cell {
public:
    enum class Type { Null, Integer, Real, Text, Blob };

    Cell() = default;
    static Cell integer(std::int64_t v) { Cell c; c.type_ = Type::Integer; c.i_ = v; return c; }
    static Cell real(double v) { Cell c; c.type_ = Type::Real; c.d_ = v; return c; }
    static Cell text(std::string v) { Cell c; c.type_ = Type::Text; c.s_ = std::move(v); return c; }
    static Cell blob(std::string v) { Cell c; c.type_ = Type::Blob; c.s_ = std::move(v); return c; }
    // The value in column `col` of the row the statement stands on.
    static Cell fromColumn(sqlite3_stmt* stmt, int col);
    // The same read without the connection's lock: only for a connection no other thread uses.
    static Cell fromValue(sqlite3_stmt* stmt, int col);

    Type type() const { return type_; }
    std::int64_t asInteger() const { return i_; }
    double asReal() const { return d_; }
    const std::string& asText() const { return s_; }

    int bind(sqlite3_stmt* stmt, int index) const;

    // SQLite's order of stored values: NULL, then numbers by value, then text (by NOCASE when
    // `noCase`, else by bytes), then blobs by bytes.
    static int compare(const Cell& a, const Cell& b, bool noCase);

private:
    Type type_ = Type::Null;
    std::int64_t i_ = 0;
    double d_ = 0;
    std::string s_;
};

} // namespace kvt
