#pragma once
// Rows that SQLite's recovery read from a damaged file's pages but could not give a table (the
// table's root or an interior page was lost, so nothing led from the table to them): it puts
// them in a table "lost_and_found" of the recovered file, each with its record number, the number
// of its fields and the fields. A company file's tables differ enough in their fields that such a
// row nearly always fits one table alone: it goes back into that table.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace kvt {

// Puts the rows of "lost_and_found" in the recovered file `file` back into their tables: all the
// rows of one page (which belong to one table) go into the only table whose fields they all fit
// (the same number of fields; each value of a storage class its column keeps; the record number
// column empty, as SQLite stores it), under their own record numbers, unless a row of that number
// or a value a unique key refuses is there already. Entries of an index whose pages were lost are
// dropped: the recovery builds every index again. What cannot be placed stays in
// "lost_and_found", which goes once it is empty. Answers how many rows each table took back;
// `why` is set when the file could not be changed.
std::map<std::string, std::int64_t> returnLostRows(const std::filesystem::path& file, std::string& why);

} // namespace kvt
