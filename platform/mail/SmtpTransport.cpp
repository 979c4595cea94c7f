/*
 * Sends one message per deliver() call through libcurl, which is opened at run time on first use.
 * deliver() refuses when the library could not be opened or a login would go out unencrypted to a
 * remote server, then composes the bytes. It sets up one easy handle with the URL from host and
 * port, the envelope sender and recipients, a read callback that feeds the composed bytes, and a
 * debug callback that watches the server's answers. On failure the error text joins curl's error
 * buffer or code with the server's first refusal.
 */
#include "platform/mail/SmtpTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "platform/fs/SharedLibrary.h"
#include "platform/mail/MailComposer.h"

namespace kvt {
namespace {

// libcurl is opened when a message is first sent; its declarations come from its header.
#define KVT_CURL_FUNCTIONS(X) \
    X(curl_global_init) \
    X(curl_easy_cleanup) \
    X(curl_easy_init) \
    X(curl_easy_perform) \
    X(curl_easy_setopt) \
    X(curl_easy_strerror) \
    X(curl_slist_append) \
    X(curl_slist_free_all)

// Holds the opened library and one member per name in KVT_CURL_FUNCTIONS; curl_global_init runs
// only when the library opened, and setUpProblem and deliver check library.problem() before
// calling through it.
struct CurlLibrary {
    SharedLibrary library{KVT_CURL_LIBRARY};
    KVT_CURL_FUNCTIONS(KVT_LIBRARY_FUNCTION)
    CurlLibrary()
    {
        if (library.problem().empty()) curl_global_init(CURL_GLOBAL_DEFAULT);
    }
};

// A function-local static, built on the first call; a failure to open stays in library.problem()
// for the rest of the run.
const CurlLibrary& libcurl()
{
    static const CurlLibrary loaded;
    return loaded;
}

struct Upload {
    const std::string* bytes;
    size_t offset = 0;
};

// libcurl's read callback: copies up to size*count bytes from where the last call stopped, and
// returns 0 at the end to end the upload. Example: 10000 bytes with 4096 of room gives 4096, 4096,
// 1808, then 0.
size_t readUpload(char* buffer, size_t size, size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const size_t room = size * count;
    const size_t left = upload->bytes->size() - upload->offset;
    const size_t n = left < room ? left : room;
    std::memcpy(buffer, upload->bytes->data() + upload->offset, n);
    upload->offset += n;
    return n;
}

// The server's first refusal (a 4xx or 5xx answer) and whether it answered a recipient
// ("RCPT TO"): enough to tell the user what the server said and whether it refused only this
// recipient. Of the commands only that one is looked at; the login's lines are never kept.
struct Conversation {
    bool lastWasRecipient = false;
    bool refusedRecipient = false;
    std::string refusal;
};

int watchConversation(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    auto* talk = static_cast<Conversation*>(user);
    const std::string_view text(data, size);
    // Each command sent resets the flag, so a refusal after a later command such as DATA is not
    // taken for a recipient refusal.
    if (type == CURLINFO_HEADER_OUT) {
        talk->lastWasRecipient = text.substr(0, 8) == "RCPT TO:";
    } else if (type == CURLINFO_HEADER_IN && talk->refusal.empty() && !text.empty() && (text[0] == '4' || text[0] == '5')) {
        talk->refusal.assign(text.substr(0, text.find_first_of("\r\n")));
        for (char& c : talk->refusal)
            if (static_cast<unsigned char>(c) < 0x20) c = ' ';
        talk->refusedRecipient = talk->lastWasRecipient;
    }
    // A debug callback must return 0.
    return 0;
}

// The deleters call through the loaded library, as curl is reached only that way here.
struct CurlDeleter {
    void operator()(CURL* curl) const { libcurl().curl_easy_cleanup(curl); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { libcurl().curl_slist_free_all(list); }
};

} // namespace

std::string SmtpTransport::setUpProblem() const
{
    if (const std::string& problem = libcurl().library.problem(); !problem.empty())
        return "The mail connection cannot be set up: " + problem + ".";
    // deliver() repeats these checks, giving each a short text of its own.
    if (std::string login = plainLoginProblem(settings_); !login.empty())
        return login;
    return MailTransport::setUpProblem();
}

MailResult SmtpTransport::deliver(const MailMessage& message)
{
    if (const std::string& problem = libcurl().library.problem(); !problem.empty())
        return {false, "The mail connection cannot be set up: " + problem + ".", "no mail library"};
    if (std::string login = plainLoginProblem(settings_); !login.empty())
        return {false, login, "login refused here"};

    const ComposedMail mail = composeMail(message, false);
    if (!mail.ok())
        return {false, mail.error, {}};
    std::unique_ptr<CURL, CurlDeleter> curl(libcurl().curl_easy_init());
    if (!curl)
        return {false, "The mail connection cannot be set up.", "no connection"};

    const bool tls = settings_.security == MailSettings::Security::Tls;
    const std::string url = std::string(tls ? "smtps://" : "smtp://") + settings_.host + ":" +
                            std::to_string(settings_.port);
    curl_slist* raw = nullptr;
    // The envelope recipients are to, CC and BCC, each in angle brackets; an empty CC or BCC is
    // left out.
    for (const std::string* address : {&message.to, &message.cc, &message.bcc})
        if (!address->empty())
            raw = libcurl().curl_slist_append(raw, ("<" + *address + ">").c_str());
    // curl only borrows the list, so it is owned here and lives until deliver() returns.
    std::unique_ptr<curl_slist, ListDeleter> recipients(raw);
    const std::string from = "<" + message.from + ">";
    Upload upload{&mail.bytes};
    // Filled by curl on failure; still empty means curl_easy_strerror supplies the text.
    char errorText[CURL_ERROR_SIZE] = "";

    CURL* c = curl.get();
    libcurl().curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    // Restricts the handle to the two SMTP schemes whatever the host text holds.
    libcurl().curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    if (settings_.security == MailSettings::Security::StartTls)
        libcurl().curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    // No user, no login: neither name nor password reaches curl.
    if (!settings_.user.empty()) {
        libcurl().curl_easy_setopt(c, CURLOPT_USERNAME, settings_.user.c_str());
        libcurl().curl_easy_setopt(c, CURLOPT_PASSWORD, settings_.password.c_str());
    }
    libcurl().curl_easy_setopt(c, CURLOPT_MAIL_FROM, from.c_str());
    libcurl().curl_easy_setopt(c, CURLOPT_MAIL_RCPT, recipients.get());
    libcurl().curl_easy_setopt(c, CURLOPT_READFUNCTION, readUpload);
    libcurl().curl_easy_setopt(c, CURLOPT_READDATA, &upload);
    libcurl().curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    // Lets curl turn bare LF line ends in the upload into CRLF.
    libcurl().curl_easy_setopt(c, CURLOPT_CRLF, 1L);
    // Keeps libcurl from using signals for its time limits.
    libcurl().curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // The one limit bounds both the connection and the whole transfer.
    libcurl().curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(settings_.timeoutSeconds));
    libcurl().curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(settings_.timeoutSeconds));
    libcurl().curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
    Conversation talk;
    libcurl().curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, watchConversation);
    libcurl().curl_easy_setopt(c, CURLOPT_DEBUGDATA, &talk);
    // Verbose mode is what makes curl call the debug callback.
    libcurl().curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);

    const CURLcode code = libcurl().curl_easy_perform(c);
    if (code == CURLE_OK)
        return {true, {}, {}};
    std::string error = "The mail server " + settings_.host + " did not take the message: ";
    // The error buffer's text is preferred to the generic text for the code.
    error += errorText[0] ? errorText : libcurl().curl_easy_strerror(code);
    if (!talk.refusal.empty())
        error += " (the server said: " + talk.refusal + ")";
    // A recipient the server will not take says nothing about the next message.
    if (talk.refusedRecipient)
        return {false, error, {}};
    // Only for a failure that was not a recipient refusal does the third field carry curl's text
    // for the code.
    return {false, error, libcurl().curl_easy_strerror(code)};
}

} // namespace kvt
