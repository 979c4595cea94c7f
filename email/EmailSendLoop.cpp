#include "email/EmailSendLoop.h"

#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <vector>

#include "data/DeliveryChoice.h"
#include "data/FileNames.h"
#include "data/Files.h"
#include "data/Globals.h"
#include "data/Queues.h"
#include "data/ProgramSettings.h"
#include "email/EmailForms.h"
#include "email/PayslipLines.h"
#include "platform/dates/Dates.h"
#include "platform/decimal/Decimal.h"
#include "platform/engine/Database.h"
#include "platform/fs/Paths.h"
#include "platform/ini/IniFile.h"
#include "platform/mail/MailAddress.h"
#include "platform/text/Picture.h"
#include "platform/ui/UiService.h"

namespace kvt {
namespace {

namespace fs = std::filesystem;

bool isPayslipRun() { return GLO.REPORTNAME == "SLIP"; }
bool isEtpRun() { return GLO.REPORTNAME == "ETP2007" || GLO.REPORTNAME == "Payment Summary -ETP"; }
bool isInbRun()
{
    return GLO.REPORTNAME == "Payment Summary -INB: Security" || GLO.REPORTNAME == "Payment Summary -INB: Window";
}

std::string lowered(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

void deleteMatching(const std::string& prefix)
{
    const fs::path folder = mapPath("..\\pdf\\");
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = lowered(it->path().filename().string());
        std::error_code typeError;
        if (name.rfind(prefix, 0) != 0 || name.size() < 4 || name.substr(name.size() - 4) != ".pdf" ||
            !it->is_regular_file(typeError))
            continue;
        std::error_code removeError;
        fs::remove(it->path(), removeError);  // a file that stays is no reason to stop
    }
}

bool readTemplate(const char* type)
{
    EmailPrefs.clear();
    EPREF.EMAILTYPE = type;
    return EmailPrefs.get(EmailPrefs.TYPE_K) == kNoError;
}

// Text from data on one line of a message box or the error output: control characters (a line
// break would start a false line) and "|" (a new line on screen) are shown as "?".
std::string oneLine(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == '|') c = '?';
    return text;
}

constexpr int kSameFailuresToStop = 3;

// One press of OK: every message made, sent or not, is counted here.
class SendRun {
public:
    SendRun(MailTransport& transport, std::string from, const std::function<bool()>& cancelled)
        : transport_(transport), from_(std::move(from)), cancelled_(cancelled) {}
    SendRun(const SendRun&) = delete;
    SendRun& operator=(const SendRun&) = delete;
    // A message still on its way must not report to a run that has ended.
    ~SendRun()
    {
        try {
            transport_.settle();
        } catch (...) {
        }
    }

    // The run ends once the user cancels or the transport keeps failing the same way. While
    // messages are being made ahead of sending, the window is looked at only between the
    // messages sent (sendMade): a Cancel then stops the run after the message being sent, the
    // first of those made, and no later message goes.
    bool over()
    {
        if (made_.empty())
            lookAtWindow();
        return outcome_.cancelled || !outcome_.stoppedBy.empty();
    }

    // Makes the PDF with `form` (after removing any file of that name, so a file that this run
    // did not write is never attached) and its message; the PDF is written and the message sent
    // when their turn comes (sendMade), a few payees at a time, so that the PDFs of those payees
    // are painted together. A form may read m_Employee itself and leave another payee in the
    // buffer, so the row is read again before its message is made: the message always goes to
    // the payee whose PDF it carries.
    void makeAndSend(const std::function<report::RunResult()>& form, std::int64_t row)
    {
        Made made;
        made.pdf = mapPath(GLO.PdfFileName.clipped());
        std::error_code ec;
        fs::remove(made.pdf, ec);
        const std::size_t document = pdfs_.queued();
        if (form && form() == report::RunResult::Completed)
            made.document = pdfs_.queued() > document ? std::optional<std::size_t>(document) : std::nullopt;
        else
            made.why = "no PDF was written for it";
        if (m_Employee.getPosition(row) != kNoError) {
            made.who = GLO.EmpNoForReport.clip();
            made.why = "its row could not be read again";
        } else {
            made.who = Recipient::ofBuffers(made.pdf).text();
            if (made.why.empty())
                made.message = Outlook_SendEmail_PrepareMessage(from_);
        }
        made_.push_back(std::move(made));
        if (made_.size() >= report::PdfBatch::kGroupSize)
            sendMade();
    }

    // Writes the PDFs of the messages made and sends them, in the order made, up to the end of
    // the run: what follows a Cancel or a stop is neither written nor sent.
    void sendMade()
    {
        for (std::size_t i = 0; i < made_.size(); ++i) {
            if (i > 0)
                lookAtWindow();
            if (outcome_.cancelled || !outcome_.stoppedBy.empty())
                break;
            send(made_[i]);
        }
        made_.clear();
    }

    // Every message handed over has its result.
    SendOutcome finish()
    {
        transport_.settle();
        return outcome_;
    }

private:
    struct Made {
        fs::path pdf;
        std::optional<std::size_t> document;  // its PDF, queued; none when the form wrote it itself
        std::string who;
        std::string why;  // why it cannot be sent, found while it was made
        MailMessage message;
    };

    void lookAtWindow()
    {
        if (!outcome_.cancelled && outcome_.stoppedBy.empty() && cancelled_ && cancelled_())
            outcome_.cancelled = true;
    }

    void send(const Made& made)
    {
        if (!made.why.empty()) {
            failed(made.who, made.why, {});
            return;
        }
        if (made.document && !pdfs_.write(*made.document)) {
            // A file that cannot be written (a full disk) fails the next payees' files the same
            // way: the same reason three times in a row stops the run, as a transport's does.
            const std::string why = "its PDF could not be written: " + pdfs_.lastFailure();
            failed(made.who, why, why);
            return;
        }
        std::error_code ec;
        if (!fs::is_regular_file(made.pdf, ec)) {
            failed(made.who, "no PDF was written for it", {});
            return;
        }
        // The message may still be on its way when the next is made: who it went to is kept now.
        transport_.post(made.message, [this, who = made.who](const MailResult& result) {
            if (result.sent) {
                ++outcome_.sent;
                sameFailures_ = 0;
                lastFault_.clear();
                return;
            }
            failed(who, result.error, result.transportFault);
        });
    }

    // "Surname, First name <address> (file.PDF)" of the row in the buffers and its PDF.
    struct Recipient {
        std::string name, address;
        fs::path pdf;
        static Recipient ofBuffers(fs::path pdf)
        {
            return {MEMP.NEXTOFKINADDR.clip(), MEMP.EMAILADDRESS.clip(), std::move(pdf)};
        }
        std::string text() const { return oneLine(name + " <" + address + "> (" + pdf.filename().string() + ")"); }
    };

    // A fault of the one message leaves the count of transport failures as it is: it never
    // reached the transport.
    void failed(const std::string& who, const std::string& why, const std::string& transportFault)
    {
        transport_.settle();  // the messages before it are counted first, so failures keep the rows' order
        std::cerr << "kvtapp: e-mail not sent: " << who << ": " << oneLine(why) << "\n";
        outcome_.failed.push_back({who, oneLine(why)});
        if (transportFault.empty()) return;
        sameFailures_ = transportFault == lastFault_ ? sameFailures_ + 1 : 1;
        lastFault_ = transportFault;
        if (sameFailures_ >= kSameFailuresToStop) outcome_.stoppedBy = oneLine(why);
    }

    MailTransport& transport_;
    std::string from_;
    const std::function<bool()>& cancelled_;
    SendOutcome outcome_;
    int sameFailures_ = 0;
    std::string lastFault_;
    // The forms' PDFs, written only for the messages sent.
    report::PdfCollector pdfs_{report::PdfCollector::Writing::WhenAsked};
    std::vector<Made> made_;
};

std::string dateText(const char* picture, std::int32_t day) { return formatPicture(picture, Decimal(day)); }

void sendPayslips(SendRun& run, const EmailWindowSetup& setup, std::int64_t row)
{
    const std::string number = std::string(MEMP.NO.clipped());
    const std::int32_t employee = static_cast<std::int32_t>(Decimal::fromText(number).toLong());
    m_Pays.clear();
    MPAY.EMPLOYEE_NO = employee;
    MPAY.DATE = 0;
    if (m_Pays.set(m_Pays.BY_EMPLOYEE_NO) != kNoError) return;
    std::vector<std::int64_t> pays;
    while (m_Pays.next() == kNoError && MPAY.EMPLOYEE_NO == employee) pays.push_back(m_Pays.position());
    for (std::int64_t pay : pays) {
        if (run.over()) return;
        if (m_Pays.getPosition(pay) != kNoError) continue;
        {
            // The pay's six kinds of line are read under one lock of the company file, not one each.
            const ReadSnapshot snapshot;
            Outlook_SendEmail_BuildPayslipLines();
        }
        GLO.PdfFileName = setup.pdfFolder + "Pslip_" + safeFileNamePart(number) + "_" + dateText("@d12", MPAY.DATE) +
                          "_" + std::to_string(MPAY.TRANSACTION.value().toLong()) + ".PDF";
        run.makeAndSend(emailForms().payslip, row);
    }
}

// The tax year of each ETP payee's message, from the termination date of the payee's own row
// (the last one when a payee has several): "2024 / 2025". Payees terminated in different
// financial years each get theirs. The QD buffer is left on the last row, as the ETP window
// left it.
std::map<std::int32_t, std::string> etpTaxYears()
{
    std::map<std::int32_t, std::string> years;
    for (std::size_t p = 1; p <= QD.records(); ++p) {
        QD.get(p);
        const std::optional<std::int32_t> day = dayFromD8Text(QD.TERMINATIONDATE.view());
        if (!day) continue;
        const int year = dates::financialYearOf(*day);
        years[QD.NO] = std::to_string(year) + " / " + std::to_string(year + 1);
    }
    return years;
}

} // namespace

void DeleteOldPdfs()
{
    deleteMatching("psum");
    deleteMatching("etp");
}

void DeleteOldPayslipPdfs() { deleteMatching("pslip"); }

EmailWindowSetup Outlook_SendEmail_SetUp()
{
    EmailWindowSetup setup;
    m_Employee.setRecordOrder();
    while (m_Employee.next() == kNoError) {
        const auto& choice = isPayslipRun() ? MEMP.DESTINATION_PAYSLIP : MEMP.DESTINATION_PAYSUMMARY;
        if (isPaperChoice(choice.clipped())) m_Employee.remove();
    }
    setup.inb = std::string(GLO.REPORTNAME.clipped()).find("INB") != std::string::npos;
    const char* type = nullptr;
    if (isPayslipRun()) {
        DeleteOldPayslipPdfs();
        type = "Pay Slips";
        setup.title = "Email Pay Slips";
        setup.helpTopic = "~EmailPaySlips_EmployeeSelection";
    } else if (isEtpRun() || isInbRun() || GLO.REPORTNAME == "Payment Summary -Labour Hire-VA") {
        DeleteOldPdfs();
        type = isEtpRun() ? "Payment Summaries ETP" : isInbRun() ? "Payment Summaries INB" : "Payment Summaries Labour";
        setup.title = std::string("Email ") + type;
        setup.helpTopic = "~EmailPaymentSummaries_EmployeeSelection";
    }
    if (!type || !readTemplate(type)) EmailPrefs.clear();
    Preferences.clear();
    if (Preferences.setRecordOrder() == kNoError) Preferences.next();
    setup.pdfFolder = pdfOutputFolder();
    return setup;
}

MergeValues currentMergeValues()
{
    MergeValues v;
    v.greeting = EPREF.TOO.clipped();
    v.salutation = EPREF.SALUTATION.clipped();
    v.firstName = MEMP.FIRST_NAME.clipped();
    v.surname = MEMP.SURNAME.clipped();
    v.title = MEMP.TITLE.clipped();
    v.companyName = DEF.COMPANYNAME.clipped();
    v.tradingName = DEF.COMPANYTRADING.clipped();
    v.abn = DEF.COMPANYABNNO.clipped();
    v.companyAddress = companyAddressBlock(DEF.COMPANYSTREET1.view(), DEF.COMPANYSTREET2.view(), DEF.COMPANYTOWN.view(),
                                           DEF.COMPANYSTATE.view(), DEF.COMPANYPC);
    v.contactName = DEF.CONTACT_NAME.clipped();
    v.phone = DEF.COMPANYPHONE.clipped();
    v.fax = DEF.COMPANYFAX.clipped();
    v.taxYear = GLO.TaxYearText.clipped();
    v.paymentDate = MPAY.DATE == 0 ? std::string() : dateText("@d5", MPAY.DATE);
    return v;
}

MailMessage Outlook_SendEmail_PrepareMessage(const std::string& from)
{
    const MergedMail merged = mergeMail({std::string(EPREF.SUBJECT.clipped()), std::string(EPREF.BODY.clipped())},
                                        currentMergeValues());
    MailMessage m;
    m.from = from;
    m.to = MEMP.EMAILADDRESS.clipped();
    m.subject = merged.subject;
    m.htmlBody = merged.htmlBody;
    m.attachmentPath = mapPath(GLO.PdfFileName.clipped()).string();
    return m;
}

MailSender emailSender()
{
    const std::string settingsFile = ProgramSettings.isOpen() ? mapPath(ProgramSettings.fileName()).string() : ".\\KVTAPP.INI";
    MailSender sender{ProgramSettings.get("Mail", "From"), "From= in section [Mail] of " + settingsFile};
    if (!sender.address.empty() || VerIniFileName.blank()) return sender;
    const std::string book(VerIniFileName.clipped());
    std::string address = iniGet(book, "General", "EmailAddress");
    if (address.empty()) return sender;
    return {std::move(address), "EmailAddress= in section [General] of " + mapPath(book).string() +
                                    ", the address chosen in the address book"};
}

std::string emailSetUpProblem(const MailSettings& settings, const MailSender& sender, const MailTransport& transport)
{
    const std::string file = settings.settingsFile.empty() ? std::string(".\\KVTAPP.INI") : settings.settingsFile;
    if (!settings.problem.empty()) return settings.problem + "|Settings file: " + file;
    if (sender.address.find_first_not_of(' ') == std::string::npos)
        return "No sender is set. Enter the address the e-mails come from as From= in section [Mail] of " + file + ".";
    if (!isSingleMailAddress(sender.address))
        return "The sender \"" + oneLine(sender.address) + "\" is not one e-mail address. It is " + sender.setting + ".";
    if (const std::string problem = transport.setUpProblem(); !problem.empty())
        return problem + "|Settings file: " + file;
    return {};
}

std::string sendSummary(const SendOutcome& o)
{
    if (o.failed.empty() && o.stoppedBy.empty() && !o.cancelled) return {};
    auto count = [](std::size_t n) { return std::to_string(n) + (n == 1 ? " e-mail" : " e-mails"); };
    std::string text = !o.stoppedBy.empty() ? "Sending email stopped: the same failure came " +
                                                  std::to_string(kSameFailuresToStop) + " times in a row.|" + o.stoppedBy + "|"
                       : o.cancelled        ? std::string("Sending email was cancelled.|")
                                            : std::string("Sending email failed.|");
    text += count(static_cast<std::size_t>(o.sent)) + " sent, " + std::to_string(o.failed.size()) + " not sent";
    if (o.failed.empty()) return text + ".";
    text += ":";
    // A box taller than the screen would hide its own OK button; the error output has them all.
    constexpr std::size_t kListed = 15;
    for (std::size_t i = 0; i < o.failed.size() && i < kListed; ++i)
        text += "|" + o.failed[i].recipient + ": " + o.failed[i].reason;
    if (o.failed.size() > kListed)
        text += "|... and " + std::to_string(o.failed.size() - kListed) + " more, each listed on the error output.";
    return text;
}

SendOutcome Outlook_SendEmail_SendTicked(MailTransport& transport, const EmailWindowSetup& setup, const std::string& from,
                                         const std::function<void(int)>& progress,
                                         const std::function<bool()>& cancelled)
{
    SendRun run(transport, from, cancelled);
    const std::map<std::int32_t, std::string> taxYears = isEtpRun() ? etpTaxYears() : std::map<std::int32_t, std::string>{};
    int counter = 0;
    // The rows are listed first: the forms read m_Employee too and would move a running read.
    std::vector<std::int64_t> rows;
    m_Employee.clear();
    m_Employee.set(setup.inb ? m_Employee.FBTNO_K : m_Employee.BY_NO);
    while (m_Employee.next() == kNoError) rows.push_back(m_Employee.position());
    for (std::int64_t row : rows) {
        if (progress) progress(++counter);
        if (m_Employee.getPosition(row) != kNoError || MEMP.TAG == 0) continue;
        if (run.over()) break;
        GLO.EmpNoForReport = MEMP.NO.clipped();
        const std::string number = safeFileNamePart(MEMP.NO.clipped());
        const std::string& folder = setup.pdfFolder;
        if (GLO.REPORTNAME == "Payment Summary -Labour Hire-VA") {
            const std::string keep[] = {std::string(EPREF.TOO.view()), std::string(EPREF.SALUTATION.view()),
                                        std::string(EPREF.SUBJECT.view()), std::string(EPREF.BODY.view())};
            if (!readTemplate(MEMP.LABOURHIRE == 1 ? "Payment Summaries Labour" : "Payment Summaries Voluntary")) {
                EPREF.TOO = keep[0]; EPREF.SALUTATION = keep[1]; EPREF.SUBJECT = keep[2]; EPREF.BODY = keep[3];
            }
            GLO.PdfFileName = folder + "PSumLHVA_" + number + "_" + ".PDF";
            run.makeAndSend(emailForms().labourHire, row);
        } else if (isEtpRun()) {
            GLO.PdfFileName = folder + "ETP_" + number + "_" + safeFileNamePart(MEMP.SURNAME.clipped()) + ".PDF";
            const auto year = taxYears.find(static_cast<std::int32_t>(Decimal::fromText(MEMP.NO.clipped()).toLong()));
            GLO.TaxYearText = year == taxYears.end() ? std::string() : year->second;
            run.makeAndSend(emailForms().etp, row);
        } else if (isInbRun()) {
            GLO.EmpNoForReport = MEMP.FBTNO.clipped();
            GLO.PdfFileName = folder + "PSumINB_" + safeFileNamePart(MEMP.FBTNO.clipped()) + "_" + ".PDF";
            const bool security = GLO.REPORTNAME == "Payment Summary -INB: Security";
            run.makeAndSend(security ? emailForms().inbSecurity : emailForms().inbWindow, row);
        } else if (isPayslipRun()) {
            sendPayslips(run, setup, row);
        }
    }
    run.sendMade();
    return run.finish();
}

} // namespace kvt
