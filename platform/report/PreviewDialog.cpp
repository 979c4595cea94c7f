#include "platform/report/PreviewDialog.h"

#include "platform/report/PagePainter.h"
#include "platform/report/Report.h"
#include "platform/report/ReportRun.h"
#include "platform/ui/ScreenFit.h"

#include <QAction>
#include <QLabel>
#include <QMoveEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace kvt::report {

// The page shown, painted at the zoom each time it is exposed; nothing of it is kept.
class PreviewDialog::PageView : public QWidget {
public:
    PageView(const PreviewDialog& dialog) : dialog_(dialog) {}

    void fit()
    {
        const Layout& layout = dialog_.report_.layout();
        const double scale = dialog_.zoom_ / layout.unitsPerInch();
        resize(static_cast<int>(layout.pageWidth() * logicalDpiX() * scale + 0.5),
               static_cast<int>(layout.pageHeight() * logicalDpiY() * scale + 0.5));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white);
        const Report& report = dialog_.report_;
        if (report.pageCount() == 0)
            return;
        paintPage(painter, report.layout(), report.pages()[static_cast<std::size_t>(dialog_.page_ - 1)],
                  logicalDpiX() * dialog_.zoom_, logicalDpiY() * dialog_.zoom_);
    }

private:
    const PreviewDialog& dialog_;
};

PreviewDialog::PreviewDialog(const Report& report, QPrinter& printer, QWidget* parent)
    : QDialog(parent), report_(report), printer_(printer)
{
    setWindowTitle(tr("Print Preview"));
    auto* bar = new QToolBar(this);
    pageBox_ = new QSpinBox(bar);
    pageBox_->setRange(1, std::max(1, report.pageCount()));
    pageBox_->setSuffix(QStringLiteral(" / %1").arg(report.pageCount()));
    // Print and Close first, so a narrow window never hides them behind the overflow.
    bar->addAction(tr("Print"), this, [this] { print(); });
    bar->addAction(tr("Close"), this, &QDialog::reject);
    bar->addSeparator();
    bar->addAction(tr("First page"), this, [this] { showPage(1); });
    bar->addAction(tr("Previous page"), this, [this] { showPage(page_ - 1); });
    bar->addWidget(pageBox_);
    bar->addAction(tr("Next page"), this, [this] { showPage(page_ + 1); });
    bar->addAction(tr("Last page"), this, [this] { showPage(report_.pageCount()); });
    bar->addSeparator();
    bar->addAction(tr("Zoom out"), this, [this] { setZoomFactor(zoom_ / 1.25); });
    bar->addAction(tr("Zoom in"), this, [this] { setZoomFactor(zoom_ * 1.25); });
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int page) { showPage(page); });

    view_ = new PageView(*this);
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setWidget(view_);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(bar);
    box->addWidget(scroll_);
    view_->fit();
    // A preview that is not maximised opens with a whole page width in view at its printed size,
    // and as much of its height as the screen holds.
    const QStyle* style = scroll_->style();
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
    const int frame = 2 * scroll_->frameWidth();
    resizeWithinScreen(*this, {view_->width() + frame + scrollBar,
                               bar->sizeHint().height() + view_->height() + frame + scrollBar});
}

void PreviewDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Once the window manager has framed it, the frame too lies on the screen.
    framePending_ = true;
    QTimer::singleShot(0, this, [this] { moveOntoScreen(*this); });
}

void PreviewDialog::moveEvent(QMoveEvent* event)
{
    QDialog::moveEvent(event);
    // Some window managers frame a window a moment after it shows, and move it into the frame:
    // the title bar then takes room the preview was given, which it is moved and sized out of.
    if (framePending_ && frameGeometry() != geometry()) {
        framePending_ = false;
        moveOntoScreen(*this);
    }
}

void PreviewDialog::setZoomFactor(double zoom)
{
    zoom_ = std::clamp(zoom, 0.1, 10.0);
    view_->fit();
}

void PreviewDialog::showPage(int page)
{
    page = std::clamp(page, 1, std::max(1, report_.pageCount()));
    if (page == page_)
        return;
    page_ = page;
    pageBox_->setValue(page);
    view_->update();
}

void PreviewDialog::print()
{
    QPrintDialog ask(&printer_, this);
    if (ask.exec() != QDialog::Accepted)
        return;
    printPages(report_, printer_);
    accept();
}

} // namespace kvt::report
