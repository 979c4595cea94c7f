/*
 * Puts the rows that recovery left in lost_and_found back into their tables, inside one
 * transaction that returnLostRows opens. returnRows counts the field columns of lost_and_found,
 * lists the tables that have rowids (tablesOf) and deletes the stray index entries
 * (dropIndexEntries). It then reads the remaining rows grouped by page. For each page that
 * tableFor matches to exactly one table, moveRows inserts the page's rows under their ids and
 * deletes them from lost_and_found. Any failure rolls everything back and empties the answer.
 */
#include "filemanager/LostRows.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/engine/ColumnAffinity.h"
#include "platform/engine/Statement.h"
#include "platform/engine/TableSchema.h"

namespace kvt {

namespace {

// rootpgno, pgno, nfield, id: the fields follow as c0, c1, ...
constexpr int kFirstField = 4;

struct Column {
    std::string name;
    Affinity affinity;
    bool recordNumber;  // the INTEGER PRIMARY KEY, stored as NULL in the row's fields
};

struct Table {
    std::string name;
    std::vector<Column> columns;
};

// A stored value of storage class `type` could have been kept in the column.
bool fits(int type, const Column& column)
{
    // SQLite keeps an INTEGER PRIMARY KEY in the rowid and stores NULL in its place in the record,
    // so any other value rules the table out.
    if (column.recordNumber) return type == SQLITE_NULL;
    // NULL fits every other column, so rows made mostly of NULLs can fit several tables, and
    // tableFor then places them nowhere.
    if (type == SQLITE_NULL) return true;
    switch (column.affinity) {
    case Affinity::Integer:
    case Affinity::Numeric:
    // Either numeric storage class is possible here: a numeric column can keep a value like 3.5 as
    // real.
    case Affinity::Real: return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
    case Affinity::Text: return type == SQLITE_TEXT;
    case Affinity::Blob: return true;
    }
    return false;
}

// What returnRows reads of one lost row: its position in lost_and_found and the storage class of
// each field it holds.
struct LostRow {
    std::int64_t at;  // its rowid in lost_and_found
    bool numbered;    // it has a record number (a table's row, not an index entry)
    std::vector<int> types;
};

// Runs a statement with no result rows; on failure SQLite's message goes into `why` for the caller
// to return.
bool exec(sqlite3* db, const std::string& sql, std::string& why)
{
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    why = sqlite3_errmsg(db);
    return false;
}

// Text of column 0 of each row, with NULL read as ""; a query that cannot be prepared gives an
// empty list.
std::vector<std::string> firstColumn(sqlite3* db, const std::string& sql)
{
    std::vector<std::string> values;
    Statement st;
    if (st.prepare(db, sql) != SQLITE_OK) return values;
    while (sqlite3_step(st.get()) == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(st.get(), 0);
        values.emplace_back(t ? reinterpret_cast<const char*>(t) : "");
    }
    return values;
}

// The tables rows can go back into: those with record numbers.
std::vector<Table> tablesOf(sqlite3* db)
{
    std::vector<Table> tables;
    for (const std::string& name : firstColumn(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT "
                                                   "LIKE 'sqlite\\_%' ESCAPE '\\' AND name <> 'lost_and_found'")) {
        Statement rowid;
        // A table that cannot be selected by rowid (WITHOUT ROWID) is skipped: its rows cannot go
        // back under a record number.
        if (rowid.prepare(db, "SELECT rowid FROM " + quoteIdentifier(name)) != SQLITE_OK) continue;
        Table table{name, {}};
        Statement info;
        // The subquery counts the table's primary-key columns, so a column can be the record
        // number only when it is the sole key column.
        info.prepare(db, "SELECT name, type, pk, (SELECT count(*) FROM pragma_table_info(?1) WHERE pk > 0) FROM "
                         "pragma_table_info(?1)");
        sqlite3_bind_text(info.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(info.get()) == SQLITE_ROW) {
            const auto text = [&](int c) {
                const unsigned char* t = sqlite3_column_text(info.get(), c);
                return std::string(t ? reinterpret_cast<const char*>(t) : "");
            };
            const Affinity affinity = affinityOf(text(1));
            std::string type = text(1);
            for (char& c : type) c = char(std::toupper(static_cast<unsigned char>(c)));
            // PRIMARY KEY (a, b) gives a count of 2, so neither column is taken; a single-column
            // key gives 1.
            const bool alone = sqlite3_column_int(info.get(), 2) > 0 && sqlite3_column_int(info.get(), 3) == 1;
            // Only the type name INTEGER, case aside, makes a rowid alias in SQLite; INT or BIGINT
            // keys are ordinary columns.
            table.columns.push_back({text(0), affinity, alone && type == "INTEGER"});
        }
        tables.push_back(std::move(table));
    }
    return tables;
}

// Drops the entries of indexes whose pages were lost: their last field is the record number of
// a row of the index's table.
bool dropIndexEntries(sqlite3* db, const std::vector<Table>& tables, int fields, std::string& why)
{
    // An index with k key columns stores k fields and then the rowid, so its entry has k+1 fields
    // with an integer at ck. A lost row with no id, that many fields, and ck naming a row the
    // table still has is taken for such an entry. For a one-column index, nfield is 2 and c1 is
    // the rowid.
    for (const Table& table : tables)
        for (const std::string& index : firstColumn(db, "SELECT name FROM pragma_index_list(" +
                                                           quoteIdentifier(table.name) + ")")) {
            const std::vector<std::string> counted =
                firstColumn(db, "SELECT count(*) FROM pragma_index_info(" + quoteIdentifier(index) + ")");
            // A count that cannot be read gives 0, and the index is skipped.
            const int keyFields = counted.empty() ? 0 : std::stoi(counted[0]);
            // Field c<keyFields> exists only when keyFields is below the number of field columns.
            if (keyFields == 0 || keyFields >= fields) continue;
            const std::string last = "c" + std::to_string(keyFields);
            if (!exec(db, "DELETE FROM lost_and_found WHERE id IS NULL AND nfield = " + std::to_string(keyFields + 1) +
                              " AND typeof(" + last + ") = 'integer' AND " + last + " IN (SELECT rowid FROM " +
                              quoteIdentifier(table.name) + ")",
                      why))
                return false;
        }
    return true;
}

// The only table every row of a page fits, or nullptr.
const Table* tableFor(const std::vector<LostRow>& page, const std::vector<Table>& tables)
{
    const Table* found = nullptr;
    for (const Table& table : tables) {
        const bool all = std::all_of(page.begin(), page.end(), [&](const LostRow& row) {
            if (!row.numbered || row.types.size() != table.columns.size()) return false;
            for (std::size_t i = 0; i < row.types.size(); ++i)
                if (!fits(row.types[i], table.columns[i])) return false;
            return true;
        });
        if (!all) continue;
        // A second fitting table means the page is ambiguous, so it stays in lost_and_found.
        if (found) return nullptr;
        found = &table;
    }
    return found;
}

// Moves the page's rows into `table`; adds those it took to `taken`.
bool moveRows(sqlite3* db, const std::vector<LostRow>& page, const Table& table, std::int64_t& taken, std::string& why)
{
    // The row's id becomes the rowid, which is also the record-number column; that column's NULL
    // field is left out.
    std::string names = "rowid", values = "id";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
        if (table.columns[i].recordNumber) continue;
        names += ", " + quoteIdentifier(table.columns[i].name);
        values += ", c" + std::to_string(i);
    }
    Statement insert, remove;
    if (insert.prepare(db, "INSERT INTO " + quoteIdentifier(table.name) + " (" + names + ") SELECT " + values +
                               " FROM lost_and_found WHERE rowid = ?1") != SQLITE_OK ||
        remove.prepare(db, "DELETE FROM lost_and_found WHERE rowid = ?1") != SQLITE_OK) {
        why = sqlite3_errmsg(db);
        return false;
    }
    for (const LostRow& row : page) {
        // The statement is reset before it is bound again for the next row.
        insert.reset();
        sqlite3_bind_int64(insert.get(), 1, row.at);
        const int rc = sqlite3_step(insert.get());
        // A row of that number, or a value a unique key holds, is there already: the row stays.
        if ((rc & 0xff) == SQLITE_CONSTRAINT) continue;
        if (rc != SQLITE_DONE) {
            why = sqlite3_errmsg(db);
            return false;
        }
        // A row leaves lost_and_found only after its insert succeeded, so it is never in both
        // tables or in neither.
        remove.reset();
        sqlite3_bind_int64(remove.get(), 1, row.at);
        if (sqlite3_step(remove.get()) != SQLITE_DONE) {
            why = sqlite3_errmsg(db);
            return false;
        }
        ++taken;
    }
    return true;
}

bool returnRows(sqlite3* db, std::map<std::string, std::int64_t>& returned, std::string& why)
{
    // No columns means the file has no lost_and_found: nothing to do, and that counts as success.
    const std::vector<std::string> lostColumns = firstColumn(db, "SELECT name FROM pragma_table_info('lost_and_found')");
    if (lostColumns.empty()) return true;
    // lost_and_found has four fixed columns and then c0, c1, ...; nine columns give five fields.
    const int fields = int(lostColumns.size()) - kFirstField;
    const std::vector<Table> tables = tablesOf(db);
    // Index entries go first; any left would keep lost_and_found from becoming empty.
    if (!dropIndexEntries(db, tables, fields, why)) return false;

    std::vector<std::pair<std::int64_t, LostRow>> rows;  // by page
    {
        Statement read;
        // The rowid comes after every field column, at kFirstField + fields. Ordering by pgno puts
        // a page's rows next to each other.
        if (read.prepare(db, "SELECT * , rowid FROM lost_and_found ORDER BY pgno, rowid") != SQLITE_OK) {
            why = sqlite3_errmsg(db);
            return false;
        }
        while (sqlite3_step(read.get()) == SQLITE_ROW) {
            // Column 3 is id: NULL marks a row without a record number, such as an index entry.
            LostRow row{sqlite3_column_int64(read.get(), kFirstField + fields),
                        sqlite3_column_type(read.get(), 3) != SQLITE_NULL,
                        {}};
            // nfield is held within 0 to fields, so the loop never reads past the last field
            // column.
            const int count = std::clamp(sqlite3_column_int(read.get(), 2), 0, fields);
            for (int i = 0; i < count; ++i) row.types.push_back(sqlite3_column_type(read.get(), kFirstField + i));
            rows.emplace_back(sqlite3_column_int64(read.get(), 1), std::move(row));
        }
    }
    for (std::size_t from = 0; from < rows.size();) {
        std::size_t to = from;
        std::vector<LostRow> page;
        while (to < rows.size() && rows[to].first == rows[from].first) page.push_back(rows[to++].second);
        if (const Table* table = tableFor(page, tables)) {
            std::int64_t taken = 0;
            if (!moveRows(db, page, *table, taken, why)) return false;
            // Only tables that took rows get an entry in the answer.
            if (taken > 0) returned[table->name] += taken;
        }
        from = to;
    }
    const std::vector<std::string> left = firstColumn(db, "SELECT count(*) FROM lost_and_found");
    // The table is dropped only when its count reads "0"; when the count cannot be read, the table
    // is kept and the step still succeeds.
    return left.empty() || left[0] != "0" || exec(db, "DROP TABLE lost_and_found", why);
}

} // namespace

std::map<std::string, std::int64_t> returnLostRows(const std::filesystem::path& file, std::string& why)
{
    std::map<std::string, std::int64_t> returned;
    sqlite3* db = nullptr;
    // SQLITE_OPEN_NOFOLLOW refuses a path that is a symbolic link.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle; it holds the error message and must be closed.
        why = sqlite3_errmsg(db);
        sqlite3_close(db);
        return returned;
    }
    // All of it or nothing: a file left half moved would count rows twice or not at all.
    if (exec(db, "BEGIN", why)) {
        if (returnRows(db, returned, why) && exec(db, "COMMIT", why)) {
            sqlite3_close(db);
            return returned;
        }
        // Any failure after BEGIN undoes every move and every drop.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    // Cleared so that a rolled-back attempt reports no rows taken, which matches the unchanged
    // file.
    returned.clear();
    sqlite3_close(db);
    return returned;
}

} // namespace kvt
