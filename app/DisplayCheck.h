#pragma once
// KVTAPP shows windows and asks its questions in dialogs, so a run needs a display to show them
// on, or a script (KVTAPP_UI_SCRIPT) to answer them on a platform that shows nothing. Left to
// itself, Qt aborts a run without a display ("could not connect to display"), and on the
// offscreen platform the first message box of an unscripted run waits for ever, unseen. These
// checks end such a run before it reads or writes anything, with one line on standard error;
// main() then exits with 1.
#include <QString>

#include <string>

namespace kvt {

// Set to 1, an unscripted run on a platform that shows nothing goes on: its windows stay open,
// unseen, until the program is killed. For tests that need a window left open as a user leaves
// it.
inline constexpr const char* kAllowUnseenVariable = "KVTAPP_ALLOW_UNSEEN";

// Before the QApplication is made: the line to tell when no platform is chosen
// (QT_QPA_PLATFORM) and neither DISPLAY nor WAYLAND_DISPLAY names a display; empty otherwise.
std::string missingDisplay();

// While the QApplication is made: a platform that cannot be opened (a display that does not
// answer, a platform Qt does not have) ends the run with one line instead of Qt's abort. Qt's
// warnings of the start are held back meanwhile and passed on once the platform is open.
class PlatformStartGuard {
public:
    PlatformStartGuard();
    ~PlatformStartGuard();
    PlatformStartGuard(const PlatformStartGuard&) = delete;
    PlatformStartGuard& operator=(const PlatformStartGuard&) = delete;

    // The run will not go on: what Qt said while it started is not passed on.
    void forgetHeldMessages();
};

// After the QApplication is made: the line to tell when the platform in use (`platform`, its
// name as Qt gives it) shows nothing and no script answers the run; empty otherwise.
std::string unseenWithoutScript(const QString& platform);

} // namespace kvt
