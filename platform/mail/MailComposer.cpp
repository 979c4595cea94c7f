/*
 * Builds a MIME message with GMime, which is loaded from a shared library once, on the first call
 * to gmime(). readMailInputs gathers what lies outside the message: the attachment's bytes and the
 * clock. composeMail then checks the library, the UTF-8 of the texts and the inputs, in that
 * order. It then builds the tree of message, multipart, HTML part and attachment part, and
 * serializes it. GObject references are held in GPtr, so each is dropped when composeMail returns,
 * after the text has been made.
 */
#include "platform/mail/MailComposer.h"

#include <gmime/gmime.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <memory>
#include <utility>

#include "platform/dates/Clock.h"
#include "platform/fs/SharedLibrary.h"
#include "platform/mail/MailAddress.h"

namespace kvt {
namespace {

// GMime is opened when a message is first built; its declarations come from its header. Its
// type-checking cast macros call into it, so plain casts stand in for them here.
#define KVT_GMIME_FUNCTIONS(X) \
    X(g_mime_data_wrapper_new_with_stream) \
    X(g_mime_format_options_clone) \
    X(g_mime_format_options_free) \
    X(g_mime_format_options_set_newline_format) \
    X(g_mime_init) \
    X(g_mime_message_add_mailbox) \
    X(g_mime_message_new) \
    X(g_mime_message_set_date) \
    X(g_mime_message_set_message_id) \
    X(g_mime_message_set_mime_part) \
    X(g_mime_message_set_subject) \
    X(g_mime_multipart_add) \
    X(g_mime_multipart_new_with_subtype) \
    X(g_mime_object_set_disposition) \
    X(g_mime_object_to_string) \
    X(g_mime_part_new_with_type) \
    X(g_mime_part_set_content) \
    X(g_mime_part_set_content_encoding) \
    X(g_mime_part_set_filename) \
    X(g_mime_stream_mem_new_with_buffer) \
    X(g_mime_text_part_new_with_subtype) \
    X(g_mime_text_part_set_charset) \
    X(g_mime_utils_generate_message_id)

// The library's functions become members, declared by expanding each name of the list with
// KVT_LIBRARY_FUNCTION.
struct GMimeLibrary {
    SharedLibrary library{KVT_GMIME_LIBRARY};
    KVT_GMIME_FUNCTIONS(KVT_LIBRARY_FUNCTION)
    GMimeLibrary()
    {
        // GMime is initialized only when the library loaded; otherwise mailComposerProblem reports
        // why, and composeMail stops before any call into it.
        if (library.problem().empty()) g_mime_init();
    }
};

const GMimeLibrary& gmime()
{
    // A function-local static is built once, on first use, and the language initializes it only
    // once even when several threads make that first call together.
    static const GMimeLibrary loaded;
    return loaded;
}

struct GObjectUnref {
    void operator()(void* object) const { if (object) g_object_unref(object); }
};
template <typename T>
using GPtr = std::unique_ptr<T, GObjectUnref>;

// The time the message was made as a GDateTime in the program's zone, so the Date header names
// the offset.
GDateTime* messageDate(const dates::DateTime& local, const dates::DateTime& utc)
{
    // The offset is local minus UTC, with the day difference carrying across midnight. Local 00:30
    // on day D+1 against UTC 23:30 on day D gives one day less 23 hours, which is one hour.
    // Dividing the ticks by 100 gives the seconds that g_time_zone_new_offset takes.
    const long long offsetSeconds =
        (static_cast<long long>(local.day - utc.day) * dates::kTicksPerDay + (local.time - utc.time)) / 100;
    const auto ymd = dates::ymdFromDay(local.day);
    const auto hms = dates::hmsFromTime(local.time);
    GTimeZone* zone = g_time_zone_new_offset(static_cast<gint32>(offsetSeconds));
    GDateTime* date = g_date_time_new(zone, ymd.year, ymd.month, ymd.day, hms.hour, hms.minute, hms.second);
    g_time_zone_unref(zone);
    return date;
}

std::string domainOf(const std::string& address)
{
    const auto at = address.rfind('@');
    // A sender without '@', including an empty one, gives the Message-ID the domain localhost.
    return at == std::string::npos ? std::string("localhost") : address.substr(at + 1);
}

void addAddress(GMimeMessage* message, GMimeAddressType type, const std::string& address)
{
    // An empty field adds no header; no display name is given, so only the bare address appears.
    if (!address.empty())
        gmime().g_mime_message_add_mailbox(message, type, nullptr, address.c_str());
}

bool isUtf8(const std::string& text) { return g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr); }

} // namespace

std::string mailComposerProblem()
{
    const std::string& problem = gmime().library.problem();
    return problem.empty() ? std::string() : "The message cannot be built: " + problem + ".";
}

MailInputs readMailInputs(const MailMessage& mail)
{
    MailInputs inputs;
    inputs.localNow = Clock::instance().localNow();
    inputs.utcNow = Clock::instance().utcNow();
    // With no attachment path there is nothing to read and no error.
    if (mail.attachmentPath.empty())
        return inputs;
    // Opened in binary so the bytes reach the base64 part exactly as stored.
    std::ifstream in(mail.attachmentPath, std::ios::binary);
    if (!in) {
        inputs.error = "The attachment " + mail.attachmentPath + " cannot be read.";
        return inputs;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();  // in blocks, not a character at a time
    inputs.attachment = std::move(bytes).str();
    return inputs;
}

ComposedMail composeMail(const MailMessage& mail, bool withBcc)
{
    // Reads the attachment and the clock now, on the calling thread, then builds from them.
    return composeMail(mail, readMailInputs(mail), withBcc);
}

ComposedMail composeMail(const MailMessage& mail, const MailInputs& inputs, bool withBcc)
{
    ComposedMail result;
    // The library is checked first, so on a machine without it no other error is reported.
    if (std::string problem = mailComposerProblem(); !problem.empty()) {
        result.error = std::move(problem);
        return result;
    }
    // Headers carry text in RFC 2047 words and the body says it is UTF-8: bytes that are not
    // UTF-8 would go out as something else than what is stored, so such a message is not built.
    const std::string fileName = std::filesystem::path(mail.attachmentPath).filename().string();
    for (const auto& [text, what] : {std::pair{&mail.subject, "subject"}, std::pair{&mail.htmlBody, "text"},
                                     std::pair{&fileName, "attachment's name"}})
        if (!isUtf8(*text)) {
            result.error = std::string("The message cannot be built: its ") + what + " is not UTF-8 text.";
            return result;
        }
    // An unreadable attachment is reported only after the texts have passed the UTF-8 check.
    if (!inputs.error.empty()) {
        result.error = inputs.error;
        return result;
    }
    const std::string& attachment = inputs.attachment;

    GPtr<GMimeMessage> message(gmime().g_mime_message_new(TRUE));
    addAddress(message.get(), GMIME_ADDRESS_TYPE_FROM, mail.from);
    addAddress(message.get(), GMIME_ADDRESS_TYPE_TO, mail.to);
    addAddress(message.get(), GMIME_ADDRESS_TYPE_CC, mail.cc);
    if (withBcc)
        addAddress(message.get(), GMIME_ADDRESS_TYPE_BCC, mail.bcc);
    // Line breaks are taken out before the subject is encoded, so none can end the header early.
    gmime().g_mime_message_set_subject(message.get(), subjectWithoutLineBreaks(mail.subject).c_str(), "utf-8");
    GDateTime* date = messageDate(inputs.localNow, inputs.utcNow);
    gmime().g_mime_message_set_date(message.get(), date);
    g_date_time_unref(date);
    char* id = gmime().g_mime_utils_generate_message_id(domainOf(mail.from).c_str());
    gmime().g_mime_message_set_message_id(message.get(), id);
    g_free(id);

    GPtr<GMimeMultipart> mixed(gmime().g_mime_multipart_new_with_subtype("mixed"));
    GPtr<GMimeTextPart> html(gmime().g_mime_text_part_new_with_subtype("html"));
    // The body goes in as its UTF-8 bytes (set_text would re-encode it into the smallest
    // charset that fits), quoted-printable so no line grows too long for a mail server.
    GPtr<GMimeStream> bodyStream(gmime().g_mime_stream_mem_new_with_buffer(mail.htmlBody.data(), mail.htmlBody.size()));
    GPtr<GMimeDataWrapper> bodyContent(
        gmime().g_mime_data_wrapper_new_with_stream(bodyStream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    gmime().g_mime_part_set_content(reinterpret_cast<GMimePart*>(html.get()), bodyContent.get());
    gmime().g_mime_text_part_set_charset(html.get(), "utf-8");
    gmime().g_mime_part_set_content_encoding(reinterpret_cast<GMimePart*>(html.get()), GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    gmime().g_mime_multipart_add(mixed.get(), reinterpret_cast<GMimeObject*>(html.get()));

    if (!mail.attachmentPath.empty()) {
        // Every attachment is labeled application/pdf, whatever the file holds.
        GPtr<GMimePart> part(gmime().g_mime_part_new_with_type("application", "pdf"));
        gmime().g_mime_part_set_filename(part.get(), fileName.c_str());
        gmime().g_mime_object_set_disposition(reinterpret_cast<GMimeObject*>(part.get()), GMIME_DISPOSITION_ATTACHMENT);
        GPtr<GMimeStream> stream(gmime().g_mime_stream_mem_new_with_buffer(attachment.data(), attachment.size()));
        GPtr<GMimeDataWrapper> content(
            gmime().g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
        gmime().g_mime_part_set_content(part.get(), content.get());
        gmime().g_mime_part_set_content_encoding(part.get(), GMIME_CONTENT_ENCODING_BASE64);
        gmime().g_mime_multipart_add(mixed.get(), reinterpret_cast<GMimeObject*>(part.get()));
    }
    gmime().g_mime_message_set_mime_part(message.get(), reinterpret_cast<GMimeObject*>(mixed.get()));

    GMimeFormatOptions* options = gmime().g_mime_format_options_clone(nullptr);
    gmime().g_mime_format_options_set_newline_format(options, GMIME_NEWLINE_FORMAT_UNIX);
    // Serialization happens while every GPtr above still holds its object; they are released in
    // reverse order of declaration when the function returns.
    char* text = gmime().g_mime_object_to_string(reinterpret_cast<GMimeObject*>(message.get()), options);
    gmime().g_mime_format_options_free(options);
    result.bytes = text ? text : "";
    g_free(text);
    return result;
}

} // namespace kvt
