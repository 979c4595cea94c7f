/*
 * Turns picture text into a Picture descriptor and formats values through it. PictureReader holds
 * the upper-cased text and a read position. parsePicture chooses the kind by the first letter,
 * hands the rest to parseNumber or parseDateTime, then accepts a final B and rejects any text left
 * over. formatPicture sends numbers, dates and times to the picture formatters and fits text
 * pictures itself. Its string overload keeps each picture's parse per thread, and formatText runs
 * text through the same parse.
 */
#include "platform/text/Picture.h"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "platform/text/PictureFormatters.h"
#include "platform/text/Text.h"

namespace kvt {

namespace {

// A small cursor over the upper-cased picture text.
class PictureReader {
public:
    explicit PictureReader(std::string_view text) : text_(upper(text))
    {
        // The "@" is optional, so it is skipped here and the parse never sees it.
        if (!text_.empty() && text_[0] == '@') pos_ = 1;
    }

    bool atEnd() const { return pos_ == text_.size(); }
    char peek(std::size_t ahead = 0) const
    {
        // Past the end this gives '\0', which matches no flag or digit, so take() and number()
        // stop there without bounds checks of their own.
        return pos_ + ahead < text_.size() ? text_[pos_ + ahead] : '\0';
    }
    bool take(char c)
    {
        if (peek() != c) return false;
        ++pos_;
        return true;
    }
    // Digits as a number, or -1 when there are none here.
    int number()
    {
        int n = -1;
        while (isDigit(peek())) {
            // The first digit starts from 0 rather than from the -1 sentinel: "12" gives 1, then
            // 12.
            n = (n < 0 ? 0 : n) * 10 + (text_[pos_++] - '0');
            // A value past 100000 gives -1, the same as having no digits.
            if (n > 100000) return -1;
        }
        return n;
    }
    // "0" immediately followed by another digit.
    bool takeZeroFlag()
    {
        // In "@n05.2" the "0" is the zero flag and 5 is the width; a lone "0" is read as width 0
        // instead.
        if (peek() == '0' && isDigit(peek(1))) {
            ++pos_;
            return true;
        }
        return false;
    }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

private:
    std::string text_;
    std::size_t pos_ = 0;
};

char separatorFor(char flag)
{
    switch (flag) {
    case '.': return '.';
    case '-': return '-';
    case '_': return ' ';
    case '`': return ',';
    // 0 means the character is not a separator flag, so the style's own separator stays.
    default: return 0;
    }
}

std::optional<Picture> parseNumber(PictureReader& r, Picture p)
{
    // Flags may come in any order and may repeat; the zero flag also turns grouping off.
    for (;;) {
        if (r.take('$')) p.currency = true;
        else if (r.take('-')) p.sign = SignPosition::Leading;
        else if (r.take('_')) p.grouping = false;
        else if (r.takeZeroFlag()) { p.fill = '0'; p.grouping = false; }
        else break;
    }
    p.width = std::max(r.number(), 0);
    if (r.take('.')) p.decimals = std::max(r.number(), 0);
    if (p.decimals > Decimal::kMaxScale) return std::nullopt;
    // A "-" after the width and decimals overrides a leading one, so "@n-8-" puts the sign at the
    // end.
    if (r.take('-')) p.sign = SignPosition::Trailing;
    return p;
}

std::optional<Picture> parseDateTime(PictureReader& r, Picture p)
{
    p.zeroPadFirst = r.takeZeroFlag();
    p.style = r.number();
    bool known = p.kind == PictureKind::Date ? picture::isDateStyle(p.style) : picture::isTimeStyle(p.style);
    if (!known) return std::nullopt;
    // At the end peek() gives '\0', which maps to 0, so the style's own separator is kept.
    p.separator = separatorFor(r.peek());
    if (p.separator != 0) r.take(r.peek());
    return p;
}

} // namespace

std::optional<Picture> parsePicture(std::string_view text)
{
    PictureReader r(text);
    Picture p;
    std::optional<Picture> parsed;
    // Any other first letter leaves parsed empty, so the text is not a picture.
    if (r.take('S')) {
        p.kind = PictureKind::Text;
        p.width = std::max(r.number(), 0);
        parsed = p;
    } else if (r.take('N')) {
        p.kind = PictureKind::Number;
        parsed = parseNumber(r, p);
    } else if (r.take('D')) {
        p.kind = PictureKind::Date;
        parsed = parseDateTime(r, p);
    } else if (r.take('T')) {
        p.kind = PictureKind::Time;
        parsed = parseDateTime(r, p);
    }
    if (!parsed) return std::nullopt;
    // A text picture takes no B, so in "@s10B" the B is left unread and the end check below
    // rejects it.
    if (parsed->kind != PictureKind::Text && r.take('B')) parsed->blankWhenZero = true;
    if (!r.atEnd()) return std::nullopt;
    return parsed;
}

std::string formatPicture(const Picture& p, const Decimal& value)
{
    switch (p.kind) {
    case PictureKind::Number: return picture::formatNumber(p, value);
    // Dates and times take the value as a whole number: a day number or hundredths of a second.
    case PictureKind::Date: return picture::formatDate(p, value.toLong());
    case PictureKind::Time: return picture::formatTime(p, value.toLong());
    case PictureKind::Text: break;
    }
    // A text picture shows the value's number text, fitted to the width when one is given.
    std::string text = value.toString();
    return p.width > 0 ? fitWidth(text, static_cast<std::size_t>(p.width)) : text;
}

std::string formatPicture(std::string_view picture, const Decimal& value)
{
    // A program writes a few pictures many times over (every amount of a payload, say): each
    // is read once per thread.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    // Failed parses are stored too, so an unknown picture is read only once per thread. The
    // transparent Hash and equal_to<> let find() take the string_view without building a
    // std::string.
    thread_local std::unordered_map<std::string, std::optional<Picture>, Hash, std::equal_to<>> read;
    auto it = read.find(picture);
    if (it == read.end()) it = read.emplace(std::string(picture), parsePicture(picture)).first;
    return it->second ? formatPicture(*it->second, value) : value.toString();
}

std::string formatText(std::string_view picture, std::string_view text)
{
    auto p = parsePicture(picture);
    if (!p) return std::string(text);
    // A number, date or time picture formats the text's number, so non-numeric text shows as 0.
    if (p->kind != PictureKind::Text) return formatPicture(*p, numberOfText(text));
    return p->width > 0 ? fitWidth(text, static_cast<std::size_t>(p->width)) : std::string(text);
}

} // namespace kvt
