// The payment-summary window on the offscreen platform: the list's columns and title by report
// name, tagging with its colours, the Custom selection's hint, the period controls and the
// calendar drop buttons.
#include "reports/P2.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include <QComboBox>
#include <QHeaderView>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QToolButton>

#include "data/Globals.h"
#include "reports/PaymentSummaryList.h"
#include "tests/platform/ui/ListColumns.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/reports/LabourHireCompany.h"
#include "tests/reports/PaymentSummaryCompany.h"

namespace kvt::testing {
namespace {

// Fixture over the labour-hire company: the base fixture resets the globals and queues and fixes
// the clock, then useCompany builds the company and collects its figures, so each test only has to
// choose a report name and open its window.
class P2Window : public PaymentSummaryCompany {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, because useCompany builds on the reset globals and the
        // clock fixed at 10 August 2024.
        PaymentSummaryCompany::SetUp();
        // useCompany leaves GLO.REPORTNAME at the INB window report and EmployeeSelection at ALL;
        // a test that wants another report sets GLO.REPORTNAME before it builds its window.
        useCompany(kLabourHireCompany, "Payment Summary -INB: Window");
        FreeAllQueues();  // the window collects for itself
    }
    // Gives the shown columns as 1-based numbers, the way the case tables write them: a shown
    // column at index 0 is reported as 1. Only the first 33 columns are looked at.
    static std::vector<int> visibleColumns(const PaymentSummaryWindow& window)
    {
        std::vector<int> shown;
        for (int c = 0; c < 33; ++c)
            if (!window.list()->isColumnHidden(c)) shown.push_back(c + 1);
        return shown;
    }
};

TEST_F(P2Window, ColumnsAndTitleFollowTheReportName)
{
    struct Case {
        const char* report;
        const char* title;
        std::vector<int> columns;
    };
    // Both INB names give the same title and the same 20 columns; the labour-hire report gives its
    // own title and 12 columns, one of them the 3 that the INB lists hide.
    const Case cases[] = {
        {"Payment Summary -Labour Hire-VA", "Other Payment Summaries", {1, 2, 3, 4, 5, 6, 7, 8, 15, 25, 27, 33}},
        {"Payment Summary -INB: Window", "INB Payment Summaries",
         {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 26, 33}},
        {"Payment Summary", "INB Payment Summaries",
         {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 26, 33}},
    };
    for (const Case& c : cases) {
        // The title and columns follow the name set before the window is built, so each case sets
        // it first and builds a new window.
        GLO.REPORTNAME = c.report;
        test::ScriptedSession session("");
        PaymentSummaryWindow window;
        EXPECT_EQ(window.windowTitle().toStdString(), c.title) << c.report;
        EXPECT_EQ(visibleColumns(window), c.columns) << c.report;
        // The two drop lists start at the same defaults whatever the report name.
        EXPECT_EQ(window.findChild<QComboBox*>("?LOC:REPORTCYCLE")->currentText(), "Last Financial Year");
        EXPECT_EQ(window.findChild<QComboBox*>("?LOC:EMPSTATUS")->currentText(), "All");
    }
}

TEST_F(P2Window, EveryColumnHoldsItsHeadingAndItsValuesAtTheDefaultSize)
{
    for (const char* report : {"Payment Summary -Labour Hire-VA", "Payment Summary -INB: Window"}) {
        GLO.REPORTNAME = report;
        test::ScriptedSession session("");
        PaymentSummaryWindow window;
        auto* period = window.findChild<QComboBox*>("?LOC:REPORTCYCLE");
        // setCurrentText alone does not emit activated, so the signal is emitted here to run the
        // handler a user's choice would run, which rebuilds the rows for 2024/25.
        period->setCurrentText("This Financial Year");
        emit period->activated(period->currentIndex());
        // Without rows only the headings would be measured, and the check below would pass on
        // values it never saw.
        ASSERT_GT(window.list()->model()->rowCount(), 0) << report;
        // cutColumns returns the columns whose heading or values do not fit; an empty result means
        // none is cut.
        EXPECT_EQ(test::cutColumns(*window.list(), *window.list()->horizontalHeader()), std::vector<std::string>{})
            << report;
    }
}

TEST_F(P2Window, TaggingOnlyInTheCustomSelectionWithItsColours)
{
    GLO.REPORTNAME = "Payment Summary -Labour Hire-VA";
    test::ScriptedSession session("");
    PaymentSummaryWindow window;
    auto* selection = window.findChild<QComboBox*>("?LOC:EMPSTATUS");
    auto choose = [&](const char* text) {
        selection->setCurrentText(QString::fromLatin1(text));
        emit selection->activated(selection->currentIndex());
    };
    // This Financial Year: the rows of 2024/25.
    auto* period = window.findChild<QComboBox*>("?LOC:REPORTCYCLE");
    period->setCurrentText("This Financial Year");
    emit period->activated(period->currentIndex());
    // Bob, Cat and Dan; Ann is an ordinary employee and takes no part in this report.
    ASSERT_EQ(QD.records(), 3u);

    auto tagRow = [&](int row) {
        window.list()->setCurrentIndex(window.list()->model()->index(row, 0));
        window.tagCurrentRow();
        // List rows count from 0 and QD positions from 1, so list row 1 is QD.row(2).
        return QD.row(static_cast<std::size_t>(row) + 1);
    };
    EXPECT_EQ(tagRow(1).TAG, 0) << "tagging in the All selection does nothing";

    choose("Custom");
    // The length pins the hint exactly, so a changed hint fails here as well as in the next check.
    EXPECT_EQ(window.list()->toolTip().size(), 135);
    EXPECT_EQ(window.list()->toolTip().toStdString(), PaymentSummaryWindow::kTagHint);
    QDRow tagged = tagRow(1);
    EXPECT_EQ(tagged.TAG, 1);
    EXPECT_EQ(std::vector<std::int32_t>({tagged.NAME_NORMALFG, tagged.NAME_NORMALBG, tagged.NAME_SELECTEDFG,
                                         tagged.NAME_SELECTEDBG}),
              std::vector<std::int32_t>({0x008000, 0x00FF00, 0x008000, 0x00FF00}));
    // Tagging the same row again takes the tag off and puts back the row's plain colours.
    QDRow untagged = tagRow(1);
    EXPECT_EQ(untagged.TAG, 0);
    EXPECT_EQ(std::vector<std::int32_t>({untagged.NAME_NORMALFG, untagged.NAME_NORMALBG, untagged.NAME_SELECTEDFG,
                                         untagged.NAME_SELECTEDBG}),
              std::vector<std::int32_t>({0, 0xFFFFFF, 0, 0xFFFF00}));
    // List row 2 is QD position 3, which the rebuild below clears.
    tagRow(2);
    choose("Custom");  // a rebuild drops every tag
    EXPECT_EQ(QD.row(3).TAG, 0);
    choose("Casual");
    EXPECT_TRUE(window.list()->toolTip().isEmpty());
    // The selection chosen in the list reaches EmployeeSelection as its text.
    EXPECT_EQ(EmployeeSelection.clip(), "Casual");
}

TEST_F(P2Window, JobStartedInTheCustomSelectionTagsUntilAnotherIsChosen)
{
    // Set before the window is built, in upper case: the drop list still shows All, yet tagging
    // works because the selection itself is Custom.
    EmployeeSelection = "CUSTOM";
    test::ScriptedSession session("");
    PaymentSummaryWindow window;
    EXPECT_EQ(window.findChild<QComboBox*>("?LOC:EMPSTATUS")->currentText(), "All");
    auto* period = window.findChild<QComboBox*>("?LOC:REPORTCYCLE");
    period->setCurrentText("This Financial Year");
    emit period->activated(period->currentIndex());
    ASSERT_GE(QD.records(), 1u);
    window.list()->setCurrentIndex(window.list()->model()->index(0, 0));
    window.tagCurrentRow();
    EXPECT_EQ(QD.row(1).TAG, 1);
}

TEST_F(P2Window, DatesAreEditedOnlyInTheCustomPeriodAndTheCalendarsCancelKeepsThem)
{
    // 1 August 2024 is a Thursday, the fifth cell of the calendar's first row.
    test::ScriptedSession session("choose ?LOC:REPORTCYCLE \"Custom\"\n"
                                  "press ?STARTDATE\n"
                                  "press ?CANCELBUTTON\n"
                                  "picture " + (temp_.path() / "cancelled.png").string() + "\n"
                                  "press ?ENDDATE\n"
                                  "press ?AMONTH:RADIO19\n"
                                  "press ?EXIT\n");
    PaymentSummaryWindow window;
    // Group 1 stays disabled until the Custom period is chosen, and the start shows the default
    // Last Financial Year, which by the fixed clock begins on 1 July 2023.
    EXPECT_FALSE(window.findChild<QWidget*>("?GROUP1")->isEnabled());
    EXPECT_EQ(window.findChild<QLineEdit*>("?GLO:STARTDATE")->text(), " 1 JUL 2023");
    window.runModal();
    EXPECT_TRUE(session.ui.finish()) << session.failures.front();
    EXPECT_TRUE(window.findChild<QWidget*>("?GROUP2")->isEnabled());
    // The default range of the pays is 2024/25; the start stays there after Cancel.
    EXPECT_EQ(GLO.STARTDATE.clip(), std::to_string(day(2024, 7, 1)));
    // Cell 19 lies 14 cells after the fifth, so the end date is 1 August plus 14 days: 15 August
    // 2024.
    EXPECT_EQ(GLO.ENDDATE.clip(), std::to_string(day(2024, 8, 15)));
    EXPECT_EQ(window.findChild<QLineEdit*>("?GLO:ENDDATE")->text(), "15 AUG 2024");
    EXPECT_EQ(QD.records(), 2u);  // Ann and Cat; the voluntary agreements have no individual summary
}

// Email runs the e-mail step with EmailMode 1, sets it back to 0 and closes the window, whatever
// was sent: left open, its Print and PDF steps would work over the e-mail step's leftovers.
TEST_F(P2Window, EmailClosesTheWindowWhenTheEmailStepReturns)
{
    GLO.REPORTNAME = "Payment Summary -INB: Window";
    int modeWhileEmailing = -1;
    // The hook records EmailMode while the e-mail step runs.
    setPaymentSummaryEmailer([&] { modeWhileEmailing = EmailMode; });
    test::ScriptedSession session("press ?EMAILPDF\n");
    PaymentSummaryWindow window;
    window.runModal();
    // Removed straight away because the hook holds modeWhileEmailing by reference, and that
    // variable ends with this test.
    setPaymentSummaryEmailer({});
    EXPECT_TRUE(session.ui.finish()) << session.failures.front();
    EXPECT_EQ(modeWhileEmailing, 1);
    EXPECT_EQ(EmailMode, 0);
    EXPECT_EQ(window.state(), WindowBase::State::Closed);
}

TEST_F(P2Window, EveryControlOfTheTestingPageIsInTheWindowAsItsKind)
{
    // The table starts at the first line that begins "| `P2` (" and ends at the first empty line
    // after it; the regex takes one or two control names in backticks and the kind from the third
    // cell.
    std::ifstream file(std::filesystem::path(KVT_SOURCE_DIR) / "docs" / "testing.md");
    std::string line;
    bool inTable = false;
    int checked = 0;
    test::ScriptedSession session("");
    PaymentSummaryWindow window;
    const std::regex row(R"(^\| [^|]*\| `([^`]+)`(?:, `([^`]+)`)? \| ([a-z ]+) \|)");
    while (std::getline(file, line)) {
        if (line.rfind("| `P2` (", 0) == 0) inTable = true;
        if (!inTable) continue;
        if (line.empty()) break;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(line, m, row)) << line;
        for (int i : {1, 2}) {
            if (!m[i].matched) continue;
            QWidget* control = window.findChild<QWidget*>(QString::fromStdString(m[i].str()));
            ASSERT_NE(control, nullptr) << m[i].str();
            const std::string kind = m[3].str();
            // Kinds are matched by prefix where they vary, so "entr" covers both entry and
            // entries.
            const bool fits = (kind.find("button") == 0 && qobject_cast<QAbstractButton*>(control)) ||
                              (kind == "drop list" && qobject_cast<QComboBox*>(control)) ||
                              (kind.find("entr") == 0 && qobject_cast<QLineEdit*>(control)) ||
                              (kind == "list" && qobject_cast<QAbstractItemView*>(control));
            EXPECT_TRUE(fits) << m[i].str() << " is not a " << kind;
            ++checked;
        }
    }
    // A missing file or a moved table checks nothing, and this lower bound makes that fail instead
    // of passing.
    EXPECT_GE(checked, 10);
}

// The collection and the first rows stand behind one building-data picture; each rebuild shows its
// own.
TEST_F(P2Window, OneBuildingDataPicturePerJob)
{
    // Counts the Show events of any object named P1$BUILDWINDOW; it returns false so that every
    // event still reaches its target.
    struct Count : QObject {
        int shown = 0;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show && watched->objectName() == "P1$BUILDWINDOW") ++shown;
            return false;
        }
    } pictures;
    qApp->installEventFilter(&pictures);
    test::ScriptedSession session("");
    PaymentSummaryWindow window;
    // Opening the window shows one picture for both the collection and the first rows.
    EXPECT_EQ(pictures.shown, 1);
    auto* period = window.findChild<QComboBox*>("?LOC:REPORTCYCLE");
    period->setCurrentText("This Financial Year");
    emit period->activated(period->currentIndex());
    // The rebuild for This Financial Year shows a second picture.
    EXPECT_EQ(pictures.shown, 2);
    // Taken off before pictures goes out of scope, so the application never calls a filter that no
    // longer exists.
    qApp->removeEventFilter(&pictures);
}

TEST_F(P2Window, FitsTheSmallestCommonScreen)
{
    test::ScriptedSession session("");
    PaymentSummaryWindow window;
    // The default size must fit a 1366 by 768 screen, with the height kept 60 below 768.
    EXPECT_LE(window.width(), 1366);
    EXPECT_LE(window.height(), 768 - 60);
}

} // namespace
} // namespace kvt::testing
