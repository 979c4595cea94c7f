// Outgoing mail: the address checks, the message as a mail program reads it back, and each
// transport delivering (or refusing) the same message.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/dates/Clock.h"
#include "platform/mail/MailAddress.h"
#include "platform/mail/MailTransport.h"
#include "tests/fixtures/LocalSmtpServer.h"
#include "tests/fixtures/ProgramRunner.h"
#include "tests/fixtures/TempDir.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string readMail(const fs::path& eml, const fs::path& attachmentOut = {})
{
    const auto r = runCommand("/usr/bin/python3 " + shellQuote(std::string(KVT_SOURCE_DIR) + "/tests/fixtures/read_mail.py") +
                              " " + shellQuote(eml.string()) +
                              (attachmentOut.empty() ? "" : " " + shellQuote(attachmentOut.string())) + " 2>&1");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    return r.output;
}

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
    EXPECT_EQ(subjectWithoutLineBreaks("Pay\r\nBcc: thief@example.net\n"), "PayBcc: thief@example.net");
}

class MailTransports : public ::testing::Test {
protected:
    void SetUp() override
    {
        Clock::instance().fixLocal(*Clock::parseFixedTime("2026-03-31T10:15:07"));
        // Every byte value, so the base64 round trip is checked whole.
        std::string pdf = "%PDF-1.4\n";
        for (int i = 0; i < 256; ++i) pdf += static_cast<char>(i);
        std::ofstream(dir_ / "Pslip_7_20260331_1234.PDF", std::ios::binary) << pdf;
        pdf_ = pdf;
        message_.from = "payroll@acme.example.com";
        message_.to = "jane@example.com";
        message_.cc = "boss@example.com";
        message_.bcc = "files@example.com";
        message_.subject = "Payslip für März\r\nBcc: thief@example.net";
        message_.htmlBody = "Dear Jane<BR>Grüße &amp; thanks";
        message_.attachmentPath = (dir_ / "Pslip_7_20260331_1234.PDF").string();
    }
    void TearDown() override { Clock::instance().useSystemClock(); }

    MailSettings settingsFrom(const std::string& mailSection)
    {
        std::ofstream(dir_ / "KVTAPP.INI") << "[Mail]\r\n" << mailSection;
        SettingsFile ini;
        ini.open((dir_ / "KVTAPP.INI").string());
        return readMailSettings(ini);
    }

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

    TempDir dir_;
    std::string pdf_;
    MailMessage message_;
};

TEST_F(MailTransports, SettingsReadTheirDefaultsAndRefuseUnknownValues)
{
    const MailSettings plain = settingsFrom("");
    EXPECT_EQ(plain.transport, MailSettings::Transport::Outbox);
    EXPECT_EQ(plain.outboxFolder, "..\\Outbox");
    EXPECT_TRUE(plain.problem.empty());
    const MailSettings tls = settingsFrom("Transport=SMTP\r\nHost=mail.example.com\r\nSecurity=tls\r\n");
    EXPECT_EQ(tls.transport, MailSettings::Transport::Smtp);
    EXPECT_EQ(tls.port, 465);
    EXPECT_TRUE(tls.problem.empty());
    for (const char* bad : {"Transport=pigeon\r\n", "Transport=smtp\r\n", "Transport=smtp\r\nHost=h\r\nPort=99999\r\n",
                            "Security=maybe\r\n", "Timeout=0\r\n"}) {
        const MailSettings s = settingsFrom(bad);
        EXPECT_FALSE(s.problem.empty()) << bad;
        const MailResult r = makeMailTransport(s)->send(message_);
        EXPECT_FALSE(r.sent) << bad;
    }
}

TEST_F(MailTransports, OutboxWritesEachMessageAsAFileAMailProgramReads)
{
    const auto transport = makeMailTransport(settingsFrom("Folder=" + (dir_ / "out").string() + "\r\n"));
    ASSERT_TRUE(transport->send(message_).sent);
    ASSERT_TRUE(transport->send(message_).sent);
    const auto files = filesIn(dir_ / "out", ".eml");
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].filename(), "20260331101507-1.eml");
    EXPECT_EQ(files[1].filename(), "20260331101507-2.eml");
    EXPECT_EQ(readMail(files[0], dir_ / "attachment"), expected("Bcc: files@example.com\n"));
    EXPECT_EQ(readFile(dir_ / "attachment"), pdf_);
    // A later run of the program starts counting again and must not overwrite either file;
    // nothing but the messages is left in the folder.
    ASSERT_TRUE(makeMailTransport(settingsFrom("Folder=" + (dir_ / "out").string() + "\r\n"))->send(message_).sent);
    EXPECT_EQ(filesIn(dir_ / "out", ".eml").back().filename(), "20260331101507-3.eml");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "out"), fs::directory_iterator()), 3);
}

TEST_F(MailTransports, AMessageWithABadAddressOrNoAttachmentIsNotSent)
{
    const auto transport = makeMailTransport(settingsFrom("Folder=" + (dir_ / "out").string() + "\r\n"));
    const struct { std::string MailMessage::*field; const char* value; } cases[] = {
        {&MailMessage::to, "jane@example.com\r\nBcc: thief@example.net"},
        {&MailMessage::to, ""},
        {&MailMessage::to, "jane@example.com, thief@example.net"},
        {&MailMessage::cc, "boss@example.com\nX-Evil: 1"},
        {&MailMessage::bcc, "not an address"},
        {&MailMessage::from, ""},
        {&MailMessage::attachmentPath, "/no/such/Pslip.PDF"},
    };
    for (const auto& c : cases) {
        MailMessage m = message_;
        m.*c.field = c.value;
        EXPECT_FALSE(transport->send(m).sent) << c.value;
    }
    EXPECT_TRUE(filesIn(dir_ / "out", ".eml").empty());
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
    EXPECT_EQ(r.error.find("s3cret"), std::string::npos) << r.error;

    const MailResult wrong = makeMailTransport(settingsFrom(base + "Password=wrong-s3cret\r\n"))->send(message_);
    EXPECT_FALSE(wrong.sent);
    EXPECT_EQ(wrong.error.find("s3cret"), std::string::npos) << wrong.error;
    server.stop();

    const auto taken = filesIn(dir_ / "server", ".eml");
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(readFile(dir_ / "server" / "1.env"),
              "payroll@acme.example.com\njane@example.com\nboss@example.com\nfiles@example.com\n");
    // The blind copy travels in the envelope only.
    EXPECT_EQ(readMail(taken[0], dir_ / "attachment"), expected("Bcc: \n"));
    EXPECT_EQ(readFile(dir_ / "attachment"), pdf_);
}

TEST_F(MailTransports, SendmailGetsTheMessageOnItsInputWithoutAShell)
{
    // A folder name a shell would act on: run through a shell, the program would not be found.
    const fs::path bin = dir_ / "bin $(touch pwned)";
    fs::create_directories(bin);
    const fs::path program = bin / "sendmail";
    std::ofstream(program) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n"
                              "cat > \"$(dirname \"$0\")/message.eml\"\nexit ${SENDMAIL_EXIT:-0}\n";
    fs::permissions(program, fs::perms::owner_all);
    const auto transport = makeMailTransport(settingsFrom("Transport=sendmail\r\nSendmail=" + program.string() + "\r\n"));
    ASSERT_TRUE(transport->send(message_).sent);
    EXPECT_EQ(readFile(bin / "args"), "-t\n-i\n");
    EXPECT_EQ(readMail(bin / "message.eml"), expected("Bcc: files@example.com\n"));
    EXPECT_FALSE(fs::exists(dir_ / "pwned"));

    std::ofstream(program) << "#!/bin/sh\ncat > /dev/null\nexit 75\n";
    EXPECT_FALSE(transport->send(message_).sent);
    fs::remove(program);
    EXPECT_FALSE(transport->send(message_).sent);
}

} // namespace
} // namespace kvt
