#pragma once
// How mail leaves the program: section [Mail] of the program's settings file. docs/email.md
// lists the entries. The password is kept here only to hand it to the SMTP login.
#include <string>
#include <string_view>

#include "platform/ini/SettingsFile.h"

namespace kvt {

struct MailSettings {
    enum class Transport { Outbox, Smtp, Sendmail };
    enum class Security { StartTls, Tls, None };

    Transport transport = Transport::Outbox;
    std::string outboxFolder = "..\\Outbox";  // Windows-style, mapped when used
    std::string host;
    int port = 587;
    Security security = Security::StartTls;
    std::string user;
    std::string password;
    std::string from;
    std::string sendmailProgram = "/usr/sbin/sendmail";
    int timeoutSeconds = 60;
    // The settings file as found on this machine, for messages that tell the user what to change.
    std::string settingsFile;
    // Set when an entry holds a value the program cannot use, naming the entry and why; nothing
    // is sent then.
    std::string problem;
};

// Besides values it does not know, a set-up is refused when it would give the password away:
// a login without encryption to a server that is not on this machine, or a password in a
// settings file that other users can read or change.
MailSettings readMailSettings(const SettingsFile& settings);

// "localhost" or an address of this machine's loopback interface (127.0.0.0/8, ::1).
bool isLoopbackHost(std::string_view host);

// Why a login may not go out with these settings (no encryption to a server elsewhere), or
// an empty text.
std::string plainLoginProblem(const MailSettings& settings);

} // namespace kvt
