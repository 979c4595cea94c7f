/*
 * Tests WindowBase in five areas: fitting a shown window into the primary screen's available area,
 * alert keys taken by the window before its controls, the result each way of closing gives, the
 * window's name as the error manager's current procedure, and the ordering and holding of posted
 * events. The fixture installs an empty ScriptedUi through UiOverride for every test. ProbeWindow
 * supplies a KeyProbe child as the control and records alertKey calls instead of acting on them.
 */
#include "UiTestSupport.h"

#include "platform/ui/KeyCodes.h"
#include "platform/ui/PostedEvents.h"
#include "platform/ui/ProgramErrors.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/WindowBase.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

#include <gtest/gtest.h>
#include <gmock/gmock.h>

namespace kvt {
namespace {

using ::testing::ElementsAre;
using test::runUntil;
using test::settle;

// Records what reaches it, so a test can tell whether a key went to the window or the control.
class KeyProbe : public QWidget {
public:
    using QWidget::QWidget;
    // Qt key codes in the order they arrived.
    std::vector<int> keys;

protected:
    void keyPressEvent(QKeyEvent* e) override { keys.push_back(e->key()); }
};

class ProbeWindow : public WindowBase {
public:
    explicit ProbeWindow(const char* name = "ProbeWindow") : WindowBase(name)
    {
        probe = new KeyProbe(this);
        probe->setObjectName("?PROBE");
    }
    std::vector<int> alerts;
    KeyProbe* probe;

protected:
    void alertKey(int code) override { alerts.push_back(code); }
};

// Windows here open without a modal loop; the scripted UI records them quietly.
class WindowBaseTest : public ::testing::Test {
protected:
    // script is declared before scoped, so it is built first and destroyed last, outliving the
    // override that makes ui() point at it.
    WindowBaseTest() : script(ScriptedUi::fromText("")), scoped(script)
    {
        script.setEchoToStderr(false);
    }
    ScriptedUi script;
    UiOverride scoped;
};

// The client size and starting position of one placement case, set before the window shows.
struct PlacementCase {
    const char* name;
    QSize size;
    QPoint position;  // relative to the available area's top left corner
};

TEST_F(WindowBaseTest, Event1706MovesTheWindowOntoTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Example: "off to the bottom right" starts at width-100, so 200 of the window's 300 pixels
    // hang past the right edge and it must move left at least that far.
    const PlacementCase cases[] = {
        {"off to the top left", {300, 200}, {-5000, -4000}},
        {"off to the bottom right", {300, 200}, {area.width() - 100, area.height() - 50}},
        {"half off the right edge only", {300, 200}, {area.width() - 150, 10}},
        {"larger than the screen", {area.width() + 200, area.height() + 100}, {-30, 40}},
        {"wider than the screen only", {area.width() + 28, 200}, {0, 30}},
        {"already inside", {300, 200}, {20, 30}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeWindow window;
        window.resize(c.size);
        window.move(area.topLeft() + c.position);
        window.show();
        // Lets the placement done at show time run before the frame is read.
        settle();
        const QRect frame = window.frameGeometry();
        EXPECT_TRUE(area.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                          << frame.height();
        if (c.size.width() > area.width()) {
            EXPECT_EQ(frame.width(), area.width());  // as wide as the area, no wider
        }
        if (c.size.height() <= area.height()) {
            EXPECT_EQ(window.height(), c.size.height());  // only what does not fit is made smaller
        }
        // Only a window whose requested rectangle already fits, here "already inside", must keep
        // its position.
        if (area.contains(QRect(area.topLeft() + c.position, c.size))) {
            EXPECT_EQ(frame.topLeft(), area.topLeft() + c.position);  // left alone
        }
        window.closeWindow();
    }
}

TEST_F(WindowBaseTest, AWindowThatCannotBeMadeNarrowEnoughStartsAtTheLeftEdge)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ProbeWindow window;
    // The minimum width is larger than the area, so the window cannot fit. It shrinks from +300
    // only to the minimum of +100, and its left edge moves from -30 to the area's left edge while
    // y stays at 40.
    window.setMinimumSize(area.width() + 100, 100);
    window.resize(area.width() + 300, 200);
    window.move(area.topLeft() + QPoint(-30, 40));
    window.show();
    settle();
    EXPECT_EQ(window.frameGeometry().topLeft(), area.topLeft() + QPoint(0, 40));
    EXPECT_EQ(window.width(), area.width() + 100);
    window.closeWindow();
}

// A window sized before it shows has no frame yet: the frame of a window already on the screen
// stands in for its own, so that with its title bar it still fits the screen.
TEST_F(WindowBaseTest, AWindowSizedBeforeItShowsLeavesRoomForItsFrame)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ProbeWindow shown;
    shown.resize(300, 200);
    shown.show();
    settle();
    // The frame size is the border and title-bar size, i.e. the frame minus the client size.
    const QSize frame = shown.frameGeometry().size() - shown.size();
    if (frame.isNull())
        GTEST_SKIP() << "this platform draws no window frames";
    ProbeWindow later;
    // The oversized request is cut to the area less that borrowed frame, since the unshown window
    // has no frame of its own yet.
    resizeWithinScreen(later, area.size() + QSize(500, 500));
    EXPECT_EQ(later.size(), area.size() - frame);
    later.show();
    settle();
    EXPECT_TRUE(area.contains(later.frameGeometry()));
    later.closeWindow();
    shown.closeWindow();
}

TEST_F(WindowBaseTest, AlertKeysReachTheWindowAndNotTheControls)
{
    struct KeyCase {
        int key;
        Qt::KeyboardModifiers modifiers;
        int alert;  // 0: not an alert key, goes to the control
    };
    const KeyCase cases[] = {
        {Qt::Key_F10, Qt::NoModifier, 121},
        {Qt::Key_F10, Qt::ShiftModifier, 377},
        {Qt::Key_F10, Qt::ControlModifier, 633},
        {Qt::Key_F10, Qt::ControlModifier | Qt::ShiftModifier, 889},
        {Qt::Key_Alt, Qt::NoModifier, 1024},
        {Qt::Key_Alt, Qt::AltModifier, 1024},
        {Qt::Key_Space, Qt::AltModifier, 1056},
        {Qt::Key_F12, Qt::ControlModifier, 635},  // registered by this window
        {Qt::Key_F10, Qt::AltModifier, 0},
        {Qt::Key_F9, Qt::NoModifier, 0},
        {Qt::Key_Space, Qt::NoModifier, 0},
        {Qt::Key_A, Qt::NoModifier, 0},
    };
    ProbeWindow window;
    // Only Ctrl+F12 needs registering. The other alert cases are taken with no registration.
    window.registerAlertKey(KeyCode::Ctrl + KeyCode::F12);
    window.show();
    settle();
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        window.alerts.clear();
        window.probe->keys.clear();
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
        // The key goes to the child control, not the window, so an alert key must be intercepted
        // on its way to the control.
        QApplication::sendEvent(window.probe, &press);
        if (c.alert) {
            EXPECT_THAT(window.alerts, ElementsAre(c.alert));
            EXPECT_TRUE(window.probe->keys.empty());
        } else {
            EXPECT_TRUE(window.alerts.empty());
            EXPECT_THAT(window.probe->keys, ElementsAre(c.key));
        }
    }

    // Once closed, the window no longer takes its keys.
    window.closeWindow();
    window.alerts.clear();
    // After closing, F10 no longer reaches alertKey.
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QApplication::sendEvent(window.probe, &f10);
    EXPECT_TRUE(window.alerts.empty());
}

TEST_F(WindowBaseTest, OnlyTheProgramClosesAWindowAsCompleted)
{
    struct CloseCase {
        const char* name;
        std::function<void(WindowBase&)> close;
        WindowBase::Result result;
    };
    const CloseCase cases[] = {
        {"program close", [](WindowBase& w) { w.closeWindow(); }, WindowBase::Result::Completed},
        {"program cancel", [](WindowBase& w) { w.closeWindow(WindowBase::Result::Cancelled); },
         WindowBase::Result::Cancelled},
        {"window manager close", [](WindowBase& w) { w.close(); }, WindowBase::Result::Cancelled},
        {"Escape key",
         [](WindowBase& w) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(&w, &esc);
         },
         WindowBase::Result::Cancelled},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProbeWindow window;
        // The close is posted so it runs inside runModal's loop, and runModal returns the result
        // it set.
        postEvent(&window, [&] { c.close(window); });
        EXPECT_EQ(window.runModal(), c.result);
        EXPECT_EQ(window.state(), WindowBase::State::Closed);
        EXPECT_EQ(WindowBase::active(), nullptr);
        // A second close changes nothing.
        window.closeWindow(WindowBase::Result::Completed);
        EXPECT_EQ(window.result(), c.result);
    }
    // Each case logs two entries, so the repeated close added nothing to the log.
    EXPECT_EQ(script.log().size(), 2 * std::size(cases));
}

TEST_F(WindowBaseTest, ProcedureNameIsOnTheErrorManagerForTheWindowsLife)
{
    const std::string before = ProgramErrors.currentProcedure();
    {
        // Nested windows stack their names, and destroying the inner one brings back the outer
        // name.
        ProbeWindow outer("Emp_ETP");
        EXPECT_EQ(ProgramErrors.currentProcedure(), "Emp_ETP");
        {
            ProbeWindow inner("CalendarPicker");
            EXPECT_EQ(ProgramErrors.currentProcedure(), "CalendarPicker");
        }
        EXPECT_EQ(ProgramErrors.currentProcedure(), "Emp_ETP");
    }
    EXPECT_EQ(ProgramErrors.currentProcedure(), before);
}

TEST_F(WindowBaseTest, PostedEventsRunInPostingOrderAcrossReceivers)
{
    QObject a, b;
    std::vector<std::string> order;
    postEvent(&a, [&] {
        order.push_back("a1");
        postEvent(&b, [&] { order.push_back("b posted by a1"); });
        order.push_back("a1 end");  // the handler finishes before anything it posted
    });
    postEvent(&b, [&] { order.push_back("b1"); });
    // An event with no receiver still runs, in its posting place.
    postEvent(nullptr, [&] { order.push_back("no receiver"); });
    postEvent(&a, [&] { order.push_back("a2"); });
    {
        QObject gone;
        // gone is destroyed before the loop runs, so its event is dropped: six entries arrive, not
        // seven.
        postEvent(&gone, [&] { order.push_back("gone"); });
    }
    EXPECT_TRUE(order.empty());
    runUntil([&] { return order.size() == 6; });
    // Settling after the six entries would expose a late "gone".
    settle();
    // "b posted by a1" comes last because it was queued while a1 ran, after everything posted
    // before the loop started.
    EXPECT_THAT(order, ElementsAre("a1", "a1 end", "b1", "no receiver", "a2", "b posted by a1"));
    // Nothing remains queued, including the dropped event.
    EXPECT_EQ(pendingPostedEvents(), 0u);
}

TEST_F(WindowBaseTest, PostedEventsWaitForTheirWindowAndDieWithIt)
{
    std::vector<std::string> order;
    ProbeWindow lower("Lower"), upper("Upper"), later("Later");
    // later is not shown yet, so this event is held until it opens.
    postEvent(later.probe, [&] { order.push_back("posted before opening"); });
    lower.show();
    settle();
    postEvent(lower.probe, [&] { order.push_back("lower"); });
    // While upper is open, the event for lower is held and only upper's event runs.
    upper.show();  // opens before the lower window's event could run
    postEvent(&upper, [&] { order.push_back("upper"); });
    settle();
    EXPECT_THAT(order, ElementsAre("upper"));

    upper.closeWindow();
    settle();
    EXPECT_THAT(order, ElementsAre("upper", "lower"));

    // Posted to lower and then lower closes, so "after close" never runs.
    postEvent(&lower, [&] { order.push_back("after close"); });
    lower.closeWindow();
    later.show();
    settle();
    EXPECT_THAT(order, ElementsAre("upper", "lower", "posted before opening"));
    later.closeWindow();
}

} // namespace
} // namespace kvt
