// The STP message windows with a drawn header: their texts, answers and headers, driven through
// the scripted UI on real widgets.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <QComboBox>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>

#include <filesystem>

#include "data/Dictionary.h"
#include "data/FileNames.h"
#include "data/Queues.h"
#include "platform/dates/Clock.h"
#include "platform/dates/Dates.h"
#include "stp/NaughtyTfnError.h"
#include "stp/STP_EOY_Crossover.h"
#include "stp/STP_EOY_Question.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/TempDir.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace kvt;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// The same helper as in the export fixture: it takes year, month and day, and passes them to
// dayFromMdy month first.
std::int32_t day(int year, int month, int d) { return dates::dayFromMdy(month, d, year); }

// The year-end windows keep the company's STP pay-run table open while they are up.
class StpMessageWindows : public ::testing::Test {
protected:
    // Each test gets a company whose StpPayRunParent table holds one pay run, with the file names
    // composed from it so the windows can open that table.
    void SetUp() override
    {
        InitDictionary();
        buildCompany("[StpPayRunParent]\nRUNNO=1 | DATERUN=2020-07-02\n", dir_ / "ACME.TPS");
        composeFileNames((dir_ / "ACME.TPS").string(), dir_.string() + "\\");
    }
    void TearDown() override
    {
        // This check runs after every test, including those that only call the text functions and
        // open no window.
        EXPECT_FALSE(StpPayRunParent.isOpen()) << "the pay-run table is closed with the window";
        KillDictionary();
    }

    template <class Window>
    static QString textOf(Window& window, const char* name)
    {
        // The template keyword is needed because Window is a dependent type. When no box has that
        // name, the placeholder text makes the comparison fail with a readable value instead of
        // dereferencing null.
        auto* box = window.template findChild<QPlainTextEdit*>(name);
        return box ? box->toPlainText() : QStringLiteral("<no %1>").arg(name);
    }

    // Counts the pixels of exactly that colour (0xBBGGRR) in a part of a picture.
    static int pixelsOf(const QImage& image, int bgr, QRect area)
    {
        // QImage pixels are 0xRRGGBB while the argument is 0xBBGGRR, so the colour goes through
        // DrawHeader::colorFromBgr first. Alpha is masked off on both sides.
        const QRgb wanted = DrawHeader::colorFromBgr(bgr).rgb();
        int n = 0;
        // Clipping keeps pixel() inside the image, so callers may pass areas that reach past the
        // right edge, such as a width equal to the picture's width.
        area = area.intersected(image.rect());
        // QRect's bottom() and right() are inclusive, hence <= in both loops; a 32 by 32 rect
        // visits 1024 pixels.
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += (image.pixel(x, y) & 0xFFFFFF) == (wanted & 0xFFFFFF);
        return n;
    }

    TempDir temp_;
    std::filesystem::path dir_ = temp_.path();
};

// --- NaughtyTfnError -------------------------------------------------------------------------

constexpr const char* kNaughtyIntro =
    "Single Touch Payroll 2020/21 requires employees that are set to export TFN data to have an employment start "
    "date.\r\nYou will need to change the following employee(s) details in their taxation tab to have start "
    "dates.\r\n\r\n";

// Fills only the fields the message test varies: name, declaration flag, TFN date, and the start
// date, which goes into TFNDATETOUSE. no defaults to 0 for the single-row cases.
void addPayee(const char* name, int tfnYesNo, std::int32_t tfnDate, std::int32_t startDate, std::int32_t no = 0)
{
    QPayees.clear();
    QPayees.NO = no;
    QPayees.NAMES = name;
    QPayees.TFNYESNO = tfnYesNo;
    QPayees.TFNDATE = tfnDate;
    QPayees.TFNDATETOUSE = startDate;
    QPayees.add();
}

TEST_F(StpMessageWindows, NaughtyTfnMessageListsEachMissingDateOfEveryReportingPayee)
{
    struct Case {
        const char* name;
        int tfnYesNo;
        std::int32_t tfnDate, startDate;
        const char* lines;
    };
    // A declared payee without a start date gets the bare line, one without a TFN date gets the
    // marked line, and one missing both gets both lines in that order. A flag of 2, or a payee
    // with both dates, adds nothing.
    const Case cases[] = {
        {"Citizen, Jane", 1, 80000, 0, "Employee Citizen, Jane\r\n"},
        {"Nguyen, Tom", 1, 0, 80000, "Employee Nguyen, Tom  *** has NO TFN Date (set on taxation tab)\r\n"},
        {"Both, Ann", 1, 0, 0,
         "Employee Both, Ann\r\nEmployee Both, Ann  *** has NO TFN Date (set on taxation tab)\r\n"},
        {"Other, Flag", 2, 0, 0, ""},
        {"Complete, Sam", 1, 80000, 80000, ""},
    };
    for (const auto& c : cases) {
        // Emptying the queue first means each case is judged on its own row alone.
        QPayees.free();
        addPayee(c.name, c.tfnYesNo, c.tfnDate, c.startDate);
        EXPECT_EQ(naughtyTfnMessage(), std::string(kNaughtyIntro) + c.lines) << c.name;
    }

    // All rows in queue order, whatever else they hold.
    QPayees.free();
    std::int32_t no = 0;
    // Numbered 1 to 5; the message keeps queue order and drops the two cases that produce no
    // lines.
    for (const auto& c : cases) addPayee(c.name, c.tfnYesNo, c.tfnDate, c.startDate, ++no);
    EXPECT_EQ(naughtyTfnMessage(), std::string(kNaughtyIntro) + cases[0].lines + cases[1].lines + cases[2].lines);
    QPayees.free();
}

TEST_F(StpMessageWindows, NaughtyTfnMessageStopsAt2000Bytes)
{
    QPayees.free();
    // 100 payees with two lines each would run far past 2000 bytes, so the result shows the cut:
    // exactly 2000 bytes, with the whole intro still at the start.
    for (int i = 0; i < 100; ++i) addPayee("Payee With A Long Name, Somebody", 1, 0, 0);
    const std::string message = naughtyTfnMessage();
    EXPECT_EQ(message.size(), 2000u);
    EXPECT_EQ(message.substr(0, std::string(kNaughtyIntro).size()), kNaughtyIntro);
    QPayees.free();
}

TEST_F(StpMessageWindows, NaughtyTfnErrorShowsTheMessageUnderItsHeaderUntilClosed)
{
    QPayees.free();
    addPayee("Citizen, Jane", 1, 80000, 0);
    // The session plays this script against the window once it runs; here it presses ?CLOSE.
    test::ScriptedSession session("press ?CLOSE\n");
    NaughtyTfnErrorWindow window(naughtyTfnMessage());
    // The shown text matches kNaughtyIntro except that every \r\n appears as \n.
    EXPECT_EQ(textOf(window, "?LOC:MESSAGE").toStdString(),
              "Single Touch Payroll 2020/21 requires employees that are set to export TFN data to have an employment "
              "start date.\nYou will need to change the following employee(s) details in their taxation tab to have "
              "start dates.\n\nEmployee Citizen, Jane\n");
    EXPECT_EQ(window.windowTitle(), "");
    EXPECT_EQ(window.header()->headerText(), "Warning - cannot export");
    window.runModal();
    EXPECT_EQ(window.result(), WindowBase::Result::Completed);
    // Checked after runModal, because the header is drawn only once the window opens.
    EXPECT_TRUE(window.header()->drawn());
    // The streamed front() is evaluated only when the expectation fails, so it never reads an
    // empty failures list.
    EXPECT_TRUE(session.failures.empty()) << session.failures.front();
    EXPECT_TRUE(session.ui.finish());
    // The log records the open, each scripted action and the close, in that order.
    EXPECT_THAT(session.ui.log(), ElementsAre("WINDOW open name=\"NaughtyTfnError\" title=\"\"", "DO press ?CLOSE",
                                              "WINDOW close name=\"NaughtyTfnError\""));
    QPayees.free();
}

// --- STP_EOY_Question ------------------------------------------------------------------------

TEST_F(StpMessageWindows, EndOfYearQuestionOffersTodaysYearThenTheYearBefore)
{
    struct Case {
        std::int32_t today;
        const char* first;
        const char* second;
    };
    // A financial year runs from July to June: 30 June 2020 is still 2019/20, 1 July starts
    // 2020/21, and in the year-2000 case the two-digit end wraps to 00.
    const Case cases[] = {
        {day(2020, 6, 30), "2019/20", "2018/19"},
        {day(2020, 7, 1), "2020/21", "2019/20"},
        {day(2020, 2, 29), "2019/20", "2018/19"},  // 29/2/2019 is 1/3/2019
        {day(2000, 1, 15), "1999/00", "1998/99"},
    };
    for (const auto& c : cases)
        EXPECT_THAT(eoyQuestionYears(c.today), ElementsAre(c.first, c.second)) << c.first;
}

TEST_F(StpMessageWindows, EndOfYearQuestionAnswersTheChosenYearZeroOrBlank)
{
    struct Case {
        const char* script;
        const char* answer;
        WindowBase::Result result;
    };
    // OK answers the selected year. Cancel answers "0" but still completes, and closing the window
    // answers blank with Cancelled.
    const Case cases[] = {
        {"press ?B_OK\n", "2019/20", WindowBase::Result::Completed},
        {"choose ?LDATES \"2018/19\"\npress ?B_OK\n", "2018/19", WindowBase::Result::Completed},
        {"choose ?LDATES \"2018/19\"\npress ?B_CANCEL\n", "0", WindowBase::Result::Completed},
        {"close\n", "", WindowBase::Result::Cancelled},
    };
    for (const auto& c : cases) {
        test::ScriptedSession session(c.script);
        STP_EOY_QuestionWindow window(day(2020, 6, 30));
        auto* years = window.findChild<QComboBox*>("?LDATES");
        ASSERT_NE(years, nullptr);
        // Today's financial year, the first entry, is selected when the window opens.
        EXPECT_EQ(years->currentIndex(), 0);
        window.runModal();
        EXPECT_EQ(window.answer(), c.answer) << c.script;
        EXPECT_EQ(window.result(), c.result) << c.script;
        EXPECT_TRUE(session.failures.empty()) << c.script << session.failures.front();
        EXPECT_TRUE(session.ui.finish());
    }
}

TEST_F(StpMessageWindows, EndOfYearQuestionExplainsTheFinalisation)
{
    test::ScriptedSession session("press ?B_OK\n");
    STP_EOY_QuestionWindow window(day(2020, 6, 30));
    // Pins the constant's length, so any edit to it shows up here as well as in the shown text.
    EXPECT_EQ(std::string(STP_EOY_QuestionWindow::kExplanation).size(), 386u);
    EXPECT_EQ(textOf(window, "?LOC:TEXTFIELD").toStdString(),
              "As part of Single Touch Payroll Reporting, you are required to send a finalisation update event to "
              "the ATO. This report will include data for all your employees paid within the selected financial "
              "year. All the employees included in the report will have their final event label set to true as per "
              "the ATO end of year requirements.\n\nClick OK when ready to export STP End of year report.");
    EXPECT_EQ(window.header()->headerText(), "End of Financial Year");
    EXPECT_EQ(window.header()->settings().iconName, "~Calendar 2 Blank_n.ico");
    // The size is given in dialog units and converted through the window's own font.
    EXPECT_EQ(window.size(), window.dialogFont().size(319, 134));
    window.runModal();
    EXPECT_TRUE(session.failures.empty()) << session.failures.front();
}

// --- STP_EOY_Crossover -----------------------------------------------------------------------

TEST_F(StpMessageWindows, CrossoverTextGivesBothDatesWithTheirYears)
{
    const std::string pad21(21, ' '), pad25(25, ' ');  // to 32 characters
    // 28 June falls in 2019/20 and 2 July in 2020/21. A day below 10 gets a leading space, as in "
    // 2 JUL 2020".
    EXPECT_EQ(eoyCrossoverText(day(2020, 6, 28), day(2020, 7, 2)),
              "\r\nThe pay run you wish to process spans the end of a financial year.\r\n"
              "The date you have for set as the pay date, that is the date the run was scheduled for is 28 JUN 2020" +
                  pad21 +
                  "\r\nWhich is in financial year 2019/20" + pad25 +
                  "\r\n"
                  "\r\nThe date you have for set as the date paid, that is the actual date the run was occurred on is "
                  " 2 JUL 2020" +
                  pad21 + "\r\nWhich is in financial year 2020/21" + pad25 +
                  "\r\n"
                  "\r\nStellwage cannot resolve year to date figures when the dates span across the financial year"
                  "\r\nYou will need to delete this pay run and set both dates into one or the other financial year."
                  "\r\n"
                  "\r\nYour export cannot continue.");
}

TEST_F(StpMessageWindows, CrossoverAnswersOneOnOkAndBlankOtherwise)
{
    struct Case {
        const char* script;
        const char* answer;
    };
    // Both cases build the window with dates that span the year end, so the text check runs before
    // either script acts.
    for (const Case& c : {Case{"press ?B_OK\n", "1"}, Case{"close\n", ""}}) {
        test::ScriptedSession session(c.script);
        STP_EOY_CrossoverWindow window(day(2020, 6, 28), day(2020, 7, 2));
        EXPECT_THAT(textOf(window, "?LOC:TEXTFIELD").toStdString(), HasSubstr("financial year 2020/21"));
        EXPECT_EQ(window.size(), window.dialogFont().size(409, 172));
        window.runModal();
        EXPECT_EQ(window.answer(), c.answer) << c.script;
        EXPECT_TRUE(session.failures.empty()) << c.script << session.failures.front();
    }
}

// --- the drawn header ------------------------------------------------------------------------

TEST_F(StpMessageWindows, HeaderIsDrawnWithIconShadowAndFadingBarWhenTheWindowOpens)
{
    test::ScriptedSession session("press ?B_OK\n");
    STP_EOY_CrossoverWindow window(day(2020, 6, 28), day(2020, 7, 2));
    // Nothing has been drawn before the window opens; runModal draws it.
    EXPECT_FALSE(window.header()->drawn());
    window.runModal();
    EXPECT_TRUE(session.failures.empty()) << session.failures.front();
    ASSERT_TRUE(window.header()->drawn());

    const QImage& picture = window.header()->picture();
    // The picture is as wide as the window and 30 dialog units high, converted through the
    // window's font.
    EXPECT_EQ(picture.size(), QSize(window.width(), window.dialogFont().y(30)));
    // bottom is the last pixel row, where the bar lies; the rows from bottom - 5 upward belong to
    // the white band.
    const int bottom = picture.height() - 1;
    // The bar starts dark blue at the left and fades into the white band at the right.
    EXPECT_EQ(picture.pixel(0, bottom) & 0xFFFFFF, 0x1D5083u);
    EXPECT_EQ(picture.pixel(picture.width() - 1, bottom) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(picture.pixel(0, bottom - 5) & 0xFFFFFF, 0xFFFFFFu);  // 5 pixels high
    // The icon lies in its 32-pixel square at 12,12; nothing is drawn left of it.
    EXPECT_GT(pixelsOf(picture, 0xFFFFFF, QRect(12, 12, 32, 32)), 0);
    EXPECT_LT(pixelsOf(picture, 0xFFFFFF, QRect(12, 12, 32, 32)), 32 * 32);
    // The strip left of the icon, above the bar, is entirely white: 12 columns times bottom - 5
    // rows.
    EXPECT_EQ(pixelsOf(picture, 0xFFFFFF, QRect(0, 0, 12, bottom - 5)), 12 * (bottom - 5));
    // The text from x = 75, with its grey shadow; nothing between the icon and the text.
    EXPECT_GT(pixelsOf(picture, 0xA9A9A9, QRect(75, 0, picture.width(), bottom - 5)), 20);
    EXPECT_GT(pixelsOf(picture, 0x000000, QRect(75, 0, picture.width(), bottom - 5)), 20);
    // The icon square ends at column 43; columns 45 to 74 are entirely white.
    EXPECT_EQ(pixelsOf(picture, 0xFFFFFF, QRect(45, 0, 30, bottom - 5)), 30 * (bottom - 5));
}

} // namespace
