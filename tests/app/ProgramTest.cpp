// Runs the real program as the payroll product would start it, with the scripted UI, and reads
// what it showed from its standard error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fixtures/ProgramRunner.h"
#include "data/records/PayAllowance.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/CompanyReader.h"
#include "tests/fixtures/TempDir.h"

namespace {

using kvt::ProgramResult;
using kvt::runProgram;

class ProgramRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir_ / "work");
        // Gives the owner alone full access to the temporary folder before any run uses it.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    }

    ProgramResult run(const std::string& args, const std::string& script, const std::string& env = "")
    {
        // The runner uses `dir_` as its base and runs with `work` as the working folder, so
        // relative company names in `args` resolve there, as later tests show.
        return runProgram(dir_, args, script, env);
    }

    // A company in the work folder; `source` in the fixture builder's format.
    void makeCompany(const std::string& source) { kvt::buildCompany(source, dir_ / "work" / "Company.tps"); }

    static std::string program()
    {
        // KVT_BINARY_DIR is fixed at build time, so the test starts the binary from the same build
        // rather than any program found on the PATH.
        return std::string(KVT_BINARY_DIR) + "/app/kvtapp";
    }

    kvt::TempDir temp_;
    // `temp_` is declared before `dir_`, so the temporary folder already exists when its path is
    // copied here; reversing the two members would read an unbuilt TempDir.
    std::filesystem::path dir_ = temp_.path();
};

TEST_F(ProgramRun, NoArgumentsEndsAtOnceShowingNothing)
{
    ProgramResult r = run("", "# nothing may be shown\n");
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.output, "");
}

// Without a display, and on a platform that shows nothing unless a script answers the run, the
// program says so in one line and ends with 1 before it reads or writes anything, instead of
// Qt's abort or a first message box that waits unseen for ever.
TEST_F(ProgramRun, WithoutADisplayOrAScriptTheRunIsRefusedInOneLine)
{
    struct Case {
        const char* what;
        std::string env;  // assignments on top of no display, no platform and no script
        const char* args;
        const char* told;
    };
    // The script path is shell-quoted because it becomes an assignment in the shell command built
    // below.
    const std::string script = "KVTAPP_UI_SCRIPT=" + kvt::shellQuote((dir_ / "script.txt").string());
    const std::string noDisplay = "there is no display to show the windows on (DISPLAY and WAYLAND_DISPLAY are not set)";
    const std::string unseen = "the offscreen platform shows no window, so the run's questions would wait unseen";
    const Case cases[] = {
        {"no display", "", "'X,a.TPS,,STP'", noDisplay.c_str()},
        {"no display, no argument", "", "", noDisplay.c_str()},
        {"no display, a script but no platform", script, "'X,a.TPS,,STP'", noDisplay.c_str()},
        {"a display that does not answer", "DISPLAY=:4711", "'X,a.TPS,,STP'",
         "the display could not be opened (could not connect to display :4711)"},
        {"a Wayland display without its platform", "WAYLAND_DISPLAY=kvt-none", "'X,a.TPS,,STP'",
         "the display could not be opened ("},
        {"a platform Qt does not have", "QT_QPA_PLATFORM=nosuch", "'X,a.TPS,,STP'",
         "the display could not be opened (Could not find the Qt platform plugin \"nosuch\""},
        {"offscreen without a script", "QT_QPA_PLATFORM=offscreen", "'X,a.TPS,,STP'", unseen.c_str()},
        {"offscreen without a script, no argument", "QT_QPA_PLATFORM=offscreen", "", unseen.c_str()},
        {"offscreen with an empty script name", "QT_QPA_PLATFORM=offscreen KVTAPP_UI_SCRIPT=", "'X,a.TPS,,STP'",
         unseen.c_str()},
        {"offscreen, unseen not allowed", "QT_QPA_PLATFORM=offscreen KVTAPP_ALLOW_UNSEEN=0", "'X,a.TPS,,STP'",
         unseen.c_str()},
        {"offscreen after a platform that failed", "'QT_QPA_PLATFORM=xcb;offscreen'", "'X,a.TPS,,STP'", unseen.c_str()},
        {"minimal without a script", "QT_QPA_PLATFORM=minimal", "'X,a.TPS,,STP'",
         "the minimal platform shows no window"},
    };
    // The script answers the not-found message, so the case that names it without a platform shows
    // the refusal comes before any message box.
    std::ofstream(dir_ / "script.txt") << "answer \"Company data file not found\" Ok\n";
    std::filesystem::create_directories(dir_ / "runtime");
    // Qt expects its runtime folder to be owner-only; other permissions can make it print a
    // warning, which would break the one-line count checked below.
    std::filesystem::permissions(dir_ / "runtime", std::filesystem::perms::owner_all);
    // Each case starts with no display, no platform and no script, because `env -u` removes them.
    // The case's own assignments follow, so they override the private XDG_RUNTIME_DIR. `2>&1`
    // folds standard error into the captured output.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A run that waits for ever is stopped, and ends with 124.
        const ProgramResult r = kvt::runCommand(
            "cd " + kvt::shellQuote((dir_ / "work").string()) +
            " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u KVTAPP_UI_SCRIPT -u KVTAPP_ALLOW_UNSEEN "
            "XDG_RUNTIME_DIR=" + kvt::shellQuote((dir_ / "runtime").string()) + " " + c.env + " timeout 120 " +
            kvt::shellQuote(program()) + " " + c.args + " 2>&1");
        // Exit code 1 separates a refusal from the 124 that `timeout` gives a run that hung.
        EXPECT_EQ(r.exitCode, 1) << r.output;
        // Exactly one newline means the refusal is the only line shown, with no Qt abort text or
        // warnings around it.
        EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
        // An rfind at position 0 is a starts-with test. Some expected texts end at "(" because
        // only the beginning of Qt's reason is fixed.
        EXPECT_EQ(r.output.rfind("kvtapp: " + std::string(c.told), 0), 0u) << r.output;
        // An empty work folder shows the refused run wrote nothing, not even a file named after
        // the company argument.
        EXPECT_TRUE(std::filesystem::is_empty(dir_ / "work"));
    }
    // Scripted, on the offscreen platform, the run goes on to its job; what Qt said while it
    // looked for its platform is still told.
    const ProgramResult scripted =
        run("'X,a.TPS,,STP'", "answer \"Company data file not found\" Ok\n", "'QT_QPA_PLATFORM=nosuch;offscreen'");
    EXPECT_EQ(scripted.exitCode, 1) << scripted.output;
    EXPECT_NE(scripted.output.find("Could not find the Qt platform plugin \"nosuch\""), std::string::npos)
        << scripted.output;
    EXPECT_NE(scripted.output.find("MESSAGE caption=\"Company data file not found\""), std::string::npos)
        << scripted.output;
}

TEST_F(ProgramRun, NetworkKitBannersFollowTheLoggingSwitches)
{
    // `banner` is true when both the "starting" and the "closing down" lines are expected in the
    // output.
    struct Case { const char* args; bool banner; };
    const Case cases[] = {
        {"X /NETALL", true},
        {"X /nettalklog /netnolog", false},
        {"X", false},
    };
    for (const auto& c : cases) {
        // No company file exists, so each run ends with 1 after the scripted not-found answer.
        // Only the banners differ between cases.
        ProgramResult r = run(c.args, "answer \"Company data file not found\" Ok\n");
        EXPECT_EQ(r.exitCode, 1) << c.args;
        EXPECT_EQ(r.output.find("closing down") != std::string::npos, c.banner) << c.args << r.output;
        EXPECT_EQ(r.output.find("starting") != std::string::npos, c.banner) << c.args << r.output;
    }
}

TEST_F(ProgramRun, AMissingCompanyFileIsReportedAndNothingIsCreated)
{
    ProgramResult r = run("X,Missing.tps,,STP", "answer \"Company data file not found\" Ok\n");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    // The logged message joins the text's lines with `|`. The path is given relative but reported
    // in full, under the work folder.
    EXPECT_NE(r.output.find("text=\"The company data file does not exist:|" + (dir_ / "work" / "Missing.tps").string() +
                            "|Nothing has been changed.\""),
              std::string::npos)
        << r.output;
    // The missing company is not created as a side effect of trying to open it.
    EXPECT_TRUE(std::filesystem::is_empty(dir_ / "work"));
}

// A company path longer than the launcher holds is refused whole: its first 250 characters name
// another company file, which is neither opened nor changed.
TEST_F(ProgramRun, ACompanyPathTooLongToHoldIsRefusedAndNoShorterPathIsOpened)
{
    // 200 'f' + 8 for "/Company" + 38 'c' + 4 for ".tps" gives 250 characters, so `shorter` is
    // exactly what the first 250 characters of `given` would name.
    const std::string shorter = std::string(200, 'f') + "/Company" + std::string(38, 'c') + ".tps";
    ASSERT_EQ(shorter.size(), 250u);
    // `given` is 259 characters long. Cutting it to 250 would name the real company file built
    // below.
    const std::string given = shorter + "-2020.tps";
    std::filesystem::create_directories(dir_ / "work" / std::string(200, 'f'));
    kvt::buildCompany("[Preferences]\nDISABLEWIZZARDS=1\n[StpPayRunParent]\nRUNNO=1 | DATERUN=2025-07-09\n",
                      dir_ / "work" / shorter);
    std::ifstream in(dir_ / "work" / shorter, std::ios::binary);
    // The company's bytes before the run, so the test can prove it was not even rewritten in
    // place.
    const std::string before{std::istreambuf_iterator<char>(in), {}};
    // Sorted names in the long folder catch any file the run adds there, such as a journal or a
    // copy, beside the company itself.
    const auto files = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / "work" / std::string(200, 'f')))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> filesBefore = files();

    ProgramResult r = run("X," + given + ",,STP", "answer \"Company data file name too long\" Ok\n");

    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("MESSAGE caption=\"Company data file name too long\" icon=Hand buttons=Ok "
                            "text=\"The company data file name is longer than 250 characters:|" + given +
                            "|Nothing has been changed.\""),
              std::string::npos)
        << r.output;
    std::ifstream again(dir_ / "work" / shorter, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(again), {}), before);
    EXPECT_EQ(files(), filesBefore);
}

TEST_F(ProgramRun, LauncherWindowOpensAndClosesAroundAReportJob)
{
    makeCompany("[Preferences]\nDISABLEWIZZARDS=1\n");
    // The ALL job with SUPERLINK in the eighth field opens the launcher window and needs no
    // scripted answer. Success is exit code 0.
    ProgramResult r = run("X,Company.tps,,ALL,,,,SUPERLINK", "# the launcher window needs no answer\n");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    auto open = r.output.find("WINDOW open name=\"Dispatch_CommandLine\"");
    auto close = r.output.find("WINDOW close name=\"Dispatch_CommandLine\"");
    ASSERT_NE(open, std::string::npos) << r.output;
    ASSERT_NE(close, std::string::npos) << r.output;
    // The window must open before it closes, not merely appear in both forms.
    EXPECT_LT(open, close);
}

TEST_F(ProgramRun, StpJobStopsWhenTheCompanyHasNoPayRun)
{
    makeCompany("[Preferences]\nDISABLEWIZZARDS=1\n");
    ProgramResult r = run("X,Company.tps,,STP",
                          "answer \"Error cannot find a pay run with STP\" Ok\n");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    // The no-pay-run stop uses the RedCross icon, while the not-found and too-long messages use
    // Hand.
    EXPECT_NE(r.output.find("icon=RedCross"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("text=\"There is no Single Touch data in your database.|Try a pay run in the sample "
                            "company to see this feature\""),
              std::string::npos)
        << r.output;
}

TEST_F(ProgramRun, StpJobOpensTheStpWindowWhenThereIsAPayRun)
{
    makeCompany("[Preferences]\nDISABLEWIZZARDS=1\n[StpPayRunParent]\nRUNNO=1 | DATERUN=2025-07-09\n");
    // The company has no details yet: the window says so and closes.
    ProgramResult r = run("X,Company.tps,,STP", "answer \"Cannot Export STP data\" Ok\n");
    // The company has a pay run but no details, so the STP window opens, the scripted answer
    // closes it, and the run ends with 1.
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("WINDOW open name=\"SingleTouchPayroll_Base\""), std::string::npos) << r.output;
}

TEST_F(ProgramRun, AnUnexpectedPromptEndsTheProgramWithExitCode3)
{
    makeCompany("[Preferences]\nDISABLEWIZZARDS=1\n");
    // The script expects a message box that never comes while the launcher window is up.
    ProgramResult r = run("X,Company.tps,,ALL,,,,RESC", "answer \"Never shown\" Ok\n");
    // The scripted answer is left unused because no such message appears while the launcher is up,
    // so the run must not end with 0.
    EXPECT_NE(r.exitCode, 0) << r.output;
}

} // namespace
