#pragma once
// Drives the program's windows from a UI script. Whenever the program is idle in a window (the
// window on top waits in its own event loop: every handler has returned and the events they
// posted have run), the driver carries out the next window action of the script against that
// window, one action per turn of the event loop. A prompt answer in the script is left for the
// prompt to take when it comes. Only an idle program is ever judged: while a handler runs, however
// long it takes, nothing is timed. When the program stays idle with nothing in the script for its
// window (the script has ended, or it expects a prompt that does not come) for the idle limit,
// with nothing shown, opened, closed or done meanwhile, that is a failure. The limit is a hang
// detector, not a measure of the program's speed.
#include "platform/ui/ScriptSyntax.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <optional>
#include <string>

class QWidget;

namespace kvt {

class ScriptedUi;

class ScriptDriver : public QObject {
public:
    static constexpr std::chrono::milliseconds kDefaultIdleLimit{10000};

    explicit ScriptDriver(ScriptedUi& script, QObject* parent = nullptr);
    ~ScriptDriver() override;

    void setIdleLimit(std::chrono::milliseconds limit);

protected:
    bool event(QEvent* event) override;

private:
    void activity();
    void schedule();
    void step();
    // The program is idle and the script has nothing for the window on top.
    void waitForScript(QWidget* window, const ScriptStep* next);
    void stopWaiting();
    void closeAfterFailure(QWidget* window);
    // Carries out one window action; returns why it could not, or an empty text.
    std::string perform(const ScriptStep& step, QWidget* window);

    ScriptedUi& script_;
    bool scheduled_ = false;
    std::chrono::milliseconds idleLimit_ = kDefaultIdleLimit;
    // Since when the program has been idle with nothing to do for the script, if it is.
    std::optional<std::chrono::steady_clock::time_point> idleSince_;
    // Only wakes the driver up to look again; it never decides anything by itself.
    QTimer wake_;
    QPointer<QWidget> lastClosed_;
};

} // namespace kvt
