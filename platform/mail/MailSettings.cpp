/*
 * Reads the [Mail] section into MailSettings: each text value is lowered or parsed, and an unknown
 * or out-of-range value leaves its field as MailSettings sets it. note keeps only the first
 * problem found. For SMTP three checks follow: a host must be named, a login must not go
 * unencrypted to another machine, and the password is dropped when the settings file is open to
 * other users.
 */
#include "platform/mail/MailSettings.h"

#include <arpa/inet.h>
#include <sys/stat.h>

#include <cctype>
#include <charconv>

#include "platform/fs/Paths.h"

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
    // from_chars takes no leading blanks or plus sign, and the end check rejects trailing text, so
    // "25 " fails; out is left as it was on any failure.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return false;
    out = value;
    return true;
}

// As ssh and .netrc readers do: a secret in a file that others may read is no secret, and one
// that others may change can be pointed at their server.
std::string passwordFileProblem(const std::string& file)
{
    struct stat info {};
    // Any group or other permission bit counts: mode 0644 leaves 044 and gives a problem, 0600
    // gives none. A file that cannot be stat'ed, or no file at all, raises no problem.
    if (file.empty() || ::stat(file.c_str(), &info) != 0 || (info.st_mode & (S_IRWXG | S_IRWXO)) == 0)
        return {};
    return "[Mail] Password is not used: other users can read or change the settings file. "
           "Make it private with: chmod 600 '" + file + "'.";
}

} // namespace

bool isLoopbackHost(std::string_view host)
{
    std::string name = lowered(std::string(host));
    // Brackets come off only when something lies between them, so "[::1]" becomes "::1".
    if (name.size() > 2 && name.front() == '[' && name.back() == ']')
        name = name.substr(1, name.size() - 2);
    if (name == "localhost")
        return true;
    unsigned char address[16];
    if (::inet_pton(AF_INET, name.c_str(), address) == 1)
        return address[0] == 127;
    if (::inet_pton(AF_INET6, name.c_str(), address) == 1) {
        for (int i = 0; i < 15; ++i)
            if (address[i] != 0) return false;
        return address[15] == 1;
    }
    return false;
}

std::string plainLoginProblem(const MailSettings& s)
{
    if (s.transport != MailSettings::Transport::Smtp || s.security != MailSettings::Security::None ||
        s.user.empty() || isLoopbackHost(s.host))
        return {};
    return "[Mail] Security=none would send the login and password to \"" + s.host +
           "\" unencrypted; it is allowed only for a server on this machine (localhost, 127.0.0.1 or ::1). "
           "Set Security to starttls or tls.";
}

MailSettings readMailSettings(const SettingsFile& ini)
{
    MailSettings s;
    auto note = [&s](const std::string& text) { if (s.problem.empty()) s.problem = text; };
    if (ini.isOpen())
        s.settingsFile = mapPath(ini.fileName()).string();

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
    // 465 is set before Port is read, so an explicit Port still wins over it.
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
    if (s.transport == MailSettings::Transport::Smtp) {
        if (s.host.empty())
            note("[Mail] Host is empty, so no SMTP server is named.");
        if (const std::string login = plainLoginProblem(s); !login.empty())
            note(login);
        if (!s.password.empty())
            if (const std::string file = passwordFileProblem(s.settingsFile); !file.empty()) {
                note(file);
                // Only the password is dropped; the other settings stay in use.
                s.password.clear();
            }
    }
    return s;
}

} // namespace kvt
