#pragma once
// One message as the program sends it: one sender, recipients, a subject, an HTML body and at
// most one attached file. Addresses are bare (local@domain); an empty CC or BCC means none.
#include <string>

namespace kvt {

struct MailMessage {
    std::string from;
    std::string to;
    std::string cc;
    std::string bcc;
    std::string subject;
    std::string htmlBody;
    std::string attachmentPath;  // a file on disk; empty for no attachment
};

// The outcome of one send; `error` is meant for the user and never holds a password.
struct MailResult {
    bool sent = false;
    std::string error;
};

} // namespace kvt
