/*
 * Tests UiSetup, which picks the dialog service when the program starts. With no script variable
 * set, it installs the Qt dialogs and puts the earlier service back when it leaves scope. With a
 * script, the window runs under that script, and the death tests check three failures: a window
 * left waiting after the script ends, leftover script lines, and an unreadable script file. Each
 * of these ends the process with exit code 3 and a message on stderr. DeathTestFolder gives each
 * death test its script file, and a last test checks that quietPlatformNoise drops only two exact
 * platform warnings.
 */
#include "UiTestSupport.h"

#include "platform/ui/PlatformNoise.h"
#include "platform/ui/QtUi.h"
#include "platform/ui/UiSetup.h"
#include "platform/ui/WindowBase.h"

#include <QPushButton>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/fixtures/TempDir.h"

namespace kvt {
namespace {

// The folder of a death test's script. The child process runs the test again from its start and
// ends without unwinding, so while the test runs TMPDIR names the parent's folder: the child's
// own folder is made inside it and leaves with it.
class DeathTestFolder {
public:
    DeathTestFolder()
    {
        // The old TMPDIR is saved first so the destructor can restore exactly what was there,
        // including its absence.
        if (const char* old = std::getenv("TMPDIR")) oldTmpdir_ = old;
        // dir_ is a member, so its folder already exists before TMPDIR is pointed at it.
        setenv("TMPDIR", dir_.string().c_str(), 1);
    }
    ~DeathTestFolder()
    {
        if (oldTmpdir_) setenv("TMPDIR", oldTmpdir_->c_str(), 1);
        else unsetenv("TMPDIR");
    }

    std::string writeScript(const char* text) const
    {
        // The ofstream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is returned.
        const std::string path = (dir_ / "script.txt").string();
        std::ofstream(path) << text;
        return path;
    }

private:
    TempDir dir_;
    std::optional<std::string> oldTmpdir_;
};

// The button's object name "?ASK" is what the script's "press ?ASK" line addresses. Clicking it
// asks a Yes/No question through whatever service ui() currently returns.
class ButtonWindow : public WindowBase {
public:
    ButtonWindow() : WindowBase("ButtonWindow")
    {
        auto* button = new QPushButton("Ask", this);
        button->setObjectName("?ASK");
        connect(button, &QPushButton::clicked, this,
                [] { ui().message("Really?", "Ask", Icon::Question, Button::Yes | Button::No); });
    }
};

TEST(UiSetup, WithoutAScriptTheQtDialogsAreInstalled)
{
    // Clearing the variable makes the test independent of the environment it was started in.
    unsetenv(UiSetup::kScriptVariable);
    UiService* before = &ui();
    {
        UiSetup setup;
        EXPECT_EQ(setup.script(), nullptr);
        EXPECT_NE(dynamic_cast<QtUi*>(&ui()), nullptr);
    }
    EXPECT_EQ(&ui(), before);
}

// The program waits the driver's own limit, as a real run does, before it gives up.
TEST(UiSetupDeathTest, ScriptedRunEndsWithCode3WhenTheWindowWaitsAfterTheScript)
{
    // Each death test sets this itself so that its child process runs from a fresh start instead
    // of a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const DeathTestFolder folder;
    const std::string path = folder.writeScript("press ?ASK\nanswer \"Ask\" Yes\n");
    // Trace: the press clicks the button, the answer closes the question, and runModal then keeps
    // waiting with no lines left. Stderr therefore shows the press, the message, and the failure
    // naming the waiting window.
    EXPECT_EXIT(
        {
            setenv(UiSetup::kScriptVariable, path.c_str(), 1);
            UiSetup setup;
            ButtonWindow window;
            window.runModal();
        },
        ::testing::ExitedWithCode(3),
        "DO press \\?ASK\nMESSAGE caption=\"Ask\".*\nKVTAPP_UI_SCRIPT: unexpected WINDOW waiting "
        "name=\"ButtonWindow\" \\(the script has ended\\)");
}

TEST(UiSetupDeathTest, ScriptedRunEndsWithCode3WhenScriptLinesAreLeftOver)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const DeathTestFolder folder;
    const std::string path = folder.writeScript("press ?ASK\nanswer \"Ask\" Yes\nclose\nanswer \"Done\" Ok\n");
    EXPECT_EXIT(
        {
            setenv(UiSetup::kScriptVariable, path.c_str(), 1);
            {
                UiSetup setup;
                ButtonWindow window;
                window.runModal();
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(3), "unused script line 4: answer \"Done\" Ok");
}

TEST(UiSetupDeathTest, UnreadableScriptEndsTheRunAtOnce)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv(UiSetup::kScriptVariable, "/nonexistent/h3-script", 1);
            UiSetup setup;
        },
        ::testing::ExitedWithCode(3), "cannot read script /nonexistent/h3-script");
}

// This is global because the handler below is a captureless lambda passed as a plain function
// pointer.
std::vector<QString> captured;

TEST(PlatformNoise, OnlyTheTwoPlatformWarningsAreDropped)
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { captured.push_back(m); });
    // The filter is installed after the capturing handler and forwards what it keeps to that
    // handler, so captured holds only the messages that were not dropped.
    quietPlatformNoise();
    qWarning("This plugin does not support propagateSizeHints()");
    qWarning("QStandardPaths: XDG_RUNTIME_DIR not set, defaulting to '/tmp/runtime-kvt'");
    qWarning("QStandardPaths: wrong permissions on runtime directory /tmp/runtime-kvt");
    // The same text with a suffix is kept, so matching is on the whole message.
    qWarning("This plugin does not support propagateSizeHints() for this window");
    // The exact dropped text at critical level is kept, so only warnings are dropped.
    qCritical("This plugin does not support propagateSizeHints()");
    qInstallMessageHandler(nullptr);
    // Puts the filter back in front of the default handler for the rest of the process.
    quietPlatformNoise();

    EXPECT_THAT(captured, ::testing::ElementsAre("QStandardPaths: wrong permissions on runtime directory /tmp/runtime-kvt",
                                                 "This plugin does not support propagateSizeHints() for this window",
                                                 "This plugin does not support propagateSizeHints()"));
}

} // namespace
} // namespace kvt
