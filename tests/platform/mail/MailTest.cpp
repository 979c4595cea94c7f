// Outgoing mail: the address checks, the message as a mail program reads it back, and each
// transport delivering (or refusing) the same message.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/dates/Clock.h"
#include "platform/mail/MailAddress.h"
#include "platform/mail/MailComposer.h"
#include "platform/mail/MailTransport.h"
#include "platform/mail/OutboxTransport.h"
#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/LocalSmtpServer.h"
#include "tests/fixtures/ProgramRunner.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fixtures/TimeZone.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

// Runs the fixture read_mail.py on the .eml to parse it as a mail program would and print the
// summary expected() spells out; with attachmentOut it also saves the decoded attachment there.
// Standard error joins the output so a parse failure shows beside the failed exit code.
std::string readMail(const fs::path& eml, const fs::path& attachmentOut = {})
{
    const auto r = runCommand("/usr/bin/python3 " + shellQuote(std::string(KVT_SOURCE_DIR) + "/tests/fixtures/read_mail.py") +
                              " " + shellQuote(eml.string()) +
                              (attachmentOut.empty() ? "" : " " + shellQuote(attachmentOut.string())) + " 2>&1");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.output;
}

// A missing folder gives an empty list. The sort compares text, so a name ending -10 would come
// before -2; the callers below compare at most three names this way.
std::vector<fs::path> filesIn(const fs::path& folder, const std::string& extension)
{
    std::vector<fs::path> out;
    if (fs::is_directory(folder))
        for (const auto& e : fs::directory_iterator(folder))
            if (e.path().extension() == extension) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(MailAddress, OnlyOnePlainAddressPasses)
{
    // After blanks around it are ignored, only one bare address passes: no display name, list,
    // inner space, leading or doubled dot, host starting with a hyphen, one-label domain, or line
    // break that could add a header.
    const struct { const char* text; bool ok; } cases[] = {
        {"jane.citizen@example.com.au", true},
        {"  o'neil+pay@mail-host.example.org ", true},
        {"", false},
        {"jane@example", false},
        {"jane..citizen@example.com", false},
        {".jane@example.com", false},
        {"jane@-example.com", false},
        {"jane@example.com, boss@example.com", false},
        {"Jane <jane@example.com>", false},
        {"jane@example.com\r\nBcc: thief@example.net", false},
        {"jane@example.com\nX: y", false},
        {"jane smith@example.com", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSingleMailAddress(c.text), c.ok) << c.text;
    // Line breaks in a subject are dropped, not turned into blanks, so an injected Bcc stays
    // subject text.
    EXPECT_EQ(subjectWithoutLineBreaks("Pay\r\nBcc: thief@example.net\n"), "PayBcc: thief@example.net");
}

class MailTransports : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixed local time and the zone set by zone_ give every message the Date in expected()
        // and outbox names starting 20260331101507.
        Clock::instance().fixLocal(*Clock::parseFixedTime("2026-03-31T10:15:07"));
        // Every byte value, so the base64 round trip is checked whole.
        std::string pdf = "%PDF-1.4\n";
        for (int i = 0; i < 256; ++i) pdf += static_cast<char>(i);
        std::ofstream(dir_ / "Pslip_7_20260331_1234.PDF", std::ios::binary) << pdf;
        // pdf_ keeps the bytes written so the attachment read back can be compared with them.
        pdf_ = pdf;
        message_.from = "payroll@acme.example.com";
        message_.to = "jane@example.com";
        message_.cc = "boss@example.com";
        message_.bcc = "files@example.com";
        // Non-ASCII text in subject and body, and a Bcc smuggled into the subject that expected()
        // shows folded into the subject line.
        message_.subject = "Payslip für März\r\nBcc: thief@example.net";
        message_.htmlBody = "Dear Jane<BR>Grüße &amp; thanks";
        message_.attachmentPath = (dir_ / "Pslip_7_20260331_1234.PDF").string();
    }
    void TearDown() override { Clock::instance().useSystemClock(); }

    // Writes a fresh KVTAPP.INI holding only a [Mail] section with the given lines, sets its mode,
    // owner read and write unless told otherwise, since the password checks look at it, and reads
    // the mail settings through a SettingsFile.
    MailSettings settingsFrom(const std::string& mailSection, fs::perms mode = fs::perms::owner_read | fs::perms::owner_write)
    {
        std::ofstream(dir_ / "KVTAPP.INI") << "[Mail]\r\n" << mailSection;
        fs::permissions(dir_ / "KVTAPP.INI", mode);
        SettingsFile ini;
        ini.open((dir_ / "KVTAPP.INI").string());
        return readMailSettings(ini);
    }

    // The summary read_mail.py should print for message_; only the Bcc line differs between
    // transports, kept by the outbox and sendmail and left empty by SMTP.
    std::string expected(const std::string& bccLine) const
    {
        return "From: payroll@acme.example.com\n"
               "To: jane@example.com\n"
               "Cc: boss@example.com\n" +
               bccLine +
               "Subject: Payslip für MärzBcc: thief@example.net\n"
               "Message-ID ok: True\n"
               "Date: 2026-03-31T10:15:07+11:00\n"
               "Structure: multipart/mixed text/html application/pdf\n"
               "Body charset: utf-8\n"
               "Attachment: Pslip_7_20260331_1234.PDF base64\n"
               "Body:\n"
               "Dear Jane<BR>Grüße &amp; thanks";
    }

    // Declared first, so the zone is in force before SetUp fixes the clock and is restored only
    // after TearDown.
    ScopedTimeZone zone_{"Australia/Sydney"};
    TempDir dir_;
    std::string pdf_;
    MailMessage message_;
};

TEST_F(MailTransports, SettingsReadTheirDefaultsAndRefuseUnknownValues)
{
    // An empty section gives the outbox at ..\Outbox; SMTP with Security=tls and no Port gets 465.
    const MailSettings plain = settingsFrom("");
    EXPECT_EQ(plain.transport, MailSettings::Transport::Outbox);
    EXPECT_EQ(plain.outboxFolder, "..\\Outbox");
    EXPECT_TRUE(plain.problem.empty());
    const MailSettings tls = settingsFrom("Transport=SMTP\r\nHost=mail.example.com\r\nSecurity=tls\r\n");
    EXPECT_EQ(tls.transport, MailSettings::Transport::Smtp);
    EXPECT_EQ(tls.port, 465);
    EXPECT_TRUE(tls.problem.empty());
    const fs::perms privateFile = fs::perms::owner_read | fs::perms::owner_write;
    const fs::perms shared = privateFile | fs::perms::group_read | fs::perms::others_read;
    const std::string login = "Transport=smtp\r\nSecurity=none\r\nUser=payroll\r\nHost=";
    const struct {
        std::string section;
        fs::perms mode;
        const char* problem;  // a part of the problem's text; nullptr for none
    } cases[] = {
        {"Transport=pigeon\r\n", privateFile, "[Mail] Transport \"pigeon\""},
        {"Transport=smtp\r\n", privateFile, "[Mail] Host is empty"},
        {"Transport=smtp\r\nHost=h\r\nPort=99999\r\n", privateFile, "[Mail] Port \"99999\""},
        {"Security=maybe\r\n", privateFile, "[Mail] Security \"maybe\""},
        {"Timeout=0\r\n", privateFile, "[Mail] Timeout \"0\""},
        // A login in clear goes to this machine only.
        {login + "mail.example.com\r\n", privateFile, "Security=none would send the login and password to \"mail.example.com\""},
        {login + "10.1.2.3\r\n", privateFile, "Security=none"},
        {login + "127.0.0.2\r\n", privateFile, nullptr},
        {login + "LocalHost\r\n", privateFile, nullptr},
        {login + "::1\r\n", privateFile, nullptr},
        {"Transport=smtp\r\nSecurity=none\r\nHost=mail.example.com\r\n", privateFile, nullptr},
        // A password in a file that others can read is not used.
        {"Transport=smtp\r\nHost=mail.example.com\r\nUser=u\r\nPassword=pw\r\n", shared, "chmod 600"},
        {"Transport=smtp\r\nHost=mail.example.com\r\nUser=u\r\nPassword=pw\r\n",
         privateFile | fs::perms::group_write, "chmod 600"},
        {"Transport=smtp\r\nHost=mail.example.com\r\nUser=u\r\nPassword=pw\r\n", privateFile, nullptr},
        {"Transport=smtp\r\nHost=mail.example.com\r\nUser=u\r\n", shared, nullptr},
    };
    // A refused setting still yields a transport: it reports the same problem before any message,
    // the settings hold no password, and each send fails with that problem as its error.
    for (const auto& c : cases) {
        const MailSettings s = settingsFrom(c.section, c.mode);
        const auto transport = makeMailTransport(s);
        if (!c.problem) {
            EXPECT_EQ(s.problem, "") << c.section;
            continue;
        }
        EXPECT_NE(s.problem.find(c.problem), std::string::npos) << s.problem;
        EXPECT_EQ(transport->setUpProblem(), s.problem) << c.section;
        EXPECT_EQ(s.password, "") << c.section;
        const MailResult r = transport->send(message_);
        EXPECT_FALSE(r.sent) << c.section;
        EXPECT_EQ(r.error, s.problem) << c.section;
    }
}

TEST_F(MailTransports, ATransportThatCannotWorkSaysSoBeforeTheFirstMessage)
{
    // a-file is a regular file, so naming it as outbox folder or as sendmail is a set-up problem,
    // as is a sendmail that does not exist; an outbox folder not made yet is no problem.
    std::ofstream(dir_ / "a-file") << "x";
    const struct {
        std::string section;
        const char* problem;
    } cases[] = {
        {"Folder=" + (dir_ / "a-file").string() + "\r\n", "[Mail] Folder names the outbox"},
        {"Transport=sendmail\r\nSendmail=" + (dir_ / "no-such-sendmail").string() + "\r\n", "[Mail] Sendmail names"},
        {"Transport=sendmail\r\nSendmail=" + (dir_ / "a-file").string() + "\r\n", "[Mail] Sendmail names"},
        {"Folder=" + (dir_ / "new" / "outbox").string() + "\r\n", nullptr},
        {"Transport=sendmail\r\nSendmail=/bin/true\r\n", nullptr},
    };
    for (const auto& c : cases) {
        const std::string problem = makeMailTransport(settingsFrom(c.section))->setUpProblem();
        if (c.problem)
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        else
            EXPECT_EQ(problem, "") << c.section;
    }
}

TEST_F(MailTransports, OutboxWritesEachMessageAsAFileAMailProgramReads)
{
    const auto transport = makeMailTransport(settingsFrom("Folder=" + (dir_ / "out").string() + "\r\n"));
    // Two sends within the fixed second share its time stamp and get counters 1 and 2.
    ASSERT_TRUE(transport->send(message_).sent);
    ASSERT_TRUE(transport->send(message_).sent);
    const auto files = filesIn(dir_ / "out", ".eml");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].filename(), "20260331101507-1.eml");
    EXPECT_EQ(files[1].filename(), "20260331101507-2.eml");
    // The first message is read back whole, Bcc included, and its decoded attachment must equal
    // pdf_ byte for byte.
    EXPECT_EQ(readMail(files[0], dir_ / "attachment"), expected("Bcc: files@example.com\n"));
    EXPECT_EQ(kvt::fileBytes(dir_ / "attachment"), pdf_);
    // A later run of the program starts counting again and must not overwrite either file;
    // nothing but the messages is left in the folder.
    ASSERT_TRUE(makeMailTransport(settingsFrom("Folder=" + (dir_ / "out").string() + "\r\n"))->send(message_).sent);
    EXPECT_EQ(filesIn(dir_ / "out", ".eml").back().filename(), "20260331101507-3.eml");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "out"), fs::directory_iterator()), 3);
}

TEST_F(MailTransports, TwoRunsInOneOutboxInOneSecondKeepEveryMessageAndFollowNoLink)
{
    // Links at names a message may take: the first two message names and the name earlier
    // versions wrote through; none of them may be written through or replaced.
    const fs::path out = dir_ / "out";
    fs::create_directories(out);
    std::ofstream(dir_ / "victim.txt") << "not a message";
    fs::create_symlink(dir_ / "victim.txt", out / ".20260331101507-writing.tmp");
    fs::create_symlink(dir_ / "victim.txt", out / "20260331101507-1.eml");
    // made.txt does not exist, so writing through this dangling link would create it.
    fs::create_symlink(dir_ / "made.txt", out / "20260331101507-2.eml");

    constexpr int kEach = 12;
    const MailSettings settings = settingsFrom("Folder=" + out.string() + "\r\n");
    std::vector<pid_t> runs;
    for (const char* run : {"A", "B"}) {
        // Two processes rather than threads, so the two transports share only the folder; each
        // child ends with _exit so it runs no destructors or test teardown of its own, and its
        // exit status says whether all twelve sends worked.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const auto transport = makeMailTransport(settings);
            bool all = true;
            for (int i = 0; i < kEach; ++i) {
                MailMessage m = message_;
                m.subject = std::string("run ") + run + " message " + std::to_string(i);
                // send comes before && so one failure does not skip the later sends.
                all = transport->send(m).sent && all;
            }
            ::_exit(all ? 0 : 1);
        }
        runs.push_back(pid);
    }
    for (const pid_t pid : runs) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    EXPECT_EQ(kvt::fileBytes(dir_ / "victim.txt"), "not a message");
    EXPECT_FALSE(fs::exists(dir_ / "made.txt"));
    for (const char* link : {".20260331101507-writing.tmp", "20260331101507-1.eml", "20260331101507-2.eml"})
        EXPECT_TRUE(fs::is_symlink(out / link)) << link;
    std::map<std::string, int> subjects;
    for (const fs::path& mail : filesIn(out, ".eml")) {
        if (fs::is_symlink(mail))
            continue;
        const std::string text = kvt::fileBytes(mail);
        const std::size_t at = text.find("Subject: run ");
        ASSERT_NE(at, std::string::npos) << mail;
        // 9 is the length of 'Subject: ', so keys read 'run A message 0' and so on; links are
        // skipped above since they hold no message.
        ++subjects[text.substr(at + 9, text.find_first_of("\r\n", at) - at - 9)];
    }
    // 24 distinct subjects each counted once: no message lost, none written twice.
    ASSERT_EQ(subjects.size(), std::size_t(2 * kEach));
    for (const auto& [subject, count] : subjects)
        EXPECT_EQ(count, 1) << subject;
    // 24 messages plus the three links.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 2 * kEach + 3);  // nothing left over
}

// A run hands each message over and goes on making the next while the outbox writes it: every
// message is told its result in the order handed over, failures among them, each lands whole
// under its own name in that order, and a message carries its attachment as it was when handed
// over, even when the file is gone before the message is written.
TEST_F(MailTransports, OutboxMessagesHandedOverAreWrittenAndToldInOrder)
{
    const fs::path out = dir_ / "out";
    const auto transport = makeMailTransport(settingsFrom("Folder=" + out.string() + "\r\n"));
    constexpr int kMessages = 30;
    std::vector<std::string> told;
    for (int i = 0; i < kMessages; ++i) {
        const fs::path attachment = dir_ / ("Pslip_" + std::to_string(i) + ".PDF");
        // Each attachment is pdf_ followed by its index, so a written message shows which file it
        // carries.
        std::ofstream(attachment, std::ios::binary) << pdf_ << i;
        MailMessage m = message_;
        m.subject = "message " + std::to_string(i);
        m.attachmentPath = attachment.string();
        // Message 10 has a bad recipient and 20 an attachment never made; both fail, so 28 files
        // exist and their counters run 1 to 28 without gaps.
        if (i == 10) m.to = "not an address";
        if (i == 20) m.attachmentPath = (dir_ / "no-such.PDF").string();
        // post returns before the message is written; the result arrives only through the
        // callback, and told is read right after settle, so settle must not return before every
        // callback has run.
        transport->post(m, [&told, i](const MailResult& r) { told.push_back(std::to_string(i) + (r.sent ? " sent" : " not sent")); });
        fs::remove(attachment);
    }
    transport->settle();
    std::vector<std::string> expectedTold;
    for (int i = 0; i < kMessages; ++i)
        expectedTold.push_back(std::to_string(i) + (i == 10 || i == 20 ? " not sent" : " sent"));
    EXPECT_EQ(told, expectedTold);

    std::vector<std::string> written;
    for (int n = 1; n <= kMessages - 2; ++n) {
        const fs::path mail = out / ("20260331101507-" + std::to_string(n) + ".eml");
        const std::string text = readMail(mail, dir_ / "attachment");
        const std::size_t at = text.find("Subject: ");
        // The attachment's tail after pdf_ is its index, so an entry such as 'message 12 with 12'
        // pairs each subject with its own file.
        written.push_back(text.substr(at + 9, text.find('\n', at) - at - 9) + " with " + kvt::fileBytes(dir_ / "attachment").substr(pdf_.size()));
    }
    std::vector<std::string> expectedWritten;
    for (int i = 0; i < kMessages; ++i)
        if (i != 10 && i != 20) expectedWritten.push_back("message " + std::to_string(i) + " with " + std::to_string(i));
    EXPECT_EQ(written, expectedWritten);
    EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), kMessages - 2);  // nothing left over
}

// A message whose making throws (memory running out for a large attachment, say) fails alone and
// says why, whether it was handed over or sent at once: it is not counted as sent, the messages
// after it still go, and the run ends.
TEST_F(MailTransports, AMessageThatThrowsWhileItIsMadeFailsAlone)
{
    const fs::path out = dir_ / "out";
    // Built with its own composing function, which throws for the subject 'message 2' and
    // otherwise calls composeMail.
    OutboxTransport transport(out.string(), [](const MailMessage& m, const MailInputs& inputs) {
        if (m.subject == "message 2") throw std::runtime_error("no memory left");
        return composeMail(m, inputs, true);
    });
    std::vector<std::string> told;
    // Posting and settling run on another thread so the main thread can time them out.
    auto run = std::async(std::launch::async, [&] {
        for (int i = 0; i < 5; ++i) {
            MailMessage m = message_;
            m.subject = "message " + std::to_string(i);
            transport.post(m, [&told, i](const MailResult& r) {
                told.push_back(std::to_string(i) + (r.sent ? " sent" : " not sent: " + r.error));
            });
        }
        transport.settle();
    });
    // A run that never ends is a failure, not a test that waits for ever.
    if (run.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "the run did not end";
        // abort rather than return: the std::async future would block in its destructor waiting
        // for the hung run.
        std::abort();
    }
    run.get();
    // The error wraps the exception's text after 'The message could not be written: '; the later
    // messages still go, four files in all.
    EXPECT_EQ(told, (std::vector<std::string>{"0 sent", "1 sent", "2 not sent: The message could not be written: no memory left.",
                                              "3 sent", "4 sent"}));
    EXPECT_EQ(filesIn(out, ".eml").size(), 4u);

    MailMessage m = message_;
    m.subject = "message 2";
    // send returns its result directly instead of through a callback; the same throw fails it with
    // the same text and leaves no fifth file.
    const MailResult atOnce = transport.send(m);
    EXPECT_FALSE(atOnce.sent);
    EXPECT_EQ(atOnce.error, "The message could not be written: no memory left.");
    EXPECT_EQ(filesIn(out, ".eml").size(), 4u);
}

TEST_F(MailTransports, AMessageWithABadAddressOrNoAttachmentIsNotSent)
{
    const auto transport = makeMailTransport(settingsFrom("Folder=" + (dir_ / "out").string() + "\r\n"));
    // Each case sets one field through a member pointer on a fresh copy of message_; none of them
    // may leave a file in the outbox.
    const struct { std::string MailMessage::*field; const char* value; } cases[] = {
        {&MailMessage::to, "jane@example.com\r\nBcc: thief@example.net"},
        {&MailMessage::to, ""},
        {&MailMessage::to, "jane@example.com, thief@example.net"},
        {&MailMessage::cc, "boss@example.com\nX-Evil: 1"},
        {&MailMessage::bcc, "not an address"},
        {&MailMessage::from, ""},
        {&MailMessage::attachmentPath, "/no/such/Pslip.PDF"},
        // Bytes that are not UTF-8 would reach a header or the body as something else.
        {&MailMessage::subject, "Payslip for M\xe4rz"},
        {&MailMessage::htmlBody, "Gr\xfc\xdf"},
    };
    for (const auto& c : cases) {
        MailMessage m = message_;
        m.*c.field = c.value;
        EXPECT_FALSE(transport->send(m).sent) << c.value;
    }
    EXPECT_TRUE(filesIn(dir_ / "out", ".eml").empty());
}

TEST_F(MailTransports, HeadersCarryNoRawBytes)
{
    // A non-ASCII letter in the attachment's name forces the part's headers to encode it; the copy
    // keeps the same bytes.
    const fs::path named = dir_ / "Pslip_7_Müller.PDF";
    fs::copy_file(message_.attachmentPath, named);
    message_.attachmentPath = named.string();
    ASSERT_TRUE(makeMailTransport(settingsFrom("Folder=" + (dir_ / "out").string() + "\r\n"))->send(message_).sent);
    const std::string mail = kvt::fileBytes(filesIn(dir_ / "out", ".eml").at(0));
    // Every header line (up to the body's blank line) and each part's own headers are ASCII; the
    // texts other than ASCII are there in encoded words or encoded parameters.
    for (char c : mail.substr(0, mail.find("\n\n")))
        EXPECT_LT(static_cast<unsigned char>(c), 0x80u) << mail.substr(0, mail.find("\n\n"));
    // The subject keeps 'Payslip ' plain and continues in a UTF-8 base64 encoded word.
    EXPECT_NE(mail.find("\nSubject: Payslip =?UTF-8?B?"), std::string::npos);
    const auto partHeaders = mail.find("Content-Disposition: attachment");
    ASSERT_NE(partHeaders, std::string::npos);
    for (char c : mail.substr(partHeaders, mail.find("\n\n", partHeaders) - partHeaders))
        EXPECT_LT(static_cast<unsigned char>(c), 0x80u);
    // Decoded back, the attachment carries its original name.
    EXPECT_NE(readMail(filesIn(dir_ / "out", ".eml").at(0)).find("Attachment: Pslip_7_Müller.PDF base64"), std::string::npos);
}

TEST_F(MailTransports, SmtpDeliversWithALoginAndKeepsThePasswordOutOfEveryError)
{
    LocalSmtpServer server(dir_ / "server", "payroll", "s3cret-Pa55");
    const std::string base = "Transport=smtp\r\nHost=127.0.0.1\r\nSecurity=none\r\nTimeout=120\r\nUser=payroll\r\nPort=" +
                             std::to_string(server.port()) + "\r\n";
    const auto transport = makeMailTransport(settingsFrom(base + "Password=s3cret-Pa55\r\n"));
    ASSERT_TRUE(transport->send(message_).sent);

    MailMessage refused = message_;
    refused.to = "refused.jane@example.com";
    const MailResult r = transport->send(refused);
    EXPECT_FALSE(r.sent);
    // Neither this refusal nor the failed login below may quote the password.
    EXPECT_EQ(r.error.find("s3cret"), std::string::npos) << r.error;
    // What the server said; a refused recipient is no fault of the connection.
    EXPECT_NE(r.error.find("550 5.1.1 No such user here"), std::string::npos) << r.error;
    EXPECT_EQ(r.transportFault, "");

    // A wrong password fails at login, and transportFault is set since the connection itself
    // failed.
    const MailResult wrong = makeMailTransport(settingsFrom(base + "Password=wrong-s3cret\r\n"))->send(message_);
    EXPECT_FALSE(wrong.sent);
    EXPECT_EQ(wrong.error.find("s3cret"), std::string::npos) << wrong.error;
    EXPECT_NE(wrong.transportFault, "");
    server.stop();

    const auto taken = filesIn(dir_ / "server", ".eml");
    // Only the first message was taken. Its envelope lists the sender, then every recipient, To,
    // Cc and Bcc, one per line.
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(kvt::fileBytes(dir_ / "server" / "1.env"),
              "payroll@acme.example.com\njane@example.com\nboss@example.com\nfiles@example.com\n");
    // The blind copy travels in the envelope only.
    EXPECT_EQ(readMail(taken[0], dir_ / "attachment"), expected("Bcc: \n"));
    EXPECT_EQ(kvt::fileBytes(dir_ / "attachment"), pdf_);
}

TEST_F(MailTransports, SendmailGetsTheMessageOnItsInputWithoutAShell)
{
    // A folder name a shell would act on: run through a shell, the program would not be found.
    const fs::path bin = dir_ / "bin $(touch pwned)";
    fs::create_directories(bin);
    const fs::path program = bin / "sendmail";
    // The fake sendmail writes its arguments one per line to args and its input to message.eml
    // beside itself; SENDMAIL_EXIT could set its status, 0 when unset.
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n"
                              "cat > \"$(dirname \"$0\")/message.eml\"\nexit ${SENDMAIL_EXIT:-0}\n";
    fs::permissions(program, fs::perms::owner_all);
    const auto transport = makeMailTransport(settingsFrom("Transport=sendmail\r\nSendmail=" + program.string() + "\r\n"));
    ASSERT_TRUE(transport->send(message_).sent);
    // -t takes the recipients from the headers and -i stops a lone dot line from ending the input;
    // the Bcc header stays in the message, where -t finds it.
    EXPECT_EQ(kvt::fileBytes(bin / "args"), "-t\n-i\n");
    EXPECT_EQ(readMail(bin / "message.eml"), expected("Bcc: files@example.com\n"));
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));

    // What sendmail said comes back with its exit status.
    std::ofstream(program) << "#!/bin/sh\ncat > /dev/null\necho 'sendmail: queue directory is full' >&2\nexit 75\n";
    const MailResult full = transport->send(message_);
    EXPECT_FALSE(full.sent);
    // The error gives the exit status and sendmail's own words with a full stop added;
    // transportFault holds just the status.
    EXPECT_NE(full.error.find("(exit status 75): sendmail: queue directory is full."), std::string::npos) << full.error;
    EXPECT_EQ(full.transportFault, "exit status 75");
    fs::remove(program);
    // With the program removed the send fails.
    EXPECT_FALSE(transport->send(message_).sent);
}

// A sendmail that ends with 0 without reading, or reading part of the message: a message small
// enough for the pipe is taken from the program whether or not it reads it, so only what it left
// unread tells; such a message is not sent.
TEST_F(MailTransports, ASendmailThatEndsWellWithoutReadingItAllHasNotSentTheMessage)
{
    const fs::path program = dir_ / "sendmail";
    // One script exits without reading; the other reads 100 bytes of a message many times longer.
    const char* scripts[] = {"#!/bin/sh\nexit 0\n", "#!/bin/sh\ndd bs=1 count=100 of=/dev/null 2>/dev/null\nexit 0\n"};
    for (const char* script : scripts) {
        std::ofstream(program) << script;
        fs::permissions(program, fs::perms::owner_all);
        const auto transport =
            makeMailTransport(settingsFrom("Transport=sendmail\r\nSendmail=" + program.string() + "\r\n"));
        const MailResult r = transport->send(message_);
        EXPECT_FALSE(r.sent) << script;
        EXPECT_NE(r.error.find("ended before it had read the whole message"), std::string::npos) << r.error;
        EXPECT_EQ(r.transportFault, "did not read the message");
    }
}

// A sendmail that neither reads nor ends, with a message larger than a pipe holds: the time
// limit bounds the write and the wait, and the program is stopped and reaped.
TEST_F(MailTransports, ASendmailThatNeverAnswersIsStoppedAtTheTimeLimit)
{
    const fs::path program = dir_ / "sendmail";
    // exec keeps the shell's pid, so the pid written is that of the sleep that must be stopped.
    std::ofstream(program) << "#!/bin/sh\necho $$ > \"$(dirname \"$0\")/pid\"\nexec sleep 600\n";
    fs::permissions(program, fs::perms::owner_all);
    // 512 KiB of attachment, larger still once base64 encoded, is far beyond the 64 KiB a Linux
    // pipe holds by default.
    std::ofstream(message_.attachmentPath, std::ios::binary) << std::string(512 * 1024, 'x');
    const auto transport = makeMailTransport(settingsFrom("Transport=sendmail\r\nTimeout=1\r\nSendmail=" + program.string() + "\r\n"));
    const MailResult r = transport->send(message_);
    EXPECT_FALSE(r.sent);
    EXPECT_NE(r.error.find("did not finish within 1 seconds and was stopped"), std::string::npos) << r.error;
    EXPECT_EQ(r.transportFault, "no answer in time");
    std::ifstream pidFile(dir_ / "pid");
    pid_t pid = 0;
    ASSERT_TRUE(pidFile >> pid);
    // Signal 0 only checks that the process exists; a zombie would still answer, so ESRCH shows it
    // was both stopped and reaped.
    EXPECT_EQ(::kill(pid, 0), -1);
    EXPECT_EQ(errno, ESRCH);
}

// A server that takes the connection and never says a word: the time limit ends the message.
TEST_F(MailTransports, ASilentSmtpServerEndsTheMessageAtTheTimeLimit)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Port left 0 lets the kernel choose a free one, which getsockname reads back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The listener never accepts: the kernel completes the connection from the backlog, so the
    // client connects and then hears nothing until its 1 second limit.
    ASSERT_EQ(::listen(listener, 4), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const MailResult r = makeMailTransport(settingsFrom("Transport=smtp\r\nHost=127.0.0.1\r\nSecurity=none\r\nTimeout=1\r\nPort=" +
                                                        std::to_string(ntohs(address.sin_port)) + "\r\n"))
                             ->send(message_);
    ::close(listener);
    // The listener was closed only after send returned, so the connection stayed open and silent
    // for the whole wait.
    EXPECT_FALSE(r.sent);
    EXPECT_NE(r.error.find("The mail server 127.0.0.1 did not take the message"), std::string::npos) << r.error;
    EXPECT_NE(r.transportFault, "");
}

} // namespace
} // namespace kvt
