// The ETP window on the offscreen platform: the controls of the testing page, the period
// controls and the calendar drop-downs, and tagging with its colours.
#include "reports/Emp_ETP.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <regex>
#include <string>

#include "reports/EtpList.h"
#include "tests/platform/ui/ListColumns.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/reports/EtpCompany.h"

namespace kvt::testing {
namespace {

// Uses the ETP company unchanged; each test makes its own EtpWindow inside a ScriptedSession that
// plays and checks the dialog steps.
class EtpWindowTest : public EtpCompanyFixture {};

TEST_F(EtpWindowTest, EveryControlOfTheTestingPageIsInTheWindowAsItsKind)
{
    // The table of Emp_ETP controls starts at the line beginning "| `Emp_ETP` (" and ends at the
    // first empty line after it.
    std::ifstream file(std::filesystem::path(KVT_SOURCE_DIR) / "docs" / "testing.md");
    test::ScriptedSession session("");
    EtpWindow window;
    // Group 1 takes the first control name in backticks, group 2 an optional second name after ",
    // ", and group 3 the kind written in lower-case words in the next column.
    const std::regex row(R"(^\| [^|]*\| `([^`]+)`(?:, `([^`]+)`)? \| ([a-z ]+) \|)");
    bool inTable = false;
    int checked = 0;
    for (std::string line; std::getline(file, line);) {
        // The start is checked before the empty-line test, so empty lines above the table are
        // skipped instead of ending the loop.
        if (line.rfind("| `Emp_ETP` (", 0) == 0) inTable = true;
        if (!inTable) continue;
        if (line.empty()) break;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(line, m, row)) << line;
        for (int i : {1, 2}) {
            if (!m[i].matched) continue;
            QWidget* control = window.findChild<QWidget*>(QString::fromStdString(m[i].str()));
            ASSERT_NE(control, nullptr) << m[i].str();
            const std::string kind = m[3].str();
            // "button" and "buttons" both need a QAbstractButton; a kind word outside these five
            // fits nothing and fails.
            const bool fits = (kind == "button" && qobject_cast<QAbstractButton*>(control)) ||
                              (kind == "buttons" && qobject_cast<QAbstractButton*>(control)) ||
                              (kind == "drop list" && qobject_cast<QComboBox*>(control)) ||
                              (kind == "entries" && qobject_cast<QLineEdit*>(control)) ||
                              (kind == "list" && qobject_cast<QAbstractItemView*>(control));
            EXPECT_TRUE(fits) << m[i].str() << " is not a " << kind;
            ++checked;
        }
    }
    // A missing file, or a table that is never found, leaves nothing checked and fails here
    // instead of passing silently.
    EXPECT_GE(checked, 10);
}

TEST_F(EtpWindowTest, EveryColumnHoldsItsHeadingAndItsValuesInOneMoneyFormat)
{
    test::ScriptedSession session("");
    EtpWindow window;
    auto* list = window.list();
    QAbstractItemModel* rows = list->model();
    ASSERT_GT(rows->rowCount(), 0);
    EXPECT_EQ(test::cutColumns(*list, *list->horizontalHeader()), std::vector<std::string>{});
    // Every amount column shows whole cents with thousands marks, so decimal points line up; an
    // amount the pay does not hold stays blank.
    const std::regex money(R"((-?\d{1,3}(,\d{3})*\.\d\d)?)");
    for (int c = 0; c < rows->columnCount(); ++c) {
        // Only visible columns whose first cell is aligned right and vertically centred count as
        // amount columns; row 0's alignment decides for the whole column.
        if (list->isColumnHidden(c) || rows->index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>() !=
                                           (Qt::AlignRight | Qt::AlignVCenter))
            continue;
        for (int r = 0; r < rows->rowCount(); ++r) {
            const std::string shown = rows->index(r, c).data().toString().toStdString();
            EXPECT_TRUE(std::regex_match(shown, money)) << "row " << r + 1 << " column " << c + 1 << ": " << shown;
        }
    }
}

TEST_F(EtpWindowTest, CustomPeriodMovesToTheFirstEtpYearAndTheCalendarsCancelKeepsTheDate)
{
    // The calendar opens on the clock's month, August 2024, whose 1st is a Thursday: cell 19 is the
    // 15th.
    test::ScriptedSession session("choose ?LOC:REPORTCYCLE \"Custom\"\n"
                                  "answer \"Invalid Date\" Ok\n"
                                  "press ?STARTDATE\n"
                                  "press ?AMONTH:RADIO19\n"
                                  "press ?ENDDATE\n"
                                  "press ?CANCELBUTTON\n"
                                  "press ?EXIT\n");
    EtpWindow window;
    // Before it runs, the window shows GROUP1 disabled, the start-date button enabled, the start
    // as " 1 JUL 2024" and four listed rows.
    EXPECT_FALSE(window.findChild<QWidget*>("?GROUP1")->isEnabled());
    EXPECT_TRUE(window.findChild<QWidget*>("?STARTDATE")->isEnabled());
    EXPECT_EQ(window.findChild<QLineEdit*>("?GLO:STARTDATE")->text(), " 1 JUL 2024");
    EXPECT_EQ(QD.records(), 4u);
    window.runModal();
    EXPECT_TRUE(session.ui.finish()) << session.failures.front();
    EXPECT_TRUE(window.findChild<QWidget*>("?GROUP2")->isEnabled());
    EXPECT_EQ(PeriodName.clip(), "Custom");
    // The end's Cancel keeps the end the Custom period set.
    EXPECT_EQ(GLO.STARTDATE.clip(), std::to_string(dates::dayFromMdy(8, 15, 2024)));
    EXPECT_EQ(GLO.ENDDATE.clip(), std::to_string(dates::dayFromMdy(6, 30, 2008)));
    EXPECT_EQ(QD.records(), 0u);
}

// With "All" the dates run from 1980 to beyond 2070; both calendars still open on the clock's month.
TEST_F(EtpWindowTest, TheCalendarsOpenOnTheClocksMonthWhateverTheDates)
{
    // Cell 19 gives 15 and cell 20 gives 16 August 2024 although "All" runs from 1980, so both
    // calendars open on the clock's month.
    test::ScriptedSession session("choose ?LOC:REPORTCYCLE \"All\"\n"
                                  "press ?STARTDATE\n"
                                  "press ?AMONTH:RADIO19\n"
                                  "press ?ENDDATE\n"
                                  "press ?AMONTH:RADIO20\n"
                                  "press ?EXIT\n");
    EtpWindow window;
    window.runModal();
    EXPECT_TRUE(session.ui.finish()) << session.failures.front();
    EXPECT_EQ(GLO.STARTDATE.clip(), std::to_string(dates::dayFromMdy(8, 15, 2024)));
    EXPECT_EQ(GLO.ENDDATE.clip(), std::to_string(dates::dayFromMdy(8, 16, 2024)));
}

TEST_F(EtpWindowTest, TaggingOnlyInTheCustomSelectionWithItsColours)
{
    test::ScriptedSession session("");
    EtpWindow window;
    auto* selection = window.findChild<QComboBox*>("?LOC:EMPSTATUS");
    // Emits activated by hand, because Qt sends activated only on a user's choice and not when
    // setCurrentText changes the text.
    auto choose = [&](const char* text) {
        selection->setCurrentText(QString::fromLatin1(text));
        emit selection->activated(selection->currentIndex());
    };
    // Makes the view's row current, tags it and returns QD's tag and four name colours for it; QD
    // positions start at 1, hence row + 1.
    auto tagRow = [&](int row) {
        window.list()->setCurrentIndex(window.list()->model()->index(row, 0));
        window.tagCurrentRow();
        const QDRow r = QD.row(static_cast<std::size_t>(row) + 1);
        return std::vector<std::int32_t>{r.TAG, r.NAME_NORMALFG, r.NAME_NORMALBG, r.NAME_SELECTEDFG,
                                         r.NAME_SELECTEDBG};
    };
    using Colours = std::vector<std::int32_t>;
    EXPECT_EQ(tagRow(1), (Colours{0, 0, 0xFFFFFF, 0, 0xFFFF00})) << "tagging in the All selection does nothing";
    choose("Custom");
    EXPECT_EQ(window.list()->toolTip().toStdString(),
              "To select only one or more employees for printing, tag them.\r\n"
              "Right Mouse Click the highlighted person to \"tag\" someone for printing.\r\n");
    // Under Custom, one tag sets TAG to 1 and changes all four colours; tagging the same row again
    // clears it.
    EXPECT_EQ(tagRow(1), (Colours{1, 0x008000, 0x00FF00, 0x008000, 0x00FF00}));
    // Untagged again, the name is black on white, and black on blue when selected.
    EXPECT_EQ(tagRow(1), (Colours{0, 0, 0xFFFFFF, 0, 0xFF8000}));
    // Leaving Custom clears the list's tooltip and keeps all four rows.
    choose("Terminated");
    EXPECT_TRUE(window.list()->toolTip().isEmpty());
    EXPECT_EQ(QD.records(), 4u);  // the selection filters nothing
}

// F1 opens the window's help topic, and the tool bar's Help button does what F1 does.
TEST_F(EtpWindowTest, F1AndTheHelpButtonOpenTheWindowsTopic)
{
    test::ScriptedSession session("");
    EtpWindow window;
    window.show();
    window.activateWindow();
    // Waits until the shown window is active, so the F1 key event goes to it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_F1);
    window.findChild<QAbstractButton*>("?HELP")->click();
    std::vector<std::string> help;
    // Only the "HELP " lines of the session log count; F1 and the button each add one with the
    // same topic.
    for (const std::string& line : session.ui.log())
        if (line.rfind("HELP ", 0) == 0) help.push_back(line);
    EXPECT_EQ(help, (std::vector<std::string>{"HELP topic=\"~ETP_PaymentSummaries\"", "HELP topic=\"~ETP_PaymentSummaries\""}));
    window.closeWindow();
}

} // namespace
} // namespace kvt::testing
