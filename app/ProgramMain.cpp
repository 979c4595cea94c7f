#include "app/ProgramMain.h"

#include <QGuiApplication>
#include <QSessionManager>

#include "app/FileUpgradeRegistration.h"
#include "app/Launcher.h"
#include "app/NetLogging.h"
#include "data/Dictionary.h"
#include "filemanager/RuntimeFileManager.h"
#include "platform/upgrade/FileUpgradeKit.h"
#include "data/Globals.h"
#include "data/ProgramSettings.h"
#include "platform/text/FixedString.h"
#include "platform/ui/ProgramErrors.h"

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

} // namespace

void ProgramMain(std::string_view commandLineText)
{
    HelpFileName = "kvtguide.chm";
    ProgramErrors.status().reset();
    ProgramSettings.open(".\\KVTAPP.INI");
    InitDictionary();

    const bool netLog = netLoggingOn(commandLineText);
    if (netLog) writeNetStartBanner();

    registerFilesForUpgrade();
    // A job's line that cannot be read stops the run before the manager opens any file as well.
    bool usable = true;
    if (!recordedBadFile().empty()) {
        usable = selectEarlyJob(commandLineText) != Job::None || rtrimBlanks(commandLineText).empty() ||
                 CommandLineUsable(commandLineText);
        if (usable) {
            // The manager reaches the company's files only once their names are composed.
            applyCommandLine(commandLineText);
            RuntimeFileManager();
        }
    }

    installEndSessionAnswers();

    if (usable) Dispatch_CommandLine(commandLineText);

    if (netLog) writeNetClosingBanner();
    ProgramSettings.close();
}

} // namespace kvt
