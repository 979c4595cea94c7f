#pragma once
// A reference the records of one table make to the records of another table of the same
// database (a pay-run row to its pay by the pay's transaction number), checked before a job
// follows it: a reference that leads nowhere would otherwise read as "nothing there" and leave
// its figures out without a word.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Database.h"

namespace kvt {

class DataFile;

struct Reference {
    std::string column;         // this table's column that names the other record
    std::string targetColumn;   // the other table's column the value must be found in
    std::string named;          // what the value names, for the message: "a pay"
    bool zeroNamesNone = false; // a 0 (or NULL) in `column` names no record and is no reference
    // The records checked: with `keyColumn`, those whose keyColumn holds `keyValue`; and with
    // `rangeColumn`, those whose rangeColumn lies from `low` to `high`.
    std::string keyColumn = {};
    std::int64_t keyValue = 0;
    std::string rangeColumn = {};
    std::int64_t low = 0;
    std::int64_t high = 0;
};

// The first record of `from` in the order of its references whose value is found in no record
// of `target` fails the check with kInvalidDataFile, noted as a data fault, naming the table,
// the record, the column and its value, and where it was not found: "table StpPayRun, record 13,
// column PAYTRANSACTIONNO: 1136 names a pay, but table PaysFile has no record with TRANSACTION
// 1136". Both files must be open in one database. kNoError when every reference leads somewhere.
//
// Both tables are read along their indexes in the order of the values, side by side, each index
// once (the other table's only over the values the references span): no lookup per record. The
// range of `rangeColumn` is looked at only for a record whose value leads nowhere.
int checkReference(DataFile& from, const Reference& reference, DataFile& target);

// The values of a target column, read once along its index and kept for checking the references
// of several tables to it (each kind of pay line to the pays). Read again once the database has
// changed, so a check against them answers as one reading the index afresh.
class ReferenceTargets {
private:
    friend int checkReference(DataFile& from, const Reference& reference, DataFile& target, ReferenceTargets* kept);
    std::string table, column;
    ChangeMark mark;
    // The whole numbers among the values, in index order, up to the first text or blob: a
    // fraction equals no reference, and text sorts after every number.
    std::vector<std::int64_t> values;
};

// As above; with `kept`, the target's values are taken from there, read into it first when it
// holds no values of this target as the database stands.
int checkReference(DataFile& from, const Reference& reference, DataFile& target, ReferenceTargets* kept);

} // namespace kvt
