/*
 * Turns the command-line text into one job and runs it. Dispatch_CommandLine first reads the
 * settings file and lets the two keyword jobs run on the text alone. It then refuses a faulty line
 * and copies the fields into the global job parameters with applyCommandLine. For an ETP job it
 * checks the action field. Finally it checks the company path and file, opens the launcher's
 * files, reads Preferences and hands the job to runDispatch. selectJob reads only the globals that
 * applyCommandLine sets, so it is meaningful only after that call.
 */
#include "app/Launcher.h"

#include <array>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/LauncherFiles.h"
#include "app/LauncherJobs.h"
#include "data/CompanyDataFault.h"
#include "data/FileNames.h"
#include "data/Globals.h"
#include "platform/dates/Dates.h"
#include "platform/decimal/Decimal.h"
#include "platform/engine/EngineErrors.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/RunOutcome.h"

namespace kvt {

namespace {

// Reads a fixed-width field as a number, used to find a date field that is 0 or blank once it has
// been stored.
template <std::size_t N>
std::int32_t numberOf(const FixedString<N>& s)
{
    return static_cast<std::int32_t>(Decimal::fromText(s.view()).toLong());
}

} // namespace

Job selectEarlyJob(std::string_view text)
{
    // A blank line selects no keyword job; Dispatch_CommandLine then stops at its own blank check.
    if (rtrimBlanks(text).empty()) return Job::None;
    std::string word = firstWord(text);
    if (word == "EmailAddress") return Job::AddressBook;
    if (word == "SuperLinkLookup") return Job::SuperLinkLookup;
    return Job::None;
}

Job selectJob()
{
    // The first matching row wins: selection "STP" with report "RESC" gives Job::Stp.
    if (EmployeeSelection == "STP") return Job::Stp;
    if (ActionName == "SendEmail") return Job::SendEmail;
    if (GLO.REPORTNAME == "RESC") return Job::Resc;
    if (GLO.REPORTNAME == "SUPERLINK") return Job::SuperLink;
    if (GLO.REPORTNAME == "SUPERSQUIRT") return Job::SuperSquirt;
    if (GLO.REPORTNAME == "ETP2007" || GLO.REPORTNAME == "Payment Summary -ETP") return Job::Etp;
    return Job::PaymentSummary;
}

void applyCommandLine(std::string_view text)
{
    std::vector<std::string> fields = commandLineFields(text);
    CompanyFilePath = fields[1];
    PeriodName = fields[2];
    EmployeeSelection = fields[3];
    // Kept without the blanks around the day number, which would push its digits past the field.
    GLO.STARTDATE = trimmedBlanks(fields[4]);
    GLO.ENDDATE = trimmedBlanks(fields[5]);
    GLO.REPORTNAME = fields[7];
    ActionName = fields[8];

    // Field 9 is also read as a number. "1234" gives ActionNumber 1234, and because it is
    // positive, ActionNumber2 takes the end-date field's number before the defaults below can
    // replace a 0.
    ActionNumber = static_cast<std::int32_t>(Decimal::fromText(fields[8]).toLong());
    if (ActionNumber > 0) ActionNumber2 = numberOf(GLO.ENDDATE);

    DefaultDateFrom = dates::dayFromMdy(1, 1, 1980);

    // Blank and "0" both read as 0 here. The start date then becomes the day number of 1 January
    // 1980, and the end date becomes "99999".
    if (numberOf(GLO.STARTDATE) == 0) GLO.STARTDATE = std::to_string(DefaultDateFrom);
    if (numberOf(GLO.ENDDATE) == 0) GLO.ENDDATE = "99999";
    if (EmployeeSelection.blank()) EmployeeSelection = "ALL";

    if (GLO.REPORTNAME == "Payment Summary -LabourHire-VA" || GLO.REPORTNAME == "Payment Summary -Labour" ||
        GLO.REPORTNAME == "Payment Summary -Voluntary")
        GLO.REPORTNAME = "Payment Summary -Labour Hire-VA";

    // A company path without a folder part lies in the current folder; "\" alone would put the
    // separate files at the root of the file system.
    std::string_view path = CompanyFilePath.clipped();
    // A backslash is looked for first, then a slash. "data/co.tps" is cut at the slash and gives
    // DataFolder "data\".
    std::size_t cut = path.rfind('\\');
    if (cut == std::string_view::npos) cut = path.rfind('/');
    DataFolder = cut == std::string_view::npos ? std::string(".\\") : std::string(path.substr(0, cut)) + "\\";

    // Both calls use the CompanyFilePath and DataFolder just set, so they must follow the
    // assignments above.
    composeFileNames();
    setSuperTypeNames();
}

void composeFileNames()
{
    composeFileNames(CompanyFilePath.clipped(), DataFolder.clipped());
}

bool CommandLineUsable(std::string_view text)
{
    const std::string fault = commandLineFault(text);
    if (fault.empty()) return true;
    tellFailure(fault, "Command Line Error");
    return false;
}

void Dispatch_CommandLine(std::string_view text)
{
    // Read on every start, before the job is known, from a path relative to the current folder.
    VerIniFileName = iniGet("..\\Data\\Settings.Ini", "Version", "VerIniFileName", "");

    switch (selectEarlyJob(text)) {
    case Job::AddressBook:
        runKeywordJob(Job::AddressBook);
        return;
    case Job::SuperLinkLookup:
        runKeywordJob(Job::SuperLinkLookup);
        return;
    default:
        break;
    }
    // Once the keyword jobs are ruled out, a blank line ends the launcher without a message.
    if (rtrimBlanks(text).empty()) return;
    if (!CommandLineUsable(text)) return;

    applyCommandLine(text);
    if (selectJob() == Job::Etp) {
        // The raw field 9 is checked, because ActionNumber already holds whatever number the text
        // was converted to.
        const std::string fault = etpActionFault(commandLineFields(text)[8]);
        if (!fault.empty()) {
            tellFailure(fault, "Command Line Error");
            return;
        }
    }
    clearDataFault();
    // The raw field 2 is compared with what CompanyFilePath kept, before CheckCompanyFile looks at
    // the kept path.
    if (!companyPathHeldWhole(commandLineFields(text)[1]) || !CheckCompanyFile()) return;
    OpenLauncherFiles();
    ReadPreferences();
    // No job, and no question that depends on the company's settings, on data that could not
    // be read.
    if (ShowDataFault("nothing has been changed")) {
        CloseLauncherFiles();
        return;
    }
    runDispatch(selectJob());
}

} // namespace kvt
