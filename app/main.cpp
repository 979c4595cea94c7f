/*
 * Starts the program: builds the command-line text, refuses to start without a usable display,
 * sets up the Qt application and the UI, runs the program's one job and exits with the run's
 * status.
 */
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>

#include "app/CommandLine.h"
#include "app/DisplayCheck.h"
#include "app/ProgramMain.h"
#include "data/Dictionary.h"
#include "platform/ui/PlatformNoise.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/UiSetup.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string text = kvt::commandLineText(args);

    if (const std::string missing = kvt::missingDisplay(); !missing.empty()) {
        std::cerr << missing << "\n";
        return 1;
    }
    const char* script = std::getenv(kvt::UiSetup::kScriptVariable);
    // Only a non-empty script variable quiets the platform's noise; an empty one counts as unset.
    if (script && *script)
        kvt::quietPlatformNoise();
    // The guard lives only while the application is built and its platform checked; its held
    // messages are dropped on failure, and it is reset before the job runs.
    std::optional<kvt::PlatformStartGuard> starting(std::in_place);
    QApplication app(argc, argv);
    if (const std::string unseen = kvt::unseenWithoutScript(QGuiApplication::platformName()); !unseen.empty()) {
        starting->forgetHeldMessages();
        std::cerr << unseen << "\n";
        return 1;
    }
    starting.reset();
    kvt::UiSetup uiSetup;
    kvt::ProgramMain(text);
    // The main thread ends here: its dictionary goes, closing what the jobs left open.
    kvt::KillDictionary();
    return kvt::runExitStatus();
}
