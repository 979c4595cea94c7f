#include "platform/contacts/VCardLayout.h"

#include <optional>

namespace kvt::contacts {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct PhysicalLine {
    ByteRange range;          // the line with its ending
    std::string_view text;    // without its ending
    std::string_view ending;  // "\r\n", "\n" or "" at the end of the file
};

std::vector<PhysicalLine> physicalLines(std::string_view text, std::size_t start)
{
    std::vector<PhysicalLine> lines;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back({{start, text.size()}, text.substr(start), {}});
            break;
        }
        const bool crlf = lf > start && text[lf - 1] == '\r';
        const std::size_t textEnd = crlf ? lf - 1 : lf;
        lines.push_back({{start, lf + 1}, text.substr(start, textEnd - start), text.substr(textEnd, lf + 1 - textEnd)});
        start = lf + 1;
    }
    return lines;
}

bool continues(const PhysicalLine& line)
{
    return !line.text.empty() && (line.text.front() == ' ' || line.text.front() == '\t');
}

bool blank(std::string_view s)
{
    return s.find_first_not_of(" \t\r") == std::string_view::npos;
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// A BEGIN:VCARD or END:VCARD line; blanks at its end do not count.
bool isMarker(std::string_view unfolded, std::string_view marker)
{
    while (!unfolded.empty() && (unfolded.back() == ' ' || unfolded.back() == '\t'))
        unfolded.remove_suffix(1);
    return equalIgnoringCase(unfolded, marker);
}

std::string atLine(std::size_t index)
{
    return " at line " + std::to_string(index + 1);
}

} // namespace

FileLayout layoutOf(std::string_view text)
{
    FileLayout layout;
    const std::size_t start = text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    const std::vector<PhysicalLine> lines = physicalLines(text, start);
    if (!lines.empty()) {
        if (!lines.front().ending.empty())
            layout.lineEnding = std::string(lines.front().ending);
        layout.endsWithLineEnding = !lines.back().ending.empty();
    }

    std::optional<CardLayout> card;
    std::size_t cardLine = 0;
    for (std::size_t i = 0; i < lines.size();) {
        // One content line: this physical line and the lines that continue it.
        std::size_t next = i + 1;
        std::string unfolded(lines[i].text);
        while (next < lines.size() && continues(lines[next])) {
            unfolded += lines[next].text.substr(1);
            ++next;
        }
        const ByteRange range{lines[i].range.begin, lines[next - 1].range.end};
        if (blank(unfolded)) {
            // Blank lines belong to no card and no content line; they are copied as they are.
        } else if (isMarker(unfolded, "BEGIN:VCARD")) {
            if (card) {
                layout.problem = "a card begins inside another card" + atLine(i);
                return layout;
            }
            card = CardLayout{};
            card->whole.begin = range.begin;
            card->lineEnding = lines[i].ending.empty() ? layout.lineEnding : std::string(lines[i].ending);
            cardLine = i;
        } else if (isMarker(unfolded, "END:VCARD")) {
            if (!card) {
                layout.problem = "a card ends that did not begin" + atLine(i);
                return layout;
            }
            card->endLine = range.begin;
            card->whole.end = range.end;
            layout.cards.push_back(std::move(*card));
            card.reset();
        } else if (card) {
            card->lines.push_back(range);
        } else {
            layout.problem = "text outside any card" + atLine(i);
            return layout;
        }
        i = next;
    }
    if (card)
        layout.problem = "the card that begins" + atLine(cardLine) + " has no END:VCARD";
    return layout;
}

} // namespace kvt::contacts
