#pragma once
// Drives the program's windows from a UI script. Whenever the program is idle in a window (the
// handler has returned and the events it posted have run), the driver carries out the next
// window action of the script against the window on top, one action per turn of the event
// loop. A prompt answer in the script is left for the prompt to take when it comes. When the
// window waits for the user and the script has no action for it (the script has ended, or it
// expects a prompt that does not come) for longer than the idle limit, that is a failure.
#include "platform/ui/ScriptSyntax.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <string>

class QWidget;

namespace kvt {

class ScriptedUi;

class ScriptDriver : public QObject {
public:
    static constexpr std::chrono::milliseconds kDefaultIdleLimit{5000};

    explicit ScriptDriver(ScriptedUi& script, QObject* parent = nullptr);
    ~ScriptDriver() override;

    void setIdleLimit(std::chrono::milliseconds limit);

protected:
    bool event(QEvent* event) override;

private:
    void schedule();
    void step();
    void idleTimeout();
    void closeAfterFailure(QWidget* window);
    // Carries out one window action; returns why it could not, or an empty text.
    std::string perform(const ScriptStep& step, QWidget* window);

    ScriptedUi& script_;
    bool scheduled_ = false;
    QTimer idle_;
    QPointer<QWidget> lastClosed_;
};

} // namespace kvt
