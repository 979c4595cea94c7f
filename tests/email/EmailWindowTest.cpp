// The e-mail window's runs through the outbox: which rows it offers, one message per pay whose
// PDF was written, the set-up checked before the first message, failures gathered into one
// message at the end, the run stopped by a failing transport or by Cancel, the ETP tax year of
// each payee, and the message text and attachment name as a mail program shows them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>

#include <QHeaderView>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QKeyEvent>
#include <QShortcut>
#include <QToolButton>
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
#include "platform/ui/ProgramPictures.h"
#include "tests/figures/CollectionFixture.h"
#include "tests/fixtures/ProgramRunner.h"
#include "tests/fixtures/TimeZone.h"
#include "tests/platform/ui/ListColumns.h"
#include "tests/platform/report/PdfReader.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

// The company data used by the fixture. The body's <BR> and the company name's &, < and > let the
// tests check that merged text is HTML-escaped and that the template's own markup is not. <Payment
// Date>, <First Name>, <Company Name> and <Tax Year> are the tokens the messages merge.
const char* kCompany = R"(
[Preferences]
COMPANYNAME=Acme & Sons <Pty> Ltd | CONTACT_NAME=Mary Jones
[EmailPrefs]
EMAILTYPE=Pay Slips | TOO=Dear | SALUTATION=First Name | SUBJECT=Payslip <Payment Date> <First Name> | BODY=Your payslip is attached.<BR>From <Company Name>
EMAILTYPE=Payment Summaries ETP | TOO=Hi <First Name>, | SUBJECT=ETP summary <Tax Year> | BODY=Attached.
[PayRates]
NO=7 | TRANSACTION=1234567 | PAYRATE=Ordinary | PAYRATETYPE=Salary | AMOUNT=1000
NO=9 | TRANSACTION=1234569 | PAYRATE=Ordinary | PAYRATETYPE=Salary | AMOUNT=900
NO=10 | TRANSACTION=1234570 | PAYRATE=Ordinary | PAYRATETYPE=Salary | AMOUNT=800
)";

// A 62-character address: longer than the 50 characters the list once kept.
const char* kLongAddress = "jane.citizen.payroll.notices@very-long-department.example.com";

// Each test starts with four employees, four pays, a fixed clock in a Sydney zone, a work folder
// as current directory, and a PDF folder holding files that show what a run removes and what it
// keeps.
class EmailWindowRun : public testing::CollectionFixture {
protected:
    void SetUp() override
    {
        CollectionFixture::SetUp();
        // The zone and the fixed clock pin the Date header to 2026-04-20T09:30:00+10:00 and the
        // outbox file name to 20260420093000-1.eml.
        zone_.emplace("Australia/Sydney");
        Clock::instance().fixLocal(*Clock::parseFixedTime("2026-04-20T09:30:00"));
        fs::create_directories(folder_ / "work");
        fs::create_directories(folder_ / "PDF");
        // The tests run from the work folder, beside the PDF folder.
        ASSERT_EQ(::chdir((folder_ / "work").c_str()), 0);
        useCompany(kCompany);
        useSettings("From=payroll@acme.example.com\r\n");
        // An old payslip PDF, and files the run must leave alone.
        std::ofstream(folder_ / "PDF" / "PSLIP_old.pdf") << "old";
        std::ofstream(folder_ / "PDF" / "PSum_1_.PDF") << "keep";
        // The three files are created empty and opened for read-write with no share denial, so the
        // records below can be added. They are closed again before any test runs.
        for (DataFile* t : {static_cast<DataFile*>(&m_Employee), static_cast<DataFile*>(&m_Pays),
                            static_cast<DataFile*>(&m_PaySlip)}) {
            t->create();
            ASSERT_EQ(t->open(OpenMode{OpenAccess::ReadWrite, OpenShare::DenyNone}), kNoError);
        }
        // Employee 8 wants paper and so never appears in the list. Employee 9's address holds a
        // line break and a second header, which the send must refuse.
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
    // Undoes SetUp in reverse: the forms first, then the settings, the clock and the zone, and the
    // base fixture last.
    void TearDown() override
    {
        setEmailForms({});
        ProgramSettings.close();
        Clock::instance().useSystemClock();
        zone_.reset();
        CollectionFixture::TearDown();
    }
    // The program's settings: the outbox of the test's folder and `more`.
    void useSettings(const std::string& more)
    {
        ProgramSettings.close();
        std::ofstream(folder_ / "KVTAPP.INI") << "[Mail]\r\nFolder=" << (folder_ / "outbox").string() << "\r\n" << more;
        ProgramSettings.open((folder_ / "KVTAPP.INI").string());
    }
    // Every message box the run showed.
    static std::vector<std::string> messages(const test::ScriptedSession& session)
    {
        // rfind with position 0 acts as a starts-with test on each logged UI line.
        std::vector<std::string> shown;
        for (const std::string& line : session.ui.log())
            if (line.rfind("MESSAGE ", 0) == 0) shown.push_back(line);
        return shown;
    }
    // The record buffer is cleared first so that no field of the previous employee carries over.
    // NEXTOFKINADDR gets "Surname, First", which is what the list's name column shows. TAG 1
    // starts the row ticked.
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
    // The listing is sorted so tests can index files in a fixed order. A missing outbox folder
    // gives an empty list rather than an error.
    std::vector<fs::path> outbox() const
    {
        std::vector<fs::path> files;
        if (fs::is_directory(folder_ / "outbox"))
            for (const auto& e : fs::directory_iterator(folder_ / "outbox")) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    std::optional<ScopedTimeZone> zone_;
};

// A helper script parses the .eml and prints its headers, structure and body. Its error output is
// folded in so that a parse failure shows up in the compared text.
std::string readMail(const fs::path& eml)
{
    return runCommand("/usr/bin/python3 " + shellQuote(std::string(KVT_SOURCE_DIR) + "/tests/fixtures/read_mail.py") +
                      " " + shellQuote(eml.string()) + " 2>&1")
        .output;
}

// The list is in text order, 10, 7, 9, so row 1 is employee 10, and the right click unticks it. Of
// the three remaining pays, only employee 7's first has stored lines. The summary counts one
// message sent, two not sent: the second pay with no PDF and employee 9's two-line address.
TEST_F(EmailWindowRun, PayslipsGoOneMessagePerWrittenPdfAndFailuresAreGatheredIntoOneMessage)
{
    test::ScriptedSession session(
        "rightclick ?LEMP 1\n"          // Lou (10) unticked; the list is in text order: 10, 7, 9
        "press ?B_OK\n"
        "answer \"Payroll Email\" Ok\n"  // Jane's second pay made no PDF; Bob's address holds a header
    );
    Outlook_SendEmail();
    EXPECT_TRUE(session.failures.empty()) << session.failures.front();
    EXPECT_EQ(messages(session),
              std::vector<std::string>{
                  std::string("MESSAGE caption=\"Payroll Email\" icon=Exclamation buttons=Ok text=\"Sending email failed.|"
                              "1 e-mail sent, 2 not sent:|Citizen, Jane <") + kLongAddress +
                  "> (Pslip_7_20260414_1234568.PDF): no PDF was written for it|"
                  "Broken, Bob <bob@example.com??Bcc: thief@example.net> (Pslip_9_20260331_1234569.PDF): "
                  "The recipient \\\"bob@example.com??Bcc: thief@example.net\\\" is not one e-mail address.\""});

    // The run clears old payslip PDFs but leaves the payment-summary file alone.
    EXPECT_FALSE(fs::exists(folder_ / "PDF" / "PSLIP_old.pdf"));
    EXPECT_TRUE(fs::exists(folder_ / "PDF" / "PSum_1_.PDF"));
    const auto files = outbox();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].filename(), "20260420093000-1.eml");
    // The subject's <Payment Date> comes out as 31/03/26. The body starts with TOO, then the First
    // Name salutation and <BR>. The company name is escaped inside the HTML body. The attachment
    // is named Pslip_<employee>_<yyyymmdd>_<transaction>.PDF, and the 62-character address arrives
    // whole.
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
    // The window built below never runs this script. The later Outlook_SendEmail call consumes it:
    // select none, then OK.
    test::ScriptedSession session("press ?BONOFF\npress ?B_OK\n");
    std::vector<std::string> shown;
    std::string title;
    session.ui.setFailureHandler([&](const std::string& what) { session.failures.push_back(what); });
    // The list reads m_Employee when it is built, so the file is opened first and closed only
    // after the window is gone.
    for (auto* f : {Relate.m_Employee}) f->Open();
    {
        EmailWindow window;
        title = window.windowTitle().toStdString();
        auto* list = window.findChild<QTreeWidget*>("?LEMP");
        // Columns 1 to 3 hold the number, the name and the address. Column 0 is the tick.
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            shown.push_back(list->topLevelItem(r)->text(1).toStdString() + " " + list->topLevelItem(r)->text(2).toStdString() +
                            " " + list->topLevelItem(r)->text(3).toStdString());
            // The tick column shows its tick pictures, no letters.
            EXPECT_FALSE(list->topLevelItem(r)->icon(0).isNull()) << r;
            EXPECT_TRUE(list->topLevelItem(r)->text(0).isEmpty()) << r;
        }
        // cutColumns returns the columns whose text is cut short, so an empty result means every
        // column shows whole.
        EXPECT_EQ(test::cutColumns(*list, *list->header()), std::vector<std::string>{});
    }
    Relate.m_Employee->Close();
    EXPECT_EQ(title, "Email Pay Slips");
    // Employee 8 is absent because it is on paper. The rows sort as text, so "10" comes before
    // "7", and the two-line address is shown as stored.
    EXPECT_EQ(shown, (std::vector<std::string>{"10 Later, Lou lou@example.com", std::string("7 Citizen, Jane ") + kLongAddress,
                                               "9 Broken, Bob bob@example.com\r\nBcc: thief@example.net"}));
    // With every row unticked, OK ends the run without a message box and without an outbox file.
    Outlook_SendEmail();
    EXPECT_TRUE(session.failures.empty());
    EXPECT_TRUE(outbox().empty());
}

// The window opens as wide as its list needs to show every column whole, within the screen; a
// typed number locates its employee by MEMP:NO, whichever number the list shows; F1 opens the
// help topic of the window's kind of document.
TEST_F(EmailWindowRun, OpensShowingEveryColumnLocatesByNumberAndHasItsHelp)
{
    test::ScriptedSession session("");
    Relate.m_Employee->Open();
    {
        EmailWindow window;
        window.show();
        window.activateWindow();
        // Keys are only sent once the window is really active, so they reach the list.
        ASSERT_TRUE(test::runUntil([&] { return window.isActiveWindow(); }));
        auto* list = window.findChild<QTreeWidget*>("?LEMP");
        EXPECT_EQ(test::cutColumns(*list, *list->header()), std::vector<std::string>{});
        // The address column ends inside the list: nothing needs scrolling.
        EXPECT_LE(list->header()->sectionViewportPosition(3) + list->header()->sectionSize(3), list->viewport()->width());
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(window.frameGeometry()));
        list->setFocus();
        list->setCurrentItem(list->topLevelItem(0));
        // A typed key is a press followed by a release. "9" is the number of employee 9 and the
        // start of no other number in the list.
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent nine(type, Qt::Key_9, Qt::NoModifier, QStringLiteral("9"));
            QCoreApplication::sendEvent(list, &nine);
        }
        ASSERT_NE(list->currentItem(), nullptr);
        EXPECT_EQ(list->currentItem()->text(1).toStdString(), "9");
        // The window's F1: its shortcut is pressed as the key would press it.
        for (QShortcut* shortcut : window.findChildren<QShortcut*>())
            if (shortcut->key() == QKeySequence(Qt::Key_F1)) emit shortcut->activated();
        window.closeWindow(WindowBase::Result::Cancelled);
    }
    Relate.m_Employee->Close();
    // Exactly one help request with the e-mail payslip topic must have been logged.
    EXPECT_EQ(std::count(session.ui.log().begin(), session.ui.log().end(),
                         "HELP topic=\"~EmailPaySlips_EmployeeSelection\""),
              1);
}

// A right click flips the tick of its own row and of no other, in the file and on the screen;
// the rows share their two tick pictures instead of drawing a set each.
TEST_F(EmailWindowRun, ARightClickFlipsOnlyItsOwnRowsTick)
{
    test::ScriptedSession session("");
    // The two tick pictures are rendered at 16 by 16, so each row's icon can be compared pixel for
    // pixel.
    const QImage on = programIcon("~CheckOn.ico").pixmap(16, 16).toImage();
    const QImage off = programIcon("~CheckOff.ico").pixmap(16, 16).toImage();
    std::vector<std::string> shown;
    Relate.m_Employee->Open();
    {
        EmailWindow window;
        auto* list = window.findChild<QTreeWidget*>("?LEMP");
        ASSERT_EQ(list->topLevelItemCount(), 3);
        // The clicks go to rows 1, 2 and 1, that is employees 7, 9 and 7. Employee 7 ends ticked
        // and employee 9 unticked.
        for (int click : {1, 2, 1}) {  // Jane off, Bob off, Jane on again
            list->setCurrentItem(list->topLevelItem(click));
            window.toggleCurrentRow();
        }
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            const QImage tick = list->topLevelItem(r)->icon(0).pixmap(16, 16).toImage();
            shown.push_back(list->topLevelItem(r)->text(1).toStdString() + (tick == on ? " on" : tick == off ? " off" : " ?"));
        }
        // Rows 0 and 1 are both ticked and carry the same cached icon, which shows that the
        // pictures are shared.
        EXPECT_EQ(list->topLevelItem(0)->icon(0).cacheKey(), list->topLevelItem(1)->icon(0).cacheKey());
        EXPECT_EQ(list->currentItem(), list->topLevelItem(1));
    }
    std::vector<std::string> stored;
    m_Employee.clear();
    // Read back in BY_NO order, which sorts like the list ("10", "7", "9"), to check that the
    // ticks reached the file as TAG values.
    m_Employee.set(m_Employee.BY_NO);
    while (m_Employee.next() == kNoError) stored.push_back(MEMP.NO.clip() + " " + std::to_string(MEMP.TAG));
    Relate.m_Employee->Close();
    EXPECT_EQ(shown, (std::vector<std::string>{"10 on", "7 on", "9 off"}));
    EXPECT_EQ(stored, (std::vector<std::string>{"10 1", "7 1", "9 0"}));
    EXPECT_TRUE(session.failures.empty());
}

// Without the payment-summary window's rows the payees come from its QD rows: a payee without a
// delivery choice is given "Print" in the company file and left out, the others are listed.
class PaymentSummaryEmailList : public testing::CollectionFixture {};

TEST_F(PaymentSummaryEmailList, PayeesComeFromTheWindowsRowsWhenTheListIsEmpty)
{
    // Employee 3 has no payment-summary delivery choice, and QD row 4 below matches no employee
    // record.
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
    // m_Employee is emptied so the window has no rows of its own and must build its payees from
    // QD.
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
    // The ETP form only records the PDF name it is given and prints nothing, so every payee fails
    // and no message is sent.
    setEmailForms({.etp = [&] {
        names.push_back(GLO.PdfFileName.clip());
        return report::RunResult::NothingToPrint;
    }});
    for (auto* f : {Relate.m_Employee, Relate.EmailPrefs, Relate.Preferences}) f->Open();
    ASSERT_EQ(m_Employee.empty(), kNoError);
    // The surnames hold path separators, dots, a colon and a tab, and each is used in a PDF name.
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
    test::ScriptedSession session("");
    const EmailWindowSetup setup = Outlook_SendEmail_SetUp();
    const auto transport = makeMailTransport(readMailSettings(ProgramSettings));
    // The run is driven without the window: set-up first, then the send, with a transport read
    // from the settings.
    const SendOutcome outcome = Outlook_SendEmail_SendTicked(*transport, setup, "payroll@acme.example.com");
    EXPECT_EQ(outcome.sent, 0);
    EXPECT_EQ(outcome.failed.size(), 3u);
    EXPECT_TRUE(session.failures.empty());
    for (auto* f : {Relate.m_Employee, Relate.EmailPrefs, Relate.Preferences}) f->Close();
    ASSERT_EQ(names.size(), 3u);
    const std::string folder = setup.pdfFolder;
    // Everything but letters and apostrophes is dropped from the surname part. For example,
    // "../../etc/passwd" becomes "etcpasswd" and "Tab\tName" becomes "TabName".
    EXPECT_EQ(names[0], folder + "ETP_1_etcpasswd.PDF");
    EXPECT_EQ(names[1], folder + "ETP_2_O'BrienSmithJones.PDF");
    EXPECT_EQ(names[2], folder + "ETP_3_TabName.PDF");
    // Each name, once mapped to a local path, lies directly in the PDF folder.
    for (const std::string& name : names)
        EXPECT_EQ(mapPath(name).parent_path(), fs::weakly_canonical(folder_ / "PDF")) << name;
}

// A set-up that cannot work is found before the first message: one message names the setting and
// its file, no PDF is made and nothing is sent.
TEST_F(EmailWindowRun, TheSetUpIsCheckedOnceBeforeTheFirstMessage)
{
    // The file is named in the messages as its canonical path.
    const std::string file = fs::weakly_canonical(folder_ / "KVTAPP.INI").string();
    const struct {
        std::string settings;
        std::string text;
    } cases[] = {
        {"", "No sender is set. Enter the address the e-mails come from as From= in section [Mail] of " + file + "."},
        {"From=Payroll <payroll@acme.example.com>\r\n",
         "The sender \\\"Payroll <payroll@acme.example.com>\\\" is not one e-mail address. It is From= in section [Mail] of " +
             file + "."},
        {"From=payroll@acme.example.com\r\nTransport=sendmail\r\nSendmail=/no/such/sendmail\r\n",
         "[Mail] Sendmail names \\\"/no/such/sendmail\\\", which is not a program this user can run.|Settings file: " + file},
        {"From=payroll@acme.example.com\r\nTransport=smtp\r\n",
         "[Mail] Host is empty, so no SMTP server is named.|Settings file: " + file},
    };
    int forms = 0;
    // The form only counts its calls. A count of zero at the end shows that each bad set-up was
    // caught before any PDF was attempted.
    setEmailForms({.payslip = [&] {
        ++forms;
        return report::RunResult::NothingToPrint;
    }});
    for (const auto& c : cases) {
        useSettings(c.settings);
        test::ScriptedSession session("press ?B_OK\nanswer \"Payroll Email\" Ok\n");
        Outlook_SendEmail();
        EXPECT_TRUE(session.failures.empty()) << c.settings;
        // The problem text follows the fixed heading, with the Hand icon and nothing in the
        // outbox.
        EXPECT_EQ(messages(session), std::vector<std::string>{"MESSAGE caption=\"Payroll Email\" icon=Hand buttons=Ok "
                                                              "text=\"No e-mail was sent.|" + c.text + "\""})
            << c.settings;
    }
    EXPECT_EQ(forms, 0);
    EXPECT_TRUE(outbox().empty());
}

// Stands for a mail server: answers each message in turn from a list.
class AnsweringTransport final : public MailTransport {
public:
    // The transport gives its answers in order. Once they run out, every further message succeeds,
    // and those deliveries are not counted.
    explicit AnsweringTransport(std::vector<MailResult> answers) : answers_(std::move(answers)) {}
    int delivered = 0;

protected:
    MailResult deliver(const MailMessage&) override
    {
        return delivered < static_cast<int>(answers_.size()) ? answers_[delivered++] : MailResult{true, {}};
    }

private:
    std::vector<MailResult> answers_;
};

// Failures of one message are gathered and the run goes on; the transport failing the same way
// three times in a row, messages that never reached it aside, ends the run.
TEST_F(EmailWindowRun, TheSameTransportFailureThreeTimesInARowStopsTheRun)
{
    // The third member sets failures apart. Because refused's differs from down's, it breaks a run
    // of downs. Bounced's is empty, so it neither counts toward a run nor breaks one.
    const MailResult down{false, "The mail server is not answering.", "timeout"};
    const MailResult refused{false, "The mail server refused it.", "refused"};
    const MailResult sent{true, {}};
    const MailResult bounced{false, "No such user.", {}};
    const struct {
        const char* name;
        std::vector<MailResult> answers;
        int delivered;
        int sent;
        bool stopped;
    } cases[] = {
        {"always down", {down, down, down, down, down, down}, 3, 0, true},
        {"a message that went in between", {down, down, sent, down, down, sent}, 6, 2, false},
        {"another failure in between", {down, refused, down, down, down, sent}, 5, 0, true},
        {"a refused recipient does not count", {down, down, bounced, down, sent, sent}, 4, 0, true},
    };
    // This form writes a PDF for every pay, so every message reaches the transport.
    setEmailForms({.payslip = [] {
        std::ofstream(mapPath(GLO.PdfFileName.clipped())) << "%PDF-1.4";
        return report::RunResult::Completed;
    }});
    for (const auto& c : cases) {
        // Six payees with one pay each.
        for (auto* f : {Relate.m_Employee, Relate.m_Pays, Relate.m_PaySlip, Relate.EmailPrefs, Relate.Preferences}) f->Open();
        ASSERT_EQ(m_Employee.empty(), kNoError);
        ASSERT_EQ(m_Pays.empty(), kNoError);
        for (int no = 11; no <= 16; ++no) {
            addEmployee(std::to_string(no).c_str(), "Payee", "Pat", "pat@example.com", "Email");
            addPay(no, 2000 + no, 2026, 3, 31);
        }
        AnsweringTransport transport(c.answers);
        const SendOutcome outcome = Outlook_SendEmail_SendTicked(transport, Outlook_SendEmail_SetUp(), "payroll@acme.example.com");
        for (auto* f : {Relate.m_Employee, Relate.m_Pays, Relate.m_PaySlip, Relate.EmailPrefs, Relate.Preferences}) f->Close();
        EXPECT_EQ(transport.delivered, c.delivered) << c.name;
        EXPECT_EQ(outcome.sent, c.sent) << c.name;
        // Every delivered message that was not sent is one failure, since none fails before the
        // transport.
        EXPECT_EQ(outcome.failed.size(), static_cast<std::size_t>(c.delivered - c.sent)) << c.name;
        EXPECT_EQ(outcome.stoppedBy, c.stopped ? down.error : "") << c.name;
    }
    // A stopped outcome's summary gives the stop, then the failure that caused it, then the
    // counts. "0 e-mails" is plural, while the counts line in the first payslip test reads "1
    // e-mail".
    SendOutcome stopped;
    stopped.failed = {{"Payee, Pat <pat@example.com> (Pslip_11_20260331_2011.PDF)", down.error}};
    stopped.stoppedBy = down.error;
    EXPECT_EQ(sendSummary(stopped), "Sending email stopped: the same failure came 3 times in a row.|"
                                    "The mail server is not answering.|0 e-mails sent, 1 not sent:|"
                                    "Payee, Pat <pat@example.com> (Pslip_11_20260331_2011.PDF): The mail server is not answering.");
}

// A long list of failures names the first fifteen: a taller box would hide its own button.
TEST(SendSummary, SaysNothingWhenAllWentAndListsAtMostFifteenFailures)
{
    SendOutcome all;
    all.sent = 4;
    // With no failures there is nothing to say, and the summary is empty.
    EXPECT_EQ(sendSummary(all), "");
    SendOutcome many;
    many.sent = 1;
    // There are 17 failures: 15 are named and the other 2 are counted in the last line.
    for (int i = 1; i <= 17; ++i) many.failed.push_back({"p" + std::to_string(i), "down"});
    std::string expected = "Sending email failed.|1 e-mail sent, 17 not sent:";
    for (int i = 1; i <= 15; ++i) expected += "|p" + std::to_string(i) + ": down";
    EXPECT_EQ(sendSummary(many), expected + "|... and 2 more, each listed on the error output.");
}

// Cancel, pressed while a message goes out, ends the run before the next one; the window stays
// in view meanwhile.
TEST_F(EmailWindowRun, CancelEndsTheRunBetweenMessages)
{
    // minimised starts true, so a passing check proves the form really looked at the window.
    bool minimised = true;
    setEmailForms({.payslip = [&] {
        WindowBase* window = WindowBase::active();
        minimised = window->isMinimized();
        // The user's click, taken when the run next looks at the window.
        QMetaObject::invokeMethod(window->findChild<QToolButton*>("?CLOSE"), &QToolButton::click, Qt::QueuedConnection);
        std::ofstream(mapPath(GLO.PdfFileName.clipped())) << "%PDF-1.4";
        return report::RunResult::Completed;
    }});
    test::ScriptedSession session("press ?B_OK\nanswer \"Payroll Email\" Ok\n");
    Outlook_SendEmail();
    EXPECT_TRUE(session.failures.empty()) << session.failures.front();
    EXPECT_FALSE(minimised);
    EXPECT_EQ(messages(session), std::vector<std::string>{"MESSAGE caption=\"Payroll Email\" icon=Exclamation buttons=Ok "
                                                          "text=\"Sending email was cancelled.|1 e-mail sent, 0 not sent.\""});
    // Only the first message, for employee 10, left an outbox file.
    EXPECT_EQ(outbox().size(), 1u);
}

// Payslips made by report runs, as the program's form makes them, are painted ahead of their
// messages; a Cancel still leaves a PDF only for the payslip that was sent.
TEST_F(EmailWindowRun, CancelLeavesNoPdfForAPayslipNotSent)
{
    // Only the first call queues the Cancel click. Later calls just paint their payslip.
    bool first = true;
    setEmailForms({.payslip = [&] {
        if (first) {
            QMetaObject::invokeMethod(WindowBase::active()->findChild<QToolButton*>("?CLOSE"), &QToolButton::click,
                                      Qt::QueuedConnection);
            first = false;
        }
        // A real report run paints one detail band per m_PaySlip record, with the employee number
        // in the text, into the PDF name the run chose.
        report::Layout layout = report::Layout::a4();
        layout.addBand("detail", report::BandKind::Detail, 400);
        report::Control line;
        line.kind = report::ControlKind::Field;
        line.width = 3000;
        line.height = 200;
        line.value = [] { return "Payslip of " + MEMP.NO.clip(); };
        layout.add(line);
        report::RunSettings settings;
        settings.procedure = "R1";
        settings.toPdf = true;
        settings.pdfFile = GLO.PdfFileName.clip();
        report::ReportRun run(settings);
        report::Report payslip(layout);
        return run.run(payslip, report::View{&m_PaySlip, m_PaySlip.TRANSACTION_K, {}, {}, {}}, [&] {
            payslip.printBand("detail");
            return report::RecordProcessor::Step::Next;
        });
    }});
    test::ScriptedSession session("press ?B_OK\nanswer \"Payroll Email\" Ok\n");
    Outlook_SendEmail();
    EXPECT_TRUE(session.failures.empty()) << session.failures.front();
    EXPECT_EQ(messages(session), std::vector<std::string>{"MESSAGE caption=\"Payroll Email\" icon=Exclamation buttons=Ok "
                                                          "text=\"Sending email was cancelled.|1 e-mail sent, 0 not sent.\""});
    EXPECT_EQ(outbox().size(), 1u);
    std::vector<std::string> payslips;
    for (const auto& entry : fs::directory_iterator(folder_ / "PDF"))
        if (entry.path().filename().string().rfind("Pslip_", 0) == 0) payslips.push_back(entry.path().filename().string());
    // The PDF of employee 10's pay, the first and only message sent, is kept. Payslips painted for
    // messages that never went were removed.
    EXPECT_EQ(payslips, std::vector<std::string>{"Pslip_10_20260331_1234570.PDF"});
    EXPECT_NE(test::pdfText(folder_ / "PDF" / "Pslip_10_20260331_1234570.PDF").find("Payslip of 10"), std::string::npos);
}

// Each ETP payee's message carries the tax year of the payee's own termination, and the
// greeting's tokens are merged.
TEST_F(EmailWindowRun, EachEtpMessageHasItsPayeesTaxYear)
{
    GLO.REPORTNAME = "Payment Summary -ETP";
    setEmailForms({.etp = [] {
        std::ofstream(mapPath(GLO.PdfFileName.clipped())) << "%PDF-1.4";
        return report::RunResult::Completed;
    }});
    // The queue is emptied so that only the two rows added here are ETP payees.
    FreeAllQueues();
    // The dates fall either side of 1 July: 30 JUN 2024 belongs to 2023 / 2024 and 1 JUL 2024 to
    // 2024 / 2025.
    for (auto [no, date] : {std::pair{7, "30 JUN 2024"}, std::pair{10, " 1 JUL 2024"}}) {
        QD.clear();
        QD.NO = no;
        QD.TERMINATIONDATE = date;
        QD.add();
    }
    for (auto* f : {Relate.m_Employee, Relate.EmailPrefs, Relate.Preferences}) f->Open();
    m_Employee.setRecordOrder();
    while (m_Employee.next() == kNoError) {
        // Only employees 7 and 10 get Email. put writes the choice back to the file.
        MEMP.DESTINATION_PAYSUMMARY = MEMP.NO.clip() == "7" || MEMP.NO.clip() == "10" ? "Email" : "Print";
        m_Employee.put();
    }
    const auto transport = makeMailTransport(readMailSettings(ProgramSettings));
    const SendOutcome outcome =
        Outlook_SendEmail_SendTicked(*transport, Outlook_SendEmail_SetUp(), "payroll@acme.example.com");
    for (auto* f : {Relate.m_Employee, Relate.EmailPrefs, Relate.Preferences}) f->Close();
    EXPECT_EQ(outcome.sent, 2);
    // Returns the whole line that starts with `start`, searching from a line break so a match in
    // the middle of a line is skipped.
    auto line = [](const std::string& text, const std::string& start) {
        const auto at = text.find("\n" + start) + 1;
        return text.substr(at, text.find('\n', at) - at);
    };
    std::vector<std::string> seen;
    for (const fs::path& mail : outbox()) {
        const std::string text = readMail(mail);
        // "Body:\n" is 6 characters, so the body text starts just after it.
        seen.push_back(line(text, "To: ") + " | " + line(text, "Subject: ") + " | " + text.substr(text.find("Body:\n") + 6));
    }
    // Outbox order puts employee 10's message first. This TOO has no salutation, so the merged "Hi
    // Lou," is followed directly by " <BR>" and the body.
    EXPECT_EQ(seen, (std::vector<std::string>{"To: lou@example.com | Subject: ETP summary 2024 / 2025 | Hi Lou, <BR>Attached.",
                                              std::string("To: ") + kLongAddress +
                                                  " | Subject: ETP summary 2023 / 2024 | Hi Jane, <BR>Attached."}));
}

} // namespace
} // namespace kvt
