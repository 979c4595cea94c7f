#pragma once
// A report being printed: the layout, the per-control settings a record step makes (hidden,
// shown, text) and the pages printed so far. Printing a band captures every visible control's
// text at that moment, so the same band printed twice for one record may show two states.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/report/ReportLayout.h"

namespace kvt::report {

// One thing to paint, in the layout's unit, placed on the page.
struct PageItem {
    ControlKind kind = ControlKind::Text;
    double x = 0, y = 0, width = 0, height = 0;
    FontStyle font;
    Align align = Align::Left;
    std::string text;
    int lineWidth = 0;
    bool clip = false;
};

struct Page {
    std::vector<PageItem> items;
};

// The pages printed so far, kept compactly: a page is the bands placed on it, each band as its
// position and, per item, its control, its line (a wrapped text prints one item per line) and
// its text, while every control's place, size and font are kept once for the whole report. A
// page is rebuilt in full when it is painted, so a report of tens of thousands of pages holds a
// few bytes per printed text rather than every item's geometry, font and strings.
class Pages {
public:
    std::size_t size() const { return pages_.size(); }
    bool empty() const { return pages_.empty(); }
    Page operator[](std::size_t index) const;

private:
    friend class Report;
    void setShapes(const Layout& layout);
    void newPage();
    void closePage() { pages_.back().shrink_to_fit(); }
    void beginBand(double top);
    void add(int control, std::size_t line, std::string_view text);

    std::vector<PageItem> shapes_;  // per control: its item at the top of its band, no text
    std::vector<std::string> pages_;
};

class TextWrapper;

class Report {
public:
    explicit Report(Layout layout);

    const Layout& layout() const { return layout_; }

    // Controls by number (from 1) or by name. An unknown name or number is a programming error.
    void hide(int number) { state(number).hidden = true; }
    void unhide(int number) { state(number).hidden = false; }
    void setText(int number, std::string text) { state(number).text = std::move(text); }
    void hide(std::string_view name) { hide(numberOf(name)); }
    void unhide(std::string_view name) { unhide(numberOf(name)); }
    void setText(std::string_view name, std::string text) { setText(numberOf(name), std::move(text)); }
    // Hidden by itself or by a group it lies in.
    bool isHidden(int number) const;
    // The text the control would print now.
    std::string text(int number) const;
    std::string text(std::string_view name) const { return text(numberOf(name)); }

    // Prints a band below what the current page holds, starting a new page when it does not fit
    // (a band taller than the body of a page gets a page of its own). Printing a detail band
    // first prints the footers and headers of the break groups whose value changed.
    void printBand(std::string_view name);
    // Ends the document: closes the open break groups, prints the band that follows the last
    // record, and the last page's footer.
    void finish();

    const Pages& pages() const { return pages_; }
    int pageCount() const { return static_cast<int>(pages_.size()); }

private:
    struct ControlState {
        bool hidden = false;
        std::optional<std::string> text;
    };
    ControlState& state(int number) { return states_.at(number - 1); }
    int numberOf(std::string_view name) const;
    // What a band prints now: per item its control, its line of a wrapped text and its text.
    struct BandItem {
        int control = 0;
        std::size_t line = 0;
        std::string text;
        double rise = 0;  // how far it moves up from its place, for the blank lines above it
    };
    // Moves up the items below each closing-up control that prints nothing.
    void closeUp(std::vector<BandItem>& items) const;
    bool inGroup(int number, int group) const;
    // The items a band prints now, and the height they take.
    std::vector<BandItem> itemsOf(const Band& band, double& height) const;
    const std::vector<std::string>& wrappedLinesOf(int number, const std::string& text) const;
    void place(const Band& band);
    void place(std::vector<BandItem> items, double height);
    void printBody(const Band& band);
    void printGroupFooter(const std::string& groupName);
    void newPage();
    void closePage();
    void checkBreaks();
    const Band* bandOfKind(BandKind kind) const;
    double bodyBottom() const;

    Layout layout_;
    std::vector<ControlState> states_;
    Pages pages_;
    bool pageOpen_ = false;
    double cursor_ = 0;
    double bodyTop_ = 0;
    std::vector<std::optional<std::string>> breakValues_;  // per band, for break groups
    // The lines of wrapped texts already measured, by control and text: a long report prints the
    // same few texts in a column again and again, and measuring is the dearest part of a band.
    // Two generations, the older dropped when the newer is full: a text still in use moves to the
    // newer, so the texts a group of lines keeps printing stay measured while others come and go.
    mutable std::unordered_map<std::string, std::vector<std::string>> wrapped_;
    mutable std::unordered_map<std::string, std::vector<std::string>> wrappedBefore_;
    // Per control, its face resolved once for every text it measures.
    mutable std::unordered_map<int, std::shared_ptr<TextWrapper>> wrappers_;
    bool finished_ = false;
};

} // namespace kvt::report
