#pragma once
// Builds the bytes of one message: multipart/mixed holding the HTML body (UTF-8) and the
// attached file in base64; headers in RFC 2047 where they need it, with a Message-ID and the
// Date from the program's clock. Lines end in LF; a transport that needs CR LF converts them.
#include <optional>
#include <string>

#include "platform/dates/Dates.h"
#include "platform/mail/MailMessage.h"

namespace kvt {

struct ComposedMail {
    std::string bytes;
    std::string error;  // set when the message could not be built (the attachment unreadable)
    bool ok() const { return error.empty(); }
};

// Why no message can be built on this machine (the mail library cannot be loaded), or empty.
std::string mailComposerProblem();

// What a message takes from outside itself, read when it is made: the attached file's bytes and
// the time for its Date header. A message may then be built later, on another thread.
struct MailInputs {
    std::string attachment;
    std::string error;  // the attachment cannot be read
    dates::DateTime localNow;
    dates::DateTime utcNow;
};
MailInputs readMailInputs(const MailMessage& message);

// With `withBcc` false the Bcc header is left out (the recipients go in the envelope only).
ComposedMail composeMail(const MailMessage& message, bool withBcc);
ComposedMail composeMail(const MailMessage& message, const MailInputs& inputs, bool withBcc);

} // namespace kvt
