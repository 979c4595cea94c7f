#include "platform/upgrade/StructureUpgrade.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "platform/engine/Statement.h"
#include "platform/engine/TableSchema.h"
#include "platform/upgrade/FileUpgradeKit.h"

namespace kvt {

namespace {

std::string upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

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
    int rc = st.prepare(db.handle(), "PRAGMA table_info(" + quoteIdentifier(table) + ")");
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 2));
        const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1));
        out.push_back({name, upper(type ? type : ""), false, upper(name)});
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// SQLite's type affinity of a declared column type.
enum class Affinity { Integer, Text, Blob, Real, Numeric };

Affinity affinityOf(const std::string& type)
{
    if (type.find("INT") != std::string::npos) return Affinity::Integer;
    if (type.find("CHAR") != std::string::npos || type.find("CLOB") != std::string::npos ||
        type.find("TEXT") != std::string::npos)
        return Affinity::Text;
    if (type.empty() || type.find("BLOB") != std::string::npos) return Affinity::Blob;
    if (type.find("REAL") != std::string::npos || type.find("FLOA") != std::string::npos ||
        type.find("DOUB") != std::string::npos)
        return Affinity::Real;
    return Affinity::Numeric;
}

Affinity declaredAffinity(const Column& c)
{
    if (c.isMemo()) return c.width > 0 ? Affinity::Text : Affinity::Blob;
    if (c.type == FieldType::String) return Affinity::Text;
    if (c.type == FieldType::Real) return Affinity::Real;
    return Affinity::Integer;
}

StoredColumn* findColumn(std::vector<StoredColumn>& columns, const std::string& name)
{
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
    if (st.prepare(db.handle(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE") != SQLITE_OK)
        return false;
    sqlite3_bind_text(st.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    return sqlite3_step(st.get()) == SQLITE_ROW;
}

std::vector<std::string> indexNamesOf(Database& db, const std::string& table)
{
    std::vector<std::string> names;
    Statement st;
    if (st.prepare(db.handle(), "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?1 COLLATE NOCASE AND sql IS NOT NULL") != SQLITE_OK)
        return names;
    sqlite3_bind_text(st.get(), 1, table.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st.get()) == SQLITE_ROW) names.push_back(upper(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0))));
    return names;
}

// Rolls back unless committed.
class Step {
public:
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
        if (rc != SQLITE_OK && db_.depth() > 0) db_.rollback();
        return rc;
    }

private:
    Database& db_;
    int result_;
    bool done_ = false;
};

int rebuild(Database& db, const FileDecl& decl, const std::string& table, const TableSchema& schema,
            const std::vector<Source>& sources, std::vector<StoredColumn>& stored)
{
    const std::vector<std::string> hadIndexes = indexNamesOf(db, table);
    const std::string work = table + "_upgrade";
    TableSchema target(decl, work);
    int rc = db.exec("DROP TABLE IF EXISTS " + quoteIdentifier(work));
    if (rc == SQLITE_OK) rc = db.exec(target.createTableSql());
    std::string into = "\"RecordNo\"", from = "rowid";
    for (std::size_t i = 0; rc == SQLITE_OK && i < sources.size(); ++i) {
        if (!sources[i].stored) continue;
        into += ", " + quoteIdentifier(schema.columns()[i].name);
        from += ", " + quoteIdentifier(sources[i].stored->name);
    }
    // Columns the declaration does not know are the user's too: they move as they are.
    for (const StoredColumn& c : stored) {
        if (rc != SQLITE_OK) break;
        if (c.used || upper(c.name) == "RECORDNO") continue;
        rc = db.exec("ALTER TABLE " + quoteIdentifier(work) + " ADD COLUMN " + quoteIdentifier(c.name) +
                     (c.type.empty() ? "" : " " + c.type));
        into += ", " + quoteIdentifier(c.name);
        from += ", " + quoteIdentifier(c.name);
    }
    if (rc == SQLITE_OK)
        rc = db.exec("INSERT INTO " + quoteIdentifier(work) + " (" + into + ") SELECT " + from + " FROM " +
                     quoteIdentifier(table) + " ORDER BY rowid");
    if (rc == SQLITE_OK) rc = db.exec("DROP TABLE " + quoteIdentifier(table));
    if (rc == SQLITE_OK) rc = db.exec("ALTER TABLE " + quoteIdentifier(work) + " RENAME TO " + quoteIdentifier(table));
    for (int k = 0; rc == SQLITE_OK && k < schema.keyCount(); ++k) {
        if (!schema.key(k).usable) continue;
        if (std::find(hadIndexes.begin(), hadIndexes.end(), upper(schema.indexName(k))) == hadIndexes.end()) continue;
        rc = db.exec(schema.indexSql(k, schema.key(k).unique));
        if ((rc & 0xff) == SQLITE_CONSTRAINT && schema.key(k).unique) rc = db.exec(schema.indexSql(k, false));
    }
    return rc;
}

} // namespace

int recordedStructureVersion(Database& db, const std::string& table)
{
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
    if (plan.stored.empty()) return SQLITE_OK;
    plan.sources.assign(schema.columns().size(), Source{});
    for (std::size_t i = 0; i < plan.sources.size(); ++i)
        if (StoredColumn* s = findColumn(plan.stored, schema.columns()[i].name)) {
            plan.sources[i].stored = s;
            s->used = true;
        }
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
        if (s && !s->type.empty() && affinityOf(s->type) != declaredAffinity(schema.columns()[i])) plan.typeChanged = true;
    }
    return SQLITE_OK;
}

int apply(const FileDecl& decl, Database& db, const std::string& table, const TableSchema& schema, Plan& plan,
          bool rebuildAlways, int version, EngineError& error)
{
    auto fail = [&](int rc) {
        error.code = engineCodeFor(rc);
        error.fileErrorCode = rc;
        error.fileError = "upgrading table " + table + ": " + db.lastMessage();
        return error.code;
    };
    Step step(db);
    if (step.started() != SQLITE_OK) return fail(step.started());
    int rc = SQLITE_OK;
    if (rebuildAlways || plan.typeChanged) {
        rc = rebuild(db, decl, table, schema, plan.sources, plan.stored);
    } else {
        for (std::size_t i = 0; rc == SQLITE_OK && i < plan.sources.size(); ++i) {
            if (plan.sources[i].alternate)
                rc = db.exec("ALTER TABLE " + quoteIdentifier(table) + " RENAME COLUMN " +
                             quoteIdentifier(plan.sources[i].stored->name) + " TO " + quoteIdentifier(schema.columns()[i].name));
            else if (!plan.sources[i].stored)
                rc = db.exec(schema.addColumnSql(int(i)));
        }
    }
    if (rc == SQLITE_OK && version >= 0)
        rc = db.exec(std::string("CREATE TABLE IF NOT EXISTS ") + kStructureVersionsTable +
                     " (\"TableName\" TEXT PRIMARY KEY COLLATE NOCASE, \"Version\" INTEGER NOT NULL)");
    if (rc == SQLITE_OK && version >= 0)
        rc = db.exec(std::string("INSERT OR REPLACE INTO ") + kStructureVersionsTable + " (TableName, Version) VALUES (" +
                     sqlText(table) + ", " + std::to_string(version) + ")");
    if (rc != SQLITE_OK) return fail(rc);
    if ((rc = step.commit()) != SQLITE_OK) return fail(rc);
    db.touchAll();
    return kNoError;
}

} // namespace

int upgradeStructure(const FileDecl& decl, Database& db, const std::string& table, EngineError& error)
{
    const RegisteredFile* registration = registeredFile(decl);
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
    const bool older = plan.underAlternate || (version >= 0 && version < registration->version);
    if (!older) return kNoError;
    return apply(decl, db, table, schema, plan, false, registration->version, error);
}

int rebuildToDeclared(const FileDecl& decl, Database& db, const std::string& table, EngineError& error)
{
    const RegisteredFile* registration = registeredFile(decl);
    const TableSchema schema(decl, table);
    Plan plan;
    int rc = makePlan(db, table, schema, registration ? registration->prefix : decl.prefix, plan);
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
    return apply(decl, db, table, schema, plan, true, registration ? registration->version : -1, error);
}

} // namespace kvt
