/*
 * Checks a message's addresses and then hands it to the transport the settings chose. send() and
 * post() both run addressProblem first; send() then calls the subclass's deliver(), while post()
 * calls deliverPosted(), which by default settles earlier posts and then delivers at once.
 * makeMailTransport turns settings that carry a problem into a transport that reports that problem
 * and fails each message with it.
 */
#include "platform/mail/MailTransport.h"

#include "platform/mail/MailAddress.h"
#include "platform/mail/MailComposer.h"
#include "platform/mail/OutboxTransport.h"
#include "platform/mail/SendmailTransport.h"
#include "platform/mail/SmtpTransport.h"

namespace kvt {
namespace {

// Used in place of any transport when the settings were refused: setUpProblem gives the settings'
// text instead of the composer check, and every message fails with that same text.
class UnusableTransport final : public MailTransport {
public:
    explicit UnusableTransport(std::string problem) : problem_(std::move(problem)) {}
    std::string setUpProblem() const override { return problem_; }

protected:
    MailResult deliver(const MailMessage&) override { return {false, problem_}; }

private:
    std::string problem_;
};

} // namespace

// The check common to all transports; the overriding transports run their own checks first and end
// with this one.
std::string MailTransport::setUpProblem() const
{
    return mailComposerProblem();
}

namespace {

// Why the message's addresses cannot go out, or empty.
std::string addressProblem(const MailMessage& message)
{
    // Order is sender, recipient, then CC and BCC; the first field that fails gives the text.
    if (!isSingleMailAddress(message.from))
        return "The sender \"" + message.from + "\" is not one e-mail address.";
    if (!isSingleMailAddress(message.to))
        return "The recipient \"" + message.to + "\" is not one e-mail address.";
    // An empty CC or BCC passes; a non-empty one must be a single address, as from and to must be.
    for (const std::string* copy : {&message.cc, &message.bcc})
        if (!copy->empty() && !isSingleMailAddress(*copy))
            return "The copy recipient \"" + *copy + "\" is not one e-mail address.";
    return {};
}

} // namespace

MailResult MailTransport::send(const MailMessage& message)
{
    if (std::string problem = addressProblem(message); !problem.empty())
        return {false, std::move(problem)};
    return deliver(message);
}

void MailTransport::post(const MailMessage& message, Done done)
{
    if (std::string problem = addressProblem(message); !problem.empty()) {
        // Settling before `done` keeps results in posting order even for a message refused here.
        settle();  // the messages before it are told first
        done({false, std::move(problem)});
        return;
    }
    deliverPosted(message, std::move(done));
}

void MailTransport::deliverPosted(const MailMessage& message, Done done)
{
    // Earlier posted messages are told first; then this one is delivered before post() returns.
    settle();
    done(deliver(message));
}

std::unique_ptr<MailTransport> makeMailTransport(const MailSettings& settings)
{
    // A settings problem wins over the transport chosen.
    if (!settings.problem.empty())
        return std::make_unique<UnusableTransport>(settings.problem);
    switch (settings.transport) {
    case MailSettings::Transport::Smtp: return std::make_unique<SmtpTransport>(settings);
    case MailSettings::Transport::Sendmail: return std::make_unique<SendmailTransport>(settings.sendmailProgram, settings.timeoutSeconds);
    // The return after the switch serves Outbox and any value the switch does not list.
    case MailSettings::Transport::Outbox: break;
    }
    return std::make_unique<OutboxTransport>(settings.outboxFolder);
}

} // namespace kvt
