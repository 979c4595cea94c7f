/*
 * Builds and runs the ETP payment-summary form: one detail band per ETP_m record, read by surname,
 * or for one payee through the number key. run() sets up the report run and opens Preferences,
 * Employee, ETP_m and AmendPaySum, closing afterwards only those it opened. It then calls record()
 * for each row. record() rewrites the heading and notice lines in texts_, which the layout's
 * fields read through bound(), and shows or hides the amended banner before printing the band, so
 * every page carries its own record's wording.
 */
#include "reports/EtpForm.h"

#include "data/Dictionary.h"
#include "data/Files.h"
#include "data/Globals.h"
#include "data/ProgramSettings.h"
#include "data/Queues.h"
#include "platform/dates/Clock.h"
#include "platform/dates/Dates.h"
#include "platform/text/Picture.h"
#include "platform/text/Text.h"
#include "reports/EtpRows.h"
#include "reports/FormBuilder.h"
#include "reports/PaymentSummaryYears.h"

namespace kvt {
namespace {

using namespace forms;
using report::RecordProcessor;
using report::RunResult;

// Chosen per page when etpAmended finds the payee's year flagged; the plain notice below has an
// empty fourth line.
const char* const kAmendedNotice[4] = {
    "If this payment summary shows an amount in the total tax withheld box, you must lodge a tax return. If no tax ",
    "was withheld, you may still have to lodge a tax return.  If you have already lodged your tax return, you may",
    "need to lodge an amendment request. For more information about this payment summary, lodging your tax",
    "return or an amendment request, you can:"};
const char* const kNotice[4] = {
    "If this payment summary shows an amount in the total tax withheld box, you must lodge a tax return. If no tax ",
    "was withheld, you may still have to lodge a tax return.  For more information about this payment summary or ",
    "lodging your tax return, you can:", ""};

const char* const kWebSite = "ato.gov.au";
const char* const kPrivacySite = "ato.gov.au/privacy";

class EtpForm {
public:
    // 1 selects the one-payee PDF run; any other value gives the preview of every record.
    explicit EtpForm(int oneEmployee) : oneEmployee_(oneEmployee == 1) {}

    RunResult run()
    {
        report::RunSettings settings;
        settings.procedure = "R_ETP_2012";
        settings.pdf = {"Payroll Report", "ETP_", "ETP", "ETP", "", "", false};
        settings.toPdf = oneEmployee_;
        settings.pdfFile = clip(GLO.PdfFileName.view());
        settings.previewMaximised = false;
        settings.previewSettings = &ProgramSettings;
        report::ReportRun reportRun(settings);

        // Open() returning 0 marks a file this run opened, and only those files are closed at the
        // end.
        const bool preferencesOpen = Relate.Preferences->Open() == 0;
        const bool employeesOpen = Relate.Employee->Open() == 0;
        const bool etpOpen = Relate.ETP_m->Open() == 0;
        const bool amendOpen = Relate.AmendPaySum->Open() == 0;
        Preferences.setRecordOrder();
        // A file that did not open, or has no record, leaves the buffer cleared rather than
        // holding stale values.
        if (!preferencesOpen || Preferences.next() != 0) Preferences.clear();
        // Formatted once per run for the Date field beside the signature line.
        texts_.today = formatText("@d8", std::to_string(dates::today()));

        report::Report report(etpFormLayout(texts_));
        report::View view{&ETP_m, ETP_m.BY_SURNAME, {}, {}, {}};
        if (oneEmployee_) {
            // Only that employee's rows are read, through the key on the number, not every
            // payee's for each PDF; a payee's rows share the surname, so they keep their order.
            const auto wanted = static_cast<std::int32_t>(numberOfText(GLO.EmpNoForReport.view()).toLong());
            view.key = ETP_m.BY_NO;
            // rangeStart places the key at the first record of the number, inRange stops at the
            // first record of another number, and the filter also checks the NO field against the
            // same text.
            view.rangeStart = [wanted] {
                ETP_m.clear();
                ETP.NO = wanted;
            };
            view.inRange = [wanted] { return ETP.NO == wanted; };
            view.filter.push_back({ETP_m.layout().field("NO"), [] { return GLO.EmpNoForReport.str(); }});
        }
        // The result, Cancelled included, goes back to the caller once the files are closed.
        const RunResult result = reportRun.run(report, view, [&] { return record(report); });

        if (amendOpen) Relate.AmendPaySum->Close();
        if (etpOpen) Relate.ETP_m->Close();
        if (employeesOpen) Relate.Employee->Close();
        if (preferencesOpen) Relate.Preferences->Close();
        return result;
    }

private:
    RecordProcessor::Step record(report::Report& report)
    {
        // A payment date that does not parse as @d8 text counts as 0.
        const std::int32_t paid = dayFromD8Text(ETP.TERMINATIONDATE.view()).value_or(0);
        // Normally the termination date that ETP_m copied from the employee's record.
        std::int32_t yearDate = ETP.TERMDATE;
        if (ActionNumber > 0) {
            // Without the job's end date the heading would fall in 1801.
            yearDate = ActionNumber2 != 0 ? ActionNumber2 : paid;
            QD.TERMINATIONDATE = formatText("@d8", std::to_string(yearDate));
        }
        texts_.heading = etpHeading(yearDate);
        // The amended test uses the payment date, not yearDate, so the banner and notice follow
        // the payment's own year.
        const bool amended = etpAmended(ETP.NO, paid);
        // ?GROUP1 is the "amended payment summary" banner.
        amended ? report.unhide("?GROUP1") : report.hide("?GROUP1");
        for (int i = 0; i < 4; ++i)
            texts_.notice[i] = amended ? kAmendedNotice[i] : kNotice[i];
        report.printBand("detail");
        // No record is ever skipped; each one prints its band.
        return RecordProcessor::Step::Next;
    }

    bool oneEmployee_;
    EtpFormTexts texts_;
};

} // namespace

std::string etpHeading(std::int32_t day)
{
    // financialYearOf gives the year in which the financial year starts, so a date in the year
    // that starts in 2012 gives 2012 + 1 and names 30 June 2013.
    return "Payment summary for year ending 30 June " + std::to_string(dates::financialYearOf(day) + 1);
}

RunResult R_ETP_2012(int oneEmployee, int)
{
    return EtpForm(oneEmployee).run();
}

// Places every item of the single A4 detail band of height 7600. ?GROUP1 and ?GROUPAMEND are named
// groups, so their items can be hidden together.
report::Layout etpFormLayout(const EtpFormTexts& t)
{
    Layout layout = Layout::a4();
    layout.addBand("detail", report::BandKind::Detail, 7600);
    Builder b(layout);
    b.group("?GROUP1", 400, 20, 7500, 250);
    b.text(400, 20, 7500, "This is an amended payment summary", FontStyle{"Arial", 12, true, false});
    b.endGroup();
    b.text("?STRING1", 400, 330, 7500, "PAYG payment summary - employment termination payment", kLargeBold);
    b.field("?LOC:HEADINGDATETEXT", 400, 630, 7000, "@s50", bound(t.heading), kBold);

    b.text("?STRING3", 400, 950, 2000, "Payee details", kBold);
    // The address lines close up over a blank street line, as in an envelope's window.
    b.group({}, 400, 1150, 3600, 800);
    b.field("?ETP:FULLNAMES", 400, 1150, 3600, "@s60", bound(ETP.FULLNAMES));
    b.streetLine("?ETP:STREET1", 400, 1350, 3600, bound(ETP.STREET1));
    b.streetLine("?ETP:STREET2", 400, 1550, 3600, bound(ETP.STREET2));
    b.field("?ETP:CITY", 400, 1750, 1900, "@s20", bound(ETP.CITY));
    b.field("?ETP:PC", 2800, 1750, 500, "@n04B", [] { return std::to_string(ETP.PC); });
    b.field("?ETP:STATE", 2350, 1750, 400, "@s3", bound(ETP.STATE));
    b.endGroup();

    // The notice lines run long: they take the width of the page below the payee's address.
    b.group("?GROUPAMEND", 400, 2050, 7500, 1650);
    b.text("?S_AMEND1", 400, 2050, 3000, "NOTICE TO PAYEE", kBold);
    const FontStyle notice{"Arial", 9, false, false};
    // Four rows 170 apart from 2250, so the last starts at 2760, above the boxes at 2980.
    for (int i = 0; i < 4; ++i)
        b.field("?S_AMENDL" + std::to_string(i + 1), 400, 2250 + i * 170, 7500, "@s120", bound(t.notice[i]), notice);
    b.box(600, 2980, 3300, 260);
    b.text(700, 3020, 600, "visit");
    b.text(1300, 3020, 2500, kWebSite, kBold);
    b.box(4100, 2980, 3700, 620);
    b.text(4200, 3020, 600, "phone");
    b.text(4800, 3020, 900, "13 28 61", kBold);
    b.text(4200, 3200, 3500, "between 8.00am and 6.00pm Monday to Friday. ");
    b.endGroup();

    // The heading stands over the date it names; the amount of tax beside its "$".
    b.text("?STRING6", 2200, 3800, 1800, "Day/Month/Year", kSmallBold);
    b.text("?STRING7", 400, 3980, 1800, "Date of payment");
    b.field("?ETP:TERMINATIONDATE", 2200, 3980, 1800, "@s20", bound(ETP.TERMINATIONDATE));

    b.text("?STRING51", 400, 4350, 2400, "Payee's tax file number");
    b.field("?ETP:TAXFILENO", 400, 4550, 1500, "@s14", bound(ETP.TAXFILENO));
    // Frames the total tax withheld and its amount in one box.
    b.group("?GROUP2", 4300, 4350, 3600, 260);
    b.box(4300, 4330, 3600, 280);
    b.text("?STRING5:2", 4400, 4370, 2000, "TOTAL TAX WITHHELD $", kBold);
    b.field("?ETP:ETPTAX", 6400, 4370, 900, "@s30", bound(ETP.ETPTAX), kNormal, Align::Right);
    b.endGroup();

    b.text("?STRING11:2", 400, 4950, 2400, "Taxable component");
    b.text("?STRING12:2", 2800, 4950, 100, "$", kBold);
    b.field("?ETP:TAXEDCOMP", 2900, 4950, 1500, "@s30", bound(ETP.TAXEDCOMP), kNormal, Align::Right);
    b.text("?STRING9:2", 400, 5250, 2400, "Tax-free component");
    b.text("?STRING10", 2800, 5250, 100, "$", kBold);
    b.field("?ETP:UNTAXEDCOMP", 2900, 5250, 1500, "@s30", bound(ETP.UNTAXEDCOMP), kNormal, Align::Right);
    b.text("?STRING48", 400, 5600, 3800, "Employment Termination Payment (ETP) code :");
    b.field("?ETP:CODE_ETP", 4200, 5600, 300, "@s1", bound(ETP.CODE_ETP), kBold);

    b.line("?LINE1", 400, 6050, 7500);
    b.text("?STRING17", 400, 6110, 2000, "Payer details", kBold);
    b.text("?STRING18", 400, 6310, 3200, "Payer's ABN or withholding payer number");
    b.field("?DEF:COMPANYABNNO", 400, 6490, 3000, "@s60", bound(DEF.COMPANYABNNO), kBold);
    b.text("?STRING19", 4300, 6310, 1200, "Branch Number");
    b.field("?DEF:BRANCHNO", 4300, 6490, 500, "@n03", bound(DEF.BRANCHNO));
    b.text("?STRING20", 400, 6710, 1100, "Payer's name");
    b.field("?DEF:COMPANYNAME", 1500, 6710, 4000, "@s30", bound(DEF.COMPANYNAME));
    b.text("?STRING49", 400, 6930, 600, "Privacy", kBold);
    b.text("?STRING50", 1000, 6930, 3000, "- For information about your privacy, go to ");
    b.text("?STRING52", 4000, 6930, 2000, kPrivacySite, kBold);
    b.group("?GROUP9", 400, 7250, 7500, 200);
    b.text(400, 7250, 2200, "Signature of authorised person");
    b.field("?DEF:CONTACT_NAME", 2600, 7250, 3000, "@s30", bound(DEF.CONTACT_NAME));
    b.text(5800, 7250, 400, "Date");
    b.field("?TODAY", 6200, 7250, 1300, "@s12", bound(t.today));
    b.endGroup();
    // Runs after every item is placed, so it applies to all of them.
    lowerForm(layout, 250);
    return layout;
}

} // namespace kvt
