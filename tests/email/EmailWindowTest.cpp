// The e-mail window's payslip run through the outbox: which rows it offers, one message per pay
// whose PDF was written, failures reported per message while the run goes on, and the message
// text and attachment name as a mail program shows them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>

#include <QTreeWidget>

#include "data/Dictionary.h"
#include "data/Files.h"
#include "data/ProgramSettings.h"
#include "data/Queues.h"
#include "email/Base_SendEmail_PaySum.h"
#include "email/EmailForms.h"
#include "email/Outlook_SendEmail.h"
#include "platform/dates/Clock.h"
#include "platform/fs/Paths.h"
#include "tests/figures/CollectionFixture.h"
#include "tests/fixtures/ProgramRunner.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

const char* kCompany = R"(
[Preferences]
COMPANYNAME=Acme & Sons <Pty> Ltd | CONTACT_NAME=Mary Jones
[EmailPrefs]
EMAILTYPE=Pay Slips | TOO=Dear | SALUTATION=First Name | SUBJECT=Payslip <Payment Date> <First Name> | BODY=Your payslip is attached.<BR>From <Company Name>
[PayRates]
NO=7 | TRANSACTION=1234567 | PAYRATE=Ordinary | PAYRATETYPE=Salary | AMOUNT=1000
NO=9 | TRANSACTION=1234569 | PAYRATE=Ordinary | PAYRATETYPE=Salary | AMOUNT=900
NO=10 | TRANSACTION=1234570 | PAYRATE=Ordinary | PAYRATETYPE=Salary | AMOUNT=800
)";

// A 62-character address: longer than the 50 characters the list once kept.
const char* kLongAddress = "jane.citizen.payroll.notices@very-long-department.example.com";

class EmailWindowRun : public testing::CollectionFixture {
protected:
    void SetUp() override
    {
        CollectionFixture::SetUp();
        Clock::instance().fixLocal(*Clock::parseFixedTime("2026-04-20T09:30:00"));
        fs::create_directories(folder_ / "work");
        fs::create_directories(folder_ / "PDF");
        ASSERT_EQ(::chdir((folder_ / "work").c_str()), 0);
        useCompany(kCompany);
        std::ofstream(folder_ / "KVTAPP.INI") << "[Mail]\r\nFolder=" << (folder_ / "outbox").string()
                                              << "\r\nFrom=payroll@acme.example.com\r\n";
        ProgramSettings.open((folder_ / "KVTAPP.INI").string());
        // An old payslip PDF, and files the run must leave alone.
        std::ofstream(folder_ / "PDF" / "PSLIP_old.pdf") << "old";
        std::ofstream(folder_ / "PDF" / "PSum_1_.PDF") << "keep";
        for (DataFile* t : {static_cast<DataFile*>(&m_Employee), static_cast<DataFile*>(&m_Pays),
                            static_cast<DataFile*>(&m_PaySlip)}) {
            t->create();
            ASSERT_EQ(t->open(OpenMode{OpenAccess::ReadWrite, OpenShare::DenyNone}), kNoError);
        }
        addEmployee("7", "Citizen", "Jane", kLongAddress, "Email");
        addEmployee("8", "Paper", "Pat", "pat@example.com", "Printer");
        addEmployee("9", "Broken", "Bob", "bob@example.com\r\nBcc: thief@example.net", "Email");
        addEmployee("10", "Later", "Lou", "lou@example.com", "Email");
        addPay(7, 1234567, 2026, 3, 31);
        addPay(7, 1234568, 2026, 4, 14);  // no stored lines: no PDF, so no message
        addPay(9, 1234569, 2026, 3, 31);
        addPay(10, 1234570, 2026, 3, 31);
        for (DataFile* t : {static_cast<DataFile*>(&m_Employee), static_cast<DataFile*>(&m_Pays),
                            static_cast<DataFile*>(&m_PaySlip)})
            t->close();
        GLO.REPORTNAME = "SLIP";
        // The payslip form as the program has it: a PDF only when the pay has lines.
        setEmailForms({.payslip = [] {
            if (m_PaySlip.records() == 0) return report::RunResult::NothingToPrint;
            std::ofstream(mapPath(GLO.PdfFileName.clipped())) << "%PDF-1.4 payslip " << MEMP.NO.clip();
            return report::RunResult::Completed;
        }});
    }
    void TearDown() override
    {
        setEmailForms({});
        ProgramSettings.close();
        Clock::instance().useSystemClock();
        CollectionFixture::TearDown();
    }
    void addEmployee(const char* no, const char* surname, const char* first, const char* address, const char* choice)
    {
        m_Employee.clear();
        MEMP.NO = no;
        MEMP.SURNAME = surname;
        MEMP.FIRST_NAME = first;
        MEMP.NEXTOFKINADDR = std::string(surname) + ", " + first;
        MEMP.EMAILADDRESS = address;
        MEMP.DESTINATION_PAYSLIP = choice;
        MEMP.TAG = 1;
        ASSERT_EQ(m_Employee.add(), kNoError);
    }
    void addPay(int employee, int transaction, int y, int m, int d)
    {
        m_Pays.clear();
        MPAY.EMPLOYEE_NO = employee;
        MPAY.TRANSACTION = Decimal(transaction);
        MPAY.DATE = testing::ymd(y, m, d);
        ASSERT_EQ(m_Pays.add(), kNoError);
    }
    std::vector<fs::path> outbox() const
    {
        std::vector<fs::path> files;
        if (fs::is_directory(folder_ / "outbox"))
            for (const auto& e : fs::directory_iterator(folder_ / "outbox")) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        return files;
    }
};

std::string readMail(const fs::path& eml)
{
    return runCommand("/usr/bin/python3 " + shellQuote(std::string(KVT_SOURCE_DIR) + "/tests/fixtures/read_mail.py") +
                      " " + shellQuote(eml.string()) + " 2>&1")
        .output;
}

TEST_F(EmailWindowRun, PayslipsGoOneMessagePerWrittenPdfAndFailuresAreReportedOneByOne)
{
    test::ScriptedSession session(
        "rightclick ?LEMP 1\n"          // Lou (10) unticked; the list is in text order: 10, 7, 9
        "press ?B_OK\n"
        "answer \"Payroll Email\" Ok\n"  // Jane's second pay: no PDF
        "answer \"Payroll Email\" Ok\n"  // Bob: an address with a header in it
    );
    session.ui.setFailureHandler([&](const std::string& what) { session.failures.push_back(what); });
    Outlook_SendEmail();
    EXPECT_TRUE(session.failures.empty()) << session.failures.front();
    EXPECT_EQ(std::count_if(session.ui.log().begin(), session.ui.log().end(),
                            [](const std::string& line) { return line.find("Sending email failed.") != std::string::npos; }),
              2);

    EXPECT_FALSE(fs::exists(folder_ / "PDF" / "PSLIP_old.pdf"));
    EXPECT_TRUE(fs::exists(folder_ / "PDF" / "PSum_1_.PDF"));
    const auto files = outbox();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), "20260420093000-1.eml");
    EXPECT_EQ(readMail(files[0]),
              std::string("From: payroll@acme.example.com\n"
                          "To: ") + kLongAddress + "\n"
              "Cc: \n"
              "Bcc: \n"
              "Subject: Payslip 31/03/26 Jane\n"
              "Message-ID ok: True\n"
              "Date: 2026-04-20T09:30:00+10:00\n"
              "Structure: multipart/mixed text/html application/pdf\n"
              "Body charset: utf-8\n"
              "Attachment: Pslip_7_20260331_1234567.PDF base64\n"
              "Body:\n"
              "Dear Jane<BR>Your payslip is attached.<BR>From Acme &amp; Sons &lt;Pty&gt; Ltd");
}

TEST_F(EmailWindowRun, TheListOffersTheRowsNotOnPaperAndSelectNoneSendsNothing)
{
    test::ScriptedSession session("press ?BONOFF\npress ?B_OK\n");
    std::vector<std::string> shown;
    std::string title;
    session.ui.setFailureHandler([&](const std::string& what) { session.failures.push_back(what); });
    for (auto* f : {Relate.m_Employee}) f->Open();
    {
        EmailWindow window;
        title = window.windowTitle().toStdString();
        auto* list = window.findChild<QTreeWidget*>("?LEMP");
        for (int r = 0; r < list->topLevelItemCount(); ++r)
            shown.push_back(list->topLevelItem(r)->text(1).toStdString() + " " + list->topLevelItem(r)->text(2).toStdString() +
                            " " + list->topLevelItem(r)->text(3).toStdString());
    }
    Relate.m_Employee->Close();
    EXPECT_EQ(title, "Email Pay Slips");
    EXPECT_EQ(shown, (std::vector<std::string>{"10 Later, Lou lou@example.com", std::string("7 Citizen, Jane ") + kLongAddress,
                                               "9 Broken, Bob bob@example.com\r\nBcc: thief@example.net"}));
    Outlook_SendEmail();
    EXPECT_TRUE(session.failures.empty());
    EXPECT_TRUE(outbox().empty());
}

// Without the payment-summary window's rows the payees come from its QD rows: a payee without a
// delivery choice is given "Print" in the company file and left out, the others are listed.
class PaymentSummaryEmailList : public testing::CollectionFixture {};

TEST_F(PaymentSummaryEmailList, PayeesComeFromTheWindowsRowsWhenTheListIsEmpty)
{
    useCompany(R"(
[Employee]
NO=1 | SURNAME=Able | FIRST_NAME=Ann | DESTINATION_PAYSUMMARY=Email
NO=2 | SURNAME=Baker | FIRST_NAME=Ben | DESTINATION_PAYSUMMARY=Print
NO=3 | SURNAME=Cole | FIRST_NAME=Cy
)");
    for (int no : {1, 2, 3, 4}) {  // 4 has no employee record
        QD.clear();
        QD.NO = no;
        QD.add();
    }
    Relate.m_Employee->Open();
    ASSERT_EQ(m_Employee.empty(), kNoError);
    Relate.m_Employee->Close();
    GLO.REPORTNAME = "Payment Summary -INB: Window";
    std::vector<std::string> listed;
    {
        test::ScriptedSession session("press ?CLOSE\n");
        Base_SendEmail_PaySum();
        EXPECT_TRUE(session.failures.empty());
    }
    EXPECT_EQ(EmailMode, 1);
    Relate.Employee->Open();
    std::vector<std::string> choices;
    Employee.setRecordOrder();
    while (Employee.next() == kNoError) choices.push_back(std::to_string(EMP.NO) + ":" + EMP.DESTINATION_PAYSUMMARY.clip());
    Relate.m_Employee->Open();
    m_Employee.setRecordOrder();
    while (m_Employee.next() == kNoError)
        listed.push_back(MEMP.NO.clip() + " " + MEMP.FBTNO.clip() + " " + MEMP.NEXTOFKINADDR.clip());
    Relate.m_Employee->Close();
    Relate.Employee->Close();
    EXPECT_EQ(choices, (std::vector<std::string>{"1:Email", "2:Print", "3:Print"}));
    EXPECT_EQ(listed, (std::vector<std::string>{"1 1 Able, Ann"}));
}

TEST_F(EmailWindowRun, NamesFromDataStayInsideThePdfFolder)
{
    GLO.REPORTNAME = "Payment Summary -ETP";
    std::vector<std::string> names;
    setEmailForms({.etp = [&] {
        names.push_back(GLO.PdfFileName.clip());
        return report::RunResult::NothingToPrint;
    }});
    for (auto* f : {Relate.m_Employee, Relate.EmailPrefs, Relate.Preferences}) f->Open();
    ASSERT_EQ(m_Employee.empty(), kNoError);
    const char* surnames[] = {"../../etc/passwd", "O'Brien\\Smith:Jones", "Tab\tName"};
    int number = 1;
    for (const char* surname : surnames) {
        m_Employee.clear();
        MEMP.NO = std::to_string(number++);
        MEMP.SURNAME = surname;
        MEMP.EMAILADDRESS = "x@example.com";
        MEMP.DESTINATION_PAYSUMMARY = "Email";
        MEMP.TAG = 1;
        ASSERT_EQ(m_Employee.add(), kNoError);
    }
    test::ScriptedSession session("answer \"Payroll Email\" Ok\nanswer \"Payroll Email\" Ok\nanswer \"Payroll Email\" Ok\n");
    const EmailWindowSetup setup = Outlook_SendEmail_SetUp();
    const auto transport = makeMailTransport(readMailSettings(ProgramSettings));
    EXPECT_EQ(Outlook_SendEmail_SendTicked(*transport, setup), 0);
    for (auto* f : {Relate.m_Employee, Relate.EmailPrefs, Relate.Preferences}) f->Close();
    ASSERT_EQ(names.size(), 3u);
    const std::string folder = setup.pdfFolder;
    EXPECT_EQ(names[0], folder + "ETP_1_etcpasswd.PDF");
    EXPECT_EQ(names[1], folder + "ETP_2_O'BrienSmithJones.PDF");
    EXPECT_EQ(names[2], folder + "ETP_3_TabName.PDF");
    for (const std::string& name : names)
        EXPECT_EQ(mapPath(name).parent_path(), fs::weakly_canonical(folder_ / "PDF")) << name;
}

} // namespace
} // namespace kvt
