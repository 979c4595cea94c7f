#pragma once
// A window's font as the program names it (a Windows family and a point size), and the dialog
// units in which the window's sizes and positions are given.
//
// The named Windows fonts are not part of a Linux system. Each is asked for under its own name
// first (so a machine that has it uses it) and then under a stand-in of like width and look:
//
//   Microsoft Sans Serif, MS Sans Serif, Arial, Tahoma  ->  Liberation Sans (Arial's metrics)
//   Calibri                                             ->  Carlito (Calibri's metrics)
//   Segoe UI                                            ->  Open Sans
//   Fixedsys (every character as wide as the next)      ->  DejaVu Sans Mono, at 10 points
//   anything, last of all                               ->  DejaVu Sans
//
// Dialog units follow the Windows rule for dialog templates (MapDialogRect): the font's base
// width is the average width of the 52 letters "A".."Z", "a".."z", rounded to whole pixels, and its
// base height is the font's line height; one horizontal unit is a quarter of the base width and
// one vertical unit an eighth of the base height, each result rounded to the nearest pixel.
// So a window keeps its proportions to its text whatever font actually renders it.
#include <QFont>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <string>
#include <string_view>

namespace kvt {

class DialogFont {
public:
    DialogFont(std::string_view family, double points, bool bold = false);

    const QFont& font() const { return font_; }
    int baseWidth() const { return baseWidth_; }
    int baseHeight() const { return baseHeight_; }

    int x(int units) const;
    int y(int units) const;
    QSize size(int width, int height) const { return {x(width), y(height)}; }
    QRect rect(int left, int top, int width, int height) const
    {
        return {x(left), y(top), x(width), y(height)};
    }

    // The families asked for, in order: the name itself, its stand-in, the last resort.
    static QStringList families(std::string_view family);
    // The size to ask for of those families for `points` of the named face: `points`, but for a
    // face that has one size only.
    static double pointSize(std::string_view family, double points);

private:
    QFont font_;
    int baseWidth_ = 0;
    int baseHeight_ = 0;
};

} // namespace kvt
