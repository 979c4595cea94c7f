#pragma once
#include "platform/ui/ScriptDriver.h"
#include "platform/ui/ScriptedUi.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <string>
#include <vector>

namespace kvt::test {

// Runs the event loop until cond() holds; returns cond(). The time limit only keeps a broken
// test from hanging: it is far beyond what any machine, however busy, needs.
template <class Cond>
bool runUntil(Cond cond, int milliseconds = 60000)
{
    QElapsedTimer timer;
    timer.start();
    while (!cond() && timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return cond();
}

// Lets everything queued so far run.
inline void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// A scripted UI installed as the current service, with a window driver (at its own idle
// limit) and failures collected instead of ending the test program.
struct ScriptedSession {
    explicit ScriptedSession(std::string_view script)
        : ui(ScriptedUi::fromText(script)), scoped(ui), driver(ui)
    {
        ui.setEchoToStderr(false);
        ui.setFailureHandler([this](const std::string& what) { failures.push_back(what); });
    }
    ScriptedUi ui;
    UiOverride scoped;
    ScriptDriver driver;
    std::vector<std::string> failures;
};

} // namespace kvt::test
