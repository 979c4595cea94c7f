#pragma once
// How one declared file is laid out as an SQLite table, and the SQL text that reads and writes
// it. docs/company-file.md describes the same mapping for people building files by hand.
//
// - One column per field, named by the field's label without the prefix; an array has one column
//   per element, NAME_1 .. NAME_n. Memos are columns named after the memo.
// - Whole numbers are INTEGER, REAL is REAL, STRING is TEXT without its trailing blanks, DECIMAL
//   is INTEGER counting units of its last place (DECIMAL 7/2 holds 1234.56 as 123456), so it is
//   exact and an index orders it by value. A memo with a size is TEXT, one without is a BLOB.
// - "RecordNo INTEGER PRIMARY KEY AUTOINCREMENT" numbers the records in the order they were
//   added and never hands a number out twice; equal key values come back in that order.
// - One index per key with components, "<table>_<key>", in the key's column order and
//   directions, text COLLATE NOCASE, UNIQUE unless the key allows duplicates, and for an optional
//   key only over the records that have some component non-blank/non-zero.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/Declaration.h"

namespace kvt {

struct Column {
    std::string name;
    FieldType type = FieldType::Long;
    int field = -1;           // index into the layout's fields; -1 for a memo
    int memo = -1;            // index into the declaration's memos
    int element = 1;
    std::size_t offset = 0;   // of the element inside the record struct
    int width = 0;            // STRING bytes; memo size (0: any length, stored as a BLOB)
    int places = 0;
    bool exists = true;       // the table has the column (a hand-made table may not)
    __int128 unitLimit = 0;   // DECIMAL: the largest count of units the field holds

    bool isMemo() const { return memo >= 0; }
    bool isText() const { return isMemo() ? width > 0 : type == FieldType::String; }
};

struct KeyPlan {
    bool usable = false;      // has components, each naming a field
    bool unique = false;
    bool optional = false;
    // The table's own index of this key is the unique one this program makes, so the database
    // itself refuses a duplicate (known once the table is opened for writing).
    bool indexRefusesDuplicates = false;
    std::vector<int> columns; // per component
    std::vector<bool> descending;
};

class TableSchema {
public:
    TableSchema(const FileDecl& decl, std::string table);

    const std::string& table() const { return table_; }
    std::string quotedTable() const;
    const std::vector<Column>& columns() const { return columns_; }
    const KeyPlan& key(int index) const { return keys_[std::size_t(index)]; }
    void setIndexRefusesDuplicates(int index, bool refuses) { keys_[std::size_t(index)].indexRefusesDuplicates = refuses; }
    int keyCount() const { return int(keys_.size()); }
    const std::string& keyName(int index) const;

    // Records which declared columns the table has (names in upper case).
    void applyExisting(const std::vector<std::string>& upperNames);
    std::vector<int> missingColumns() const;

    // Record numbers are never given out twice: in a stored file SQLite's AUTOINCREMENT keeps
    // them, in a memory table (`numbersKeptByEngine`) the engine does, as AUTOINCREMENT there would
    // cost every insert a look through the numbers of all the memory tables.
    std::string createTableSql(bool numbersKeptByEngine = false) const;
    std::string addColumnSql(int column) const;
    std::string indexName(int key) const;
    std::string indexSql(int key, bool unique) const;
    // Statements that bring a key's columns to the stored form (trailing blanks removed, NULL
    // as blank or zero, numbers written as text made numbers), so that a hand-made table sorts
    // as declared.
    std::vector<std::string> normaliseKeySql(int key) const;

    // The expression a key component sorts by (a constant when the table lacks the column).
    std::string term(int key, int component) const;
    // "(a <> '' OR b <> 0)" for an optional key, else empty.
    std::string optionalFilter(int key) const;
    // ORDER BY text of a key (or of record order when key < 0), rowid last.
    std::string orderBy(int key, bool forward) const;
    // "rowid, col1, col2, ..." with NULL in place of missing columns.
    std::string selectList() const;
    // "rowid, c1, c2, ..." over a key's components alone (just "rowid" when key < 0), which its
    // index answers without reading the records.
    std::string keySelectList(int key) const;
    // The first (or, `highest`, the last) record in the order of a key's leading component:
    // "rowid, <column>". SQLite orders NULL first, then numbers by value, then text, then blobs,
    // so the two ends of a key tell whether any of its leading values is NULL, text in a number
    // column, a number in a text column, or a number beyond its field, by two index lookups.
    std::string keyEdgeSql(int key, bool highest) const;
    // The records a key holds whose value of `column` (one of its components, which the table
    // has) may not fit the field: "rowid, <column>". The test is SQL's, made for the column's
    // type (of another type, beyond the field's range or width, a blank last or a byte outside
    // printable ASCII in text), and passes over no value that does not fit; the values it finds
    // are checked one by one.
    std::string keyColumnMisfitsSql(int key, int column) const;
    // The same over several of the key's components at once, in one pass over the key's index:
    // "rowid, <column 1>, <column 2>, ...", the records where any of them may not fit. With
    // `edgesSound` (both ends of the key's leading column were found to fit, keyEdgeSql), the
    // leading column is looked at only for what lies between its ends: a fraction.
    std::string keyColumnsMisfitsSql(int key, const std::vector<int>& columns, bool edgesSound) const;
    std::string insertSql() const;
    std::string updateSql() const;  // rowid is the last parameter
    int writtenColumnCount() const;

private:
    std::string columnExpr(int column) const;
    // The SQL condition that holds for every stored value of `column` its field may not hold
    // (with `edgesSound`, of those between the column's lowest and highest values in key order).
    std::string misfitCondition(int column, bool edgesSound) const;

    const FileDecl& decl_;
    std::string table_;
    std::vector<Column> columns_;
    std::vector<KeyPlan> keys_;
};

std::string quoteIdentifier(const std::string& name);

} // namespace kvt
