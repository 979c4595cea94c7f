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

Decimal::Units storedUnits(sqlite3_stmt* row, int col)
{
    switch (sqlite3_column_type(row, col)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(row, col);
    case SQLITE_FLOAT: {
        double d = sqlite3_column_double(row, col);
        return std::isfinite(d) && std::fabs(d) < 9.2e18 ? Decimal::Units(std::llround(d)) : 0;
    }
    case SQLITE_TEXT: return decimalUnits(Decimal::fromText(textOf(row, col)), 0);
    default: return 0;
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
    const auto& columns = schema.columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const Column& c = columns[i];
        int col = int(i) + 1;
        bool isNull = sqlite3_column_type(row, col) == SQLITE_NULL;
        if (c.isMemo()) {
            std::string& m = memos[std::size_t(c.memo)];
            if (isNull) m.clear();
            else if (c.width > 0) m.assign(textOf(row, col).substr(0, utf8FitLength(textOf(row, col), std::size_t(c.width))));
            else {
                auto p = static_cast<const char*>(sqlite3_column_blob(row, col));
                m.assign(p ? p : "", std::size_t(sqlite3_column_bytes(row, col)));
            }
            continue;
        }
        unsigned char* p = base + c.offset;
        switch (c.type) {
        case FieldType::String: {
            std::string_view s = isNull ? std::string_view() : textOf(row, col);
            std::size_t n = utf8FitLength(s, std::size_t(c.width));
            if (n) std::memcpy(p, s.data(), n);
            std::memset(p + n, ' ', std::size_t(c.width) - n);
            break;
        }
        case FieldType::Real: {
            double d = sqlite3_column_double(row, col);
            std::memcpy(p, &d, sizeof d);
            break;
        }
        case FieldType::Decimal: {
            Decimal::Units u = storedUnits(row, col);
            std::memcpy(p, &u, sizeof u);
            break;
        }
        default: storeWhole(c.type, p, sqlite3_column_int64(row, col)); break;
        }
    }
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
