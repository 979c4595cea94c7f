/*
 * Turns a JsonNode tree into text. Formatter walks the tree depth-first: containers get CR LF and
 * tab indents, strings go through appendEscaped and numbers through appendNumber. When a
 * JsonStreamedArray is given, Formatter finds that array by address, writes its stored children
 * and then asks next for one element after another. It either grows a single string or hands the
 * text to write each time the text reaches the piece size. The three formatJson overloads differ
 * only in how Formatter is set up.
 */
#include "platform/json/JsonText.h"

#include <cstdint>

namespace kvt {

namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";

// Length of the well-formed UTF-8 sequence that starts at s[i], or 0 when there is none
// (stray continuation byte, overlong form, surrogate, beyond U+10FFFF, cut short).
std::size_t utf8SequenceLength(std::string_view s, std::size_t i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    std::size_t length = 0;
    // Tighter bounds on the second byte reject overlong forms, surrogates and code points past
    // U+10FFFF. For example, E0 80 80 gives 0 because 0x80 is below 0xA0, and each of its three
    // bytes then becomes a replacement character.
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    if (byte(i + 1) < low || byte(i + 1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    return length;
}

void appendNumber(std::string& out, std::string_view text)
{
    // Copied in runs up to each point that an exponent follows at once.
    std::size_t from = 0;
    // i + 1 < size keeps text[i + 1] in range. Example: "1.e5" copies "1.", adds '0' and carries
    // on from 'e', giving "1.0e5".
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '.' && (text[i + 1] == 'e' || text[i + 1] == 'E')) {
            out.append(text.substr(from, i + 1 - from));
            out += '0';
            from = i + 1;
        }
    }
    out.append(text.substr(from));
}

// Appends the text of a JSON string without its quotes (see escapeJsonString).
void appendEscaped(std::string& out, std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::size_t i = 0;
    while (i < text.size()) {
        // Printable ASCII that needs no escape is copied as one run.
        std::size_t run = i;
        while (run < text.size()) {
            const unsigned char c = static_cast<unsigned char>(text[run]);
            // '/' ends the run too, so the switch can look back for a '<' before it.
            if (c < 0x20 || c >= 0x80 || c == '\\' || c == '"' || c == '/') break;
            ++run;
        }
        out.append(text.substr(i, run - i));
        i = run;
        if (i == text.size()) break;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        // Only a slash right after '<' is escaped, so "a/b" stays as it is and "</" becomes "<\/".
        case '/': out += (i > 0 && text[i - 1] == '<') ? "\\/" : "/"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0x0F];
            } else if (const std::size_t length = utf8SequenceLength(text, i)) {
                out.append(text.substr(i, length));
                // Skips the rest of the sequence; the ++i below moves past its last byte.
                i += length - 1;
            } else {
                out += kReplacementCharacter;
            }
        }
        ++i;
    }
}

void appendIndent(std::string& out, int depth) { out.append(static_cast<std::size_t>(depth), '\t'); }

class Formatter {
public:
    struct Pieces {
        const std::function<void(std::string_view)>* write;
        std::size_t size;
    };
    Formatter(std::string& out, const JsonStreamedArray* streamed, Pieces pieces = {nullptr, 0})
        : out_(out), streamed_(streamed), pieces_(pieces)
    {
    }

    void node(const JsonNode& node, int depth)
    {
        switch (node.kind()) {
        case JsonNode::Kind::Object:
        case JsonNode::Kind::Array:
            container(node, depth);
            break;
        case JsonNode::Kind::String:
            out_ += '"';
            appendEscaped(out_, node.text());
            out_ += '"';
            break;
        case JsonNode::Kind::Number:
            appendNumber(out_, node.text());
            break;
        case JsonNode::Kind::Boolean:
            out_ += node.text();
            break;
        }
    }

private:
    void container(const JsonNode& node, int depth)
    {
        const bool isObject = node.kind() == JsonNode::Kind::Object;
        out_ += isObject ? '{' : '[';
        out_ += kLineBreak;
        appendIndent(out_, depth + 1);
        bool first = true;
        auto child = [&](const JsonNode& c) {
            if (!first) {
                out_ += ',';
                out_ += kLineBreak;
                appendIndent(out_, depth + 1);
            }
            first = false;
            if (isObject && !c.name().empty()) {
                out_ += '"';
                out_ += c.name();
                out_ += "\" : ";
            }
            this->node(c, depth + 1);
        };
        for (const JsonNode& c : node.children()) child(c);
        // The streamed array is matched by address, so it must be the very node inside root, not a
        // copy.
        if (streamed_ && &node == streamed_->array) {
            // The same node is passed to next for every element; whatever next does not reset
            // stays from the previous element.
            JsonNode element = JsonNode::object();
            for (std::size_t made = 0; streamed_->next(element); ++made) {
                // before marks where this element's text starts. After the first element, its size
                // times the remaining expected count, plus an eighth, is reserved at once: a
                // 200-byte element with expected 1000 reserves 200 × 999 × 9 / 8 = 224775 more
                // bytes.
                const std::size_t before = out_.size();
                child(element);
                if (pieces_.write) {
                    // A piece is written only after a whole element, so it can exceed pieceSize by
                    // up to one element's text.
                    if (out_.size() >= pieces_.size) {
                        (*pieces_.write)(out_);
                        out_.clear();
                    }
                } else if (made == 0 && streamed_->expected > 1)
                    out_.reserve(out_.size() + (out_.size() - before) * (streamed_->expected - 1) * 9 / 8);
            }
        }
        out_ += kLineBreak;
        appendIndent(out_, depth);
        out_ += isObject ? '}' : ']';
    }

    std::string& out_;
    const JsonStreamedArray* streamed_;
    Pieces pieces_;
};

} // namespace

std::string escapeJsonString(std::string_view text)
{
    std::string out;
    // An eighth more than the input leaves room for some escapes before the string has to grow.
    out.reserve(text.size() + text.size() / 8);
    appendEscaped(out, text);
    return out;
}

std::string formatJson(const JsonNode& root)
{
    std::string out;
    Formatter(out, nullptr).node(root, 0);
    return out;
}

std::string formatJson(const JsonNode& root, const JsonStreamedArray& streamed)
{
    std::string out;
    Formatter(out, &streamed).node(root, 0);
    return out;
}

void formatJson(const JsonNode& root, const JsonStreamedArray& streamed,
                const std::function<void(std::string_view piece)>& write, std::size_t pieceSize)
{
    std::string out;
    // A quarter over pieceSize leaves room for the element that carries a piece past its size.
    out.reserve(pieceSize + pieceSize / 4);
    Formatter(out, &streamed, {&write, pieceSize}).node(root, 0);
    // The remainder, which always holds at least the root's closing character.
    write(out);
}

} // namespace kvt
