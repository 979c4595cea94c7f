#include "filemanager/RecoveryReport.h"

#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>

#include "data/FileAccess.h"
#include "data/FileNames.h"
#include "platform/engine/DataFile.h"
#include "platform/engine/RecordCodec.h"
#include "platform/engine/Statement.h"
#include "platform/engine/TableSchema.h"
#include "platform/text/Text.h"

namespace kvt {

namespace {

class ReadOnlyDatabase {
public:
    explicit ReadOnlyDatabase(const std::filesystem::path& file)
    {
        // An empty name would open a new temporary database, not "no file".
        if (file.empty()) return;
        // Used by this thread alone: SQLite need not lock the connection for every value read.
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~ReadOnlyDatabase() { sqlite3_close(db_); }
    ReadOnlyDatabase(const ReadOnlyDatabase&) = delete;
    ReadOnlyDatabase& operator=(const ReadOnlyDatabase&) = delete;
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// A statement over `db`, empty when it cannot be prepared (or there is no database).
Statement prepared(sqlite3* db, const std::string& sql)
{
    Statement st;
    if (db) st.prepare(db, sql);
    return st;
}

// SQLITE_ROW, SQLITE_DONE, or the error that stopped the walk.
int step(const Statement& st) { return st.ready() ? sqlite3_step(st.get()) : SQLITE_ERROR; }

std::string textOf(const Statement& st, int column)
{
    const unsigned char* t = sqlite3_column_text(st.get(), column);
    return t ? reinterpret_cast<const char*>(t) : "";
}

// The tables of a database; false when its schema cannot be read to the end.
bool tableNames(sqlite3* db, std::vector<std::string>& names)
{
    const Statement q = prepared(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    int rc;
    while ((rc = step(q)) == SQLITE_ROW) names.push_back(textOf(q, 0));
    return rc == SQLITE_DONE;
}

// The rows of one table as far as they can be known.
struct Rows {
    bool known = false;                  // one reading came to its end: the count is what it held
    bool numbered = false;               // by record number; else only counted
    std::vector<std::int64_t> numbers;   // sorted, each once
    std::int64_t count = 0;
};

enum class Walk { Whole, NotPossible, Broken };

// Adds the first column of every row `sql` gives to `numbers`. Broken when the walk met a damaged
// page before its end: the numbers read until then are kept, but they are not all there were.
Walk readNumbers(sqlite3* db, const std::string& sql, std::vector<std::int64_t>& numbers)
{
    const Statement q = prepared(db, sql);
    if (!q.ready()) return Walk::NotPossible;
    int rc;
    while ((rc = step(q)) == SQLITE_ROW) numbers.push_back(sqlite3_column_int64(q.get(), 0));
    return rc == SQLITE_DONE ? Walk::Whole : Walk::Broken;
}

// Every reading of the table: its own pages, then each index over every row. A damaged file can
// hide rows from one reading and not another (a leaf page whose cell count was lowered hides
// them from the table's walk, which meets no error), so the rows it held are all that any
// reading finds.
Rows rowsOf(sqlite3* db, const std::string& table)
{
    Rows rows;
    const std::string quoted = quoteIdentifier(table);
    const Walk own = readNumbers(db, "SELECT rowid FROM " + quoted + " NOT INDEXED", rows.numbers);
    if (own == Walk::NotPossible) {
        // A table without record numbers can only be counted.
        std::vector<std::int64_t> count;
        if (readNumbers(db, "SELECT count(*) FROM " + quoted, count) == Walk::Whole && count.size() == 1) {
            rows.known = true;
            rows.count = count[0];
        }
        return rows;
    }
    rows.numbered = true;
    rows.known = own == Walk::Whole;
    std::vector<std::string> indexes;
    {
        const Statement list = prepared(db, "SELECT name FROM pragma_index_list(" + quoted + ") WHERE partial = 0");
        while (step(list) == SQLITE_ROW) indexes.push_back(textOf(list, 0));
    }
    for (const std::string& index : indexes)
        if (readNumbers(db, "SELECT rowid FROM " + quoted + " INDEXED BY " + quoteIdentifier(index), rows.numbers) ==
            Walk::Whole)
            rows.known = true;
    std::sort(rows.numbers.begin(), rows.numbers.end());
    rows.numbers.erase(std::unique(rows.numbers.begin(), rows.numbers.end()), rows.numbers.end());
    rows.count = std::int64_t(rows.numbers.size());
    return rows;
}

std::int64_t countMissing(const std::vector<std::int64_t>& from, const std::vector<std::int64_t>& in)
{
    std::vector<std::int64_t> missing;
    std::set_difference(from.begin(), from.end(), in.begin(), in.end(), std::back_inserter(missing));
    return std::int64_t(missing.size());
}

// The rows of a recovered table that a job could not read, or whose values fail the
// dictionary's range checks; 0 for a table the dictionary does not declare.
std::int64_t rowsFailingChecks(sqlite3* db, const std::string& table)
{
    const FileDecl* decl = companyTableFile(table);
    if (!decl) return 0;
    TableSchema schema(*decl, table);
    std::vector<std::string> columns;
    {
        const Statement info = prepared(db, "SELECT name FROM pragma_table_info(" + quoteIdentifier(table) + ")");
        while (step(info) == SQLITE_ROW) columns.push_back(upper(textOf(info, 0)));
    }
    schema.applyExisting(columns);
    const std::size_t words = (decl->layout->structSize + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t);
    auto record = std::make_unique<std::max_align_t[]>(words);
    DataFile buffer(*decl, record.get());
    FileAccess checks(buffer);
    std::vector<std::string> memos(decl->memos.size());
    const Statement rows = prepared(db, "SELECT " + schema.selectList() + " FROM " + schema.quotedTable());
    std::int64_t failing = 0;
    while (step(rows) == SQLITE_ROW)
        if (decodeRow(schema, rows.get(), record.get(), memos, true) >= 0 || checks.ValidateRecord() != 0) ++failing;
    return failing;
}

std::string rowsText(std::int64_t n) { return std::to_string(n) + (n == 1 ? " row" : " rows"); }

} // namespace

std::string TableRecovery::line() const
{
    if (after < 0)
        return table + ": " + (before < 0 ? std::string() : rowsText(before) + " before the repair; ") +
               "the table could not be recovered";
    std::vector<std::string> doubts;
    if (lost > 0) doubts.push_back(rowsText(lost) + " lost");
    if (added > 0) doubts.push_back(rowsText(added) + " that the file did not hold before");
    if (failingChecks > 0)
        doubts.push_back(rowsText(failingChecks) +
                         (failingChecks == 1 ? " fails the checks of its fields" : " fail the checks of their fields"));
    std::string text = table + ": ";
    if (before < 0) {
        text += rowsText(after) + " recovered; how many it held before cannot be counted";
    } else {
        text += rowsText(before) + " before the repair, " + std::to_string(after) + " after";
    }
    for (std::size_t i = 0; i < doubts.size(); ++i) text += (i == 0 ? (before < 0 ? "; " : ": ") : ", ") + doubts[i];
    if (withoutTable > 0)
        text += "; " + std::to_string(withoutTable) + " of them" +
                " came back without their table and " + (withoutTable == 1 ? "was" : "were") +
                " put back into it by their fields";
    return text;
}

bool RecoveryReport::complete() const
{
    return std::none_of(tables.begin(), tables.end(), [](const TableRecovery& t) { return t.inDoubt(); });
}

std::string RecoveryReport::doubtLines() const
{
    std::string text;
    for (const TableRecovery& t : tables)
        if (t.worthTelling()) text += t.line() + "|";
    return text;
}

RecoveryReport compareRecovery(const std::filesystem::path& damaged, const std::filesystem::path& repaired)
{
    ReadOnlyDatabase before(damaged), after(repaired);
    std::vector<std::string> beforeTables, afterTables;
    const bool beforeListed = tableNames(before.handle(), beforeTables);
    tableNames(after.handle(), afterTables);

    std::map<std::string, TableRecovery> byName;
    for (const std::string& name : beforeTables) byName[name].table = name;
    for (const std::string& name : afterTables) byName[name].table = name;
    for (auto& [name, t] : byName) {
        const bool wasListed = std::find(beforeTables.begin(), beforeTables.end(), name) != beforeTables.end();
        const bool isThere = std::find(afterTables.begin(), afterTables.end(), name) != afterTables.end();
        Rows old;
        if (wasListed) old = rowsOf(before.handle(), name);
        else if (beforeListed) old.known = old.numbered = true;  // a table the damaged file did not have
        Rows now;
        if (isThere) now = rowsOf(after.handle(), name);
        t.before = old.known ? old.count : -1;
        t.after = isThere && now.known ? now.count : -1;
        if (t.after >= 0) t.failingChecks = rowsFailingChecks(after.handle(), name);
        if (t.after < 0) {
            t.lost = old.known || old.numbered ? old.count : 0;
        } else if (old.numbered && now.numbered) {
            // Rows read in part still show what was lost; a row that no reading found is taken
            // for one made up only when a reading came to its end.
            t.lost = countMissing(old.numbers, now.numbers);
            if (old.known) t.added = countMissing(now.numbers, old.numbers);
        } else if (old.known) {
            t.lost = std::max<std::int64_t>(0, t.before - t.after);
            t.added = std::max<std::int64_t>(0, t.after - t.before);
        }
    }
    RecoveryReport report;
    for (auto& [name, t] : byName) report.tables.push_back(std::move(t));
    return report;
}

std::string repairOutcomeText(const std::string& name, const RecoveryReport& report, const std::string& keptAs)
{
    return repairOutcomeText(name, report.complete(), report.doubtLines(), keptAs);
}

std::string repairOutcomeText(const std::string& name, bool complete, const std::string& lines, const std::string& keptAs)
{
    const std::string kept = keptAs.empty() ? std::string("The damaged file is not beside it any more.")
                                            : "The damaged file has been kept as " + keptAs + " beside it.";
    if (complete) return "The file " + name + " has been repaired" + (lines.empty() ? ". " : ":|" + lines) + kept;
    return "The file " + name + " has been rebuilt from what could still be read, but not all of it was recovered:|" +
           lines + "The figures of these tables must be checked against a backup before the next tax-office report. " +
           kept;
}

} // namespace kvt
