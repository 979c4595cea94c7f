#include "email/EmailSendLoop.h"

#include <filesystem>
#include <iostream>
#include <vector>

#include "data/Files.h"
#include "data/Globals.h"
#include "data/Queues.h"
#include "data/ProgramSettings.h"
#include "email/EmailForms.h"
#include "email/PayslipLines.h"
#include "platform/decimal/Decimal.h"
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

// Paper is chosen by "Print"; "Printer" is the same choice under another spelling.
bool isPaperChoice(std::string_view choice)
{
    while (!choice.empty() && choice.back() == ' ') choice.remove_suffix(1);
    return choice == "Print" || choice == "Printer";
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

std::string pdfFolder()
{
    std::error_code error;
    std::string folder = fs::current_path(error).string();
    folder.erase(folder.find_last_of('/') + 1);
    return folder + "PDF\\";
}

void reportFailure(std::string detail)
{
    // The detail names the address and the reason; it never holds the SMTP password. Line breaks
    // from data would start a false log line, so control characters are shown as "?".
    for (char& c : detail)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    std::cerr << "kvtapp: e-mail not sent: " << detail << "\n";
    ui().message("Sending email failed.", "Payroll Email", Icon::Information, Button::Ok);
}

// Makes the PDF with `form` (after removing any file of that name, so a file that this run did
// not write is never attached) and sends its message. A form may read m_Employee itself and
// leave another payee in the buffer, so the row is read again before its message is made: the
// message always goes to the payee whose PDF it carries.
bool makeAndSend(MailTransport& transport, const std::function<report::RunResult()>& form, const std::string& from,
                 std::int64_t row)
{
    const fs::path pdf = mapPath(GLO.PdfFileName.clipped());
    std::error_code ec;
    fs::remove(pdf, ec);
    const bool written = form && form() == report::RunResult::Completed && fs::is_regular_file(pdf, ec);
    if (m_Employee.getPosition(row) != kNoError) {
        reportFailure("the row of " + std::string(GLO.EmpNoForReport.clipped()) + " could not be read again");
        return false;
    }
    if (!written) {
        reportFailure("no PDF was written for " + std::string(GLO.PdfFileName.clipped()));
        return false;
    }
    const MailResult result = transport.send(Outlook_SendEmail_PrepareMessage(from));
    if (!result.sent) reportFailure(result.error);
    return result.sent;
}

std::string dateText(const char* picture, std::int32_t day) { return formatPicture(picture, Decimal(day)); }

int sendPayslips(MailTransport& transport, const EmailWindowSetup& setup, const std::string& from, std::int64_t row)
{
    int sent = 0;
    const std::string number = std::string(MEMP.NO.clipped());
    const std::int32_t employee = static_cast<std::int32_t>(Decimal::fromText(number).toLong());
    m_Pays.clear();
    MPAY.EMPLOYEE_NO = employee;
    MPAY.DATE = 0;
    if (m_Pays.set(m_Pays.BY_EMPLOYEE_NO) != kNoError) return 0;
    std::vector<std::int64_t> pays;
    while (m_Pays.next() == kNoError && MPAY.EMPLOYEE_NO == employee) pays.push_back(m_Pays.position());
    for (std::int64_t pay : pays) {
        if (m_Pays.getPosition(pay) != kNoError) continue;
        Outlook_SendEmail_BuildPayslipLines();
        GLO.PdfFileName = setup.pdfFolder + "Pslip_" + safeFileNamePart(number) + "_" + dateText("@d12", MPAY.DATE) +
                          "_" + std::to_string(MPAY.TRANSACTION.value().toLong()) + ".PDF";
        if (makeAndSend(transport, emailForms().payslip, from, row)) ++sent;
    }
    return sent;
}

// The termination date as the ETP window shows it (picture d8, "30 JUN 2025"): month by name,
// year as the last number.
std::string etpTaxYear()
{
    static constexpr const char* kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                              "jul", "aug", "sep", "oct", "nov", "dec"};
    const std::string text = lowered(std::string(QD.TERMINATIONDATE.clipped()));
    int month = 0;
    for (int m = 0; m < 12 && month == 0; ++m)
        if (text.find(kMonths[m]) != std::string::npos) month = m + 1;
    const auto lastBlank = text.find_last_of(' ');
    const int year = std::atoi(text.c_str() + (lastBlank == std::string::npos ? 0 : lastBlank + 1));
    return month < 7 ? std::to_string(year - 1) + " / " + std::to_string(year)
                     : std::to_string(year) + " / " + std::to_string(year + 1);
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
    setup.pdfFolder = pdfFolder();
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

std::string emailSender()
{
    const std::string configured = ProgramSettings.get("Mail", "From");
    if (!configured.empty()) return configured;
    if (VerIniFileName.blank()) return {};
    return iniGet(VerIniFileName.clipped(), "General", "EmailAddress");
}

int Outlook_SendEmail_SendTicked(MailTransport& transport, const EmailWindowSetup& setup,
                                 const std::function<void(int)>& progress)
{
    const std::string from = emailSender();
    int counter = 0;
    int sent = 0;
    // The rows are listed first: the forms read m_Employee too and would move a running read.
    std::vector<std::int64_t> rows;
    m_Employee.clear();
    m_Employee.set(setup.inb ? m_Employee.FBTNO_K : m_Employee.BY_NO);
    while (m_Employee.next() == kNoError) rows.push_back(m_Employee.position());
    for (std::int64_t row : rows) {
        if (progress) progress(++counter);
        if (m_Employee.getPosition(row) != kNoError || MEMP.TAG == 0) continue;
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
            if (makeAndSend(transport, emailForms().labourHire, from, row)) ++sent;
        } else if (isEtpRun()) {
            GLO.PdfFileName = folder + "ETP_" + number + "_" + safeFileNamePart(MEMP.SURNAME.clipped()) + ".PDF";
            GLO.TaxYearText = etpTaxYear();
            if (makeAndSend(transport, emailForms().etp, from, row)) ++sent;
        } else if (isInbRun()) {
            GLO.EmpNoForReport = MEMP.FBTNO.clipped();
            GLO.PdfFileName = folder + "PSumINB_" + safeFileNamePart(MEMP.FBTNO.clipped()) + "_" + ".PDF";
            const bool security = GLO.REPORTNAME == "Payment Summary -INB: Security";
            if (makeAndSend(transport, security ? emailForms().inbSecurity : emailForms().inbWindow, from, row)) ++sent;
        } else if (isPayslipRun()) {
            sent += sendPayslips(transport, setup, from, row);
        }
    }
    return sent;
}

} // namespace kvt
