/*
 * Moves each window once from NotOpened to Open (on its first showEvent) and once from Open to
 * Closed (in done() or the destructor). Three things are kept paired with those moves: the shared
 * open stack, the application-wide event filter, and the UI service's open and close reports. The
 * result is fixed in done(), from closeWindow's request or else from the dialog code.
 */
#include "platform/ui/WindowBase.h"

#include "platform/ui/KeyCodes.h"
#include "platform/ui/PostedEvents.h"
#include "platform/ui/ProgramErrors.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/UiService.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QThread>

#include <algorithm>

namespace kvt {
namespace {

// Open windows, oldest first. Windows are erased by value, so one that closes out of order leaves
// from the middle.
std::vector<WindowBase*> openStack;

constexpr int kCommonAlertKeys[] = {
    KeyCode::F10,
    KeyCode::Shift + KeyCode::F10,
    KeyCode::Ctrl + KeyCode::F10,
    KeyCode::Ctrl + KeyCode::Shift + KeyCode::F10,
    KeyCode::Alt,
    KeyCode::Alt + KeyCode::Space,
};

} // namespace

WindowBase::WindowBase(std::string procedureName, QWidget* parent)
    : QDialog(parent), procedureName_(std::move(procedureName))
{
    ProgramErrors.pushProcedure(procedureName_);
    for (int code : kCommonAlertKeys)
        alertKeys_.insert(code);
}

WindowBase::~WindowBase()
{
    // A window destroyed while open still leaves the stack, drops its filter and reports the
    // close.
    if (state_ == State::Open) {
        result_ = Result::Cancelled;
        markClosed();
    }
    ProgramErrors.popProcedure();
}

WindowBase* WindowBase::active()
{
    return openStack.empty() ? nullptr : openStack.back();
}

const std::vector<WindowBase*>& WindowBase::openWindows()
{
    return openStack;
}

WindowBase::Result WindowBase::runModal()
{
    if (state_ == State::NotOpened) {
        // Set before exec() because exec shows the dialog before its loop starts. Otherwise
        // markOpen would record the caller's level instead.
        loopLevel_ = QThread::currentThread()->loopLevel() + 1;
        exec();
    }
    return result_;
}

bool WindowBase::waitsInOwnEventLoop() const
{
    return state_ == State::Open && QThread::currentThread()->loopLevel() == loopLevel_;
}

void WindowBase::closeWindow(Result result)
{
    if (state_ != State::Open)
        return;
    // None becomes Completed, so done() always finds a request to apply.
    requested_ = result == Result::None ? Result::Completed : result;
    done(requested_ == Result::Cancelled ? QDialog::Rejected : QDialog::Accepted);
}

void WindowBase::postCloseWindow(Result result)
{
    postEvent(this, [this, result] { closeWindow(result); });
}

void WindowBase::postUserEvent(int id)
{
    postEvent(this, [this, id] { userEvent(id); });
}

void WindowBase::userEvent(int id)
{
    if (id == kMoveOnScreenEvent)
        moveOnScreen();
}

void WindowBase::moveOnScreen()
{
    moveOntoScreen(*this);
}

void WindowBase::setVisible(bool visible)
{
    if (visible && !isVisible() && layout())
        layout()->activate();
    QDialog::setVisible(visible);
}

void WindowBase::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (state_ == State::NotOpened)
        markOpen();
}

void WindowBase::markOpen()
{
    state_ = State::Open;
    if (loopLevel_ < 0)
        loopLevel_ = QThread::currentThread()->loopLevel();
    openStack.push_back(this);
    // An application-wide filter sees key presses on child controls before those controls do.
    qApp->installEventFilter(this);
    postUserEvent(kMoveOnScreenEvent);
    ui().windowOpened(procedureName_, windowTitle().toStdString());
    wakePostedEvents();
}

void WindowBase::markClosed()
{
    state_ = State::Closed;
    openStack.erase(std::remove(openStack.begin(), openStack.end(), this), openStack.end());
    // qApp is checked because a window may outlive the application object.
    if (qApp)
        qApp->removeEventFilter(this);
    ui().windowClosed(procedureName_);
    wakePostedEvents();
}

void WindowBase::done(int code)
{
    if (state_ == State::Open) {
        if (requested_ != Result::None)
            result_ = requested_;
        else
            result_ = code == QDialog::Accepted ? Result::Completed : Result::Cancelled;
        markClosed();
    }
    // Runs in every state, so Qt still ends exec's loop and hides the dialog.
    QDialog::done(code);
}

void WindowBase::closeEvent(QCloseEvent* event)
{
    // Only closes the program did not ask for arrive here: closeWindow goes through done().
    closeWindow(Result::Cancelled);
    event->accept();
}

bool WindowBase::eventFilter(QObject* watched, QEvent* event)
{
    // Every open window filters the whole application, but only the top one acts, so each press is
    // handled at most once.
    if (event->type() != QEvent::KeyPress || this != active())
        return QDialog::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return QDialog::eventFilter(watched, event);
    const int code = runtimeKeyCode(*static_cast<QKeyEvent*>(event));
    if (!alertKeys_.count(code))
        return QDialog::eventFilter(watched, event);
    alertKey(code);
    return true;
}

} // namespace kvt
