#pragma once
// The design of a printed document: the page, its bands and the controls each band holds.
// Positions and sizes are in the layout's unit (thousandths of an inch or millimetres); a
// control's position is relative to its band. A layout says nothing about where its values
// come from beyond a getter per field, so it carries no knowledge of any one document.
#include <functional>
#include <string>
#include <vector>

namespace kvt::report {

enum class Unit { ThousandthInch, Millimetre };
enum class Orientation { Portrait, Landscape };
enum class Align { Left, Centre, Right };
enum class ControlKind { Text, Field, Box, Line, Image, PageNumber, Group };
enum class BandKind { Detail, PageHeader, PageFooter, AfterLast, GroupHeader, GroupFooter };

struct FontStyle {
    std::string family = "Arial";
    double points = 10;
    bool bold = false;
    bool italic = false;
};

struct Control {
    std::string name;      // "?XX_1"; empty for an unnamed control
    ControlKind kind = ControlKind::Text;
    int x = 0, y = 0, width = 0, height = 0;
    FontStyle font;
    Align align = Align::Left;
    std::string text;      // Text: what it prints; Image: the picture's file or resource name
    std::string picture;   // Field: the display picture ("@s20", "@n03", "@D6")
    std::function<std::string()> value;  // Field: the bound variable, read when the band prints
    int group = -1;        // the number of the Group control this one belongs to
    bool hidden = false;   // hidden in the design
    bool clip = false;     // Text, Field: a text wider than the control is cut at its edges
    // Text, Field: a text wider than the control goes on over further lines of the control's
    // height, broken between words, and the band grows to hold them.
    bool wrap = false;
    // Text, Field: a control that prints nothing but blanks lets the controls of its group that
    // lie below it move up by one line (to where the next of them would take its place), so an
    // address without its second street line keeps no gap.
    bool closeUp = false;
    int lineWidth = 10;    // Box, Line: the pen in the layout's unit (thousandths: 10 = 1/100")
};

struct Band {
    std::string name;
    BandKind kind = BandKind::Detail;
    int height = 0;
    std::vector<int> controls;  // control numbers, in the layout's order
    // Break groups: the value whose change starts a new group (GroupHeader/GroupFooter only).
    std::function<std::string()> breakValue;
};

class Layout {
public:
    Layout(Unit unit, Orientation orientation, double pageWidth, double pageHeight);
    static Layout a4(Unit unit = Unit::ThousandthInch, Orientation orientation = Orientation::Portrait);

    Unit unit() const { return unit_; }
    Orientation orientation() const { return orientation_; }
    // The page in the layout's unit, as it lies (landscape: the wider side across).
    double pageWidth() const { return pageWidth_; }
    double pageHeight() const { return pageHeight_; }
    // Units per inch.
    double unitsPerInch() const { return unit_ == Unit::Millimetre ? 25.4 : 1000.0; }

    // Adds a band and returns its index; controls added afterwards belong to it.
    int addBand(std::string name, BandKind kind, int height);
    // Adds a control to the last band; its number is its position in the layout, from 1.
    int add(Control control);
    // Starts a group (a Group control): controls added until endGroup() belong to it.
    int beginGroup(std::string name, int x, int y, int width, int height);
    void endGroup();

    int controlCount() const { return static_cast<int>(controls_.size()); }
    // By number (from 1).
    const Control& control(int number) const { return controls_.at(number - 1); }
    Control& control(int number) { return controls_.at(number - 1); }
    // The number of the named control (names compare without regard to case); 0 when none.
    int number(std::string_view name) const;

    const std::vector<Band>& bands() const { return bands_; }
    Band& band(int index) { return bands_.at(static_cast<std::size_t>(index)); }
    int bandIndex(std::string_view name) const;

private:
    Unit unit_;
    Orientation orientation_;
    double pageWidth_;
    double pageHeight_;
    std::vector<Band> bands_;
    std::vector<Control> controls_;
    std::vector<int> openGroups_;
};

} // namespace kvt::report
