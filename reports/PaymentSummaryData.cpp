#include "reports/PaymentSummaryData.h"

#include <filesystem>
#include <iostream>
#include <system_error>

#include "data/Dictionary.h"
#include "data/Files.h"
#include "data/Globals.h"
#include "data/Queues.h"
#include "figures/CollectPayFigures.h"
#include "figures/FileUse.h"
#include "figures/PayReferences.h"
#include "figures/PayeeSummaries.h"
#include "platform/fs/FileWrite.h"
#include "platform/dates/Dates.h"
#include "platform/engine/FieldAccess.h"
#include "platform/fs/Paths.h"
#include "platform/report/ReportRun.h"
#include "platform/text/Text.h"
#include "reports/BusinessServicesForm.h"
#include "reports/IndividualNonBusinessForm.h"

namespace kvt {

void P2_CollectFigures()
{
    CollectPayFigures("INB", 0, 0);
    QAllowances.sort(QAllowances.NO, QAllowances.ALLOWANCE, QAllowances.DATE);
    QDeductions.sort(QDeductions.NO, QDeductions.DEDUCTION, QDeductions.DATE);
    QWorkplace.sort(QWorkplace.NO, QWorkplace.DEDUCTION, QWorkplace.DATE);
}

namespace {

// The row's employee copied into the m_Employee buffer; false when the employee cannot be read.
bool copyEmployee()
{
    Employee.clear();
    EMP.NO = QD.NO;
    if (Employee.get(Employee.BY_NO) != kNoError) return false;
    m_Employee.clear();
    copyRecordByName(Employee.layout(), Employee.record(), m_Employee.layout(), m_Employee.record());
    MEMP.NEXTOFKINADDR = clip(MEMP.SURNAME.view()) + ", " + MEMP.FIRST_NAME.str();
    if (QD.FBTFLAG == 1) {
        MEMP.FBTNO = QD.FBTNO.str();
        MEMP.INSSTREET1 = "FBTduplicate";
        MEMP.INSSTREET2 = QD.FBTNO.str();
    } else {
        MEMP.FBTNO = std::to_string(QD.NO);
        MEMP.INSSTREET1.clear();
    }
    MEMP.TAG = 1;
    return true;
}

} // namespace

std::uint8_t P2_BuildData(std::int32_t startDate, std::int32_t endDate)
{
    const std::int32_t from = dates::financialYearStart(startDate);
    const std::int32_t to = dates::financialYearEnd(endDate);
    // The summaries take each line of these years with its pay; the window stops on the fault.
    if (!PayLinesLeadToPays(from, to)) return 0;
    BuildPayeeSummaries("INB", EmployeeSelection.view(), from, to);

    const FileUse employees(Employee), copies(m_Employee);
    m_Employee.empty();
    for (std::size_t p = 1; p <= QD.records();) {
        QD.get(p);
        if (!copyEmployee()) {
            std::cerr << "Payment summaries: employee " << QD.NO << " (" << clip(QD.NAMES.view())
                      << ") could not be read and is left out of the list\n";
            QD.remove();
            continue;
        }
        // A copy of a stored record: the entry checks are for what a user types, and a record
        // they refused would leave its payee without a form.
        m_Employee.add();
        ++p;
    }
    return 0;
}

std::uint8_t P2_KeepTagged()
{
    if (upper(clip(EmployeeSelection.view())) != "CUSTOM") return 0;
    const FileUse copies(m_Employee);
    for (std::size_t p = QD.records(); p > 0; --p) {
        QD.get(p);
        if (QD.TAG != 0) continue;
        m_Employee.clear();
        int found;
        if (!QD.FBTNO.blank()) {
            MEMP.FBTNO = QD.FBTNO.str();
            found = m_Employee.get(m_Employee.FBTNO_K);
        } else {
            MEMP.NO = std::to_string(QD.NO);
            found = m_Employee.get(m_Employee.BY_NO);
        }
        if (found == kNoError) m_Employee.remove();
        QD.remove();
    }
    return 0;
}

std::string paymentSummaryPdfName(std::string_view pdfFolder)
{
    const std::string folder = clip(pdfFolder);
    if (GLO.REPORTNAME == "Payment Summary -Labour Hire-VA")
        return folder + "PLHVA_" + std::to_string(QD.NO) + "_" + ".PDF";
    if (GLO.REPORTNAME == "Payment Summary -INB: Security" || GLO.REPORTNAME == "Payment Summary -INB: Window")
        return folder + "PSum_" + safeFileNamePart(clip(GLO.EmpNoForReport.view())) + "_" + ".PDF";
    return {};
}

std::uint8_t P2_MakePdfs(const std::string& pdfFolder)
{
    P2_KeepTagged();
    makeFolders(mapPath(pdfFolder));
    // One form after another, each its own file: their fonts are set up once per group of files.
    report::PdfCollector pdfs(report::PdfCollector::Writing::AsQueued);
    for (std::size_t p = 1; p <= QD.records(); ++p) {
        QD.get(p);
        GLO.EmpNoForReport = QD.FBTNO.blank() ? std::to_string(QD.NO) : QD.FBTNO.str();
        const std::string file = paymentSummaryPdfName(pdfFolder);
        if (file.empty()) continue;
        GLO.PdfFileName = file;
        report::RunResult made = report::RunResult::NothingToPrint;
        if (GLO.REPORTNAME == "Payment Summary -Labour Hire-VA")
            made = R_LH_VA(1, 0);
        else if (GLO.REPORTNAME == "Payment Summary -INB: Security")
            made = RS_2009(1, 0);
        else if (GLO.REPORTNAME == "Payment Summary -INB: Window")
            made = RW_2009(1, 0);
        // The next payee's file would fail as the last ones did; Cancel ends the files to make.
        if (pdfs.stopped() || made == report::RunResult::Cancelled) {
            pdfs.finish(p < QD.records());
            return 0;
        }
    }
    pdfs.finish();
    return 0;
}

} // namespace kvt
