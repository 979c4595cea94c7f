#pragma once
// What the e-mail window does besides showing its list: the set-up of the list and the template,
// the removal of old PDFs, one message per ticked row (one per pay for payslips), and the
// message text. Nothing here needs the window, so tests call it directly.
#include <functional>
#include <string>

#include "email/MailMerge.h"
#include "platform/mail/MailTransport.h"

namespace kvt {

// The set-up by `GLO:REPORTNAME`: rows whose delivery choice is "Print" are removed from
// m_Employee, the old PDFs of the run's kind are removed, the template and the company details
// are read.
struct EmailWindowSetup {
    std::string title = "Email";
    std::string helpTopic;
    bool inb = false;         // the list shows and reads by MEMP:FBTNO
    std::string pdfFolder;    // the sibling folder PDF of the current folder, ending in "\"
};
EmailWindowSetup Outlook_SendEmail_SetUp();

// "..\pdf\PSum*.PDF" and "..\pdf\ETP*.PDF"; "..\pdf\PSlip*.PDF". Names match in any case; only
// regular files are removed, and a file that cannot be removed stays without a message.
void DeleteOldPdfs();
void DeleteOldPayslipPdfs();

// The merge values of the m_Employee row and pay in the buffers, with the company details of
// the Preferences buffer.
MergeValues currentMergeValues();

// The message of the row in the buffers: template merged, the PDF `Glo:PdfFileName` attached.
MailMessage Outlook_SendEmail_PrepareMessage(const std::string& from);

// The sender: [Mail] From of the program's settings, else the address chosen in the address book.
std::string emailSender();

// The send loop over m_Employee. `progress` is told each row read (1, 2, ...). A row's message
// goes only when its PDF was written by this run; each message not sent shows "Sending email
// failed." and the loop goes on. Answers the number of messages sent.
int Outlook_SendEmail_SendTicked(MailTransport& transport, const EmailWindowSetup& setup,
                                 const std::function<void(int)>& progress = {});

} // namespace kvt
