/*
 * Drives the Qt message service against real message boxes. Because showMessage blocks until its
 * box closes, a polling timer is armed first; it finds the modal box, records what the box shows
 * and answers it with a click or Escape. Another test checks that events posted to a window are
 * held back while a box is up and run only after it closes. A third checks that "|"-separated
 * filter pairs convert to Qt's filter syntax.
 */
#include "UiTestSupport.h"

#include "platform/ui/PostedEvents.h"
#include "platform/ui/QtUi.h"
#include "platform/ui/WindowBase.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace kvt {
namespace {

// Redeclares showMessage under public access, so the test can call it with every argument.
class ShowingQtUi : public QtUi {
public:
    using QtUi::showMessage;
};

// Runs inspect() on the message box once it is up, then lets it close.
void whenBoxShows(std::function<void(QMessageBox&)> inspect)
{
    // The timer is parented to the application, so it outlives this function. It polls every 5 ms
    // because the box only appears inside the blocking call that comes after, and the box's own
    // event loop is what runs the timer.
    auto* timer = new QTimer(QApplication::instance());
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, inspect] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // The timer stops before inspect runs, so no box is inspected twice; deleteLater
            // defers deletion, so the captured copy of inspect stays alive while it runs.
            timer->stop();
            timer->deleteLater();
            inspect(*box);
        }
    });
    timer->start();
}

// buttons and defaultButton are Button bit values, and answer is what showMessage must return.
struct BoxCase {
    const char* name;
    Icon icon;
    int buttons;
    int defaultButton;
    QMessageBox::StandardButton click;  // NoButton: close with Escape
    int answer;
};

TEST(QtUi, MessageBoxShowsTextIconAndButtonsAndReturnsTheRuntimeValue)
{
    // For the Escape cases, a set with Cancel expects Cancel, and a plain yes/no set expects No.
    const BoxCase cases[] = {
        {"yes/no, No pressed", Icon::Question, Button::Yes | Button::No, Button::Yes,
         QMessageBox::No, Button::No},
        {"ok only", Icon::RedCross, Button::Ok, 0, QMessageBox::Ok, Button::Ok},
        {"retry", Icon::Exclamation, Button::Abort | Button::Retry | Button::Ignore, Button::Retry,
         QMessageBox::Retry, Button::Retry},
        {"escape with cancel", Icon::Information, Button::Yes | Button::No | Button::Cancel,
         Button::Yes, QMessageBox::NoButton, Button::Cancel},
        {"escape with yes/no", Icon::Application, Button::Yes | Button::No, Button::Yes,
         QMessageBox::NoButton, Button::No},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        bool customIcon = false;
        int buttonCount = 0;
        QPushButton* defaultButton = nullptr;
        QAbstractButton* expectedDefault = nullptr;
        whenBoxShows([&](QMessageBox& box) {
            text = box.text();
            title = box.windowTitle();
            icon = box.icon();
            customIcon = !box.iconPixmap().isNull();
            buttonCount = static_cast<int>(box.buttons().size());
            defaultButton = box.defaultButton();
            // Maps the runtime default to the matching Qt button; any case other than Yes or Retry
            // (here only the OK-only case, whose default is 0) expects OK.
            expectedDefault = box.button(c.defaultButton == Button::Yes     ? QMessageBox::Yes
                                         : c.defaultButton == Button::Retry ? QMessageBox::Retry
                                                                            : QMessageBox::Ok);
            if (c.click != QMessageBox::NoButton) {
                box.button(c.click)->click();
            } else {
                // The Escape key is sent straight to the box, so the answer comes from the box's
                // own handling of Escape.
                QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(&box, &esc);
            }
        });
        // This is called after whenBoxShows is armed, because it does not return until the box is
        // closed.
        ShowingQtUi ui;
        const int answer = ui.showMessage("First line|second line", "Caption", c.icon, c.buttons,
                                          effectiveDefault(c.buttons, c.defaultButton));
        EXPECT_EQ(answer, c.answer);
        // Each "|" in the message text becomes a line break.
        EXPECT_EQ(text, "First line\nsecond line");
        EXPECT_EQ(title, "Caption");
        // Each set bit must give exactly one button; for example, Abort|Retry|Ignore gives 3.
        EXPECT_EQ(buttonCount, __builtin_popcount(static_cast<unsigned>(c.buttons)));
        EXPECT_EQ(defaultButton, expectedDefault);
        // The four standard icons map to Qt's own icons; any other icon, here Application, must be
        // drawn as a custom pixmap.
        switch (c.icon) {
        case Icon::Question: EXPECT_EQ(icon, QMessageBox::Question); break;
        case Icon::RedCross: EXPECT_EQ(icon, QMessageBox::Critical); break;
        case Icon::Exclamation: EXPECT_EQ(icon, QMessageBox::Warning); break;
        case Icon::Information: EXPECT_EQ(icon, QMessageBox::Information); break;
        default: EXPECT_TRUE(customIcon); break;
        }
    }
}

TEST(QtUi, AWindowsPostedEventsWaitWhileAMessageBoxIsUp)
{
    QtUi qtUi;
    // Installs qtUi as the service returned by ui() for the rest of this test.
    UiOverride scoped(qtUi);
    WindowBase window("Waiting");
    window.show();
    // Lets the window finish appearing before the event is posted to it.
    test::settle();

    bool ran = false, ranWhileBoxUp = false;
    // Posted before the box opens, so the box's nested event loop has the chance to run it.
    postEvent(&window, [&] { ran = true; });
    whenBoxShows([&](QMessageBox& box) {
        // Give the event loop inside the box every chance to run the posted event.
        test::settle();
        // Read before the click, while the box is still up.
        ranWhileBoxUp = ran;
        box.button(QMessageBox::Ok)->click();
    });
    ui().message("Wait", "Waiting");
    EXPECT_FALSE(ranWhileBoxUp);
    // Once the box has closed, the held event must run within runUntil's wait.
    EXPECT_TRUE(test::runUntil([&] { return ran; }));
    window.closeWindow();
}

TEST(QtUi, FilterPairsBecomeQtFilters)
{
    // Each description-and-pattern pair becomes "description (pattern)"; a ";" inside a pattern
    // becomes a space, and pairs are joined with ";;".
    EXPECT_EQ(QtUi::qtFilter("All Files|*.*"), "All Files (*.*)");
    EXPECT_EQ(QtUi::qtFilter("JSON|*.json;*.JSON|All Files|*.*"),
              "JSON (*.json *.JSON);;All Files (*.*)");
    EXPECT_EQ(QtUi::qtFilter(""), "");
}

} // namespace
} // namespace kvt
