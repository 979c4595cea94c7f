#include "platform/mail/MailSettings.h"

#include <cctype>
#include <charconv>

namespace kvt {
namespace {

std::string lowered(std::string text)
{
    for (char& ch : text)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

bool readNumber(const std::string& text, int low, int high, int& out)
{
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return false;
    out = value;
    return true;
}

} // namespace

MailSettings readMailSettings(const SettingsFile& ini)
{
    MailSettings s;
    auto note = [&s](const std::string& text) { if (s.problem.empty()) s.problem = text; };

    const std::string transport = lowered(ini.get("Mail", "Transport", "outbox"));
    if (transport == "outbox") s.transport = MailSettings::Transport::Outbox;
    else if (transport == "smtp") s.transport = MailSettings::Transport::Smtp;
    else if (transport == "sendmail") s.transport = MailSettings::Transport::Sendmail;
    else note("[Mail] Transport \"" + transport + "\" is not outbox, smtp or sendmail.");

    s.outboxFolder = ini.get("Mail", "Folder", s.outboxFolder);
    s.host = ini.get("Mail", "Host");
    const std::string security = lowered(ini.get("Mail", "Security", "starttls"));
    if (security == "starttls") s.security = MailSettings::Security::StartTls;
    else if (security == "tls") s.security = MailSettings::Security::Tls;
    else if (security == "none") s.security = MailSettings::Security::None;
    else note("[Mail] Security \"" + security + "\" is not starttls, tls or none.");
    if (s.security == MailSettings::Security::Tls)
        s.port = 465;
    const std::string port = ini.get("Mail", "Port");
    if (!port.empty() && !readNumber(port, 1, 65535, s.port))
        note("[Mail] Port \"" + port + "\" is not a port number.");
    s.user = ini.get("Mail", "User");
    s.password = ini.get("Mail", "Password");
    s.from = ini.get("Mail", "From");
    s.sendmailProgram = ini.get("Mail", "Sendmail", s.sendmailProgram);
    const std::string timeout = ini.get("Mail", "Timeout");
    if (!timeout.empty() && !readNumber(timeout, 1, 3600, s.timeoutSeconds))
        note("[Mail] Timeout \"" + timeout + "\" is not a number of seconds from 1 to 3600.");
    if (s.transport == MailSettings::Transport::Smtp && s.host.empty())
        note("[Mail] Host is empty, so no SMTP server is named.");
    return s;
}

} // namespace kvt
