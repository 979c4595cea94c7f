#pragma once
// The ETP payment-summary window: one row per termination pay of a terminated employee in the
// chosen period, written as one PDF per row, printed through the preview, or e-mailed. When the
// command line names one employee (`ActionNumber`), no window opens: that employee's ETP
// payment summary is previewed and the termination summary written as a PDF file.
#include <cstdint>
#include <functional>
#include <string_view>

#include "reports/QdListWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace kvt {

class EtpList;

class EtpWindow : public QdListWindow {
public:
    EtpWindow();
    ~EtpWindow() override;

    EtpList* list() const { return list_; }

private:
    QWidget* buildToolBar();
    QWidget* buildSelections();
    void setPeriod();
    void periodChosen() override;
    void dateDropped(bool start);
    void dateAccepted(bool start);
    void rebuild() override;
    void showDates() override;
    void makePdfs() override;
    void print() override;
    void email();

    std::int32_t latestPay_ = 0;
    int finYear_ = 0;  // LOC:FINYEAR
    QLabel* from_ = nullptr;
    QLabel* to_ = nullptr;
    QWidget* startGroup_ = nullptr;
    QWidget* endGroup_ = nullptr;
    QLineEdit* startDate_ = nullptr;
    QLineEdit* endDate_ = nullptr;
    EtpList* list_ = nullptr;
};

// The job.
void Emp_ETP();

// What the Email button runs once the employees to mail are listed; the e-mail window lives with
// the mail code, which this folder does not reach, so the program hands it over. Without it the
// button says e-mail is not available.
void setEtpEmailer(std::function<void()> emailer);

} // namespace kvt
