/*
 * Builds the fixed-size progress window from dialog units and starts the report's work once the
 * window is shown. setPercent and setUserString update the thermometer and the two texts.
 * showEvent posts a private low-priority event on the first show only. event() passes that event
 * to the start handler, so the handler runs after whatever opening the window posted.
 */
#include "platform/report/ProgressWindow.h"

#include "platform/ui/DialogFont.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace kvt::report {
namespace {
// An event type of its own, registered once, so that event() can tell the start signal apart from
// every other event.
const QEvent::Type kStartEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
} // namespace

ProgressWindow::ProgressWindow(std::string procedureName, std::string title)
    : WindowBase(std::move(procedureName))
{
    setWindowTitle(QString::fromStdString(title));
    // A script's action for a control of the window below waits until the report has ended.
    setProperty("kvtAtWork", true);
    const DialogFont units("MS Sans Serif", 8);
    setFont(units.font());
    setFixedSize(units.size(142, 59));

    thermometer_ = new QProgressBar(this);
    thermometer_->setObjectName("?PROGRESS:THERMOMETER");
    thermometer_->setRange(0, 100);
    thermometer_->setValue(0);
    thermometer_->setTextVisible(false);
    thermometer_->setGeometry(units.rect(15, 15, 111, 12));

    userString_ = new QLabel(this);
    userString_->setObjectName("?PROGRESS:USERSTRING");
    userString_->setAlignment(Qt::AlignCenter);
    userString_->setGeometry(units.rect(0, 3, 141, 10));

    pctText_ = new QLabel(this);
    pctText_->setObjectName("?PROGRESS:PCTTEXT");
    pctText_->setAlignment(Qt::AlignCenter);
    pctText_->setGeometry(units.rect(0, 30, 141, 10));

    cancel_ = new QPushButton("Cancel", this);
    cancel_->setObjectName("?PROGRESS:CANCEL");
    cancel_->setGeometry(units.rect(45, 42, 50, 15));
    connect(cancel_, &QPushButton::clicked, this, [this] { closeWindow(Result::Cancelled); });
    setPercent(0);
}

void ProgressWindow::setPercent(int percent)
{
    percent = std::clamp(percent, 0, 100);
    // Clamped first, so 150 shows as 100; percent_ starts at -1, so the call from the constructor
    // still sets the texts to 0%.
    if (percent == percent_)
        return;
    percent_ = percent;
    thermometer_->setValue(percent);
    pctText_->setText(QString::number(percent) + "% Completed");
}

void ProgressWindow::setUserString(const std::string& text)
{
    userString_->setText(QString::fromStdString(text));
}

} // namespace kvt::report

namespace kvt::report {

void ProgressWindow::showEvent(QShowEvent* event)
{
    WindowBase::showEvent(event);
    // A later show, after a hide, does not start the work a second time.
    if (startPosted_)
        return;
    startPosted_ = true;
    // Low priority, and posted after the window reported itself open: what that report set off
    // comes first.
    QCoreApplication::postEvent(this, new QEvent(kStartEvent), Qt::LowEventPriority);
}

bool ProgressWindow::event(QEvent* event)
{
    if (event->type() != kStartEvent)
        return WindowBase::event(event);
    // The start event counts as handled even when no handler is set.
    if (start_)
        start_();
    return true;
}

} // namespace kvt::report
