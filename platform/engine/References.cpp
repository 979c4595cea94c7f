/*
 * Checks that each value of a source column, under the reference's filters, names a value in a
 * column of another table in the same database, and reports the first that does not.
 * checkReference walks two ordered queries in step, like a merge. One query gives the source's
 * references sorted by value; the other gives the target's values from the first reference on. The
 * target advances until it reaches or passes each reference. The target's whole-number values can
 * instead come from a ReferenceTargets cache, refilled when its table, column or change mark no
 * longer match. A reference that leads nowhere can still be passed over when a range on another
 * source column leaves its record out; this is checked one record at a time.
 */
#include "platform/engine/References.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/engine/DataFile.h"

namespace kvt {

namespace {

int columnNamed(const TableSchema& schema, const std::string& name)
{
    const std::vector<Column>& columns = schema.columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name == name && columns[i].exists) return int(i);
    return -1;
}

// The condition of an optional key led by `column`: the key's index holds only the records that
// meet it, and SQLite reads along that index only when the statement states it.
std::string indexCondition(const TableSchema& schema, int column)
{
    // The first usable optional key led by the column wins; when there is none, nothing is added.
    for (int k = 0; k < schema.keyCount(); ++k) {
        const KeyPlan& key = schema.key(k);
        if (key.usable && key.optional && key.columns.front() == column) return " AND " + schema.optionalFilter(k);
    }
    return {};
}

// A stored value as a whole number; nothing for NULL, text, a blob or a fraction.
std::optional<std::int64_t> wholeValue(sqlite3_stmt* row, int column)
{
    switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(row, column);
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(row, column);
        // Only a real with no fraction and a size below 9.0e18 counts, which keeps the int64
        // conversion defined: 7.0 gives 7, while 7.5 and NaN give nothing.
        if (std::trunc(v) == v && std::fabs(v) < 9.0e18) return std::int64_t(v);
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::string storedText(sqlite3_stmt* row, int column)
{
    // NULL is shown as the word, text in quotes, and numbers through SQLite's text form of the
    // value.
    if (sqlite3_column_type(row, column) == SQLITE_NULL) return "NULL";
    const unsigned char* text = sqlite3_column_text(row, column);
    std::string value = text ? reinterpret_cast<const char*>(text) : "";
    if (sqlite3_column_type(row, column) == SQLITE_TEXT) value = "'" + value + "'";
    return value;
}

} // namespace

int checkReference(DataFile& from, const Reference& reference, DataFile& target)
{
    // Without a cache, the target values are read from the table on every call.
    return checkReference(from, reference, target, nullptr);
}

int checkReference(DataFile& from, const Reference& reference, DataFile& target, ReferenceTargets* kept)
{
    if (!from.open_ || !target.open_) return from.finish(kFileNotOpen);
    const TableSchema& source = *from.schema_;
    const TableSchema& other = *target.schema_;
    // Both queries run on one connection, so the two files must share one database object.
    if (from.db_ != target.db_)
        return from.finish(kInvalidDataFile, 0,
                           "table " + source.table() + " and table " + other.table() + " are not in one database");
    const int column = columnNamed(source, reference.column);
    const int found = columnNamed(other, reference.targetColumn);
    // The key and range columns fall back to the reference column when not given, so only a named
    // one can fail the lookup; the range column is used only when named.
    const int key = reference.keyColumn.empty() ? column : columnNamed(source, reference.keyColumn);
    const int range = reference.rangeColumn.empty() ? column : columnNamed(source, reference.rangeColumn);
    if (column < 0 || found < 0 || key < 0 || range < 0)
        return from.finish(kInvalidRecordDeclaration, 0,
                           "the reference " + source.table() + "." + reference.column + " to " + other.table() + "." +
                               reference.targetColumn + " names a column the tables do not have");
    sqlite3* db = from.db_->handle();
    // Reports a failing prepare or step; when handed SQLITE_OK, it reports the connection's latest
    // error code instead.
    auto failed = [&](int rc) { return from.readResult(from.finishSqlite(rc == SQLITE_OK ? sqlite3_errcode(db) : rc)); };

    // The references in the order of their values, along the key (keyColumn, column) or the
    // index of the column itself.
    const std::string value = quoteIdentifier(reference.column);
    std::string sql = "SELECT " + value + ", rowid FROM " + source.quotedTable() + " WHERE ";
    if (!reference.keyColumn.empty()) sql += quoteIdentifier(reference.keyColumn) + " = ?1";
    else sql += "1";
    sql += indexCondition(source, key);
    // With zeroNamesNone, 0 names no record and is left out; the comparison also drops NULLs,
    // since NULL <> 0 is not true in SQL.
    if (reference.zeroNamesNone) sql += " AND " + value + " <> 0";
    // SQLite sorts NULL before numbers and numbers before text and blobs. The merge relies on
    // this: numbers arrive ascending, and a value that is not a whole number is reported when it
    // is reached.
    sql += " ORDER BY " + value;
    Statement references;
    if (int rc = references.prepare(db, sql); rc != SQLITE_OK) return failed(rc);
    // The key value is bound once; the query has no other parameter.
    if (!reference.keyColumn.empty()) sqlite3_bind_int64(references.get(), 1, reference.keyValue);

    // The other table's values from the first reference's on, along the index of its column.
    const std::string wanted = quoteIdentifier(reference.targetColumn);
    // Its ?1 is bound to the first whole reference once one is seen, so the scan skips every
    // target value below it.
    Statement targets;
    if (int rc = targets.prepare(db, "SELECT " + wanted + " FROM " + other.quotedTable() + " WHERE " + wanted +
                                         " >= ?1" + indexCondition(other, found) + " ORDER BY " + wanted);
        rc != SQLITE_OK)
        return failed(rc);
    Statement inRange;  // made for the first reference that leads nowhere

    from.db_->readingStarts();
    // The other table's next value (nothing for a fraction), or false past its last number.
    std::size_t nextKept = 0;
    bool keptValues = false;
    if (kept) {
        const ChangeMark now = from.db_->changeMark();
        // The cache is reused only for the same table and column with an unchanged mark since it
        // was filled.
        keptValues = kept->table == other.table() && kept->column == reference.targetColumn && now.unchangedSince(kept->mark);
        if (!keptValues) {
            kept->mark = ChangeMark{};
            kept->values.clear();
            // Binding the smallest int64 reads every number in the column. Fractions are skipped,
            // and the scan stops at the first text or blob, after which only text and blobs
            // follow.
            sqlite3_bind_int64(targets.get(), 1, std::numeric_limits<std::int64_t>::min());
            int step;
            while ((step = sqlite3_step(targets.get())) == SQLITE_ROW) {
                const int type = sqlite3_column_type(targets.get(), 0);
                if (type == SQLITE_TEXT || type == SQLITE_BLOB) break;
                if (const auto value = wholeValue(targets.get(), 0)) kept->values.push_back(*value);
            }
            if (step != SQLITE_ROW && step != SQLITE_DONE) return failed(step);
            // Resets the statement so it is free; once the cache is filled, nextTarget takes its
            // values from the cache and never steps the statement.
            targets.reset();
            kept->table = other.table();
            kept->column = reference.targetColumn;
            kept->mark = now;
            keptValues = true;
        }
    }
    bool targetStarted = false;
    // Yields the next target value in order, either from the cache or from the statement. From the
    // statement, a fraction yields an empty value and text or a blob ends the scan as SQLITE_DONE.
    auto nextTarget = [&](std::optional<std::int64_t>& value) -> int {
        if (keptValues) {
            if (nextKept == kept->values.size()) return SQLITE_DONE;
            value = kept->values[nextKept++];
            return SQLITE_ROW;
        }
        const int step = sqlite3_step(targets.get());
        if (step != SQLITE_ROW) return step;
        const int type = sqlite3_column_type(targets.get(), 0);
        if (type == SQLITE_TEXT || type == SQLITE_BLOB) return SQLITE_DONE;
        value = wholeValue(targets.get(), 0);
        return SQLITE_ROW;
    };
    // Set once the targets run out; every later whole reference then leads nowhere.
    bool targetLeft = false;
    std::optional<std::int64_t> current;  // the other table's value reached
    int rc;
    while ((rc = sqlite3_step(references.get())) == SQLITE_ROW) {
        const std::optional<std::int64_t> named = wholeValue(references.get(), 0);
        bool leads = false;
        // A NULL is skipped only when zeroNamesNone treats it as naming nothing; otherwise it
        // falls through, has no match and is reported.
        if (!named && reference.zeroNamesNone && sqlite3_column_type(references.get(), 0) == SQLITE_NULL) continue;
        if (named) {
            // The target position is set from the first whole reference, by a binary search in the
            // sorted cache or by the query's lower bound. Later references are never smaller, so
            // the scan only moves forward.
            if (!targetStarted) {
                if (keptValues)
                    nextKept = std::size_t(std::lower_bound(kept->values.begin(), kept->values.end(), *named) - kept->values.begin());
                else
                    sqlite3_bind_int64(targets.get(), 1, *named);
                targetStarted = true;
            }
            // Past every value below the reference's; a fraction can equal no whole number, and
            // text sorts after every number.
            while (!targetLeft && (!current || *current < *named)) {
                const int step = nextTarget(current);
                if (step == SQLITE_DONE) {
                    targetLeft = true;
                    break;
                }
                if (step != SQLITE_ROW) return failed(step);
            }
            // For example, with references 3 and 5 and targets 3, 4 and 6: 3 meets 3; for 5 the
            // scan passes 4 and stops at 6, which is not 5, so 5 is reported. A repeated reference
            // reuses the current value without stepping.
            leads = !targetLeft && current && *current == *named;
        }
        if (leads) continue;
        const std::int64_t record = sqlite3_column_int64(references.get(), 1);
        if (!reference.rangeColumn.empty()) {
            // Prepared at the first reference that leads nowhere, then reset and rebound for each
            // later one.
            if (!inRange.ready()) {
                const int made = inRange.prepare(db, "SELECT 1 FROM " + source.quotedTable() + " WHERE rowid = ?1 AND " +
                                                         quoteIdentifier(reference.rangeColumn) + " BETWEEN ?2 AND ?3");
                if (made != SQLITE_OK) return failed(made);
            }
            inRange.reset();
            sqlite3_bind_int64(inRange.get(), 1, record);
            sqlite3_bind_int64(inRange.get(), 2, reference.low);
            sqlite3_bind_int64(inRange.get(), 3, reference.high);
            // A returned row means the record's range column lies between low and high inclusive,
            // so the reference is reported.
            const int step = sqlite3_step(inRange.get());
            if (step == SQLITE_DONE) continue;  // a record the job does not read
            if (step != SQLITE_ROW) return failed(step);
        }
        // Only the first reference that leads nowhere is reported; the check ends there with
        // SQLITE_MISMATCH.
        const std::string shown = storedText(references.get(), 0);
        return from.readResult(from.finish(kInvalidDataFile, SQLITE_MISMATCH,
                                           "table " + source.table() + ", record " + std::to_string(record) +
                                               ", column " + reference.column + ": " + shown + " names " +
                                               reference.named + ", but table " + other.table() +
                                               " has no record with " + reference.targetColumn + " " + shown));
    }
    // Reaching the end of the references without a report means every checked reference names a
    // target.
    if (rc != SQLITE_DONE) return failed(rc);
    return from.finish(kNoError);
}

} // namespace kvt
