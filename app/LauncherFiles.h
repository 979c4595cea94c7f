#pragma once
// The launcher's own files: the company file must exist; nine files are opened through their
// access objects and the company's Preferences record is read.
namespace kvt {

// False, after telling the user, when the company data file does not exist.
bool companyFileExists();
void OpenLauncherFiles();
void ReadPreferences();
// The STP job's checks before its window: false when the launcher must end.
bool CheckStpData();

} // namespace kvt
