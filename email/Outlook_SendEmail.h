#pragma once
// The one window through which documents are e-mailed ("Email"): the rows of m_Employee with a
// tick each, Select All / Select None, OK that makes each ticked row's PDF and sends it, Close
// that sends nothing. The caller fills m_Employee and sets `GLO:REPORTNAME` ("SLIP" for
// payslips, a payment-summary or ETP report name); the mail settings choose the transport.
#include <memory>

#include <QIcon>

#include "email/EmailSendLoop.h"
#include "platform/ui/WindowBase.h"

class QProgressBar;
class QToolButton;
class QTreeWidget;

namespace kvt {

class EmailWindow : public WindowBase {
public:
    EmailWindow();
    ~EmailWindow() override;

    const EmailWindowSetup& setup() const { return setup_; }
    // The right mouse button on the list: ticks or unticks the current row.
    void toggleCurrentRow();
    void toggleAll();
    // The send loop: the set-up is checked first (a fault is one message and nothing is sent);
    // then one message per document, Cancel taking effect between messages, and at the end
    // one message listing what was not sent. The window then closes.
    void sendTicked();
    void done(int code) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fillList();
    const QIcon& tickIcon(bool ticked) const { return ticked ? ticked_ : unticked_; }

    EmailWindowSetup setup_;
    // Drawn once and shared by every row: a list of tens of thousands of payees would otherwise
    // hold a set of pictures per row.
    QIcon ticked_;
    QIcon unticked_;
    QToolButton* onOff_ = nullptr;
    QToolButton* ok_ = nullptr;
    QToolButton* close_ = nullptr;
    bool sending_ = false;
    bool cancelRequested_ = false;
    QTreeWidget* list_ = nullptr;
    QProgressBar* progress_ = nullptr;
};

// Opens the files the window reads, runs the window, and closes them again.
void Outlook_SendEmail();

} // namespace kvt
