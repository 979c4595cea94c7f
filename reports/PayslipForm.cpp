/*
 * Writes one pay's payslip as a PDF. R1 runs PayslipForm::run. That method opens Preferences and
 * EmpLeave and fills texts_ with the leave balances, the pay dates and the print stamps. Only then
 * does it build the layout through payslipLayout. The report run calls record() for each m_PaySlip
 * line, and record() sets the employee's name and prints one detail band. payslipLayout places the
 * header, the six-column grid of lines, a closing rule and the footer of pay, year-to-date and
 * leave figures, all in thousandths of an inch on an A4 page.
 */
#include "reports/PayslipForm.h"

#include "data/Dictionary.h"
#include "data/Files.h"
#include "data/Globals.h"
#include "data/ProgramSettings.h"
#include "platform/dates/Clock.h"
#include "platform/dates/Dates.h"
#include "platform/decimal/Decimal.h"
#include "platform/text/Picture.h"
#include "platform/text/Text.h"
#include "reports/FormBuilder.h"

namespace kvt {
namespace {

using namespace forms;
using report::RecordProcessor;
using report::RunResult;

const FontStyle kSans{"MS Sans Serif", 8, false, false};
const FontStyle kSansBold{"MS Sans Serif", 8, true, false};
const FontStyle kStamp{"Arial", 8, false, false};
// Same face at another size; the header uses it for its 20, 16 and 14 point lines.
FontStyle sized(double points) { return {"MS Sans Serif", points, false, false}; }

// The day number goes through Decimal, so a date picture can format it like any other number.
std::string date(const char* picture, long long day) { return formatPicture(picture, Decimal(day)); }

// The bounds are 1 January 1801 and 31 December 9999, both inclusive.
bool isCalendarDay(long long day)
{
    return day >= dates::dayFromMdy(1, 1, 1801) && day <= dates::dayFromMdy(12, 31, 9999);
}

// "Annual Leave" and the other three names each keep the last record's accrued amount.
void readLeave(PayslipFormTexts& t)
{
    static constexpr const char* kNames[4] = {"Annual Leave", "Long Service", "Personal Leave", "Special Leave"};
    Decimal balance[4] = {0, 0, 0, 0};
    // The employee number is read from MEMP.NO's text, and the loop stops at the first leave
    // record of another employee.
    const auto employee = static_cast<std::int32_t>(numberOfText(MEMP.NO.view()).toLong());
    EmpLeave.clear();
    EML.NO = employee;
    // If positioning fails, all four balances stay 0 and print as zero.
    if (EmpLeave.set(EmpLeave.BY_NO) == kNoError)
        while (EmpLeave.next() == kNoError && EML.NO == employee)
            for (int i = 0; i < 4; ++i)
                if (EML.PAYRATE.clipped() == kNames[i]) balance[i] = Decimal::fromDouble(EML.ACCRUEDTODATE, 4);
    for (int i = 0; i < 4; ++i) t.leave[i] = formatPicture("@n-19.4", balance[i]);
}

class PayslipForm {
public:
    RunResult run()
    {
        report::RunSettings settings;
        settings.procedure = "R1";
        settings.pdf = {"PDF_Payslip", "PDF_Payslip", "PDF_Payslip", "PDF_Payslip", "V28", "", false};
        settings.progressTitle = "Report m_PaySlip";
        settings.toPdf = true;
        settings.pdfFile = clip(GLO.PdfFileName.view());
        report::ReportRun reportRun(settings);

        // Each file's own open result is kept, so only files opened here are closed at the end.
        const bool preferencesOpen = Relate.Preferences->Open() == 0;
        const bool leaveOpen = Relate.EmpLeave->Open() == 0;
        Preferences.clear();
        // If any step fails, Preferences is cleared again, so the form reads an empty record
        // rather than a half-read one.
        if (!preferencesOpen || Preferences.setRecordOrder() != kNoError || Preferences.next() != kNoError)
            Preferences.clear();
        readLeave(texts_);
        const bool exchanged = MPAY.SWITCH == "D";
        // With SWITCH "D", MPAY.DATE holds the date paid and MPAY.DATEPAID the period end, so the
        // two reads cross.
        texts_.datePaid = date("@d5", exchanged ? MPAY.DATE : MPAY.DATEPAID);
        texts_.periodEnd = date("@d5", exchanged ? MPAY.DATEPAID : MPAY.DATE);
        // The period's first day is kept in SHIFTS as a day number.
        texts_.periodStart = date("@d5", static_cast<long long>(MPAY.SHIFTS));
        // The clock's numbers go in as text, so formatText applies the date and time pictures.
        texts_.today = formatText("@d17", std::to_string(dates::today()));
        texts_.now = formatText("@t7", std::to_string(dates::timeOfDay()));

        // The layout is built only after texts_ holds the dates, leave and stamps it shows.
        report::Report report(payslipLayout(texts_));
        report::View view{&m_PaySlip, m_PaySlip.TRANSACTION_K, {}, {}, {}};
        // The report is driven by m_PaySlip in TRANSACTION_K order, and record() is called once
        // for each line.
        const RunResult result = reportRun.run(report, view, [&] { return record(report); });
        // Files are closed after the run whatever its result.
        if (leaveOpen) Relate.EmpLeave->Close();
        if (preferencesOpen) Relate.Preferences->Close();
        return result;
    }

private:
    RecordProcessor::Step record(report::Report& report)
    {
        // Set again for each line, as "Surname, First".
        texts_.names = clip(MEMP.SURNAME.view()) + ", " + MEMP.FIRST_NAME.str();
        if (DEF.SPAREBYTE2 == 0) report.hide("?P_DATESUPERPAID");
        report.printBand("detail");
        // Next keeps the run going through the remaining lines.
        return RecordProcessor::Step::Next;
    }

    PayslipFormTexts texts_;
};

// The grid's column edges, thousandths of an inch: the texts get the room, the figures enough for
// their amounts.
constexpr int kEdges[7] = {200, 1200, 3200, 4000, 5900, 6900, 7900};

// Leaves a quarter inch between the header's first line and the top of the paper, and the
// footer's last line and the bottom, where printers print nothing.
constexpr int kTop = 250;

// Draws a zero-width vertical line, the full height of the band, at each of the seven edges, so
// the six detail columns form a ruled grid.
void columnRules(Layout& layout, int height)
{
    for (int x : kEdges) {
        report::Control rule;
        rule.kind = report::ControlKind::Line;
        rule.x = x;
        rule.width = 0;
        rule.height = height;
        layout.add(rule);
    }
}

} // namespace

RunResult R1()
{
    return PayslipForm().run();
}

report::Layout payslipLayout(const PayslipFormTexts& t)
{
    Layout layout = Layout::a4();
    Builder b(layout);
    // The header band is tall enough for everything down to the title box, which ends at kTop +
    // 3150.
    layout.addBand("header", report::BandKind::PageHeader, kTop + 3200);
    // The name spans 200 to 7900, the same outer edges as the grid.
    b.field("?DEF:COMPANYNAME", 200, kTop, 7700, "@s76", bound(DEF.COMPANYNAME), sized(20));
    b.text(200, kTop + 450, 3000, "Payslip For Employee :", sized(16));
    b.field("?MEMP:NO", 3300, kTop + 450, 1200, "@n7", [] { return MEMP.NO.str(); }, sized(16));
    b.field("?LOC:NAMES", 200, kTop + 850, 4600, "@s55", bound(t.names), sized(14));
    // The address lines close up over blank street lines.
    b.group({}, 200, kTop + 1100, 4600, 1000);
    b.streetLine("?MEMP:STREET1", 200, kTop + 1100, 4600, bound(MEMP.STREET1), sized(14));
    b.streetLine("?MEMP:STREET2", 200, kTop + 1350, 4600, bound(MEMP.STREET2), sized(14));
    b.streetLine("?MEMP:STREET3", 200, kTop + 1600, 4600, bound(MEMP.STREET3), sized(14));
    b.field("?MEMP:CITY", 200, kTop + 1850, 2600, "@s20", bound(MEMP.CITY), sized(14));
    b.field("?MEMP:STATE", 2850, kTop + 1850, 600, "@s3", bound(MEMP.STATE), sized(14));
    // Postcode printed with the numeric picture "@n04B".
    b.field("?MEMP:PC", 3500, kTop + 1850, 800, "@n04B", [] { return std::to_string(MEMP.PC); }, sized(14));
    b.endGroup();
    // The labels, value functions and control names are matched by index, so a change to one array
    // must be made in all three.
    const char* labels[] = {"Date Paid :", "Pay Period Start :", "Pay Period End :", "Award :", "Department :", "ABN No :"};
    const std::function<std::string()> values[] = {bound(t.datePaid), bound(t.periodStart), bound(t.periodEnd),
                                                   bound(MEMP.AWARD), bound(MEMP.DEPARTMENT), bound(DEF.COMPANYABNNO)};
    const char* names[] = {"?LOC:DATEPAID", "?MPAY:SHIFTS", "?MPAY:DATE", "?MEMP:AWARD", "?MEMP:DEPARTMENT", "?DEF:COMPANYABNNO"};
    for (int i = 0; i < 6; ++i) {
        // The six pairs stack 200 apart from kTop + 850, beside the address block.
        b.text(4900, kTop + 850 + i * 200, 1200, labels[i], kSans);
        b.field(names[i], 6100, kTop + 850 + i * 200, 1800, "@s60", values[i], kSans);
    }
    // The box covers the full grid width, 200 to 7900, behind the column titles.
    b.box(200, kTop + 2850, 7700, 300);
    // Quantities and money stand right-aligned under their titles, so decimal points line up.
    const char* titles[] = {"Payment Type", "Description", "Qty / Hrs", "Unit / Type / Desc", "Rate", "Amount"};
    const Align sides[] = {Align::Left, Align::Left, Align::Right, Align::Left, Align::Right, Align::Right};
    // Each title is inset 50 from both of its column's edges. Qty / Hrs at 3200 to 4000 becomes x
    // 3250 with width 700.
    for (int i = 0; i < 6; ++i)
        b.field({}, kEdges[i] + 50, kTop + 2920, kEdges[i + 1] - kEdges[i] - 100, {},
                [title = std::string(titles[i])] { return title; }, kSansBold, sides[i]);

    // The detail band and its rules share the height of 200, so rules join up from line to line.
    layout.addBand("detail", report::BandKind::Detail, 200);
    columnRules(layout, 200);
    const std::function<std::string()> cells[] = {bound(M_PSLIP.PAYMENTTYPE), bound(M_PSLIP.DESCRIPTION),
                                                  bound(M_PSLIP.QTY), bound(M_PSLIP.UNIT),
                                                  bound(M_PSLIP.RATE), bound(M_PSLIP.AMOUNT)};
    const char* cellNames[] = {"?M_PSLIP:PAYMENTTYPE", "?M_PSLIP:DESCRIPTION", "?M_PSLIP:QTY", "?M_PSLIP:UNIT",
                               "?M_PSLIP:RATE", "?M_PSLIP:AMOUNT"};
    for (int i = 0; i < 6; ++i) {
        std::function<std::string()> cell = cells[i];
        // A right-aligned value is trimmed on both sides, so the field's own alignment places it.
        // The lambda copies the function because the `cells` array ends with this call.
        if (sides[i] == Align::Right) cell = [value = cells[i]] { return clip(leftTrim(value())); };
        b.field(cellNames[i], kEdges[i] + 50, 20, kEdges[i + 1] - kEdges[i] - 100, "@s30", cell, kSans, sides[i]);
    }

    // After the last line, a single rule closes the grid.
    layout.addBand("end", report::BandKind::AfterLast, 50);
    b.line("?LINE:END", 200, 0, 7700);

    layout.addBand("footer", report::BandKind::PageFooter, 2200 + kTop);
    // Each figure is a 900-wide label followed by a 1400-wide right-aligned value. The lambda
    // holds the builder by reference and is used only inside this call.
    auto amount = [&](const char* label, int x, int y, const char* name, const char* picture,
                      std::function<Decimal()> value) {
        b.text(x, y, 900, label, kSans);
        b.field(name, x + 900, y, 1400, picture, [value] { return value().toString(); }, kSans, report::Align::Right);
    };
    // The pay's figures sit in three columns at x 200, 2700 and 5300, 200 apart down the page.
    amount("Sundries :", 200, 0, "?MPAY:TOTALSUNDRIES", "@n$10.2", [] { return MPAY.TOTALSUNDRIES.value(); });
    amount("Commission :", 200, 200, "?MPAY:COMMISSION", "@n$11.2", [] { return MPAY.COMMISSION.value(); });
    amount("Wages :", 200, 400, "?MPAY:WAGES", "@n$14.2-", [] { return MPAY.WAGES.value(); });
    amount("Allowance :", 2700, 0, "?MPAY:TOTALALLOWANCES", "@n$10.2", [] { return MPAY.TOTALALLOWANCES.value(); });
    amount("Deduction :", 2700, 200, "?MPAY:TOTALDEDUCTIONS", "@n$10.2", [] { return MPAY.TOTALDEDUCTIONS.value(); });
    amount("Super :", 2700, 400, "?MPAY:EMPLOYERSUPER", "@n$10.2", [] { return MPAY.EMPLOYERSUPER.value(); });
    amount("Gross :", 5300, 0, "?MPAY:GROSS", "@n$14.2-", [] { return MPAY.GROSS.value(); });
    amount("Tax :", 5300, 200, "?MPAY:TAX", "@n$14.2-", [] { return MPAY.TAX.value(); });
    // The pay's net closes the pay's own figures, apart from the year-to-date net below.
    b.group("?GROUPNET", 5300, 380, 2600, 220);
    amount("Net :", 5300, 400, "?MPAY:NET", "@n$14.2-", [] { return MPAY.NET.value(); });
    b.endGroup();
    // This is the label that record() hides; it carries the name it is hidden by.
    b.text("?P_DATESUPERPAID", 200, 650, 1200, "Date Super Paid :", kSans);
    // A pay run number that is no day of the calendar leaves the date blank, not bare separators.
    b.field("?MPAY:PAYRUNNO", 1400, 650, 1000, "@d6b",
            [] { return std::to_string(isCalendarDay(MPAY.PAYRUNNO) ? MPAY.PAYRUNNO : 0); }, kSans);
    b.text(2700, 650, 1200, "Annual Rate :", kSans);
    b.text(200, 900, 3000, "Year To Date Figures", kSansBold);
    // Year-to-date figures come from the employee record, not the pay.
    amount("Allow :", 200, 1100, "?MEMP:YTDALLOWANCE", "@n$14.2-", [] { return MEMP.YTDALLOWANCE.value(); });
    amount("Sund :", 200, 1300, "?MEMP:YTDSUNDRIES", "@n$14.2-", [] { return MEMP.YTDSUNDRIES.value(); });
    amount("Gross :", 200, 1500, "?MEMP:YTDGROSS", "@n$14.2-", [] { return MEMP.YTDGROSS.value(); });
    amount("Comm :", 2700, 1100, "?MEMP:YTDCOMMISSION", "@n$14.2-", [] { return MEMP.YTDCOMMISSION.value(); });
    amount("Tax :", 2700, 1300, "?MEMP:YTDTAX", "@n$14.2-", [] { return MEMP.YTDTAX.value(); });
    amount("Deduct :", 5300, 1100, "?MEMP:YTDDEDUCTION", "@n$14.2-", [] { return MEMP.YTDDEDUCTION.value(); });
    amount("Super :", 5300, 1300, "?MEMP:YTDSUPER", "@n$14.2-", [] { return MEMP.YTDSUPER.value(); });
    amount("Net :", 5300, 1500, "?MEMP:YTDNET", "@n$14.2-", [] { return MEMP.YTDNET.value(); });
    const char* leaveLabels[] = {"A/Leave :", "LS/Leave :", "P/Leave :", "Sp/Leave :"};
    // Four label and value pairs sit 1950 apart. For i = 2 the label is at 4100 and the value at
    // 4800, named ?LOC:LEAVE3.
    for (int i = 0; i < 4; ++i) {
        b.text(200 + i * 1950, 1750, 700, leaveLabels[i], kSans);
        b.field(std::string("?LOC:LEAVE") + std::to_string(i + 1), 200 + i * 1950 + 700, 1750, 1000, "@s19",
                bound(t.leave[i]), kSans, report::Align::Right);
    }
    // The date and time stamps are those taken when run() began.
    b.text(200, 1950, 500, "Date:", kStamp);
    b.field("?DATESTAMP", 700, 1950, 1200, "@s20", bound(t.today), kStamp);
    b.text(2000, 1950, 500, "Time:", kStamp);
    b.field("?TIMESTAMP", 2500, 1950, 1200, "@s20", bound(t.now), kStamp);
    return layout;
}

} // namespace kvt
