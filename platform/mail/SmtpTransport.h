#pragma once
// Sends through an SMTP server with libcurl: STARTTLS (required, not optional), TLS from the
// first byte, or plain, with a login when a user is set; a login goes out plain only to a server
// on this machine. The password goes to the login only; no message, log line or error text
// carries it. Each message, connection included, is bounded by the time limit.
#include "platform/mail/MailTransport.h"

namespace kvt {

class SmtpTransport final : public MailTransport {
public:
    explicit SmtpTransport(MailSettings settings) : settings_(std::move(settings)) {}

    std::string setUpProblem() const override;

protected:
    MailResult deliver(const MailMessage& message) override;

private:
    MailSettings settings_;
};

} // namespace kvt
