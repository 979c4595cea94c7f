// The calendar picker: the months it draws, where it stops, what it returns, and how it looks,
// driven through the scripted UI and the keyboard on real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <string>

#include "platform/dates/Clock.h"
#include "platform/dates/Dates.h"
#include "reports/CalendarLookup.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/fixtures/TempDir.h"

using namespace kvt;

namespace {

// Puts the arguments in the month, day, year order that dates::dayFromMdy takes, so the cases
// below can read as year, month, day.
std::int32_t day(int year, int month, int d) { return dates::dayFromMdy(month, d, year); }

const QColor kRed(255, 0, 0);

// Day buttons are found by object name, numbered from 1 to kCalendarButtons; a missing name gives
// null, and the callers dereference the result without checking.
QPushButton* dayButton(const QWidget& window, int n)
{
    return window.findChild<QPushButton*>(QString("?AMONTH:RADIO%1").arg(n));
}

QColor colorOf(const QPushButton* button) { return button->palette().color(QPalette::ButtonText); }

// The buttons that show a number, as "first-last"; the rest must be hidden and blank.
std::string shownButtons(const QWidget& window)
{
    // first stays 0 until a numbered button is met, so a grid with no numbers gives "0-0".
    int first = 0, last = 0;
    for (int n = 1; n <= kCalendarButtons; ++n) {
        const QPushButton* b = dayButton(window, n);
        if (b->isHidden() || b->text().isEmpty()) {
            // Buttons 7 to 28 hold a day in every month: day 1 falls on one of buttons 1 to 7, and
            // every month has at least 28 days. A blank cell there fails. Elsewhere, a blank cell
            // must also be hidden.
            EXPECT_TRUE(b->text().isEmpty() && (n >= 7 && n <= 28 ? false : b->isHidden())) << n;
            continue;
        }
        // Numbers must run on without a gap from the first shown button. For July 2020, which
        // starts on button 4, button 18 must read 15.
        EXPECT_EQ(b->text().toInt(), first ? n - first + 1 : 1) << n;
        if (!first)
            first = n;
        last = n;
    }
    return std::to_string(first) + "-" + std::to_string(last);
}

TEST(CalendarMonths, EachMonthFillsItsButtonsFromItsFirstWeekday)
{
    struct Case {
        YearMonth month;
        int firstWeekday, days;
    };
    const Case cases[] = {
        {{2020, 2}, 7, 29},   // leap year
        {{2019, 2}, 6, 28},
        {{2000, 2}, 3, 29},   // a leap year although a hundredth
        {{1900, 2}, 5, 28},   // a hundredth, not a leap year
        {{2020, 8}, 7, 31},   // 1st a Saturday, 31 days: buttons 7 to 37
        {{2015, 2}, 1, 28},   // 1st a Sunday, 28 days: buttons 1 to 28
        {{2021, 4}, 5, 30},
        {{1801, 1}, 5, 31},
        {{2099, 12}, 3, 31},
    };
    for (const Case& c : cases) {
        const std::string what = calendarTitle(c.month);
        // A first weekday of 1 means the 1st falls on Sunday, the first column.
        EXPECT_EQ(calendarFirstWeekday(c.month), c.firstWeekday) << what;
        EXPECT_EQ(calendarDaysInMonth(c.month), c.days) << what;
        const auto texts = calendarDayTexts(c.month);
        for (int n = 1; n <= kCalendarButtons; ++n) {
            // A button's day is its number less the first weekday plus one. For August 2020, which
            // starts on weekday 7, button 7 is day 1 and button 37 is day 31. Any cell outside 1
            // to the month's length must be blank.
            const int d = n - c.firstWeekday + 1;
            EXPECT_EQ(texts[std::size_t(n - 1)], d >= 1 && d <= c.days ? std::to_string(d) : "") << what << " " << n;
        }
    }
    EXPECT_EQ(calendarTitle({2020, 7}), "July - 2020");
    EXPECT_EQ(calendarTitle({2099, 9}), "September - 2099");
}

TEST(CalendarMonths, MovesStopAtJanuary1801AndDecember2099)
{
    struct Case {
        YearMonth from;
        CalendarMove move;
        YearMonth to;
    };
    const Case cases[] = {
        {{2020, 1}, CalendarMove::PreviousMonth, {2019, 12}},
        {{2019, 12}, CalendarMove::NextMonth, {2020, 1}},
        {{2020, 7}, CalendarMove::PreviousYear, {2019, 7}},
        {{2020, 7}, CalendarMove::NextYear, {2021, 7}},
        {{1801, 1}, CalendarMove::PreviousMonth, {1801, 1}},  // not December 1801
        {{1801, 2}, CalendarMove::PreviousMonth, {1801, 1}},
        {{1801, 6}, CalendarMove::PreviousYear, {1801, 6}},
        {{1802, 1}, CalendarMove::PreviousMonth, {1801, 12}},
        {{2099, 12}, CalendarMove::NextMonth, {2099, 12}},    // not January 2099
        {{2099, 3}, CalendarMove::NextYear, {2099, 3}},
        {{2098, 12}, CalendarMove::NextMonth, {2099, 1}},
    };
    // A move that would leave January 1801 to December 2099 keeps the month unchanged rather than
    // stopping at the limit. PreviousYear from June 1801 stays on June 1801 and does not go to
    // January.
    for (const Case& c : cases) {
        const YearMonth to = calendarMoved(c.from, c.move);
        EXPECT_EQ(to, c.to) << calendarTitle(c.from) << " move " << int(c.move) << " gave " << calendarTitle(to);
    }
}

class CalendarWindowTest : public ::testing::Test {
protected:
    // Fixing "today" at 15 July 2020 makes the opening month and the red day the same on every
    // run. TearDown gives the real clock back so later tests are not affected.
    void SetUp() override { Clock::instance().fixLocal({day(2020, 7, 15), dates::timeFromHms(10, 0, 0)}); }
    void TearDown() override { Clock::instance().useSystemClock(); }
};

TEST_F(CalendarWindowTest, OpensOnTodayWithTodayInRedAndReturnsThePressedDay)
{
    struct Case {
        const char* script;
        std::int32_t date;
    };
    const Case cases[] = {
        {"press ?AMONTH:RADIO18\n", day(2020, 7, 15)},
        {"press ?AMONTH:RADIO7\n", day(2020, 7, 4)},
        {"press ?NEXTBUTTON\npress ?AMONTH:RADIO7\n", day(2020, 8, 1)},
        {"press ?PREVIOUSYEARBUTTON\npress ?PREVIOUSBUTTON\npress ?AMONTH:RADIO36\n", day(2019, 6, 30)},
        {"press ?NEXTYEARBUTTON\npress ?AMONTH:RADIO5\n", day(2021, 7, 1)},
        // A cell without a day chooses nothing.
        {"press ?AMONTH:RADIO1\npress ?AMONTH:RADIO36\npress ?CANCELBUTTON\n", 0},
        {"close\n", 0},
    };
    // Every case opens a new window on today's month, with today on button 18 (18 - 4 + 1 = 15).
    // Opening it on 0 means opening it on today.
    for (const Case& c : cases) {
        test::ScriptedSession session(c.script);
        CalendarWindow window(0);
        EXPECT_EQ(window.findChild<QLineEdit*>("?XMNTHYR")->text(), "July - 2020");
        EXPECT_EQ(shownButtons(window), "4-34");
        EXPECT_EQ(colorOf(dayButton(window, 18)), kRed);
        EXPECT_NE(colorOf(dayButton(window, 17)), kRed);
        // The checks above look at the window as it opens. Those below look at it after the script
        // has run to its end.
        window.runModal();
        EXPECT_EQ(window.chosenDate(), c.date) << c.script;
        EXPECT_TRUE(session.failures.empty()) << c.script << session.failures.front();
        EXPECT_TRUE(session.ui.finish()) << c.script;
    }
    // CalendarLookup runs the same window itself and returns the pressed day: button 20 is 20 - 4
    // + 1 = 17 July.
    test::ScriptedSession session("press ?AMONTH:RADIO20\n");
    EXPECT_EQ(CalendarLookup(0, 1), day(2020, 7, 17));
    EXPECT_TRUE(session.failures.empty());
}

TEST_F(CalendarWindowTest, MovesRedrawTheGridAndCarryTheMarkToTheSameDay)
{
    test::ScriptedSession session("press ?NEXTBUTTON\npress ?PREVIOUSBUTTON\npress ?PREVIOUSBUTTON\n"
                                  "press ?CANCELBUTTON\n");
    // January 2020 starts on weekday 4, so its 31st sits on button 34 and is marked red.
    CalendarWindow window(day(2020, 1, 31));
    EXPECT_EQ(shownButtons(window), "4-34");
    EXPECT_EQ(colorOf(dayButton(window, 34)), kRed);
    // This lambda is connected after the window was built, so Qt runs it after any clicked slot
    // the window connected earlier. It therefore sees the redrawn February. February 2020 starts
    // on weekday 7 and has 29 days, which gives buttons 7 to 35.
    QObject::connect(window.findChild<QPushButton*>("?NEXTBUTTON"), &QPushButton::clicked, [&] {
        // February 2020 has no 31st: its cell is hidden, and no day that shows is red.
        EXPECT_EQ(window.findChild<QLineEdit*>("?XMNTHYR")->text(), "February - 2020");
        EXPECT_EQ(shownButtons(window), "7-35");
        for (int n = 1; n <= kCalendarButtons; ++n) {
            if (!dayButton(window, n)->isHidden()) {
                EXPECT_NE(colorOf(dayButton(window, n)), kRed) << n;
            }
        }
    });
    window.runModal();
    // Next, then Previous twice, goes from January 2020 to February 2020, back to January, then to
    // December 2019.
    EXPECT_EQ(window.shown(), (YearMonth{2019, 12}));
    EXPECT_EQ(colorOf(dayButton(window, 1 + 30)), kRed);  // 1 December 2019 was a Sunday
    // Button 34 is now blank, and the red it had for 31 January must be reset to black.
    EXPECT_EQ(colorOf(dayButton(window, 34)), QColor(0, 0, 0));
    EXPECT_TRUE(session.failures.empty()) << session.failures.front();
}

TEST_F(CalendarWindowTest, TheMoveButtonsStopAtTheYearLimits)
{
    struct Case {
        std::int32_t opened;
        const char* script;
        const char* title;
    };
    const Case cases[] = {
        {day(1801, 1, 10), "press ?PREVIOUSBUTTON\n", "January - 1801"},
        {day(1801, 1, 10), "press ?PREVIOUSYEARBUTTON\n", "January - 1801"},
        {day(2099, 12, 10), "press ?NEXTBUTTON\n", "December - 2099"},
        {day(2099, 12, 10), "press ?NEXTYEARBUTTON\n", "December - 2099"},
    };
    for (const Case& c : cases) {
        // Cancel is appended so that runModal returns after the move has been tried.
        test::ScriptedSession session(std::string(c.script) + "press ?CANCELBUTTON\n");
        CalendarWindow window(c.opened);
        window.runModal();
        EXPECT_EQ(window.findChild<QLineEdit*>("?XMNTHYR")->text(), c.title) << c.script;
        EXPECT_TRUE(session.failures.empty()) << c.script;
    }
}

TEST_F(CalendarWindowTest, IsAnUntitledWindowOfFixedSizeAndPlaceWithFlatDaysAndTips)
{
    const TempDir folder;
    const std::filesystem::path picture = folder / "calendar.png";
    // The "picture" script line saves an image of the window. Its size is checked against the
    // window's size at the end.
    test::ScriptedSession session("picture " + picture.string() + "\npress ?CANCELBUTTON\n");
    CalendarWindow window(0);
    EXPECT_EQ(window.windowTitle(), "");
    // Size and position are given in dialog-font units, so both scale with the font.
    EXPECT_EQ(window.size(), window.dialogFont().size(130, 104));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const struct {
        const char* name;
        const char* text;
        const char* tip;
    } moves[] = {{"?PREVIOUSYEARBUTTON", "<<", "Previous Year"},
                 {"?PREVIOUSBUTTON", "<", "Previous Month"},
                 {"?NEXTBUTTON", ">", "Next Month"},
                 {"?NEXTYEARBUTTON", ">>", "Next Year"}};
    for (const auto& m : moves) {
        const auto* button = window.findChild<QPushButton*>(m.name);
        ASSERT_NE(button, nullptr) << m.name;
        EXPECT_EQ(button->text(), m.text);
        EXPECT_EQ(button->toolTip(), m.tip);
    }
    const auto* heading = window.findChild<QWidget*>("?STRING1");
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->property("text").toString(), "Su   Mo   Tu   We   Th   Fr   Sa");
    EXPECT_EQ(heading->palette().color(QPalette::WindowText), QColor(0xC0, 0xC0, 0xC0));
    for (int n = 1; n <= kCalendarButtons; ++n)
        EXPECT_TRUE(dayButton(window, n)->isFlat()) << n;
    const auto* cancel = window.findChild<QPushButton*>("?CANCELBUTTON");
    // Cancel being the default is why Enter, pressed at once in the keyboard test, cancels.
    EXPECT_TRUE(cancel->isDefault());
    window.runModal();
    EXPECT_EQ(window.pos(), QPoint(window.dialogFont().x(100), window.dialogFont().y(100)));
    EXPECT_TRUE(session.failures.empty()) << session.failures.front();
    const QImage image(QString::fromStdString(picture.string()));
    EXPECT_EQ(image.size(), window.size());
}

// Keys go to the window as a user's would: Enter on the selected Cancel, the arrows, Home and
// End among the days, Page Up and Page Down (with Ctrl, a year) between months.
TEST_F(CalendarWindowTest, TheKeyboardMovesAmongTheDaysAndChoosesOne)
{
    struct Case {
        const char* what;
        std::int32_t opened;
        int focus;  // the day button given the focus first; 0: none (Cancel keeps it)
        std::vector<std::pair<int, Qt::KeyboardModifiers>> keys;
        std::int32_t date;
    };
    const auto key = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) { return std::make_pair(k, m); };
    // Arrows move one cell and Up or Down one week. From button 18 (15 July), Right then Down
    // reaches 23 July. From button 34 (31 July), Right crosses into 1 August. From button 6 (3
    // July), Up reaches 26 June. Page Down from 31 January clips to 29 February.
    const Case cases[] = {
        {"Enter at once is Cancel", 0, 0, {key(Qt::Key_Return)}, 0},
        {"Escape", 0, 18, {key(Qt::Key_Right), key(Qt::Key_Escape)}, 0},
        {"a day right and a week down", 0, 18, {key(Qt::Key_Right), key(Qt::Key_Down), key(Qt::Key_Return)},
         day(2020, 7, 23)},
        {"left and up", 0, 18, {key(Qt::Key_Left), key(Qt::Key_Up), key(Qt::Key_Space)}, day(2020, 7, 7)},
        {"past the month's end into the next", 0, 34, {key(Qt::Key_Right), key(Qt::Key_Return)}, day(2020, 8, 1)},
        {"a week back from the 3rd", 0, 6, {key(Qt::Key_Up), key(Qt::Key_Return)}, day(2020, 6, 26)},
        {"Home and End", 0, 18, {key(Qt::Key_End), key(Qt::Key_Return)}, day(2020, 7, 31)},
        {"Page Down keeps the day, cut to the month", day(2020, 1, 31), 34,
         {key(Qt::Key_PageDown), key(Qt::Key_Return)}, day(2020, 2, 29)},
        {"Ctrl+Page Up is a year back", 0, 18, {key(Qt::Key_PageUp, Qt::ControlModifier), key(Qt::Key_Return)},
         day(2019, 7, 15)},
        {"not before 1 January 1801", day(1801, 1, 1), 5, {key(Qt::Key_Left), key(Qt::Key_Return)}, day(1801, 1, 1)},
    };
    for (const Case& c : cases) {
        // The empty script leaves input to QTest, which sends real key events.
        test::ScriptedSession session("");
        CalendarWindow window(c.opened);
        window.show();
        window.activateWindow();
        // Key events reach the focused widget only once the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window)) << c.what;
        if (c.focus)
            dayButton(window, c.focus)->setFocus();
        for (const auto& [k, modifiers] : c.keys) {
            QWidget* focus = QApplication::focusWidget();
            // Once a key has closed the window, the remaining keys are not sent.
            if (window.state() == WindowBase::State::Open)
                QTest::keyClick(focus ? focus : &window, Qt::Key(k), modifiers);
        }
        EXPECT_EQ(window.state(), WindowBase::State::Closed) << c.what;
        EXPECT_EQ(window.chosenDate(), c.date) << c.what << ": " << dates::ymdFromDay(window.chosenDate()).day;
        // The chosen date has already been read, so this only makes sure the window is closed
        // before the next case.
        window.closeWindow(WindowBase::Result::Cancelled);
    }
}

} // namespace
