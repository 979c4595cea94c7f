// The payment-summary and ETP windows and the print preview on the screen of the test run (a
// laptop's 1366 x 768 and a desktop's 1920 x 1080, tests/screens/): each opens on the screen,
// showing every column of its list whole when the screen is wide enough and else as wide as the
// screen with its list scrolling; the windows keep the size and place the user gives them; the
// preview shows a whole page width.
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "data/Globals.h"
#include "platform/report/PreviewDialog.h"
#include "platform/report/Report.h"
#include "reports/Emp_ETP.h"
#include "reports/EtpList.h"
#include "reports/P2.h"
#include "reports/PaymentSummaryList.h"
#include "reports/QdList.h"
#include "tests/platform/ui/ListColumns.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/reports/LabourHireCompany.h"
#include "tests/reports/PaymentSummaryCompany.h"

namespace kvt::testing {
namespace {

// Runs what is queued, posted events included, until nothing is left.
void settle()
{
    for (int i = 0; i < 30; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

std::string sampleCompany()
{
    std::ifstream in(std::filesystem::path(KVT_SOURCE_DIR) / "tests/fixtures/sample-company.txt");
    return {std::istreambuf_iterator<char>(in), {}};
}

QRect availableArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

struct WindowCase {
    const char* name;  // also the test's name
    std::string (*company)();
    const char* report;
    std::int32_t today;  // the clock, which sets the window's opening period
    bool rows;           // whether that period has rows: the sample has no labour-hire payee
};

std::string labourHireCompany() { return kLabourHireCompany; }

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

const WindowCase kWindows[] = {
    {"IndividualNonBusinessOfTheSample", sampleCompany, "Payment Summary -INB: Window", day(2026, 7, 10), true},
    {"LabourHireOfTheSample", sampleCompany, "Payment Summary -Labour Hire-VA", day(2026, 7, 10), false},
    {"LabourHireWithItsPayees", labourHireCompany, "Payment Summary -Labour Hire-VA", day(2025, 7, 10), true},
    {"EtpOfTheSample", sampleCompany, "ETP2007", day(2026, 3, 1), true},
};

class WindowSizes : public PaymentSummaryCompany, public ::testing::WithParamInterface<WindowCase> {
protected:
    // The window of the case, built as the job builds it; its list is handed back.
    std::unique_ptr<QdListWindow> open(QdList*& list)
    {
        const WindowCase& c = GetParam();
        useCompany(c.company(), c.report);
        FreeAllQueues();  // the window collects for itself
        Clock::instance().fixLocal({c.today, dates::timeFromHms(9, 30, 0)});
        if (GLO.REPORTNAME == "ETP2007") {
            auto window = std::make_unique<EtpWindow>();
            list = window->list();
            return window;
        }
        auto window = std::make_unique<PaymentSummaryWindow>();
        list = window->list();
        return window;
    }
};

TEST_P(WindowSizes, OpensOnTheScreenShowingEveryColumnOrAsWideAsTheScreen)
{
    const QRect area = availableArea();
    test::ScriptedSession session("");
    QdList* list = nullptr;
    std::unique_ptr<QdListWindow> window = open(list);
    ASSERT_EQ(list->model()->rowCount() > 0, GetParam().rows);
    window->show();
    settle();
    const QRect frame = window->frameGeometry();
    test::expectListFitsTheScreen(frame, area, *list);
    window->closeWindow();
}

// A rebuild of the rows (a period chosen) widens columns as its values need, never the window: the
// size and place the user gave it stay.
TEST_P(WindowSizes, KeepsTheSizeAndPlaceTheUserGaveIt)
{
    const QRect area = availableArea();
    test::ScriptedSession session("");
    QdList* list = nullptr;
    std::unique_ptr<QdListWindow> window = open(list);
    window->show();
    settle();
    window->setGeometry(QRect(area.topLeft() + QPoint(40, 30), QSize(area.width() / 2, area.height() / 2)));
    settle();
    const QRect given = window->geometry();
    auto* period = window->findChild<QComboBox*>("?LOC:REPORTCYCLE");
    for (const char* name : {"All", "This Financial Year", "Last Financial Year"}) {
        period->setCurrentText(QString::fromLatin1(name));
        emit period->activated(period->currentIndex());
        settle();
        EXPECT_EQ(window->geometry(), given) << name;
    }
    window->closeWindow();
}

INSTANTIATE_TEST_SUITE_P(Lists, WindowSizes, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

// A preview that is not maximised (the ETP form's) opens with the page's whole width in view at
// its printed size, on the screen.
TEST(PreviewSize, APreviewOpensShowingAWholePageWidthOnTheScreen)
{
    report::Layout layout = report::Layout::a4();
    layout.addBand("detail", report::BandKind::Detail, 200);
    report::Report report(layout);
    report.printBand("detail");
    report.finish();
    QPrinter printer;
    report::PreviewDialog preview(report, printer);
    preview.show();
    settle();
    const QRect area = availableArea();
    EXPECT_TRUE(area.contains(preview.frameGeometry()));
    auto* scroll = preview.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    EXPECT_DOUBLE_EQ(preview.zoomFactor(), 1.0);
    EXPECT_GE(scroll->viewport()->width(), scroll->widget()->width());
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    preview.reject();
}

} // namespace
} // namespace kvt::testing
