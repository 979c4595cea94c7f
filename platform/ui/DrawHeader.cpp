/*
 * Renders the header band once into a kept image and lets paintEvent copy that image to the
 * screen. draw() fills the background, shades the bar, places the icon and draws the text, with
 * the shadow before the text. After the first draw(), resizeEvent draws again at the new size;
 * before it, paintEvent only fills with the background colour.
 */
#include "platform/ui/DrawHeader.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>

namespace kvt {
namespace {

constexpr int kShadowOffset = 2;

} // namespace

QColor DrawHeader::colorFromBgr(int bbggrr)
{
    // Red sits in the low byte: 0x83501D gives red 0x1D, green 0x50 and blue 0x83.
    return QColor(bbggrr & 0xFF, (bbggrr >> 8) & 0xFF, (bbggrr >> 16) & 0xFF);
}

DrawHeader::DrawHeader(QWidget* parent) : QWidget(parent)
{
    // paintEvent always covers the widget itself, with the picture or a background fill, so Qt
    // need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QFont DrawHeader::textFont() const
{
    if (settings_.textFont)
        return *settings_.textFont;
    QFont f = font();
    f.setBold(true);
    f.setPointSize(14);
    return f;
}

void DrawHeader::draw()
{
    // A widget with no width or height still gets a 1x1 picture.
    const QSize area = size().expandedTo(QSize(1, 1));
    picture_ = QImage(area, QImage::Format_RGB32);
    const QColor background = colorFromBgr(settings_.backgroundColor);
    picture_.fill(background);

    QPainter p(&picture_);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);

    // A bar taller than the band is cut to the band's height; a negative height draws no bar.
    const int barHeight = std::clamp(settings_.barHeight, 0, area.height());
    if (barHeight > 0) {
        const QRect bar(0, area.height() - barHeight, area.width(), barHeight);
        const QColor start = colorFromBgr(settings_.barStartColor);
        const QColor end = settings_.barEndColor < 0 ? background : colorFromBgr(settings_.barEndColor);
        QLinearGradient shade = settings_.shadeType == 0
                                    ? QLinearGradient(bar.topLeft(), bar.topRight())
                                    : QLinearGradient(bar.topLeft(), bar.bottomLeft());
        shade.setColorAt(0, start);
        shade.setColorAt(1, end);
        p.fillRect(bar, shade);
    }

    if (!settings_.icon.isNull() && settings_.iconSize > 0)
        p.drawPixmap(QRect(settings_.iconX, settings_.iconY, settings_.iconSize, settings_.iconSize),
                     settings_.icon);

    if (!text_.isEmpty()) {
        p.setFont(textFont());
        // The text is centred in the part above the bar; a textX beyond the width leaves it zero
        // width.
        const QRect textArea(settings_.textX, 0, std::max(0, area.width() - settings_.textX),
                             area.height() - barHeight);
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        if (settings_.autoShadow) {
            p.setPen(colorFromBgr(settings_.shadowColor));
            // The shadow is drawn first, 2 pixels right and down, so the text covers it.
            p.drawText(textArea.translated(kShadowOffset, kShadowOffset), flags, text_);
        }
        p.setPen(colorFromBgr(settings_.textColor));
        p.drawText(textArea, flags, text_);
    }
    p.end();
    drawn_ = true;
    update();
}

void DrawHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (drawn_)
        p.drawImage(0, 0, picture_);
    else
        p.fillRect(rect(), colorFromBgr(settings_.backgroundColor));
}

void DrawHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Before the first draw() the band stays empty at any size.
    if (drawn_)
        draw();
}

} // namespace kvt
