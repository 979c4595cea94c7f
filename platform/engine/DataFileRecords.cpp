// The record statements of a data file: counting, positioning, reading and writing.
#include <sqlite3.h>

#include <cstring>
#include <functional>

#include "platform/engine/DataFile.h"
#include "platform/engine/RecordCodec.h"

namespace kvt {

namespace {

// Builds SQLite's numbered parameter text, so param(3) gives "?3", which is then bound at index 3.
std::string param(int i) { return "?" + std::to_string(i); }

// "[filter AND] t1 = ?1 AND ... tn = ?n" over the first `count` components of a key.
std::string keyEquals(const TableSchema& schema, int key, int count)
{
    // The WHERE text starts from the key's own filter, if it has one, and each component adds one
    // equality after it.
    std::string where = schema.optionalFilter(key);
    for (int i = 0; i < count; ++i) {
        if (!where.empty()) where += " AND ";
        where += schema.term(key, i) + " = " + param(i + 1);
    }
    // With no filter and a count of 0 (nextAutoNumber on a one-column key asks for n - 1 = 0
    // components), the text is empty, so "1" gives "WHERE 1" and every row matches.
    return where.empty() ? "1" : where;
}

} // namespace

// The SQL comes as a callable so that its text, with its schema lookups, is only built when the
// cached statement is not yet prepared.
Statement& DataFile::statement(Statement& st, const std::function<std::string()>& sql)
{
    // The text is only made the first time: after that the prepared statement is reused.
    if (!st.ready()) st.prepare(db_->handle(), sql());
    return st;
}

int DataFile::keyIndex(const KeyDecl& key) const
{
    const auto& keys = decl_.layout->keys;
    // Fast path when the reference is an element of the layout's own key vector: the pointer
    // difference is the index, so &keys[2] gives 2. Any other KeyDecl is looked up by name.
    if (!keys.empty() && &key >= &keys.front() && &key <= &keys.back()) return int(&key - &keys.front());
    return decl_.layout->keyIndex(key.name);
}

int DataFile::readResult(int code)
{
    // Running out of records or missing one is an ordinary outcome, not a fault in stored data.
    // Faults are never noted for the memory driver. The code is returned unchanged.
    if (decl_.driver != Driver::Memory && code != kNoError && code != kRecordNotAvailable && code != kRecordNotFound)
        noteDataFault(error_);
    return code;
}

int DataFile::checkKey(int key)
{
    if (!open_) return finish(kFileNotOpen);
    // An index outside the schema's keys, or a key the schema marks unusable, is reported as a key
    // that must be rebuilt.
    if (key < 0 || key >= schema_->keyCount() || !schema_->key(key).usable) return finish(kKeyFileMustBeRebuilt);
    // Every statement that names a key reads along it.
    if (int rc = makeLeftIndexes(); rc != SQLITE_OK) return finishSqlite(rc);
    return kNoError;
}

int DataFile::checkWritable()
{
    if (!open_) return finish(kFileNotOpen);
    // The file's own open mode and the connection's read-only state are both checked.
    if (mode_.access == OpenAccess::ReadOnly || db_->readOnly()) return finish(kAccessDenied);
    // This ends any pending read transaction before the write, except on a thread's own memory
    // database.
    db_->beforeWrite();
    return kNoError;
}

std::vector<Cell> DataFile::keyCellsFromBuffer(int key) const
{
    std::vector<Cell> cells;
    // Cells come from the record buffer in the key's column order, so cell i is bound as parameter
    // i + 1.
    for (int col : schema_->key(key).columns) cells.push_back(columnCell(*schema_, col, record_));
    return cells;
}

std::int64_t DataFile::records()
{
    if (!open_) {
        finish(kFileNotOpen);
        return 0;
    }
    Statement& st = statement(count_, [&] { return "SELECT count(*) FROM " + schema_->quotedTable(); });
    // The comma operator records the error and then returns 0. A caller tells an empty table from
    // a failure only by the recorded error.
    if (!st.ready()) return finishSqlite(sqlite3_errcode(db_->handle())), 0;
    int rc = sqlite3_step(st.get());
    std::int64_t n = rc == SQLITE_ROW ? sqlite3_column_int64(st.get(), 0) : 0;
    // The count is read before the reset, because reset ends the row. The reset lets the cached
    // statement run again and releases its read.
    st.reset();
    if (rc != SQLITE_ROW) return readResult(finishSqlite(rc)), 0;
    finish(kNoError);
    return n;
}

int DataFile::empty()
{
    if (int rc = checkWritable()) return rc;
    Statement& st = statement(empty_, [&] { return "DELETE FROM " + schema_->quotedTable(); });
    if (!st.ready()) return finishSqlite(sqlite3_errcode(db_->handle()));
    int rc = sqlite3_step(st.get());
    st.reset();
    // The generation bump tells cursors over this table that its rows changed. hasCurrent_ is
    // cleared because the current record is gone.
    ++table_->generation;
    hasCurrent_ = false;
    // Indexes a bulk load left to be made cost nothing over no rows.
    if (rc == SQLITE_DONE) rc = makeLeftIndexes() == SQLITE_OK ? SQLITE_DONE : sqlite3_errcode(db_->handle());
    return rc == SQLITE_DONE ? finish(kNoError) : finishSqlite(rc);
}

int DataFile::set(int key) { return setWithin(key, 0); }

// Makes sure the stored values of the key's columns fit their declared types, asking the database
// at most once per change epoch of the table.
int DataFile::requireKeyValuesFit(int key)
{
    if (int rc = checkKey(key)) return rc;
    // Tables not declared with userData skip the check.
    if (!decl_.userData) return kNoError;
    // Another program's change since the last look asks again. Inside a read transaction this
    // is one look per transaction.
    db_->readingStarts();
    // If another connection committed, this calls touchAll, which clears keysReadWhole and
    // advances keysReadWholeSince, so the marker test below fails and the values are asked about
    // again.
    db_->noticeOtherWriters();
    KeyStatements& statements = keyStatements_[std::size_t(key)];
    // The marker holds the epoch plus one, so a marker of 0 never matches, even at epoch 0. For
    // example, epoch 0 stores 1; after touchAll the epoch is 1 and the test wants 2, so the check
    // runs again.
    if (statements.valuesFitSince == table_->keysReadWholeSince + 1) return kNoError;
    // The ends of each key's leading column, looked at again after another program's change:
    // what they show need not be looked for between them.
    if (int rc = checkKeyValues(*db_, *schema_, *table_)) return readResult(rc);
    // Built once per key: a pair of column and SQL text for each key column that exists. The SQL
    // text is the identity that keysReadWhole shares between keys.
    if (statements.valuesSql.empty())
        for (int col : schema_->key(key).columns)
            if (schema_->columns()[std::size_t(col)].exists) statements.valuesSql.emplace_back(col, schema_->keyColumnMisfitsSql(key, col));
    // A column that another key shares (with the same filter) was asked about once; the key's
    // other columns are asked about together, in one pass over its index.
    std::vector<const std::pair<int, std::string>*> asked;
    for (const auto& entry : statements.valuesSql)
        if (!table_->keysReadWhole.count(entry.second)) asked.push_back(&entry);
    if (!asked.empty()) {
        std::vector<int> columns;
        for (const auto* entry : asked) columns.push_back(entry->first);
        Statement st;
        // A single statement covers only the columns not yet asked about. Result column 0 is the
        // rowid, and result i + 1 holds columns[i].
        if (st.prepare(db_->handle(), schema_->keyColumnsMisfitsSql(key, columns, true)) != SQLITE_OK)
            return readResult(finishSqlite(sqlite3_errcode(db_->handle())));
        int rc;
        while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
            // The first of the record's values that does not fit, in the key's order.
            for (std::size_t i = 0; i < columns.size(); ++i) {
                const int result = int(i) + 1;
                if (keyValueFits(schema_->columns()[std::size_t(columns[i])], st.get(), result)) continue;
                std::string misfit = "table " + schema_->table() + ", " +
                                     describeMisfit(*schema_, st.get(), result, columns[i], sqlite3_column_int64(st.get(), 0), true);
                st.reset();
                return readResult(finish(kInvalidDataFile, SQLITE_MISMATCH, std::move(misfit)));
            }
        }
        st.reset();
        if (rc != SQLITE_DONE) return readResult(finishSqlite(rc));
        // Only a full pass that found no misfit records these columns as read, so a failed check
        // is asked again next time.
        for (const auto* entry : asked) table_->keysReadWhole.insert(entry->second);
    }
    statements.valuesFitSince = table_->keysReadWholeSince + 1;
    return kNoError;
}

int DataFile::setWithin(int key, int components)
{
    if (int rc = requireKeyValuesFit(key)) return rc;
    // The cursor is positioned at the key value in the record buffer, which is why the values were
    // checked first.
    cursor_.start(key, keyCellsFromBuffer(key), components);
    return finish(kNoError);
}

int DataFile::setStart(int key)
{
    // Starting at the key's beginning binds no buffer values, so only checkKey is needed, not the
    // value check.
    if (int rc = checkKey(key)) return rc;
    cursor_.start(key, {});
    return finish(kNoError);
}

int DataFile::setRecordOrder()
{
    if (!open_) return finish(kFileNotOpen);
    // Key -1 starts the cursor in record order, so no key is checked and no indexes are made.
    cursor_.start(-1, {});
    return finish(kNoError);
}

int DataFile::next()
{
    if (!open_) return finish(kFileNotOpen);
    std::int64_t rowid = 0;
    // The cursor reads forward into record_ and memos_ and reports the row's rowid.
    int rc = cursor_.read(true, *db_, *table_, record_, memos_, rowid);
    if (rc == SQLITE_ROW) {
        current_ = rowid;
        hasCurrent_ = true;
        // A projected cursor fills only some fields, so put() will later refuse this record.
        partCurrent_ = cursor_.projected();
        return finish(kNoError);
    }
    if (rc == SQLITE_DONE || rc == SQLITE_MISUSE) return finish(kRecordNotAvailable);
    // A mismatch means a stored value did not decode. The cursor's misfit text names it.
    if (rc == SQLITE_MISMATCH) return readResult(finish(kInvalidDataFile, rc, "table " + schema_->table() + ", " + cursor_.misfit()));
    return readResult(finishSqlite(rc));
}

int DataFile::previous()
{
    if (!open_) return finish(kFileNotOpen);
    std::int64_t rowid = 0;
    // Same as next(), reading backwards.
    int rc = cursor_.read(false, *db_, *table_, record_, memos_, rowid);
    if (rc == SQLITE_ROW) {
        current_ = rowid;
        hasCurrent_ = true;
        partCurrent_ = cursor_.projected();
        return finish(kNoError);
    }
    if (rc == SQLITE_DONE || rc == SQLITE_MISUSE) return finish(kRecordNotAvailable);
    if (rc == SQLITE_MISMATCH) return readResult(finish(kInvalidDataFile, rc, "table " + schema_->table() + ", " + cursor_.misfit()));
    return readResult(finishSqlite(rc));
}

int DataFile::readOne(Statement& st, const PartRead* part)
{
    // Opens a snapshot read transaction if one is wanted, before the step.
    db_->readingStarts();
    int rc = sqlite3_step(st.get());
    std::string misfit;
    if (rc == SQLITE_ROW) {
        current_ = sqlite3_column_int64(st.get(), 0);
        hasCurrent_ = true;
        partCurrent_ = part != nullptr;
        if (part) {
            // For a partial read, the buffer is first reset to the blank record and the memos
            // cleared, so fields outside the projection do not keep the previous record's values.
            std::memcpy(record_, projection_->blank.data(), projection_->blank.size());
            for (auto& m : memos_) m.clear();
        }
        // decodeRow returns the index of the first column that does not fit, or a negative number
        // when all fit.
        if (int bad = decodeRow(*schema_, st.get(), record_, memos_, decl_.userData, part ? &part->decode : nullptr); bad >= 0) {
            // In the full select list, column i sits at result i + 1 after the rowid. A partial
            // read maps the column through its plan.
            const int result = part ? part->resultColumnOf(bad) : bad + 1;
            misfit = "table " + schema_->table() + ", " + describeMisfit(*schema_, st.get(), result, bad, current_);
            // A record that decoded wrongly is not made current, so put() and remove() refuse it.
            hasCurrent_ = false;
            rc = SQLITE_MISMATCH;
        }
    }
    st.reset();
    if (rc == SQLITE_ROW) return finish(kNoError);
    if (rc == SQLITE_DONE) return finish(kRecordNotFound);
    if (rc == SQLITE_MISMATCH) return readResult(finish(kInvalidDataFile, rc, std::move(misfit)));
    return readResult(finishSqlite(rc));
}

int DataFile::get(int key)
{
    // get matches all n key components exactly and takes the first row in key order.
    if (int rc = requireKeyValuesFit(key)) return rc;
    int n = int(schema_->key(key).columns.size());
    KeyStatements& statements = keyStatements_[std::size_t(key)];
    const PartRead* part = nullptr;
    if (cursor_.projected()) {
        // The partial-read plan is made once per key from the projection's columns at first use,
        // and it gets its own cached statement because its select list differs.
        if (!statements.partRead)
            statements.partRead = std::make_unique<PartRead>(planPartRead(*schema_, projection_->columns, key));
        part = statements.partRead.get();
    }
    Statement& st = statement(part ? statements.partGet : statements.get, [&] {
        return "SELECT " + (part ? part->selectList : schema_->selectList()) + " FROM " + schema_->quotedTable() + " WHERE " +
               keyEquals(*schema_, key, n) + " ORDER BY " + schema_->orderBy(key, true) + " LIMIT 1";
    });
    if (!st.ready()) return finishSqlite(sqlite3_errcode(db_->handle()));
    std::vector<Cell> cells = keyCellsFromBuffer(key);
    for (int i = 0; i < n; ++i) cells[std::size_t(i)].bind(st.get(), i + 1);
    return readOne(st, part);
}

int DataFile::getPosition(std::int64_t position)
{
    if (!open_) return finish(kFileNotOpen);
    Statement& st = statement(byRowid_, [&] {
        return "SELECT " + schema_->selectList() + " FROM " + schema_->quotedTable() + " WHERE rowid = ?1";
    });
    if (!st.ready()) return finishSqlite(sqlite3_errcode(db_->handle()));
    // Reading by rowid always fills the whole record.
    sqlite3_bind_int64(st.get(), 1, position);
    return readOne(st);
}

// For a two-column unique key the query is "t1 = ?1 AND t2 = ?2 AND (?3 IS NULL OR rowid <> ?3)".
// Binding NULL to ?3 (add) excludes nothing, and binding current_ (put) excludes the record being
// rewritten.
int DataFile::checkDuplicates(bool excludeCurrent, bool indexed)
{
    duplicateKey_ = nullptr;
    for (int k = 0; k < schema_->keyCount(); ++k) {
        const KeyPlan& plan = schema_->key(k);
        // With indexed false, keys whose index already refuses duplicates are left to the write
        // itself; refused() then calls again with indexed true to name the key.
        if (!plan.usable || !plan.unique || (plan.indexRefusesDuplicates && !indexed)) continue;
        int n = int(plan.columns.size());
        Statement& st = statement(keyStatements_[std::size_t(k)].duplicate, [&] {
            return "SELECT rowid FROM " + schema_->quotedTable() + " WHERE " + keyEquals(*schema_, k, n) + " AND (" + param(n + 1) +
                   " IS NULL OR rowid <> " + param(n + 1) + ") LIMIT 1";
        });
        if (!st.ready()) return finishSqlite(sqlite3_errcode(db_->handle()));
        std::vector<Cell> cells = keyCellsFromBuffer(k);
        for (int i = 0; i < n; ++i) cells[std::size_t(i)].bind(st.get(), i + 1);
        if (excludeCurrent) sqlite3_bind_int64(st.get(), n + 1, current_);
        else sqlite3_bind_null(st.get(), n + 1);
        int rc = sqlite3_step(st.get());
        st.reset();
        if (rc == SQLITE_ROW) {
            // Schema keys and layout keys share their index, so k names the declared key.
            duplicateKey_ = &decl_.layout->keys[std::size_t(k)];
            return finish(kCreatesDuplicateKey);
        }
        if (rc != SQLITE_DONE) return finishSqlite(rc);
    }
    return kNoError;
}

std::vector<Cell> DataFile::storedKeyCells(int key, std::int64_t rowid)
{
    const KeyPlan& plan = schema_->key(key);
    Statement& st = statement(keyStatements_[std::size_t(key)].oldCells, [&] {
        std::string list;
        for (std::size_t i = 0; i < plan.columns.size(); ++i) list += (i ? ", " : "") + schema_->term(key, int(i));
        return "SELECT " + list + " FROM " + schema_->quotedTable() + " WHERE rowid = ?1";
    });
    std::vector<Cell> cells(plan.columns.size());
    // When the statement cannot be prepared or the row is gone, the default cells are returned.
    if (!st.ready()) return cells;
    sqlite3_bind_int64(st.get(), 1, rowid);
    if (sqlite3_step(st.get()) == SQLITE_ROW)
        for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = Cell::fromColumn(st.get(), int(i));
    st.reset();
    return cells;
}

void DataFile::beforeRewrite(std::int64_t rowid)
{
    std::vector<DataFile*> files;
    {
        // The file list is copied under the lock and walked without it, because storedKeyCells
        // runs statements.
        std::lock_guard lock(db_->tablesMutex());
        files = table_->files;
    }
    for (DataFile* f : files) {
        Cursor& c = f->cursor_;
        if (!c.active()) continue;
        if (c.lastReadIs(rowid)) {
            // A cursor whose last read is this row skips it from now on, so the rewritten row is
            // not met a second time.
            c.skipFromNowOn(rowid);
        } else if (c.needsKeyCellsFor(rowid)) {
            // Otherwise the row's old key values, read before the update changes them, tell
            // whether the cursor already passed this row.
            if (c.hasRead(rowid, f->storedKeyCells(c.key(), rowid))) c.skipFromNowOn(rowid);
        }
    }
}

void DataFile::afterWrite(std::int64_t rowid, bool ownReadRecord)
{
    std::uint64_t after = ++table_->generation;
    // The cursor that read the record itself keeps its batch, given the generations before and
    // after this write.
    if (ownReadRecord) cursor_.keepBatchAfterOwnWrite(rowid, after - 1, after);
}

int DataFile::refused(int sqliteResult, bool excludeCurrent)
{
    // Taken first: looking for the duplicate runs a statement of its own.
    std::string message = db_->lastMessage();
    // A unique index refused the record: name its key as the check before the write would have.
    if ((sqliteResult & 0xff) == SQLITE_CONSTRAINT)
        if (int rc = checkDuplicates(excludeCurrent, true)) return rc;
    const int code = finish(engineCodeFor(sqliteResult), sqliteResult, std::move(message));
    // A write that meets a damaged page has found a fault in the stored data as a read would.
    const int primary = sqliteResult & 0xff;
    if (decl_.driver != Driver::Memory && (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)) noteDataFault(error_);
    return code;
}

int DataFile::add()
{
    if (int rc = checkWritable()) return rc;
    // Duplicates are looked for before the insert, for every unique key whose index does not
    // refuse them itself.
    if (int rc = checkDuplicates(false, false)) return rc;
    Statement& st = statement(insert_, [&] { return schema_->insertSql(); });
    if (!st.ready()) return finishSqlite(sqlite3_errcode(db_->handle()));
    bindRecord(*schema_, st.get(), record_, memos_);
    int rc = sqlite3_step(st.get());
    st.reset();
    if (rc != SQLITE_DONE) return refused(rc, false);
    current_ = sqlite3_last_insert_rowid(db_->handle());
    if (decl_.driver == Driver::Memory)
        if (int code = keepRecordNumberNew()) return code;
    hasCurrent_ = true;
    partCurrent_ = false;
    afterWrite(current_, false);
    return finish(kNoError);
}

int DataFile::keepRecordNumberNew()
{
    std::lock_guard lock(db_->tablesMutex());
    std::int64_t& highest = table_->highestRecordNo;
    // For example, with highest at 10, an insert that got rowid 8 is moved to 11 and highest
    // becomes 11. A rowid of 12 is simply kept as the new highest.
    if (current_ > highest) {
        highest = current_;
        return kNoError;
    }
    Statement& st = statement(renumber_, [&] { return "UPDATE " + schema_->quotedTable() + " SET rowid = ?1 WHERE rowid = ?2"; });
    if (!st.ready()) return finishSqlite(sqlite3_errcode(db_->handle()));
    sqlite3_bind_int64(st.get(), 1, highest + 1);
    sqlite3_bind_int64(st.get(), 2, current_);
    const int rc = sqlite3_step(st.get());
    st.reset();
    if (rc != SQLITE_DONE) return finishSqlite(rc);
    current_ = ++highest;
    return kNoError;
}

int DataFile::put()
{
    if (int rc = checkWritable()) return rc;
    if (!hasCurrent_) return finish(kRecordNotAvailable);
    // A record read in part would overwrite its unread fields with blanks.
    if (partCurrent_) return finish(kRecordNotAvailable, 0, "table " + schema_->table() + ": the record was read in part");
    if (int rc = checkDuplicates(true, false)) return rc;
    Statement& st = statement(update_, [&] { return schema_->updateSql(); });
    if (!st.ready()) return finishSqlite(sqlite3_errcode(db_->handle()));
    // Must run before the update, while the stored key values are still the old ones.
    beforeRewrite(current_);
    bindRecord(*schema_, st.get(), record_, memos_);
    // The rowid is the parameter after all written columns.
    sqlite3_bind_int64(st.get(), schema_->writtenColumnCount() + 1, current_);
    int rc = sqlite3_step(st.get());
    st.reset();
    if (rc != SQLITE_DONE) return refused(rc, true);
    // No change means the row was deleted since it was read.
    if (sqlite3_changes(db_->handle()) == 0) return finish(kRecordNotAvailable);
    afterWrite(current_, cursor_.lastReadIs(current_));
    return finish(kNoError);
}

int DataFile::remove()
{
    if (int rc = checkWritable()) return rc;
    if (!hasCurrent_) return finish(kRecordNotAvailable);
    Statement& st = statement(delete_, [&] { return "DELETE FROM " + schema_->quotedTable() + " WHERE rowid = ?1"; });
    if (!st.ready()) return finishSqlite(sqlite3_errcode(db_->handle()));
    sqlite3_bind_int64(st.get(), 1, current_);
    int rc = sqlite3_step(st.get());
    st.reset();
    if (rc != SQLITE_DONE) return finishSqlite(rc);
    bool deleted = sqlite3_changes(db_->handle()) > 0;
    // The current record is dropped even when nothing was deleted.
    hasCurrent_ = false;
    if (!deleted) return finish(kRecordNotAvailable);
    afterWrite(current_, cursor_.lastReadIs(current_));
    return finish(kNoError);
}

std::int64_t DataFile::nextAutoNumber(int key)
{
    if (checkKey(key)) return 0;
    const KeyPlan& plan = schema_->key(key);
    int n = int(plan.columns.size());
    const Column& last = schema_->columns()[std::size_t(plan.columns.back())];
    // A missing last column is selected as the constant 0, so the next number is 1.
    std::string expr = last.exists ? quoteIdentifier(last.name) : "0";
    Statement& st = statement(keyStatements_[std::size_t(key)].autoNumber, [&] {
        // Only the first n - 1 components are bound, so the highest last component is taken among
        // rows that share the leading values.
        return "SELECT " + expr + " FROM " + schema_->quotedTable() + " WHERE " + keyEquals(*schema_, key, n - 1) + " ORDER BY " + expr +
               " DESC LIMIT 1";
    });
    if (!st.ready()) return finishSqlite(sqlite3_errcode(db_->handle())), 0;
    std::vector<Cell> cells = keyCellsFromBuffer(key);
    for (int i = 0; i < n - 1; ++i) cells[std::size_t(i)].bind(st.get(), i + 1);
    int rc = sqlite3_step(st.get());
    std::int64_t highest = 0;
    if (rc == SQLITE_ROW) {
        // Decimal columns are stored as scaled units and are converted back before taking the
        // whole number.
        if (last.type == FieldType::Decimal) {
            Decimal::Units units = sqlite3_column_int64(st.get(), 0);
            highest = std::int64_t(Decimal::fromUnits(units, last.places).toLong());
        } else if (last.type == FieldType::String) {
            auto text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
            // Text is parsed as a decimal number, and a NULL value counts as 0.
            highest = text ? Decimal::fromText(text).toLong() : 0;
        } else {
            highest = sqlite3_column_int64(st.get(), 0);
        }
    }
    st.reset();
    // On failure the error is recorded and 0 is returned.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return finishSqlite(rc), 0;
    finish(kNoError);
    return highest + 1;
}

} // namespace kvt
