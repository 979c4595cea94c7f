#pragma once
// Repairs a damaged database file: SQLite's own recovery (".recover" of the sqlite3 shell built
// with this program from SQLite's source, with the page table it reads through) reads every row
// still on the file's pages into a new file; rows whose table no longer leads to them go back
// into the table they fit (LostRows.h). The new file must then pass SQLite's integrity check
// before it takes the damaged file's place. A file that passes the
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
// step, and the folder is flushed after. Before the first of these steps the work folder's record
// (RepairWorkFolder.h) holds, flushed to disk, what the repair recovered. What a repair that was
// stopped part way left is settled by settleStoppedRepairs (StoppedRepair.h).
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "filemanager/RecoveryReport.h"

namespace kvt {

class RepairWorkFolder;

struct RepairResult {
    bool repaired = false;
    bool healthy = false;          // the file passed the integrity check and was left alone
    std::filesystem::path keptAs;  // where the damaged file now lies
    std::string why;               // why it could not be repaired; the file is then as it was
    RecoveryReport recovered;      // the repaired file against the damaged one
    // A repair that put its file in place keeps its work folder, with the record of what it
    // recovered, until the caller has told the user: resetting it removes the folder.
    std::shared_ptr<RepairWorkFolder> work;
};

// One step that gives a file a new name; an error when it cannot.
using MoveFile = std::function<std::error_code(const std::filesystem::path& from, const std::filesystem::path& to)>;
// Moves a file to a name nothing has; an error when it cannot.
std::error_code moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
// Gives a file a second name, which nothing may have yet.
std::error_code linkWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
// Renames a file over the name `to`, replacing what is there in one step.
std::error_code renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// The program that does the recovery: the sqlite3 shell built with this program, beside it
// (kvt-sqlite3), else where the build made it.
std::string recoveryProgram();

// The two steps of a repair that change names (tests stop a repair between them), and the
// recovery program (tests put one that misbehaves in its place).
struct RepairSteps {
    MoveFile setAside = linkWithoutReplacing;  // the damaged file to its kept name
    MoveFile putInPlace = renameReplacing;     // the repaired file over the damaged one's name
    std::string program = recoveryProgram();
};

RepairResult repairDatabase(const std::filesystem::path& file, const RepairSteps& steps = {});

// Ends a repair that put its file in place, in the order that keeps its report until it has been
// told: `tell` shows what it recovered, then its work folder goes (the record of what it recovered
// last), then `afterwards` runs (the manager clears its entry in fm3.ini). A stop at any point
// leaves the next start what it needs to tell it again.
void closeRepair(RepairResult& result, const std::function<void()>& tell, const std::function<void()>& afterwards);

// The file passes SQLite's integrity check and holds at least one table, as a repaired file must
// before it takes a name.
bool isSoundDatabase(const std::filesystem::path& file);

// How long a repair waits for other programs to let go of the file before it refuses.
constexpr int kRepairHoldWaitMs = 5000;

} // namespace kvt
