/*
 * Draws the program's own pictures in code rather than loading them from files. programIcon
 * matches a name exactly to one drawing routine, and drawnIcon renders that routine once per icon
 * size. buildingDataPicture paints a fixed wait banner. BuildingDataWindow puts the banner in a
 * window of its own, centres it with placeBuildingData, paints it at once, and closes it when the
 * object is destroyed.
 */
#include "platform/ui/ProgramPictures.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include <functional>
#include <string>

namespace kvt {
namespace {

using Drawing = std::function<void(QPainter&, qreal)>;

// Each size is painted separately rather than scaled from one large pixmap, so the 16-pixel icon
// keeps strokes sized for 16 pixels; QIcon then picks the pixmap closest to the size it is asked
// for.
QIcon drawnIcon(const Drawing& draw)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, size);
        // Painting must end before the pixmap is copied into the icon.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// A sheet of paper with a folded corner, the base of the document pictures.
void page(QPainter& p, qreal s)
{
    // Every coordinate is a fraction of the side s: at s = 16 the sheet spans x 2.88 to 13.12, and
    // its top right corner is cut off diagonally to form the fold.
    QPainterPath sheet;
    sheet.moveTo(s * 0.18, s * 0.06);
    sheet.lineTo(s * 0.62, s * 0.06);
    sheet.lineTo(s * 0.82, s * 0.26);
    sheet.lineTo(s * 0.82, s * 0.94);
    sheet.lineTo(s * 0.18, s * 0.94);
    sheet.closeSubpath();
    p.setPen(QPen(QColor(0x55, 0x5b, 0x66), s / 24.0));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    // These two lines draw the fold's crease, which closes the triangle cut from the outline.
    p.drawLine(QPointF(s * 0.62, s * 0.06), QPointF(s * 0.62, s * 0.26));
    p.drawLine(QPointF(s * 0.62, s * 0.26), QPointF(s * 0.82, s * 0.26));
}

void letters(QPainter& p, const QRectF& box, const QString& text, const QColor& colour, bool bold = true)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(bold);
    // The text is 80% of the box height but never below 4 pixels: the PDF band at s = 16 is 4.8
    // high, which gives 3.84, truncated to 3 and raised to 4.
    font.setPixelSize(std::max(4, static_cast<int>(box.height() * 0.8)));
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

void payment(QPainter& p, qreal s)
{
    page(p, s);
    p.setPen(QPen(QColor(0xa0, 0xa8, 0xb4), s / 20.0));
    for (qreal y : {0.36, 0.48})
        p.drawLine(QPointF(s * 0.28, s * y), QPointF(s * 0.56, s * y));
    // Drawn after the grey lines, so the sign sits on the lower half of the page below them.
    letters(p, QRectF(s * 0.26, s * 0.52, s * 0.48, s * 0.38), QStringLiteral("$"), QColor(0x1f, 0x7a, 0x3a));
}

void pdf(QPainter& p, qreal s)
{
    page(p, s);
    // The band has no outline and starts left of the sheet (0.08 against 0.18), so it juts out
    // over the page's left edge.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc6, 0x28, 0x28));
    p.drawRect(QRectF(s * 0.08, s * 0.52, s * 0.7, s * 0.3));
    letters(p, QRectF(s * 0.08, s * 0.52, s * 0.7, s * 0.3), QStringLiteral("PDF"), Qt::white);
}

void printer(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(0x44, 0x4a, 0x55), s / 24.0));
    p.setBrush(Qt::white);
    // Shapes are drawn in order and later ones cover earlier ones, so the paper coming out at the
    // bottom is painted over the printer's body.
    p.drawRect(QRectF(s * 0.28, s * 0.08, s * 0.44, s * 0.3));
    p.setBrush(QColor(0x8a, 0x93, 0xa0));
    p.drawRoundedRect(QRectF(s * 0.1, s * 0.36, s * 0.8, s * 0.36), s * 0.06, s * 0.06);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(s * 0.28, s * 0.6, s * 0.44, s * 0.32));
    p.setBrush(QColor(0x3c, 0xb0, 0x4a));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(s * 0.74, s * 0.44, s * 0.08, s * 0.08));
}

void envelope(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(0x3a, 0x5a, 0x8c), s / 20.0));
    p.setBrush(QColor(0xf4, 0xf1, 0xe6));
    const QRectF body(s * 0.08, s * 0.22, s * 0.84, s * 0.56);
    p.drawRect(body);
    QPainterPath flap;
    flap.moveTo(body.topLeft());
    // The flap's point sits at 58% of the body's height, below its middle.
    flap.lineTo(body.center().x(), body.top() + body.height() * 0.58);
    flap.lineTo(body.topRight());
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
}

void question(QPainter& p, qreal s)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1e, 0x64, 0xb4));
    p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
    letters(p, QRectF(s * 0.06, s * 0.14, s * 0.88, s * 0.72), QStringLiteral("?"), Qt::white);
}

void door(QPainter& p, qreal s)
{
    p.setPen(QPen(QColor(0x5a, 0x3c, 0x1e), s / 20.0));
    p.setBrush(QColor(0xb4, 0x78, 0x3c));
    p.drawRect(QRectF(s * 0.24, s * 0.08, s * 0.52, s * 0.84));
    p.setBrush(QColor(0xf0, 0xd0, 0x50));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(s * 0.6, s * 0.48, s * 0.09, s * 0.09));
}

void tickBox(QPainter& p, qreal s, bool ticked)
{
    p.setPen(QPen(QColor(0x50, 0x58, 0x64), s / 16.0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(s * 0.12, s * 0.12, s * 0.76, s * 0.76), s * 0.1, s * 0.1);
    // An unticked box is just the empty rounded square.
    if (!ticked)
        return;
    QPainterPath tick;
    tick.moveTo(s * 0.26, s * 0.5);
    tick.lineTo(s * 0.43, s * 0.68);
    tick.lineTo(s * 0.76, s * 0.3);
    p.setPen(QPen(QColor(0x1f, 0x8a, 0x3a), s * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

} // namespace

// Names are compared exactly, case included ("PDF.ICO" but "INB.ico"), and any other name returns
// a null QIcon.
QIcon programIcon(std::string_view name)
{
    const std::string n(name);
    if (n == "INB.ico") return drawnIcon(payment);
    if (n == "PDF.ICO") return drawnIcon(pdf);
    if (n == "Print") return drawnIcon(printer);
    if (n == "Email") return drawnIcon(envelope);
    if (n == "Help") return drawnIcon(question);
    if (n == "Close") return drawnIcon(door);
    if (n == "~CheckOn.ico") return drawnIcon([](QPainter& p, qreal s) { tickBox(p, s, true); });
    if (n == "~CheckOff.ico") return drawnIcon([](QPainter& p, qreal s) { tickBox(p, s, false); });
    return {};
}

// A fixed 360 by 120 picture; the gradient fills every pixel, so the pixmap needs no clearing
// first.
QPixmap buildingDataPicture()
{
    const int width = 360, height = 120;
    QPixmap pixmap(width, height);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0x1d, 0x50, 0x83));
    sky.setColorAt(1, QColor(0x0f, 0x2c, 0x4a));
    p.fillRect(pixmap.rect(), sky);
    // A stack of pages being filled, one bar per page.
    for (int i = 0; i < 3; ++i) {
        // Each sheet is shifted 10 pixels right and down and covers the one before. Odd-numbered
        // lines end 12 pixels short, so the lines look like uneven text.
        const QRectF sheet(24 + i * 10, 22 + i * 10, 56, 72);
        p.setPen(QPen(QColor(0x9a, 0xb4, 0xd0), 1.5));
        p.setBrush(QColor(0xfa, 0xfa, 0xf6));
        p.drawRect(sheet);
        p.setPen(QPen(QColor(0x7a, 0x86, 0x96), 3));
        for (int line = 0; line < 4; ++line)
            p.drawLine(QPointF(sheet.left() + 8, sheet.top() + 14 + line * 13),
                       QPointF(sheet.right() - 8 - (line % 2) * 12, sheet.top() + 14 + line * 13));
    }
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(24);
    p.setFont(font);
    p.setPen(Qt::white);
    // The text starts at x 110, clear of the stack, whose last sheet ends at 24 + 20 + 56 = 100.
    p.drawText(QRectF(110, 26, width - 120, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Building Data"));
    font.setBold(false);
    font.setPixelSize(14);
    p.setFont(font);
    p.setPen(QColor(0xd8, 0xe4, 0xf0));
    p.drawText(QRectF(110, 62, width - 120, 24), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Please wait..."));
    p.end();
    return pixmap;
}

// Centres by moving the window's own centre onto the area's centre. Without `over`, the primary
// screen is used. With no screen at all, the area stays invalid and the window is not moved.
void placeBuildingData(QWidget& window, const QWidget* over)
{
    // A window not yet shown has no place of its own: the picture then stands where the
    // launcher's stood, in the middle of the screen.
    QRect area;
    if (over && over->isVisible())
        area = over->frameGeometry();
    else if (QScreen* screen = over ? over->screen() : QApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isValid())
        window.move(area.center() - window.rect().center());
}

BuildingDataWindow::BuildingDataWindow(QWidget* over, std::string_view title)
{
    // Without a QApplication (no GUI), no window is made; window_ stays null and the destructor
    // does nothing.
    if (!QApplication::instance() || !qobject_cast<QApplication*>(QApplication::instance()))
        return;
    const bool titled = !title.empty();
    // With no title, the window has no frame, so no empty title bar shows.
    window_ = std::make_unique<QWidget>(over, titled ? Qt::Dialog : Qt::Dialog | Qt::FramelessWindowHint);
    window_->setObjectName(QStringLiteral("P1$BUILDWINDOW"));
    window_->setWindowTitle(QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())));
    // The layout and label are children of window_, so they go when it is deleted.
    auto* layout = new QVBoxLayout(window_.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* image = new QLabel(window_.get());
    image->setObjectName(QStringLiteral("?IMAGE1"));
    image->setPixmap(buildingDataPicture());
    layout->addWidget(image);
    // Sizing to the picture must come first: placeBuildingData centres the window using rect().
    window_->adjustSize();
    placeBuildingData(*window_, over);
    window_->show();
    // The work that follows holds the event loop; paint now rather than when it ends.
    window_->repaint();
}

BuildingDataWindow::~BuildingDataWindow()
{
    // Closed, then deleted by window_ itself.
    if (window_)
        window_->close();
}

} // namespace kvt
