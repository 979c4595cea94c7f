#pragma once
// The window that explains that STP needs the company in date-paid mode and offers to convert
// it. Its answer goes back through EmployeeSelection: "YES" once the company has been converted,
// untouched otherwise (the launcher sets "NO" before it opens the window).
#include "platform/ui/DialogFont.h"
#include "platform/ui/WindowBase.h"

class QLabel;
class QPushButton;

namespace kvt {

class StpMustBeInDatePaidWindow : public WindowBase {
public:
    static const char* const kExplanation;
    static constexpr const char* kStarted = "The process has started, this screen will close when it has completed.";

    StpMustBeInDatePaidWindow();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void changeToDatePaid();

    DialogFont font_;
    QLabel* background_;
    QLabel* explanation_;
    QPushButton* change_;
    QPushButton* close_;
};

void StpMustBeInDatePaid();

} // namespace kvt
