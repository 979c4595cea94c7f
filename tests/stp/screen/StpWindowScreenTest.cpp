// The STP window on a laptop's 1366 x 768 screen and a desktop's 1920 x 1080 (tests/screens/): it
// opens on the screen, as wide as its payee list needs to show every column whole where the screen
// has room (else as wide as the screen, the list scrolling), the controls at its far edges (Help,
// the totals) are on it, and the payee's name stays in view when the list is scrolled sideways.
#include <QAbstractItemModel>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/PlatformNoise.h"
#include "stp/SingleTouchPayroll_Base.h"
#include "tests/platform/ui/ListColumns.h"
#include "tests/stp/StpWindowFixture.h"

namespace kvt::testing {
namespace {

class ScreenOfTheRun : public ::testing::Environment {
public:
    void SetUp() override
    {
        // CTest names the screen; run by hand, the program takes the laptop's.
        const std::string laptop = std::string("offscreen:configfile=") + KVT_SOURCE_DIR + "/tests/screens/1366x768.json";
        setenv("QT_QPA_PLATFORM", laptop.c_str(), 0);
        setenv("TZ", "Australia/Sydney", 1);
        quietPlatformNoise();
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[24] = "stp_screen_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new ScreenOfTheRun);

constexpr int kName = 2;

// Where a control lies on the screen.
QRect onScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

QRect availableArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }

std::string sampleCompany()
{
    std::ifstream in(std::filesystem::path(KVT_SOURCE_DIR) / "tests/fixtures/sample-company.txt");
    return {std::istreambuf_iterator<char>(in), {}};
}

QTableView* payeeList(StpWindow& window) { return window.findChild<QTableView*>("?BROWSE:1"); }

class StpWindowScreen : public StpWindowFixture {
protected:
    // The sample company's STP window, open on pay run 2.
    std::unique_ptr<StpWindow> openOnRun2()
    {
        useCompany(sampleCompany());
        auto window = std::make_unique<StpWindow>();
        window->show();
        settle();
        auto* runs = window->findChild<QComboBox*>("?PRUNP:DISPLAYSTRING");
        const int run2 = runs->findText(QStringLiteral("Pay run 2 - 12/11/2025"));
        EXPECT_GE(run2, 0);
        runs->setCurrentIndex(run2);
        emit runs->activated(run2);
        settle();
        return window;
    }
};

TEST_F(StpWindowScreen, TheStpWindowFitsWithHelpAndTheTotalsOnTheScreen)
{
    const QRect area = availableArea();
    Prompts prompts("");
    useCompany(smallCompany());
    StpWindow window;
    window.show();
    settle();

    EXPECT_TRUE(area.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " " << window.frameGeometry().width()
        << "x" << window.frameGeometry().height();
    for (const char* name : {"?HELP", "?CLOSE", "?LOOKUPFILE:2", "?B_EFY_V2"}) {
        const auto* button = window.findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_TRUE(button->isVisible()) << name;
        EXPECT_TRUE(area.contains(onScreen(button))) << name;
    }
    for (const char* name : {"?LOC:TOTALGROSS:2", "?LOC:TOTALPAYGW"}) {
        const auto* total = window.findChild<QLabel*>(name);
        ASSERT_NE(total, nullptr) << name;
        EXPECT_TRUE(area.contains(onScreen(total))) << name;
        EXPECT_GE(total->width(), total->sizeHint().width()) << name;  // the amount is not cut
    }
    window.closeWindow();
}

// Run 2 of the sample has the widest amounts (Daniel's lump sums): on a desktop screen every shown
// column is whole without scrolling; a screen too narrow gets a window as wide as it, and the list
// scrolls. Another run chosen, or a size the user gives, keeps the window's size.
TEST_F(StpWindowScreen, OpensShowingEveryColumnWithinTheScreenAndKeepsTheUsersSize)
{
    const QRect area = availableArea();
    Prompts prompts("");
    std::unique_ptr<StpWindow> window = openOnRun2();
    QTableView* list = payeeList(*window);
    ASSERT_GT(list->model()->rowCount(), 0);
    const QRect frame = window->frameGeometry();
    test::expectListFitsTheScreen(frame, area, *list);

    window->setGeometry(QRect(area.topLeft() + QPoint(40, 30), QSize(area.width() / 2, area.height() / 2)));
    settle();
    const QRect given = window->geometry();
    auto* runs = window->findChild<QComboBox*>("?PRUNP:DISPLAYSTRING");
    for (int run = 0; run < runs->count(); ++run) {
        runs->setCurrentIndex(run);
        emit runs->activated(run);
        settle();
        EXPECT_EQ(window->geometry(), given) << run;
    }
    window->closeWindow();
}

// Scrolled to its far right, the list still shows each row's valid mark, final event and name,
// and a double click on the valid mark there includes or leaves out that payee.
TEST_F(StpWindowScreen, TheNameStaysInViewWhenTheListIsScrolledSideways)
{
    Prompts prompts("");
    std::unique_ptr<StpWindow> window = openOnRun2();
    window->resize(window->width() / 2, window->minimumSizeHint().height());
    settle();
    QTableView* list = payeeList(*window);
    ASSERT_GT(list->horizontalScrollBar()->maximum(), 0);
    ASSERT_GT(list->verticalScrollBar()->maximum(), 0) << "the list shows every row at once";
    list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
    settle();
    ASSERT_LT(list->horizontalHeader()->sectionViewportPosition(kName), 0) << "the list's own name column scrolled away";

    auto* frozen = list->findChild<QTableView*>("?BROWSE:1:FROZEN");
    ASSERT_NE(frozen, nullptr);
    EXPECT_TRUE(frozen->isVisible());
    const QAbstractItemModel* model = list->model();
    const int row = 1;
    const QRect name = frozen->visualRect(model->index(row, kName));
    ASSERT_TRUE(name.isValid());
    const QPoint nameOnList = list->viewport()->mapFromGlobal(frozen->viewport()->mapToGlobal(name.center()));
    EXPECT_TRUE(list->viewport()->rect().contains(nameOnList));
    EXPECT_EQ(list->childAt(list->mapFromGlobal(frozen->viewport()->mapToGlobal(name.center()))), frozen->viewport());
    EXPECT_EQ(frozen->horizontalHeader()->sectionSize(kName), list->horizontalHeader()->sectionSize(kName));

    // The rows line up with the list's, scrolled down as well.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    settle();
    EXPECT_EQ(frozen->verticalScrollBar()->value(), list->verticalScrollBar()->value());
    EXPECT_EQ(frozen->visualRect(model->index(row, kName)).top(), list->visualRect(model->index(row, kName)).top());

    list->verticalScrollBar()->setValue(0);
    settle();
    const QString before = model->data(model->index(row, 0), Qt::AccessibleTextRole).toString();
    const QPoint valid = frozen->visualRect(model->index(row, 0)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, valid, frozen->viewport()->mapToGlobal(valid), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(frozen->viewport(), &e);
    }
    settle();
    EXPECT_EQ(list->currentIndex().row(), row);
    EXPECT_NE(model->data(model->index(row, 0), Qt::AccessibleTextRole).toString(), before);
    window->closeWindow();
}

} // namespace
} // namespace kvt::testing
