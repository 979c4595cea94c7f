/*
 * Lays out a report's bands onto pages and keeps each page as a compact byte string rather than as
 * drawn items. Report moves a cursor down the page. printBand and checkBreaks print group headers
 * and footers when break values change, and printBody starts a new page when a band does not fit.
 * place writes each band's items into Pages, which holds one shape per control, taken from the
 * layout once. Each page stores only control numbers, line numbers, band tops and texts, and
 * operator[] rebuilds full items from them.
 */
#include "platform/report/Report.h"

#include "platform/report/PagePainter.h"
#include "platform/text/Picture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace kvt::report {
namespace {

// A page's bytes: a band's top as a 0 then the double's bytes; an item as its control's number,
// its line and its text's length then the text (none for a box or a line); numbers and lengths
// in 7-bit groups, low group first.
void putCount(std::string& out, std::size_t value)
{
    // For example, 300 is written as 0xAC then 0x02: the low seven bits come first, and a set high
    // bit says that more bytes follow.
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

std::size_t takeCount(const std::string& in, std::size_t& at)
{
    std::size_t value = 0;
    for (int shift = 0;; shift += 7) {
        // Reads bytes up to one without the high bit: 0xAC 0x02 gives 44 + (2 << 7) = 300.
        const auto byte = static_cast<unsigned char>(in[at++]);
        value |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80))
            return value;
    }
}

bool hasText(ControlKind kind)
{
    return kind != ControlKind::Box && kind != ControlKind::Line;
}

} // namespace

void Pages::setShapes(const Layout& layout)
{
    // A shape sits at its control's number less one, matching the numbers that add and operator[]
    // use.
    shapes_.clear();
    for (int n = 1; n <= layout.controlCount(); ++n) {
        const Control& control = layout.control(n);
        PageItem item;
        item.kind = control.kind;
        item.x = control.x;
        item.y = control.y;
        item.width = control.width;
        item.height = control.height;
        item.font = control.font;
        item.align = control.align;
        item.lineWidth = control.lineWidth;
        item.clip = control.clip;
        shapes_.push_back(std::move(item));
    }
}

void Pages::newPage()
{
    pages_.emplace_back();
}

void Pages::beginBand(double top)
{
    std::string& page = pages_.back();
    // A control number of 0 marks a band top, since control numbers start at 1.
    page.push_back('\0');
    char bytes[sizeof top];
    std::memcpy(bytes, &top, sizeof top);
    page.append(bytes, sizeof top);
}

void Pages::add(int control, std::size_t line, std::string_view text)
{
    std::string& page = pages_.back();
    putCount(page, static_cast<std::size_t>(control));
    putCount(page, line);
    // Boxes and lines keep no text, so their bytes are only the control and the line.
    if (hasText(shapes_[static_cast<std::size_t>(control - 1)].kind)) {
        putCount(page, text.size());
        page.append(text);
    }
}

Page Pages::operator[](std::size_t index) const
{
    const std::string& bytes = pages_.at(index);
    Page page;
    double top = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t control = takeCount(bytes, at);
        // The top holds for every item after it until the next band top.
        if (control == 0) {
            std::memcpy(&top, bytes.data() + at, sizeof top);
            at += sizeof top;
            continue;
        }
        PageItem item = shapes_[control - 1];
        if (const std::size_t line = takeCount(bytes, at); line > 0)
            item.y = item.y + static_cast<double>(line) * item.height;
        item.y += top;
        if (hasText(item.kind)) {
            const std::size_t length = takeCount(bytes, at);
            item.text.assign(bytes, at, length);
            at += length;
        }
        page.items.push_back(std::move(item));
    }
    return page;
}

Report::Report(Layout layout)
    : layout_(std::move(layout)), states_(static_cast<std::size_t>(layout_.controlCount())),
      breakValues_(layout_.bands().size())
{
    // States sit at the control number less one, and each starts with the layout's hidden flag.
    for (int n = 1; n <= layout_.controlCount(); ++n)
        states_[static_cast<std::size_t>(n - 1)].hidden = layout_.control(n).hidden;
    pages_.setShapes(layout_);
}

int Report::numberOf(std::string_view name) const
{
    const int number = layout_.number(name);
    // A number of 0 means the name is unknown, and it is thrown as an exception rather than passed
    // on.
    if (number == 0)
        throw std::out_of_range("no control " + std::string(name) + " in the report");
    return number;
}

bool Report::isHidden(int number) const
{
    // A control is hidden if it or any group containing it is hidden, following group links until
    // one is 0.
    for (int n = number; n > 0; n = layout_.control(n).group)
        if (states_.at(static_cast<std::size_t>(n - 1)).hidden)
            return true;
    return false;
}

std::string Report::text(int number) const
{
    const Control& control = layout_.control(number);
    const ControlState& state = states_.at(static_cast<std::size_t>(number - 1));
    // A text set on the control wins over the computed one.
    if (state.text)
        return *state.text;
    switch (control.kind) {
    case ControlKind::Field: {
        const std::string value = control.value ? control.value() : std::string();
        return control.picture.empty() ? value : formatText(control.picture, value);
    }
    case ControlKind::PageNumber:
        // While pages are built, the count equals the number of the page being built; before the
        // first page, it is 1.
        return std::to_string(pages_.empty() ? 1 : pageCount());
    default:
        return control.text;
    }
}

const Band* Report::bandOfKind(BandKind kind) const
{
    for (const Band& band : layout_.bands())
        if (band.kind == kind)
            return &band;
    return nullptr;
}

double Report::bodyBottom() const
{
    const Band* footer = bandOfKind(BandKind::PageFooter);
    return layout_.pageHeight() - (footer ? footer->height : 0);
}

void Report::newPage()
{
    pages_.newPage();
    pageOpen_ = true;
    cursor_ = 0;
    if (const Band* header = bandOfKind(BandKind::PageHeader))
        place(*header);
    bodyTop_ = cursor_;
}

void Report::closePage()
{
    if (!pageOpen_)
        return;
    if (const Band* footer = bandOfKind(BandKind::PageFooter)) {
        // The footer always sits at the foot of the page, however far the body reached.
        cursor_ = bodyBottom();
        place(*footer);
    }
    pages_.closePage();
    pageOpen_ = false;
}

std::vector<Report::BandItem> Report::itemsOf(const Band& band, double& height) const
{
    std::vector<BandItem> items;
    height = band.height;
    for (int number : band.controls) {
        const Control& control = layout_.control(number);
        if (control.kind == ControlKind::Group || isHidden(number))
            continue;
        BandItem item{number, 0, hasText(control.kind) ? text(number) : std::string()};
        // An empty wrapped text still gives a single item and no extra lines.
        if (!control.wrap || item.text.empty()) {
            items.push_back(std::move(item));
            continue;
        }
        const std::vector<std::string>& lines = wrappedLinesOf(number, item.text);
        for (std::size_t i = 0; i < lines.size(); ++i)
            items.push_back({number, i, lines[i]});
        // Each line past the first adds one control height: a band 20 high whose control of height
        // 4 wraps to 3 lines grows to 28.
        if (lines.size() > 1)
            height = std::max(height, band.height + static_cast<double>(lines.size() - 1) * control.height);
    }
    closeUp(items);
    return items;
}

bool Report::inGroup(int number, int group) const
{
    for (int n = layout_.control(number).group; n > 0; n = layout_.control(n).group)
        if (n == group)
            return true;
    return false;
}

void Report::closeUp(std::vector<BandItem>& items) const
{
    for (const BandItem& blank : items) {
        const Control& closer = layout_.control(blank.control);
        // Only a blank close-up control inside a group pulls up the controls below it in that
        // group.
        if (!closer.closeUp || closer.group <= 0 || blank.text.find_first_not_of(' ') != std::string::npos)
            continue;
        // The lines below move up by one line: from the next one's place to the blank one's.
        auto below = [&](const BandItem& item) {
            return layout_.control(item.control).y > closer.y && inGroup(item.control, closer.group);
        };
        // next becomes the smallest y below the blank control: with the blank at y 10 and the next
        // at y 14, every control below it rises 4, and rises from several blanks add up.
        double next = -1;
        for (const BandItem& item : items)
            if (below(item) && (next < 0 || layout_.control(item.control).y < next))
                next = layout_.control(item.control).y;
        for (BandItem& item : items)
            if (below(item))
                item.rise += next - closer.y;
    }
}

const std::vector<std::string>& Report::wrappedLinesOf(int number, const std::string& text) const
{
    // Bounded, so that a report of ever new texts does not keep them all; large enough for the
    // names, numbers and member numbers of one fund's lines of a company of 50,000 payees.
    constexpr std::size_t kKept = 1 << 15;
    // The key joins the control number and the text with a null, so the same text wrapped by two
    // controls is kept apart.
    std::string key = std::to_string(number);
    key += '\0';
    key += text;
    if (auto found = wrapped_.find(key); found != wrapped_.end())
        return found->second;
    auto keep = [this](std::string key, std::vector<std::string> lines) -> const std::vector<std::string>& {
        // When the map is full, it becomes the previous one and a new map starts; a text found in
        // the previous map moves back into the new one, so texts in steady use survive and the
        // rest go at the next swap.
        if (wrapped_.size() >= kKept) {
            wrappedBefore_ = std::move(wrapped_);
            wrapped_.clear();
        }
        return wrapped_.emplace(std::move(key), std::move(lines)).first->second;
    };
    if (auto found = wrappedBefore_.find(key); found != wrappedBefore_.end()) {
        std::vector<std::string> lines = std::move(found->second);
        wrappedBefore_.erase(found);
        return keep(std::move(key), std::move(lines));
    }
    // One wrapper per control, made on first use from the control's font and width.
    std::shared_ptr<TextWrapper>& wrapper = wrappers_[number];
    if (!wrapper) {
        const Control& control = layout_.control(number);
        wrapper = std::make_shared<TextWrapper>(control.font, control.width, layout_.unitsPerInch());
    }
    return keep(std::move(key), wrapper->lines(text));
}

void Report::place(const Band& band)
{
    double height = 0;
    std::vector<BandItem> items = itemsOf(band, height);
    place(std::move(items), height);
}

void Report::place(std::vector<BandItem> items, double height)
{
    pages_.beginBand(cursor_);
    double rise = 0;
    for (const BandItem& item : items) {
        // The items that move up follow a band top raised by as much.
        if (item.rise != rise) {
            rise = item.rise;
            pages_.beginBand(cursor_ - rise);
        }
        pages_.add(item.control, item.line, item.text);
    }
    // The cursor moves by the band's height, grown by wrapping; rises do not shorten it.
    cursor_ += height;
}

void Report::printBand(std::string_view name)
{
    const int index = layout_.bandIndex(name);
    if (index < 0)
        throw std::out_of_range("no band " + std::string(name) + " in the report");
    const Band& band = layout_.bands()[static_cast<std::size_t>(index)];
    // Only a detail band checks group breaks, so the changed group's footer and header print
    // before that detail.
    if (band.kind == BandKind::Detail)
        checkBreaks();
    printBody(band);
}

void Report::printBody(const Band& band)
{
    double height = 0;
    std::vector<BandItem> items = itemsOf(band, height);
    // A new page starts when none is open, or when the band would cross into the footer and the
    // page already holds body bands; a band taller than an empty body is placed anyway, so paging
    // cannot repeat without end.
    if (!pageOpen_ || (cursor_ + height > bodyBottom() && cursor_ > bodyTop_)) {
        closePage();
        newPage();
        // Read again on the new page: a page number, or a value the header's fields changed.
        items = itemsOf(band, height);
    }
    place(std::move(items), height);
}

void Report::checkBreaks()
{
    const auto& bands = layout_.bands();
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const Band& header = bands[i];
        if (header.kind != BandKind::GroupHeader || !header.breakValue)
            continue;
        std::string value = header.breakValue();
        // An unchanged value continues the group; the first value prints only a header, and a
        // later change prints the old group's footer first.
        if (breakValues_[i] && *breakValues_[i] == value)
            continue;
        if (breakValues_[i])
            printGroupFooter(header.name);
        breakValues_[i] = std::move(value);
        printBody(header);
    }
}

void Report::printGroupFooter(const std::string& groupName)
{
    for (const Band& band : layout_.bands())
        if (band.kind == BandKind::GroupFooter && band.name == groupName)
            printBody(band);
}

void Report::finish()
{
    // A second call does nothing.
    if (finished_)
        return;
    finished_ = true;
    const auto& bands = layout_.bands();
    // Walks the bands backwards, so footers print in the reverse order of their headers.
    for (std::size_t i = bands.size(); i-- > 0;)
        if (bands[i].kind == BandKind::GroupHeader && breakValues_[i])
            printGroupFooter(bands[i].name);
    // The after-last band prints only when at least one page was made.
    if (const Band* last = bandOfKind(BandKind::AfterLast); last && !pages_.empty())
        printBody(*last);
    closePage();
}

} // namespace kvt::report
