#pragma once
// The one paint path of every printed page: the preview, the printer and PDF files all get their
// pages from here, drawn with QPainter at the device's own resolution.
//
// Faces are asked for as the windows ask for them (DialogFont::families): the named Windows
// face first, then its stand-in of like metrics (Liberation Sans for Arial and MS Sans Serif),
// then DejaVu Sans, so any UTF-8 text has glyphs to print with.
#include "platform/report/Report.h"

#include <memory>

class QPainter;
class QFont;

namespace kvt::report {

QFont reportFont(const FontStyle& style);

// Paints one page with its top left corner at the painter's origin. dpiX and dpiY are the
// device's pixels per inch (a QPdfWriter's resolution, a printer's, a screen's).
// The lines a text takes in a control of the given width (in the layout's unit): broken between
// words, and within a word only when the word alone is wider than the control.
std::vector<std::string> wrappedLines(const std::string& text, const FontStyle& style, double width,
                                      double unitsPerInch);

// The same for many texts of one control: its face is resolved once, not once per text.
class TextWrapper {
public:
    TextWrapper(const FontStyle& style, double width, double unitsPerInch);
    ~TextWrapper();
    TextWrapper(const TextWrapper&) = delete;
    TextWrapper& operator=(const TextWrapper&) = delete;
    std::vector<std::string> lines(const std::string& text) const;

private:
    struct Measure;
    std::unique_ptr<Measure> measure_;
};

void paintPage(QPainter& painter, const Layout& layout, const Page& page, double dpiX, double dpiY);

} // namespace kvt::report
