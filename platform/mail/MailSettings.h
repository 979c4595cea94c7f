#pragma once
// How mail leaves the program: section [Mail] of the program's settings file. docs/email.md
// lists the entries. The password is kept here only to hand it to the SMTP login.
#include <string>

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
    // Set when an entry holds a value the program does not know; nothing is sent then.
    std::string problem;
};

MailSettings readMailSettings(const SettingsFile& settings);

} // namespace kvt
