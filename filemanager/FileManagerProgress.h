#pragma once
// The data-file manager's progress window: the current file, the current step, a progress bar
// with its number, the files left and Cancel. The work runs one file per posted event, so the
// window stays live and Cancel is seen between files; a script's next action waits until the
// window has closed.
#include <functional>
#include <string>

#include "platform/ui/WindowBase.h"

class QLabel;
class QProgressBar;

namespace kvt {

class FileManagerProgress : public WindowBase {
public:
    FileManagerProgress();

    void show(const std::string& currentFile, const std::string& step, int progress, int filesLeft);
    // Called once the window is up.
    void setStartHandler(std::function<void()> handler) { start_ = std::move(handler); }
    void setNextFileHandler(std::function<void()> handler) { next_ = std::move(handler); }
    void setCancelHandler(std::function<void()> handler) { cancel_ = std::move(handler); }
    // Runs the next-file handler once the current handler has returned.
    void postNextFile() { postUserEvent(kNextFileEvent); }

    static constexpr int kStartEvent = 2000;
    static constexpr int kNextFileEvent = 2001;

protected:
    void showEvent(QShowEvent* event) override;
    void userEvent(int id) override;

private:
    QLabel* currentFile_;
    QLabel* currentAction_;
    QProgressBar* progress_;
    QLabel* progressText_;
    QLabel* filesLeft_;
    std::function<void()> start_, next_, cancel_;
    bool startPosted_ = false;
};

} // namespace kvt
