#include "platform/engine/RecordCodec.h"

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/decimal/Decimal.h"
#include "platform/engine/FieldAccess.h"
#include "platform/text/FixedString.h"

namespace kvt {

namespace {

void storeWhole(FieldType t, unsigned char* p, std::int64_t value)
{
    switch (t) {
    case FieldType::Byte: *p = static_cast<std::uint8_t>(value); break;
    case FieldType::Short: { auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(value)); std::memcpy(p, &v, sizeof v); break; }
    default: { auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); std::memcpy(p, &v, sizeof v); break; }
    }
}

std::int64_t loadWhole(FieldType t, const unsigned char* p)
{
    switch (t) {
    case FieldType::Byte: return *p;
    case FieldType::Short: { std::int16_t v; std::memcpy(&v, p, sizeof v); return v; }
    default: { std::int32_t v; std::memcpy(&v, p, sizeof v); return v; }
    }
}

std::string_view textOf(sqlite3_stmt* row, int col)
{
    auto p = reinterpret_cast<const char*>(sqlite3_column_text(row, col));
    int n = sqlite3_column_bytes(row, col);
    return p ? std::string_view(p, std::size_t(n)) : std::string_view();
}

// One result column through the per-column calls, each of which takes the connection's lock.
class LockedColumn {
public:
    LockedColumn(sqlite3_stmt* row, int col) : row_(row), col_(col) {}
    int type() const { return sqlite3_column_type(row_, col_); }
    std::int64_t integer() const { return sqlite3_column_int64(row_, col_); }
    double real() const { return sqlite3_column_double(row_, col_); }
    std::string_view text() const { return textOf(row_, col_); }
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

template <typename Value>
Decimal::Units storedUnits(const Value& v)
{
    switch (v.type()) {
    case SQLITE_INTEGER: return v.integer();
    case SQLITE_FLOAT: {
        double d = v.real();
        return std::isfinite(d) && std::fabs(d) < 9.2e18 ? Decimal::Units(std::llround(d)) : 0;
    }
    case SQLITE_TEXT: return decimalUnits(Decimal::fromText(v.text()), 0);
    default: return 0;
    }
}

// NULL reads as blank or zero throughout: the text and blob of NULL are empty, its numbers 0.
template <typename Value>
void decodeColumns(const TableSchema& schema, sqlite3_stmt* row, unsigned char* base, std::vector<std::string>& memos)
{
    const auto& columns = schema.columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        const Value v(row, int(i) + 1);
        if (c.isMemo()) {
            std::string& m = memos[std::size_t(c.memo)];
            if (c.width > 0) {
                std::string_view t = v.text();
                m.assign(t.substr(0, utf8FitLength(t, std::size_t(c.width))));
            } else {
                m.assign(v.blob());
            }
            continue;
        }
        unsigned char* p = base + c.offset;
        switch (c.type) {
        case FieldType::String: {
            std::string_view s = v.text();
            std::size_t n = utf8FitLength(s, std::size_t(c.width));
            if (n) std::memcpy(p, s.data(), n);
            std::memset(p + n, ' ', std::size_t(c.width) - n);
            break;
        }
        case FieldType::Real: {
            double d = v.real();
            std::memcpy(p, &d, sizeof d);
            break;
        }
        case FieldType::Decimal: {
            Decimal::Units u = storedUnits(v);
            std::memcpy(p, &u, sizeof u);
            break;
        }
        default: storeWhole(c.type, p, v.integer()); break;
        }
    }
}

// The stored text of a STRING buffer: its bytes without trailing blanks.
std::string_view clippedText(const unsigned char* p, int width)
{
    return rtrimBlanks(std::string_view(reinterpret_cast<const char*>(p), std::size_t(width)));
}

bool fitsInt64(Decimal::Units u)
{
    return u >= Decimal::Units(std::numeric_limits<std::int64_t>::min()) && u <= Decimal::Units(std::numeric_limits<std::int64_t>::max());
}

} // namespace

void decodeRow(const TableSchema& schema, sqlite3_stmt* row, void* record, std::vector<std::string>& memos)
{
    auto* base = static_cast<unsigned char*>(record);
    // A connection without a lock of its own belongs to one thread.
    if (sqlite3_db_mutex(sqlite3_db_handle(row)) == nullptr) decodeColumns<ValueColumn>(schema, row, base, memos);
    else decodeColumns<LockedColumn>(schema, row, base, memos);
}

void bindRecord(const TableSchema& schema, sqlite3_stmt* stmt, const void* record, const std::vector<std::string>& memos)
{
    auto* base = static_cast<const unsigned char*>(record);
    int param = 0;
    for (const Column& c : schema.columns()) {
        if (!c.exists) continue;
        ++param;
        if (c.isMemo()) {
            const std::string& m = memos[std::size_t(c.memo)];
            if (c.width > 0) {
                std::string_view t = rtrimBlanks(m);
                sqlite3_bind_text(stmt, param, t.data(), int(t.size()), SQLITE_STATIC);
            } else {
                sqlite3_bind_blob(stmt, param, m.data(), int(m.size()), SQLITE_STATIC);
            }
            continue;
        }
        const unsigned char* p = base + c.offset;
        switch (c.type) {
        case FieldType::String: {
            std::string_view t = clippedText(p, c.width);
            sqlite3_bind_text(stmt, param, t.data(), int(t.size()), SQLITE_STATIC);
            break;
        }
        case FieldType::Real: {
            double d;
            std::memcpy(&d, p, sizeof d);
            sqlite3_bind_double(stmt, param, d);
            break;
        }
        case FieldType::Decimal: columnCell(schema, int(&c - schema.columns().data()), record).bind(stmt, param); break;
        default: sqlite3_bind_int64(stmt, param, loadWhole(c.type, p)); break;
        }
    }
}

Cell columnCell(const TableSchema& schema, int column, const void* record)
{
    const Column& c = schema.columns()[std::size_t(column)];
    const unsigned char* p = static_cast<const unsigned char*>(record) + c.offset;
    switch (c.type) {
    case FieldType::String: return Cell::text(std::string(clippedText(p, c.width)));
    case FieldType::Real: {
        double d;
        std::memcpy(&d, p, sizeof d);
        return Cell::real(d);
    }
    case FieldType::Decimal: {
        Decimal::Units u;
        std::memcpy(&u, p, sizeof u);
        if (fitsInt64(u)) return Cell::integer(std::int64_t(u));
        // Beyond 18 digits only text keeps the value exact.
        return Cell::text(Decimal::fromUnits(u, 0).toString());
    }
    default: return Cell::integer(loadWhole(c.type, p));
    }
}

} // namespace kvt
