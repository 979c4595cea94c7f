#include "app/LauncherWindow.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QLabel>
#include <QVBoxLayout>

#include "platform/ui/ProgramPictures.h"

namespace kvt {

LauncherWindow::LauncherWindow() : WindowBase("Dispatch_CommandLine")
{
    setWindowFlag(Qt::FramelessWindowHint);
    image_ = new QLabel(this);
    image_->setObjectName(QStringLiteral("?IMAGE1"));
    // The job's own building-data windows show the same picture in the same place, so a job that
    // gathers its data after this window closes still shows one picture.
    image_->setPixmap(buildingDataPicture());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(image_);
    adjustSize();
    placeBuildingData(*this);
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
