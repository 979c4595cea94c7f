#pragma once
// Moves a record between its buffer and a table row, column by column as TableSchema lays it
// out. A NULL or a missing column reads as blank/zero. In the user's data (FileDecl::userData) a
// stored value that the field cannot hold as it is (text in a number column, a fraction in a
// whole number, a number beyond the field, text longer than the field) is never bent to fit:
// reading the row fails and names the column, because a figure read from it would be wrong. The
// program's own tables are read as they were written, converted where they must be.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Cell.h"
#include "platform/engine/TableSchema.h"

struct sqlite3_stmt;

namespace kvt {

// Columns read from a row that holds some of them: (column, result column).
using ColumnReads = std::vector<std::pair<int, int>>;

// Reads result columns 1..n of the current row (column 0 is the rowid) into the record buffer
// and the memo texts; with `only`, just those columns from their result columns (the rest of
// the buffer is left as it is). Returns -1, or, for the user's data, the index of the first
// column whose value does not fit its field (the buffer then holds an incomplete record).
int decodeRow(const TableSchema& schema, sqlite3_stmt* row, void* record, std::vector<std::string>& memos, bool userData,
              const ColumnReads* only = nullptr);

// Why the value in result column `resultColumn` of the current row does not fit schema column
// `column`: "record 12, column EMPLOYEE_NO (LONG): '3a' is text in a number field".
std::string describeMisfit(const TableSchema& schema, sqlite3_stmt* row, int resultColumn, int column, std::int64_t rowid,
                           bool inKey = false);
// Whether a stored key value fits its field and can be found and ordered as the key's: besides
// fitting, no NULL, and in a text key only text without trailing blanks.
bool keyValueFits(const Column& column, sqlite3_stmt* row, int resultColumn);
// Binds the stored form of every column the table has as parameters ?1..?k, in column order.
// Text is bound in place: the record must stay unchanged until the statement has run.
void bindRecord(const TableSchema& schema, sqlite3_stmt* stmt, const void* record, const std::vector<std::string>& memos);

// The stored form of one column of the record.
Cell columnCell(const TableSchema& schema, int column, const void* record);

} // namespace kvt
