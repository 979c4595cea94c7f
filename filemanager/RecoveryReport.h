#pragma once
// What a repair recovered, table by table: the rows the damaged file held (where they can still
// be counted) against the rows of the repaired file, and the recovered rows that fail their
// fields' checks. A repair that lost a row or recovered one in doubt must say so: the figures
// made from those tables would be wrong without a word otherwise.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kvt {

struct TableRecovery {
    std::string table;
    // Rows the damaged file held: the most that any reading of it finds (its own pages, each
    // index, what the recovery read from its pages); -1 where no reading came to its end.
    std::int64_t before = -1;
    std::int64_t after = -1;    // rows of the repaired file; -1 when it has no such table
    std::int64_t lost = 0;      // rows held before that the repaired file lacks
    std::int64_t added = 0;     // rows of the repaired file that the damaged file did not hold
    std::int64_t failingChecks = 0;  // recovered rows whose values do not pass their fields' checks
    // Recovered rows whose table's pages no longer led to them (SQLite's recovery puts such rows
    // in "lost_and_found"), put back into this table because their fields fit it and no other.
    std::int64_t withoutTable = 0;

    bool inDoubt() const { return before < 0 || after < 0 || lost > 0 || added > 0 || failingChecks > 0; }
    bool worthTelling() const { return inDoubt() || withoutTable > 0; }
    // "PaysFile: 140 rows before the repair, 136 after: 4 rows lost"
    std::string line() const;
};

struct RecoveryReport {
    std::vector<TableRecovery> tables;  // in the order of their names

    bool complete() const;
    // The lines of the tables in doubt, or whose rows came back without their table, each
    // ending in "|".
    std::string doubtLines() const;
};

// Compares the damaged file (only read) with the repaired one. The rows a table held are all the
// record numbers that any reading of the damaged file gives: its own pages and each index over
// every row, as far as each can be read, so that a loss shows whichever reading reveals it (a
// page whose cell count was lowered hides rows from the table's walk, not from its indexes). A
// row counts by its record number, so one made up from damaged bytes is not taken for one that
// was lost; a recovered row that no reading of the damaged file finds is in doubt only when one
// reading came to its end. Tables the dictionary declares are read as the jobs read them: a value that
// does not fit its field, or fails the dictionary's range checks, makes the row fail its checks.
RecoveryReport compareRecovery(const std::filesystem::path& damaged, const std::filesystem::path& repaired);

// The closing words of a repair whose file `name` was rebuilt, the damaged file kept as `keptAs`
// (a name beside it; empty when it is gone): "has been repaired" only when nothing was lost or is
// in doubt; otherwise every table in doubt, what to check, and where the damaged file is.
std::string repairOutcomeText(const std::string& name, const RecoveryReport& report, const std::string& keptAs);
// The same from what a repair noted of its report: whether it was complete and its lines.
std::string repairOutcomeText(const std::string& name, bool complete, const std::string& lines, const std::string& keptAs);

} // namespace kvt
