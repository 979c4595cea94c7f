// The STP window on a 1366 x 768 screen: it fits the screen, and the controls at its far edges
// (Help, the totals) are on it.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "stp/SingleTouchPayroll_Base.h"
#include "tests/stp/StpWindowFixture.h"

namespace kvt::testing {
namespace {

// Test environment that creates the one QApplication for the whole program, on Qt's offscreen
// platform with the 1366 x 768 screen described by the config file.
class LaptopScreen : public ::testing::Environment {
public:
    void SetUp() override
    {
        const std::string platform =
            std::string("offscreen:configfile=") + KVT_SOURCE_DIR + "/tests/screens/1366x768.json";
        // Overwrite is 1, so this screen is used even when the environment already names another
        // platform; it must be set before the QApplication is built, since Qt picks its platform
        // then.
        setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
        setenv("TZ", "Australia/Sydney", 1);
        // QApplication keeps references to argc and argv, so they are members that outlive it
        // rather than locals.
        app_ = std::make_unique<QApplication>(argc_, argv_);
    }
    // The application is destroyed after the last test, before the program's static objects go.
    void TearDown() override { app_.reset(); }

private:
    int argc_ = 1;
    char name_[24] = "stp_screen_tests";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

// Runs at static initialisation; gtest takes ownership of the environment.
const auto* const registered = ::testing::AddGlobalTestEnvironment(new LaptopScreen);

// Where a control lies on the screen.
QRect onScreen(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

class SmallScreen : public StpWindowFixture {};

TEST_F(SmallScreen, TheStpWindowFitsWithHelpAndTheTotalsOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Guards the checks below: they are only meaningful if the offscreen screen really has this
    // size.
    ASSERT_EQ(area, QRect(0, 0, 1366, 768));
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

} // namespace
} // namespace kvt::testing
