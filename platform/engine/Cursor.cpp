#include "platform/engine/Cursor.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <limits>

#include "platform/engine/ColumnValues.h"
#include "platform/engine/RecordCodec.h"

namespace kvt {

namespace {

constexpr std::size_t kFirstBatch = 8;
constexpr std::size_t kLargestBatch = 256;
// A sequence's first batch is as long as the previous sequence along the same key, up to this.
constexpr std::size_t kLargestFirst = 128;

bool isBlank(const Cell& c)
{
    switch (c.type()) {
    case Cell::Type::Null: return true;
    case Cell::Type::Integer: return c.asInteger() == 0;
    case Cell::Type::Real: return c.asReal() == 0;
    default: return c.asText().empty();
    }
}

} // namespace

int PartRead::resultColumnOf(int column) const
{
    for (const auto& [col, result] : decode)
        if (col == column) return result;
    return 0;
}

PartRead planPartRead(const TableSchema& schema, const std::vector<int>& wanted, int key)
{
    // The columns asked for and those of the key, in column order: nothing else is selected, so
    // a wide record costs only what is read of it.
    PartRead plan;
    std::vector<int> columns = wanted;
    if (key >= 0) columns.insert(columns.end(), schema.key(key).columns.begin(), schema.key(key).columns.end());
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    plan.selectList = "rowid";
    for (int col : columns) {
        const Column& c = schema.columns()[std::size_t(col)];
        plan.selectList += ", " + (c.exists ? quoteIdentifier(c.name) : std::string("NULL"));
        plan.decode.emplace_back(col, int(plan.decode.size()) + 1);
    }
    if (key >= 0)
        for (int col : schema.key(key).columns)
            plan.keyResults.push_back(int(std::lower_bound(columns.begin(), columns.end(), col) - columns.begin()) + 1);
    return plan;
}

void Cursor::attach(const TableSchema* schema, sqlite3* db, std::size_t recordSize, std::size_t memoCount, bool userData)
{
    detach();
    userData_ = userData;
    schema_ = schema;
    db_ = db;
    recordSize_ = recordSize;
    memoCount_ = memoCount;
    statements_.clear();
    statements_.resize(std::size_t(schema->keyCount() + 1));
    lastLengths_.assign(std::size_t(schema->keyCount() + 1), kFirstBatch);
    byRowid_.finalize();
    partPlans_.clear();
    partPlans_.resize(std::size_t(schema->keyCount() + 1));
    projection_ = nullptr;
    preparedFor_.clear();
}

void Cursor::project(const Projection* projection)
{
    if (projection == projection_) return;
    // A batch read with other columns is no good now.
    batchValid_ = false;
    projection_ = projection;
    if (!projection || projection->columns == preparedFor_) return;
    // The statements that read in part read other columns now.
    for (auto& byKey : statements_)
        for (std::size_t variant = 4; variant < byKey.size(); ++variant) byKey[variant].clear();
    for (auto& plan : partPlans_) plan.reset();
    preparedFor_ = projection->columns;
}

Cursor::PartPlan& Cursor::partPlan()
{
    std::unique_ptr<PartPlan>& plan = partPlans_[std::size_t(key_ + 1)];
    if (!plan) plan = std::make_unique<PartPlan>(PartPlan{planPartRead(*schema_, projection_->columns, key_), {}});
    return *plan;
}

std::string Cursor::recordSelectList()
{
    return projection_ ? partPlan().read.selectList : schema_->selectList();
}

int Cursor::resultColumnOf(int column)
{
    return projection_ ? partPlan().read.resultColumnOf(column) : column + 1;
}

int Cursor::decode(sqlite3_stmt* s, void* record, std::vector<std::string>& memos)
{
    if (!projection_) return decodeRow(*schema_, s, record, memos, userData_);
    std::memcpy(record, projection_->blank.data(), recordSize_);
    for (auto& m : memos) m.clear();
    return decodeRow(*schema_, s, record, memos, userData_, &partPlan().read.decode);
}

void Cursor::detach()
{
    stop();
    statements_.clear();
    byRowid_.finalize();
    partPlans_.clear();
    projection_ = nullptr;
    preparedFor_.clear();
    schema_ = nullptr;
    db_ = nullptr;
}

void Cursor::start(int key, std::vector<Cell> values, int within)
{
    stop();
    active_ = true;
    key_ = key;
    start_ = Position{};
    within_ = 0;
    if (!values.empty()) {
        within_ = std::clamp(within, 0, int(values.size()));
        start_.bounded = true;
        start_.values = std::move(values);
        start_.edgeRowid = true;
    }
    pastFirstValue_ = !start_.bounded;
    position_ = start_;
}

void Cursor::stop()
{
    if (active_) lastLengths_[std::size_t(key_ + 1)] = served_;
    active_ = false;
    key_ = -1;
    haveRead_ = false;
    direction_ = 0;
    skip_.clear();
    batchValid_ = false;
    batchCount_ = batchNext_ = 0;
    batchSize_ = kFirstBatch;
    growth_ = kFirstBatch;
    served_ = 0;
}

int Cursor::componentCount() const
{
    return key_ < 0 ? 0 : int(schema_->key(key_).columns.size());
}

Statement& Cursor::levelStatement(bool forward, int level, bool wholeRows, bool inclusive)
{
    int n = componentCount();
    const std::size_t variant = wholeRows && projection_ ? (forward ? 4 : 5) : (forward ? 0 : 2) + (wholeRows ? 1 : 0);
    auto& perLevel = statements_[std::size_t(key_ + 1)][variant];
    if (perLevel.empty()) perLevel.resize(std::size_t(n + 3));
    Statement& st = perLevel[std::size_t(inclusive ? n + 2 : level)];
    if (st.ready()) return st;

    std::vector<std::string> conds;
    if (key_ >= 0 && schema_->key(key_).optional) conds.push_back(schema_->optionalFilter(key_));
    auto param = [](int i) { return " ?" + std::to_string(i); };
    int equal = level == n + 1 ? n : std::max(level - 1, 0);
    for (int i = 0; i < equal; ++i) conds.push_back(schema_->term(key_, i) + " =" + param(i + 1));
    if (level >= 1 && level <= n) {
        bool ascending = schema_->key(key_).descending[std::size_t(level - 1)] != forward;
        conds.push_back(schema_->term(key_, level - 1) + (ascending ? " >" : " <") + (inclusive ? "=" : "") + param(level));
    } else if (level == n + 1) {
        conds.push_back(std::string("rowid ") + (forward ? ">" : "<") + param(n + 1));
    }
    // Without whole rows only the key's index is read.
    std::string sql = "SELECT " + (wholeRows ? recordSelectList() : schema_->keySelectList(key_)) + " FROM " + schema_->quotedTable();
    for (std::size_t i = 0; i < conds.size(); ++i) sql += (i ? " AND " : " WHERE ") + conds[i];
    sql += " ORDER BY " + schema_->orderBy(key_, forward) + " LIMIT" + param(n + 2);
    st.prepare(db_, sql);
    return st;
}

int Cursor::fill(bool forward, const Position& from, bool wholeRows)
{
    int n = componentCount();
    batchCount_ = batchNext_ = 0;
    wholeRows_ = wholeRows;
    if (wholeRows) {
        images_.resize(batchSize_ * recordSize_);
        batchMemos_.resize(batchSize_ * memoCount_);
    }
    rowids_.resize(batchSize_);
    batchCells_.resize(batchSize_ * std::size_t(n));

    // From key values, the records equal to them and those after them along the last component
    // come from one statement (">="). Not on a key of one component: there that statement would
    // run on past the start's first key value.
    const bool inclusiveStart = from.bounded && from.edgeRowid && n >= 2 && within_ < n;
    // Level L keeps the first L - 1 components equal: a sequence kept within its start's first
    // components goes no lower than one past them.
    std::vector<int> levels;
    if (!from.bounded) levels.push_back(0);
    else for (int level = inclusiveStart ? n : n + 1; level >= std::max(1, within_ + 1); --level) levels.push_back(level);

    std::size_t fetched = 0;
    batchPastFirstValue_ = std::numeric_limits<std::size_t>::max();
    std::int64_t lastRowid = 0;
    std::vector<Cell> cells(static_cast<std::size_t>(n));
    std::vector<std::string> memos(wholeRows ? memoCount_ : 0);
    const KeyPlan* plan = key_ >= 0 ? &schema_->key(key_) : nullptr;
    const std::vector<int>* keyResults = wholeRows && projection_ ? &partPlan().read.keyResults : nullptr;
    const bool ownThread = ownedByOneThread(db_);
    for (int level : levels) {
        if (fetched == batchSize_) break;
        const bool inclusive = inclusiveStart && level == n;
        Statement& st = levelStatement(forward, level, wholeRows, inclusive);
        if (!st.ready()) return sqlite3_errcode(db_);
        sqlite3_stmt* s = st.get();
        for (int i = 0; i < n && from.bounded; ++i) from.values[std::size_t(i)].bind(s, i + 1);
        std::int64_t edge = forward ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
        sqlite3_bind_int64(s, n + 1, from.edgeRowid ? edge : from.rowid);
        // Until the sequence has gone past its start's first key value, a batch takes a single
        // record beyond it: most sequences (one employee's records, say) end at it, however
        // long the last one was.
        std::size_t limit = batchSize_ - fetched;
        if (level == 1 && n >= 1) {
            batchPastFirstValue_ = batchCount_;
            if (!pastFirstValue_) limit = 1;
        }
        sqlite3_bind_int64(s, n + 2, std::int64_t(limit));
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            ++fetched;
            std::int64_t rowid = sqlite3_column_int64(s, 0);
            for (int i = 0; i < n; ++i) {
                const Column& c = schema_->columns()[std::size_t(plan->columns[std::size_t(i)])];
                int col = keyResults ? (*keyResults)[std::size_t(i)] : wholeRows ? plan->columns[std::size_t(i)] + 1 : i + 1;
                cells[std::size_t(i)] = !c.exists ? (c.isText() ? Cell::text("") : Cell::integer(0))
                                        : ownThread ? Cell::fromValue(s, col) : Cell::fromColumn(s, col);
            }
            lastRowid = rowid;
            if (!skip_.empty() && skip_.count(rowid)) continue;
            std::size_t slot = batchCount_++;
            if (wholeRows) {
                if (int bad = decode(s, &images_[slot * recordSize_], memos); bad >= 0) {
                    misfit_ = describeMisfit(*schema_, s, resultColumnOf(bad), bad, rowid);
                    st.reset();
                    return SQLITE_MISMATCH;
                }
                std::move(memos.begin(), memos.end(), batchMemos_.begin() + std::ptrdiff_t(slot * memoCount_));
                memos.assign(memoCount_, std::string());
            }
            rowids_[slot] = rowid;
            std::copy(cells.begin(), cells.end(), batchCells_.begin() + std::ptrdiff_t(slot * std::size_t(n)));
        }
        st.reset();
        if (rc != SQLITE_DONE) return rc;
    }
    batchAtEnd_ = within_ > 0 && fetched < batchSize_;
    if (fetched == 0) {
        batchEnd_ = from;
        return SQLITE_DONE;
    }
    batchEnd_.bounded = true;
    batchEnd_.values = std::move(cells);
    batchEnd_.rowid = lastRowid;
    batchEnd_.edgeRowid = false;
    return SQLITE_OK;
}

int Cursor::fetchRow(std::int64_t rowid, void* record, std::vector<std::string>& memos)
{
    Statement& byRowid = projection_ ? partPlan().byRowid : byRowid_;
    if (!byRowid.ready()) {
        int rc = byRowid.prepare(db_, "SELECT " + recordSelectList() + " FROM " + schema_->quotedTable() + " WHERE rowid = ?1");
        if (rc != SQLITE_OK) return rc;
    }
    sqlite3_stmt* s = byRowid.get();
    sqlite3_bind_int64(s, 1, rowid);
    int rc = sqlite3_step(s);
    if (rc == SQLITE_ROW) {
        if (int bad = decode(s, record, memos); bad >= 0) {
            misfit_ = describeMisfit(*schema_, s, resultColumnOf(bad), bad, rowid);
            rc = SQLITE_MISMATCH;
        }
    }
    byRowid.reset();
    return rc;
}

int Cursor::read(bool forward, Database& db, const TableState& table, void* record, std::vector<std::string>& memos,
                 std::int64_t& rowid)
{
    if (!active_) return SQLITE_MISUSE;
    int dir = forward ? 1 : -1;
    if (direction_ != 0 && dir != direction_) {
        // Turning round: go on from the record read last, towards the other end.
        batchValid_ = false;
        skip_.clear();
        start_ = position_;
    }
    direction_ = dir;
    std::size_t i = 0;
    for (;;) {
        bool current = batchValid_ && batchGeneration_ == table.generation.load();
        if (current && batchNext_ == batchCount_ && batchAtEnd_) {
            // Another connection may have added to the value since the batch was read.
            db.noticeOtherWriters();
            if (batchGeneration_ == table.generation.load()) return SQLITE_DONE;
            current = false;
        }
        if (!current || batchNext_ == batchCount_) {
            // Batches going on from the last one grow. A new sequence most likely reads about as
            // many records as the last one along the same key (the records of the next employee,
            // say), so its first batch is that long. A batch dropped halfway (after a change to
            // the table, where the caller may well change it again after each record, or on
            // turning round) is followed by one of rowids and key values alone, each record
            // fetched as it is handed out.
            Position from;
            bool wholeRows = true;
            if (current) {
                from = batchEnd_;
                batchSize_ = growth_;
                growth_ = std::min(growth_ * 2, kLargestBatch);
            } else if (served_ == 0) {
                from = position_;
                // One more than the last sequence within a value handed out: a batch that comes
                // back short shows the end, and as long a sequence needs no second look.
                batchSize_ = std::clamp(lastLengths_[std::size_t(key_ + 1)] + (within_ > 0 ? 1 : 0), std::size_t(1),
                                        kLargestFirst);
                growth_ = kFirstBatch;
            } else {
                from = position_;
                batchSize_ = kFirstBatch;
                growth_ = kFirstBatch;
                wholeRows = false;
            }
            db.readingStarts();
            // Changes by another connection (another program, the sqlite3 shell) show from here:
            // asking on every read would cost more than the read.
            db.noticeOtherWriters();
            std::uint64_t generation = table.generation.load();
            int rc = fill(forward, from, wholeRows);
            if (rc != SQLITE_OK && rc != SQLITE_DONE) {
                batchValid_ = false;
                return rc;
            }
            batchValid_ = true;
            batchGeneration_ = generation;
            if (rc == SQLITE_DONE) return SQLITE_DONE;
            // A batch of nothing but records read before: go on after them.
            continue;
        }
        i = batchNext_++;
        if (i >= batchPastFirstValue_) pastFirstValue_ = true;
        if (wholeRows_) {
            std::memcpy(record, &images_[i * recordSize_], recordSize_);
            for (std::size_t m = 0; m < memoCount_; ++m) memos[m] = std::move(batchMemos_[i * memoCount_ + m]);
            break;
        }
        int rc = fetchRow(rowids_[i], record, memos);
        if (rc == SQLITE_ROW) break;
        if (rc != SQLITE_DONE) {
            batchValid_ = false;
            return rc;
        }
        // Deleted by another connection since the batch was read.
    }
    rowid = rowids_[i];
    std::size_t n = std::size_t(componentCount());
    position_.bounded = true;
    position_.values.assign(std::make_move_iterator(batchCells_.begin() + std::ptrdiff_t(i * n)),
                            std::make_move_iterator(batchCells_.begin() + std::ptrdiff_t((i + 1) * n)));
    position_.rowid = rowid;
    position_.edgeRowid = false;
    haveRead_ = true;
    ++served_;
    return SQLITE_ROW;
}

int Cursor::compareToPosition(const std::vector<Cell>& cells, std::int64_t rowid, const Position& p, bool forward) const
{
    const KeyPlan& plan = schema_->key(key_);
    for (std::size_t i = 0; i < plan.columns.size(); ++i) {
        bool text = schema_->columns()[std::size_t(plan.columns[i])].isText();
        int c = Cell::compare(cells[i], p.values[i], text);
        if (plan.descending[i]) c = -c;
        if (c != 0) return forward ? c : -c;
    }
    std::int64_t other = p.edgeRowid ? (forward ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max()) : p.rowid;
    int c = rowid == other ? 0 : (rowid < other ? -1 : 1);
    return forward ? c : -c;
}

bool Cursor::needsKeyCellsFor(std::int64_t rowid) const
{
    return active_ && haveRead_ && key_ >= 0 && position_.rowid != rowid;
}

bool Cursor::hasRead(std::int64_t rowid, const std::vector<Cell>& storedKeyCells) const
{
    if (!active_ || !haveRead_ || key_ < 0) return false;
    if (position_.rowid == rowid) return true;
    if (schema_->key(key_).optional &&
        std::all_of(storedKeyCells.begin(), storedKeyCells.end(), [](const Cell& c) { return isBlank(c); }))
        return false;
    bool forward = direction_ > 0;
    if (compareToPosition(storedKeyCells, rowid, position_, forward) > 0) return false;
    if (start_.bounded && compareToPosition(storedKeyCells, rowid, start_, forward) < 0) return false;
    return true;
}

void Cursor::keepBatchAfterOwnWrite(std::int64_t rowid, std::uint64_t before, std::uint64_t after)
{
    if (batchValid_ && batchGeneration_ == before && haveRead_ && position_.rowid == rowid) batchGeneration_ = after;
}

} // namespace kvt
