#pragma once
// The sequence a data file reads with next() and previous(): a key (or record order), where it
// started, and the last record it handed out.
//
// The position is the stored key values and rowid of the last record read, not a live SQLite
// cursor, so anything may happen to the table between two reads: each read asks for the records
// after that position in key order, as a few index range scans. A record whose key fields are
// rewritten after it was read is remembered and not read a second time when its new key lies
// ahead, so a sequence visits every record once while records are rewritten, added and deleted
// around it.
//
// Records are read ahead in batches and served from memory; a batch is dropped as soon as the
// table's change counter moves, except after a rewrite or delete of the record just read by the
// same file, which cannot touch the records ahead. Most sequences are walks that the caller stops
// after a handful of records, so a sequence's first batch is as long as the previous sequence
// along the same key, later ones grow from 8 to 256, and after a dropped batch the next one holds
// only rowids and key values (read from the key's index), each record fetched by its rowid when
// it is handed out.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/engine/Cell.h"
#include "platform/engine/Database.h"
#include "platform/engine/RecordCodec.h"
#include "platform/engine/Statement.h"
#include "platform/engine/TableSchema.h"

namespace kvt {

// The part of a record a sequence reads: the stored columns fetched besides those of the key
// walked, in column order, and the image the record starts from, as clear() leaves it.
struct Projection {
    std::vector<int> columns;
    std::vector<unsigned char> blank;
};

// How a record is read in part along one key (-1: none): the select list ("rowid, c1, c2, ..."),
// the result column of each column read, and of each of the key's components.
struct PartRead {
    std::string selectList;
    ColumnReads decode;  // (column, result column)
    std::vector<int> keyResults;
    // The result column of a column read; 0 for one not read.
    int resultColumnOf(int column) const;
};
PartRead planPartRead(const TableSchema& schema, const std::vector<int>& columns, int key);

class Cursor {
public:
    // `userData`: rows are read strictly (RecordCodec.h).
    void attach(const TableSchema* schema, sqlite3* db, std::size_t recordSize, std::size_t memoCount, bool userData);
    void detach();

    // A new sequence along `key` (-1: record order). With `values`, it starts at those key
    // values: next() reads the first record at or after them, previous() the last at or before.
    // Without, it starts at the edge: next() reads the first record, previous() the last.
    // `within` (with values): the sequence ends after the records whose first `within` key
    // values equal the start's, without reading the record beyond them.
    void start(int key, std::vector<Cell> values, int within = 0);
    // Reads from now on fetch only the projection's columns (nullptr: whole records). The
    // projection must live as long as it is in use.
    void project(const Projection* projection);
    bool projected() const { return projection_ != nullptr; }
    void stop();
    bool active() const { return active_; }
    int key() const { return key_; }

    // Reads the following record in the given direction into the buffers. Returns an SQLite
    // result code (SQLITE_ROW when a record was read, SQLITE_DONE at the end, SQLITE_MISMATCH
    // when a stored value does not fit its field: misfit() says which). The table's
    // change counter tells whether the read-ahead is still good.
    int read(bool forward, Database& db, const TableState& table, void* record, std::vector<std::string>& memos,
             std::int64_t& rowid);

    // Whether this sequence has already read the record that is about to be rewritten. The
    // record's current key values are asked for only when they are needed.
    const std::string& misfit() const { return misfit_; }

    bool hasRead(std::int64_t rowid, const std::vector<Cell>& storedKeyCells) const;
    bool lastReadIs(std::int64_t rowid) const { return haveRead_ && position_.rowid == rowid; }
    bool needsKeyCellsFor(std::int64_t rowid) const;
    void skipFromNowOn(std::int64_t rowid) { skip_.insert(rowid); }
    // After this file rewrote or deleted the record it read last: the read-ahead stays good.
    void keepBatchAfterOwnWrite(std::int64_t rowid, std::uint64_t before, std::uint64_t after);

private:
    struct Position {
        bool bounded = false;
        std::vector<Cell> values;
        std::int64_t rowid = 0;
        bool edgeRowid = false;  // a start at key values: before (or after) every equal record
    };

    int fill(bool forward, const Position& from, bool wholeRows);
    int fetchRow(std::int64_t rowid, void* record, std::vector<std::string>& memos);
    // `inclusive`: the last component's level taking records equal to the start too.
    Statement& levelStatement(bool forward, int level, bool wholeRows, bool inclusive);
    // How records are read in part along the key walked.
    struct PartPlan {
        PartRead read;
        Statement byRowid;
    };
    PartPlan& partPlan();
    std::string recordSelectList();
    int resultColumnOf(int column);
    int decode(sqlite3_stmt* s, void* record, std::vector<std::string>& memos);
    int compareToPosition(const std::vector<Cell>& cells, std::int64_t rowid, const Position& p, bool forward) const;
    int componentCount() const;

    const TableSchema* schema_ = nullptr;
    sqlite3* db_ = nullptr;
    std::size_t recordSize_ = 0;
    std::size_t memoCount_ = 0;
    bool userData_ = false;

    bool active_ = false;
    int key_ = -1;
    Position start_;
    Position position_;    // the last record read, or the start
    Position batchEnd_;    // the last record the batch read from the table
    bool haveRead_ = false;
    int direction_ = 0;    // +1 forward, -1 backward, 0 nothing read yet
    std::unordered_set<std::int64_t> skip_;
    std::size_t served_ = 0;  // records handed out since the sequence started
    // Whether the sequence has handed out a record past its start's first key value (from the
    // start on, when it has no start).
    bool pastFirstValue_ = false;
    int within_ = 0;  // leading key components every record of the sequence shares with the start
    std::vector<std::size_t> lastLengths_;  // by key + 1: records the previous sequence handed out

    // The batch: rowids and key values of the records ahead, and with wholeRows_ their records
    // too (otherwise each record is fetched by its rowid when it is handed out).
    std::vector<unsigned char> images_;
    std::vector<std::string> batchMemos_;
    std::vector<std::int64_t> rowids_;
    std::vector<Cell> batchCells_;
    std::size_t batchNext_ = 0;
    std::size_t batchCount_ = 0;
    std::uint64_t batchGeneration_ = 0;
    bool batchValid_ = false;
    // The batch reaches the end of a sequence kept within its start's value: when it is read out,
    // the sequence is over unless the table changed.
    bool batchAtEnd_ = false;
    bool wholeRows_ = false;
    std::size_t batchPastFirstValue_ = 0;  // the first of the batch's records past that value
    std::size_t batchSize_ = 8;
    std::size_t growth_ = 8;  // the size of the batch after this one

    // Prepared statements by [key + 1][variant][level]. Variants: direction * 2 + whole rows,
    // then 4 + direction for records read in part (the columns of preparedFor_).
    std::vector<std::array<std::vector<Statement>, 6>> statements_;
    Statement byRowid_;
    const Projection* projection_ = nullptr;
    std::vector<int> preparedFor_;
    std::vector<std::unique_ptr<PartPlan>> partPlans_;  // by key + 1
    std::string misfit_;
};

} // namespace kvt
