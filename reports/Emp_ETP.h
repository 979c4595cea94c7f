#pragma once
// The ETP payment-summary window: one row per termination pay of a terminated employee in the
// chosen period, written as one PDF per row, printed through the preview, or e-mailed. When the
// command line names one employee (`ActionNumber`), no window opens: that employee's ETP
// payment summary is previewed and the termination summary written as a PDF file.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/ui/DialogFont.h"
#include "platform/ui/WindowBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace kvt {

class EtpList;

class EtpWindow : public WindowBase {
public:
    EtpWindow();
    ~EtpWindow() override;

    EtpList* list() const { return list_; }
    // The company's data could not all be read (the user has been told): the window must not open.
    bool dataFault() const { return dataFault_; }
    // Tags or untags the list's current row (the right mouse button on the list).
    void tagCurrentRow();

private:
    void buildMenu();
    QWidget* buildToolBar();
    QWidget* buildSelections();
    void setPeriod();
    void periodChosen();
    void selectionChosen();
    void dateDropped(bool start);
    void dateAccepted(bool start);
    void rebuild();
    bool stopOnDataFault();
    void showDates();
    void makePdfs();
    void print();
    void email();
    // An empty topic opens the help at its contents.
    void openHelp(std::string_view topic = {});

    DialogFont font_;
    std::int32_t latestPay_ = 0;
    int finYear_ = 0;  // LOC:FINYEAR
    bool dataFault_ = false;
    QComboBox* period_ = nullptr;
    QComboBox* selection_ = nullptr;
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
