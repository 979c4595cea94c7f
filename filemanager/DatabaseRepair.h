#pragma once
// Repairs a damaged database file: the stock sqlite3 shell's ".recover" (or, where the shell is
// built without it, ".dump") reads every row it can still reach into a new file, which must then
// pass SQLite's integrity check before it takes the damaged file's place. The damaged file is never removed: it is kept beside the repaired one
// under a name of its own. The shell is run with an argument vector, never through a shell.
#include <filesystem>
#include <string>

namespace kvt {

struct RepairResult {
    bool repaired = false;
    std::filesystem::path keptAs;  // where the damaged file now lies
    std::string why;               // why it could not be repaired; the file is then as it was
};

RepairResult repairDatabase(const std::filesystem::path& file);

// The program that does the recovery: the sqlite3 shell on the search path.
std::string recoveryProgram();

} // namespace kvt
