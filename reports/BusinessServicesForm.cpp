/*
 * Prints the payment summary for business and personal services income. R_LH_VA makes a
 * BusinessForm, whose run opens the employee and preferences files and sets up a report over
 * employees in surname order. The run then calls record for each employee. record looks up the
 * employee's QD row, fills the texts the layout is made from and prints one detail band; an
 * employee with no row is skipped. businessServicesLayout draws the whole form as one detail band,
 * with the amended notice in a group that record hides or shows for each employee.
 */
#include "reports/BusinessServicesForm.h"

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
using report::RecordProcessor;
using report::RunResult;

class BusinessForm {
public:
    // Any value but 1 prints every employee to the preview rather than to the PDF file.
    explicit BusinessForm(int oneEmployee) : oneEmployee_(oneEmployee == 1) {}

    RunResult run()
    {
        report::RunSettings settings;
        settings.procedure = "R_LH_VA";
        settings.pdf = {"Payroll Report", "Payroll Report LH_VA", "INB LH_VA", "Payroll Report LH_VA", "", "", false};
        settings.toPdf = oneEmployee_;
        settings.pdfFile = clip(GLO.PdfFileName.view());
        settings.previewMaximised = true;
        settings.previewSettings = &ProgramSettings;
        report::ReportRun reportRun(settings);

        // Each file is closed at the end only if this call's Open returned 0, so a file that could
        // not be opened is not closed here.
        const bool preferencesOpen = Relate.Preferences->Open() == 0;
        const bool employeesOpen = Relate.Employee->Open() == 0;
        // The first preferences record is read; when the file is not open or holds none, the
        // buffer is cleared, so blanks print instead of leftover values.
        Preferences.setRecordOrder();
        if (!preferencesOpen || Preferences.next() != 0)
            Preferences.clear();
        texts_.today = formatText("@D6", std::to_string(dates::today()));
        texts_.headingDate = paymentSummaryHeading(GLO.ENDDATE.view());

        // The layout is made from texts_ once, before any employee is read; record refills those
        // texts for each employee before printing its band.
        report::Report report(businessServicesLayout(texts_));
        report::View view{&Employee, Employee.BY_SURNAME, {}, {}, {}};
        if (oneEmployee_) {
            // Only that employee is read, through the key on the number.
            const auto wanted = static_cast<std::int32_t>(numberOfText(GLO.EmpNoForReport.view()).toLong());
            view.key = Employee.BY_NO;
            // Clearing the buffer and setting only NO positions the number key at that employee;
            // inRange ends the range at the first record with another number.
            view.rangeStart = [wanted] {
                Employee.clear();
                EMP.NO = wanted;
            };
            view.inRange = [wanted] { return EMP.NO == wanted; };
            view.filter.push_back({Employee.layout().field("NO"), [] { return GLO.EmpNoForReport.str(); }});
        }
        // record answers Next in both of its paths, so every employee in the view is visited
        // whether or not a page was printed.
        const RunResult result = reportRun.run(report, view, [&] { return record(report); });

        if (employeesOpen)
            Relate.Employee->Close();
        if (preferencesOpen)
            Relate.Preferences->Close();
        return result;
    }

private:
    RecordProcessor::Step record(report::Report& report)
    {
        // For example, first name "Ann" and surname "Lee" give "Ann Lee".
        texts_.fullName = clip(EMP.FIRST_NAME.view()) + " " + EMP.SURNAME.str();
        QD.NO = EMP.NO;
        if (!QD.find(QD.NO))
            return RecordProcessor::Step::Next;
        const std::string type = QD.PAYMENTTYPE.str().substr(0, 3);
        // Only payment type 001 flagged in LH, or type 003 flagged in VA, counts as amended. For
        // example, a type starting "003" with VA "Y" shows the notice, and with VA "N" it hides
        // it. The group is set both ways on every record so the previous employee's state never
        // carries over.
        const bool amended = (type == "001" && QD.LH == "Y") || (type == "003" && QD.VA == "Y");
        amended ? report.unhide("?GROUPTHISISAN") : report.hide("?GROUPTHISISAN");
        texts_.fromDate = "Period of payment          " + QD.FROM.str();
        texts_.toDate = "to  " + QD.TOO.str();
        // The global tax year text comes from the end of the payment period.
        GLO.TaxYearText = taxYearText(QD.TOO.view());
        report.printBand("detail");
        return RecordProcessor::Step::Next;
    }

    bool oneEmployee_;
    BusinessFormTexts texts_;
};

// These addresses are printed in the notice box and on the privacy line.
const char* const kWebSite = "ato.gov.au";
const char* const kPrivacySite = "ato.gov.au/privacy";

} // namespace

// The second flag is not read.
RunResult R_LH_VA(int oneEmployee, int)
{
    return BusinessForm(oneEmployee).run();
}

report::Layout businessServicesLayout(const BusinessFormTexts& t)
{
    Layout layout = Layout::a4();
    layout.addBand("detail", report::BandKind::Detail, 7600);
    Builder b(layout);
    // This group holds only the amended notice, so record can hide it by name without touching the
    // rest of the form.
    b.group("?GROUPTHISISAN", 400, 20, 7500, 250);
    b.text(400, 20, 7500, "This is an amended payment summary", kLargeBold);
    b.endGroup();
    b.text("?STRING1", 400, 330, 7500, "PAYG payment summary - business and personal services income", kLargeBold);
    b.field("?LOC:HEADINGDATETEXT", 400, 630, 7000, "@s99", bound(t.headingDate), kBold);

    b.group("?GROUPADDRESS", 400, 950, 3600, 1000);
    b.text("?STRING60", 400, 950, 2000, "Payee details", kBold);
    b.field("?FULLNAME", 400, 1150, 3600, "@s50", bound(t.fullName));
    b.streetLine("?EMP:STREET1", 400, 1350, 3600, bound(EMP.STREET1));
    b.streetLine("?EMP:STREET2", 400, 1550, 3600, bound(EMP.STREET2));
    b.field("?EMP:CITY", 400, 1750, 1900, "@s20", bound(EMP.CITY));
    b.field("?EMP:STATE", 2350, 1750, 400, "@s3", bound(EMP.STATE));
    // PC is a number, so it is turned into text before the picture @n04B is applied.
    b.field("?EMP:PC", 2800, 1750, 500, "@n04B", [] { return std::to_string(EMP.PC); });
    b.endGroup();

    b.group("?GROUPNOTICE2PAYEE", 4200, 950, 3700, 2700);
    b.text(4200, 950, 3700, "NOTICE TO PAYEE", kBold);
    const char* notice[] = {"If this payment summary shows an amount in the total",
                            "tax withheld box, you must lodge a tax return. If no tax",
                            "was withheld, you may still have to lodge a tax return.",
                            "For more information on whether you have to lodge, or",
                            "about this payment and how it is taxed, you can:"};
    // The five notice lines are 170 apart, running from 1150 to 1830, above the first box at 2050.
    for (int i = 0; i < 5; ++i)
        b.text(4200, 1150 + i * 170, 3700, notice[i]);
    b.box(4400, 2050, 3300, 260);
    b.text(4500, 2090, 800, "refer to ");
    b.text(5300, 2090, 1500, "TaxPack", kItalic);
    b.box(4400, 2380, 3300, 620);
    b.text(4500, 2420, 600, "phone");
    b.text(5100, 2420, 900, "13 28 61", kBold);
    b.text(4500, 2600, 3100, "between 8:00am and 6:00pm ");
    b.text(4500, 2780, 3100, "Monday to Friday, or");
    b.box(4400, 3070, 3300, 260);
    b.text(4500, 3110, 600, "visit");
    b.text(5100, 3110, 2500, kWebSite, kBold);
    b.endGroup();

    // Each date's heading stands over the date itself, the "to" before the second left aside.
    b.text("?STRING19", 1900, 3500, 1500, "Day/Month/Year", kSmallBold);
    b.text(4500, 3500, 1800, "Day/Month/Year", kSmallBold);
    b.field("?LOC:FROMDATETEXT", 400, 3680, 3800, "@s99", bound(t.fromDate));
    b.field("?LOC:TODATETEXT", 4300, 3680, 2000, "@s99", bound(t.toDate));

    b.group("?GROUPTOHIDE", 400, 4050, 7500, 2000);
    b.text(400, 4050, 2400, "Payee's tax file number");
    b.field("?EMP:TAXFILENO", 2800, 4050, 1300, "@s14", bound(EMP.TAXFILENO));
    b.text(4400, 4050, 1900, "TOTAL TAX WITHHELD  $", kBold);
    b.field("?QD:TAX", 6300, 4050, 900, "@s20", bound(QD.TAX), kNormal, Align::Right);
    b.text(400, 4400, 2400, "Payee`s ABN");
    b.field("?QD:ABN", 2800, 4400, 2000, "@s20", bound(QD.ABN));
    b.text(400, 4750, 2400, "Gross payments or gross");
    b.text(400, 4920, 2400, "attributed income");
    b.text(2800, 4750, 100, "$", kBold);
    b.field("?QD:GROSS", 2900, 4750, 1500, "@s20", bound(QD.GROSS), kNormal, Align::Right);
    b.text(400, 5250, 2400, "Payment type");
    b.field("?QD:PAYMENTTYPE", 2800, 5250, 3000, "@s30", bound(QD.PAYMENTTYPE));
    b.text(400, 5600, 2400, "Reportable employer");
    b.text(400, 5770, 2400, "superannuation contributions");
    b.text(2800, 5600, 100, "$", kBold);
    b.field("?QD:RESC", 2900, 5600, 1500, "@s20", bound(QD.RESC), kNormal, Align::Right);
    b.endGroup();

    b.line("?LINE1", 400, 6250, 7500);
    b.text("?STRING38", 400, 6310, 2000, "Payer details", kBold);
    b.text("?STRING39", 400, 6510, 3000, "Payer's ABN or withholding payer number");
    b.field("?DEF:COMPANYABNNO:2", 3400, 6510, 1900, "@s60", bound(DEF.COMPANYABNNO), kBold);
    b.text("?STRING40", 5400, 6510, 1100, "Branch number");
    b.field("?DEF:BRANCHNO:2", 6500, 6510, 500, "@n03", bound(DEF.BRANCHNO));
    b.text("?STRING41", 400, 6710, 1100, "Payer's name");
    b.field("?DEF:COMPANYNAME:2", 1500, 6710, 6400, "@s76", bound(DEF.COMPANYNAME));
    b.text("?STRING55", 400, 6910, 600, "Privacy", kBold);
    b.text("?STRING56", 1000, 6910, 2900, "- For information about your privacy, go to");
    b.text("?STRING57", 3900, 6910, 2000, kPrivacySite, kBold);
    b.group("?GROUPSIGNATURE", 400, 7200, 7500, 200);
    b.text(400, 7200, 2200, "Signature of authorised person");
    b.field("?DEF:CONTACT_NAME", 2600, 7200, 3300, "@s76", bound(DEF.CONTACT_NAME));
    b.text(6000, 7200, 400, "Date");
    b.field("?TODAY", 6400, 7200, 1100, "@s10", bound(t.today));
    b.endGroup();

    lowerForm(layout, 250);
    return layout;
}

} // namespace kvt
