#include "platform/contacts/VCardLayout.h"

#include "platform/contacts/VCardLine.h"
#include "platform/text/Text.h"

#include <optional>

namespace kvt::contacts {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct PhysicalLine {
    ByteRange range;          // the line with its ending
    std::string_view text;    // without its ending
    std::string_view ending;  // "\n" after any CRs before it, or "" at the end of the text
};

// Lines end at LF; the CRs before it belong to the ending, so CR LF and the CR CR LF of some
// phone exports end a line alike.
std::vector<PhysicalLine> physicalLines(std::string_view text, std::size_t start)
{
    std::vector<PhysicalLine> lines;
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back({{start, text.size()}, text.substr(start), {}});
            break;
        }
        std::size_t textEnd = lf;
        while (textEnd > start && text[textEnd - 1] == '\r')
            --textEnd;
        lines.push_back({{start, lf + 1}, text.substr(start, textEnd - start), text.substr(textEnd, lf + 1 - textEnd)});
        start = lf + 1;
    }
    return lines;
}

bool startsWithBlank(std::string_view text)
{
    return !text.empty() && (text.front() == ' ' || text.front() == '\t');
}

bool blank(std::string_view s)
{
    return s.find_first_not_of(" \t\r") == std::string_view::npos;
}

// A BEGIN:VCARD or END:VCARD line; blanks at its end do not count.
bool isMarker(std::string_view unfolded, std::string_view marker)
{
    while (!unfolded.empty() && (unfolded.back() == ' ' || unfolded.back() == '\t'))
        unfolded.remove_suffix(1);
    return equalIgnoringCase(unfolded, marker);
}

bool isAnyMarker(std::string_view text)
{
    return isMarker(text, "BEGIN:VCARD") || isMarker(text, "END:VCARD");
}

struct LogicalLine {
    std::size_t next = 0;  // the first physical line after it
    std::string text;      // folds and soft line breaks undone
};

// The content line that begins at physical line `first`. A soft line break never takes in a
// card's BEGIN or END line: a value cut off by a writer must not swallow the end of its card.
LogicalLine logicalLine(const std::vector<PhysicalLine>& lines, std::size_t first)
{
    LogicalLine line{first + 1, std::string(lines[first].text)};
    std::optional<bool> quotedPrintable;  // known once the line's head is whole
    while (line.next < lines.size()) {
        if (!quotedPrintable)
            if (const std::optional<LineParts> parts = splitLine(line.text))
                quotedPrintable = isQuotedPrintable(parts->head);
        const std::string_view following = lines[line.next].text;
        if (quotedPrintable.value_or(false) && !line.text.empty() && line.text.back() == '=' &&
            !isAnyMarker(following)) {
            line.text.pop_back();
            line.text += following;
        } else if (startsWithBlank(following)) {
            line.text += following.substr(1);
        } else {
            break;
        }
        ++line.next;
    }
    return line;
}

std::string atLine(std::size_t index)
{
    return " at line " + std::to_string(index + 1);
}

// The version a VERSION line names; nothing for any other line.
std::optional<VCardVersion> versionOf(std::string_view unfolded)
{
    const std::optional<LineParts> parts = splitLine(unfolded);
    if (!parts || !equalIgnoringCase(parts->head, "VERSION"))
        return std::nullopt;
    std::string_view value = parts->value;
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t'))
        value.remove_suffix(1);
    if (value == "2.1")
        return VCardVersion::V21;
    return value == "4.0" ? VCardVersion::V40 : VCardVersion::V30;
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
        const LogicalLine line = logicalLine(lines, i);
        const ByteRange range{lines[i].range.begin, lines[line.next - 1].range.end};
        if (blank(line.text)) {
            // Blank lines belong to no card and no content line; they are copied as they are.
        } else if (isMarker(line.text, "BEGIN:VCARD")) {
            if (card) {
                layout.problem = "a card begins inside another card" + atLine(i);
                return layout;
            }
            card = CardLayout{};
            card->whole.begin = range.begin;
            card->lineEnding = lines[i].ending.empty() ? layout.lineEnding : std::string(lines[i].ending);
            cardLine = i;
        } else if (isMarker(line.text, "END:VCARD")) {
            if (!card) {
                layout.problem = "a card ends that did not begin" + atLine(i);
                return layout;
            }
            card->endLine = range.begin;
            card->whole.end = range.end;
            layout.cards.push_back(std::move(*card));
            card.reset();
        } else if (card) {
            if (const std::optional<VCardVersion> version = versionOf(line.text))
                card->version = *version;
            card->lines.push_back(range);
        } else {
            layout.problem = "text outside any card" + atLine(i);
            return layout;
        }
        i = line.next;
    }
    if (card)
        layout.problem = "the card that begins" + atLine(cardLine) + " has no END:VCARD";
    return layout;
}

std::string unfolded(std::string_view contentLine)
{
    const std::vector<PhysicalLine> lines = physicalLines(contentLine, 0);
    if (lines.empty())
        return {};
    std::string text;
    for (std::size_t i = 0; i < lines.size();) {
        LogicalLine line = logicalLine(lines, i);
        text += line.text;  // a range holds one content line; anything after it is kept all the same
        i = line.next;
    }
    return text;
}

} // namespace kvt::contacts
