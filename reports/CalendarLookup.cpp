/*
 * Lets the user pick a date from a month calendar. The free functions work on a YearMonth alone:
 * calendarMoved steps the month or year between kCalendarFirstYear and kCalendarLastYear, and the
 * others give the title, the button of day 1, the month's length and every button's text.
 * CalendarWindow builds its controls once, then redraw writes those texts into the day buttons and
 * marks day_ in red. Move buttons, day clicks and navigation keys all pass through moveMonth,
 * dayPressed and focusDay. CalendarLookup runs the window modally and returns chosenDate; Cancel
 * sets result_ to 0.
 */
#include "reports/CalendarLookup.h"

#include "platform/dates/Clock.h"
#include "platform/dates/Dates.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace kvt {
namespace {

// Sizes and places in dialog units.
constexpr int kWidth = 130;
constexpr int kHeight = 104;
constexpr int kGridLeft = 3;
constexpr int kGridTop = 28;
// Each day button is 2 units narrower and 1 unit shorter than its 18 by 12 cell, which leaves a
// gap between neighbours.
constexpr int kColumnPitch = 18;
constexpr int kRowPitch = 12;
constexpr int kDayWidth = 16;
constexpr int kDayHeight = 11;
constexpr int kPlaceX = 100;
constexpr int kPlaceY = 100;

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

const char* const kWeekdayHeading = "Su   Mo   Tu   We   Th   Fr   Sa";

const QColor kMarkColor(255, 0, 0);    // 255 in the window layer's 0xBBGGRR form
const QColor kDayColor(0, 0, 0);
const QColor kHeadingColor(0xC0, 0xC0, 0xC0);

std::int32_t firstOf(YearMonth m)
{
    // The day number of the first of the shown month, the base for the weekday offset.
    return dates::dayFromMdy(m.month, 1, m.year);
}

// The background picture ".\back2.jpg", drawn by the program: a panel behind every control.
class BackgroundPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The gradient runs from dark at the top to light by 30% of the height.
        QLinearGradient shade(0, 0, 0, height());
        shade.setColorAt(0, QColor(0x3c, 0x5a, 0x82));
        shade.setColorAt(0.22, QColor(0x6f, 0x8f, 0xb6));
        shade.setColorAt(0.3, QColor(0xe8, 0xee, 0xf5));
        shade.setColorAt(1, QColor(0xd2, 0xdd, 0xea));
        p.fillRect(rect(), shade);
    }
};

// The weekday heading: one text, each of its seven names drawn over the column of its days.
class WeekdayHeading : public QLabel {
public:
    WeekdayHeading(const QString& text, int columnPitch, int columnWidth, QWidget* parent)
        : QLabel(text, parent), pitch_(columnPitch), width_(columnWidth)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        // Splitting at spaces yields seven names. Name i is centred in a box at i times the button
        // pitch, so it sits over its column of days.
        const QStringList names = text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int i = 0; i < names.size(); ++i)
            p.drawText(QRect(i * pitch_, 0, width_, height()), Qt::AlignCenter, names[i]);
    }

private:
    int pitch_;
    int width_;
};

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, const QRect& place)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(place);
    return button;
}

void setTextColor(QWidget* widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

} // namespace

YearMonth calendarMoved(YearMonth shown, CalendarMove move)
{
    switch (move) {
    case CalendarMove::PreviousYear:
        // Year moves keep the month and stop at the limits: at kCalendarFirstYear, PreviousYear
        // changes nothing.
        shown.year = std::max(shown.year - 1, kCalendarFirstYear);
        break;
    case CalendarMove::NextYear:
        shown.year = std::min(shown.year + 1, kCalendarLastYear);
        break;
    case CalendarMove::PreviousMonth:
        // Month 1 goes to month 12 of the previous year, unless that year is below the limit; then
        // nothing changes.
        if (shown.month > 1)
            --shown.month;
        else if (shown.year > kCalendarFirstYear)
            shown = {shown.year - 1, 12};
        break;
    case CalendarMove::NextMonth:
        if (shown.month < 12)
            ++shown.month;
        else if (shown.year < kCalendarLastYear)
            shown = {shown.year + 1, 1};
        break;
    }
    return shown;
}

std::string calendarTitle(YearMonth shown)
{
    return std::string(kMonthNames[shown.month - 1]) + " - " + std::to_string(shown.year);
}

int calendarFirstWeekday(YearMonth shown)
{
    // For a non-negative day number this yields 1 to 7, the number of the first-row button that
    // holds day 1.
    return firstOf(shown) % 7 + 1;
}

int calendarDaysInMonth(YearMonth shown)
{
    switch (shown.month) {
    case 2:
        // February has 29 days when the day after the 28th still counts as the 29th.
        return dates::ymdFromDay(dates::dayFromMdy(2, 28, shown.year) + 1).day == 29 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    default:
        return 31;
    }
}

std::array<std::string, kCalendarButtons> calendarDayTexts(YearMonth shown)
{
    std::array<std::string, kCalendarButtons> texts;
    const int first = calendarFirstWeekday(shown);
    // Day d goes to the button numbered first + d - 1. For example, first 3 puts day 1 on button 3
    // and day 31 on button 33; every other text stays empty.
    for (int d = 1; d <= calendarDaysInMonth(shown); ++d)
        texts[first + d - 2] = std::to_string(d);
    return texts;
}

CalendarWindow::CalendarWindow(std::int32_t date) : WindowBase("CalendarLookup"), font_("Verdana", 8)
{
    setFont(font_.font());
    setWindowTitle(QString());
    setFixedSize(font_.size(kWidth, kHeight));
    buildControls();

    if (date == 0)
        date = dates::today();
    const dates::Ymd start = dates::ymdFromDay(date);
    // day_ is the day marked in red; it stays the same when other months are shown.
    day_ = start.day;
    shown_ = {start.year, start.month};
    redraw();
}

void CalendarWindow::buildControls()
{
    // The panel is created first, so the controls made after it stack above it.
    auto* panel = new BackgroundPanel(this);
    panel->setObjectName(QStringLiteral("?PANEL1"));
    panel->setGeometry(rect());

    const struct {
        const char* name;
        const char* text;
        const char* tip;
        int x, width;
        CalendarMove move;
    } moves[] = {
        {"?PREVIOUSYEARBUTTON", "<<", "Previous Year", 3, 15, CalendarMove::PreviousYear},
        {"?PREVIOUSBUTTON", "<", "Previous Month", 19, 13, CalendarMove::PreviousMonth},
        {"?NEXTBUTTON", ">", "Next Month", 98, 13, CalendarMove::NextMonth},
        {"?NEXTYEARBUTTON", ">>", "Next Year", 112, 15, CalendarMove::NextYear},
    };
    QFont bold = font_.font();
    bold.setBold(true);
    for (const auto& m : moves) {
        QPushButton* button = makeButton(this, m.name, QString::fromLatin1(m.text), font_.rect(m.x, 3, m.width, 12));
        button->setToolTip(QString::fromLatin1(m.tip));
        const CalendarMove move = m.move;
        connect(button, &QPushButton::clicked, this, [this, move] { moveMonth(move); });
    }

    title_ = new QLineEdit(this);
    title_->setObjectName(QStringLiteral("?XMNTHYR"));
    title_->setGeometry(font_.rect(33, 3, 64, 12));
    title_->setFont(bold);
    title_->setMaxLength(16);
    title_->setAlignment(Qt::AlignCenter);
    title_->setReadOnly(true);
    title_->setFocusPolicy(Qt::NoFocus);

    auto* heading = new WeekdayHeading(QString::fromLatin1(kWeekdayHeading), font_.x(kColumnPitch),
                                       font_.x(kDayWidth), this);
    heading->setObjectName(QStringLiteral("?STRING1"));
    heading->setFont(bold);
    heading->setGeometry(font_.rect(kGridLeft, 17, 7 * kColumnPitch, 9));
    setTextColor(heading, QPalette::WindowText, kHeadingColor);

    auto* grid = new QWidget(this);
    grid->setObjectName(QStringLiteral("?AMONTH"));
    grid->setGeometry(font_.rect(kGridLeft, kGridTop, 7 * kColumnPitch, 6 * kRowPitch));
    days_ = new QButtonGroup(this);
    // Buttons are numbered 1 upward, 7 to a row. n is both the group id passed to dayPressed and
    // index n - 1 in dayButtons_.
    for (int n = 1; n <= kCalendarButtons; ++n) {
        const int row = (n - 1) / 7;
        const int column = (n - 1) % 7;
        const std::string name = "?AMONTH:RADIO" + std::to_string(n);
        QPushButton* button = makeButton(grid, name.c_str(), QString::number(n),
                                         font_.rect(column * kColumnPitch, row * kRowPitch, kDayWidth, kDayHeight));
        button->setFlat(true);
        days_->addButton(button, n);
        dayButtons_[std::size_t(n - 1)] = button;
    }
    connect(days_, &QButtonGroup::idClicked, this, [this](int n) { dayPressed(n); });

    // Cancel covers the cells of buttons 40 to 42 in the sixth row. No day lands there: the last
    // possible is day 31 with day 1 on button 7, which is button 37, so those cells are empty and
    // hidden.
    cancel_ = makeButton(this, "?CANCELBUTTON", QStringLiteral("Cancel"),
                         font_.rect(kGridLeft + 4 * kColumnPitch, kGridTop + 5 * kRowPitch, 3 * kColumnPitch - 2,
                                    kDayHeight));
    cancel_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        result_ = 0;
        closeWindow();
    });
}

void CalendarWindow::showEvent(QShowEvent* event)
{
    WindowBase::showEvent(event);
    // placed_ limits the move and the focus to the first show.
    if (placed_)
        return;
    placed_ = true;
    move(font_.x(kPlaceX), font_.y(kPlaceY));
    cancel_->setFocus();
}

void CalendarWindow::redraw()
{
    title_->setText(QString::fromStdString(calendarTitle(shown_)));
    firstWeekday_ = calendarFirstWeekday(shown_);
    const auto texts = calendarDayTexts(shown_);
    for (int n = 1; n <= kCalendarButtons; ++n) {
        QPushButton* button = dayButtons_[std::size_t(n - 1)];
        const std::string& text = texts[std::size_t(n - 1)];
        button->setText(QString::fromStdString(text));
        // Buttons 7 to 28 always hold a day, since day 1 is on button 7 at the latest and button
        // 28 holds at most day 28. So only the first six, and buttons from 29 on, can be empty and
        // are hidden.
        if (n <= 6 || n >= 29)
            button->setVisible(!text.empty());
    }
    // For example, first weekday 3 and day_ 15 give button 17.
    marked_ = firstWeekday_ + day_ - 1;
    setTextColor(dayButtons_[std::size_t(marked_ - 1)], QPalette::ButtonText, kMarkColor);
}

void CalendarWindow::moveMonth(CalendarMove move)
{
    // The old mark goes back to black first, because redraw only colours the new one.
    if (marked_ > 0)
        setTextColor(dayButtons_[std::size_t(marked_ - 1)], QPalette::ButtonText, kDayColor);
    shown_ = calendarMoved(shown_, move);
    redraw();
    update();
}

void CalendarWindow::dayPressed(int button)
{
    // With first 3, for example, button 1 gives day -1, which is ignored.
    const int day = button - firstWeekday_ + 1;
    // A cell without a day shows nothing and chooses nothing.
    if (day < 1 || day > calendarDaysInMonth(shown_))
        return;
    result_ = dates::dayFromMdy(shown_.month, day, shown_.year);
    closeWindow();
}

int CalendarWindow::focusedDay() const
{
    for (int n = 1; n <= kCalendarButtons; ++n)
        if (dayButtons_[std::size_t(n - 1)]->hasFocus())
            return n - firstWeekday_ + 1;
    // 0 means no day button has focus.
    return 0;
}

void CalendarWindow::focusDay(int day)
{
    const int days = calendarDaysInMonth(shown_);
    if (day < 1 || day > days) {
        const YearMonth before = shown_;
        // The out-of-month day is passed through dayFromMdy and back. target.day is the day
        // focused once the neighbouring month is shown.
        const std::int32_t date = dates::dayFromMdy(shown_.month, day, shown_.year);
        const dates::Ymd target = dates::ymdFromDay(date);
        moveMonth(day < 1 ? CalendarMove::PreviousMonth : CalendarMove::NextMonth);
        if (shown_ == before)
            return;  // at a limit: the focus stays
        day = target.day;
    }
    dayButtons_[std::size_t(firstWeekday_ + day - 2)]->setFocus(Qt::OtherFocusReason);
}

bool CalendarWindow::navigationKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers & Qt::ControlModifier;
    // PageUp and PageDown work from any control, and Ctrl makes them move a year. A focused day is
    // clipped to the new month's length, so day 31 becomes 30.
    if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        const int day = focusedDay();
        moveMonth(key == Qt::Key_PageUp ? (ctrl ? CalendarMove::PreviousYear : CalendarMove::PreviousMonth)
                                   : (ctrl ? CalendarMove::NextYear : CalendarMove::NextMonth));
        if (day > 0)
            focusDay(std::min(day, calendarDaysInMonth(shown_)));
        return true;
    }
    const int day = focusedDay();
    if (day == 0 || !qobject_cast<QPushButton*>(target))
        return false;
    switch (key) {
    case Qt::Key_Left: focusDay(day - 1); return true;
    case Qt::Key_Right: focusDay(day + 1); return true;
    case Qt::Key_Up: focusDay(day - 7); return true;
    case Qt::Key_Down: focusDay(day + 7); return true;
    case Qt::Key_Home: focusDay(1); return true;
    case Qt::Key_End: focusDay(calendarDaysInMonth(shown_)); return true;
    default: return false;
    }
}

bool CalendarWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Keys are handled only while this window is active and only for its own widgets; unhandled
    // keys go on to WindowBase.
    if (event->type() == QEvent::KeyPress && this == active()) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        if (widget && widget->window() == this && navigationKey(widget, key->key(), key->modifiers()))
            return true;
    }
    return WindowBase::eventFilter(watched, event);
}

std::int32_t CalendarLookup(std::int32_t date, std::int32_t /*flag*/)
{
    CalendarWindow window(date);
    window.runModal();
    return window.chosenDate();
}

} // namespace kvt
