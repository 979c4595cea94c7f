// Opening, creating and closing data files, and bringing the tables they find to the declared
// layout.
#include "platform/engine/DataFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <stdexcept>

#include "platform/engine/FieldAccess.h"
#include "platform/engine/RecordCodec.h"
#include "platform/fs/Paths.h"
#include "platform/text/FixedString.h"
#include "platform/text/Text.h"

namespace kvt {

namespace {

// The columns a table has, upper case; empty when there is no such table.
int tableColumns(Database& db, const std::string& table, std::vector<std::string>& names)
{
    names.clear();
    Statement st;
    int rc = st.prepare(db.handle(), "PRAGMA table_info(" + quoteIdentifier(table) + ")");
    if (rc != SQLITE_OK) return rc;
    // Column 1 of each table_info row is the column name; it is upper-cased so that it compares
    // with names upper-cased elsewhere, as ensureSchema does.
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
        names.push_back(upper(reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 1))));
    // SQLITE_DONE means every row was read and counts as success; any other step result goes back
    // to the caller as the error.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Returns the stored CREATE INDEX text of the named index, matching the name case-insensitively.
// It returns empty when the statement fails to prepare, the index is absent, or its sql is NULL,
// as it is for indexes SQLite makes itself.
std::string indexDefinition(Database& db, const std::string& index)
{
    Statement st;
    if (st.prepare(db.handle(), "SELECT sql FROM sqlite_master WHERE type = 'index' AND name = ?1 COLLATE NOCASE") != SQLITE_OK)
        return "";
    sqlite3_bind_text(st.get(), 1, index.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st.get()) != SQLITE_ROW || sqlite3_column_type(st.get(), 0) == SQLITE_NULL) return "";
    return reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
}

// Set by setStructureCheck for the whole process; while it is null, checkStructure does nothing.
StructureCheck gStructureCheck = nullptr;

} // namespace

void setStructureCheck(StructureCheck check) { gStructureCheck = check; }

int DataFile::checkStructure(Database& db, const std::string& table)
{
    // Memory tables are built fresh from the declaration, so they never get the upgrade hook.
    if (!gStructureCheck || decl_.driver == Driver::Memory) return kNoError;
    EngineError error;
    int code = gStructureCheck(decl_, db, table, error);
    if (code == kNoError) return kNoError;
    // The hook's error goes through finish so that both the file and the calling thread record it.
    return finish(code, error.fileErrorCode, error.fileError);
}

// One memo string per declared memo. The record buffer belongs to the caller; only its address is
// kept.
DataFile::DataFile(const FileDecl& declaration, void* record)
    : decl_(declaration), record_(static_cast<unsigned char*>(record)), memos_(declaration.memos.size())
{
}

// Global file objects are destroyed after the main thread's error state, so the destructor
// releases the storage without reporting anything.
DataFile::~DataFile()
{
    if (!open_) return;
    // An open stream batch is committed. If the commit fails while a transaction is still open,
    // that transaction is rolled back so the shared connection is not left inside it.
    if (streaming_ && db_->commit() != SQLITE_OK && db_->depth() > 0) db_->rollback();
    detach();
}

void DataFile::checkRecordSize(std::size_t size) const
{
    // Catches a record struct whose size differs from the layout the declaration describes, before
    // any byte copy could run past the buffer.
    if (size != decl_.layout->structSize)
        throw std::invalid_argument("record buffer of " + decl_.label + " does not match its declaration");
}

int DataFile::finish(int code, int sqliteResult, std::string message)
{
    // Nearly every read and write ends in a success after a success: when the file's state and
    // the thread's last error already say so, writing them again would change nothing.
    if (code == kNoError && sqliteResult == 0 && message.empty() && open_ && error_.code == kNoError &&
        error_.fileErrorCode == 0 && error_.fileError.empty() && error_.file == name_) {
        const EngineError& last = lastEngineError();
        if (last.code == kNoError && last.fileErrorCode == 0 && last.fileError.empty() && last.file == name_) return code;
    }
    // A closed file has no name_ from an open yet, so the error names the storage name as it is
    // declared now, with trailing blanks cut: "PAY   " becomes "PAY".
    if (!open_) name_ = std::string(rtrimBlanks(decl_.storageName()));
    error_.code = code;
    error_.file = name_;
    error_.fileErrorCode = sqliteResult;
    error_.fileError = std::move(message);
    setLastEngineError(error_);
    return code;
}

int DataFile::finishSqlite(int sqliteResult, const Database& db)
{
    // The engine code is mapped from the SQLite result, and the message is the connection's own
    // last message.
    return finish(engineCodeFor(sqliteResult), sqliteResult, db.lastMessage());
}

int DataFile::finishSqlite(int sqliteResult)
{
    // With no connection there is no per-connection message, only SQLite's generic text for the
    // result code.
    if (!db_) return finish(engineCodeFor(sqliteResult), sqliteResult, sqlite3_errstr(sqliteResult));
    return finishSqlite(sqliteResult, *db_);
}

int DataFile::locate(std::shared_ptr<Database>& db, std::string& table, bool createDatabase)
{
    // name_ is set here so that errors raised while opening name the file.
    name_ = std::string(rtrimBlanks(decl_.storageName()));
    const std::string& name = name_;
    if (decl_.driver == Driver::Memory) {
        // Memory tables need no file: the database is either per thread or shared, as the
        // declaration chooses.
        db = decl_.perThread ? Database::threadMemory() : Database::sharedMemory();
        table = name.empty() ? decl_.label : std::string(name);
        return kNoError;
    }
    // A disk file needs a storage name. An empty one is reported as not found.
    if (name.empty()) return finish(kFileNotFound);
    TableAddress address = splitTableAddress(name);
    // A non-empty table part means a table inside another database file. That database is never
    // created here, whatever createDatabase says.
    bool inCompanyFile = !address.table.empty();
    table = inCompanyFile ? address.table : decl_.label;
    EngineError error;
    db = Database::openFile(mapPath(address.file), createDatabase && !inCompanyFile, error);
    if (!db) return finish(error.code, error.fileErrorCode, error.fileError);
    return kNoError;
}

int DataFile::prepareTable(Database& db, const std::string& table, bool createTable, bool adaptSchema,
                           std::unique_ptr<TableSchema>& schema)
{
    std::vector<std::string> columns;
    int rc = tableColumns(db, table, columns);
    if (rc != SQLITE_OK) return finishSqlite(rc, db);
    schema = std::make_unique<TableSchema>(decl_, table);
    // An empty column list is how tableColumns reports a table that does not exist.
    const bool created = columns.empty();
    if (created) {
        const std::string missing = "there is no table " + table + " in " + db.name();
        if (!createTable) return finish(kFileNotFound, 0, missing);
        // The user's table stays missing where it cannot be made: that is what the job is told.
        if (db.readOnly()) return decl_.userData ? finish(kFileNotFound, 0, missing + ", which cannot be written") : finish(kAccessDenied);
        // Disk tables are made inside a transaction by createTableWhole. Memory tables are made
        // directly, then their columns are read back.
        if (decl_.driver != Driver::Memory) return createTableWhole(db, *schema);
        rc = db.exec(schema->createTableSql(true));
        if (rc != SQLITE_OK) return finishSqlite(rc, db);
        rc = tableColumns(db, table, columns);
        if (rc != SQLITE_OK) return finishSqlite(rc, db);
    }
    // Marks which declared columns the stored table really has.
    schema->applyExisting(columns);
    // Without adaptation, any declared column the table lacks fails the open.
    if (!adaptSchema) return schema->missingColumns().empty() ? kNoError : missingColumns(*schema);
    // A database we may not write is read as it is: missing columns as blanks, missing
    // indexes by sorting.
    if (db.readOnly()) return kNoError;
    return ensureSchema(db, *schema, created);
}

int DataFile::createTableWhole(Database& db, TableSchema& schema)
{
    // The table and its key indexes appear together or not at all, as a step of whatever
    // transaction is open on the database; another program that made the table in the meantime
    // keeps its own.
    int rc = db.begin();
    if (rc != SQLITE_OK) return finishSqlite(rc, db);
    auto fail = [&](int code) {
        db.rollback();
        return code;
    };
    std::vector<std::string> columns;
    if ((rc = tableColumns(db, schema.table(), columns)) != SQLITE_OK) return fail(finishSqlite(rc, db));
    // The table is checked again inside the transaction, because another connection may have
    // created it after prepareTable looked.
    const bool created = columns.empty();
    if (created) {
        if ((rc = db.exec(schema.createTableSql(false))) != SQLITE_OK) return fail(finishSqlite(rc, db));
        if ((rc = tableColumns(db, schema.table(), columns)) != SQLITE_OK) return fail(finishSqlite(rc, db));
    }
    schema.applyExisting(columns);
    // An existing user table is never altered. The empty transaction is dropped, and only missing
    // columns are reported.
    if (!created && decl_.userData) {
        db.rollback();
        return schema.missingColumns().empty() ? kNoError : missingColumns(schema);
    }
    // Any failure in ensureSchema rolls back everything, the new table included.
    if (int code = ensureSchema(db, schema, created)) return fail(code);
    if ((rc = db.commit()) != SQLITE_OK) return fail(finishSqlite(rc, db));
    return kNoError;
}

int DataFile::missingColumns(const TableSchema& schema)
{
    std::vector<int> missing = schema.missingColumns();
    std::string names;
    for (std::size_t i = 0; i < missing.size() && i < 5; ++i)
        names += (i ? ", " : "") + schema.columns()[std::size_t(missing[i])].name;
    // With seven missing columns, five names are listed and then " and 2 more".
    if (missing.size() > 5) names += " and " + std::to_string(missing.size() - 5) + " more";
    return finish(kInvalidRecordDeclaration, 0, "table " + schema.table() + " has no column " + names);
}

int DataFile::ensureSchema(Database& db, TableSchema& schema, bool created)
{
    std::vector<int> missing = schema.missingColumns();
    std::vector<int> rebuild;
    // A usable key whose stored index text differs from the declared text is rebuilt. A matching
    // index already enforces what the key declares, so its duplicate flag is set straight away.
    for (int k = 0; k < schema.keyCount(); ++k) {
        if (!schema.key(k).usable) continue;
        if (indexDefinition(db, schema.indexName(k)) != schema.indexSql(k, schema.key(k).unique)) rebuild.push_back(k);
        else schema.setIndexRefusesDuplicates(k, schema.key(k).unique);
    }
    // When nothing is missing and no index differs, no transaction is opened.
    if (missing.empty() && rebuild.empty()) return kNoError;

    int rc = db.begin();
    if (rc != SQLITE_OK) return finishSqlite(rc, db);
    auto fail = [&](int result) {
        int code = finishSqlite(result, db);
        db.rollback();
        return code;
    };
    for (int column : missing)
        if ((rc = db.exec(schema.addColumnSql(column))) != SQLITE_OK) return fail(rc);
    // After the ALTERs every declared column exists, so the schema is marked with all names
    // upper-cased, the same form tableColumns returns.
    std::vector<std::string> all;
    for (const Column& c : schema.columns()) all.push_back(upper(c.name));
    schema.applyExisting(all);
    std::vector<int> refusing;
    for (int k : rebuild) {
        // A table made a moment ago has no old index to drop and no key values to bring in line.
        if (!created) {
            // The old index is dropped and the stored key values rewritten by the schema's
            // statements before the index is made again.
            if ((rc = db.exec("DROP INDEX IF EXISTS " + quoteIdentifier(schema.indexName(k)))) != SQLITE_OK) return fail(rc);
            for (const std::string& sql : schema.normaliseKeySql(k))
                if ((rc = db.exec(sql)) != SQLITE_OK) return fail(rc);
        }
        rc = db.exec(schema.indexSql(k, schema.key(k).unique));
        // Unique indexes that were made are only flagged after the commit, so a rollback cannot
        // leave a flag set for an index that no longer exists.
        if (rc == SQLITE_OK && schema.key(k).unique) refusing.push_back(k);
        // A hand-made table may already hold duplicates of a unique key: it stays readable
        // under a plain index, and add and put still refuse new duplicates.
        if ((rc & 0xff) == SQLITE_CONSTRAINT && schema.key(k).unique) rc = db.exec(schema.indexSql(k, false));
        if (rc != SQLITE_OK) return fail(rc);
    }
    rc = db.commit();
    if (rc != SQLITE_OK) return fail(rc);
    for (int k : refusing) schema.setIndexRefusesDuplicates(k, true);
    return kNoError;
}

int DataFile::open(OpenMode mode)
{
    return openResult(openTable(mode), mode);
}

int DataFile::openResult(int code, const OpenMode& mode)
{
    // Some results are answers rather than faults: success, already open, write access refused to
    // a ReadWrite open, and not found when the caller allowed absence. For example, kFileNotFound
    // with mayBeAbsent set is not noted.
    const bool answer = code == kNoError || code == kFileAlreadyOpen ||
                        (code == kAccessDenied && mode.access == OpenAccess::ReadWrite) ||
                        (code == kFileNotFound && mode.mayBeAbsent);
    if (!answer && decl_.driver != Driver::Memory) noteDataFault(error_);
    return code;
}

int DataFile::checkKeyValues(Database& db, const TableSchema& schema, TableState& state)
{
    // Runs before the cached flag is tested, so the check happens on every call, even when the key
    // values are already known to fit.
    db.noticeOtherWriters();
    if (state.keyValuesChecked) return kNoError;
    std::vector<int> seen;
    for (int k = 0; k < schema.keyCount(); ++k) {
        const KeyPlan& plan = schema.key(k);
        // Keys that cannot be used, or whose first column is not stored, are skipped.
        if (!plan.usable || !schema.columns()[std::size_t(plan.columns[0])].exists) continue;
        const int column = plan.columns[0];
        // Non-optional keys that share a first column are checked once between them. Optional keys
        // are always checked.
        if (!plan.optional && std::find(seen.begin(), seen.end(), column) != seen.end()) continue;
        if (!plan.optional) seen.push_back(column);
        // Only the lowest and the highest stored value are fetched: column 1 is the value, and
        // column 0 is read as an integer for the message.
        for (bool highest : {false, true}) {
            Statement st;
            int rc = st.prepare(db.handle(), schema.keyEdgeSql(k, highest));
            if (rc != SQLITE_OK) return finishSqlite(rc, db);
            rc = sqlite3_step(st.get());
            if (rc == SQLITE_ROW && !keyValueFits(schema.columns()[std::size_t(column)], st.get(), 1))
                return finish(kInvalidDataFile, SQLITE_MISMATCH,
                              "table " + schema.table() + ", " +
                                  describeMisfit(schema, st.get(), 1, column, sqlite3_column_int64(st.get(), 0), true));
            // SQLITE_DONE means the table has no row to check.
            if (rc != SQLITE_ROW && rc != SQLITE_DONE) return finishSqlite(rc, db);
        }
    }
    // The flag lives in the table state that the Database shares, so later opens of the same table
    // skip this pass.
    state.keyValuesChecked = true;
    return kNoError;
}

int DataFile::openTable(OpenMode mode)
{
    if (open_) return finish(kFileAlreadyOpen);
    std::shared_ptr<Database> db;
    std::string table;
    // Order matters: find the database, run the upgrade hook, then compare the table with its
    // declaration. Only memory tables are created here, and user tables are never adapted.
    if (int rc = locate(db, table, false)) return rc;
    if (int rc = checkStructure(*db, table)) return rc;
    std::unique_ptr<TableSchema> schema;
    const bool userData = decl_.userData;
    if (int rc = prepareTable(*db, table, decl_.driver == Driver::Memory, !userData, schema)) return rc;
    // This refusal is one of the answers openResult does not note as a fault.
    if (mode.access == OpenAccess::ReadWrite && db->readOnly()) return finish(kAccessDenied);

    TableState& state = db->table(table);
    if (userData)
        if (int rc = checkKeyValues(*db, *schema, state)) return rc;

    // Members are set only after every check has passed, so a failed open leaves the file closed
    // and holding nothing.
    db_ = std::move(db);
    schema_ = std::move(schema);
    table_ = &state;
    {
        // The table's list of open files is shared through the Database, so changes to it take its
        // mutex.
        std::lock_guard lock(db_->tablesMutex());
        table_->files.push_back(this);
    }
    mode_ = mode;
    open_ = true;
    hasCurrent_ = false;
    cursor_.attach(schema_.get(), db_->handle(), decl_.layout->structSize, memos_.size(), decl_.userData);
    // Fresh statement slots, one per key of the new schema.
    keyStatements_ = std::vector<KeyStatements>(std::size_t(schema_->keyCount()));
    // Any projection cached from an earlier open is dropped, so the current ranges are rebuilt
    // against this schema.
    projection_.reset();
    applyProjection();
    return finish(kNoError);
}

void DataFile::readFieldsOnly(std::vector<std::pair<std::size_t, std::size_t>> byteRanges)
{
    partRanges_ = std::move(byteRanges);
    applyProjection();
}

void DataFile::readWholeRecords()
{
    partRanges_.clear();
    applyProjection();
}

FieldsOnly::~FieldsOnly()
{
    // Restores the ranges that were active before: none means whole records. This is what lets
    // FieldsOnly scopes nest.
    if (before_.empty()) file_.readWholeRecords();
    else file_.readFieldsOnly(std::move(before_));
}

std::pair<std::size_t, std::size_t> FieldsOnly::rangeOf(const void* field, std::size_t size) const
{
    const auto* at = static_cast<const unsigned char*>(field);
    const auto* base = static_cast<const unsigned char*>(file_.record());
    const std::size_t recordSize = file_.layout().structSize;
    // A field at base+12 of size 8 gives {12, 8}. With a 16-byte record that field would throw,
    // since 12 + 8 is past 16.
    if (at < base || at + size > base + recordSize)
        throw std::logic_error("a field outside the record of " + file_.declaration().label);
    return {std::size_t(at - base), size};
}

namespace {
// One switch for the whole process, read by every file's applyProjection.
std::atomic<bool> partReadsWhole{false};
} // namespace

void DataFile::readFieldsOnlyAsWhole(bool whole) { partReadsWhole = whole; }

void DataFile::applyProjection()
{
    // Called before the file is open: there is no schema yet, and the open applies the ranges
    // later.
    if (!schema_) return;
    if (partRanges_.empty() || partReadsWhole) {
        cursor_.project(nullptr);
        return;
    }
    // Walks that toggle between the same fields and whole records keep one projection.
    if (projection_ && projectionRanges_ == partRanges_) {
        cursor_.project(projection_.get());
        return;
    }
    auto next = std::make_unique<Projection>();
    std::vector<bool> wanted(schema_->columns().size(), false);
    // A column is wanted when its offset falls inside any range. A range {12, 8} takes the columns
    // at offsets 12 to 19. Memo columns are never taken.
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const Column& c = schema_->columns()[i];
        if (c.isMemo()) continue;
        for (const auto& [offset, size] : partRanges_)
            if (c.offset >= offset && c.offset < offset + size) wanted[i] = true;
    }
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (wanted[i]) next->columns.push_back(int(i));
    // A cleared record image kept with the projection, to the layout's size.
    next->blank.resize(decl_.layout->structSize);
    clearRecord(*decl_.layout, next->blank.data());
    cursor_.project(next.get());
    // Gets read other columns now.
    for (KeyStatements& statements : keyStatements_) {
        statements.partGet.finalize();
        statements.partRead.reset();
    }
    projection_ = std::move(next);
    projectionRanges_ = partRanges_;
}

int DataFile::openCreating(OpenMode mode)
{
    if (!decl_.createWhenMissing) return open(mode);
    int rc = openTable(mode);
    // Only a missing table leads to create() and a second open. The fault decision is made once,
    // on the final result.
    if (rc == kFileNotFound) {
        rc = create();
        if (rc == kNoError) rc = openTable(mode);
    }
    return openResult(rc, mode);
}

int DataFile::create()
{
    std::shared_ptr<Database> db;
    std::string table;
    if (int rc = locate(db, table, true)) return rc;
    if (int rc = checkStructure(*db, table)) return rc;
    std::unique_ptr<TableSchema> schema;
    // A table of the user's that exists is left as it is stored.
    if (int rc = prepareTable(*db, table, true, !decl_.userData, schema)) return rc;
    return finish(kNoError);
}

void DataFile::detach()
{
    // The file removes itself from the table's list before db_ is released, because table_ lives
    // inside that Database.
    if (db_ && table_) {
        std::lock_guard lock(db_->tablesMutex());
        auto& files = table_->files;
        files.erase(std::remove(files.begin(), files.end(), this), files.end());
    }
    cursor_.detach();
    keyStatements_.clear();
    // Prepared statements are finalized while the connection is still held.
    for (Statement* st : {&insert_, &update_, &delete_, &byRowid_, &count_, &empty_, &renumber_}) st->finalize();
    schema_.reset();
    table_ = nullptr;
    db_.reset();
    open_ = false;
    hasCurrent_ = false;
}

int DataFile::close()
{
    if (!open_) return finish(kNoError);
    // The result is taken before detach, because finishSqlite reads the message from db_.
    const int rc = streaming_ ? endStream() : SQLITE_OK;
    if (rc != SQLITE_OK && db_->depth() > 0) db_->rollback();
    int code = rc == SQLITE_OK ? finish(kNoError) : finishSqlite(rc);
    detach();
    return code;
}

void DataFile::clear()
{
    clearRecord(*decl_.layout, record_);
    for (auto& m : memos_) m.clear();
}

void DataFile::clearHigh()
{
    clearRecordHigh(*decl_.layout, record_);
    for (auto& m : memos_) m.clear();
}

int DataFile::stream()
{
    if (!open_) return finish(kFileNotOpen);
    // A second stream() is a no-op, so begin is never nested from here.
    if (streaming_) return finish(kNoError);
    int rc = db_->begin();
    if (rc != SQLITE_OK) return finishSqlite(rc);
    streaming_ = true;
    return finish(kNoError);
}

int DataFile::streamInBulk()
{
    if (int rc = stream()) return rc;
    // Only memory tables drop indexes. On disk, a bulk stream is a plain stream.
    if (decl_.driver != Driver::Memory) return finish(kNoError);
    for (int k = 0; k < schema_->keyCount(); ++k) {
        const KeyPlan& plan = schema_->key(k);
        // Unique indexes stay so that adds keep refusing duplicates. Only usable non-unique
        // indexes are dropped and recorded.
        if (!plan.usable || plan.unique) continue;
        const int rc = db_->exec("DROP INDEX IF EXISTS " + quoteIdentifier(schema_->indexName(k)));
        if (rc != SQLITE_OK) return finishSqlite(rc);
        droppedIndexes_.push_back(k);
    }
    return finish(kNoError);
}

int DataFile::endStream()
{
    streaming_ = false;
    // Dropped indexes are queued on the shared table state as non-unique CREATE statements, for
    // makeLeftIndexes to make later.
    for (int k : droppedIndexes_) table_->indexesToMake.emplace_back(schema_->indexName(k), schema_->indexSql(k, false));
    droppedIndexes_.clear();
    return db_->commit();
}

int DataFile::makeLeftIndexes()
{
    if (table_->indexesToMake.empty()) return SQLITE_OK;
    // An open of the table meanwhile may have made an index already, as it is declared.
    int rc = SQLITE_OK;
    for (const auto& [name, sql] : table_->indexesToMake) {
        // An index whose stored text already matches is left as it is.
        if (indexDefinition(*db_, name) == sql) continue;
        if ((rc = db_->exec("DROP INDEX IF EXISTS " + quoteIdentifier(name))) != SQLITE_OK) return rc;
        if ((rc = db_->exec(sql)) != SQLITE_OK) return rc;
    }
    // The list is cleared only when every index was made, so a failure is retried on the next read
    // along a key.
    table_->indexesToMake.clear();
    return SQLITE_OK;
}

int DataFile::flush()
{
    if (!open_) return finish(kFileNotOpen);
    if (!streaming_) return finish(kNoError);
    const int rc = endStream();
    if (rc == SQLITE_OK) return finish(kNoError);
    // The batch is not written: say so, and leave the connection usable (the rollback brings
    // back any index streamInBulk() dropped).
    int code = finishSqlite(rc);
    // The rollback is skipped when no transaction remains open.
    if (db_->depth() > 0) db_->rollback();
    return code;
}

} // namespace kvt
