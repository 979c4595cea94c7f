// The payslip e-mail run through the real program: one message per pay with its payslip PDF,
// to the outbox and to a local SMTP server, a refused recipient reported at the end of the run,
// a set-up without a sender refused before anything is made, a sendmail that never answers
// stopped by the time limit, and the delivery choices the run writes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/fixtures/CompanyBuilder.h"
#include "tests/fixtures/CompanySql.h"
#include "tests/fixtures/LocalSmtpServer.h"
#include "tests/fixtures/ProgramRunner.h"
#include "tests/fixtures/TempDir.h"
#include "tests/reports/PdfPages.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNow = "KVTAPP_NOW=2026-04-20T09:30:00 TZ=Australia/Sydney";

// Jane is paid monthly in a date-paid company: her pays' two dates are stored exchanged ("D"),
// the date paid first. Pat has no delivery choices yet; Bob's address is refused by the server.
constexpr const char* kCompany = R"(
[Preferences]
DISABLEWIZZARDS=1 | SPAREBYTE2=1 | COMPANYNAME=Acme & Sons Pty Ltd | COMPANYABNNO=53 004 085 616
[EmailPrefs]
EMAILTYPE=Pay Slips | TOO=Dear | SALUTATION=First Name Surname | SUBJECT=Payslip for <Payment Date> | BODY=Your payslip is attached.<BR>Regards, <Company Name>
[Employee]
NO=7 | SURNAME=Citizen | FIRST_NAME=Jane | STREET1=1 Long Rd | CITY=Parramatta | STATE=NSW | PC=2150 | AWARD=Clerks | DEPARTMENT=Office | EMAILADDRESS=jane.citizen.payroll.notices@very-long-department.example.com | DESTINATION_PAYSLIP=Email | DESTINATION_PAYSUMMARY=Email | PAYPERIOD=Monthly | YTDGROSS=10000 | YTDTAX=2000 | YTDNET=8000
NO=8 | SURNAME=Paper | FIRST_NAME=Pat | EMAILADDRESS=pat@example.com
NO=9 | SURNAME=Refused | FIRST_NAME=Bob | EMAILADDRESS=refused.bob@example.com | DESTINATION_PAYSLIP=Email | DESTINATION_PAYSUMMARY=Print
[Pays]
EMPLOYEE_NO=7 | TRANSACTION=1234567 | SWITCH=D | DATE=2026-04-02 | DATEPAID=2026-03-31 | PAYPERIOD=Monthly | WAGES=4333.33 | GROSS=4333.33 | TAX=900 | NET=3433.33 | EMPLOYERSUPER=520 | PAYRUNNO=65382
EMPLOYEE_NO=7 | TRANSACTION=1234590 | SWITCH=D | DATE=2026-04-16 | DATEPAID=2026-04-15 | PAYPERIOD=Monthly | GROSS=100 | NET=100
EMPLOYEE_NO=8 | TRANSACTION=1234591 | DATE=2026-03-31 | DATEPAID=2026-04-02 | PAYPERIOD=Weekly | GROSS=100
EMPLOYEE_NO=9 | TRANSACTION=1234592 | DATE=2026-03-31 | DATEPAID=2026-04-02 | PAYPERIOD=Weekly | GROSS=100
[PayRates]
NO=7 | TRANSACTION=1234567 | PAYRATE=Salary | PAYRATETYPE=Annual Salary | AMOUNT=52000
NO=7 | TRANSACTION=1234590 | PAYRATE=Bonus | PAYRATETYPE=Salary | AMOUNT=100
NO=9 | TRANSACTION=1234592 | PAYRATE=Ordinary | PAYRATETYPE=Hourly Rate | WORKED=4 | AMOUNT=25
[PaySuper]
NO=7 | TRANSACTION=1234567 | DESCRIPTION=Statutory Super (SA) | MEMBERACNO=M-77 | AMOUNT_PAID=520
[EmpLeave]
NO=7 | PAYRATE=Annual Leave | ACCRUEDTODATE=10
NO=7 | PAYRATE=Annual Leave | ACCRUEDTODATE=12.5
NO=7 | PAYRATE=Personal Leave | ACCRUEDTODATE=3.25
)";

const char* kCommand = "'X,ACME.TPS,All,ALL,,,,Payslips - 1 Per Page Plain,SendEmail'";

class PayslipRunProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(dir_ / "work");
        buildCompany(kCompany, dir_ / "work" / "ACME.TPS");
    }
    void settings(const std::string& mail)
    {
        std::ofstream(dir_ / "work" / "KVTAPP.INI") << "[Mail]\r\nFrom=payroll@acme.example.com\r\n" << mail;
    }
    std::vector<fs::path> filesIn(const fs::path& folder, const std::string& extension) const
    {
        std::vector<fs::path> out;
        if (fs::is_directory(folder))
            for (const auto& e : fs::directory_iterator(folder))
                if (e.path().extension() == extension) out.push_back(e.path());
        std::sort(out.begin(), out.end());
        return out;
    }
    std::string readMail(const fs::path& eml, const fs::path& attachment) const
    {
        return runCommand("/usr/bin/python3 " + shellQuote(std::string(KVT_SOURCE_DIR) + "/tests/fixtures/read_mail.py") +
                          " " + shellQuote(eml.string()) + " " + shellQuote(attachment.string()) + " 2>&1")
            .output;
    }
    // Delivery choices as stored: number|payslip|payment summary.
    std::vector<std::string> choices() const
    {
        return companyRows(dir_ / "work" / "ACME.TPS",
                           "SELECT NO, DESTINATION_PAYSLIP, DESTINATION_PAYSUMMARY FROM Employee ORDER BY NO");
    }
    // The three messages every run sends: Jane's two pays and Bob's one.
    void expectMessages(const std::vector<fs::path>& mails, const std::string& bobsLine)
    {
        const std::string expected[] = {
            "From: payroll@acme.example.com\n"
            "To: jane.citizen.payroll.notices@very-long-department.example.com\n"
            "Cc: \nBcc: \n"
            "Subject: Payslip for  2/04/26\n"
            "Message-ID ok: True\n"
            "Date: 2026-04-20T09:30:00+10:00\n"
            "Structure: multipart/mixed text/html application/pdf\n"
            "Body charset: utf-8\n"
            "Attachment: Pslip_7_20260402_1234567.PDF base64\n"
            "Body:\n"
            "Dear Jane Citizen<BR>Your payslip is attached.<BR>Regards, Acme &amp; Sons Pty Ltd",
            "From: payroll@acme.example.com\n"
            "To: jane.citizen.payroll.notices@very-long-department.example.com\n"
            "Cc: \nBcc: \n"
            "Subject: Payslip for 16/04/26\n"
            "Message-ID ok: True\n"
            "Date: 2026-04-20T09:30:00+10:00\n"
            "Structure: multipart/mixed text/html application/pdf\n"
            "Body charset: utf-8\n"
            "Attachment: Pslip_7_20260416_1234590.PDF base64\n"
            "Body:\n"
            "Dear Jane Citizen<BR>Your payslip is attached.<BR>Regards, Acme &amp; Sons Pty Ltd",
            bobsLine,
        };
        for (std::size_t i = 0; i < mails.size(); ++i) {
            EXPECT_EQ(readMail(mails[i], dir_ / ("attachment" + std::to_string(i) + ".pdf")), expected[i]) << i;
            EXPECT_EQ(kvt::test::layoutFaults(dir_ / ("attachment" + std::to_string(i) + ".pdf")), testing::kReadable) << i;
        }
        // The first payslip as printed, attached whole.
        EXPECT_EQ(testing::pages(dir_ / "attachment0.pdf"),
                  std::vector<std::vector<std::string>>{testing::expectedPage("R1-payslip.txt")});
        const auto info = kvt::test::pdfInfo(dir_ / "attachment0.pdf");
        for (const char* entry : {"Title", "Subject", "Creator", "Producer"})
            EXPECT_EQ(info.at(entry), "PDF_Payslip") << entry;
        EXPECT_EQ(info.at("Author"), "V28");
    }

    TempDir temp_;
    fs::path dir_ = temp_.path();
};

const std::string kBobsMessage =
    "From: payroll@acme.example.com\n"
    "To: refused.bob@example.com\n"
    "Cc: \nBcc: \n"
    "Subject: Payslip for 31/03/26\n"
    "Message-ID ok: True\n"
    "Date: 2026-04-20T09:30:00+10:00\n"
    "Structure: multipart/mixed text/html application/pdf\n"
    "Body charset: utf-8\n"
    "Attachment: Pslip_9_20260331_1234592.PDF base64\n"
    "Body:\n"
    "Dear Bob Refused<BR>Your payslip is attached.<BR>Regards, Acme &amp; Sons Pty Ltd";

TEST_F(PayslipRunProgram, OutboxGetsOneMessagePerPayWithItsPayslip)
{
    settings("");
    const ProgramResult r = runProgram(dir_, kCommand, "picture ../window.png\npress ?B_OK\n", kNow);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("WINDOW open name=\"R1\" title=\"Report m_PaySlip\""), std::string::npos) << r.output;
    const auto mails = filesIn(dir_ / "Outbox", ".eml");
    ASSERT_EQ(mails.size(), 3u) << r.output;
    EXPECT_EQ(mails[0].filename(), "20260420093000-1.eml");
    expectMessages(mails, kBobsMessage);
    EXPECT_EQ(choices(), (std::vector<std::string>{"7|Email|Email", "8|Print|Print", "9|Email|Print"}));
}

TEST_F(PayslipRunProgram, LinksPlantedInTheOutboxAreNeitherFollowedNorReplaced)
{
    settings("");
    fs::create_directories(dir_ / "Outbox");
    std::ofstream(dir_ / "victim.txt") << "not a message";
    const char* planted[] = {".20260420093000-writing.tmp", "20260420093000-1.eml", "20260420093000-2.eml"};
    for (const char* name : planted)
        fs::create_symlink(dir_ / "victim.txt", dir_ / "Outbox" / name);
    const ProgramResult r = runProgram(dir_, kCommand, "press ?B_OK\n", kNow);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<fs::path> mails;
    for (const fs::path& mail : filesIn(dir_ / "Outbox", ".eml"))
        if (!fs::is_symlink(mail)) mails.push_back(mail);
    ASSERT_EQ(mails.size(), 3u) << r.output;
    EXPECT_EQ(mails[0].filename(), "20260420093000-3.eml");
    expectMessages(mails, kBobsMessage);
    for (const char* name : planted)
        EXPECT_TRUE(fs::is_symlink(dir_ / "Outbox" / name)) << name;
    std::ifstream victim(dir_ / "victim.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "not a message");
}

TEST_F(PayslipRunProgram, SmtpDeliversTheSameMessagesAndARefusedRecipientIsReported)
{
    LocalSmtpServer server(dir_ / "server");
    settings("Transport=smtp\r\nHost=127.0.0.1\r\nSecurity=none\r\nTimeout=120\r\nPort=" + std::to_string(server.port()) +
             "\r\n");
    const ProgramResult r = runProgram(dir_, kCommand, "press ?B_OK\nanswer \"Payroll Email\" Ok\n", kNow);
    ASSERT_EQ(r.exitCode, 1) << r.output;
    // One message at the end, with the recipient and what the server said.
    EXPECT_NE(r.output.find("MESSAGE caption=\"Payroll Email\" icon=Exclamation buttons=Ok text=\"Sending email failed.|"
                            "2 e-mails sent, 1 not sent:|Refused, Bob <refused.bob@example.com> (Pslip_9_20260331_1234592.PDF): "
                            "The mail server 127.0.0.1 did not take the message: RCPT failed: 550 "
                            "(the server said: 550 5.1.1 No such user here)\""),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("MESSAGE"), r.output.rfind("MESSAGE")) << r.output;
    server.stop();
    const auto mails = filesIn(dir_ / "server", ".eml");
    ASSERT_EQ(mails.size(), 2u) << r.output;
    expectMessages(mails, "");
    EXPECT_FALSE(fs::exists(dir_ / "Outbox"));
}

TEST_F(PayslipRunProgram, WithoutASenderOneMessageNamesTheSettingAndNothingIsSent)
{
    std::ofstream(dir_ / "work" / "KVTAPP.INI") << "[Mail]\r\n";
    const ProgramResult r = runProgram(dir_, kCommand, "press ?B_OK\nanswer \"Payroll Email\" Ok\n", kNow);
    ASSERT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("MESSAGE caption=\"Payroll Email\" icon=Hand buttons=Ok text=\"No e-mail was sent.|No sender is set. "
                            "Enter the address the e-mails come from as From= in section [Mail] of " +
                            (dir_ / "work" / "KVTAPP.INI").string() + ".\""),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("MESSAGE"), r.output.rfind("MESSAGE")) << r.output;
    EXPECT_TRUE(filesIn(dir_ / "Outbox", ".eml").empty());
    EXPECT_TRUE(filesIn(dir_ / "PDF", ".PDF").empty());
}

// A sendmail that ends well without reading the message: the messages are small enough for the
// pipe to take, yet none counts as sent.
TEST_F(PayslipRunProgram, ASendmailThatDoesNotReadTheMessageHasNotSentIt)
{
    const fs::path program = dir_ / "sendmail";
    std::ofstream(program) << "#!/bin/sh\nexit 0\n";
    fs::permissions(program, fs::perms::owner_all);
    settings("Transport=sendmail\r\nSendmail=" + program.string() + "\r\n");
    const ProgramResult r = runProgram(dir_, kCommand, "press ?B_OK\nanswer \"Payroll Email\" Ok\n", kNow);
    ASSERT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("|The sendmail program " + program.string() + " ended before it had read the whole message.|0 e-mails "
                            "sent, 3 not sent:"),
              std::string::npos)
        << r.output;
}

// Payslip PDFs that cannot be written (here a folder that is not empty stands at each name): each
// message fails for the PDF's own reason, no "PDF Error" box is shown for them, and the same
// reason three times in a row stops the run, said in its one message at the end.
TEST_F(PayslipRunProgram, PayslipsThatCannotBeWrittenAreToldInTheRunsOneMessage)
{
    settings("");
    for (const char* name : {"Pslip_7_20260402_1234567.PDF", "Pslip_7_20260416_1234590.PDF", "Pslip_9_20260331_1234592.PDF"}) {
        fs::create_directories(dir_ / "PDF" / name);
        std::ofstream(dir_ / "PDF" / name / "keep") << "x";
    }
    const ProgramResult r = runProgram(dir_, kCommand, "press ?B_OK\nanswer \"Payroll Email\" Ok\n", kNow);
    ASSERT_EQ(r.exitCode, 1) << r.output;
    EXPECT_EQ(messageCount(r.output), 1) << r.output;
    EXPECT_NE(r.output.find("text=\"Sending email stopped: the same failure came 3 times in a row.|its PDF could not be "
                            "written: cannot open: a folder stands at that name|0 e-mails sent, 3 not sent:|Citizen, Jane"),
              std::string::npos)
        << r.output;
    EXPECT_TRUE(filesIn(dir_ / "Outbox", ".eml").empty());
}

// A sendmail that takes the message and never ends: each hand-over is stopped at the time limit,
// and after the same failure three times the run stops, so it ends long before the bound the
// test puts on it (which only keeps a broken build from hanging the suite).
TEST_F(PayslipRunProgram, ASendmailThatNeverAnswersEndsTheRun)
{
    const fs::path program = dir_ / "sendmail";
    std::ofstream(program) << "#!/bin/sh\nexec sleep 600\n";
    fs::permissions(program, fs::perms::owner_all);
    settings("Transport=sendmail\r\nTimeout=3\r\nSendmail=" + program.string() + "\r\n");
    // The last words of the environment start the program under timeout(1).
    const ProgramResult r = runProgram(dir_, kCommand, "press ?B_OK\nanswer \"Payroll Email\" Ok\n",
                                       std::string(kNow) + " timeout -s KILL 90");
    ASSERT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find("text=\"Sending email stopped: the same failure came 3 times in a row.|The sendmail program " +
                            program.string() + " did not finish within 3 seconds and was stopped.|0 e-mails sent, 3 not sent:"),
              std::string::npos)
        << r.output;
}

} // namespace
} // namespace kvt

namespace kvt {
namespace {

// Payment summaries of the financial year 2024/25 from the payment-summary window's Email
// button: Ann takes hers by e-mail, Ben on paper, and Cy has no choice. The window has built its
// rows already, so they are used as they are: no employee record is changed, and only "Print"
// keeps a payee off the list.
constexpr const char* kSummaryCompany = R"(
[Preferences]
DISABLEWIZZARDS=1 | COMPANYNAME=Small Joinery Pty Ltd | COMPANYABNNO=53 004 085 616
[EmailPrefs]
EMAILTYPE=Payment Summaries INB | TOO=Hello | SALUTATION=First Name | SUBJECT=Payment summary <Tax Year> | BODY=Attached.
[Employee]
NO=1 | SURNAME=Able | FIRST_NAME=Ann | EMPSTATUS=Full Time | EMAILADDRESS=ann@example.com | DESTINATION_PAYSUMMARY=Email
NO=2 | SURNAME=Baker | FIRST_NAME=Ben | EMPSTATUS=Full Time | EMAILADDRESS=ben@example.com | DESTINATION_PAYSUMMARY=Print
NO=3 | SURNAME=Cole | FIRST_NAME=Cy | EMPSTATUS=Full Time | EMAILADDRESS=cy@example.com
[Pays]
EMPLOYEE_NO=1 | TRANSACTION=1 | DATE=2024-09-27 | DATEPAID=2024-09-27 | GROSS=1000 | TAX=100
EMPLOYEE_NO=2 | TRANSACTION=2 | DATE=2024-09-27 | DATEPAID=2024-09-27 | GROSS=2000 | TAX=200
EMPLOYEE_NO=3 | TRANSACTION=3 | DATE=2024-09-27 | DATEPAID=2024-09-27 | GROSS=3000 | TAX=300
)";

TEST(PaymentSummaryEmail, TheEmailButtonSendsEachEmailPayeesSummary)
{
    TempDir temp;
    const fs::path dir = temp.path();
    fs::create_directories(dir / "work");
    buildCompany(kSummaryCompany, dir / "work" / "ACME.TPS");
    std::ofstream(dir / "work" / "KVTAPP.INI") << "[Mail]\r\nFrom=payroll@acme.example.com\r\n";
    const ProgramResult r = runProgram(dir, "'X,ACME.TPS,,ALL,,,,Payment Summary -INB: Window'",
                                       "press ?EMAILPDF\npress ?B_OK\n",
                                       "KVTAPP_NOW=2025-08-10T09:30:00 TZ=Australia/Sydney");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The payment-summary window closes when the e-mail window returns.
    const auto emailClosed = r.output.find("WINDOW close name=\"Outlook_SendEmail\"");
    ASSERT_NE(emailClosed, std::string::npos) << r.output;
    EXPECT_NE(r.output.find("WINDOW close name=\"P2\"", emailClosed), std::string::npos) << r.output;
    std::vector<fs::path> mails;
    if (fs::is_directory(dir / "Outbox"))
        for (const auto& e : fs::directory_iterator(dir / "Outbox")) mails.push_back(e.path());
    std::sort(mails.begin(), mails.end());
    ASSERT_EQ(mails.size(), 2u) << r.output;
    // Each payee gets the PDF of his own summary (the form reads the list too).
    const struct { const char* to; const char* pdf; const char* name; } expected[] = {
        {"ann@example.com", "PSumINB_1_.PDF", "Ann"}, {"cy@example.com", "PSumINB_3_.PDF", "Cy"}};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string mail = runCommand("/usr/bin/python3 " + shellQuote(std::string(KVT_SOURCE_DIR) +
                                            "/tests/fixtures/read_mail.py") + " " + shellQuote(mails[i].string()) +
                                            " " + shellQuote((dir / "summary.pdf").string()) + " 2>&1").output;
        EXPECT_EQ(mail, std::string("From: payroll@acme.example.com\n"
                                    "To: ") + expected[i].to + "\n"
                        "Cc: \nBcc: \n"
                        "Subject: Payment summary 2024 / 2025\n"
                        "Message-ID ok: True\n"
                        "Date: 2025-08-10T09:30:00+10:00\n"
                        "Structure: multipart/mixed text/html application/pdf\n"
                        "Body charset: utf-8\n"
                        "Attachment: " + expected[i].pdf + " base64\n"
                        "Body:\n"
                        "Hello " + expected[i].name + "<BR>Attached.");
        EXPECT_NE(kvt::test::pdfText(dir / "summary.pdf").find(expected[i].name), std::string::npos) << i;
    }
    EXPECT_EQ(companyValue(dir / "work" / "ACME.TPS",
                           "SELECT group_concat(DESTINATION_PAYSUMMARY, '|') FROM (SELECT * FROM Employee ORDER BY NO)"),
              "Email|Print|");
}

} // namespace
} // namespace kvt
