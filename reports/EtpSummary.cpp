/*
 * Prints the termination summary of one employee. R_Etp_Summary sets up a run that always writes
 * to the PDF file named in GLO.PdfFileName. It turns the QD termination date into a day number,
 * opens Employee and Retp, and walks Retp on EMPDATE_K over the records of that employee and date,
 * printing one detail band for each. etpSummaryLayout supplies the bands: a header with the
 * employee's number, name and termination date, a wrapping text line, and a footer with the date,
 * time and page number.
 */
#include "reports/EtpSummary.h"

#include "data/Dictionary.h"
#include "data/Files.h"
#include "data/Globals.h"
#include "data/ProgramSettings.h"
#include "data/Queues.h"
#include "platform/dates/Clock.h"
#include "platform/text/Picture.h"
#include "platform/text/Text.h"
#include "reports/FormBuilder.h"
#include "reports/PaymentSummaryYears.h"

namespace kvt {
namespace {

using namespace forms;

const FontStyle kFixed{"Fixedsys", 9, false, false};
const FontStyle kSmall{"Arial", 8, false, false};

} // namespace

report::RunResult R_Etp_Summary()
{
    report::RunSettings settings;
    settings.procedure = "R_Etp_Summary";
    settings.progressTitle = "Report Retp";
    settings.pdf = {"ETP Details Report", "ETP 2013", "ETP 2013", "ETP 2013", "Velmora Australia", "", true};
    settings.toPdf = true;
    settings.pdfFile = clip(GLO.PdfFileName.view());
    settings.previewSettings = &ProgramSettings;
    report::ReportRun reportRun(settings);

    // A date text that does not parse gives 0, and the range then looks for records dated 0. The
    // day number is written back into QD.TERMINATIONDATE as digits, so the field reads it in that
    // form from here on.
    const std::int32_t terminated = dayFromD8Text(QD.TERMINATIONDATE.view()).value_or(0);
    QD.TERMINATIONDATE = std::to_string(terminated);
    const std::int32_t employee = QD.NO;

    // Each file is closed after the run only when this call opened it, so a file that failed to
    // open is not closed.
    const bool employeesOpen = Relate.Employee->Open() == 0;
    const bool retpOpen = Relate.Retp->Open() == 0;
    report::Report report(etpSummaryLayout());
    report::View view{&Retp, Retp.EMPDATE_K, {}, {}, {}};
    // Both lambdas capture the employee and the date by value, so the range stays fixed at what QD
    // held before the run, whatever QD holds later.
    view.rangeStart = [=] {
        Retp.clear();
        RETP.ID_EMP = employee;
        RETP.DATETERMINATE = terminated;
    };
    view.inRange = [=] { return RETP.ID_EMP == employee && RETP.DATETERMINATE == terminated; };
    const report::RunResult result = reportRun.run(report, view, [&] {
        report.printBand("detail");
        return report::RecordProcessor::Step::Next;
    });
    if (retpOpen) Relate.Retp->Close();
    if (employeesOpen) Relate.Employee->Close();
    return result;
}

report::Layout etpSummaryLayout()
{
    Layout layout = Layout::a4();
    // Header and footer keep a quarter inch from the paper's edges, where printers print nothing.
    layout.addBand("header", report::BandKind::PageHeader, 1050);
    // The builder adds each control to the band added last, so these controls go into "header" and
    // the later ones into "detail" and "footer".
    Builder b(layout);
    b.box(300, 250, 7700, 380);
    b.text("?REPORTTITLE", 400, 310, 2600, "Termination Summary for ", kFixed);
    b.field("?RETP:ID_EMP", 3000, 310, 800, "@n7", [] { return std::to_string(RETP.ID_EMP); }, kFixed);
    b.field("?QD:NAMES", 3900, 310, 4000, "@s55", bound(QD.NAMES), kFixed);
    b.text("?HEADERTITLE:2", 400, 750, 1800, "Date Terminate", kFixed);
    b.field("?RETP:DATETERMINATE", 2200, 750, 1500, "@d12", [] { return std::to_string(RETP.DATETERMINATE); },
            kFixed);

    layout.addBand("detail", report::BandKind::Detail, 200);
    // In a face whose characters are all as wide, a line of 120 is wider than the paper: what does
    // not fit goes on below rather than off the page.
    const int text = b.field("?RETP:TEXT", 400, 0, 7600, "@s120", bound(RETP.TEXT), kFixed);
    layout.control(text).wrap = true;
    layout.control(text).height = 200;  // a line that goes on below keeps the lines' pitch

    layout.addBand("footer", report::BandKind::PageFooter, 450);
    b.text("?REPORTDATEPROMPT", 400, 50, 600, "Date:", kSmall);
    // The date and time are formatted once, when the layout is built, so every page shows the time
    // the report started.
    b.text("?REPORTDATESTAMP", 1000, 50, 1500, formatText("@d17", std::to_string(dates::today())), kSmall);
    b.text("?REPORTTIMEPROMPT", 2700, 50, 600, "Time:", kSmall);
    b.text("?REPORTTIMESTAMP", 3300, 50, 1500, formatText("@t7", std::to_string(dates::timeOfDay())), kSmall);
    // The page number is built by hand because the builder has no call for a PageNumber control.
    b.text(6800, 50, 500, "Page ", kSmall);
    Control page;
    page.name = "?PAGECOUNT";
    page.kind = ControlKind::PageNumber;
    page.x = 7300;
    page.y = 50;
    page.width = 600;
    page.height = heightOf(kSmall);
    page.font = kSmall;
    layout.add(std::move(page));
    return layout;
}

} // namespace kvt
