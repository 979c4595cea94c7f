// The real program on the sample company whose pay-run rows or pay lines name a pay that is not
// there, and given command-line values it cannot keep as they are: one message, nothing written,
// exit 1; and what still runs (a line without a transaction, a dangling line outside the job's
// dates, blanks around a day number).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/ProgramRunner.h"
#include "tests/fixtures/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

constexpr const char* kCompany = "HARBOURSIDE.TPS";
// The financial year 2025/26 is this year: its three pay runs are the sample company's.
constexpr const char* kNow = "TZ=Australia/Sydney KVTAPP_NOW=2026-06-30T10:00:00";
constexpr const char* kStp = ",,STP";
constexpr const char* kPayslips = ",All,ALL,,,,Payslips - 1 Per Page Plain,SendEmail";
constexpr const char* kInbWindow = ",,ALL,,,,Payment Summary -INB: Window";
// Pay 136 is Jane Citizen's pay of run 3 (transaction 1136), with an allowance, a pay rate, a
// super line and leave lines.
constexpr const char* kPay136Renumbered = "UPDATE PaysFile SET \"TRANSACTION\" = 999999 WHERE RecordNo = 136";
const std::string kRun2FirstRow = "(SELECT min(RecordNo) FROM StpPayRun WHERE RUNNO = 2)";

class PayReferencesProgram : public ::testing::Test {
protected:
    void SetUp() override { freshCompany(); }

    // The sample company as it was built, and nothing written beside it.
    void freshCompany()
    {
        for (const char* folder : {"work", "export", "PDF", "Outbox"}) fs::remove_all(dir_ / folder);
        fs::create_directories(dir_ / "work");
        fs::create_directories(dir_ / "export");
        for (const char* file : {kCompany, "QCompany.TPS", "QBanCode.TPS"})
            fs::copy_file(fs::path(KVT_BINARY_DIR) / "sample" / file, dir_ / "work" / file);
        std::ofstream(dir_ / "work" / "KVTAPP.INI") << "[Mail]\r\nFrom=payroll@harbourside.example.com\r\n";
    }

    fs::path company() const { return dir_ / "work" / kCompany; }

    kvt::ProgramResult run(const std::string& fields, const std::string& script)
    {
        return kvt::runProgram(dir_, kvt::shellQuote(std::string("X,") + kCompany + fields), script, kNow);
    }

    std::vector<std::string> filesUnder(const std::string& folder) const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(dir_ / folder, ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        return names;
    }

    std::vector<std::string> everythingWritten() const
    {
        std::vector<std::string> all;
        for (const char* folder : {"export", "PDF", "Outbox"})
            for (const std::string& name : filesUnder(folder)) all.push_back(std::string(folder) + "/" + name);
        return all;
    }

    std::string exportPayRun() const { return "press ?LOOKUPFILE:2\nfolder " + (dir_ / "export").string() + "\n"; }

    kvt::TempDir temp_;
    fs::path dir_ = temp_.path();
};

struct Dangling {
    const char* what;
    std::string damage;
    const char* job;
    bool yearEnd;       // the year-end of 2025/26 is asked for in the STP window
    const char* steps;  // else what the user does before the message
    std::vector<std::string> text;
};

TEST_F(PayReferencesProgram, AReferenceThatLeadsNowhereStopsEveryJobWithOneMessageAndNothingWritten)
{
    // The year's rows are read once the year is chosen, before the folder is asked for.
    const std::string yearEnd = "press ?B_EFY_V2\nchoose ?LDATES \"2025/26\"\npress ?B_OK\n";
    const Dangling cases[] = {
        // The window opens on run 3 and reads its rows before anything can be exported.
        {"run 3's row of a renumbered pay", kPay136Renumbered, kStp, false, "",
         {"so nothing has been exported.", "/HARBOURSIDE.TPS, table StpPayRun:|",
          "table StpPayRun, record 13, column PAYTRANSACTIONNO: 1136 names a pay, but table PaysFile has no record "
          "with TRANSACTION 1136"}},
        {"a pay rate of the run's year moved to no pay",
         "UPDATE PayRates SET \"TRANSACTION\" = 999999 WHERE RecordNo = 141", kStp, false, "",
         {"table PayRates, record 141, column TRANSACTION: 999999 names a pay, but table PaysFile has no record with "
          "TRANSACTION 999999"}},
        {"an allowance of the run's year moved to no pay",
         "UPDATE PayAllowance SET \"TRANSACTION\" = 999999 WHERE RecordNo = 107", kStp, false, "",
         {"table PayAllowance, record 107, column TRANSACTION: 999999"}},
        // A line outside the year that names no pay is passed over, and the check goes on.
        {"an allowance of the run's year naming no pay, after one dated before the year",
         "INSERT INTO PayAllowance (NO, \"TRANSACTION\", DATE, ALLOWANCE, TOTALPAID) VALUES (1, 500000, 81000, 'Tools', 1);"
         "UPDATE PayAllowance SET \"TRANSACTION\" = 999999 WHERE RecordNo = 107",
         kStp, false, "", {"table PayAllowance, record 107, column TRANSACTION: 999999"}},
        {"leave of the run's year moved to no pay", "UPDATE PayLeave SET \"TRANSACTION\" = 999999 WHERE RecordNo = 171",
         kStp, false, "", {"table PayLeave, record 171, column TRANSACTION: 999999"}},
        // Run 3, shown first, is whole; the year-end reads every run of the year.
        {"a row of run 2 naming no pay", "UPDATE StpPayRun SET PAYTRANSACTIONNO = 999999 WHERE RecordNo = " + kRun2FirstRow,
         kStp, true, "",
         {"so nothing has been exported.",
          "column PAYTRANSACTIONNO: 999999 names a pay, but table PaysFile has no record with TRANSACTION 999999"}},
        // No row of run 2 leads to its pay: no pay of the year is in that run to find it by.
        {"every row of run 2 naming no pay",
         "UPDATE StpPayRun SET PAYTRANSACTIONNO = PAYTRANSACTIONNO + 900000 WHERE RUNNO = 2", kStp, true, "",
         {"names a pay, but table PaysFile has no record with TRANSACTION 90"}},
        {"a row of run 2 without a transaction number",
         "UPDATE StpPayRun SET PAYTRANSACTIONNO = 0 WHERE RecordNo = " + kRun2FirstRow, kStp, true, "",
         {"column PAYTRANSACTIONNO: 0 names a pay, but table PaysFile has no record with TRANSACTION 0"}},
        // The window opens on last year, which has no pays; this year's summaries meet the lines,
        // before Individual PDF's can be pressed.
        {"the lines of a renumbered pay, in the payment summaries", kPay136Renumbered, kInbWindow, false,
         "choose ?LOC:REPORTCYCLE \"This Financial Year\"\n",
         {"so no payment summary can be shown.",
          "table PayRates, record 141, column TRANSACTION: 1136 names a pay, but table PaysFile has no record with "
          "TRANSACTION 1136",
          "WINDOW close name=\"P2\""}},
        {"the lines of a renumbered pay, in the payslip e-mail run", kPay136Renumbered, kPayslips, false, "",
         {"so no e-mail has been sent and nothing has been changed.", "table PayRates, record 141, column TRANSACTION: 1136"}},
    };
    for (const Dangling& c : cases) {
        SCOPED_TRACE(c.what);
        freshCompany();
        ASSERT_EQ(kvt::runCompanySql(company(), c.damage), "");
        const std::vector<std::string> before = kvt::sortedCompanyDump(company());
        const kvt::ProgramResult r =
            run(c.job, (c.yearEnd ? yearEnd : std::string(c.steps)) + "answer \"Company Data Error\" Ok\n");
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_EQ(kvt::messageCount(r.output), 1) << r.output;
        EXPECT_THAT(r.output, HasSubstr("caption=\"Company Data Error\"")) << r.output;
        for (const std::string& part : c.text) EXPECT_THAT(r.output, HasSubstr(part)) << r.output;
        EXPECT_THAT(r.output, Not(HasSubstr("PREVIEW"))) << r.output;
        EXPECT_THAT(everythingWritten(), ::testing::IsEmpty());
        EXPECT_EQ(kvt::sortedCompanyDump(company()), before);
    }
}

// Only what the job follows is checked: a line that names no pay, and another run's row.
TEST_F(PayReferencesProgram, WhatTheJobDoesNotFollowLetsTheExportBeWritten)
{
    const struct {
        const char* what;
        std::string change;
    } cases[] = {
        {"nothing changed", ""},
        {"an allowance without a transaction number", "UPDATE PayAllowance SET \"TRANSACTION\" = 0 WHERE RecordNo = 107"},
        {"a super line without a transaction number", "UPDATE PaySuper SET \"TRANSACTION\" = 0 WHERE RecordNo = 136"},
        {"a line naming no pay, dated before the run's year",
         "INSERT INTO PayAllowance (NO, \"TRANSACTION\", DATE, ALLOWANCE, TOTALPAID) VALUES (1, 888888, 81000, 'Tools', 100)"},
        {"a row of another run naming no pay",
         "UPDATE StpPayRun SET PAYTRANSACTIONNO = 999999 WHERE RecordNo = " + kRun2FirstRow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshCompany();
        ASSERT_EQ(kvt::runCompanySql(company(), c.change), "");
        const kvt::ProgramResult r = run(kStp, exportPayRun());
        EXPECT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(kvt::messageCount(r.output), 0) << r.output;
        EXPECT_EQ(filesUnder("export").size(), 1u) << r.output;
    }
}

struct Refused {
    std::string fields;  // after the company file
    std::vector<std::string> text;
};

// A value the program would keep other than given (cut to its field, or read as another number)
// stops the line before anything is opened.
TEST_F(PayReferencesProgram, AValueThatCannotBeKeptAsGivenIsRefusedBeforeAnythingOpens)
{
    const std::string blanks(20, ' ');
    const std::string etpAction = ",,ALL,,,,ETP2007,";
    const std::string outOfRange = "which is not an employee number";
    const Refused cases[] = {
        {",A period of 21 chars!,ALL,,,,Payslips - 1 Per Page Plain,SendEmail",
         {"The period (field 3) of the command line holds", "A period of 21 chars!",
          "(21 characters), which is longer than the 20 characters it is kept in."}},
        // Trailing blanks are not kept, so they make no value too long.
        {",All,Selection of 21 chars" + std::string(30, ' ') + ",,,,Payslips - 1 Per Page Plain,SendEmail",
         {"The selection (field 4)", "(21 characters)"}},
        {",,ALL,,,," + std::string(60, 'R'), {"The report name (field 8)", "(60 characters), which is longer than the 59"}},
        {",All,ALL,,,,Payslips - 1 Per Page Plain,SendEmail" + std::string(22, 'X'), {"The action (field 9)", "(31 characters)"}},
        // Wrapped to 6 as a 32-bit number, or cut to 6: Daniel Fraser's summaries.
        {etpAction + "4294967302", {"4294967302", outOfRange}},
        {etpAction + "6.9", {"6.9", outOfRange}},
        {etpAction + "six", {"six", outOfRange}},
        {etpAction + "6 6", {"6 6", outOfRange}},
        {",,ALL,,,,Payment Summary -ETP,-2147483649", {"-2147483649", outOfRange}},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.fields);
        const std::vector<std::string> before = kvt::sortedCompanyDump(company());
        const kvt::ProgramResult r = run(c.fields, "answer \"Command Line Error\" Ok\n");
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_EQ(kvt::messageCount(r.output), 1) << r.output;
        EXPECT_THAT(r.output, HasSubstr("caption=\"Command Line Error\"")) << r.output;
        for (const std::string& part : c.text) EXPECT_THAT(r.output, HasSubstr(part)) << r.output;
        EXPECT_THAT(r.output, HasSubstr("Nothing has been opened or changed.")) << r.output;
        EXPECT_THAT(r.output, Not(HasSubstr("WINDOW open"))) << r.output;
        EXPECT_THAT(everythingWritten(), ::testing::IsEmpty());
        EXPECT_EQ(kvt::sortedCompanyDump(company()), before);
    }
}

// Blanks around a day number are no part of it: the job runs on the dates given, not on every date.
TEST_F(PayReferencesProgram, ADayNumberPaddedWithBlanksKeepsItsDigits)
{
    const std::string padded = std::string(20, ' ');
    // The pays of 10 to 24 June 2026 of the four employees who take payslips by e-mail.
    const kvt::ProgramResult payslips =
        run(",,ALL," + padded + "82344," + padded + "82358,,Payslips - 1 Per Page Plain,SendEmail", "press ?B_OK\n");
    EXPECT_EQ(payslips.exitCode, 0) << payslips.output;
    EXPECT_EQ(filesUnder("Outbox").size(), 8u) << payslips.output;
    // The super lines of 24 June 2026 alone.
    const kvt::ProgramResult superLink = run(",,ALL," + padded + "82358 ," + padded + "82358,,SUPERLINK", "preview close\n");
    EXPECT_EQ(superLink.exitCode, 0) << superLink.output;
    EXPECT_THAT(superLink.output, HasSubstr("PREVIEW name=\"r_SLK\" pages=1")) << superLink.output;
}

// Employee 6, Daniel Fraser, was terminated on 12 November 2025 (day 82134) with a termination pay.
TEST_F(PayReferencesProgram, AnEtpActionWithNothingToShowSaysSoAndCancelWritesNothing)
{
    const struct {
        const char* action;
        const char* text;
    } nothing[] = {
        {"99", "There is no employee with the number 99.|No ETP payment summary has been shown or written."},
        {"-6", "There is no employee with the number -6."},
        {" 1 ", "Employee 1 (Citizen, Jane) has no termination pay from 1/07/2025 to 30/06/2026.|No ETP payment "
                "summary has been shown or written."},
    };
    for (const auto& c : nothing) {
        SCOPED_TRACE(c.action);
        const kvt::ProgramResult r = run(std::string(",,ALL,,,,ETP2007,") + c.action, "answer \"Error - No Records Found\" Ok\n");
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_EQ(kvt::messageCount(r.output), 1) << r.output;
        EXPECT_THAT(r.output, HasSubstr(c.text)) << r.output;
        EXPECT_THAT(r.output, Not(HasSubstr("PREVIEW"))) << r.output;
        EXPECT_THAT(everythingWritten(), ::testing::IsEmpty());
    }

    // The termination texts the payroll program leaves for the summary's notes.
    std::ofstream(dir_ / "work" / "RETP").flush();
    ASSERT_EQ(kvt::runCompanySql(dir_ / "work" / "RETP",
                                 "CREATE TABLE Retp (RecordNo INTEGER PRIMARY KEY AUTOINCREMENT, ID INTEGER NOT NULL "
                                 "DEFAULT 0, ID_EMP INTEGER NOT NULL DEFAULT 0, DATETERMINATE INTEGER NOT NULL DEFAULT 0, "
                                 "TEXT TEXT NOT NULL DEFAULT '');"
                                 "INSERT INTO Retp (ID, ID_EMP, DATETERMINATE, TEXT) VALUES (1, 6, 82134, 'Reason: redundancy');"),
              "");
    const kvt::ProgramResult cancelled = run(",,ALL,,,,ETP2007,6", "press ?PROGRESS:CANCEL\n");
    EXPECT_EQ(cancelled.exitCode, 0) << cancelled.output;
    EXPECT_THAT(cancelled.output, Not(HasSubstr("name=\"R_Etp_Summary\""))) << cancelled.output;
    EXPECT_THAT(everythingWritten(), ::testing::IsEmpty());
    // Previewed and closed, the notes are written.
    const kvt::ProgramResult previewed = run(",,ALL,,,,ETP2007,6", "preview close\n");
    EXPECT_EQ(previewed.exitCode, 0) << previewed.output;
    ASSERT_EQ(filesUnder("PDF").size(), 1u) << previewed.output;
    EXPECT_EQ(filesUnder("PDF")[0].rfind("ETP_Notes ", 0), 0u) << filesUnder("PDF")[0];
}

// The launcher's "Please wait..." picture is down before the message that ends the run.
TEST_F(PayReferencesProgram, NoPictureStandsBehindTheMessageThatEndsTheRun)
{
    // A period name of 20 characters fits its field.
    const kvt::ProgramResult r = run(",Period of 20 chars..,ALL,1,2,,Payslips - 1 Per Page Plain,SendEmail",
                                     "answer \"Error - No Records Found\" Ok\n");
    EXPECT_EQ(r.exitCode, 1) << r.output;
    const std::size_t closed = r.output.find("WINDOW close name=\"Dispatch_CommandLine\"");
    const std::size_t message = r.output.find("MESSAGE caption=\"Error - No Records Found\"");
    ASSERT_NE(message, std::string::npos) << r.output;
    EXPECT_LT(closed, message) << r.output;
}

// Cancel in the first payee's progress window of Individual PDF's makes no file for any payee.
TEST_F(PayReferencesProgram, CancelInIndividualPdfsEndsTheRunOfFiles)
{
    const std::string chooseThisYear = "choose ?LOC:REPORTCYCLE \"This Financial Year\"\npress ?PDF\n";
    const kvt::ProgramResult cancelled = run(kInbWindow, chooseThisYear + "press ?PROGRESS:CANCEL\npress ?EXIT\n");
    EXPECT_EQ(cancelled.exitCode, 0) << cancelled.output;
    EXPECT_THAT(filesUnder("PDF"), ::testing::IsEmpty()) << cancelled.output;
    // Not cancelled, the same run writes the files.
    const kvt::ProgramResult written = run(kInbWindow, chooseThisYear + "press ?EXIT\n");
    EXPECT_EQ(written.exitCode, 0) << written.output;
    EXPECT_THAT(filesUnder("PDF"), Not(::testing::IsEmpty())) << written.output;
}

}  // namespace
