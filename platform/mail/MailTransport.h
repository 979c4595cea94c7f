#pragma once
// Sends composed messages one at a time: into an outbox folder, to an SMTP server, or through
// the local sendmail program, as the settings choose.
#include <memory>

#include "platform/mail/MailMessage.h"
#include "platform/mail/MailSettings.h"

namespace kvt {

class MailTransport {
public:
    virtual ~MailTransport() = default;
    // Checks the addresses, builds the message and sends it. A field with anything but one
    // plain address (an empty CC or BCC aside) fails without sending.
    MailResult send(const MailMessage& message);
    // What keeps this transport from sending anything (a library that cannot be loaded, a
    // folder that cannot be written, a program that cannot be run, settings it refuses), naming
    // the setting; an empty text when it can be tried. Asked once before a run's first message.
    virtual std::string setUpProblem() const;

protected:
    virtual MailResult deliver(const MailMessage& message) = 0;
};

std::unique_ptr<MailTransport> makeMailTransport(const MailSettings& settings);

} // namespace kvt
