#pragma once
// The payment-summary window: one row per payment summary of the chosen financial years, the
// period and employee selections, tagging of single rows in the Custom selection, and the forms
// printed through the preview, written as one PDF per row, or e-mailed.
//
// The report name `GLO:REPORTNAME` chooses the form and the list's layout: "Payment Summary
// -Labour Hire-VA" the business and personal services form, "Payment Summary -INB: Security"
// and "-INB: Window" the individual non-business forms, any other name none.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/DialogFont.h"
#include "platform/ui/WindowBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace kvt {

class PaymentSummaryList;

class PaymentSummaryWindow : public WindowBase {
public:
    static constexpr const char* kTagHint =
        "To select only one or more employees for printing, tag them.\r\n"
        "Right Mouse Click the highlighted person to \"tag\" someone for printing.\r\n";

    PaymentSummaryWindow();
    ~PaymentSummaryWindow() override;

    PaymentSummaryList* list() const { return list_; }
    const std::string& pdfFolder() const { return pdfFolder_; }
    std::int32_t latestPay() const { return latestPay_; }
    // The company's data could not all be read (the user has been told): the window must not open.
    bool dataFault() const { return dataFault_; }

    // Tags or untags the list's current row (the right mouse button on the list).
    void tagCurrentRow();

private:
    void buildMenu();
    QWidget* buildToolBar();
    QWidget* buildSelections();
    void setUp();
    void periodChosen();
    void selectionChosen();
    void startDateDropped();
    void endDateDropped();
    void startDateAccepted();
    void endDateAccepted();
    void rebuild();
    bool stopOnDataFault();
    void showDates();
    void print();
    void makePdfs();
    void email();
    // An empty topic opens the help at its contents.
    void openHelp(std::string_view topic = {});

    DialogFont font_;
    bool labourHire_ = false;
    bool filesOpen_ = false;
    bool dataFault_ = false;
    std::int32_t latestPay_ = 0;
    std::string pdfFolder_;

    QComboBox* period_ = nullptr;
    QComboBox* selection_ = nullptr;
    QLabel* from_ = nullptr;
    QLabel* to_ = nullptr;
    QWidget* group1_ = nullptr;
    QWidget* group2_ = nullptr;
    QLineEdit* startDate_ = nullptr;
    QLineEdit* endDate_ = nullptr;
    QToolButton* startDrop_ = nullptr;
    QToolButton* endDrop_ = nullptr;
    PaymentSummaryList* list_ = nullptr;
};

// The job: the window, run modally until it closes.
void P2();

// Stands for the RESC report, which does not exist: the error manager says so.
void r_Resc();

// What the Email button runs; the e-mail window lives with the mail code, which this folder does
// not reach, so the program hands it over. Without it the button says e-mail is not available.
void setPaymentSummaryEmailer(std::function<void()> emailer);

} // namespace kvt
