#include "platform/ui/ScriptDriver.h"

#include "platform/fs/FileWrite.h"
#include "platform/ui/PostedEvents.h"
#include "platform/ui/ScriptedUi.h"
#include "platform/ui/WindowBase.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <optional>

namespace kvt {
namespace {

const QEvent::Type kStepEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

QWidget* topWindow()
{
    if (WindowBase* window = WindowBase::active())
        return window;
    return QApplication::activeModalWidget();
}

std::string windowName(QWidget* window)
{
    if (auto* base = dynamic_cast<WindowBase*>(window))
        return base->procedureName();
    return window->objectName().isEmpty() ? window->windowTitle().toStdString()
                                          : window->objectName().toStdString();
}

std::string pressButton(QWidget* control)
{
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button)
        return "not a button";
    if (!button->isEnabled())
        return "the button is disabled";
    // click() works on hidden buttons too: the program presses those through the script.
    button->click();
    return {};
}

std::string selectRow(QWidget* control, int row)
{
    auto* view = qobject_cast<QAbstractItemView*>(control);
    if (!view || !view->model())
        return "not a list";
    if (!view->isEnabled())
        return "the list is disabled";
    const int rows = view->model()->rowCount(view->rootIndex());
    if (row > rows)
        return "the list has " + std::to_string(rows) + " rows";
    const QModelIndex index = view->model()->index(row - 1, 0, view->rootIndex());
    view->setCurrentIndex(index);
    view->scrollTo(index);
    return {};
}

// The middle of the first shown cell of `row` (from 1) of a list whose current row it has just
// become; empty when the row is not shown.
std::optional<QPointF> rowPoint(QAbstractItemView& view, int row)
{
    QRect cell;
    for (int column = 0; column < view.model()->columnCount(view.rootIndex()) && cell.isEmpty(); ++column)
        cell = view.visualRect(view.model()->index(row - 1, column, view.rootIndex()));
    if (cell.isEmpty())
        return std::nullopt;
    return QPointF(cell.center());
}

void sendMouse(QAbstractItemView& view, QEvent::Type type, const QPointF& at, Qt::MouseButton button)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, view.viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(view.viewport(), &event);
}

// The middle of the cell of `row` and `column` (both from 1), brought into view first; empty
// when the list has no such column or does not show it.
std::optional<QPointF> cellPoint(QAbstractItemView& view, int row, int column)
{
    const QModelIndex index = view.model()->index(row - 1, column - 1, view.rootIndex());
    if (!index.isValid())
        return std::nullopt;
    view.scrollTo(index);
    const QRect cell = view.visualRect(index).intersected(view.viewport()->rect());
    if (cell.isEmpty())
        return std::nullopt;
    return QPointF(cell.center());
}

// A double click on a row, as the user makes it over the row's first shown cell (or the cell of
// `column`, from 1), after the row has been made current: the list does whatever its double
// click does there (accept the row, tag it, include a payee, mark a final event).
std::string acceptRow(QWidget* control, int row, int column)
{
    if (std::string why = selectRow(control, row); !why.empty())
        return why;
    auto* view = qobject_cast<QAbstractItemView*>(control);
    const std::optional<QPointF> at = column > 0 ? cellPoint(*view, row, column) : rowPoint(*view, row);
    if (!at && column > 0)
        return "column " + std::to_string(column) + " of row " + std::to_string(row) + " is not shown";
    if (!at)
        return "row " + std::to_string(row) + " is not shown";
    sendMouse(*view, QEvent::MouseButtonPress, *at, Qt::LeftButton);
    sendMouse(*view, QEvent::MouseButtonRelease, *at, Qt::LeftButton);
    sendMouse(*view, QEvent::MouseButtonDblClick, *at, Qt::LeftButton);
    sendMouse(*view, QEvent::MouseButtonRelease, *at, Qt::LeftButton);
    return {};
}

// A right mouse button click on the row, as the user would make it: pressed and released over
// the row's first visible cell, after the row has been made current.
std::string rightClickRow(QWidget* control, int row)
{
    if (std::string why = selectRow(control, row); !why.empty())
        return why;
    auto* view = qobject_cast<QAbstractItemView*>(control);
    const std::optional<QPointF> at = rowPoint(*view, row);
    if (!at)
        return "row " + std::to_string(row) + " is not shown";
    sendMouse(*view, QEvent::MouseButtonPress, *at, Qt::RightButton);
    sendMouse(*view, QEvent::MouseButtonRelease, *at, Qt::RightButton);
    return {};
}

std::string setChecked(QWidget* control, bool checked)
{
    auto* box = qobject_cast<QAbstractButton*>(control);
    if (!box || !box->isCheckable())
        return "not a check box";
    if (!box->isEnabled())
        return "the check box is disabled";
    if (box->isChecked() != checked)
        box->click();
    if (box->isChecked() != checked)
        return "the control did not change";
    return {};
}

std::string chooseEntry(QWidget* control, const std::string& text)
{
    auto* combo = qobject_cast<QComboBox*>(control);
    if (!combo)
        return "not a drop list";
    if (!combo->isEnabled())
        return "the drop list is disabled";
    const QString wanted = QString::fromStdString(text);
    int index = combo->findText(wanted, Qt::MatchExactly);
    // Entries compare space-padded, as everywhere in the program.
    for (int i = 0; index < 0 && i < combo->count(); ++i) {
        QString entry = combo->itemText(i);
        while (entry.endsWith(' '))
            entry.chop(1);
        QString want = wanted;
        while (want.endsWith(' '))
            want.chop(1);
        if (entry == want)
            index = i;
    }
    if (index < 0)
        return "no entry " + quoteText(text);
    combo->setCurrentIndex(index);
    emit combo->activated(index);
    emit combo->textActivated(combo->itemText(index));
    return {};
}

std::string typeText(QWidget* control, const std::string& text)
{
    const QString value = QString::fromStdString(text);
    if (!control->isEnabled())
        return "the control is disabled";
    QLineEdit* line = qobject_cast<QLineEdit*>(control);
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable())
        line = combo->lineEdit();
    if (line) {
        if (line->isReadOnly())
            return "the entry is read-only";
        line->setText(value);
        emit line->textEdited(value);
        emit line->editingFinished();
        return {};
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(control); edit && !edit->isReadOnly()) {
        edit->setPlainText(value);
        return {};
    }
    if (auto* edit = qobject_cast<QTextEdit*>(control); edit && !edit->isReadOnly()) {
        edit->setPlainText(value);
        return {};
    }
    return "not a text entry";
}

} // namespace

ScriptDriver::ScriptDriver(ScriptedUi& script, QObject* parent) : QObject(parent), script_(script)
{
    wake_.setSingleShot(true);
    connect(&wake_, &QTimer::timeout, this, [this] { schedule(); });
    script_.setActivityListener([this] { activity(); });
    schedule();
}

ScriptDriver::~ScriptDriver()
{
    script_.setActivityListener({});
}

void ScriptDriver::setIdleLimit(std::chrono::milliseconds limit)
{
    idleLimit_ = limit;
}

void ScriptDriver::activity()
{
    // Whatever was shown, opened, closed or done, the program was not idle.
    stopWaiting();
    schedule();
}

void ScriptDriver::schedule()
{
    if (scheduled_)
        return;
    scheduled_ = true;
    // Low priority: the program's own posted work, even work posted after this, runs first.
    QCoreApplication::postEvent(this, new QEvent(kStepEvent), Qt::LowEventPriority);
}

bool ScriptDriver::event(QEvent* event)
{
    if (event->type() != kStepEvent)
        return QObject::event(event);
    scheduled_ = false;
    step();
    return true;
}

void ScriptDriver::step()
{
    QWidget* window = topWindow();
    if (script_.failure()) {
        stopWaiting();
        closeAfterFailure(window);
        return;
    }
    auto* base = dynamic_cast<WindowBase*>(window);
    if (pendingPostedEvents() > 0 || (base && !base->waitsInOwnEventLoop())) {
        // Still busy: events the program posted are to run, or a handler is still running (this
        // turn belongs to the loop of a window it opened, which has closed but not yet
        // returned). Look again on the next turn, which comes as soon as the loop returns.
        stopWaiting();
        schedule();
        return;
    }
    if (!window) {
        stopWaiting();
        return;
    }
    const ScriptStep* next = script_.peek();
    if (!next || next->answersPrompt()) {
        waitForScript(window, next);
        return;
    }
    stopWaiting();
    if (window->property("kvtAtWork").toBool() && next->kind != ScriptStep::Kind::Close &&
        next->kind != ScriptStep::Kind::Picture && !window->findChild<QWidget*>(QString::fromStdString(next->control)))
        return;  // a window at work (a report reading); the action is for the window below, once it has closed
    const ScriptStep action = script_.take();
    script_.recordAction(action);
    const std::string why = perform(action, window);
    if (!why.empty())
        script_.fail("KVTAPP_UI_SCRIPT: unexpected " + action.source + " (script line " +
                     std::to_string(action.lineNumber) + ": " + why + " in window " +
                     quoteText(windowName(window)) + ")");
}

void ScriptDriver::waitForScript(QWidget* window, const ScriptStep* next)
{
    using namespace std::chrono;
    const steady_clock::time_point now = steady_clock::now();
    if (!idleSince_)
        idleSince_ = now;
    const auto idle = duration_cast<milliseconds>(now - *idleSince_);
    if (idle < idleLimit_) {
        wake_.start(idleLimit_ - idle);
        return;
    }
    stopWaiting();
    std::string line = "KVTAPP_UI_SCRIPT: unexpected WINDOW waiting name=" +
                       quoteText(windowName(window));
    if (next)
        line += " (script line " + std::to_string(next->lineNumber) +
                " expects a prompt: " + next->source + ")";
    else
        line += " (the script has ended)";
    script_.fail(line);
}

void ScriptDriver::stopWaiting()
{
    idleSince_.reset();
    wake_.stop();
}

void ScriptDriver::closeAfterFailure(QWidget* window)
{
    // Only when a failure handler let the program go on (tests): close what is open, as the
    // user would, so that nothing waits for input that will never come.
    if (!window || window == lastClosed_)
        return;
    lastClosed_ = window;
    window->close();
    schedule();
}

std::string ScriptDriver::perform(const ScriptStep& step, QWidget* window)
{
    using Kind = ScriptStep::Kind;
    if (step.kind == Kind::Close) {
        window->close();
        return {};
    }
    if (step.kind == Kind::Picture) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!window->grab().save(&buffer, "PNG") ||
            !writeWholeFile(std::filesystem::path(*step.path), std::string_view(png.constData(), static_cast<std::size_t>(png.size())),
                            Placing::ReplaceFile)
                 .written)
            return "the picture could not be saved to " + quoteText(*step.path);
        return {};
    }
    const QString name = QString::fromStdString(step.control);
    QWidget* control = window->findChild<QWidget*>(name);
    if (!control)
        return "no control " + quoteText(step.control);
    switch (step.kind) {
    case Kind::Press: return pressButton(control);
    case Kind::Select: return selectRow(control, step.row);
    case Kind::Accept: return acceptRow(control, step.row, step.column);
    case Kind::RightClick: return rightClickRow(control, step.row);
    case Kind::Check: return setChecked(control, true);
    case Kind::Uncheck: return setChecked(control, false);
    case Kind::Choose: return chooseEntry(control, step.text);
    case Kind::Type: return typeText(control, step.text);
    default: return "not a window action";
    }
}

} // namespace kvt
