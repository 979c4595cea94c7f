#pragma once
// A data file as the program's statements use it: a declaration, a record buffer (the typed
// struct the declaration generates) and the table that stores the records.
//
// Every statement answers 0 or an engine error code (EngineErrors.h), which it also leaves on the
// file (errorCode()) and on the calling thread (kvt::errorCode()).
//
// Where the records live: a declaration whose storage name reads "<file>\!<table>" is table
// <table> of database file <file>, which must exist; any other name is a database file of its
// own holding one table named after the file's label; memory tables live in memory, one copy
// per thread when the declaration says so. docs/company-file.md gives the table layout.
//
// Positions: set()/setStart()/setRecordOrder() start a sequence that next() and previous() read;
// get(), getPosition() and reget() fetch one record and leave the sequence where it was. The
// record read or added last is the current record, which put() rewrites and remove() deletes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Cursor.h"
#include "platform/engine/Database.h"
#include "platform/engine/Declaration.h"
#include "platform/engine/EngineErrors.h"
#include "platform/engine/Statement.h"
#include "platform/engine/TableSchema.h"

namespace kvt {

struct Reference;
class ReferenceTargets;

enum class OpenAccess { ReadOnly, ReadWrite };

// Runs before a stored table is compared with its declaration, when a file is opened or
// created: a file-structure upgrade may bring an older table to the declared layout there.
// Answers 0, or an engine error (with `error` filled) that fails the open.
using StructureCheck = int (*)(const FileDecl& declaration, Database& db, const std::string& table, EngineError& error);
void setStructureCheck(StructureCheck check);
// Accepted for the record; every file is opened shared.
enum class OpenShare { DenyNone, DenyWrite, DenyAll };

struct OpenMode {
    OpenAccess access = OpenAccess::ReadWrite;
    OpenShare share = OpenShare::DenyNone;
    // A missing table is an answer (kFileNotFound) rather than a fault in the data.
    bool mayBeAbsent = false;
};

class DataFile {
public:
    DataFile(const FileDecl& declaration, void* record);
    template <typename Record>
    DataFile(const FileDecl& declaration, Record& record) : DataFile(declaration, static_cast<void*>(&record))
    {
        static_assert(std::is_trivially_copyable_v<Record>, "a record buffer is copied byte by byte");
        checkRecordSize(sizeof(Record));
    }
    ~DataFile();
    DataFile(const DataFile&) = delete;
    DataFile& operator=(const DataFile&) = delete;

    const FileDecl& declaration() const { return decl_; }
    const RecordLayout& layout() const { return *decl_.layout; }
    void* record() const { return record_; }
    // The storage name the file was last opened or created under.
    const std::string& name() const { return name_; }

    // Opening a table of the user's data (FileDecl::userData) reads it as it is: a missing table
    // is kFileNotFound (openCreating() makes it), a missing column kInvalidRecordDeclaration, and a key column holding a
    // value its field cannot hold (which would hide the record from key lookups) is
    // kInvalidDataFile. Any other table that may be written gets the declared columns and key
    // indexes it lacks, so it takes every record the program writes. A failure to open is noted
    // as a data fault (EngineErrors.h), except a write access refused to a ReadWrite open (the
    // caller goes on read-only) and a missing table the caller said may be absent.
    int open(OpenMode mode = {});
    // Opens, and when the table or separate file is missing and the declaration allows it
    // (createWhenMissing), creates it empty first, in the program's own form. A missing company
    // database is never created, and a table of the user's data that exists is never changed: a
    // column it lacks stays an error.
    int openCreating(OpenMode mode = {});
    // Creates the table (and a separate file's database) when it does not exist yet; an
    // existing table keeps its records.
    int create();
    int close();
    bool isOpen() const { return open_; }

    std::int64_t records();
    int empty();

    // A key by its declaration in this file's layout (or by its name).
    int keyIndex(const KeyDecl& key) const;
    int set(int key);
    int set(const KeyDecl& key) { return set(keyIndex(key)); }
    // As set(key), for a walk that ends after the records whose first `components` key values
    // equal the buffer's: next() then answers kRecordNotAvailable, and the record beyond them
    // (the next employee's, say) is not read.
    int setWithin(int key, int components);
    int setWithin(const KeyDecl& key, int components) { return setWithin(keyIndex(key), components); }
    int setStart(int key);
    int setStart(const KeyDecl& key) { return setStart(keyIndex(key)); }
    int setRecordOrder();
    int next();
    int previous();

    int get(int key);
    int get(const KeyDecl& key) { return get(keyIndex(key)); }

    // A read positioned by key values (set, setWithin, get) finds a record only when its stored
    // key values are in the form the field gives them: 1.5 in a whole-number key, text in a
    // number key, NULL or text with trailing blanks lie where no lookup looks. So before the
    // first such read along a key, the database is asked, in one pass over the key's index, for
    // the stored values of its components that may not fit (keyColumnsMisfitsSql), and those are checked as a record's
    // values are when it is read; a value its field cannot hold fails the read with
    // kInvalidDataFile naming the record and column, noted as a data fault. Answered from memory afterwards until another program changes the table. The
    // user's data only. A read path of its own that selects records of this table by the values
    // of a key's columns calls this for that key, and reads the records through decodeRow.
    int requireKeyValuesFit(int key);
    int getPosition(std::int64_t position);
    int reget(std::int64_t position) { return getPosition(position); }
    // The position of the current record (its rowid); 0 when there is none.
    std::int64_t position() const { return hasCurrent_ ? current_ : 0; }

    int add();
    // A record of which next() or previous() read only some fields cannot be rewritten: the
    // rest would be written blank. reget() reads it whole.
    int put();
    int remove();

    // Until readWholeRecords(), next(), previous() and get() read only the fields lying in these
    // byte ranges of the record buffer (offset, size), and the fields of the key used; the others
    // read blank and memos empty. For reads of wide records that use a few fields.
    // getPosition() and reget() still read whole records.
    void readFieldsOnly(std::vector<std::pair<std::size_t, std::size_t>> byteRanges);
    void readWholeRecords();
    const std::vector<std::pair<std::size_t, std::size_t>>& fieldsOnly() const { return partRanges_; }
    // Every file then reads whole records even where it was told to read some fields only: for
    // checks that a walk names every field it uses. Set it while no file is open.
    static void readFieldsOnlyAsWhole(bool whole);

    // Blanks and zeros, memos included; highest values.
    void clear();
    void clearHigh();

    // Batch-write bracket: the writes until flush() are one transaction.
    int stream();
    int flush();
    // As stream(), for a memory table about to be filled with many records: the indexes of its
    // keys that take duplicates are dropped, and made again over all the records at once when
    // the table is next read along a key (or emptied) after flush() or close(), which costs a
    // sort instead of a b-tree insert per record and key, and nothing for a table emptied
    // unread. The indexes of unique keys stay, so adds still refuse duplicates as they come.
    // Until flush() a read along a dropped key sorts the table.
    int streamInBulk();

    // One more than the highest value of the key's last component among the records whose
    // leading components equal the buffer's (1 when there is none); 0 on error.
    std::int64_t nextAutoNumber(int key);

    std::string& memo(std::size_t index) { return memos_[index]; }
    const std::string& memo(std::size_t index) const { return memos_[index]; }

    const EngineError& lastError() const { return error_; }
    int errorCode() const { return error_.code; }
    std::string errorText() const { return error_.text(); }
    // The key that refused the last add or put as a duplicate.
    const KeyDecl* duplicateKey() const { return duplicateKey_; }

    // For transactions spanning several files.
    const std::shared_ptr<Database>& database() const { return db_; }

private:
    friend int checkReference(DataFile& from, const Reference& reference, DataFile& target, ReferenceTargets* kept);

    void checkRecordSize(std::size_t size) const;

    struct KeyStatements {
        Statement get, duplicate, autoNumber, oldCells;
        Statement partGet;  // get() while some fields only are read, as partRead says
        std::unique_ptr<PartRead> partRead;
        // requireKeyValuesFit: each component's column and the text that finds its values that
        // may not fit, and the table's count of forgotten checks when this file last found them
        // fitting (+1; 0: never).
        std::vector<std::pair<int, std::string>> valuesSql;
        std::uint64_t valuesFitSince = 0;
    };

    int finish(int code, int sqliteResult = 0, std::string message = {});
    // Ends the batch of stream(): the dropped indexes left to be made, then the commit. The
    // SQLite result; on a failure the caller rolls back.
    int endStream();
    // Makes the indexes a bulk load left to be made on this table, before a read along a key.
    int makeLeftIndexes();
    // Notes a failed read as a data fault; the end of the table or a key value not found is none.
    int readResult(int code);
    int openResult(int code, const OpenMode& mode);
    int openTable(OpenMode mode);
    int checkStructure(Database& db, const std::string& table);
    int checkKeyValues(Database& db, const TableSchema& schema, TableState& state);
    int finishSqlite(int sqliteResult);
    int finishSqlite(int sqliteResult, const Database& db);
    int locate(std::shared_ptr<Database>& db, std::string& table, bool createDatabase);
    int prepareTable(Database& db, const std::string& table, bool createTable, bool adaptSchema,
                     std::unique_ptr<TableSchema>& schema);
    // `created`: the table was made a moment ago, so it has no rows and no index yet.
    int ensureSchema(Database& db, TableSchema& schema, bool created);
    // Makes a missing table in the program's own form (docs/company-file.md): its columns and key
    // indexes, in one transaction.
    int createTableWhole(Database& db, TableSchema& schema);
    // kInvalidRecordDeclaration naming the declared columns the stored table lacks.
    int missingColumns(const TableSchema& schema);
    std::vector<Cell> storedKeyCells(int key, std::int64_t rowid);
    int checkKey(int key);
    int checkWritable();
    Statement& statement(Statement& st, const std::function<std::string()>& sql);
    int readOne(Statement& st, const PartRead* part = nullptr);
    std::vector<Cell> keyCellsFromBuffer(int key) const;
    // Refuses a record whose unique key another record has already. `indexed`: also the keys
    // whose index refuses duplicates by itself (to name the key after the database refused).
    int checkDuplicates(bool excludeCurrent, bool indexed);
    // The end of an add or put the database did not carry out.
    int refused(int sqliteResult, bool excludeCurrent);
    // After an add to a memory table: the record takes a number above every one given out
    // before, should SQLite have given it the number of a deleted last record.
    int keepRecordNumberNew();
    void beforeRewrite(std::int64_t rowid);
    void afterWrite(std::int64_t rowid, bool ownReadRecord);
    void detach();
    void applyProjection();

    const FileDecl& decl_;
    unsigned char* record_;
    std::vector<std::string> memos_;
    std::string name_;

    std::shared_ptr<Database> db_;
    TableState* table_ = nullptr;
    std::unique_ptr<TableSchema> schema_;
    OpenMode mode_;
    bool open_ = false;
    bool streaming_ = false;
    std::vector<int> droppedIndexes_;  // keys whose index streamInBulk() dropped

    bool hasCurrent_ = false;
    bool partCurrent_ = false;  // the current record was read in part
    std::int64_t current_ = 0;
    Cursor cursor_;
    std::vector<std::pair<std::size_t, std::size_t>> partRanges_;
    std::unique_ptr<Projection> projection_;  // made for projectionRanges_
    std::vector<std::pair<std::size_t, std::size_t>> projectionRanges_;

    Statement insert_, update_, delete_, byRowid_, count_, empty_, renumber_;
    std::vector<KeyStatements> keyStatements_;

    EngineError error_;
    const KeyDecl* duplicateKey_ = nullptr;
};

// While it lives, the file's walks and gets read only the given fields of its record buffer (and
// the fields of the key used): `const FieldsOnly only(Pays, PAY.DATE, PAY.GROSS);`. What is left
// unread reads blank, so the list must name every field the code after the read looks at; an
// array element may be named alone.
class FieldsOnly {
public:
    template <typename... Fields>
    explicit FieldsOnly(DataFile& file, const Fields&... fields) : file_(file), before_(file.fieldsOnly())
    {
        std::vector<std::pair<std::size_t, std::size_t>> ranges;
        (ranges.push_back(rangeOf(static_cast<const void*>(&fields), sizeof fields)), ...);
        file.readFieldsOnly(std::move(ranges));
    }
    ~FieldsOnly();
    FieldsOnly(const FieldsOnly&) = delete;
    FieldsOnly& operator=(const FieldsOnly&) = delete;

private:
    // Throws std::logic_error for a field outside the file's record buffer.
    std::pair<std::size_t, std::size_t> rangeOf(const void* field, std::size_t size) const;

    DataFile& file_;
    std::vector<std::pair<std::size_t, std::size_t>> before_;
};

} // namespace kvt
