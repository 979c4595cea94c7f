#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>

#include "app/CommandLine.h"
#include "app/ProgramMain.h"
#include "data/Dictionary.h"
#include "platform/ui/PlatformNoise.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/UiSetup.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string text = kvt::commandLineText(args);

    const char* script = std::getenv(kvt::UiSetup::kScriptVariable);
    if (script && *script)
        kvt::quietPlatformNoise();
    QApplication app(argc, argv);
    kvt::UiSetup uiSetup;
    kvt::ProgramMain(text);
    // The main thread ends here: its dictionary goes, closing what the jobs left open.
    kvt::KillDictionary();
    return kvt::runExitStatus();
}
