/*
 * Checks an address by splitting it at its last '@' and testing the two halves separately. The
 * local part must be a dot-atom of at most 64 characters, and the domain must be dot-separated
 * labels. The whole address, after trimming, may have at most 254 characters.
 */
#include "platform/mail/MailAddress.h"

#include <cctype>

namespace kvt {
namespace {

std::string_view trimmed(std::string_view text)
{
    // Only spaces and tabs are trimmed; a CR or LF anywhere, even at the end, makes the address
    // fail later.
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool isAtomChar(unsigned char c)
{
    if (std::isalnum(c))
        return true;
    static constexpr std::string_view kSpecials = "!#$%&'*+-/=?^_`{|}~";
    return kSpecials.find(static_cast<char>(c)) != std::string_view::npos;
}

bool isDotAtom(std::string_view text)
{
    if (text.empty() || text.front() == '.' || text.back() == '.')
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '.') {
            // i + 1 is in range here because the last character is not a dot; this rejects "a..b".
            if (text[i + 1] == '.')
                return false;
        } else if (!isAtomChar(c)) {
            return false;
        }
    }
    return true;
}

bool isDomain(std::string_view text)
{
    // A domain needs at least one dot, so "user@localhost" is not accepted.
    if (text.empty() || text.size() > 253 || text.find('.') == std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('.', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view label = text.substr(start, end - start);
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
            return false;
        for (char ch : label)
            if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-')
                return false;
        start = end + 1;
    }
    return true;
}

} // namespace

bool isSingleMailAddress(std::string_view text)
{
    text = trimmed(text);
    const size_t at = text.rfind('@');
    if (at == std::string_view::npos || text.size() > 254)
        return false;
    const std::string_view local = text.substr(0, at);
    return local.size() <= 64 && isDotAtom(local) && isDomain(text.substr(at + 1));
}

std::string subjectWithoutLineBreaks(std::string_view subject)
{
    std::string out;
    out.reserve(subject.size());
    for (char ch : subject)
        if (ch != '\r' && ch != '\n')
            out += ch;
    return out;
}

} // namespace kvt
