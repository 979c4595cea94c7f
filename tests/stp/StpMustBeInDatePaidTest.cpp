// The date-paid requirement window on a real company file: closing changes nothing, agreeing
// converts the company, and a conversion that fails is reported and leaves the file as it was.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <QLabel>
#include <QPushButton>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "data/Dictionary.h"
#include "data/FileNames.h"
#include "data/Globals.h"
#include "platform/dates/Dates.h"
#include "stp/StpMustBeInDatePaid.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/TempDir.h"
#include "tests/platform/ui/UiTestSupport.h"

using namespace kvt;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Both pays carry a DATE and a different DATEPAID. The allowance row belongs to transaction 21, so
// after conversion it takes that pay's date paid, 10 July.
constexpr const char* kCompany = R"(
[Preferences]
DISABLEWIZZARDS=0
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=21 | DATE=2020-07-08 | DATEPAID=2020-07-10
EMPLOYEE_NO=2 | TRANSACTION=22 | DATE=2020-07-08 | DATEPAID=2020-07-09
[PayAllowance]
NO=1 | TRANSACTION=21 | DATE=2020-07-08
)";

class DatePaidWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        company_ = dir_ / "ACME.TPS";
        resetGlobals();
        InitDictionary();
        buildCompany(kCompany, company_);
        composeFileNames(company_.string(), dir_.string() + "\\");
        // The window's answer comes back through this global; starting at "NO" lets each test see
        // whether it turned to "YES".
        EmployeeSelection = "NO";
    }
    void TearDown() override
    {
        KillDictionary();
    }

    // Reads the whole company file, so a test can show it is unchanged byte for byte.
    std::string bytes() const
    {
        std::ifstream in(company_, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Returns the single value of an SQL query run through companyValue on the company file.
    std::string scalar(const std::string& sql) const { return companyValue(company_, sql); }

    TempDir temp_;
    std::filesystem::path dir_ = temp_.path();
    std::filesystem::path company_;
};

TEST_F(DatePaidWindow, ShowsItsTextsAndPictureButtons)
{
    test::ScriptedSession session("press ?CLOSE\n");
    StpMustBeInDatePaidWindow window;
    EXPECT_EQ(window.windowTitle(), "Single Touch Payroll");
    EXPECT_EQ(window.findChild<QLabel*>("?PROMPT1")->text(),
              "Single Touch Payroll can only work in \"Date Paid\" mode.");
    EXPECT_EQ(window.findChild<QLabel*>("?PROMPT1:2")->text(),
              "Your company file is set to \"Pay Date\", you can change this in Preferences \n\n"
              "Or press the buton below \"Change to Date Paid\" and this program will change \n"
              "it for you, then proceed to perform your Single Touch Payroll report.");
    EXPECT_EQ(window.findChild<QPushButton*>("?BUTTON1")->text(), "Change to Date Paid");
    EXPECT_FALSE(window.findChild<QPushButton*>("?BUTTON1")->icon().isNull());
    EXPECT_EQ(window.findChild<QPushButton*>("?CLOSE")->text(), "Close without any changes");
    EXPECT_FALSE(window.findChild<QPushButton*>("?CLOSE")->icon().isNull());
    window.runModal();
}

TEST_F(DatePaidWindow, ClosingWithoutTheChangeLeavesNoAndTheFileUntouched)
{
    const std::string before = bytes();
    // Both pressing ?CLOSE and closing the window itself must leave the answer and the file alone.
    for (const char* script : {"press ?CLOSE\n", "close\n"}) {
        test::ScriptedSession session(script);
        StpMustBeInDatePaid();
        EXPECT_EQ(EmployeeSelection, "NO") << script;
        EXPECT_TRUE(session.failures.empty()) << script << session.failures.front();
        // The DO line is the script line without its trailing newline.
        EXPECT_THAT(session.ui.log(), ElementsAre("WINDOW open name=\"StpMustBeInDatePaid\" title=\"Single Touch Payroll\"",
                                                  std::string("DO ") + std::string(script).substr(0, std::strlen(script) - 1),
                                                  "WINDOW close name=\"StpMustBeInDatePaid\""));
    }
    EXPECT_TRUE(bytes() == before);
}

TEST_F(DatePaidWindow, ChangingConvertsTheCompanyAndAnswersYes)
{
    test::ScriptedSession session("press ?BUTTON1\n");
    StpMustBeInDatePaidWindow window;
    window.runModal();
    EXPECT_EQ(window.result(), WindowBase::Result::Completed);
    EXPECT_EQ(EmployeeSelection, "YES");
    EXPECT_TRUE(session.failures.empty()) << session.failures.front();
    // The conversion sets DISABLEWIZZARDS from 0 to 1.
    EXPECT_EQ(scalar("SELECT DISABLEWIZZARDS FROM Preferences"), "1");
    // Each pay now has SWITCH "D" and a DATE equal to its former date paid: transaction 21 gets 10
    // July and 22 gets 9 July, joined in transaction order.
    EXPECT_EQ(scalar("SELECT group_concat(x, ',') FROM (SELECT SWITCH || DATE AS x FROM PaysFile ORDER BY \"TRANSACTION\")"),
              "D" + std::to_string(dates::dayFromMdy(7, 10, 2020)) + ",D" + std::to_string(dates::dayFromMdy(7, 9, 2020)));
    EXPECT_EQ(scalar("SELECT DATE FROM PayAllowance"), std::to_string(dates::dayFromMdy(7, 10, 2020)));
    // What the window showed while it worked, and still shows as it closes.
    EXPECT_EQ(window.findChild<QLabel*>("?PROMPT1:2")->text(), StpMustBeInDatePaidWindow::kStarted);
    EXPECT_FALSE(window.findChild<QPushButton*>("?BUTTON1")->isEnabled());
    EXPECT_FALSE(window.findChild<QPushButton*>("?CLOSE")->isEnabled());
}

TEST_F(DatePaidWindow, AFailedChangeIsReportedAndLeavesTheFileAsItWas)
{
    // Let the engine bring the file to its own form first, then make one pay refuse rewriting.
    for (FileAccess* a : {Access.Preferences, Access.Pays, Access.PayAllowance, Access.PayDeduction,
                          Access.PayCommission, Access.PayLeave, Access.PaySundries, Access.PaySuper}) {
        // This runs before bytes() is taken, so any rewrite the engine makes here is already in
        // the before copy.
        a->Open();
        a->OpenOnDemand(kUseOpen);
        a->Close();
    }
    // The trigger aborts every update of transaction 22, so the conversion cannot complete. An
    // empty result means the SQL ran without error.
    ASSERT_EQ(runCompanySql(company_, "CREATE TRIGGER refuse BEFORE UPDATE ON PaysFile WHEN old.\"TRANSACTION\" = 22 "
                                      "BEGIN SELECT RAISE(ABORT, 'pay refused'); END"),
              "");
    const std::string before = bytes();

    // The second script line answers the failure message with Ok.
    test::ScriptedSession session("press ?BUTTON1\nanswer \"Change to Date Paid\" Ok\n");
    StpMustBeInDatePaidWindow window;
    bool buttonsOffDuringMessage = false;
    // Runs on each UI activity; when the newest log line is a message, it records whether both
    // buttons were disabled at that moment.
    session.ui.setActivityListener([&] {
        if (!session.ui.log().empty() && session.ui.log().back().rfind("MESSAGE", 0) == 0)
            buttonsOffDuringMessage = !window.findChild<QPushButton*>("?BUTTON1")->isEnabled() &&
                                      !window.findChild<QPushButton*>("?CLOSE")->isEnabled();
    });
    window.runModal();

    EXPECT_EQ(EmployeeSelection, "NO");
    EXPECT_TRUE(buttonsOffDuringMessage);
    EXPECT_TRUE(session.failures.empty()) << session.failures.front();
    // Four entries: the open, the button press, the message and the close.
    ASSERT_EQ(session.ui.log().size(), 4u);
    EXPECT_THAT(session.ui.log()[2], HasSubstr("MESSAGE caption=\"Change to Date Paid\" icon=Hand buttons=Ok "
                                               "text=\"Your company file could not be changed to \\\"Date Paid\\\", "
                                               "and nothing in it has been changed.|The pay with transaction number "
                                               "22 of employee 2 could not be rewritten"));
    EXPECT_EQ(session.ui.log()[3], "WINDOW close name=\"StpMustBeInDatePaid\"");
    EXPECT_TRUE(bytes() == before);
}

} // namespace
