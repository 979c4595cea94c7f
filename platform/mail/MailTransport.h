#pragma once
// Sends composed messages one at a time: into an outbox folder, to an SMTP server, or through
// the local sendmail program, as the settings choose.
#include <functional>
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
    // Checks the message as send() does and hands it over, without waiting for the hand-over to
    // end where the transport can let it go on meanwhile (the outbox builds, writes and flushes
    // one message while the caller makes the next). What the message takes from outside it (the
    // attached file, the time) is read before post() returns. `done` is told the result on this
    // thread, in the order the messages were posted, at the latest by the next post() or settle().
    using Done = std::function<void(const MailResult&)>;
    void post(const MailMessage& message, Done done);
    // Waits for every message posted and tells each its result.
    virtual void settle() {}
    // What keeps this transport from sending anything (a library that cannot be loaded, a
    // folder that cannot be written, a program that cannot be run, settings it refuses), naming
    // the setting; an empty text when it can be tried. Asked once before a run's first message.
    virtual std::string setUpProblem() const;

protected:
    virtual MailResult deliver(const MailMessage& message) = 0;
    // The hand-over of post(), after its checks; by default the hand-over of send().
    virtual void deliverPosted(const MailMessage& message, Done done);
};

std::unique_ptr<MailTransport> makeMailTransport(const MailSettings& settings);

} // namespace kvt
