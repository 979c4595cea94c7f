/*
 * Draws a report page's items with a QPainter and breaks texts into lines. reportFont builds the
 * QFont for a style with hinting and kerning off. TextWrapper measures with that font on a private
 * 1200-dpi image, so line breaks do not depend on the output device. paintPage scales layout units
 * to device pixels per axis, draws each item by its kind, and resolves each font once per call.
 */
#include "platform/report/PagePainter.h"

#include "platform/ui/DialogFont.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <map>
#include <tuple>

namespace kvt::report {

// The families and point size come from DialogFont for the style's family.
QFont reportFont(const FontStyle& style)
{
    QFont font;
    font.setFamilies(DialogFont::families(style.family));
    font.setPointSizeF(DialogFont::pointSize(style.family, style.points));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    // Positions are designed in the layout's unit: glyphs keep their outline widths at every
    // resolution, so a line measures the same on the screen, the printer and in a PDF.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// Measured at a fine resolution of its own, so that the lines break the same on every device.
struct TextWrapper::Measure {
    // 1200 dpi is 1200 / 0.0254 ≈ 47244.09 dots per metre, rounded to 47244 by the +0.5.
    static constexpr double kDpi = 1200;
    static QImage device()
    {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(static_cast<int>(kDpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(static_cast<int>(kDpi / 0.0254 + 0.5));
        return image;
    }
    // room turns the width into 1200-dpi pixels: 720 units at 144 units per inch is 5 inches, so
    // 6000 pixels. image is declared before metrics, so it exists when metrics is built on it.
    Measure(const FontStyle& style, double width, double unitsPerInch)
        : image(device()), metrics(reportFont(style), &image), room(width / unitsPerInch * kDpi)
    {
    }
    QImage image;
    QFontMetricsF metrics;
    double room;
};

// Built once, the metrics serve every text passed to lines(); wrappedLines builds one for a single
// text.
TextWrapper::TextWrapper(const FontStyle& style, double width, double unitsPerInch)
    : measure_(std::make_unique<Measure>(style, width, unitsPerInch))
{
}

TextWrapper::~TextWrapper() = default;

std::vector<std::string> TextWrapper::lines(const std::string& text) const
{
    // Compares the advance in 1200-dpi pixels with room.
    auto fits = [this](const QString& line) { return measure_->metrics.horizontalAdvance(line) <= measure_->room; };

    QString rest = QString::fromStdString(text);
    // Trailing blanks never force a break; an empty or all-blank text gives no lines.
    while (rest.endsWith(' '))
        rest.chop(1);
    std::vector<std::string> lines;
    while (!rest.isEmpty()) {
        if (fits(rest)) {
            lines.push_back(rest.toStdString());
            break;
        }
        // The longest head that fits and ends before a blank; else as many characters as fit.
        qsizetype cut = -1;
        // Heads only grow, so the loop stops at the first blank whose head no longer fits.
        // Example: "aa bb cc" where "aa bb" fits but the whole does not cuts at 5, giving "aa bb"
        // and leaving "cc".
        for (qsizetype blank = rest.indexOf(' '); blank > 0; blank = rest.indexOf(' ', blank + 1)) {
            if (!fits(rest.left(blank)))
                break;
            cut = blank;
        }
        // No blank gives a fitting head: a hard cut of as many characters as fit, at least one
        // even if that one overflows, so each pass shortens rest.
        if (cut <= 0) {
            cut = 1;
            while (cut < rest.size() && fits(rest.left(cut + 1)))
                ++cut;
        }
        lines.push_back(rest.left(cut).toStdString());
        rest = rest.mid(cut);
        // Blanks at the cut are dropped so the next line does not begin with one.
        while (rest.startsWith(' '))
            rest.remove(0, 1);
    }
    return lines;
}

std::vector<std::string> wrappedLines(const std::string& text, const FontStyle& style, double width,
                                      double unitsPerInch)
{
    return TextWrapper(style, width, unitsPerInch).lines(text);
}

void paintPage(QPainter& painter, const Layout& layout, const Page& page, double dpiX, double dpiY)
{
    // Per-axis scale from layout units to device pixels: 300 dpi over 100 units per inch gives 3.
    const double sx = dpiX / layout.unitsPerInch();
    const double sy = dpiY / layout.unitsPerInch();
    auto rect = [&](const PageItem& item) {
        return QRectF(item.x * sx, item.y * sy, item.width * sx, item.height * sy);
    };
    // A page uses a handful of faces; each is resolved once rather than once per text.
    std::map<std::tuple<std::string, double, bool, bool>, QFont> fonts;
    // Returns a reference into the map, which stays valid when later fonts are added.
    auto fontFor = [&fonts](const FontStyle& style) -> const QFont& {
        auto key = std::make_tuple(style.family, style.points, style.bold, style.italic);
        auto found = fonts.find(key);
        if (found == fonts.end())
            found = fonts.emplace(key, reportFont(style)).first;
        return found->second;
    };
    // save/restore leaves the painter's state as the caller had it.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PageItem& item : page.items) {
        switch (item.kind) {
        case ControlKind::Text:
        case ControlKind::Field:
        case ControlKind::PageNumber: {
            if (item.text.empty())
                break;
            painter.setFont(fontFor(item.font));
            painter.setPen(Qt::black);
            // Texts are not clipped to their box unless item.clip asks, and then only inside their
            // own save/restore.
            int flags = Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip;
            flags |= item.align == Align::Right    ? Qt::AlignRight
                     : item.align == Align::Centre ? Qt::AlignHCenter
                                                   : Qt::AlignLeft;
            // Fixed-width texts end in blanks, which would push right-aligned text to the left.
            QString text = QString::fromStdString(item.text);
            while (text.endsWith(' '))
                text.chop(1);
            if (item.clip) {
                painter.save();
                painter.setClipRect(rect(item));
                painter.drawText(rect(item), flags, text);
                painter.restore();
            } else {
                painter.drawText(rect(item), flags, text);
            }
            break;
        }
        case ControlKind::Box:
        case ControlKind::Line: {
            QPen pen(Qt::black);
            // At least one device pixel wide, so thin lines still show at low resolutions.
            pen.setWidthF(std::max(1.0, item.lineWidth * sx));
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            if (item.kind == ControlKind::Box)
                painter.drawRect(rect(item));
            else
                painter.drawLine(QPointF(item.x * sx, item.y * sy),
                                 QPointF((item.x + item.width) * sx, (item.y + item.height) * sy));
            break;
        }
        case ControlKind::Image: {
            // For images, item.text holds the file to load; one that cannot be loaded draws
            // nothing.
            QImage image(QString::fromStdString(item.text));
            if (!image.isNull())
                painter.drawImage(rect(item), image);
            break;
        }
        // A group draws nothing itself.
        case ControlKind::Group:
            break;
        }
    }
    painter.restore();
}

} // namespace kvt::report
