/*
 * Tests the scripted UI service. Each prompt is logged, matched against the next script step and
 * answered from it. A mismatch, an ended script or a bad script is reported once through the
 * failure handler, and later prompts are answered as if closed. With no handler installed, as in
 * the death tests, a failure ends the program with exit code 3 after writing to stderr. finish()
 * reports the first unused step, UiOverride swaps the service in for a scope, and scripts load
 * from text or from a file.
 */
#include "platform/ui/ScriptedUi.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/fixtures/TempDir.h"

namespace kvt {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A scripted UI whose failures are collected instead of ending the test program.
struct Harness {
    // Echo is turned off so logged lines stay off stderr, and failures are collected so tests can
    // assert on them. The handler captures this, so a Harness must stay where it was built.
    explicit Harness(std::string_view script) : ui(ScriptedUi::fromText(script))
    {
        ui.setEchoToStderr(false);
        ui.setFailureHandler([this](const std::string& what) { failures.push_back(what); });
    }
    ScriptedUi ui;
    std::vector<std::string> failures;
};

TEST(ScriptedUi, AnswersMessagesInOrderAndRecordsWhatWasShown)
{
    Harness h(R"(# two questions, then a notice
answer "Warning" No
answer "STP data error " yes
answer "" Ok
)");
    // The script answers No even though Yes is the box's default.
    EXPECT_EQ(h.ui.message("Fix the file ?|Really?", "Warning", Icon::Question,
                           Button::Yes | Button::No, Button::Yes),
              Button::No);
    // Captions compare without trailing blanks; button names without letter case.
    EXPECT_EQ(h.ui.message("Cannot continue", "STP data error", Icon::RedCross,
                           Button::Yes | Button::Cancel),
              Button::Yes);
    // The empty caption in the script matches a message given only text, which logs caption=""
    // with icon None and OK alone.
    EXPECT_EQ(h.ui.message("quote \"D-StpS-2\" at ..\\data"), Button::Ok);

    EXPECT_TRUE(h.failures.empty());
    // True because every step has been used.
    EXPECT_TRUE(h.ui.finish());
    // The text is logged with "|" kept and quotes and backslashes escaped; the text-only message
    // logs no default.
    EXPECT_THAT(h.ui.log(),
                ElementsAre(R"(MESSAGE caption="Warning" icon=Question buttons=Yes,No default=Yes text="Fix the file ?|Really?")",
                            R"(MESSAGE caption="STP data error" icon=RedCross buttons=Yes,Cancel default=Yes text="Cannot continue")",
                            R"(MESSAGE caption="" icon=None buttons=Ok text="quote \"D-StpS-2\" at ..\\data")"));
}

TEST(ScriptedUi, FolderAndFileDialogsTakeTheirAnswersOrCancel)
{
    // A bare "cancel" cancels the dialog, while a quoted "cancel" is a folder with that name.
    Harness h(R"(folder /tmp/my exports
folder cancel
folder "cancel"
file cancel
file "/tmp/a \"b\".txt"
)");
    EXPECT_EQ(h.ui.selectFolder("Select location for export file", "..\\export"),
              std::optional<std::string>("/tmp/my exports"));
    EXPECT_EQ(h.ui.selectFolder("again", ""), std::nullopt);
    EXPECT_EQ(h.ui.selectFolder("a folder named cancel", ""),
              std::optional<std::string>("cancel"));
    // The filter is only logged here; "file cancel" gives no path.
    EXPECT_EQ(h.ui.selectFile("Open", "/tmp", "All Files|*.*", false), std::nullopt);
    EXPECT_EQ(h.ui.selectFile("Save", "/tmp", "", true),
              std::optional<std::string>("/tmp/a \"b\".txt"));

    EXPECT_TRUE(h.failures.empty());
    // Each prompt adds one log line, so index 3 is the first file dialog and index 4 the second.
    EXPECT_EQ(h.ui.log().front(),
              R"(FOLDER caption="Select location for export file" start="..\\export")");
    EXPECT_EQ(h.ui.log()[3], R"(FILE caption="Open" start="/tmp" filter="All Files|*.*" mode=open)");
    EXPECT_EQ(h.ui.log()[4], R"(FILE caption="Save" start="/tmp" filter="" mode=save)");
}

TEST(ScriptedUi, WindowsAreRecorded)
{
    // With an empty script, opening and closing a window only add log lines.
    Harness h("");
    h.ui.windowOpened("SingleTouchPayroll_Base", "Single Touch Payroll Reports");
    h.ui.windowClosed("SingleTouchPayroll_Base");
    EXPECT_THAT(h.ui.log(),
                ElementsAre(R"(WINDOW open name="SingleTouchPayroll_Base" title="Single Touch Payroll Reports")",
                            R"(WINDOW close name="SingleTouchPayroll_Base")"));
}

// Each case: the script, then one message box "Text" captioned "Export Error" with OK.
struct UnexpectedCase {
    const char* name;
    const char* script;
    const char* reason;
    friend void PrintTo(const UnexpectedCase& c, std::ostream* os) { *os << c.name; }
};

class UnexpectedPrompt : public ::testing::TestWithParam<UnexpectedCase> {};

TEST_P(UnexpectedPrompt, IsReportedOnceAndAnsweredAsClosed)
{
    Harness h(GetParam().script);
    // Answered as if closed: with Cancel offered, the answer is Cancel.
    const int answer = h.ui.message("Text", "Export Error", Icon::Connection,
                                    Button::Ok | Button::Cancel, Button::Ok);
    EXPECT_EQ(answer, Button::Cancel);
    ASSERT_EQ(h.failures.size(), 1u);
    // The failure carries the marker, the prompt as logged and the reason.
    EXPECT_THAT(h.failures[0],
                HasSubstr(R"(KVTAPP_UI_SCRIPT: unexpected MESSAGE caption="Export Error" icon=Connection buttons=Ok,Cancel default=Ok text="Text")"));
    EXPECT_THAT(h.failures[0], HasSubstr(GetParam().reason));

    // Once failed, later prompts are answered as closed and not reported again.
    EXPECT_EQ(h.ui.selectFolder("x", ""), std::nullopt);
    // Only OK is offered, so being answered as if closed gives OK.
    EXPECT_EQ(h.ui.message("again", "Export Error"), Button::Ok);
    EXPECT_EQ(h.failures.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Message, UnexpectedPrompt,
    ::testing::Values(
        UnexpectedCase{"ScriptEnded", "", "(the script has ended)"},
        UnexpectedCase{"WrongKind", "folder /tmp", "script line 1 expects a folder dialog"},
        UnexpectedCase{"WindowActionNext", "\npress ?CLOSE",
                       "script line 2 expects a window action: press ?CLOSE"},
        UnexpectedCase{"OtherCaption", "answer \"Export error\" Ok",
                       "expects caption \"Export error\""},
        UnexpectedCase{"ButtonNotOffered", "answer \"Export Error\" Yes",
                       "presses Yes, which the box does not offer"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScriptedUi, FinishReportsTheFirstUnusedLine)
{
    Harness h("answer \"A\" Ok\n\n# comment\nanswer \"B\" Ok\n");
    h.ui.message("a", "A");
    EXPECT_FALSE(h.ui.finish());
    EXPECT_THAT(h.failures, ElementsAre("KVTAPP_UI_SCRIPT: unused script line 4: answer \"B\" Ok"));
}

TEST(ScriptedUi, BadScriptIsAFailureOnFirstUse)
{
    // The parse error is available at once through loadError, but it goes to the handler only when
    // the first prompt arrives, and the valid first line is not used.
    Harness h("answer \"A\" Ok\nanswer \"B\" Maybe\n");
    EXPECT_THAT(h.ui.loadError(), HasSubstr("bad script line 2: answer \"B\" Maybe"));
    h.ui.message("a", "A");
    EXPECT_THAT(h.failures, ElementsAre("KVTAPP_UI_SCRIPT: bad script line 2: answer \"B\" Maybe"));
}

TEST(ScriptedUi, MissingScriptFileIsAFailure)
{
    // A file that cannot be read does not throw; the error is kept for loadError.
    ScriptedUi ui = ScriptedUi::fromFile("/nonexistent/ui-script.txt");
    EXPECT_EQ(ui.loadError(), "KVTAPP_UI_SCRIPT: cannot read script /nonexistent/ui-script.txt");
}

TEST(ScriptedUiDeathTest, UnexpectedPromptEndsTheProgramWithCode3)
{
    // With no handler and echo on, stderr gets the logged prompt and then the failure, and the
    // program exits with code 3.
    EXPECT_EXIT(
        {
            ScriptedUi ui = ScriptedUi::fromText("");
            ui.message("There are no valid employees to export.", "Export Error");
        },
        ::testing::ExitedWithCode(3),
        "MESSAGE caption=\"Export Error\" icon=None buttons=Ok text=\"There are no valid "
        "employees to export.\"\nKVTAPP_UI_SCRIPT: unexpected MESSAGE caption=\"Export Error\"");
}

// The default ui(), with nothing installed, also exits with code 3 on a prompt.
TEST(ScriptedUiDeathTest, TheBuiltInServiceReportsAnyPrompt)
{
    // Nothing installed: a prompt must not block or pass silently.
    EXPECT_EXIT(ui().selectFolder("Choose", "/tmp"), ::testing::ExitedWithCode(3),
                "KVTAPP_UI_SCRIPT: unexpected FOLDER caption=\"Choose\"");
}

TEST(ScriptedUi, OverrideInstallsAndRestores)
{
    Harness h("answer \"Q\" Retry\n");
    UiService* before = &ui();
    {
        // Installs h.ui for this block only; leaving the block restores the service that was there
        // before.
        UiOverride scoped(h.ui);
        EXPECT_EQ(&ui(), &h.ui);
        EXPECT_EQ(ui().message("t", "Q", Icon::Hand, Button::Abort | Button::Retry | Button::Ignore),
                  Button::Retry);
    }
    EXPECT_EQ(&ui(), before);
}

TEST(ScriptedUi, ScriptReadFromFile)
{
    const TempDir dir;
    const std::string path = (dir / "script.txt").string();
    // CRLF line endings are handled: the caption and path read back without "\r".
    std::ofstream(path) << "answer \"From file\" Ok\r\nfolder C:/x\r\n";
    ScriptedUi ui = ScriptedUi::fromFile(path);
    ui.setEchoToStderr(false);
    EXPECT_EQ(ui.loadError(), "");
    EXPECT_EQ(ui.message("x", "From file"), Button::Ok);
    EXPECT_EQ(ui.selectFolder("", ""), std::optional<std::string>("C:/x"));
}

} // namespace
} // namespace kvt
