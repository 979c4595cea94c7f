/*
 * Builds the STP message windows that carry a drawn header. The constructor fixes the window size
 * and places the header widget across the top. Text boxes and buttons are added through the
 * protected helpers, and the header picture is drawn on the first show. Every size and position
 * goes through font_.rect or font_.size, so the layout is given in dialog units of the window's
 * font rather than in pixels.
 */
#include "stp/StpHeaderWindow.h"

#include "stp/StpMessagePictures.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace kvt {

StpHeaderWindow::StpHeaderWindow(std::string procedureName, int width, int height)
    : WindowBase(std::move(procedureName)), font_("Segoe UI", 9)
{
    setFont(font_.font());
    setWindowTitle(QString());
    setFixedSize(font_.size(width, height));
    // The header is only created here; showEvent draws it the first time the window is shown.
    header_ = new DrawHeader(this);
    header_->setObjectName(QStringLiteral("?DRAWHEADERIMAGE"));
    header_->setGeometry(font_.rect(0, 0, width, kHeaderHeight));
}

DrawHeader::Settings StpHeaderWindow::standardHeader(const char* iconName)
{
    DrawHeader::Settings s;
    s.textX = 75;
    s.autoShadow = true;
    s.shadowColor = 0xA9A9A9;
    s.iconName = iconName;
    s.iconSize = 32;
    s.iconX = 12;
    s.iconY = 12;
    // The picture is painted from the icon name at the 32 pixel size; a name headerIcon does not
    // know gives an empty pixmap.
    s.icon = headerIcon(iconName, s.iconSize);
    s.barStartColor = 0x83501D;
    s.barEndColor = -1;
    s.barHeight = 5;
    s.shadeType = 0;
    return s;
}

QPlainTextEdit* StpHeaderWindow::addTextBox(const char* name, const std::string& text, int x, int y, int width,
                                            int height)
{
    auto* box = new QPlainTextEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    QString shown = QString::fromStdString(text);
    // Each CR LF pair becomes a single LF, so every line end shows as exactly one break in the
    // box.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box->setPlainText(shown);
    box->setReadOnly(true);
    box->setGeometry(font_.rect(x, y, width, height));
    return box;
}

QPushButton* StpHeaderWindow::addButton(const char* name, const char* text, int x, int y, int width, int height)
{
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(font_.rect(x, y, width, height));
    return button;
}

void StpHeaderWindow::showEvent(QShowEvent* event)
{
    WindowBase::showEvent(event);
    // drawn() keeps a later show, after the window was hidden, from drawing the header a second
    // time.
    if (!header_->drawn()) header_->draw();
}

} // namespace kvt
