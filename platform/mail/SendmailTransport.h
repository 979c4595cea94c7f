#pragma once
// Hands each message to the local sendmail program ("sendmail -t -i", the recipients read from
// the headers), started with an argument vector and never through a shell.
#include <string>

#include "platform/mail/MailTransport.h"

namespace kvt {

class SendmailTransport final : public MailTransport {
public:
    explicit SendmailTransport(std::string program) : program_(std::move(program)) {}

protected:
    MailResult deliver(const MailMessage& message) override;

private:
    std::string program_;
};

} // namespace kvt
