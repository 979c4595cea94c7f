/*
 * Turns a mail template into its subject and HTML body. mergeMail hands each text to mergeText,
 * which expands the salutation style, then the greeting, then the text itself. Each expansion is
 * one left-to-right replaceOnce scan over a 14-entry table of string views into the values. Each
 * table borrows from mergeText's locals and is used only while they live.
 */
#include "email/MailMerge.h"

#include <array>
#include <utility>

namespace kvt {
namespace {

// Only the blank is dropped; tabs and a closing CR LF stay.
std::string_view rtrimmed(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Cut, then filled with blanks to exactly width: "Main St" at 38 gives its 7 letters and 31
// blanks.
std::string padded(std::string_view text, std::size_t width)
{
    std::string out(text.substr(0, std::min(text.size(), width)));
    out.resize(width, ' ');
    return out;
}

// Cut to at most `width` bytes without splitting a UTF-8 character.
std::string cut(std::string text, std::size_t width)
{
    if (text.size() <= width)
        return text;
    // Steps back over continuation bytes (10xxxxxx) so the cut lands on a lead byte and drops the
    // whole split character: "abcé", with é in bytes 3 and 4, cut at 4 gives "abc".
    std::size_t end = width;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

std::string htmlEscaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        switch (text[i]) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        // Only a CR directly before LF becomes "<BR>", taking both bytes; a lone CR or LF is
        // copied as it is.
        case '\r':
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                out += "<BR>";
                ++i;
                break;
            }
            [[fallthrough]];
        default: out += text[i];
        }
    }
    return out;
}

using TokenTable = std::array<std::pair<std::string_view, std::string_view>, 14>;

// replaceOnce takes the first entry that matches, and mergeText clears entry 0 by index, so "<To>"
// must stay first.
TokenTable tokens(const MergeValues& v, std::string_view salutation)
{
    return {{{"<To>", v.greeting},
             {"<Salutation>", salutation},
             {"<First Name>", v.firstName},
             {"<Surname>", v.surname},
             {"<Title>", v.title},
             {"<Company Name>", v.companyName},
             {"<Trading Name>", v.tradingName},
             {"<ABN/PWN>", v.abn},
             {"<Company Address>", v.companyAddress},
             {"<Contact Name>", v.contactName},
             {"<Phone No>", v.phone},
             {"<Fax No>", v.fax},
             {"<Tax Year>", v.taxYear},
             {"<Payment Date>", v.paymentDate}}};
}

std::string replaceOnce(std::string_view text, const TokenTable& table, bool htmlPass)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (htmlPass && text.compare(i, 2, "\r\n") == 0) {
            out += "<BR>";
            i += 2;
            continue;
        }
        bool replaced = false;
        if (text[i] == '<') {
            for (const auto& [token, raw] : table) {
                // Entries emptied by mergeText are skipped; a '<' that starts no token is copied
                // below as written.
                if (token.empty() || text.compare(i, token.size(), token) != 0)
                    continue;
                const std::string_view value = rtrimmed(raw);
                // The greeting and the salutation arrive already merged for this pass.
                if (!htmlPass || token == "<To>" || token == "<Salutation>")
                    out += value;
                else
                    out += htmlEscaped(value);
                i += token.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += text[i++];
    }
    return out;
}

} // namespace

std::string salutationTokens(std::string_view style)
{
    const std::string_view s = rtrimmed(style);
    if (s == "First Name") return "<First Name>";
    if (s == "First Name Surname") return "<First Name> <Surname>";
    if (s == "Title Surname") return "<Title> <Surname>";
    return std::string(style);
}

std::string companyAddressBlock(std::string_view street1, std::string_view street2, std::string_view town,
                                std::string_view state, std::int32_t postcode)
{
    std::string block;
    if (!rtrimmed(street1).empty())
        block += padded(street1, 38) + "\r\n";
    if (!rtrimmed(street2).empty())
        block = std::string(rtrimmed(block)) + padded(street2, 38) + "\r\n";
    // The town line is always written, even blank; state "NSW" and postcode 2000 end the block
    // with "NSW  2000\r\n".
    block += padded(town, 20) + "\r\n";
    block += std::string(rtrimmed(state)) + "  " + std::to_string(postcode) + "\r\n";
    return block;
}

std::string mergeText(std::string_view text, const MergeValues& values, bool htmlPass)
{
    // The salutation's own tokens are the names and company details, never itself.
    MergeValues inner = values;
    inner.salutation.clear();
    // The <Salutation> entry gets an empty value here, so a style cannot put itself in.
    const std::string salutation = replaceOnce(salutationTokens(values.salutation), tokens(inner, {}), htmlPass);
    // The greeting ("Hi <First Name>") is template text: its tokens are merged once, a "<To>"
    // in it stays as written.
    TokenTable forGreeting = tokens(values, salutation);
    forGreeting[0] = {};
    MergeValues outer = values;
    outer.greeting = replaceOnce(values.greeting, forGreeting, htmlPass);
    std::string merged = replaceOnce(text, tokens(outer, salutation), htmlPass);
    merged.resize(rtrimmed(merged).size());
    return cut(std::move(merged), kMergedTextWidth);
}

MergedMail mergeMail(const MailTemplate& t, const MergeValues& values)
{
    MergedMail mail;
    // The subject is trimmed, merged as plain text and cut twice, at 1024 and then at 255 bytes,
    // each time on a character boundary.
    mail.subject = cut(mergeText(rtrimmed(t.subject), values, false), kSubjectWidth);
    // The CR LF of this first line becomes "<BR>": greeting "Dear" and salutation "Sam" give "Dear
    // Sam<BR>" above the body.
    std::string body = mergeText("<To> <Salutation>\r\n" + std::string(rtrimmed(t.body)), values, true);
    // Drops the leading blanks an empty greeting leaves (" Sam<BR>" becomes "Sam<BR>"); a body of
    // blanks only becomes empty.
    body.erase(0, body.find_first_not_of(' ') == std::string::npos ? body.size() : body.find_first_not_of(' '));
    mail.htmlBody = std::move(body);
    return mail;
}

} // namespace kvt
