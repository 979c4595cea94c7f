#pragma once
// One message as the program sends it: one sender, recipients, a subject, an HTML body and at
// most one attached file. Addresses are bare (local@domain); an empty CC or BCC means none.
#include <string>
#include <utility>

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
// `transportFault` is set when the hand-over itself failed (no connection, no login, no answer
// in time, the mail program would not take it) and names that kind of failure, so the next
// message is likely to meet the same: two results with equal texts failed the same way. It is
// empty when the fault lies with this one message (an address, the attachment, a recipient the
// server refused).
struct MailResult {
    MailResult() = default;
    MailResult(bool wasSent, std::string why, std::string fault = {})
        : sent(wasSent), error(std::move(why)), transportFault(std::move(fault)) {}

    bool sent = false;
    std::string error;
    std::string transportFault;
};

} // namespace kvt
