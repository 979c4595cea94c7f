/*
 * Paints the pictures the STP message windows use instead of loading image files. headerIcon maps
 * an exact icon name to one of the painting functions. drawn() runs that function on a transparent
 * pixmap whose painter is scaled from a 32 x 32 grid. The two button pictures are fixed at 32
 * pixels. The date-paid background is a vertical gradient made at whatever size its window has.
 */
#include "stp/StpMessagePictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <functional>

namespace kvt {
namespace {

// Every picture is drawn on a 32 x 32 grid and scaled to the size asked for.
QPixmap drawn(int size, const std::function<void(QPainter&)>& paint)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The painter is scaled so each painting function works in grid units. At size 48 the factor
    // is 48 / 32 = 1.5, so the calendar page's 26 unit width becomes 39 pixels.
    p.scale(size / 32.0, size / 32.0);
    paint(p);
    return picture;
}

void calendarPage(QPainter& p)
{
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(3, 5, 26, 24), 2, 2);
    p.setBrush(QColor(0x1d, 0x50, 0x83));
    // A dark top band, 7 units deep, over the upper part of the page.
    p.drawRect(QRectF(3, 5, 26, 7));
    p.setBrush(QColor(0x99, 0x99, 0x99));
    // Two small rounded bars at x 9 and 21 reach from y 2 to 8, above the page's top edge at 5.
    for (double x : {9.0, 21.0})
        p.drawRoundedRect(QRectF(x, 2, 2.5, 6), 1, 1);
    p.setPen(QPen(QColor(0xcc, 0xcc, 0xcc), 0.8));
    // Grid lines at y 16, 20, 24 and 28, and at x 8.5, 13.5, 18.5 and 23.5, divide the page below
    // the top band.
    for (double y = 16; y < 29; y += 4)
        p.drawLine(QPointF(5, y), QPointF(27, y));
    for (double x = 8.5; x < 27; x += 5)
        p.drawLine(QPointF(x, 13), QPointF(x, 28));
}

void warningSign(QPainter& p)
{
    QPolygonF triangle;
    triangle << QPointF(16, 2) << QPointF(30.5, 28.5) << QPointF(1.5, 28.5);
    p.setPen(QPen(QColor(0x8a, 0x5a, 0x00), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xf5, 0xc2, 0x18));
    p.drawPolygon(triangle);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    // A rounded bar and a dot below it, both 3.4 units wide and centred on x 16, inside the
    // triangle.
    p.drawRoundedRect(QRectF(14.3, 10, 3.4, 11), 1.5, 1.5);
    p.drawEllipse(QRectF(14.3, 22.5, 3.4, 3.4));
}

void propertySheet(QPainter& p)
{
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 1.2));
    p.setBrush(QColor(0xf4, 0xf4, 0xf4));
    p.drawRect(QRectF(5, 3, 22, 26));
    p.setPen(QPen(QColor(0x1d, 0x50, 0x83), 2));
    // Four rows, at y 9, 14, 19 and 24, each a dot followed by a line.
    for (double y = 9; y < 27; y += 5) {
        p.drawPoint(QPointF(9, y));
        p.drawLine(QPointF(12, y), QPointF(23, y));
    }
}

void redCross(QPainter& p)
{
    p.setPen(QPen(QColor(0xc8, 0x10, 0x10), 5.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(7, 7), QPointF(25, 25));
    p.drawLine(QPointF(25, 7), QPointF(7, 25));
}

void connection(QPainter& p)
{
    p.setPen(QPen(QColor(0x33, 0x33, 0x33), 1.2));
    p.setBrush(QColor(0x9e, 0xc9, 0xee));
    p.drawRect(QRectF(2, 4, 12, 9));
    p.drawRect(QRectF(18, 4, 12, 9));
    p.setBrush(QColor(0x66, 0x66, 0x66));
    p.drawRect(QRectF(6, 13, 4, 3));
    p.drawRect(QRectF(22, 13, 4, 3));
    p.setPen(QPen(QColor(0x1d, 0x50, 0x83), 2));
    p.drawLine(QPointF(8, 16), QPointF(8, 24));
    p.drawLine(QPointF(24, 16), QPointF(24, 24));
    p.drawLine(QPointF(4, 24), QPointF(28, 24));
    p.setBrush(QColor(0x1d, 0x50, 0x83));
    p.drawEllipse(QPointF(16, 24), 2.5, 2.5);
}

} // namespace

QPixmap headerIcon(std::string_view name, int size)
{
    // Names must match exactly, tilde, spaces and case included.
    if (name == "~Calendar 2 Blank_n.ico") return drawn(size, calendarPage);
    if (name == "~67.ico") return drawn(size, warningSign);
    if (name == "properties") return drawn(size, propertySheet);
    return {};
}

QIcon redCrossPicture()
{
    return QIcon(drawn(32, redCross));
}

QIcon connectionPicture()
{
    return QIcon(drawn(32, connection));
}

QPixmap datePaidBackground(QSize size)
{
    // expandedTo keeps the pixmap at least 1 x 1, so an empty size still gives a pixmap that can
    // be painted. No transparent fill is needed because the gradient covers the whole rectangle.
    QPixmap picture(size.expandedTo(QSize(1, 1)));
    QPainter p(&picture);
    QLinearGradient shade(0, 0, 0, picture.height());
    shade.setColorAt(0, QColor(0xf7, 0xfa, 0xfd));
    shade.setColorAt(1, QColor(0xd6, 0xe4, 0xf2));
    p.fillRect(picture.rect(), shade);
    return picture;
}

} // namespace kvt
