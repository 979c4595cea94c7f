#pragma once
// Repairs a damaged database file: the stock sqlite3 shell's ".recover" (or, where the shell is
// built without it, ".dump") reads every row it can still reach into a new file, which must then
// pass SQLite's integrity check before it takes the damaged file's place. A file that passes the
// check itself is healthy and is left alone. The damaged file is never removed: it is kept beside
// the repaired one under a name of its own. The shell is run with an argument vector, never
// through a shell.
//
// The repair works alone on the file: from before it reads the file until the repaired one has
// its name, it holds SQLite's exclusive lock on it, so no other connection reads or writes it
// meanwhile (a file another program is using is refused, after a bounded wait). The shell reads
// a copy made under that lock. A program that had the file open before finds, at its next write,
// that it was moved, and SQLite refuses that write: nothing is ever written only to the file set
// aside.
//
// The file's name holds a whole file at every instant: the damaged file first gets its second
// name (a hard link), then the repaired file, flushed to disk, is renamed over the name in one
// step, and the folder is flushed after. What a repair that was stopped part way left is settled
// by settleStoppedRepairs (StoppedRepair.h).
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

#include "filemanager/RecoveryReport.h"

namespace kvt {

struct RepairResult {
    bool repaired = false;
    bool healthy = false;          // the file passed the integrity check and was left alone
    std::filesystem::path keptAs;  // where the damaged file now lies
    std::string why;               // why it could not be repaired; the file is then as it was
    RecoveryReport recovered;      // the repaired file against the damaged one
};

// One step that gives a file a new name; an error when it cannot.
using MoveFile = std::function<std::error_code(const std::filesystem::path& from, const std::filesystem::path& to)>;
// Moves a file to a name nothing has; an error when it cannot.
std::error_code moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
// Gives a file a second name, which nothing may have yet.
std::error_code linkWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
// Renames a file over the name `to`, replacing what is there in one step.
std::error_code renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// The two steps of a repair that change names (tests stop a repair between them).
struct RepairSteps {
    MoveFile setAside = linkWithoutReplacing;  // the damaged file to its kept name
    MoveFile putInPlace = renameReplacing;     // the repaired file over the damaged one's name
};

RepairResult repairDatabase(const std::filesystem::path& file, const RepairSteps& steps = {});

// The file passes SQLite's integrity check and holds at least one table, as a repaired file must
// before it takes a name.
bool isSoundDatabase(const std::filesystem::path& file);

// How long a repair waits for other programs to let go of the file before it refuses.
constexpr int kRepairHoldWaitMs = 5000;

// The program that does the recovery: the sqlite3 shell on the search path.
std::string recoveryProgram();

} // namespace kvt
