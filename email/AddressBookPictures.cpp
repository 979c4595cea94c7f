/*
 * Paints the address-book icons with QPainter instead of loading picture files. addressBookIcon
 * matches a file name to one of six painting functions, and drawn runs the chosen function once
 * per pixmap size and gathers the pixmaps into one QIcon. Each painting function draws on a
 * 32-unit grid and never sizes itself. addressBook and contactCard share person for the figure
 * they show.
 */
#include "email/AddressBookPictures.h"

#include <QPainter>
#include <QPixmap>

#include <functional>

namespace kvt {
namespace {

const QColor kInk(0x33, 0x33, 0x33);
const QColor kBlue(0x1d, 0x50, 0x83);

// Drawn on a 32 x 32 grid, at two sizes so buttons and the title bar both get a sharp picture.
QIcon drawn(const std::function<void(QPainter&)>& paint)
{
    QIcon icon;
    // At 16 pixels the scale is 0.5, so a grid point such as (24, 24) lands on pixel (12, 12). At
    // 32 pixels the grid maps one to one.
    for (int size : {16, 32}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        // A new painter for each pixmap starts with a fresh transform, so pencil's translate and
        // rotate never carry into the next size.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(size / 32.0, size / 32.0);
        paint(p);
        icon.addPixmap(picture);
    }
    return icon;
}

// The head is a circle of radius 3.5*scale centred 5*scale above `at`. The shoulders are the upper
// half of a 12*scale circle whose top edge sits at `at`. With scale 1 at (17.5, 15), the head is
// centred at (17.5, 10).
void person(QPainter& p, QPointF at, double scale)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(at + QPointF(0, -5 * scale), 3.5 * scale, 3.5 * scale);
    // drawChord takes angles in sixteenths of a degree, so a start of 0 and a span of 180*16 give
    // the upper half circle.
    p.drawChord(QRectF(at.x() - 6 * scale, at.y(), 12 * scale, 12 * scale), 0, 180 * 16);
}

void addressBook(QPainter& p)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(0xf2, 0xc1, 0x4e));
    p.drawRoundedRect(QRectF(6, 2, 22, 28), 2, 2);
    p.setBrush(QColor(0xfa, 0xfa, 0xfa));
    p.drawRect(QRectF(10, 6, 15, 20));
    p.setBrush(kInk);
    // These are four small dark tabs along the left edge of the cover, centred on the listed y
    // values.
    for (double y : {7.0, 13.0, 19.0, 25.0})
        p.drawRect(QRectF(4, y - 1, 4, 2));
    person(p, QPointF(17.5, 15), 1.0);
}

void contactCard(QPainter& p)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(0xfa, 0xfa, 0xfa));
    p.drawRoundedRect(QRectF(2, 6, 28, 20), 2, 2);
    person(p, QPointF(10, 16), 0.9);
    p.setPen(QPen(QColor(0x88, 0x88, 0x88), 2));
    for (double y : {12.0, 16.0, 20.0})
        p.drawLine(QPointF(17, y), QPointF(27, y));
}

void pencil(QPainter& p)
{
    // The pencil is drawn upright about the origin, and this turns it 45 degrees about the grid's
    // centre (16, 16).
    p.translate(16, 16);
    p.rotate(45);
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(0xf5, 0xc2, 0x18));
    p.drawRect(QRectF(-4, -14, 8, 20));
    p.setBrush(QColor(0xe8, 0xc8, 0x9a));
    p.drawPolygon(QPolygonF({QPointF(-4, 6), QPointF(4, 6), QPointF(0, 13)}));
    p.setBrush(QColor(0xd9, 0x6b, 0x6b));
    p.drawRect(QRectF(-4, -16, 8, 3));
}

void redCross(QPainter& p)
{
    p.setPen(QPen(QColor(0xc8, 0x10, 0x10), 5.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8, 8), QPointF(24, 24));
    p.drawLine(QPointF(24, 8), QPointF(8, 24));
}

void tick(QPainter& p)
{
    p.setPen(QPen(QColor(0x1e, 0x8c, 0x2e), 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(6, 17), QPointF(13, 24), QPointF(26, 8)}));
}

void plus(QPainter& p)
{
    p.setPen(QPen(QColor(0x1e, 0x8c, 0x2e), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(16, 6), QPointF(16, 26));
    p.drawLine(QPointF(6, 16), QPointF(26, 16));
}

} // namespace

QIcon addressBookIcon(std::string_view name)
{
    // The names are compared exactly and by case, so "3.ICO" matches but "3.ico" falls through to
    // the empty icon.
    if (name == "csoOffice2.ico") return drawn(addressBook);
    if (name == "3.ICO") return drawn(contactCard);
    if (name == "77.ico") return drawn(pencil);
    if (name == "2.ico") return drawn(redCross);
    if (name == "67.ico") return drawn(tick);
    if (name == "NewOrder.ico") return drawn(plus);
    return {};
}

} // namespace kvt
