#pragma once
// The launcher's own files: the company file must be there and usable; nine files are opened through their
// access objects and the company's Preferences record is read.
namespace kvt {

// False, after telling the user in one message, when the company data file does not exist or
// cannot be used: a folder, a FIFO or device, unreadable, not a database, or locked by another
// program.
bool CheckCompanyFile();
void OpenLauncherFiles();
void ReadPreferences();
// The STP job's checks before its window: false when the launcher must end.
bool CheckStpData();

} // namespace kvt
