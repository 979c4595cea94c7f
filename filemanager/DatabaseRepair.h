#pragma once
// Repairs a damaged database file: the stock sqlite3 shell's ".recover" (or, where the shell is
// built without it, ".dump") reads every row it can still reach into a new file, which must then
// pass SQLite's integrity check before it takes the damaged file's place. A file that passes the
// check itself is healthy and is left alone. The damaged file is never removed: it is kept beside
// the repaired one under a name of its own. The shell is run with an argument vector, never
// through a shell.
//
// The work files (the recovered rows as SQL, the new file) lie in a folder of the repair's own
// beside the file, readable by the owner only, which goes on every way out; a folder left by a
// repair that was killed is removed by removeRepairLeftovers.
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace kvt {

struct RepairResult {
    bool repaired = false;
    bool healthy = false;          // the file passed the integrity check and was left alone
    std::filesystem::path keptAs;  // where the damaged file now lies
    std::string why;               // why it could not be repaired; the file is then as it was
};

// Moves a file to a name nothing has; an error when it cannot.
using MoveFile = std::function<std::error_code(const std::filesystem::path& from, const std::filesystem::path& to)>;
std::error_code moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

RepairResult repairDatabase(const std::filesystem::path& file, const MoveFile& move = moveWithoutReplacing);

// Removes what repairs of `file` that were killed left beside it; a repair still at work keeps its own.
void removeRepairLeftovers(const std::filesystem::path& file);

// The program that does the recovery: the sqlite3 shell on the search path.
std::string recoveryProgram();

} // namespace kvt
