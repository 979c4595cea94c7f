#pragma once
// The progress window every report shows while it reads its records: a thermometer, a user
// text, the percentage text and Cancel. It carries the report's procedure name; Cancel and a
// close of the window end the report as cancelled.
#include "platform/ui/WindowBase.h"

#include <functional>
#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace kvt::report {

class ProgressWindow : public WindowBase {
public:
    explicit ProgressWindow(std::string procedureName, std::string title = "Progress...");

    // 0 to 100.
    void setPercent(int percent);
    int percent() const { return percent_; }
    void setUserString(const std::string& text);
    // Called once the window is up and whatever its opening posted (a script's first look at
    // it included) has had its turn.
    void setStartHandler(std::function<void()> handler) { start_ = std::move(handler); }

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    QProgressBar* thermometer_;
    QLabel* userString_;
    QLabel* pctText_;
    QPushButton* cancel_;
    int percent_ = -1;
    std::function<void()> start_;
    bool startPosted_ = false;
};

} // namespace kvt::report
