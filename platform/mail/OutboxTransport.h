#pragma once
// Writes each message as "<folder>/<yyyymmddhhmmss>-<n>.eml" for another program to pick up;
// n counts from 1 and skips names already taken, so no file is ever overwritten. A message
// file appears whole or not at all. The folder is made when it is missing.
#include <string>

#include "platform/mail/MailTransport.h"

namespace kvt {

class OutboxTransport final : public MailTransport {
public:
    explicit OutboxTransport(std::string windowsFolder) : folder_(std::move(windowsFolder)) {}

    // Makes the folder when it is missing; a folder that cannot be made or written is a problem.
    std::string setUpProblem() const override;

protected:
    MailResult deliver(const MailMessage& message) override;

private:
    std::string folder_;
    int next_ = 1;
};

} // namespace kvt
