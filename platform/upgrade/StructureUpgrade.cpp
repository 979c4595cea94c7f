/*
 * Brings one stored SQLite table to the columns a FileDecl declares. makePlan matches each
 * declared column to a stored one, first by name ignoring case and then by registered alternate
 * names, and notes whether any stored type has a different affinity. apply then works in one
 * transaction. It renames alternate columns, then either adds missing columns or, when a type
 * changed or a rebuild is forced, copies the table through rebuild, and finally records the
 * version in the versions table. upgradeStructure acts only on a registered, writable file whose
 * table is older; rebuildToDeclared always rebuilds.
 */
#include "platform/upgrade/StructureUpgrade.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "platform/engine/ColumnAffinity.h"
#include "platform/engine/Statement.h"
#include "platform/engine/TableSchema.h"
#include "platform/upgrade/FileUpgradeKit.h"
#include "platform/text/Text.h"

namespace kvt {

namespace {

// Quotes a string as an SQL literal by doubling each single quote, so it's becomes 'it''s'.
std::string sqlText(const std::string& text)
{
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

struct StoredColumn {
    std::string name;
    std::string type;  // as declared in the table, upper case
    bool used = false; // holds a declared field
    std::string upperName;
};

int storedColumns(Database& db, const std::string& table, std::vector<StoredColumn>& out)
{
    out.clear();
    Statement st;
    // In table_info, column 1 is the name and column 2 the declared type; a NULL type is taken as
    // empty. A missing table gives no rows at all.
    int rc = st.prepare(db.handle(), "PRAGMA table_info(" + quoteIdentifier(table) + ")");
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2));
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
        out.push_back({name, upper(type ? type : ""), false, upper(name)});
    }
    // Only stepping through to SQLITE_DONE counts as success; any other step code is returned.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

Affinity declaredAffinity(const Column& c)
{
    // A memo with a width is text; one without a width is a blob.
    if (c.isMemo()) return c.width > 0 ? Affinity::Text : Affinity::Blob;
    if (c.type == FieldType::String) return Affinity::Text;
    if (c.type == FieldType::Real) return Affinity::Real;
    // Every other field type counts as integer.
    return Affinity::Integer;
}

StoredColumn* findColumn(std::vector<StoredColumn>& columns, const std::string& name)
{
    // Compared with the stored upper-case name, so RunNo and RUNNO are the same column.
    const std::string wanted = upper(name);
    for (StoredColumn& c : columns)
        if (c.upperName == wanted) return &c;
    return nullptr;
}

// How each declared column is found in the stored table.
struct Source {
    StoredColumn* stored = nullptr;  // nullptr: the table lacks it
    bool alternate = false;          // stored under an alternate name
};

bool tableExists(Database& db, const std::string& table)
{
    Statement st;
    // A failed prepare reads as no such table.
    if (st.prepare(db.handle(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE") != SQLITE_OK)
        return false;
    sqlite3_bind_text(st.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    return sqlite3_step(st.get()) == SQLITE_ROW;
}

// Rolls back unless committed.
class Step {
public:
    // The transaction begins on construction. Only a successful begin is rolled back later, so a
    // failed begin never rolls back the caller's work.
    explicit Step(Database& db) : db_(db) { result_ = db_.begin(); }
    ~Step()
    {
        if (result_ == SQLITE_OK && !done_) db_.rollback();
    }
    int started() const { return result_; }
    int commit()
    {
        done_ = true;
        int rc = db_.commit();
        // A failed commit that leaves the transaction open is rolled back, so the connection is
        // not left inside it.
        if (rc != SQLITE_OK && db_.depth() > 0) db_.rollback();
        return rc;
    }

private:
    Database& db_;
    int result_;
    bool done_ = false;
};

// Why a step failed, in words that name the object concerned.
struct Failure {
    int rc = SQLITE_OK;
    std::string why;
};

// The code is never SQLITE_OK, so a failure built after a step that reported success still reads
// as a failure.
Failure failed(int rc, std::string why) { return {rc == SQLITE_OK ? SQLITE_ERROR : rc, std::move(why)}; }

// The first value of a one-row query, or "" (NULL too).
std::string firstValue(Database& db, const std::string& sql, int* rc = nullptr)
{
    Statement st;
    int result = st.prepare(db.handle(), sql);
    std::string value;
    if (result == SQLITE_OK) {
        result = sqlite3_step(st.get());
        if (result == SQLITE_ROW) {
            // A NULL value leaves the result empty.
            if (const unsigned char* t = sqlite3_column_text(st.get(), 0)) value = reinterpret_cast<const char*>(t);
            // A row and no row both count as success.
            result = SQLITE_OK;
        } else if (result == SQLITE_DONE) {
            result = SQLITE_OK;
        }
    }
    if (rc) *rc = result;
    return value;
}

// One item of a table definition's list, as written: a column definition or a table constraint.
struct TableItem {
    std::string text;
    std::string column;  // upper case; empty for a table constraint
};

struct TableText {
    bool read = false;
    std::vector<TableItem> items;
    std::string options;  // what follows the list ("WITHOUT ROWID", "STRICT")
};

std::string trimmed(const std::string& s)
{
    const std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

// The name an item begins with, unquoted; `quoted` tells whether it was.
std::string leadingName(const std::string& item, bool& quoted)
{
    quoted = false;
    if (item.empty()) return {};
    const char open = item[0];
    // Square brackets close with ]; the other quote characters close with themselves.
    const char close = open == '[' ? ']' : open;
    if (open == '"' || open == '`' || open == '[') {
        quoted = true;
        std::string name;
        for (std::size_t i = 1; i < item.size(); ++i) {
            if (item[i] == close) {
                // Inside "..." or `...` a doubled quote stands for one quote character; ] has no
                // such escape here.
                if (close != ']' && i + 1 < item.size() && item[i + 1] == close) {
                    name += close;
                    ++i;
                    continue;
                }
                return name;
            }
            name += item[i];
        }
        return name;
    }
    std::size_t n = 0;
    // An unquoted name runs over letters, digits, _, $ and every byte of a multi-byte character.
    while (n < item.size() && (std::isalnum(static_cast<unsigned char>(item[n])) || item[n] == '_' || item[n] == '$' ||
                               static_cast<unsigned char>(item[n]) >= 0x80))
        ++n;
    return item.substr(0, n);
}

// Splits "CREATE TABLE x (a INT NOT NULL DEFAULT 3, ..., CHECK (...)) STRICT" into its items,
// past quotes, brackets and comments.
TableText splitTableDefinition(const std::string& sql)
{
    TableText out;
    int depth = 0;
    std::string item;
    std::size_t i = 0;
    for (; i < sql.size(); ++i) {
        const char c = sql[i];
        // Quoted text is taken whole, so commas and parentheses inside it do not split items, and
        // doubled quotes are stepped over.
        if (c == '\'' || c == '"' || c == '`' || c == '[') {
            const char close = c == '[' ? ']' : c;
            std::size_t j = sql.find(close, i + 1);
            while (j != std::string::npos && close != ']' && j + 1 < sql.size() && sql[j + 1] == close)
                j = sql.find(close, j + 2);
            // With an unclosed quote, read stays false, so rebuild refuses the table.
            if (j == std::string::npos) return out;
            if (depth > 0) item += sql.substr(i, j - i + 1);
            i = j;
            continue;
        }
        // A line comment is replaced by a newline, so the text on either side stays apart.
        if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            i = sql.find('\n', i);
            if (i == std::string::npos) i = sql.size();
            if (depth > 0) item += '\n';
            continue;
        }
        // A block comment is replaced by one space; an unclosed one stops the parse with read
        // false.
        if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const std::size_t j = sql.find("*/", i + 2);
            if (j == std::string::npos) return out;
            if (depth > 0) item += ' ';
            i = j + 1;
            continue;
        }
        if (c == '(') {
            // The first parenthesis opens the list and is not kept; deeper ones belong to an item,
            // as in DEFAULT (1) or CHECK (a > 0).
            if (depth++ == 0) continue;
        } else if (c == ')') {
            // The parenthesis that closes the list ends the last item and the scan, with i left on
            // it.
            if (--depth == 0) {
                out.items.push_back({trimmed(item), {}});
                break;
            }
        } else if (c == ',' && depth == 1) {
            // Only a comma at list depth separates items; a comma inside CHECK (...) stays in its
            // item.
            out.items.push_back({trimmed(item), {}});
            item.clear();
            continue;
        }
        if (depth > 0) item += c;
    }
    // No closing parenthesis was found, so read stays false.
    if (i >= sql.size()) return out;
    // Anything after the list, such as WITHOUT ROWID, goes to options.
    out.options = trimmed(sql.substr(i + 1));
    for (TableItem& t : out.items) {
        bool quoted = false;
        const std::string name = leadingName(t.text, quoted);
        const std::string word = upper(name);
        // A quoted leading word is always a column name, so a column written "check" is not taken
        // for a constraint.
        const bool constraint = !quoted && (word == "CONSTRAINT" || word == "PRIMARY" || word == "UNIQUE" ||
                                            word == "CHECK" || word == "FOREIGN");
        if (!constraint) t.column = word;
    }
    out.read = true;
    return out;
}

struct SchemaObject {
    std::string type, name, sql;
};

// Each lister below sets `rc` to SQLite's error when it could not read to the end: a short list
// would make the copy drop what it did not see.
std::vector<SchemaObject> objectsOf(Database& db, const std::string& table, int& rc)
{
    std::vector<SchemaObject> out;
    Statement st;
    // Indexes come before triggers, each in creation order, and are made again in that order.
    // Automatic indexes have NULL sql and are left out, since SQLite makes them again with the
    // table.
    rc = st.prepare(db.handle(), "SELECT type, name, sql FROM sqlite_master WHERE tbl_name = ?1 COLLATE NOCASE AND "
                                 "type IN ('index', 'trigger') AND sql IS NOT NULL ORDER BY type = 'trigger', rowid");
    if (rc != SQLITE_OK) return out;
    sqlite3_bind_text(st.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        SchemaObject o;
        for (int c = 0; c < 3; ++c) {
            const unsigned char* t = sqlite3_column_text(st.get(), c);
            (c == 0 ? o.type : c == 1 ? o.name : o.sql) = t ? reinterpret_cast<const char*>(t) : "";
        }
        out.push_back(std::move(o));
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    return out;
}

// The views of the database that SQLite can compile now.
std::vector<std::string> workingViews(Database& db, int& rc)
{
    std::vector<std::string> names, out;
    {
        Statement st;
        if ((rc = st.prepare(db.handle(), "SELECT name FROM sqlite_master WHERE type = 'view'")) != SQLITE_OK) return out;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
            names.push_back(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0)));
        if (rc != SQLITE_DONE) return out;
        rc = SQLITE_OK;
    }
    for (const std::string& name : names) {
        Statement st;
        // A view that already fails to compile is left out, so later only views that worked and
        // then stop working count as a failure.
        if (st.prepare(db.handle(), "SELECT * FROM " + quoteIdentifier(name) + " LIMIT 0") == SQLITE_OK) out.push_back(name);
    }
    return out;
}

// Columns whose values a copy carries: every column but the generated ones, upper case.
std::vector<std::string> copyableColumns(Database& db, const std::string& table, int& rc)
{
    std::vector<std::string> out;
    Statement st;
    // A nonzero column 6 (hidden) of table_xinfo marks a generated column, which an INSERT cannot
    // write.
    if ((rc = st.prepare(db.handle(), "PRAGMA table_xinfo(" + quoteIdentifier(table) + ")")) != SQLITE_OK) return out;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
        if (sqlite3_column_int(st.get(), 6) == 0)
            out.push_back(upper(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1))));
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    return out;
}

bool nameTaken(Database& db, const std::string& name)
{
    Statement st;
    // A failed lookup counts the name as taken.
    if (st.prepare(db.handle(), "SELECT 1 FROM sqlite_master WHERE name = ?1 COLLATE NOCASE") != SQLITE_OK) return true;
    sqlite3_bind_text(st.get(), 1, name.c_str(), -1, SQLITE_TRANSIENT);
    return sqlite3_step(st.get()) == SQLITE_ROW;
}

// A connection setting changed for the length of a rebuild and put back on every way out.
class PragmaFlag {
public:
    PragmaFlag(Database& db, std::string name, bool value) : db_(db), name_(std::move(name))
    {
        // The current value is read first; the setting is changed, and later put back, only if it
        // differs.
        was_ = firstValue(db_, "PRAGMA " + name_) == "1";
        if (was_ != value) set(value);
        changed_ = was_ != value;
    }
    ~PragmaFlag()
    {
        if (changed_) set(was_);
    }
    bool was() const { return was_; }

private:
    void set(bool value) { db_.exec("PRAGMA " + name_ + " = " + (value ? "ON" : "OFF")); }
    Database& db_;
    std::string name_;
    bool was_ = false;
    bool changed_ = false;
};

// SQLite's own procedure for changing a table's structure (its ALTER TABLE documentation): a new
// table of the declared columns, with every column and table constraint the declaration does not
// know kept as written, filled with every record under its record number; the old table dropped
// and the new one renamed; then the indexes and triggers re-made from their stored definitions.
// Views and other tables' triggers are not touched: they name the table, which has its name back.
// Runs inside the caller's transaction; a failure names what could not be kept.
Failure rebuild(Database& db, const FileDecl& decl, const std::string& table, const TableSchema& schema,
                const std::vector<Source>& sources)
{
    int rc = SQLITE_OK;
    // Looked up ignoring case, like every table name here.
    const TableText definition = splitTableDefinition(
        firstValue(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = " + sqlText(table) + " COLLATE NOCASE", &rc));
    if (rc != SQLITE_OK) return failed(rc, "the definition of table " + table + " could not be read: " + db.lastMessage());
    if (!definition.read) return failed(SQLITE_ERROR, "the definition of table " + table + " could not be read");
    // The declared CREATE is rebuilt without anything after the list, so a table with options such
    // as STRICT is refused instead of changed.
    if (!definition.options.empty())
        return failed(SQLITE_ERROR, "table " + table + " is declared " + definition.options + ", which a copy cannot keep");

    const std::vector<SchemaObject> objects = objectsOf(db, table, rc);
    if (rc != SQLITE_OK) return failed(rc, "the indexes and triggers of table " + table + " could not be read: " + db.lastMessage());
    const std::vector<std::string> views = workingViews(db, rc);
    if (rc != SQLITE_OK) return failed(rc, "the views of the file could not be read: " + db.lastMessage());
    const std::vector<std::string> copyable = copyableColumns(db, table, rc);
    if (rc != SQLITE_OK) return failed(rc, "the columns of table " + table + " could not be read: " + db.lastMessage());
    // Counted beforehand so the later check fails only when the rebuild adds broken references,
    // not on ones already there.
    const std::string checkBefore = firstValue(db, "SELECT count(*) FROM pragma_foreign_key_check", &rc);
    if (rc != SQLITE_OK) return failed(rc, "the references between tables could not be checked: " + db.lastMessage());
    const std::string countBefore = firstValue(db, "SELECT count(*) FROM " + quoteIdentifier(table), &rc);
    if (rc != SQLITE_OK) return failed(rc, "the records of table " + table + " could not be counted: " + db.lastMessage());
    // sqlite_sequence exists only once some table uses AUTOINCREMENT. The table's row there goes
    // when the table is dropped, so its value is kept to restore.
    const bool sequenced = nameTaken(db, "sqlite_sequence");
    const std::string sequence =
        sequenced ? firstValue(db, "SELECT seq FROM sqlite_sequence WHERE name = " + sqlText(table) + " COLLATE NOCASE") : "";

    std::string work = table + "_rebuild";
    // The work table is named, for example, Orders_rebuild, then Orders_rebuild2, Orders_rebuild3
    // and so on until the name is free.
    for (int n = 2; nameTaken(db, work); ++n) work = table + "_rebuild" + std::to_string(n);

    std::vector<std::string> declared;
    for (const Column& c : schema.columns()) declared.push_back(upper(c.name));
    // RecordNo is defined by the declared create and filled from rowid, so a stored RecordNo
    // definition is never kept as well.
    declared.push_back("RECORDNO");
    auto isDeclared = [&](const std::string& column) {
        return std::find(declared.begin(), declared.end(), column) != declared.end();
    };
    auto isCopyable = [&](const std::string& column) {
        return std::find(copyable.begin(), copyable.end(), column) != copyable.end();
    };

    std::string create = TableSchema(decl, work).createTableSql();
    // Cut open so the kept columns and constraints join the same list before it is closed again.
    create.resize(create.size() - 2);  // the closing "\n)"
    // The old rowid goes into RecordNo, so every record keeps its number.
    std::string into = "\"RecordNo\"", from = "rowid";
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // Declared columns the old table lacks get their defaults. Matched columns already carry
        // the declared name, because apply renamed the alternates before calling here.
        if (!sources[i].stored) continue;
        into += ", " + quoteIdentifier(schema.columns()[i].name);
        from += ", " + quoteIdentifier(schema.columns()[i].name);
    }
    for (const TableItem& item : definition.items) {
        // Items for declared columns are dropped because the declared create defines them; table
        // constraints and undeclared columns are kept as written.
        if (!item.column.empty() && isDeclared(item.column)) continue;
        create += ",\n  " + item.text;
        // A kept column gets its values copied only when it is copyable; generated columns compute
        // their own.
        if (item.column.empty() || !isCopyable(item.column)) continue;
        into += ", " + quoteIdentifier(item.column);
        from += ", " + quoteIdentifier(item.column);
    }
    create += "\n)";

    if ((rc = db.exec(create)) != SQLITE_OK)
        return failed(rc, "the columns and constraints of table " + table + " that the program does not declare could not be kept: " +
                              db.lastMessage());
    // ORDER BY rowid fills the new table in the old record order.
    if ((rc = db.exec("INSERT INTO " + quoteIdentifier(work) + " (" + into + ") SELECT " + from + " FROM " +
                      quoteIdentifier(table) + " ORDER BY rowid")) != SQLITE_OK)
        return failed(rc, "the records of table " + table + " could not be copied: " + db.lastMessage());
    if ((rc = db.exec("DROP TABLE " + quoteIdentifier(table))) != SQLITE_OK)
        return failed(rc, "the old table " + table + " could not be replaced: " + db.lastMessage());
    {
        // The views and other tables' triggers over the table name it, not the new table: they
        // are to stay as written.
        PragmaFlag legacy(db, "legacy_alter_table", true);
        // With legacy_alter_table on, the rename leaves the text of views and triggers alone,
        // since they already name the final table.
        if ((rc = db.exec("ALTER TABLE " + quoteIdentifier(work) + " RENAME TO " + quoteIdentifier(table))) != SQLITE_OK)
            return failed(rc, "the new table " + table + " could not take the old one's name: " + db.lastMessage());
    }
    // Indexes and triggers went with the dropped table and are run again from their saved text,
    // now on the renamed table.
    for (const SchemaObject& o : objects)
        if ((rc = db.exec(o.sql)) != SQLITE_OK)
            return failed(rc, "the " + o.type + " " + o.name + " on table " + table + " could not be made again: " +
                                  db.lastMessage());
    // max keeps the higher of the old sequence and whatever the copy set, so a deleted top record
    // number is not handed out again.
    if (sequenced && !sequence.empty() &&
        (rc = db.exec("UPDATE sqlite_sequence SET seq = max(seq, " + sequence + ") WHERE name = " + sqlText(table))) != SQLITE_OK)
        return failed(rc, "the last record number of table " + table + " could not be kept: " + db.lastMessage());
    // Every check below runs before the commit, so any failure lets apply roll the whole change
    // back.
    for (const std::string& view : views) {
        Statement st;
        if ((rc = st.prepare(db.handle(), "SELECT * FROM " + quoteIdentifier(view) + " LIMIT 0")) != SQLITE_OK)
            return failed(rc, "the view " + view + " would no longer work: " + db.lastMessage());
    }
    // Compared as text, which works because count(*) gives the same digits for the same count.
    if (firstValue(db, "SELECT count(*) FROM " + quoteIdentifier(table), &rc) != countBefore || rc != SQLITE_OK)
        return failed(rc, "table " + table + " would not have kept every record");
    const std::string checkAfter = firstValue(db, "SELECT count(*) FROM pragma_foreign_key_check", &rc);
    // Only a rise fails the rebuild: references already broken before the change do not block it.
    if (rc != SQLITE_OK || std::stoll(checkAfter.empty() ? "0" : checkAfter) > std::stoll(checkBefore.empty() ? "0" : checkBefore))
        return failed(rc, "records of other tables would no longer find the records of table " + table +
                              " they refer to" + (rc != SQLITE_OK ? ": " + db.lastMessage() : std::string()));
    // Checks this table only; the first line of the result must be "ok".
    const std::string integrity = firstValue(db, "PRAGMA integrity_check(" + quoteIdentifier(table) + ")", &rc);
    if (rc != SQLITE_OK || integrity != "ok")
        return failed(rc, "table " + table + " would fail SQLite's integrity check: " +
                              (rc != SQLITE_OK ? db.lastMessage() : integrity));
    // An empty Failure carries SQLITE_OK.
    return {};
}

} // namespace

int recordedStructureVersion(Database& db, const std::string& table)
{
    // -1 stands for no recorded version: no versions table, no row for the table, or a failed
    // query.
    if (!tableExists(db, kStructureVersionsTable)) return -1;
    Statement st;
    if (st.prepare(db.handle(), std::string("SELECT Version FROM ") + kStructureVersionsTable +
                                    " WHERE TableName = ?1 COLLATE NOCASE") != SQLITE_OK)
        return -1;
    sqlite3_bind_text(st.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st.get()) != SQLITE_ROW) return -1;
    return sqlite3_column_int(st.get(), 0);
}

namespace {

struct Plan {
    std::vector<StoredColumn> stored;
    std::vector<Source> sources;
    bool underAlternate = false;
    bool typeChanged = false;
};

int makePlan(Database& db, const std::string& table, const TableSchema& schema, const std::string& prefix, Plan& plan)
{
    if (int rc = storedColumns(db, table, plan.stored); rc != SQLITE_OK) return rc;
    // No stored columns means the table does not exist; sources stays empty, and callers test
    // plan.stored.
    if (plan.stored.empty()) return SQLITE_OK;
    plan.sources.assign(schema.columns().size(), Source{});
    // The first pass matches exact names ignoring case and marks each claimed stored column as
    // used.
    for (std::size_t i = 0; i < plan.sources.size(); ++i)
        if (StoredColumn* s = findColumn(plan.stored, schema.columns()[i].name)) {
            plan.sources[i].stored = s;
            s->used = true;
        }
    // The second pass covers only unmatched declared columns and takes the first alternate that
    // exists and is unclaimed. Exact matches claim their columns first, so a stored name that is
    // also a declared name stays with that field.
    for (std::size_t i = 0; i < plan.sources.size(); ++i) {
        if (plan.sources[i].stored) continue;
        for (const std::string& alternate : alternateColumnsFor(prefix, schema.columns()[i].name))
            if (StoredColumn* s = findColumn(plan.stored, alternate); s && !s->used) {
                plan.sources[i] = {s, true};
                s->used = true;
                plan.underAlternate = true;
                break;
            }
    }
    for (std::size_t i = 0; i < plan.sources.size(); ++i) {
        const StoredColumn* s = plan.sources[i].stored;
        // A stored column with no declared type never counts as a change. A stored TEXT column for
        // a declared Real field gives Text against Real and forces a rebuild.
        if (s && !s->type.empty() && affinityOf(s->type) != declaredAffinity(schema.columns()[i])) plan.typeChanged = true;
    }
    return SQLITE_OK;
}

int apply(const FileDecl& decl, Database& db, const std::string& table, const TableSchema& schema, Plan& plan,
          bool rebuildAlways, int version, EngineError& error)
{
    // Each failure fills the error and says the table was left as it was; the transaction rolls
    // back when step goes out of scope.
    auto fail = [&](const Failure& f) {
        error.code = engineCodeFor(f.rc);
        error.fileErrorCode = f.rc;
        error.fileError = f.why + "; table " + table + " has been left as it was";
        return error.code;
    };
    const bool rebuilding = rebuildAlways || plan.typeChanged;
    // Dropping a table that other tables refer to would delete or refuse under enforced
    // references; SQLite lets them be switched off only outside a transaction.
    std::optional<PragmaFlag> references;
    // Outside a transaction, reference enforcement is switched off for the rebuild and restored
    // afterwards. Inside one it cannot be, so a rebuild is refused while it is on.
    if (rebuilding && db.depth() == 0) references.emplace(db, "foreign_keys", false);
    if (rebuilding && db.depth() > 0 && firstValue(db, "PRAGMA foreign_keys") == "1")
        return fail(failed(SQLITE_ERROR, "table " + table + " cannot be copied while references between tables are enforced"));
    // Declared after references, so the transaction ends, by commit or rollback, before the
    // reference setting is put back.
    Step step(db);
    if (step.started() != SQLITE_OK)
        return fail(failed(step.started(), "the file could not be locked for the change: " + db.lastMessage()));
    Failure f;
    // A column stored under an alternate name is renamed in place first: SQLite then carries the
    // new name into the indexes, triggers and views that use it.
    for (std::size_t i = 0; f.rc == SQLITE_OK && i < plan.sources.size(); ++i) {
        // Renaming happens even when rebuilding, because rebuild copies from columns under their
        // declared names.
        const std::string& declared = schema.columns()[i].name;
        if (plan.sources[i].alternate) {
            const std::string& stored = plan.sources[i].stored->name;
            if (int rc = db.exec("ALTER TABLE " + quoteIdentifier(table) + " RENAME COLUMN " + quoteIdentifier(stored) +
                                 " TO " + quoteIdentifier(declared));
                rc != SQLITE_OK)
                f = failed(rc, "column " + stored + " could not be renamed " + declared + ": " + db.lastMessage());
        } else if (!plan.sources[i].stored && !rebuilding) {
            // A missing column is added only when there is no rebuild, since the rebuilt table
            // already has every declared column.
            if (int rc = db.exec(schema.addColumnSql(int(i))); rc != SQLITE_OK)
                f = failed(rc, "column " + declared + " could not be added: " + db.lastMessage());
        }
    }
    if (f.rc == SQLITE_OK && rebuilding) f = rebuild(db, decl, table, schema, plan.sources);
    // A version of -1 (rebuildToDeclared on an unregistered file) records nothing.
    if (f.rc == SQLITE_OK && version >= 0) {
        // TableName is a case-insensitive primary key, so the INSERT OR REPLACE below keeps one
        // row per table.
        int rc = db.exec(std::string("CREATE TABLE IF NOT EXISTS ") + kStructureVersionsTable +
                         " (\"TableName\" TEXT PRIMARY KEY COLLATE NOCASE, \"Version\" INTEGER NOT NULL)");
        if (rc == SQLITE_OK)
            rc = db.exec(std::string("INSERT OR REPLACE INTO ") + kStructureVersionsTable + " (TableName, Version) VALUES (" +
                         sqlText(table) + ", " + std::to_string(version) + ")");
        if (rc != SQLITE_OK)
            f = failed(rc, std::string("the structure version could not be recorded in ") + kStructureVersionsTable + ": " +
                               db.lastMessage());
    }
    if (f.rc != SQLITE_OK) return fail(f);
    if (int rc = step.commit(); rc != SQLITE_OK) return fail(failed(rc, "the change could not be saved: " + db.lastMessage()));
    db.touchAll();
    return kNoError;
}

} // namespace

int upgradeStructure(const FileDecl& decl, Database& db, const std::string& table, EngineError& error)
{
    const RegisteredFile* registration = registeredFile(decl);
    // An unregistered file or a read-only database is passed over without error.
    if (!registration || db.readOnly()) return kNoError;
    const TableSchema schema(decl, table);
    Plan plan;
    if (int rc = makePlan(db, table, schema, registration->prefix, plan); rc != SQLITE_OK) {
        error.code = engineCodeFor(rc);
        error.fileErrorCode = rc;
        error.fileError = db.lastMessage();
        return error.code;
    }
    if (plan.stored.empty()) return kNoError;
    const int version = recordedStructureVersion(db, table);
    // A table is older when a field is found only under an alternate name, or when its recorded
    // version is below the registered one. Recorded 2 against registered 3 upgrades; no row with
    // every name matching does nothing.
    const bool older = plan.underAlternate || (version >= 0 && version < registration->version);
    if (!older) return kNoError;
    return apply(decl, db, table, schema, plan, false, registration->version, error);
}

int rebuildToDeclared(const FileDecl& decl, Database& db, const std::string& table, EngineError& error)
{
    const RegisteredFile* registration = registeredFile(decl);
    const TableSchema schema(decl, table);
    Plan plan;
    // Without a registration, the declaration's own prefix is used to look up alternates.
    int rc = makePlan(db, table, schema, registration ? registration->prefix : decl.prefix, plan);
    // A missing table is reported as file-not-found.
    if (rc == SQLITE_OK && plan.stored.empty()) {
        error.code = kFileNotFound;
        error.fileError = "there is no table " + table + " in " + db.name();
        return error.code;
    }
    if (rc != SQLITE_OK) {
        error.code = engineCodeFor(rc);
        error.fileErrorCode = rc;
        error.fileError = db.lastMessage();
        return error.code;
    }
    // A forced rebuild; an unregistered file passes -1, so no version is recorded.
    return apply(decl, db, table, schema, plan, true, registration ? registration->version : -1, error);
}

} // namespace kvt
