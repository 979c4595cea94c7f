/*
 * Makes the two status icons of the payee list by painting them rather than loading files.
 * markIcon paints the same disc and mark at five sizes into one QIcon. The two public functions
 * differ only in the disc colour and whether the mark is a tick or a cross.
 */
#include "stp/StpListIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kvt {
namespace {

enum class Mark { Tick, Cross };

// A filled disc with a white mark, drawn at each size a list may ask for so that it stays
// sharp on scaled screens.
QPixmap drawMark(int size, const QColor& disc, Mark mark)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Every coordinate and pen width is a fraction of the size. For example, at 16 pixels the disc
    // outline is 16 / 16 = 1 pixel wide and the white mark about 2 pixels.
    const qreal s = size;
    p.setPen(QPen(disc.darker(130), s / 16.0));
    p.setBrush(disc);
    p.drawEllipse(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
    QPen pen(Qt::white, s * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (mark == Mark::Tick) {
        QPainterPath path;
        path.moveTo(s * 0.28, s * 0.52);
        path.lineTo(s * 0.44, s * 0.68);
        path.lineTo(s * 0.73, s * 0.35);
        p.drawPath(path);
    } else {
        p.drawLine(QPointF(s * 0.33, s * 0.33), QPointF(s * 0.67, s * 0.67));
        p.drawLine(QPointF(s * 0.67, s * 0.33), QPointF(s * 0.33, s * 0.67));
    }
    return pixmap;
}

QIcon markIcon(const QColor& disc, Mark mark)
{
    QIcon icon;
    // QIcon chooses among these pixmaps by the size a list asks for, so each size is painted
    // directly rather than scaled.
    for (int size : {16, 20, 24, 32, 48})
        icon.addPixmap(drawMark(size, disc, mark));
    return icon;
}

} // namespace

QIcon checkGreenIcon()
{
    return markIcon(QColor(0x2e, 0x9d, 0x3a), Mark::Tick);
}

QIcon checkRedIcon()
{
    return markIcon(QColor(0xd3, 0x2f, 0x2f), Mark::Cross);
}

} // namespace kvt
