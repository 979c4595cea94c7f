/*
 * Prints the individual non-business payment summary. InbForm keeps the layout kind, the
 * one-employee flag, the financial year end and the texts that the layout's fields read by
 * reference. run opens Preferences and m_Employee, builds the layout bound to texts_, and walks
 * m_Employee by surname, or by FBTNO for one employee, calling record for each row. record finds
 * the payee's QD row, skips payees whose delivery choice does not fit EmailMode, composes the
 * texts, switches the amended groups and prints the item-line pages. Fields read texts_ and the
 * buffers only when a band prints, so all of these must be set before printBand.
 */
#include "reports/IndividualNonBusinessForm.h"

#include "data/DeliveryChoice.h"
#include "data/Dictionary.h"
#include "data/Files.h"
#include "data/Globals.h"
#include "data/ProgramSettings.h"
#include "data/Queues.h"
#include "platform/dates/Clock.h"
#include "platform/engine/FieldAccess.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Picture.h"
#include "platform/text/Text.h"
#include "reports/ItemLines.h"
#include "reports/PaymentSummaryYears.h"

namespace kvt {
namespace {

using report::RecordProcessor;
using report::RunResult;

// Both notices have six entries, so showAmended can fill the security form's six notice fields by
// index. The ordinary notice's empty sixth entry blanks the last field.
const char* const kAmendedNotice[6] = {
    "If this payment summary shows an amount in the total tax withheld",
    "box, you must lodge a tax return. If no tax was withheld, you may",
    "still have to lodge a tax return. If you have already lodged your",
    "tax return, you may need to lodge an amendment request. For more",
    "information about this payment summary, lodging your tax return",
    "or an amendment request, you can:"};
const char* const kOrdinaryNotice[6] = {
    "If this payment summary shows an amount in the total",
    "tax withheld box you must lodge a tax return. If no tax",
    "was withheld you may still have to lodge a tax return.",
    "For more information on whether you have to lodge,",
    "or about this payment and how it is taxed, you can:",
    ""};

class InbForm {
public:
    // Any value other than 1 means every record, shown in a preview.
    InbForm(InbLayout kind, int oneEmployee) : kind_(kind), oneEmployee_(oneEmployee == 1) {}

    RunResult run()
    {
        const bool window = kind_ == InbLayout::Window;
        report::RunSettings settings;
        settings.procedure = window ? "RW_2009" : "RS_2009";
        const std::string form = window ? "INB windows" : "INB Security";
        settings.pdf = {"Payroll Report", "Payroll Report " + form, form, "Payroll Report " + form, "", "", false};
        settings.toPdf = oneEmployee_;
        settings.pdfFile = clip(GLO.PdfFileName.view());
        settings.previewMaximised = true;
        settings.previewSettings = &ProgramSettings;
        report::ReportRun reportRun(settings);

        const bool preferencesOpen = Relate.Preferences->Open() == 0;
        const bool employeesOpen = Relate.m_Employee->Open() == 0;
        // The first Preferences record is read. When the file did not open or the read fails, the
        // buffer is cleared so the payer fields print blank.
        Preferences.setRecordOrder();
        if (!preferencesOpen || Preferences.next() != 0)
            Preferences.clear();
        if (window && !clip(VerIniFileName.view()).empty()) {
            // The address block's position was once taken from these entries; it prints where
            // the layout puts it, so they are read and left without effect.
            const std::string settingsFile = clip(VerIniFileName.view());
            iniGet(settingsFile, "Report INB Window - Address Window", "XPosn_MM", "10");
            iniGet(settingsFile, "Report INB Window - Address Window", "YPosn_MM", "10");
        }
        texts_.today = formatText("@D6", std::to_string(dates::today()));
        texts_.headingDate = paymentSummaryHeading(GLO.ENDDATE.view());
        // The end year of the financial year that holds GLO.ENDDATE; only the security form's
        // amended banner uses it.
        yearEnd_ = financialYearEndYear(static_cast<std::int32_t>(numberOfText(GLO.ENDDATE.view()).toLong()));

        // The layout's fields keep references into texts_, so this InbForm must outlive the
        // report, which it does because report is local to run.
        report::Report report(inbLayout(kind_, texts_));
        report::View view{&m_Employee, m_Employee.BY_SURNAME, {}, {}, {}};
        if (oneEmployee_) {
            // Only that employee's records are read, through the key on the number the forms
            // select by; the key compares without regard to case, the filter exactly.
            const std::string wanted = upper(clip(GLO.EmpNoForReport.view()));
            view.key = m_Employee.FBTNO_K;
            view.rangeStart = [wanted] {
                m_Employee.clear();
                MEMP.FBTNO = wanted;
            };
            view.inRange = [wanted] { return upper(clip(MEMP.FBTNO.view())) == wanted; };
            view.filter.push_back({m_Employee.layout().field("FBTNO"), [] { return GLO.EmpNoForReport.str(); }});
        }
        const RunResult result = reportRun.run(report, view, [&] { return record(report); });

        if (employeesOpen)
            Relate.m_Employee->Close();
        if (preferencesOpen)
            Relate.Preferences->Close();
        return result;
    }

private:
    void fillEmployee()
    {
        // Copies the fields of the current m_Employee record into the Employee buffer by name, so
        // the EMP fields bound in the layout show this payee.
        copyRecordByName(m_Employee.layout(), m_Employee.record(), Employee.layout(), Employee.record());
    }

    RecordProcessor::Step record(report::Report& report)
    {
        // First step: the name and the item lines.
        fillEmployee();
        texts_.fullName = clip(EMP.FIRST_NAME.view()) + " " + EMP.SURNAME.str();
        ItemLines lines;
        bool found = false;
        // A duplicate row finds its QD row by the FBT number kept in INSSTREET2 and keeps no item
        // lines; any other row finds its QD row by employee number and builds its item lines.
        if (MEMP.INSSTREET1 == "FBTduplicate") {
            QD.FBTNO = MEMP.INSSTREET2;
            found = QD.find(QD.FBTNO);
        } else {
            QD.NO = static_cast<std::int32_t>(numberOfText(MEMP.NO.view()).toLong());
            found = QD.find(QD.NO);
            if (found)
                lines = buildItemLines(EMP.NO, QD.OTHER.view());
        }
        // A record without its display row would print the amounts of the row read before it.
        if (!found)
            return RecordProcessor::Step::Next;

        // Second step: the delivery test, the texts and the pages.
        const bool emailed = EMP.DESTINATION_PAYSUMMARY == "Email";
        const bool printed = isPaperChoice(EMP.DESTINATION_PAYSUMMARY.clipped());
        // EmailMode 0 (printing) passes over "Email" choices and 1 (e-mailing) passes over paper
        // choices; any other mode prints every payee.
        if ((EmailMode == 0 && emailed) || (EmailMode == 1 && printed))
            return RecordProcessor::Step::Next;
        fillEmployee();
        // Both forms print the period's words apart from its first date.
        texts_.fromDate = QD.FROM.str();
        texts_.toDate = "to  " + QD.TOO.str();
        GLO.TaxYearText = taxYearText(QD.TOO.view());
        // A QD.INB of "Y" marks the summary as amended.
        showAmended(report, QD.INB == "Y");
        printPages(report, lines);
        return RecordProcessor::Step::Next;
    }

    void showAmended(report::Report& report, bool amended)
    {
        auto show = [&report](const char* name, bool visible) {
            visible ? report.unhide(name) : report.hide(name);
        };
        show("?GROUPTHISISAN", amended);
        if (kind_ == InbLayout::Window) {
            show("?GROUPAMENDEDNOTICE", amended);
            show("?GROUPNOTICE2PAYEE", !amended);
            return;
        }
        show("?STRINGYEARENDING30JUNE", amended);
        // The heading date is set again when the summary is not amended, because an amended payee
        // printed earlier will have cleared it.
        if (amended) {
            texts_.yearEnding = "Year Ending 30 June " + std::to_string(yearEnd_);
            texts_.headingDate.clear();
        } else {
            texts_.headingDate = paymentSummaryHeading(GLO.ENDDATE.view());
        }
        for (int i = 0; i < 6; ++i)
            texts_.noticeLines[i] = amended ? kAmendedNotice[i] : kOrdinaryNotice[i];
    }

    // Page p shows item lines (p - 1) x 2R + 1 to p x 2R; pages after the first leave out the
    // amounts and come only while their first line holds something.
    void printPages(report::Report& report, const ItemLines& lines)
    {
        // Window: 34 lines a page; security: 18.
        const int perPage = 2 * inbRowsPerPage(kind_);
        // The amounts group is shown again because the previous payee's later pages left it
        // hidden.
        report.unhide("?GROUPTOHIDE");
        for (int page = 1;; ++page) {
            texts_.items.assign(static_cast<std::size_t>(perPage), std::string());
            for (int i = 0; i < perPage; ++i)
                texts_.items[static_cast<std::size_t>(i)] = lines.line((page - 1) * perPage + i + 1);
            if (page > 1) {
                report.hide("?GROUPTOHIDE");
                if (clip(texts_.items[0]).empty())
                    break;
            }
            report.printBand("detail");
        }
    }

    InbLayout kind_;
    bool oneEmployee_;
    // Set once in run; read only for the security form's amended banner.
    int yearEnd_ = 0;
    InbFormTexts texts_;
};

} // namespace

// The second argument is not read.
RunResult RW_2009(int oneEmployee, int)
{
    return InbForm(InbLayout::Window, oneEmployee).run();
}

RunResult RS_2009(int oneEmployee, int)
{
    return InbForm(InbLayout::Security, oneEmployee).run();
}

} // namespace kvt
