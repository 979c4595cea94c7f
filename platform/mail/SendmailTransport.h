#pragma once
// Hands each message to the local sendmail program ("sendmail -t -i", the recipients read from
// the headers), started with an argument vector and never through a shell. The whole hand-over,
// writing the message and waiting for the program to end, is bounded by the time limit: a
// program still running then is stopped (with everything it started) and the message counts as
// not sent. A message counts as sent only when the program read all of it and ended with 0.
#include <string>

#include "platform/mail/MailTransport.h"

namespace kvt {

class SendmailTransport final : public MailTransport {
public:
    SendmailTransport(std::string program, int timeoutSeconds)
        : program_(std::move(program)), timeoutSeconds_(timeoutSeconds) {}

    std::string setUpProblem() const override;

protected:
    MailResult deliver(const MailMessage& message) override;

private:
    std::string program_;
    int timeoutSeconds_;
};

} // namespace kvt
