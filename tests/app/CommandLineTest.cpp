/*
 * Tests how the launcher reads its command line. The text helpers join the arguments, split the
 * line into fields and check it for faults. applyCommandLine then writes shared globals: company
 * path, dates, action numbers, report name and derived file names. selectJob and selectEarlyJob
 * pick the job from what was read. Because those globals persist between calls, every test or loop
 * case that applies a line calls resetGlobals first.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"
#include "app/Launcher.h"
#include "data/FileNames.h"
#include "data/Globals.h"

using namespace kvt;

TEST(CommandLineText, JoinsArgumentsWithOneLeadingBlank)
{
    struct Case { std::vector<std::string> args; std::string text; };
    // Leading blanks of the first argument are dropped and one blank goes in front; blank-only
    // input gives "". For example, {"  X,a", "b,c"} becomes " X,a b,c".
    const Case cases[] = {
        {{}, ""},
        {{"   "}, ""},
        {{"X,C:\\Data\\ACME.TPS"}, " X,C:\\Data\\ACME.TPS"},
        {{"  X,a", "b,c"}, " X,a b,c"},
    };
    for (const auto& c : cases) EXPECT_EQ(commandLineText(c.args), c.text);
}

TEST(CommandLineFields, SplitsOnCommasOutsideQuotesAndKeepsBlanks)
{
    // The quoted field loses its quotes but keeps its comma, and blanks around fields are kept.
    // The line holds six fields, yet at least twelve come back, so f[8] exists as an empty field.
    auto f = commandLineFields(" X,\"C:\\My Pay, Ltd\\A.TPS\",  Period ,,,");
    ASSERT_GE(f.size(), 12u);
    EXPECT_EQ(f[0], " X");
    EXPECT_EQ(f[1], "C:\\My Pay, Ltd\\A.TPS");
    EXPECT_EQ(f[2], "  Period ");
    EXPECT_EQ(f[8], "");
    // An unbalanced quote must not leave the launcher without its fields.
    EXPECT_GE(commandLineFields(" X,\"C:\\A").size(), 12u);
}

TEST(CommandLineWords, FirstWordAndSwitches)
{
    EXPECT_EQ(firstWord(" EmailAddress,C:\\A.TPS"), "EmailAddress");
    EXPECT_EQ(firstWord(" \"Super Link\" x"), "Super Link");
    // A switch matches regardless of case but only after a blank: "a/netall" does not count.
    EXPECT_TRUE(hasSwitch(" X,a /NetAll", "/netall"));
    EXPECT_FALSE(hasSwitch(" X,a/netall", "/netall"));
}

// A date field that is not a day number would be taken as its default and widen the job to every
// date; an unclosed quote runs the fields after it together. Either stops the job, naming what
// the line held.
TEST(CommandLineFault, DatesThatAreNotDayNumbersAndUnclosedQuotes)
{
    struct Case {
        const char* text;
        const char* fault;  // part of the message; empty: the line can be used
    };
    // Fields 5 and 6 accept empty, 0, padded digits and values up to 2994626; 2994627, negatives,
    // decimals and written dates are refused. A '|' in the value appears as '?' in the message.
    const Case cases[] = {
        {" X,C:\\A.TPS,,ALL,,,,SUPERLINK", ""},
        {" X,C:\\A.TPS,,ALL,0,0,,SUPERLINK", ""},
        {" X,C:\\A.TPS,,ALL, 81000 ,2994626,,SUPERLINK", ""},
        {" X,\"C:\\My Pay, Ltd\\A.TPS\",,ALL,81000", ""},
        {" X,C:\\A.TPS,,ALL,abc,,,SUPERLINK", "The date from (field 5) of the command line holds \"abc\", which is not a day number"},
        {" X,C:\\A.TPS,,ALL,2025-07-01", "holds \"2025-07-01\""},
        {" X,C:\\A.TPS,,ALL,1/07/2025", "holds \"1/07/2025\""},
        {" X,C:\\A.TPS,,ALL,81000.5", "holds \"81000.5\""},
        {" X,C:\\A.TPS,,ALL,-1", "holds \"-1\""},
        {" X,C:\\A.TPS,,ALL,2994627", "holds \"2994627\""},
        {" X,C:\\A.TPS,,ALL,81000,8 1000", "The date to (field 6) of the command line holds \"8 1000\""},
        {" X,C:\\A.TPS,,ALL,81000,a|b", "holds \"a?b\""},
        {" X,\"/path,,STP", "The command line has a double quote that is not closed, so its fields cannot be told apart:|\"/path,,STP|"},
        {" X,\"C:\\A.TPS\",,ALL,\"abc", "|\"abc|"},
    };
    for (const Case& c : cases) {
        const std::string fault = commandLineFault(c.text);
        // An empty expected fault means the line must pass. Otherwise the message must hold the
        // given part and the closing sentence saying nothing was touched.
        if (*c.fault == 0) {
            EXPECT_EQ(fault, "") << c.text;
        } else {
            EXPECT_NE(fault.find(c.fault), std::string::npos) << c.text << "\n" << fault;
            EXPECT_NE(fault.find("Nothing has been opened or changed."), std::string::npos) << fault;
        }
    }
}

class LauncherParameters : public ::testing::Test {
protected:
    void SetUp() override { resetGlobals(); }
};

TEST_F(LauncherParameters, DefaultsForAShortCommandLine)
{
    // With only two fields, every other global takes its default, and the date range becomes 65382
    // to 99999.
    applyCommandLine(" X,C:\\Data\\ACME.TPS");
    EXPECT_EQ(CompanyFilePath, "C:\\Data\\ACME.TPS");
    EXPECT_TRUE(PeriodName.blank());
    EXPECT_TRUE(GLO.REPORTNAME.blank());
    EXPECT_TRUE(ActionName.blank());
    EXPECT_EQ(EmployeeSelection, "ALL");
    EXPECT_EQ(GLO.STARTDATE, "65382");
    EXPECT_EQ(GLO.ENDDATE, "99999");
    EXPECT_EQ(ActionNumber, 0);
    EXPECT_EQ(DefaultDateFrom, 65382);
}

TEST_F(LauncherParameters, FieldsDatesAndActionNumbers)
{
    struct Case {
        const char* text;
        const char* start;
        const char* end;
        int action;
        int action2;
    };
    // applyCommandLine itself does not refuse a bad date: "0" and "abc" in field 5 both give the
    // 65382 default. Field 9 becomes ActionNumber only when it is a number ("Go" and empty give
    // 0). ActionNumber2 is 80000 only in the row whose field 5 is not a number. Field 1's text has
    // no effect.
    const Case cases[] = {
        {" X,C:\\A.TPS,P,ALL,0,,,R,3", "65382", "99999", 3, 0},
        {" X,C:\\A.TPS,P,ALL,abc,80000,,R,3", "65382", "80000", 3, 80000},
        {" X,C:\\A.TPS,P,ALL,70000,80000,,R,Go", "70000", "80000", 0, 0},
        {" Ignored text,C:\\A.TPS,P,ALL,70000,80000,,R,", "70000", "80000", 0, 0},
    };
    for (const auto& c : cases) {
        resetGlobals();
        applyCommandLine(c.text);
        EXPECT_EQ(GLO.STARTDATE, c.start) << c.text;
        EXPECT_EQ(GLO.ENDDATE, c.end) << c.text;
        EXPECT_EQ(ActionNumber, c.action) << c.text;
        EXPECT_EQ(ActionNumber2, c.action2) << c.text;
        EXPECT_EQ(CompanyFilePath, "C:\\A.TPS");
    }
}

TEST_F(LauncherParameters, OlderReportNamesFoldExactlyInCase)
{
    struct Case { const char* name; const char* folded; };
    // The report name is field 8. Folding is case-sensitive: "-voluntary" is kept while
    // "-Voluntary" folds.
    const Case cases[] = {
        {"Payment Summary -LabourHire-VA", "Payment Summary -Labour Hire-VA"},
        {"Payment Summary -Labour", "Payment Summary -Labour Hire-VA"},
        {"Payment Summary -Voluntary", "Payment Summary -Labour Hire-VA"},
        {"Payment Summary -voluntary", "Payment Summary -voluntary"},
        {"Payment Summary -Individual", "Payment Summary -Individual"},
    };
    for (const auto& c : cases) {
        resetGlobals();
        applyCommandLine(std::string(" X,C:\\A.TPS,,,,,,") + c.name);
        EXPECT_EQ(GLO.REPORTNAME, c.folded) << c.name;
    }
}

TEST_F(LauncherParameters, DataFolderAndFileNames)
{
    struct Case { const char* path; const char* folder; const char* company; const char* employee; };
    // DataFolder is the path up to its last separator with a backslash appended, even after '/',
    // or ".\\" when there is none. Per-table names hang off the full company path.
    const Case cases[] = {
        {"C:\\Pay\\ACME.TPS", "C:\\Pay\\", "C:\\Pay\\QCompany.TPS", "C:\\Pay\\ACME.TPS\\!Employee"},
        {"/home/pay/acme.tps", "/home/pay\\", "/home/pay\\QCompany.TPS", "/home/pay/acme.tps\\!Employee"},
        {"ACME.TPS", ".\\", ".\\QCompany.TPS", "ACME.TPS\\!Employee"},
    };
    for (const auto& c : cases) {
        resetGlobals();
        applyCommandLine(std::string(" X,") + c.path);
        EXPECT_EQ(DataFolder, c.folder) << c.path;
        EXPECT_EQ(CompanyFileName, c.company) << c.path;
        EXPECT_EQ(EmployeeFileName, c.employee) << c.path;
    }
    // These checks see the globals left by the last case, "ACME.TPS".
    EXPECT_EQ(StpPayRunParent_EFYFileName, "ACME.TPS\\!StpPayRunParentEFY");
    EXPECT_EQ(AwardItemsFileName, "ACME.TPS\\!AwardIte");
    EXPECT_EQ(BanCodesFileName, ".\\QBanCode.TPS");
    EXPECT_EQ(SuperTypeNames[0], "Statutory Super (SA)");
    EXPECT_EQ(SuperTypeNames[10], "Super Guarantee Act (SA)");
    EXPECT_TRUE(SuperTypeNames[11].blank());
}

TEST_F(LauncherParameters, LongCompanyPathsAreNeverCutInFileNames)
{
    // The path is 3 + 220 + 9 = 232 characters, and adding "\\!StpPayRunParentEFY" makes 252,
    // beyond 250, yet the name must stay whole.
    std::string folder = "C:\\" + std::string(220, 'p');
    std::string path = folder + "\\ACME.TPS";
    ASSERT_LE(path.size(), 250u);
    applyCommandLine(" X," + path);
    EXPECT_EQ(StpPayRunParent_EFYFileName, path + "\\!StpPayRunParentEFY");
    EXPECT_EQ(CompanyFileName, folder + "\\QCompany.TPS");
}

TEST_F(LauncherParameters, DispatchTakesTheFirstMatchingRow)
{
    struct Case { const char* text; Job job; };
    // Rows are tried in order and case matters. "STP" wins over RESC/SendEmail, "SendEmail" wins
    // over RESC, and lowercase keywords or a short line fall through to PaymentSummary.
    const Case cases[] = {
        {" X,C:\\A.TPS,P,STP,,,,RESC,SendEmail", Job::Stp},
        {" X,C:\\A.TPS,P,stp,,,,,", Job::PaymentSummary},
        {" X,C:\\A.TPS,P,ALL,,,,RESC,SendEmail", Job::SendEmail},
        {" X,C:\\A.TPS,P,ALL,,,,RESC,sendemail", Job::Resc},
        {" X,C:\\A.TPS,P,ALL,,,,SUPERLINK,", Job::SuperLink},
        {" X,C:\\A.TPS,P,ALL,,,,SUPERSQUIRT,", Job::SuperSquirt},
        {" X,C:\\A.TPS,P,ALL,,,,ETP2007,", Job::Etp},
        {" X,C:\\A.TPS,P,ALL,,,,Payment Summary -ETP,", Job::Etp},
        {" X,C:\\A.TPS,P,ALL,,,,resc,", Job::PaymentSummary},
        {" X,C:\\A.TPS", Job::PaymentSummary},
    };
    for (const auto& c : cases) {
        resetGlobals();
        applyCommandLine(c.text);
        EXPECT_EQ(selectJob(), c.job) << c.text;
    }
}

TEST(LauncherEarlyRows, KeywordsAndBlankText)
{
    // Early rows read the raw text's first word, case-sensitively; blank text selects nothing.
    EXPECT_EQ(selectEarlyJob(""), Job::None);
    EXPECT_EQ(selectEarlyJob("   "), Job::None);
    EXPECT_EQ(selectEarlyJob(" EmailAddress,C:\\A.TPS,P,STP"), Job::AddressBook);
    EXPECT_EQ(selectEarlyJob(" SuperLinkLookup"), Job::SuperLinkLookup);
    EXPECT_EQ(selectEarlyJob(" emailaddress"), Job::None);
}
