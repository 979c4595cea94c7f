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

#include "reports/QdListWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

namespace kvt {

class PaymentSummaryList;

class PaymentSummaryWindow : public QdListWindow {
public:
    PaymentSummaryWindow();
    ~PaymentSummaryWindow() override;

    PaymentSummaryList* list() const { return list_; }
    const std::string& pdfFolder() const { return pdfFolder_; }
    std::int32_t latestPay() const { return latestPay_; }

private:
    void buildMenu();
    QWidget* buildToolBar();
    QWidget* buildSelections();
    void setUp();
    void periodChosen() override;
    void startDateDropped();
    void endDateDropped();
    void startDateAccepted();
    void endDateAccepted();
    void rebuild() override;
    // The rows of the period and selection, built without a picture of their own.
    void buildRows();
    // The rows built last in the list; false when the company's data stopped the build.
    bool showRows();
    void showDates() override;
    void print() override;
    void makePdfs() override;
    void email();

    bool labourHire_ = false;
    bool filesOpen_ = false;
    std::int32_t latestPay_ = 0;
    std::string pdfFolder_;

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
