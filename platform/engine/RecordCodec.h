#pragma once
// Moves a record between its buffer and a table row, column by column as TableSchema lays it
// out. Reading is forgiving, because a table may have been made by hand: a NULL or a missing
// column reads as blank/zero, text longer than its field is cut to the width, and a number
// column holding text reads as the number the text spells.
#include <string>
#include <vector>

#include "platform/engine/Cell.h"
#include "platform/engine/TableSchema.h"

struct sqlite3_stmt;

namespace kvt {

// Reads result columns 1..n of the current row (column 0 is the rowid) into the record buffer
// and the memo texts.
void decodeRow(const TableSchema& schema, sqlite3_stmt* row, void* record, std::vector<std::string>& memos);

// Binds the stored form of every column the table has as parameters ?1..?k, in column order.
// Text is bound in place: the record must stay unchanged until the statement has run.
void bindRecord(const TableSchema& schema, sqlite3_stmt* stmt, const void* record, const std::vector<std::string>& memos);

// The stored form of one column of the record.
Cell columnCell(const TableSchema& schema, int column, const void* record);

} // namespace kvt
