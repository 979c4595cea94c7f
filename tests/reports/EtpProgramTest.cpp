// The ETP job in the real program, driven by a script: the window's PDFs and printed forms, each
// with its own amended wording, Custom tagging, the minimum start date, the e-mail path's
// delivery choices, and the run for one employee named on the command line with its termination
// summary.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "data/Files.h"
#include "platform/dates/Dates.h"
#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/ProgramRunner.h"
#include "tests/fixtures/TempDir.h"
#include "tests/reports/EtpCompany.h"
#include "tests/reports/PdfPages.h"

namespace kvt::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

using Pages = std::vector<std::vector<std::string>>;

class EtpProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir_ / "work");
        buildCompany(kEtpCompany, company());
    }

    // `tail` holds the command line's fields from the start date on.
    ProgramResult run(const std::string& tail, const std::string& script)
    {
        return runProgram(dir_, shellQuote("X,ACME.TPS,,ALL," + tail), script, kEtpNow);
    }
    ProgramResult runWindow(const std::string& script) { return run(",,,ETP2007", script); }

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

    // The termination texts the payroll program leaves in the work file RETP: id, employee,
    // termination date, text.
    struct RetpLine {
        int id, employee;
        std::int32_t date;
        std::string text;
    };
    void makeRetp(const std::vector<RetpLine>& lines)
    {
        const std::filesystem::path back = std::filesystem::current_path();
        std::filesystem::current_path(dir_ / "work");
        ASSERT_EQ(Retp.create(), 0) << Retp.errorText();
        ASSERT_EQ(Retp.open(), 0) << Retp.errorText();
        for (const RetpLine& line : lines) {
            Retp.clear();
            RETP.ID = line.id;
            RETP.ID_EMP = line.employee;
            RETP.DATETERMINATE = line.date;
            RETP.TEXT = line.text;
            EXPECT_EQ(Retp.add(), 0) << Retp.errorText();
        }
        Retp.close();
        std::filesystem::current_path(back);
    }

    static void expectFormInfo(const std::filesystem::path& file)
    {
        const auto info = kvt::test::pdfInfo(file);
        EXPECT_EQ(info.at("Title"), "Payroll Report");
        EXPECT_EQ(info.at("Subject"), "ETP_");
        EXPECT_EQ(info.at("Creator"), "ETP");
        EXPECT_EQ(info.at("Producer"), "ETP");
        EXPECT_EQ(kvt::test::firstPageContentDictionary(file).find("/Filter"), std::string::npos) << file;
    }

    TempDir temp_;
    std::filesystem::path dir_ = temp_.path();
};

TEST_F(EtpProgram, WindowWritesOnePdfPerRowAndPrintsEachFormWithItsOwnWording)
{
    const ProgramResult r = runWindow("press ?PDF\npress ?PRINT\npreview print\nprint printed.pdf\npress ?EXIT\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("WINDOW open name=\"Emp_ETP\" title=\"ETP Payment Summaries\""));
    // Dan's surname holds a "/", which a file name cannot.
    EXPECT_THAT(pdfFiles(), ElementsAre("ETP_Report  1 NOV 2024 Dan Al Dee_Smith.PDF",
                                        "ETP_Report  4 OCT 2024 Ann May Able.PDF",
                                        "ETP_Report 13 SEP 2024 Ann May Able.PDF",
                                        "ETP_Report 14 MAR 2025 Ben Roy Baker.PDF"));
    EXPECT_EQ(pages(pdf("ETP_Report 13 SEP 2024 Ann May Able.PDF")), Pages{expectedPage("R_ETP_2012-ordinary.txt")});
    EXPECT_EQ(pages(pdf("ETP_Report 14 MAR 2025 Ben Roy Baker.PDF")), Pages{expectedPage("R_ETP_2012-amended.txt")});
    for (const char* file : {"ETP_Report 13 SEP 2024 Ann May Able.PDF", "ETP_Report 14 MAR 2025 Ben Roy Baker.PDF"})
        EXPECT_EQ(kvt::test::layoutFaults(pdf(file)), kReadable) << file;
    expectFormInfo(pdf("ETP_Report 14 MAR 2025 Ben Roy Baker.PDF"));
    // Ann's address has no second street line: her suburb stands right below her street.
    const PageWords ann(pdf("ETP_Report 13 SEP 2024 Ann May Able.PDF"));
    EXPECT_NEAR(ann.first("Hobart").yMin - ann.first("Rd").yMin, kAddressPitch, 0.5);

    // Printed in surname order; only Ben's form is amended, although his row is not the last.
    const Pages printed = pages(dir_ / "work" / "printed.pdf");
    ASSERT_EQ(printed.size(), 4u);
    EXPECT_EQ(printed[1], expectedPage("R_ETP_2012-ordinary.txt"));
    EXPECT_EQ(printed[2], expectedPage("R_ETP_2012-amended.txt"));
    for (std::size_t p : {0u, 1u, 3u})
        EXPECT_FALSE(contains(printed[p], "This is an amended payment summary")) << p;
    EXPECT_TRUE(contains(printed[3], "Employment Termination Payment (ETP) code :"));
    EXPECT_FALSE(contains(printed[3], "code :  T"));
}

TEST_F(EtpProgram, CustomTaggingWritesTheTaggedRowsOnly)
{
    // Rows: Ann (O), Ann (R), Ben, Dan. Ann's second row and Dan are tagged; Ben twice, so not.
    const ProgramResult r = runWindow("choose ?LOC:EMPSTATUS \"Custom\"\n"
                                      "rightclick ?L1 2\nrightclick ?L1 3\nrightclick ?L1 3\nrightclick ?L1 4\n"
                                      "press ?PDF\n"
                                      "picture ../tagged.png\n"
                                      "press ?EXIT\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(pdfFiles(), ElementsAre("ETP_Report  1 NOV 2024 Dan Al Dee_Smith.PDF",
                                        "ETP_Report 13 SEP 2024 Ann May Able.PDF"));
}

TEST_F(EtpProgram, PeriodsBeforeJuly2007AreMovedToTheFirstEtpYear)
{
    // "Custom" keeps the default range from 1 January 1980, so it starts too early; "All" may.
    const ProgramResult r = runWindow("choose ?LOC:REPORTCYCLE \"Custom\"\n"
                                      "answer \"Invalid Date\" Ok\n"
                                      "picture ../custom.png\n"
                                      "choose ?LOC:REPORTCYCLE \"All\"\n"
                                      "press ?PDF\n"
                                      "press ?EXIT\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("To view and print ETP Payment Summaries for payments prior to 1/7/2007 please "
                                    "use an earlier version of Stellwage."));
    EXPECT_THAT(r.output, HasSubstr("icon=Information"));
    // "All" lists Eve's termination of 2022/23 too.
    EXPECT_EQ(pdfFiles().size(), 5u);
    EXPECT_THAT(pdfFiles(), ::testing::Contains("ETP_Report  5 MAY 2023 Eve Liz Eames.PDF"));
}

TEST_F(EtpProgram, EmailGivesBlankDeliveryChoicesPrintAndFindsNoneToSend)
{
    // Ann, the only payee to be e-mailed, is set to paper ("Printer" is "Print" spelt otherwise):
    // nobody is left to send to.
    for (const std::string paper : {"Print", "Printer"}) {
        SCOPED_TRACE(paper);
        runCompanySql(company(), "UPDATE Employee SET DESTINATION_PAYSUMMARY = '" + paper + "' WHERE NO = 1;");
        const ProgramResult r = runWindow("press ?EMAILPDF\nanswer \"Error - No Records Found\" Ok\n");
        ASSERT_EQ(r.exitCode, 1) << r.output;
        EXPECT_THAT(r.output, HasSubstr("WINDOW close name=\"Emp_ETP\""));
        // Ben's blank choice is stored as "Print"; Cat, who has no row, keeps hers.
        EXPECT_EQ(companyValue(company(), "SELECT group_concat(NO || '=' || DESTINATION_PAYSUMMARY, ',') FROM Employee"),
                  "1=" + paper + ",2=Print,3=,4=Print,5=");
    }
}

// Email hands the payees who take their summary by e-mail to the e-mail window; OK sends each one
// message carrying the ETP summary of that payee (the default transport writes it to ..\Outbox).
TEST_F(EtpProgram, EmailSendsEachEmailPayeeTheirOwnSummary)
{
    runCompanySql(company(), "UPDATE Employee SET EMAILADDRESS = 'ann@example.com' WHERE NO = 1;");
    std::ofstream(dir_ / "work" / "KVTAPP.INI") << "[Mail]\r\nFrom=payroll@acme.example.com\r\n";
    const ProgramResult r = runWindow("press ?EMAILPDF\npress ?B_OK\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(r.output, HasSubstr("WINDOW open name=\"Outlook_SendEmail\""));
    std::vector<std::filesystem::path> mails;
    if (std::filesystem::is_directory(dir_ / "Outbox"))
        for (const auto& e : std::filesystem::directory_iterator(dir_ / "Outbox")) mails.push_back(e.path());
    ASSERT_EQ(mails.size(), 1u) << r.output;
    const std::string mail = runCommand("/usr/bin/python3 " + shellQuote(std::string(KVT_SOURCE_DIR) +
                                        "/tests/fixtures/read_mail.py") + " " + shellQuote(mails[0].string()) + " " +
                                        shellQuote((dir_ / "sent.pdf").string()) + " 2>&1").output;
    EXPECT_THAT(mail, HasSubstr("To: ann@example.com\n"));
    EXPECT_THAT(mail, HasSubstr("Attachment: ETP_1_Able.PDF base64\n"));
    EXPECT_THAT(kvt::test::pdfText(dir_ / "sent.pdf"), HasSubstr("Able"));
}

TEST_F(EtpProgram, DamagedDataIsReportedAndNothingIsShown)
{
    runCompanySql(company(), "ALTER TABLE AmendPaySum DROP COLUMN COMMENT;");
    for (const char* tail : {",,,ETP2007", ",,,ETP2007,1"}) {
        const ProgramResult r = run(tail, "answer \"Company Data Error\" Ok\n");
        EXPECT_EQ(r.exitCode, 1) << r.output;
        EXPECT_THAT(r.output, HasSubstr("no ETP payment summary can be shown")) << tail;
        EXPECT_THAT(r.output, Not(HasSubstr("name=\"Emp_ETP\""))) << tail;
        EXPECT_THAT(r.output, Not(HasSubstr("PREVIEW"))) << tail;
    }
}

TEST_F(EtpProgram, OneEmployeeRunPreviewsItsFormsAndWritesTheTerminationSummary)
{
    const std::int32_t terminated = dates::dayFromMdy(10, 4, 2024);
    makeRetp({{3, 1, terminated, "Termination pay 4 OCT 2024: unused leave 900.00"},
              {1, 1, terminated, "Reason: resignation"},
              {2, 1, dates::dayFromMdy(9, 13, 2024), "another termination date"},
              {4, 2, terminated, "another employee"}});
    // The payroll program names the termination date as the job's end.
    const ProgramResult r = run("," + std::to_string(terminated) + ",,ETP2007,1",
                                "preview print\nprint printed.pdf\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_THAT(r.output, Not(HasSubstr("name=\"Emp_ETP\"")));
    const Pages printed = pages(dir_ / "work" / "printed.pdf");
    ASSERT_EQ(printed.size(), 2u);
    for (const auto& page : printed)
        EXPECT_TRUE(contains(page, "Payment summary for year ending 30 June 2025"));
    EXPECT_THAT(pdfFiles(), ElementsAre("ETP_Notes  4 OCT 2024 Ann May Able.PDF"));
    const auto notes = pdf("ETP_Notes  4 OCT 2024 Ann May Able.PDF");
    EXPECT_EQ(pages(notes), Pages{expectedPage("R_Etp_Summary.txt")});
    EXPECT_EQ(kvt::test::layoutFaults(notes), kReadable);
    const auto info = kvt::test::pdfInfo(notes);
    EXPECT_EQ(info.at("Title"), "ETP Details Report");
    EXPECT_EQ(info.at("Subject"), "ETP 2013");
    EXPECT_EQ(info.at("Creator"), "ETP 2013");
    EXPECT_EQ(info.at("Producer"), "ETP 2013");
    EXPECT_EQ(info.at("Author"), "Velmora Australia");
    EXPECT_NE(kvt::test::firstPageContentDictionary(notes).find("/FlateDecode"), std::string::npos);
}

// The payroll program lines its termination texts up with blanks for a face whose characters are
// all as wide: printed in such a face, the figures of a column end where their heading ends.
TEST_F(EtpProgram, TheTerminationSummaryKeepsTheColumnsOfItsLines)
{
    const std::int32_t terminated = dates::dayFromMdy(10, 4, 2024);
    makeRetp({{1, 1, terminated, "                                 Amount         Tax"},
              {2, 1, terminated, "Unused annual leave (A)        3,036.20      948.00"},
              {3, 1, terminated, "Genuine redundancy (D)        12,000.00        0.00"},
              {4, 1, terminated, "Total                         15,036.20      948.00"},
              {5, 1, terminated, "Paid into the account ending 4455 on the day of termination, together with the "
                                 "final wages and the leave owing to her."}});
    const ProgramResult r = run("," + std::to_string(terminated) + ",,ETP2007,1", "preview close\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // Read back as pdftotext lays the page out, each column's words end in one column of text.
    std::istringstream text(kvt::test::pdfText(pdf("ETP_Notes  4 OCT 2024 Ann May Able.PDF")));
    std::map<std::string, std::size_t> ends;  // the text column after each word, the last in its line
    for (std::string line; std::getline(text, line);)
        for (const char* word : {"Amount", "Tax", "3,036.20", "12,000.00", "15,036.20", "948.00", "0.00"})
            if (const std::size_t at = line.rfind(word); at != std::string::npos && !ends.count(word))
                ends[word] = at + std::strlen(word);
    EXPECT_EQ(ends["3,036.20"], ends["Amount"]);
    EXPECT_EQ(ends["12,000.00"], ends["Amount"]);
    EXPECT_EQ(ends["15,036.20"], ends["Amount"]);
    EXPECT_EQ(ends["948.00"], ends["Tax"]);
    EXPECT_EQ(ends["0.00"], ends["Tax"]);
    const PageWords notes(pdf("ETP_Notes  4 OCT 2024 Ann May Able.PDF"));
    for (const char* figure : {"3,036.20", "12,000.00", "15,036.20"})
        EXPECT_NEAR(notes.first(figure).xMax, notes.first("Amount").xMax, 0.2) << figure;
    for (const char* figure : {"948.00", "0.00"})
        EXPECT_NEAR(notes.first(figure).xMax, notes.first("Tax").xMax, 0.2) << figure;
    EXPECT_NEAR(notes.first("Unused").xMin, notes.first("Total").xMin, 0.2);
    // A line longer than the paper is wide goes on below, whole and on the page.
    EXPECT_EQ(kvt::test::layoutFaults(pdf("ETP_Notes  4 OCT 2024 Ann May Able.PDF")), kReadable);
    EXPECT_GT(notes.first("her.").yMin, notes.first("Paid").yMax);
}

TEST_F(EtpProgram, OneEmployeeRunWithoutAnEndDateTakesThePaymentDates)
{
    // Without the job's end date each form takes its own payment's year, and the summary the
    // date of the form printed last.
    makeRetp({{1, 1, dates::dayFromMdy(9, 13, 2024), "Excluded payment"}});
    const ProgramResult r = run(",,,ETP2007,1", "preview print\nprint printed.pdf\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const Pages printed = pages(dir_ / "work" / "printed.pdf");
    ASSERT_EQ(printed.size(), 2u);
    for (const auto& page : printed)
        EXPECT_TRUE(contains(page, "Payment summary for year ending 30 June 2025"));
    EXPECT_THAT(pdfFiles(), ElementsAre("ETP_Notes 13 SEP 2024 Ann May Able.PDF"));
    EXPECT_TRUE(contains(pages(pdf("ETP_Notes 13 SEP 2024 Ann May Able.PDF")).at(0), "Excluded payment"));
}

} // namespace
} // namespace kvt::testing
