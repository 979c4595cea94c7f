#pragma once
// Sends through an SMTP server with libcurl: STARTTLS (required, not optional), TLS from the
// first byte, or plain (for a server on this machine), with a login when a user is set. The
// password goes to the login only; no message, log line or error text carries it.
#include "platform/mail/MailTransport.h"

namespace kvt {

class SmtpTransport final : public MailTransport {
public:
    explicit SmtpTransport(MailSettings settings) : settings_(std::move(settings)) {}

protected:
    MailResult deliver(const MailMessage& message) override;

private:
    MailSettings settings_;
};

} // namespace kvt
