/*
 * Builds the progress window's grid of labels, bar and Cancel button, and turns posted user events
 * into calls to the handlers the caller has set. The first show posts the start event once, so the
 * start handler runs from the event loop after the window is up; each later file is run by a
 * posted next-file event in the same way. show() only sets the texts and the bar's value.
 */
#include "filemanager/FileManagerProgress.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace kvt {

namespace {

// The label is owned by `parent`, and its object name lets it be found by that name.
QLabel* label(QWidget* parent, const char* name, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

} // namespace

FileManagerProgress::FileManagerProgress() : WindowBase("RuntimeFileManager")
{
    setWindowTitle("Progress...");
    auto* grid = new QGridLayout(this);
    grid->addWidget(label(this, "?STR10", "Current File :"), 0, 0);
    grid->addWidget(currentFile_ = label(this, "?CURRENTFILE"), 0, 1, 1, 2);
    grid->addWidget(label(this, "?STR5", "Action :"), 1, 0);
    grid->addWidget(currentAction_ = label(this, "?CURRENTACTION"), 1, 1, 1, 2);
    grid->addWidget(label(this, "?STR6", "Progress :"), 2, 0);
    progress_ = new QProgressBar(this);
    progress_->setObjectName("?PROGRESS");
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);
    grid->addWidget(progress_, 2, 1);
    grid->addWidget(progressText_ = label(this, "?PROGRESS:2"), 2, 2);
    grid->addWidget(label(this, "?STR20", "Files Left "), 3, 0);
    grid->addWidget(filesLeft_ = label(this, "?FILESLEFT"), 3, 1);
    auto* cancel = new QPushButton("&Cancel", this);
    cancel->setObjectName("?CANCEL");
    grid->addWidget(cancel, 4, 2);
    // A click before a cancel handler is set does nothing.
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (cancel_) cancel_();
    });
    currentFile_->setMinimumWidth(260);
}

void FileManagerProgress::show(const std::string& currentFile, const std::string& step, int progress, int filesLeft)
{
    currentFile_->setText(QString::fromStdString(currentFile));
    currentAction_->setText(QString::fromStdString(step));
    progress_->setValue(progress);
    // Padded to four characters (7 gives "   7"), so the text keeps its width as the value grows
    // to 100.
    progressText_->setText(QString::number(progress).rightJustified(4, ' '));
    filesLeft_->setText(QString::number(filesLeft).rightJustified(3, ' '));
}

void FileManagerProgress::showEvent(QShowEvent* event)
{
    WindowBase::showEvent(event);
    // showEvent runs again each time the window is shown after being hidden; the flag limits the
    // start handler to one call.
    if (startPosted_) return;
    startPosted_ = true;
    postUserEvent(kStartEvent);
}

void FileManagerProgress::userEvent(int id)
{
    if (id == kStartEvent) {
        if (start_) start_();
        return;
    }
    if (id == kNextFileEvent) {
        if (next_) next_();
        return;
    }
    // Any other id goes to the base window.
    WindowBase::userEvent(id);
}

} // namespace kvt
