// The payment-summary job in the real program, driven by a script: the PDFs and the printed
// forms, Custom tagging by the right mouse button, and the pay-date swap around the window for a
// company that is not in date-paid mode.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/ProgramRunner.h"
#include "tests/fixtures/TempDir.h"
#include "tests/reports/LabourHireCompany.h"
#include "tests/reports/PdfPages.h"

namespace kvt::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kNow = "KVTAPP_NOW=2024-08-10T09:30:00 TZ=Australia/Sydney";

// Not in date-paid mode. Ann's first pay is for the period ending 28 June 2024 and was paid on
// 2 July 2024, so by its date paid it belongs to the year 2024/25; Ben's pay was left exchanged
// ("D") by a run that never swapped back.
constexpr const char* kSwapCompany = R"(
[Preferences]
DISABLEWIZZARDS=0 | COMPANYNAME=Small Joinery Pty Ltd
[Employee]
NO=1 | SURNAME=Able | FIRST_NAME=Ann | EMPSTATUS=Full Time | DESTINATION_PAYSUMMARY=Print
NO=2 | SURNAME=Baker | FIRST_NAME=Ben | EMPSTATUS=Casual | DESTINATION_PAYSUMMARY=Printer
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=1 | DATE=2024-06-28 | DATEPAID=2024-07-02 | GROSS=1000 | TAX=100
EMPLOYEE_NO=1 | TRANSACTION=2 | DATE=2024-07-26 | DATEPAID=2024-07-30 | GROSS=2000 | TAX=200
EMPLOYEE_NO=2 | TRANSACTION=3 | SWITCH=D | DATE=2024-07-31 | DATEPAID=2024-07-29 | GROSS=500 | TAX=50
[PayAllowance]
NO=1 | TRANSACTION=1 | DATE=2024-06-28 | ALLOWANCE=Tools
)";

class PaymentSummaryProgram : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(dir_ / "work"); }

    void useCompany(const std::string& source) { buildCompany(source, company()); }
    ProgramResult run(const std::string& report, const std::string& script)
    {
        return runProgram(dir_, shellQuote("X,ACME.TPS,,ALL,,,," + report), script, kNow);
    }
    std::filesystem::path company() const { return dir_ / "work" / "ACME.TPS"; }
    std::filesystem::path pdf(const std::string& name) const { return dir_ / "PDF" / name; }
    std::vector<std::string> pdfFiles() const
    {
        std::vector<std::string> names;
        if (std::filesystem::exists(dir_ / "PDF"))
            for (const auto& entry : std::filesystem::directory_iterator(dir_ / "PDF"))
                names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // transaction|switch|PAY:DATE|PAY:DATEPAID, dates as yyyy-mm-dd.
    std::vector<std::string> pays() const
    {
        std::vector<std::string> rows;
        sqlite3* db = nullptr;
        sqlite3_open_v2(company().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT \"TRANSACTION\" || '|' || SWITCH || '|' || date('1980-01-01', (DATE - 65382) || "
                           "' days') || '|' || date('1980-01-01', (DATEPAID - 65382) || ' days') FROM PaysFile "
                           "ORDER BY \"TRANSACTION\"",
                           -1, &st, nullptr);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    }

    TempDir temp_;
    std::filesystem::path dir_ = temp_.path();
};

TEST_F(PaymentSummaryProgram, LabourHirePdfsAndThePrintedFormsMatchTheirPages)
{
    std::string source = kLabourHireCompany;
    source.replace(source.find("[Preferences]\n"), 14, "[Preferences]\nDISABLEWIZZARDS=1 | ");
    useCompany(source);
    const ProgramResult r = run("Payment Summary -Labour Hire-VA",
                                "choose ?LOC:REPORTCYCLE \"This Financial Year\"\n"
                                "press ?PDF\n"
                                "press ?PRINT\n"
                                "preview print\n"
                                "print printed.pdf\n"
                                "press ?EXIT\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("WINDOW open name=\"P2\" title=\"Other Payment Summaries\""));
    EXPECT_THAT(pdfFiles(), ElementsAre("PLHVA_2_.PDF", "PLHVA_3_.PDF", "PLHVA_4_.PDF"));
    EXPECT_EQ(pages(pdf("PLHVA_2_.PDF")), (std::vector<std::vector<std::string>>{expectedPage("R_LH_VA-voluntary.txt")}));
    EXPECT_EQ(pages(pdf("PLHVA_3_.PDF")), (std::vector<std::vector<std::string>>{expectedPage("R_LH_VA-amended.txt")}));
    const auto printed = pages(dir_ / "work" / "printed.pdf");
    ASSERT_EQ(printed.size(), 3u);
    EXPECT_EQ(printed[0], expectedPage("R_LH_VA-voluntary.txt"));
    EXPECT_EQ(printed[2], expectedPage("R_LH_VA-amended.txt"));
}

TEST_F(PaymentSummaryProgram, CustomTaggingPrintsExactlyTheTaggedPayees)
{
    std::string source = kLabourHireCompany;
    source.replace(source.find("[Preferences]\n"), 14, "[Preferences]\nDISABLEWIZZARDS=1 | ");
    useCompany(source);
    // Rows in build order: Bob (2), Cat (3), Dan (4). Dan is tagged twice, which takes his tag off.
    const ProgramResult r = run("Payment Summary -Labour Hire-VA",
                                "choose ?LOC:REPORTCYCLE \"This Financial Year\"\n"
                                "choose ?LOC:EMPSTATUS \"Custom\"\n"
                                "rightclick ?L1 2\n"
                                "rightclick ?L1 3\n"
                                "rightclick ?L1 3\n"
                                "press ?PDF\n"
                                "press ?EXIT\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(pdfFiles(), ElementsAre("PLHVA_3_.PDF"));
}

TEST_F(PaymentSummaryProgram, PaysCountByDatePaidWhileTheWindowIsOpenAndAreRestoredAfter)
{
    useCompany(kSwapCompany);
    const ProgramResult r = run("Payment Summary -INB: Window",
                                "choose ?LOC:REPORTCYCLE \"This Financial Year\"\npress ?PDF\npress ?EXIT\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(pdfFiles(), ElementsAre("PSum_1_.PDF", "PSum_2_.PDF"));  // "Printer" prints too
    // Ann's pay for the period to 28 June was paid on 2 July: it counts in 2024/25.
    const auto ann = pages(pdf("PSum_1_.PDF"));
    ASSERT_EQ(ann.size(), 1u);
    EXPECT_TRUE(contains(ann[0], "Gross Payments  $  3,000")) << test::pdfText(pdf("PSum_1_.PDF"));
    EXPECT_TRUE(contains(ann[0], "TOTAL TAX WITHHELD $  300"));
    // Afterwards every pay has its own dates back, the one an earlier run left exchanged too.
    EXPECT_THAT(pays(), ElementsAre("1||2024-06-28|2024-07-02", "2||2024-07-26|2024-07-30",
                                    "3||2024-07-29|2024-07-31"));
}

TEST_F(PaymentSummaryProgram, PaysLeftExchangedByAKilledRunAreRestoredByTheNext)
{
    useCompany(kSwapCompany);
    // A script that fails ends the program at once, with the window open.
    const ProgramResult killed = run("Payment Summary -INB: Window", "press ?NOSUCHBUTTON\n");
    ASSERT_EQ(killed.exitCode, 3) << killed.output;
    EXPECT_THAT(killed.output, HasSubstr("WINDOW open name=\"P2\""));
    EXPECT_THAT(pays(), ElementsAre("1|D|2024-07-02|2024-06-28", "2|D|2024-07-30|2024-07-26",
                                    "3|D|2024-07-31|2024-07-29"));

    const ProgramResult next = run("Payment Summary -INB: Window", "press ?EXIT\n");
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_THAT(pays(), ElementsAre("1||2024-06-28|2024-07-02", "2||2024-07-26|2024-07-30",
                                    "3||2024-07-29|2024-07-31"));
}

TEST_F(PaymentSummaryProgram, CompanyInDatePaidModeIsNotTouched)
{
    std::string source = kSwapCompany;
    source.replace(source.find("DISABLEWIZZARDS=0"), 17, "DISABLEWIZZARDS=1");
    useCompany(source);
    const std::vector<std::string> before = sortedCompanyDump(company());
    for (const char* script : {"press ?EXIT\n", "press ?NOSUCHBUTTON\n"}) {
        const ProgramResult r = run("Payment Summary -INB: Window", script);
        EXPECT_THAT(r.output, HasSubstr("WINDOW open name=\"P2\"")) << script;
        EXPECT_EQ(sortedCompanyDump(company()), before) << script;
    }
}

TEST_F(PaymentSummaryProgram, SwapThatFailsIsReportedAndTheWindowDoesNotOpen)
{
    useCompany(kSwapCompany);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(company().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE UPDATE ON PaysFile WHEN old.\"TRANSACTION\" = 2 "
                           "BEGIN SELECT RAISE(ABORT, 'refused'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    const std::vector<std::string> before = sortedCompanyDump(company());
    const ProgramResult r = run("Payment Summary -INB: Window", "answer \"Payment Summaries\" Ok\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("transaction number 2 of employee 1"));
    EXPECT_THAT(r.output, Not(HasSubstr("WINDOW open name=\"P2\"")));
    EXPECT_EQ(sortedCompanyDump(company()), before);
}

TEST_F(PaymentSummaryProgram, SwapBackThatFailsIsReportedAndDoneByTheNextRun)
{
    useCompany(kSwapCompany);
    auto sql = [this](const char* statement) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(company().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, statement, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    // Pay 2 can be exchanged but not exchanged back.
    sql("CREATE TRIGGER refuse BEFORE UPDATE ON PaysFile WHEN old.\"TRANSACTION\" = 2 AND old.SWITCH = 'D' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");
    const ProgramResult r = run("Payment Summary -INB: Window", "press ?EXIT\nanswer \"Payment Summaries\" Ok\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("icon=Exclamation"));
    EXPECT_THAT(r.output, HasSubstr("this is done the next time payment summaries are run"));
    EXPECT_THAT(pays(), ElementsAre("1|D|2024-07-02|2024-06-28", "2|D|2024-07-30|2024-07-26",
                                    "3|D|2024-07-31|2024-07-29"));  // none half done

    sql("DROP TRIGGER refuse");
    ASSERT_EQ(run("Payment Summary -INB: Window", "press ?EXIT\n").exitCode, 0);
    EXPECT_THAT(pays(), ElementsAre("1||2024-06-28|2024-07-02", "2||2024-07-26|2024-07-30",
                                    "3||2024-07-29|2024-07-31"));
}

TEST_F(PaymentSummaryProgram, DamagedDataIsReportedAndNoSummaryIsShown)
{
    std::string source = kSwapCompany;
    source.replace(source.find("DISABLEWIZZARDS=0"), 17, "DISABLEWIZZARDS=1");
    useCompany(source);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(company().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE PayAllowance", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    const ProgramResult r = run("Payment Summary -INB: Window", "answer \"Company Data Error\" Ok\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("so no payment summary can be shown.|ACME.TPS\\\\!PayAllowance"));
    EXPECT_THAT(r.output, Not(HasSubstr("WINDOW open name=\"P2\"")));
}

TEST_F(PaymentSummaryProgram, RescDetailsPrintGivesTheUndefinedProcedureMessage)
{
    std::string source = kSwapCompany;
    source.replace(source.find("DISABLEWIZZARDS=0"), 17, "DISABLEWIZZARDS=1");
    useCompany(source);
    const ProgramResult r = run("Payment Summary -RESC details",
                                "press ?PRINT\nanswer \"Procedure not defined\" Ok\npress ?PDF\npress ?EXIT\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("text=\"The Procedure r_Resc has not been defined.\""));
    EXPECT_THAT(pdfFiles(), ElementsAre());
}

} // namespace
} // namespace kvt::testing
