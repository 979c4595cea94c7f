#include <string>
#include <vector>

#include <QApplication>

#include "app/CommandLine.h"
#include "app/ProgramMain.h"
#include "platform/ui/UiSetup.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string text = kvt::commandLineText(args);

    QApplication app(argc, argv);
    kvt::UiSetup uiSetup;
    kvt::ProgramMain(text);
    return 0;
}
