#include "app/LauncherFiles.h"

#include <filesystem>
#include <string>

#include "data/Dictionary.h"
#include "data/Globals.h"
#include "platform/engine/DatabaseProbe.h"
#include "platform/fs/Paths.h"
#include "platform/ui/UiService.h"

namespace kvt {

bool CheckCompanyFile()
{
    const std::string path(CompanyFilePath.clipped());
    const DatabaseFileState state = path.empty() ? DatabaseFileState::Missing : probeDatabaseFile(mapPath(path));
    if (state == DatabaseFileState::Usable) return true;
    // Nothing is opened beyond the look: a new database would be made where none is, a FIFO or
    // device could block the program, and another program's file is not ours to touch.
    if (state == DatabaseFileState::Missing) {
        ui().message("The company data file|" + path + "|does not exist. Nothing has been changed.",
                     "Company data file not found", Icon::Hand, Button::Ok, Button::Ok);
        return false;
    }
    std::string why;
    switch (state) {
    case DatabaseFileState::Folder: why = "is a folder, not a company data file."; break;
    case DatabaseFileState::PermissionDenied: why = "cannot be read: permission denied."; break;
    case DatabaseFileState::InUse: why = "is in use by another program. Try again when it has finished with the file."; break;
    default: why = "is not a company data file."; break;
    }
    ui().message("The company data file|" + path + "|" + why + " Nothing has been changed.", "Company data file not usable",
                 Icon::Hand, Button::Ok, Button::Ok);
    return false;
}

bool companyPathHeldWhole(std::string_view given)
{
    const std::string_view path = rtrimBlanks(given);
    if (CompanyFilePath.clipped() == path) return true;
    // The part that fits could name another file, which would then be opened in its place.
    ui().message("The company data file name|" + std::string(path) + "|is longer than " +
                     std::to_string(CompanyFilePath.width()) + " characters. Nothing has been changed.",
                 "Company data file name too long", Icon::Hand, Button::Ok, Button::Ok);
    return false;
}

void OpenLauncherFiles()
{
    for (FileAccess* a : {Access.Preferences, Access.Company, Access.m_Employee, Access.m_Pays, Access.m_PaySlip,
                          Access.Employee, Access.Pays, Access.m_Emp26}) {
        a->Open();
        a->OpenOnDemand(kUseOpen);
    }
    LauncherFilesOpen = 1;
    Access.PaySuper->Open();
    Access.PaySuper->OpenOnDemand(kUseOpen);
}

void ReadPreferences()
{
    Preferences.clear();
    if (Preferences.setRecordOrder() == kNoError && Access.Preferences->Next() != 0) Preferences.clear();
}

bool CheckStpData()
{
    FileAccess& runs = *Access.StpPayRunParent;
    const bool opened = runs.Open() == 0 && runs.OpenOnDemand(kUseOpen) == 0;
    const std::int64_t count = opened ? StpPayRunParent.records() : 0;
    if (const EngineError* fault = firstDataFault(); !opened || fault) {
        const EngineError error = fault ? *fault : lastEngineError();
        ui().message("There was an error opening your Single Touch Payroll data. Cannot continue|" + error.file + "|" +
                         describeEngineError(error),
                     "STP data error " + error.text(), Icon::RedCross, Button::Ok, Button::Ok);
        return false;
    }
    if (count == 0) {
        ui().message("There is no Single Touch data in your database.|Try a pay run in the sample company to see this feature",
                     "Error cannot find a pay run with STP", Icon::RedCross, Button::Ok, Button::Ok);
        return false;
    }
    runs.Close();
    return true;
}

} // namespace kvt
