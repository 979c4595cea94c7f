#include "app/LauncherWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

namespace kvt {

namespace {

// "BuildingData.JPG": a banner of our own, drawn rather than shipped.
QPixmap buildingDataPicture()
{
    QPixmap picture(360, 120);
    QPainter p(&picture);
    QLinearGradient fill(0, 0, 0, 120);
    fill.setColorAt(0, QColor(0x1f, 0x4e, 0x79));
    fill.setColorAt(1, QColor(0x5b, 0x9b, 0xd5));
    p.fillRect(picture.rect(), fill);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPointSize(16);
    font.setBold(true);
    p.setFont(font);
    p.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Building data..."));
    return picture;
}

} // namespace

LauncherWindow::LauncherWindow() : WindowBase("Dispatch_CommandLine")
{
    setWindowFlag(Qt::FramelessWindowHint);
    image_ = new QLabel(this);
    image_->setObjectName(QStringLiteral("?IMAGE1"));
    image_->setPixmap(buildingDataPicture());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(image_);
}

void LauncherWindow::display()
{
    show();
    // Painted in a turn of an inner event loop: the window never waits for the user, and a
    // scripted run must not take it for one that does (its actions belong to the job's window).
    QEventLoop paint;
    QTimer::singleShot(0, &paint, &QEventLoop::quit);
    paint.exec();
}

} // namespace kvt
