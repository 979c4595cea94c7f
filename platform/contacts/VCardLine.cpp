#include "platform/contacts/VCardLine.h"

#include <glib.h>

#include "platform/text/Text.h"

namespace kvt::contacts {
namespace {

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The head's parts between ";" outside double quotes: the group and name first, then each
// parameter as written.
std::vector<std::string_view> headSegments(std::string_view head)
{
    std::vector<std::string_view> segments;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < head.size(); ++i) {
        if (head[i] == '"')
            quoted = !quoted;
        else if (head[i] == ';' && !quoted) {
            segments.push_back(head.substr(start, i - start));
            start = i + 1;
        }
    }
    segments.push_back(head.substr(start));
    return segments;
}

struct Parameter {
    std::string_view name;   // empty for a 2.1 parameter given by its value alone ("WORK")
    std::string_view value;  // without surrounding double quotes
};

Parameter parameterOf(std::string_view segment)
{
    const std::size_t eq = segment.find('=');
    if (eq == std::string_view::npos)
        return {{}, trimmed(segment)};
    std::string_view value = trimmed(segment.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
    return {trimmed(segment.substr(0, eq)), value};
}

bool isEncoding(const Parameter& p, std::string_view encoding)
{
    return (equalIgnoringCase(p.name, "ENCODING") || p.name.empty()) && equalIgnoringCase(p.value, encoding);
}

// Base64 as 2.1 names it (also as a bare parameter) or as 3.0 does (ENCODING=b).
bool isBase64(const Parameter& p)
{
    return isEncoding(p, "BASE64") || (equalIgnoringCase(p.name, "ENCODING") && equalIgnoringCase(p.value, "B"));
}

bool saysHowValueIsEncoded(const Parameter& p)
{
    return equalIgnoringCase(p.name, "ENCODING") || equalIgnoringCase(p.name, "CHARSET") ||
           isEncoding(p, "QUOTED-PRINTABLE") || isEncoding(p, "BASE64") || isEncoding(p, "8BIT") ||
           isEncoding(p, "7BIT");
}

template <typename Drop>
std::string headWithout(std::string_view head, Drop drop)
{
    const std::vector<std::string_view> segments = headSegments(head);
    std::string out(segments.front());
    for (std::size_t i = 1; i < segments.size(); ++i) {
        if (drop(parameterOf(segments[i])))
            continue;
        out += ';';
        out += segments[i];
    }
    return out;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Soft line breaks are gone already (unfolded); an "=" that starts no code stays as it is.
std::string quotedPrintableDecoded(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '=' && i + 2 < value.size() && hexDigit(value[i + 1]) >= 0 && hexDigit(value[i + 2]) >= 0) {
            out += char(hexDigit(value[i + 1]) * 16 + hexDigit(value[i + 2]));
            i += 2;
        } else {
            out += value[i];
        }
    }
    return out;
}

// CR LF, CR and LF inside a value all read as one LF.
std::string lineBreaksAsLineFeeds(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\r') {
            out += '\n';
            if (i + 1 < value.size() && value[i + 1] == '\n')
                ++i;
        } else {
            out += value[i];
        }
    }
    return out;
}

// A 2.1 value's parts: ";" divides them, "\;" and "\\" stand for ";" and "\" (and "\," for ",",
// as writers used to 3.0 put it); any other "\" is itself.
std::vector<std::string> partsOf21(std::string_view value)
{
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\' && i + 1 < value.size() && (value[i + 1] == ';' || value[i + 1] == '\\' || value[i + 1] == ',')) {
            parts.back() += value[++i];
        } else if (c == ';') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

std::string escaped30(std::string_view part)
{
    std::string out;
    for (char c : part) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case ';': out += "\\;"; break;
        case ',': out += "\\,"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

std::string escaped21(std::string_view part)
{
    std::string out;
    for (char c : part) {
        if (c == '\\' || c == ';')
            out += '\\';
        out += c;
    }
    return out;
}

template <typename Escape>
std::string joinedParts(const std::vector<std::string>& parts, Escape escape)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += ';';
        out += escape(parts[i]);
    }
    return out;
}

// In 3.0 and 4.0 a "\" escapes "\", ",", ";" and a line break ("n"); before anything else, or
// at the value's end, it is itself. The library would take "\r" for a CR and a last "\" for an
// escape of the line's end, so such a "\" reaches it doubled.
std::string withUnknownEscapesLiteral(std::string_view value)
{
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            out += value[i];
        } else if (i + 1 < value.size() && std::string_view("\\,;nN").find(value[i + 1]) != std::string_view::npos) {
            out += value[i];
            out += value[++i];
        } else {
            out += "\\\\";
        }
    }
    return out;
}

bool isUtf8Name(std::string_view charset)
{
    return charset.empty() || equalIgnoringCase(charset, "UTF-8") || equalIgnoringCase(charset, "UTF8");
}

// The value in UTF-8; as it is when the character set is unknown or the bytes are not in it.
std::string inUtf8(const std::string& value, std::string_view charset)
{
    gsize written = 0;
    gchar* converted = g_convert(value.data(), gssize(value.size()), "UTF-8", std::string(charset).c_str(), nullptr,
                                 &written, nullptr);
    if (!converted)
        return value;
    std::string out(converted, written);
    g_free(converted);
    return out;
}

constexpr std::size_t kLineLimit = 75;

// RFC 6350 folding: at most 75 bytes a line, never inside a UTF-8 character nor after a CR;
// each following line begins with a blank.
std::string folded(std::string_view line, std::string_view lineEnding)
{
    // A CR just before the break would read as part of the line's ending.
    const auto canBreakAt = [](std::string_view text, std::size_t at) {
        return (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && text[at - 1] != '\r';
    };
    std::string out;
    std::size_t limit = kLineLimit;
    while (line.size() > limit) {
        std::size_t cut = limit;
        while (cut > 1 && !canBreakAt(line, cut))
            --cut;
        if (!canBreakAt(line, cut)) {
            // No place to break within the limit (bytes that are no UTF-8): the first one after it.
            cut = limit + 1;
            while (cut < line.size() && !canBreakAt(line, cut))
                ++cut;
            if (cut >= line.size())
                break;
        }
        out.append(line.substr(0, cut));
        out.append(lineEnding);
        out += ' ';
        line.remove_prefix(cut);
        limit = kLineLimit - 1;
    }
    out.append(line);
    out.append(lineEnding);
    return out;
}

// Quoted-printable with soft line breaks, lines of at most 76 characters with the "=" that
// breaks them. Blanks are encoded too, so that no line begins or ends with one, and so is ":",
// so that no line after a soft break can read as a card's BEGIN or END line; a line feed is
// written as CR LF, as 2.1 writers write a line break.
std::string quotedPrintable(std::string_view value, std::size_t headLength, std::string_view lineEnding)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t length = headLength;
    bool lineHasValue = false;
    const auto put = [&](std::string_view token) {
        if (lineHasValue && length + token.size() > kLineLimit) {
            out += '=';
            out.append(lineEnding);
            length = 0;
        }
        out.append(token);
        length += token.size();
        lineHasValue = true;
    };
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            put("=0D");
            put("=0A");
        } else if (byte > 0x20 && byte < 0x7F && c != '=' && c != ':') {
            put(std::string_view(&c, 1));
        } else {
            const char code[] = {'=', kHex[byte >> 4], kHex[byte & 15]};
            put(std::string_view(code, 3));
        }
    }
    out.append(lineEnding);
    return out;
}

bool isToken(std::string_view s, bool dotted = false)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (!g_ascii_isalnum(c) && c != '-' && !(dotted && c == '.'))
            return false;
    return !dotted || (s.front() != '.' && s.back() != '.');
}

bool hasControlCharacter(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20)
            return true;
    return false;
}

bool isPlainParameterValue(std::string_view s)
{
    for (char c : s)
        if (!g_ascii_isalnum(c) && std::string_view("-_./+, ").find(c) == std::string_view::npos)
            return false;
    return true;
}

// The head as the library reads it correctly: a name of letters, digits and "-" (after a
// group), parameters named so, with values that are plain or in double quotes. A parameter the
// library would misread (it may take in the rest of the card) is left out of what it reads;
// the file keeps it as written. Nothing when the name itself is not one.
std::optional<std::string> readableHead(std::string_view head, bool dropEncoding)
{
    const std::vector<std::string_view> segments = headSegments(head);
    if (!isToken(trimmed(segments.front()), true))
        return std::nullopt;
    std::string out(trimmed(segments.front()));
    for (std::size_t i = 1; i < segments.size(); ++i) {
        const Parameter p = parameterOf(segments[i]);
        if (dropEncoding && (isEncoding(p, "QUOTED-PRINTABLE") || equalIgnoringCase(p.name, "CHARSET")))
            continue;
        // Of the encodings only base64 is left for the library to undo; the others are undone
        // here or need nothing undone.
        if (saysHowValueIsEncoded(p) && !equalIgnoringCase(p.name, "CHARSET") && !isBase64(p))
            continue;
        if (p.name.empty()) {
            if (isToken(p.value))
                out += ";" + std::string(p.value);
        } else if (isToken(p.name) && !hasControlCharacter(p.value) && p.value.find('"') == std::string_view::npos) {
            out += ";" + std::string(p.name) + "=";
            out += isPlainParameterValue(p.value) ? std::string(p.value) : "\"" + std::string(p.value) + "\"";
        }
    }
    return out;
}

} // namespace

std::optional<LineParts> splitLine(std::string_view line)
{
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == ':' && !quoted)
            return LineParts{line.substr(0, i), line.substr(i + 1)};
    }
    return std::nullopt;
}

bool isQuotedPrintable(std::string_view head)
{
    const std::vector<std::string_view> segments = headSegments(head);
    for (std::size_t i = 1; i < segments.size(); ++i)
        if (isEncoding(parameterOf(segments[i]), "QUOTED-PRINTABLE"))
            return true;
    return false;
}

std::string withoutParameter(std::string_view head, std::string_view name)
{
    return headWithout(head, [name](const Parameter& p) { return equalIgnoringCase(p.name, name); });
}

std::string readableLine(std::string_view line, VCardVersion version)
{
    // The library reads text up to a NUL: a line holding one cannot be read as what it says.
    const std::optional<LineParts> parts = splitLine(line);
    if (!parts || line.find('\0') != std::string_view::npos)
        return {};
    bool quotedPrintable = false, base64 = false;
    std::string_view charset;
    const std::vector<std::string_view> segments = headSegments(parts->head);
    for (std::size_t i = 1; i < segments.size(); ++i) {
        const Parameter p = parameterOf(segments[i]);
        quotedPrintable = quotedPrintable || isEncoding(p, "QUOTED-PRINTABLE");
        base64 = base64 || isBase64(p);
        if (equalIgnoringCase(p.name, "CHARSET"))
            charset = p.value;
    }
    // The library takes a bare CR for the end of a line; here it is a line break in the value.
    const bool asWritten = base64 || (!quotedPrintable && isUtf8Name(charset) && version != VCardVersion::V21 &&
                                      parts->value.find('\r') == std::string_view::npos);
    const std::optional<std::string> head = readableHead(parts->head, !asWritten);
    if (!head)
        return {};
    if (asWritten) {
        std::string value(parts->value);
        std::erase(value, '\r');  // in base64, where blanks and line breaks do not count
        return *head + ":" + withUnknownEscapesLiteral(value);
    }

    std::string value = quotedPrintable ? quotedPrintableDecoded(parts->value) : std::string(parts->value);
    if (!isUtf8Name(charset))
        value = inUtf8(value, charset);
    if (value.find('\0') != std::string::npos)
        return {};
    value = lineBreaksAsLineFeeds(value);
    if (version == VCardVersion::V21) {
        value = joinedParts(partsOf21(value), escaped30);
    } else {
        std::string escaped;
        for (char c : value)
            escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
        value = withUnknownEscapesLiteral(escaped);
    }
    return *head + ":" + value;
}

std::optional<std::string> writtenLine(std::string_view head, const std::vector<std::string>& values,
                                       VCardVersion version, std::string_view lineEnding)
{
    // Blanks before the name go: a line that begins with one continues the line before it.
    while (!head.empty() && (head.front() == ' ' || head.front() == '\t'))
        head.remove_prefix(1);
    std::string line = headWithout(head, saysHowValueIsEncoded);
    if (version == VCardVersion::V21) {
        const std::string value = joinedParts(values, escaped21);
        bool plain = true, ascii = true;
        for (char c : value) {
            const auto byte = static_cast<unsigned char>(c);
            ascii = ascii && byte < 0x80;
            plain = plain && byte >= 0x20 && byte < 0x7F;
        }
        if (plain)
            return line + ":" + value + std::string(lineEnding);
        line += ascii ? ";ENCODING=QUOTED-PRINTABLE:" : ";CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:";
        return line + quotedPrintable(value, line.size(), lineEnding);
    }
    // Other control characters are written as they came (a card may hold them already); a CR
    // would end the line, and a NUL would end the text.
    for (const std::string& v : values)
        if (v.find_first_of(std::string_view("\r\0", 2)) != std::string::npos)
            return std::nullopt;
    return folded(line + ":" + joinedParts(values, escaped30), lineEnding);
}

} // namespace kvt::contacts
