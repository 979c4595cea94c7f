#pragma once
// The one message a job gives when it meets a fault in the company's data (EngineErrors.h): the
// file and table, the error and what was not done. Reads go on after a fault as if a table had
// ended, so a job shows this and stops before it shows or writes figures.
#include <string>
#include <string_view>

namespace kvt {

// Shows the first fault this thread met since clearDataFault(): false when there is none. It is
// shown once; later calls answer true without showing it again.
// `outcome` completes "..., so <outcome>." ("nothing has been exported").
bool ShowDataFault(std::string_view outcome);

// Looks at the data file `path` (as given, mapped here) without opening it as a database: true
// when it is one that can be read. Otherwise shows the one message for what it is (missing,
// a folder, not a database, unreadable, in use) with the caption "<Kind> not found" or
// "<Kind> not usable" and returns false. `kind` names the file: "company data file".
bool CheckDataFile(const std::string& path, std::string_view kind);

} // namespace kvt
