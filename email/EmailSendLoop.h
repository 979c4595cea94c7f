#pragma once
// What the e-mail window does besides showing its list: the set-up of the list and the template,
// the removal of old PDFs, one message per ticked row (one per pay for payslips), and the
// message text. Nothing here needs the window, so tests call it directly.
#include <functional>
#include <string>
#include <vector>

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

// The sender: [Mail] From of the program's settings, else the address chosen in the address book;
// `setting` says where it was read, for a message that asks the user to mend it.
struct MailSender {
    std::string address;
    std::string setting;
};
MailSender emailSender();

// What keeps a run from sending anything: settings the program refuses, no usable sender, a
// transport that cannot work. The text names the setting and its file, for the one message the
// run then shows; empty when the run can go ahead.
std::string emailSetUpProblem(const MailSettings& settings, const MailSender& sender, const MailTransport& transport);

// What a send run did: the messages sent, each one not sent with its recipient and the reason,
// and why it ended early, if it did.
struct SendOutcome {
    struct Failure {
        std::string recipient;  // "Surname, First name <address> (file.PDF)"
        std::string reason;
    };
    int sent = 0;
    std::vector<Failure> failed;
    std::string stoppedBy;  // the failure met three times in a row, when that ended the run
    bool cancelled = false;
};

// The one message at the end of a run: which recipients failed and why, and how many were
// sent; empty when every message went.
std::string sendSummary(const SendOutcome& outcome);

// The send loop over m_Employee. `progress` is told each row read (1, 2, ...). A row's message
// goes only when its PDF was written by this run. A message not sent is noted and the loop goes
// on, unless the transport has failed the same way three times in a row. The forms of up to 32
// messages are made ahead, their PDFs painted together; each PDF is written just before its
// message is handed over. `cancelled` is asked before those forms are made and between the
// messages handed over; when it answers true no later PDF is written and no later message is
// handed over. A message may still be written while the next is made (the outbox); the outcome
// is taken once every message handed over has its result, and failures are listed in the rows'
// order.
SendOutcome Outlook_SendEmail_SendTicked(MailTransport& transport, const EmailWindowSetup& setup, const std::string& from,
                                         const std::function<void(int)>& progress = {},
                                         const std::function<bool()>& cancelled = {});

} // namespace kvt
