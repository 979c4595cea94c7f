#pragma once
// The base of every window: the common window set-up of the program.
// - The procedure name is on ProgramErrors from construction to destruction.
// - While open, the window takes the alert keys F10, Shift+F10, Ctrl+F10, Ctrl+Shift+F10, the
//   Alt key by itself and Alt+Space (plus any a subclass registers): they reach alertKey() and
//   never the controls.
// - On opening it posts itself user event 1706 and, on that event, moves itself fully onto the
//   available screen area, made smaller first when it is larger than the area.
// - A close the program did not ask for (window manager, end of session, Escape) closes it as
//   cancelled.
// - Opening and closing are reported to the UI service.
#include <QDialog>

#include <set>
#include <string>
#include <vector>

namespace kvt {

class WindowBase : public QDialog {
public:
    enum class State { NotOpened, Open, Closed };
    enum class Result { None, Completed, Cancelled };

    static constexpr int kMoveOnScreenEvent = 1706;

    explicit WindowBase(std::string procedureName, QWidget* parent = nullptr);
    ~WindowBase() override;

    const std::string& procedureName() const { return procedureName_; }
    State state() const { return state_; }
    Result result() const { return result_; }

    // Opens the window modally and returns when it has closed.
    Result runModal();
    // True while the program waits for the user in this window's own event loop rather than in
    // a loop that a handler started (a window above it that has closed and not yet returned).
    bool waitsInOwnEventLoop() const;
    // Closes the window on the program's behalf.
    void closeWindow(Result result = Result::Completed);
    // Closes the window once the current handler and the events posted before have run.
    void postCloseWindow(Result result = Result::Completed);
    // Delivers userEvent(id) once the current handler and the events posted before have run.
    void postUserEvent(int id);

    void registerAlertKey(int code) { alertKeys_.insert(code); }
    void unregisterAlertKey(int code) { alertKeys_.erase(code); }

    // Moves the window so that its frame lies on the available area of its screen
    // (moveOntoScreen, ScreenFit.h).
    void moveOnScreen();

    // A window is laid out at its final size before it shows, so it never appears at one size
    // and then grows to hold its controls.
    void setVisible(bool visible) override;

    // The open window on top (the one the user works in); nullptr when none is open.
    static WindowBase* active();
    static const std::vector<WindowBase*>& openWindows();

    // Every way of closing ends here (accept, reject, Escape, closeWindow).
    void done(int code) override;

protected:
    // A registered alert key was pressed in this window (runtime key code, see KeyCodes.h).
    virtual void alertKey(int code) {}
    // A user event posted to this window arrives; the base handles 1706.
    virtual void userEvent(int id);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void markOpen();
    void markClosed();

    std::string procedureName_;
    State state_ = State::NotOpened;
    Result result_ = Result::None;
    Result requested_ = Result::None;
    std::set<int> alertKeys_;
    // The depth of the event loop the window waits in: one deeper than runModal's caller when
    // modal, the caller's own when shown without a loop of its own.
    int loopLevel_ = -1;
};

} // namespace kvt
