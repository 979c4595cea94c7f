#include "app/ProgramMain.h"

#include <QGuiApplication>
#include <QSessionManager>

#include "app/CommandLine.h"
#include "app/FileUpgradeRegistration.h"
#include "app/Launcher.h"
#include "app/NetLogging.h"
#include "data/Dictionary.h"
#include "filemanager/RuntimeFileManager.h"
#include "filemanager/StoppedRepair.h"
#include "platform/fs/Paths.h"
#include "platform/text/FixedString.h"
#include "platform/upgrade/FileUpgradeKit.h"
#include "data/Globals.h"
#include "data/ProgramSettings.h"
#include "platform/ui/ProgramErrors.h"
#include "platform/ui/RunOutcome.h"

namespace kvt {

namespace {

// The desktop session may always end; nothing needs saving when it does.
void installEndSessionAnswers()
{
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QObject::connect(app, &QGuiApplication::commitDataRequest, app, [](QSessionManager&) {});
        QObject::connect(app, &QGuiApplication::saveStateRequest, app, [](QSessionManager&) {});
    }
}

// The company file's name may be missing, or the file have a second name, after a repair that
// was stopped part way: that is settled before anything reads the file. True when the file now
// at the name lacks rows or holds rows in doubt.
bool settleStoppedRepairOfCompany(std::string_view commandLineText)
{
    if (rtrimBlanks(commandLineText).empty() || selectEarlyJob(commandLineText) != Job::None) return false;
    const std::string given(rtrimBlanks(commandLineFields(commandLineText)[1]));
    if (given.empty()) return false;
    const std::filesystem::path file = mapPath(given);
    return repairMayHaveStopped(file) && tellStoppedRepairs(file, given);
}

} // namespace

void ProgramMain(std::string_view commandLineText)
{
    HelpFileName = "kvtguide.chm";
    ProgramErrors.status().reset();
    ProgramSettings.open(".\\KVTAPP.INI");
    InitDictionary();
    // A job's line that cannot be read stops the run before any file is looked at, the company
    // file's name and the manager's files included.
    const bool usable = selectEarlyJob(commandLineText) != Job::None || rtrimBlanks(commandLineText).empty() ||
                        CommandLineUsable(commandLineText);
    if (usable && settleStoppedRepairOfCompany(commandLineText)) noteRunFailure();

    const bool netLog = netLoggingOn(commandLineText);
    if (netLog) writeNetStartBanner();

    registerFilesForUpgrade();
    if (usable && !recordedBadFile().empty()) {
        // The manager reaches the company's files only once their names are composed.
        applyCommandLine(commandLineText);
        if (!RuntimeFileManager()) noteRunFailure();
    }

    installEndSessionAnswers();

    if (usable) Dispatch_CommandLine(commandLineText);

    if (netLog) writeNetClosingBanner();
    ProgramSettings.close();
}

} // namespace kvt
