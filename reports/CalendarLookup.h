#pragma once
// The calendar picker: a small modal window showing one month as a grid of day buttons, which
// returns the date of the day the user presses (0 for Cancel or the close box). The month
// moves a year or a month at a time between January 1801 and December 2099 and stops there.
//
// Keyboard: the window opens with Cancel selected, so Enter alone cancels. Tab and the arrow
// keys reach the days; on a day, the arrow keys move a day or a week (into the next or previous
// month at its ends), Home and End go to the first and last day, and Enter or Space choose it.
// Page Up and Page Down show the previous and next month, with Ctrl the previous and next year.
// Escape closes the window as cancelled.
#include <array>
#include <cstdint>
#include <string>

#include "platform/ui/DialogFont.h"
#include "platform/ui/WindowBase.h"

class QButtonGroup;
class QLineEdit;
class QPushButton;

namespace kvt {

constexpr int kCalendarFirstYear = 1801;
constexpr int kCalendarLastYear = 2099;
constexpr int kCalendarButtons = 37;

struct YearMonth {
    int year = 0;
    int month = 0;  // 1..12
    friend bool operator==(const YearMonth&, const YearMonth&) = default;
};

enum class CalendarMove { PreviousYear, PreviousMonth, NextMonth, NextYear };

// The month a move button leads to; a move past January 1801 or December 2099 stays where it is.
YearMonth calendarMoved(YearMonth shown, CalendarMove move);
// "July - 2020".
std::string calendarTitle(YearMonth shown);
// The grid position of the month's 1st (1 = Sunday ... 7 = Saturday).
int calendarFirstWeekday(YearMonth shown);
int calendarDaysInMonth(YearMonth shown);
// The text of each day button: its day number, or blank where the month has no day.
std::array<std::string, kCalendarButtons> calendarDayTexts(YearMonth shown);

class CalendarWindow : public WindowBase {
public:
    // `date` is the day number to open at; 0 opens at today.
    explicit CalendarWindow(std::int32_t date);

    // The chosen date; 0 until a day is pressed.
    std::int32_t chosenDate() const { return result_; }
    YearMonth shown() const { return shown_; }
    const DialogFont& dialogFont() const { return font_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void redraw();
    void moveMonth(CalendarMove move);
    void dayPressed(int button);
    // Puts the focus on day `day` of the shown month, moving to another month when it lies
    // outside this one (and the limits allow).
    void focusDay(int day);
    int focusedDay() const;
    bool navigationKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers);

    DialogFont font_;
    int day_ = 1;  // D: the day of the starting date, kept while moving between months
    YearMonth shown_;
    int firstWeekday_ = 1;
    int marked_ = 0;  // K: the button drawn in red, 0 when none
    std::int32_t result_ = 0;
    bool placed_ = false;

    QLineEdit* title_ = nullptr;
    QButtonGroup* days_ = nullptr;
    std::array<QPushButton*, kCalendarButtons> dayButtons_{};
    QPushButton* cancel_ = nullptr;
};

// Opens the calendar at `date` (0: today) and returns the chosen date, or 0. `flag` is not read.
std::int32_t CalendarLookup(std::int32_t date, std::int32_t flag);

} // namespace kvt
