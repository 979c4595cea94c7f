#pragma once
// A small builder over a report layout's last band, used by the payment-summary forms: one line
// per control with its position, font and binding, in thousandths of an inch.
#include <functional>
#include <string>

#include "platform/report/ReportLayout.h"
#include "platform/text/FixedString.h"

namespace kvt::forms {

using report::Align;
using report::Control;
using report::ControlKind;
using report::FontStyle;
using report::Layout;

inline const FontStyle kNormal{"Arial", 10, false, false};
inline const FontStyle kBold{"Arial", 10, true, false};
inline const FontStyle kSmallBold{"Arial", 8, true, false};
inline const FontStyle kLargeBold{"Arial", 14, true, false};
inline const FontStyle kItalic{"Arial", 10, false, true};

inline int heightOf(const FontStyle& font)
{
    return static_cast<int>(font.points * 1000 / 72 * 1.25);
}

// One control of each kind in one call; the caller changes what else it needs.
inline Control shapeControl(ControlKind kind, std::string name, int x, int y, int width, int height)
{
    Control c;
    c.name = std::move(name);
    c.kind = kind;
    c.x = x;
    c.y = y;
    c.width = width;
    c.height = height;
    return c;
}

inline Control textControl(std::string name, int x, int y, int width, int height, std::string value,
                           const FontStyle& font, Align align = Align::Left)
{
    Control c = shapeControl(ControlKind::Text, std::move(name), x, y, width, height);
    c.text = std::move(value);
    c.font = font;
    c.align = align;
    return c;
}

inline Control fieldControl(std::string name, int x, int y, int width, int height, std::string picture,
                            std::function<std::string()> value, const FontStyle& font, Align align = Align::Left)
{
    Control c = shapeControl(ControlKind::Field, std::move(name), x, y, width, height);
    c.picture = std::move(picture);
    c.value = std::move(value);
    c.font = font;
    c.align = align;
    return c;
}

// A small builder over one band: positions, fonts and bindings in one line per control.
class Builder {
public:
    explicit Builder(Layout& layout) : layout_(layout) {}

    int text(std::string name, int x, int y, int width, std::string value, FontStyle font = kNormal)
    {
        return layout_.add(textControl(std::move(name), x, y, width, heightOf(font), std::move(value), font));
    }
    int text(int x, int y, int width, std::string value, FontStyle font = kNormal)
    {
        return text({}, x, y, width, std::move(value), font);
    }

    int field(std::string name, int x, int y, int width, std::string picture,
              std::function<std::string()> value, FontStyle font = kNormal, Align align = Align::Left)
    {
        return layout_.add(
            fieldControl(std::move(name), x, y, width, heightOf(font), std::move(picture), std::move(value), font, align));
    }

    // A street line of an address block (a group): when blank, the lines of the group below it
    // move up into its place.
    int streetLine(std::string name, int x, int y, int width, std::function<std::string()> value,
                   FontStyle font = kNormal)
    {
        const int number = field(std::move(name), x, y, width, "@s38", std::move(value), std::move(font));
        layout_.control(number).closeUp = true;
        return number;
    }

    int box(int x, int y, int width, int height)
    {
        return layout_.add(shapeControl(ControlKind::Box, {}, x, y, width, height));
    }

    int line(std::string name, int x, int y, int width)
    {
        return layout_.add(shapeControl(ControlKind::Line, std::move(name), x, y, width, 0));
    }

    int group(std::string name, int x, int y, int width, int height)
    {
        return layout_.beginGroup(std::move(name), x, y, width, height);
    }
    void endGroup() { layout_.endGroup(); }

private:
    Layout& layout_;
};

// Lowers every control of a one-band form, and the band with them, so that a form designed from
// the paper's top edge prints inside the area that printers reach (5 mm and more from the edge).
inline void lowerForm(Layout& layout, int by)
{
    for (int number = 1; number <= layout.controlCount(); ++number)
        layout.control(number).y += by;
    for (int band = 0; band < static_cast<int>(layout.bands().size()); ++band)
        layout.band(band).height += by;
}

template <std::size_t N>
std::function<std::string()> bound(const FixedString<N>& field)
{
    return [&field] { return field.str(); };
}

inline std::function<std::string()> bound(const std::string& text)
{
    return [&text] { return text; };
}

} // namespace kvt::forms
