/*
 * Turns UI script text into ScriptStep records and writes quoted texts back in the escape form the
 * parser reads. parseScript splits the text into lines, skips blank and '#' lines, and passes each
 * remaining line to parseStep. parseStep reads a verb and its arguments with a Cursor, which
 * consumes words and quoted texts from the front of the line. A line counts only when every
 * argument parsed and nothing is left over. The first bad line discards every step parsed so far
 * and sets the error. quoteText produces the same escapes that Cursor::quotedText decodes.
 */
#include "platform/ui/ScriptSyntax.h"

#include "platform/ui/UiService.h"

#include <cctype>
#include <charconv>
#include <cstdio>

namespace kvt {
namespace {

// Only space, tab and carriage return are blanks; with the carriage return, lines of a CRLF file
// trim cleanly even though parseScript splits on '\n' alone.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string_view trim(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Gives -1 for anything that is not a hex digit, which lets quotedText reject a malformed \x
// escape; upper-case letters are folded first, so 'F' and 'f' both give 15.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Reads words and quoted texts off the front of a line.
class Cursor {
public:
    explicit Cursor(std::string_view rest) : rest_(rest) {}

    // Trims rest_ on both ends as a side effect, so every reader that calls it starts at the next
    // non-blank character.
    bool atEnd()
    {
        rest_ = trim(rest_);
        return rest_.empty();
    }
    bool nextIsQuoted()
    {
        return !atEnd() && rest_.front() == '"';
    }
    // A word runs up to the next blank, and a quote inside it is kept as an ordinary character.
    std::optional<std::string> word()
    {
        if (atEnd())
            return std::nullopt;
        std::size_t n = 0;
        while (n < rest_.size() && !isBlank(rest_[n]))
            ++n;
        std::string out(rest_.substr(0, n));
        rest_.remove_prefix(n);
        return out;
    }
    // The remainder of the line as one value: a quoted text, or the bare rest.
    std::optional<std::string> value()
    {
        if (atEnd())
            return std::nullopt;
        if (nextIsQuoted())
            return quotedText();
        // The bare rest keeps its inner blanks, e.g. `picture C:\My Docs\a.png` gives "C:\My
        // Docs\a.png"; atEnd has already trimmed both ends.
        std::string out(rest_);
        rest_ = {};
        return out;
    }
    // A quoted text, or a single word.
    std::optional<std::string> item()
    {
        return nextIsQuoted() ? quotedText() : word();
    }
    std::optional<std::string> quotedText()
    {
        if (!nextIsQuoted())
            return std::nullopt;
        std::string out;
        // Starts at 1 to skip the opening quote; i always points at the next unread character.
        std::size_t i = 1;
        while (i < rest_.size()) {
            char c = rest_[i++];
            if (c == '"') {
                // Dropping everything up to and including the closing quote leaves the cursor just
                // after the text.
                rest_.remove_prefix(i);
                return out;
            }
            if (c != '\\') {
                out += c;
                continue;
            }
            // A backslash as the last character has no escape letter after it, so the text is
            // rejected.
            if (i >= rest_.size())
                return std::nullopt;
            char e = rest_[i++];
            switch (e) {
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case 'x': {
                // \x needs two hex digits that are both present; e.g. \x41 gives 4*16+1 = 65.
                if (i + 1 >= rest_.size() || hexValue(rest_[i]) < 0 || hexValue(rest_[i + 1]) < 0)
                    return std::nullopt;
                out += static_cast<char>(hexValue(rest_[i]) * 16 + hexValue(rest_[i + 1]));
                i += 2;
                break;
            }
            default: return std::nullopt;
            }
        }
        return std::nullopt;  // no closing quote
    }

private:
    std::string_view rest_;
};

// A row or column number: digits only, 1 or more.
bool countFrom1(const std::string& text, int& number)
{
    // from_chars must consume the whole text: "12x" stops early and fails on ptr, "0" parses but
    // fails the >= 1 check, "-3" fails the same check, and a value too big for int sets ec.
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, number);
    return ec == std::errc() && ptr == end && number >= 1;
}

// Fills only the fields its verb uses and returns false at the first missing or malformed
// argument; any fields already set stay in step, but parseScript then discards the step.
bool parseStep(std::string_view line, ScriptStep& step)
{
    using Kind = ScriptStep::Kind;
    Cursor in(line);
    const std::optional<std::string> verb = in.word();
    if (!verb)
        return false;

    // The caption must be quoted, so `answer Title Ok` fails; buttonFromName gives 0 for an
    // unknown name, which counts as false here.
    if (*verb == "answer") {
        auto caption = in.quotedText();
        auto button = in.word();
        if (!caption || !button || !buttonFromName(*button))
            return false;
        step.kind = Kind::Answer;
        step.caption = *caption;
        step.button = buttonFromName(*button);
    } else if (*verb == "preview") {
        auto answer = in.word();
        if (!answer || (*answer != "print" && *answer != "close"))
            return false;
        step.kind = Kind::Preview;
        step.print = *answer == "print";
    } else if (*verb == "folder" || *verb == "file" || *verb == "print") {
        step.kind = *verb == "folder" ? Kind::Folder : *verb == "file" ? Kind::File : Kind::Print;
        // Checked before value() consumes the text: a bare unquoted cancel leaves path empty,
        // meaning cancel, while a quoted "cancel" is kept as a path of that name.
        const bool cancel = !in.nextIsQuoted();
        auto path = in.value();
        if (!path)
            return false;
        if (!(cancel && *path == "cancel"))
            step.path = *path;
    } else if (*verb == "press" || *verb == "check" || *verb == "uncheck") {
        // item also takes a quoted name, so a control name with blanks can be given.
        auto control = in.item();
        if (!control)
            return false;
        step.kind = *verb == "press" ? Kind::Press : *verb == "check" ? Kind::Check : Kind::Uncheck;
        step.control = *control;
    } else if (*verb == "select" || *verb == "accept" || *verb == "rightclick") {
        auto control = in.item();
        auto row = in.word();
        // The row must be a count from 1, so `select list 0` fails; column keeps its default 0
        // unless accept names one.
        if (!control || !row || !countFrom1(*row, step.row))
            return false;
        step.kind = *verb == "select" ? Kind::Select : *verb == "accept" ? Kind::Accept : Kind::RightClick;
        step.control = *control;
        // accept may name the column whose cell is double-clicked.
        if (step.kind == Kind::Accept && !in.atEnd()) {
            auto column = in.word();
            if (!column || !countFrom1(*column, step.column))
                return false;
        }
    } else if (*verb == "choose" || *verb == "type") {
        auto control = in.item();
        // The text must be quoted even for type, so an empty text is written as "".
        auto text = in.quotedText();
        if (!control || !text)
            return false;
        step.kind = *verb == "choose" ? Kind::Choose : Kind::Type;
        step.control = *control;
        step.text = *text;
    } else if (*verb == "close") {
        // close takes no arguments; anything after it makes the final atEnd check fail.
        step.kind = Kind::Close;
    } else if (*verb == "picture") {
        auto path = in.value();
        if (!path)
            return false;
        step.kind = Kind::Picture;
        step.path = *path;
    } else {
        return false;
    }
    // Leftover text rejects the line, e.g. `preview print now`.
    return in.atEnd();
}

} // namespace

ScriptParseResult parseScript(std::string_view text)
{
    ScriptParseResult result;
    int number = 0;
    // number counts every line, blank and comment ones included, so lineNumber and error messages
    // match the line in the file.
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        std::string_view line = trim(text.substr(0, eol));
        // A last line without '\n' is still read; text then becomes empty and the loop ends.
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        ++number;
        // A comment must begin the trimmed line; a '#' later on is part of the step.
        if (line.empty() || line.front() == '#')
            continue;
        ScriptStep step;
        step.lineNumber = number;
        step.source = std::string(line);
        if (!parseStep(line, step)) {
            result.error = "bad script line " + std::to_string(number) + ": " + step.source;
            // Clearing steps means a caller gets either all steps or none.
            result.steps.clear();
            return result;
        }
        result.steps.push_back(std::move(step));
    }
    return result;
}

std::string quoteText(std::string_view text)
{
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            // Other control characters and DEL become \xNN so the output stays on one line; bytes
            // from 0x80 up pass through unchanged.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                // Five bytes hold the backslash, the x, two digits and the terminator.
                char hex[5];
                std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(c));
                out += hex;
            } else {
                out += c;
            }
        }
    }
    out += '"';
    return out;
}

} // namespace kvt
