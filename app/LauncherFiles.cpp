/*
 * Checks and opens the files the launcher needs before any job runs. companyPathHeldWhole and
 * CheckCompanyFile tell the user and return false so that Dispatch_CommandLine stops.
 * OpenLauncherFiles opens eight files in a loop plus PaySuper, and sets LauncherFilesOpen, the
 * flag CloseLauncherFiles reads. CheckStpData opens the STP pay-run parent file on its own and
 * closes it again only when it holds records.
 */
#include "app/LauncherFiles.h"

#include <filesystem>
#include <string>

#include "data/CompanyDataFault.h"
#include "data/Dictionary.h"
#include "data/Globals.h"
#include "platform/fs/Paths.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/UiService.h"

namespace kvt {

bool CheckCompanyFile() { return CheckDataFile(std::string(CompanyFilePath.clipped()), "company data file"); }

bool companyPathHeldWhole(std::string_view given)
{
    const std::string_view path = rtrimBlanks(given);
    // With a given path five characters longer than the width, CompanyFilePath keeps only the
    // first width characters, so the two differ.
    if (CompanyFilePath.clipped() == path) return true;
    // The part that fits could name another file, which would then be opened in its place.
    tellFailure("The company data file name is longer than " + std::to_string(CompanyFilePath.width()) +
                    " characters:|" + std::string(path) + "|Nothing has been changed.",
                "Company data file name too long");
    return false;
}

void OpenLauncherFiles()
{
    for (FileAccess* a : {Access.Preferences, Access.Company, Access.m_Employee, Access.m_Pays, Access.m_PaySlip,
                          Access.Employee, Access.Pays, Access.m_Emp26}) {
        a->Open();
        a->OpenOnDemand(kUseOpen);
    }
    // PaySuper is opened after the flag is set and is not among the files CloseLauncherFiles
    // closes.
    LauncherFilesOpen = 1;
    Access.PaySuper->Open();
    Access.PaySuper->OpenOnDemand(kUseOpen);
}

void ReadPreferences()
{
    Preferences.clear();
    // When the first record cannot be read, the record is cleared again, so a partly read record
    // is not left behind.
    if (Preferences.setRecordOrder() == kNoError && Access.Preferences->Next() != 0) Preferences.clear();
}

bool CheckStpData()
{
    FileAccess& runs = *Access.StpPayRunParent;
    const bool opened = runs.Open() == 0 && runs.OpenOnDemand(kUseOpen) == 0;
    // Records are counted only after a successful open. On failure the message names the first
    // data fault, or the engine's last error when there is none.
    const std::int64_t count = opened ? StpPayRunParent.records() : 0;
    if (const EngineError* fault = firstDataFault(); !opened || fault) {
        const EngineError error = fault ? *fault : lastEngineError();
        tellFailure("There was an error opening your Single Touch Payroll data. Cannot continue|In " +
                        shownFileName(error.file) + ":|" + describeEngineError(error),
                    "STP data error " + error.text(), Icon::RedCross);
        return false;
    }
    if (count == 0) {
        tellFailure("There is no Single Touch data in your database.|Try a pay run in the sample company to see this feature",
                    "Error cannot find a pay run with STP", Icon::RedCross);
        return false;
    }
    runs.Close();
    return true;
}

} // namespace kvt
