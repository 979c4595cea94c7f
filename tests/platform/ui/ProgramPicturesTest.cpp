// The program's own pictures and the help address: each named picture is drawn, the
// building-data window stands while its owner works, and help opens at the window's topic.
#include "platform/ui/HelpTopic.h"
#include "platform/ui/ProgramPictures.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/fixtures/TempDir.h"

namespace kvt {
namespace {

// Returns the first visible top-level widget named as the building-data window, or null when none
// is visible, so a test can check both that the window is up and that it has gone.
QWidget* shownBuildWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "P1$BUILDWINDOW" && w->isVisible())
            return w;
    return nullptr;
}

TEST(ProgramPictures, EveryNamedPictureIsDrawnAndAnUnknownNameGivesNone)
{
    // Each name must draw at 32x32 with more than a tenth of its pixels (over 102 of 1024) not
    // fully transparent, so a blank or nearly empty picture fails; the name is streamed into each
    // failure.
    for (const char* name : {"INB.ico", "PDF.ICO", "Print", "Email", "Help", "Close", "~CheckOn.ico", "~CheckOff.ico"}) {
        const QImage image = programIcon(name).pixmap(32, 32).toImage();
        ASSERT_FALSE(image.isNull()) << name;
        int marked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                marked += qAlpha(image.pixel(x, y)) > 0;
        EXPECT_GT(marked, 32 * 32 / 10) << name;
    }
    // The checked and unchecked pictures must actually differ when drawn at 16x16, not merely both
    // exist.
    EXPECT_NE(programIcon("~CheckOn.ico").pixmap(16, 16).toImage(), programIcon("~CheckOff.ico").pixmap(16, 16).toImage());
    // An unknown name gives a null icon, not some fallback picture.
    EXPECT_TRUE(programIcon("Unknown.ico").isNull());
}

TEST(ProgramPictures, TheBuildingDataPictureStandsWhileItsOwnerWorks)
{
    // The owner is shown before the window is built, so the window has a visible owner to stand
    // over.
    QWidget owner;
    owner.show();
    {
        // The window lives only in this block, so leaving the block must take it off screen again.
        const BuildingDataWindow building(&owner, "Building Data For Pay Slips");
        QWidget* shown = shownBuildWindow();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->windowTitle(), "Building Data For Pay Slips");
        // The picture is a label child named "?IMAGE1", and it must hold a pixmap that is not
        // null.
        const auto* picture = shown->findChild<QLabel*>("?IMAGE1");
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->pixmap().isNull());
    }
    EXPECT_EQ(shownBuildWindow(), nullptr);
}

// Every picture of one job stands in one place: over its window once that is shown, and before
// that (as the launcher's does) in the middle of the screen.
TEST(ProgramPictures, TheBuildingDataPictureStandsOverItsWindowOrInTheMiddleOfTheScreen)
{
    const QRect area = QApplication::primaryScreen()->availableGeometry();
    QWidget owner;
    // The owner is offset from the area's corner so that its centre and the area's centre are
    // different points.
    owner.setGeometry(area.x() + 10, area.y() + 20, 300, 200);
    // The first pass, with the owner hidden, expects the screen's centre; the second shows the
    // owner and processes events so its frame geometry is settled, then expects the frame's
    // centre.
    for (bool shown : {false, true}) {
        if (shown) {
            owner.show();
            QApplication::processEvents();
        }
        // A new window is built on each pass and destroyed at the end of that pass, so the second
        // pass cannot find the first one's window.
        const BuildingDataWindow building(&owner);
        QWidget* picture = shownBuildWindow();
        ASSERT_NE(picture, nullptr);
        const QPoint middle = shown ? owner.frameGeometry().center() : area.center();
        // A Manhattan distance of up to 2 pixels allows for halving odd sizes.
        EXPECT_LE((picture->geometry().center() - middle).manhattanLength(), 2) << (shown ? "shown" : "not shown");
    }
}

TEST(HelpTopic, TheHelpFileIsOpenedAtTheTopicWithoutItsMark)
{
    TempDir temp;
    const std::filesystem::path help = temp.path() / "kvtguide.chm";
    // The help file only has to exist, because a missing file gives an empty address.
    std::ofstream(help) << "help";
    // Each case pairs a topic with the fragment it should give: a leading "~" is dropped, other
    // topics pass unchanged even with spaces, and an empty topic gives an empty fragment.
    const struct {
        const char* topic;
        const char* fragment;
    } cases[] = {{"~INB_PaymentSummaries", "INB_PaymentSummaries"},
                 {"~LHVA_PaymentSummaries", "LHVA_PaymentSummaries"},
                 {"~KVTAPP", "KVTAPP"},
                 {"Single Touch Payroll Overview", "Single Touch Payroll Overview"},
                 {"", ""}};
    for (const auto& c : cases) {
        const QUrl address = helpAddress(help.string(), c.topic);
        // The address must point at the help file itself as a local file, with the topic carried
        // only in the fragment.
        EXPECT_EQ(address.toLocalFile().toStdString(), help.string()) << c.topic;
        EXPECT_EQ(address.fragment().toStdString(), c.fragment) << c.topic;
    }
    // A help file that does not exist, or an empty path, gives an empty address.
    EXPECT_TRUE(helpAddress((temp.path() / "missing.chm").string(), "~KVTAPP").isEmpty());
    EXPECT_TRUE(helpAddress("", "~KVTAPP").isEmpty());
}

} // namespace
} // namespace kvt
