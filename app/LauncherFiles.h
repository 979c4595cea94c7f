#pragma once
// The launcher's own files: the company file must be there and usable; nine files are opened through their
// access objects and the company's Preferences record is read.
#include <string_view>

namespace kvt {

// False, after telling the user, when the company path `given` on the command line is longer
// than CompanyFilePath holds, so that what it holds is not the whole path.
bool companyPathHeldWhole(std::string_view given);
// False, after telling the user in one message, when the company data file does not exist or
// cannot be used: a folder, a FIFO or device, unreadable, not a database, or locked by another
// program.
bool CheckCompanyFile();
void OpenLauncherFiles();
void ReadPreferences();
// The STP job's checks before its window: false when the launcher must end.
bool CheckStpData();

} // namespace kvt
