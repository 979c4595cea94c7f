/*
 * Moves records between a buffer laid out by TableSchema and SQLite rows. decodeRow reads the
 * current row of a statement into the buffer and the memo strings, while bindRecord and columnCell
 * give back the stored form for writing. The user's data goes through decodeColumn, which refuses
 * any value its field cannot hold exactly. describeMisfit and keyValueFits check or explain such a
 * value using the same helpers (fits, storedUnits, wholeReal). The program's own tables go through
 * decodeOwnColumn, which converts whatever is stored. Each reader is built for ValueColumn or
 * LockedColumn, chosen per call by whether the statement's connection is owned by one thread.
 */
#include "platform/engine/RecordCodec.h"

#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/decimal/Decimal.h"
#include "platform/engine/ColumnValues.h"
#include "platform/engine/FieldAccess.h"
#include "platform/text/FixedString.h"

namespace kvt {

namespace {

// Writes the low bytes of the value at the field's width, so a value beyond it wraps: 70000 into a
// SHORT keeps 70000 - 65536 = 4464, and 300 into a BYTE keeps 44. Every type other than BYTE and
// SHORT is written as four bytes here.
void storeWhole(FieldType t, unsigned char* p, std::int64_t value)
{
    switch (t) {
    case FieldType::Byte: *p = static_cast<std::uint8_t>(value); break;
    case FieldType::Short: { auto v = static_cast<std::int16_t>(static_cast<std::uint16_t>(value)); std::memcpy(p, &v, sizeof v); break; }
    default: { auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); std::memcpy(p, &v, sizeof v); break; }
    }
}

// Reads back what storeWhole wrote: a BYTE comes back unsigned (0..255), while SHORT and the
// four-byte types are sign-extended to int64.
std::int64_t loadWhole(FieldType t, const unsigned char* p)
{
    switch (t) {
    case FieldType::Byte: return *p;
    case FieldType::Short: { std::int16_t v; std::memcpy(&v, p, sizeof v); return v; }
    default: { std::int32_t v; std::memcpy(&v, p, sizeof v); return v; }
    }
}

// The range of a whole-number field.
bool wholeFits(FieldType t, std::int64_t v)
{
    switch (t) {
    // BYTE is unsigned, matching loadWhole, so -1 does not fit here even though storeWhole would
    // wrap it to 255.
    case FieldType::Byte: return v >= 0 && v <= 255;
    case FieldType::Short: return v >= -32768 && v <= 32767;
    default: return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
    }
}

// A stored real that stands for a whole number (3.0 written by a tool without column types).
bool wholeReal(double d, std::int64_t& v)
{
    // The bound keeps the conversion to int64 defined, since int64 tops out near 9.22e18. So 3.0
    // passes as 3, while 3.5, infinity and NaN are refused.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18 || d != std::trunc(d)) return false;
    v = std::int64_t(d);
    return true;
}

// The exact units a DECIMAL column holds: an integer, a real with no fraction, or the text the
// engine writes for values beyond 18 digits.
template <typename Value>
bool storedUnits(const Value& v, const Column& c, Decimal::Units& units)
{
    // NULL counts as zero and returns before the limit test. Every other accepted value must lie
    // within plus or minus the column's unitLimit.
    switch (v.type()) {
    case SQLITE_NULL: units = 0; return true;
    case SQLITE_INTEGER: units = v.integer(); break;
    case SQLITE_FLOAT: {
        std::int64_t whole;
        if (!wholeReal(v.real(), whole)) return false;
        units = whole;
        break;
    }
    // Only an optional leading minus followed by digits is accepted, at most 40 characters: "-123"
    // gives -123, while "", "-", "1.5" and " 12" are refused. The digits are the unit count
    // itself, the same form columnCell writes for values beyond int64.
    case SQLITE_TEXT: {
        std::string_view t = v.text();
        if (t.empty()) return false;
        std::size_t i = t[0] == '-' ? 1 : 0;
        if (i == t.size() || t.size() > 40) return false;
        Decimal::Units u = 0;
        for (; i < t.size(); ++i) {
            if (t[i] < '0' || t[i] > '9') return false;
            u = u * 10 + (t[i] - '0');
        }
        units = t[0] == '-' ? -u : u;
        break;
    }
    default: return false;
    }
    return units <= c.unitLimit && units >= -c.unitLimit;
}

template <typename Value>
std::size_t storedTextLength(const Value& v)
{
    return rtrimBlanks(v.text()).size();
}

template <typename Value>
bool fits(const Column& c, const Value& v)
{
    // Tests a value against its column without writing anything, for keyFits and describeMisfit.
    // Unlike decodeColumn it does not test UTF-8; keyFits adds that test for keys.
    const int type = v.type();
    if (type == SQLITE_NULL) return true;
    // A memo of width 0 holds any length. Trailing blanks are not counted, so 'AB   ' fits a width
    // of 2.
    if (c.isMemo()) return c.width == 0 || storedTextLength(v) <= std::size_t(c.width);
    switch (c.type) {
    case FieldType::String: return storedTextLength(v) <= std::size_t(c.width);
    case FieldType::Real: return type == SQLITE_INTEGER || (type == SQLITE_FLOAT && std::isfinite(v.real()));
    case FieldType::Decimal: {
        Decimal::Units u;
        return storedUnits(v, c, u);
    }
    // Every remaining type is a whole number: it must be an integer or a real with no fraction,
    // inside the type's range.
    default: {
        std::int64_t whole = 0;
        if (type == SQLITE_INTEGER) whole = v.integer();
        else if (type != SQLITE_FLOAT || !wholeReal(v.real(), whole)) return false;
        return wholeFits(c.type, whole);
    }
    }
}

// The program's own tables (memory tables, work files) hold what the program wrote, including
// an amount beyond its field that the export must still see and refuse; they are read as
// stored, converted as best they can be.
template <typename Value>
void decodeOwnColumn(const Column& c, sqlite3_stmt* row, int result, unsigned char* base, std::vector<std::string>& memos)
{
    const Value v(row, result);
    if (c.isMemo()) {
        // memos is indexed by the column's memo number, so it must already hold an entry for every
        // memo column.
        std::string& m = memos[std::size_t(c.memo)];
        if (c.width > 0) {
            std::string_view t = v.text();
            // The text is cut to the width without splitting a UTF-8 character; a width of 0 keeps
            // v.blob() whole.
            m.assign(t.substr(0, utf8FitLength(t, std::size_t(c.width))));
        } else {
            m.assign(v.blob());
        }
        return;
    }
    unsigned char* p = base + c.offset;
    switch (c.type) {
    case FieldType::String: {
        std::string_view t = v.text();
        // Overlong text is cut at a character boundary and the rest of the field is filled with
        // blanks, so the buffer always holds exactly width bytes.
        std::size_t n = utf8FitLength(t, std::size_t(c.width));
        if (n) std::memcpy(p, t.data(), n);
        std::memset(p + n, ' ', std::size_t(c.width) - n);
        break;
    }
    case FieldType::Real: {
        // Whatever the stored type, the reader's real form is kept, with no finiteness test.
        double d = v.real();
        std::memcpy(p, &d, sizeof d);
        break;
    }
    case FieldType::Decimal: {
        Decimal::Units u = 0;
        switch (v.type()) {
        case SQLITE_INTEGER: u = v.integer(); break;
        case SQLITE_FLOAT: {
            const double d = v.real();
            // A real is rounded to the nearest unit (2.5 gives 3), and one outside the int64 range
            // becomes 0. Text is parsed as a decimal and rounded to whole units, so '12.5' gives
            // 13. Nothing is tested against unitLimit, so an oversized amount is kept for the
            // export to refuse.
            u = std::isfinite(d) && std::fabs(d) < 9.2e18 ? Decimal::Units(std::llround(d)) : 0;
            break;
        }
        case SQLITE_TEXT: u = decimalUnits(Decimal::fromText(v.text()), 0); break;
        default: break;
        }
        std::memcpy(p, &u, sizeof u);
        break;
    }
    // The value wraps to the width through storeWhole instead of being refused.
    default: storeWhole(c.type, p, v.integer()); break;
    }
}

template <typename Value>
void decodeOwnColumns(const TableSchema& schema, sqlite3_stmt* row, unsigned char* base, std::vector<std::string>& memos,
                      const ColumnReads* only)
{
    const auto& columns = schema.columns();
    if (only) {
        for (const auto& [i, result] : *only) decodeOwnColumn<Value>(columns[std::size_t(i)], row, result, base, memos);
        return;
    }
    // Result column i + 1 feeds schema column i because result column 0 is the rowid; with `only`,
    // each pair names both indexes explicitly.
    for (std::size_t i = 0; i < columns.size(); ++i) decodeOwnColumn<Value>(columns[i], row, int(i) + 1, base, memos);
}

// The user's data: answers whether the value fits its field. Each value is looked at once: its
// type, then what the field makes of it.
template <typename Value>
bool decodeColumn(const Column& c, sqlite3_stmt* row, int result, unsigned char* base, std::vector<std::string>& memos)
{
    const Value v(row, result);
    const int type = v.type();
    if (c.isMemo()) {
        std::string& m = memos[std::size_t(c.memo)];
        // A memo of width 0 takes the stored bytes as they are and never fails.
        if (c.width == 0) {
            m.assign(v.blob());
            return true;
        }
        // Trailing blanks are dropped before the length test, so a value padded past the width
        // still fits, and NULL becomes empty text. Text that is not valid UTF-8 fails.
        std::string_view t = type == SQLITE_NULL ? std::string_view() : rtrimBlanks(v.text());
        if (t.size() > std::size_t(c.width) || !validUtf8(t)) return false;
        m.assign(t);
        return true;
    }
    unsigned char* p = base + c.offset;
    switch (c.type) {
    case FieldType::String: {
        // Same rule as a sized memo; the kept text is then padded with blanks to the full width,
        // so NULL gives an all-blank field.
        std::string_view t = type == SQLITE_NULL ? std::string_view() : rtrimBlanks(v.text());
        if (t.size() > std::size_t(c.width) || !validUtf8(t)) return false;
        if (!t.empty()) std::memcpy(p, t.data(), t.size());
        std::memset(p + t.size(), ' ', std::size_t(c.width) - t.size());
        break;
    }
    case FieldType::Real: {
        // NULL gives 0, an integer is converted to double, and a real must be finite; text or a
        // blob fails. The middle branch does its work in its condition, assigning d and then
        // testing it.
        double d = 0;
        if (type == SQLITE_INTEGER) d = double(v.integer());
        else if (type == SQLITE_FLOAT && std::isfinite(d = v.real())) {}
        else if (type != SQLITE_NULL) return false;
        std::memcpy(p, &d, sizeof d);
        break;
    }
    case FieldType::Decimal: {
        Decimal::Units u = 0;
        // The units are stored as they are: storedUnits has already refused fractions, malformed
        // text and values past unitLimit.
        if (!storedUnits(v, c, u)) return false;
        std::memcpy(p, &u, sizeof u);
        break;
    }
    default: {
        // NULL gives 0, a real counts only when whole (4.0 gives 4, 4.5 fails), and text and blobs
        // fail. The range test comes before storeWhole so that nothing wraps: 300 in a BYTE fails
        // instead of being stored as 44.
        std::int64_t whole = 0;
        if (type == SQLITE_INTEGER) whole = v.integer();
        else if (type == SQLITE_FLOAT) {
            if (!wholeReal(v.real(), whole)) return false;
        } else if (type != SQLITE_NULL) return false;
        if (!wholeFits(c.type, whole)) return false;
        storeWhole(c.type, p, whole);
        break;
    }
    }
    return true;
}

// Returns -1, or the first column whose value does not fit.
template <typename Value>
int decodeColumns(const TableSchema& schema, sqlite3_stmt* row, unsigned char* base, std::vector<std::string>& memos,
                  const ColumnReads* only)
{
    // Stops at the first misfit, so the columns before it are already written and the ones after
    // it keep their earlier contents. The index returned is the schema column, not the result
    // column; describeMisfit takes both.
    const auto& columns = schema.columns();
    if (only) {
        for (const auto& [i, result] : *only)
            if (!decodeColumn<Value>(columns[std::size_t(i)], row, result, base, memos)) return i;
        return -1;
    }
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (!decodeColumn<Value>(columns[i], row, int(i) + 1, base, memos)) return int(i);
    return -1;
}

std::string typeName(const Column& c)
{
    // Names the field type for describeMisfit's message; a memo is named by its width before its
    // type is looked at.
    if (c.isMemo()) return "MEMO(" + std::to_string(c.width) + ")";
    switch (c.type) {
    case FieldType::Byte: return "BYTE";
    case FieldType::Short: return "SHORT";
    case FieldType::Long: return "LONG";
    case FieldType::Time: return "TIME";
    case FieldType::Real: return "REAL";
    case FieldType::String: return "STRING(" + std::to_string(c.width) + ")";
    case FieldType::Decimal: return "DECIMAL " + std::to_string(c.width) + "/" + std::to_string(c.places);
    }
    return "field";
}

std::string shownValue(const LockedColumn& v)
{
    // Renders the offending value for a message. A real is shown with 17 significant digits so
    // that it appears exactly. Text over 40 bytes is cut to at most 37 bytes at a character
    // boundary and followed by its full size, so 50 bytes show as the first 37 plus "...' (50
    // bytes)".
    switch (v.type()) {
    case SQLITE_INTEGER: return std::to_string(v.integer());
    case SQLITE_FLOAT: {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", v.real());
        return text;
    }
    case SQLITE_NULL: return "NULL";
    case SQLITE_BLOB: return "a blob of " + std::to_string(v.blob().size()) + " bytes";
    default: {
        const std::string_view t = v.text();
        std::string shown = "'";
        const std::string_view part = t.substr(0, t.size() > 40 ? utf8FitLength(t, 37) : t.size());
        // The message is UTF-8 too: bytes that are not are shown by their values.
        if (validUtf8(part)) {
            shown.append(part);
        } else {
            for (const char ch : part) {
                const auto byte = static_cast<unsigned char>(ch);
                if (byte < 0x80) {
                    shown += ch;
                } else {
                    char hex[5];
                    // Five bytes hold the four characters \xHH and the terminating zero.
                    std::snprintf(hex, sizeof hex, "\\x%02X", byte);
                    shown += hex;
                }
            }
        }
        shown += t.size() > 40 ? "...' (" + std::to_string(t.size()) + " bytes)" : std::string("'");
        return shown;
    }
    }
}

// The stored text of a STRING buffer: its bytes without trailing blanks.
std::string_view clippedText(const unsigned char* p, int width)
{
    // The view points into the record buffer, so it stays valid only while the buffer is
    // unchanged.
    return rtrimBlanks(std::string_view(reinterpret_cast<const char*>(p), std::size_t(width)));
}

bool fitsInt64(Decimal::Units u)
{
    // Tells columnCell whether the units can be stored as an SQLite integer.
    return u >= Decimal::Units(std::numeric_limits<std::int64_t>::min()) && u <= Decimal::Units(std::numeric_limits<std::int64_t>::max());
}

} // namespace

int decodeRow(const TableSchema& schema, sqlite3_stmt* row, void* record, std::vector<std::string>& memos, bool userData,
              const ColumnReads* only)
{
    auto* base = static_cast<unsigned char*>(record);
    // The choice between the two value readers is made once per call, from the statement's
    // connection.
    const bool ownThread = ownedByOneThread(sqlite3_db_handle(row));
    if (userData)
        return ownThread ? decodeColumns<ValueColumn>(schema, row, base, memos, only)
                         : decodeColumns<LockedColumn>(schema, row, base, memos, only);
    // The program's own tables never report a misfit, so this path always returns -1.
    if (ownThread) decodeOwnColumns<ValueColumn>(schema, row, base, memos, only);
    else decodeOwnColumns<LockedColumn>(schema, row, base, memos, only);
    return -1;
}

namespace {

template <typename Value>
bool keyFits(const Column& column, const Value& v)
{
    // A key value must be present and comparable the way the key compares. A text key takes only
    // TEXT that has no trailing blanks, fits the width and is valid UTF-8. A number key takes only
    // an integer or real that fits its field.
    const int type = v.type();
    if (type == SQLITE_NULL) return false;
    if (column.isText())
        return type == SQLITE_TEXT && rtrimBlanks(v.text()).size() == v.text().size() && fits(column, v) &&
               validUtf8(v.text());
    return (type == SQLITE_INTEGER || type == SQLITE_FLOAT) && fits(column, v);
}

} // namespace

bool keyValueFits(const Column& column, sqlite3_stmt* row, int resultColumn)
{
    // Same reader choice as decodeRow.
    if (ownedByOneThread(sqlite3_db_handle(row))) return keyFits(column, ValueColumn(row, resultColumn));
    return keyFits(column, LockedColumn(row, resultColumn));
}

std::string describeMisfit(const TableSchema& schema, sqlite3_stmt* row, int resultColumn, int column, std::int64_t rowid,
                           bool inKey)
{
    const Column& c = schema.columns()[std::size_t(column)];
    // Always reads through LockedColumn, whichever thread owns the connection.
    const LockedColumn v(row, resultColumn);
    std::string why;
    // The tests run in order and the first that holds gives the reason: key rules first, then the
    // value's kind, then UTF-8, then length. Trailing blanks are named only for text that would
    // otherwise fit, so an overlong key is reported as longer than the field.
    if (inKey && v.type() == SQLITE_NULL) why = "NULL in a key";
    else if (inKey && c.isText() && v.type() != SQLITE_TEXT) why = "not text, in a text key";
    else if (inKey && c.isText() && rtrimBlanks(v.text()).size() != v.text().size() && fits(c, v))
        why = "text with trailing blanks in a key";
    else if (v.type() == SQLITE_TEXT && !c.isText()) why = "text in a number field";
    else if (v.type() == SQLITE_BLOB && !c.isText()) why = "a blob in a number field";
    else if (c.isText() && v.type() == SQLITE_TEXT && !validUtf8(v.text())) why = "not UTF-8 text";
    else if (c.isText()) why = "longer than the field";
    else if (v.type() == SQLITE_FLOAT && !std::isfinite(v.real())) why = "not a finite number";
    else if (std::int64_t whole; v.type() == SQLITE_FLOAT && !wholeReal(v.real(), whole))
        why = c.type == FieldType::Decimal ? "finer than the field's places" : "not a whole number";
    else why = "beyond the field";
    // What no earlier test catches is "beyond the field": an integer or whole real outside a
    // whole-number type's range or a DECIMAL's unitLimit.
    return "record " + std::to_string(rowid) + ", column " + c.name + " (" + typeName(c) + "): " + shownValue(v) + " is " + why;
}

void bindRecord(const TableSchema& schema, sqlite3_stmt* stmt, const void* record, const std::vector<std::string>& memos)
{
    auto* base = static_cast<const unsigned char*>(record);
    // Parameters are counted only over columns that exist, so ?k is the k-th existing column, not
    // the k-th schema column.
    int param = 0;
    for (const Column& c : schema.columns()) {
        if (!c.exists) continue;
        ++param;
        if (c.isMemo()) {
            const std::string& m = memos[std::size_t(c.memo)];
            if (c.width > 0) {
                std::string_view t = rtrimBlanks(m);
                // SQLITE_STATIC makes SQLite use the bytes where they lie, in the memo strings and
                // the record buffer, so neither may change until the statement has run. Trailing
                // blanks are not stored.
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
        // DECIMAL goes through columnCell so that units beyond int64 are bound as text. The column
        // index is recovered from the element's position in the column vector.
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
    // Trailing blanks are not part of the stored text.
    case FieldType::String: return Cell::text(std::string(clippedText(p, c.width)));
    case FieldType::Real: {
        double d;
        std::memcpy(&d, p, sizeof d);
        return Cell::real(d);
    }
    case FieldType::Decimal: {
        Decimal::Units u;
        std::memcpy(&u, p, sizeof u);
        // Units inside int64 are stored as an integer; the rest are stored as their digit string
        // at 0 places, which is the text storedUnits reads back.
        if (fitsInt64(u)) return Cell::integer(std::int64_t(u));
        // Beyond 18 digits only text keeps the value exact.
        return Cell::text(Decimal::fromUnits(u, 0).toString());
    }
    default: return Cell::integer(loadWhole(c.type, p));
    }
}

} // namespace kvt
