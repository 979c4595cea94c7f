/*
 * Runs the SuperLink report over `PaySuper` in fund-name order, completing each line's type,
 * contribution code, fund name and fund details as it goes, and writing them back inside one
 * transaction. `SuperLink::run` opens the files, starts the transaction and hands `line` to the
 * report run for each record. `line` joins the employee, fills the shared `texts_`, updates the
 * record, and prints it only when its date falls in the range. The run's `recordsDone` calls
 * `save`, which commits; the transaction is then reset in every case. The layout's field functions
 * read `texts_`, `EMP` and `PSU` when the detail band prints, so `line` must set them first.
 */
#include "reports/r_SLK.h"

#include "data/CompanyDataFault.h"
#include "data/Dictionary.h"
#include "data/Files.h"
#include "data/Globals.h"
#include "platform/decimal/Decimal.h"
#include "platform/engine/Transaction.h"
#include "platform/text/Text.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/UiService.h"
#include "reports/SuperReportFrame.h"

#include <optional>

namespace kvt {
namespace {

using report::Align;
using report::RecordProcessor;
using report::RunResult;

// The bold fund scheme takes the room its thirty characters need; the short codes after it give
// up what they do not use.
const std::vector<SuperColumn> kColumns = {
    {"Name", 8, 48},          {"Emp. No.", 57, 16},      {"Date", 74, 19},
    {"Fund Name", 94, 36},    {"Fund Scheme", 131, 58},  {"Product Id", 190, 20},
    {"Member Number", 211, 28}, {"Amount", 240, 20},     {"Contribution Type", 261, 28},
};

// What the detail and total bands show that is not a record field: the built name, whether the
// employee was found, and the running total.
struct SuperLinkTexts {
    std::string names;
    bool employeeFound = false;
    Decimal total;
};

report::Layout layoutWith(SuperLinkTexts& t)
{
    report::Layout layout = superLayout("SuperLink Report", superDateRange(), kColumns);
    // The lines are grouped by fund; the group prints nothing of its own.
    const int group = layout.addBand("?BREAK1", report::BandKind::GroupHeader, 0);
    layout.band(group).breakValue = [] { return PSU.FUNDNAME.str(); };
    // Opens the page when no line lies in the range: the header and the total still print.
    layout.addBand("?NOLINES", report::BandKind::Detail, 0);
    layout.addBand("?DETAIL", report::BandKind::Detail, 5);
    auto column = [&](std::size_t i) { return kColumns[i]; };
    // Each field is narrower than its heading by 1 to 4 millimetres, leaving a gap before the next
    // column; right-aligned numbers give up more.
    layout.add(superField("?LOC:NAMES", column(0).x, column(0).width - 1, "@s50", [&t] { return t.names; }));
    layout.add(superField("?EMP:NO", column(1).x, column(1).width - 4, "@n7",
                          [] { return std::to_string(EMP.NO); }, Align::Right));
    layout.add(superField("?PSU:DATE", column(2).x, column(2).width - 1, "@d6",
                          [] { return std::to_string(PSU.DATE); }));
    layout.add(superField("?PSU:FUNDNAME:2", column(3).x, column(3).width - 1, "@s20",
                          [] { return PSU.FUNDNAME.str(); }));
    report::Control scheme = superField("?PSU:FUNDSCHEME", column(4).x, column(4).width - 1, "@s30",
                                        [] { return PSU.FUNDSCHEME.str(); });
    scheme.font.bold = true;
    layout.add(std::move(scheme));
    layout.add(superField("?PSU:PRODUCTID", column(5).x, column(5).width - 1, "@s9",
                          [] { return PSU.PRODUCTID.str(); }));
    layout.add(superField("?PSU:MEMBERACNO", column(6).x, column(6).width - 1, "@s20",
                          [] { return PSU.MEMBERACNO.str(); }));
    // The amount is rounded to two places as it prints, the same way `line` rounds it for the
    // total, so the printed lines add up to the total shown.
    layout.add(superField("?PSU:AMOUNT_PAID", column(7).x, column(7).width - 3, "@n$10.2",
                          [] { return Decimal::fromDouble(PSU.AMOUNT_PAID, 2).toString(); }, Align::Right));
    layout.add(superField("?PSU:SUPERSTRING", column(8).x + 2, column(8).width - 1, "@s3",
                          [] { return PSU.SUPERSTRING.str(); }));
    // The right edge is 240 + 20 - 3 = 257, the same as the amount fields, so the total lines up
    // under them.
    addSuperTotalBand(layout, t.total, column(7).x + column(7).width - 3);
    return layout;
}

constexpr const char* kNotPrinted = "the report cannot be printed and nothing has been changed";

class SuperLink {
public:
    RunResult run()
    {
        report::RunSettings settings = superRunSettings("r_SLK");
        // A line or an employee read past a fault would print wrong and be saved so.
        settings.readFailed = [] { return ShowDataFault(kNotPrinted); };
        // `save` commits the writes once every line has been read.
        settings.recordsDone = [this] { return save(); };
        report::ReportRun reportRun(settings);

        // `EmpSuper` is opened here and closed at the end whatever `openFiles` returns;
        // `Preferences` is closed only if its open succeeded.
        Relate.EmpSuper->Open();
        const bool preferencesOpen = Relate.Preferences->Open() == 0;
        RunResult result = RunResult::Failed;
        if (openFiles()) {
            Preferences.setRecordOrder();
            // With no `Preferences` record the buffer is cleared, so the company-name field prints
            // from an empty record.
            if (!preferencesOpen || Preferences.next() != 0)
                Preferences.clear();
            // The job's dates are read as day numbers; a line is in range when `PSU.DATE` lies
            // between them, both ends included.
            from_ = static_cast<std::int32_t>(numberOfText(GLO.STARTDATE.view()).toLong());
            to_ = static_cast<std::int32_t>(numberOfText(GLO.ENDDATE.view()).toLong());
            // Only `PaySuper` is in the transaction, because it is the only file `line` writes.
            transaction_.emplace(std::initializer_list<DataFile*>{&PaySuper});
            if (transaction_->errorCode() != kNoError) {
                failed("The changes to the super lines could not be started: " + PaySuper.errorText());
            } else {
                report::Report report(layoutWith(texts_));
                // `report_` points at a local. `save` runs only inside `reportRun.run`, while
                // `report` is still alive.
                report_ = &report;
                report::View view{&PaySuper, PaySuper.BY_FUNDNAME, {}, {}, {}};
                // A line takes its employee's number and names, not the whole record.
                const FieldsOnly names(Employee, EMP.NO, EMP.SURNAME, EMP.FIRST_NAME, EMP.OTHERNAME);
                result = reportRun.run(report, view, [&] { return line(report); });
            }
            // Not saved: the report did not read every line, or a write failed.
            transaction_.reset();
        } else {
            ShowDataFault(kNotPrinted);
        }
        if (preferencesOpen)
            Relate.Preferences->Close();
        Relate.EmpSuper->Close();
        return result;
    }

private:
    static bool openFiles()
    {
        // Each file must open for writing and actually be open; the first that fails ends the
        // check.
        for (FileAccess* access : {Access.PaySuper, Access.EmpSuper, Access.Employee})
            if (access->OpenOnDemand(kUseWrite) != 0 || !access->file().isOpen())
                return false;
        return true;
    }

    RecordProcessor::Step line(report::Report& report)
    {
        // Joining first means the name and number below come from this line's employee, or from a
        // cleared record when there is none.
        joinEmployee();
        // For example, surname "SMITH", first name "JO" and other name "ANN" give "SMITH, JO ANN",
        // fitted to the field's 50 characters.
        texts_.names = fitWidth(clip(EMP.SURNAME.view()) + ", " + clip(EMP.FIRST_NAME.view()) + " " +
                                    EMP.OTHERNAME.str(),
                                50);
        const Decimal amount = Decimal::fromDouble(PSU.AMOUNT_PAID, 2);
        // A line without its employee prints no number.
        texts_.employeeFound ? report.unhide("?EMP:NO") : report.hide("?EMP:NO");

        // These changes are made on every line, in range or not. They reach the file only through
        // the write in `takeFundDetails`, which happens only when a matching fund record exists.
        PSU.SUPERSTRING = superContributionCode(PSU.DESCRIPTION.view());
        PSU.TYPE = "Super";
        PSU.FUNDNAME = superLinkFundName(PSU.FUNDNAME.view());
        // A failed write stops the reading, and this line is not printed.
        if (!takeFundDetails())
            return RecordProcessor::Step::Stop;

        // Both ends are included, so a line dated on the end date counts.
        if (PSU.DATE >= from_ && PSU.DATE <= to_) {
            texts_.total = texts_.total + amount;
            report.printBand("?DETAIL");
        }
        return RecordProcessor::Step::Next;
    }

    // The line's employee, or a cleared record when there is none: a line never shows the
    // name of the line before it.
    void joinEmployee()
    {
        Employee.clear();
        EMP.NO = PSU.NO;
        texts_.employeeFound = Employee.get(Employee.BY_NO) == kNoError;
        if (!texts_.employeeFound)
            Employee.clear();
    }

    // The employee's super record for the line's fund gives its product id and scheme, and the
    // completed line is written back. False when the write failed.
    bool takeFundDetails()
    {
        EmpSuper.clear();
        ESU.NO = PSU.NO;
        // With no super record at or after this employee, the line is left unwritten; this is not
        // a failure.
        if (EmpSuper.set(EmpSuper.BY_NO) != kNoError)
            return true;
        // Walks the employee's super records in `BY_NO` order until the number changes. The first
        // record whose fund name equals the line's already-stripped name is used.
        while (EmpSuper.next() == kNoError && ESU.NO == PSU.NO) {
            if (ESU.FUNDNAME.view() != PSU.FUNDNAME.view())
                continue;
            PSU.PRODUCTID = ESU.PRODUCTID;
            PSU.FUNDSCHEME = ESU.FUNDSCHEME;
            if (PaySuper.put() != kNoError) {
                // When `ShowDataFault` reports a fault, the user has already been told; otherwise
                // the write failure is shown here. Either way the run stops.
                if (ShowDataFault(kNotPrinted))
                    return false;
                failed("The super line of employee " + std::to_string(PSU.NO) + " (" + clip(PSU.FUNDNAME.view()) +
                       ") could not be saved: " + PaySuper.errorText());
                return false;
            }
            return true;
        }
        // No fund matched: the buffer is cleared so it holds none of the last record read.
        EmpSuper.clear();
        return true;
    }

    bool save()
    {
        // Only here, after every line has been read, is it known that none printed; the ?NOLINES
        // band then opens the page.
        if (report_->pageCount() == 0)
            report_->printBand("?NOLINES");
        // The commit is the only point at which the written lines reach the company file.
        if (transaction_->commit() == kNoError)
            return true;
        failed("The changes to the super lines could not be saved: " + PaySuper.errorText());
        return false;
    }

    void failed(const std::string& why)
    {
        tellFailure(why + "|Nothing has been changed.", "SuperLink Report");
    }

    SuperLinkTexts texts_;
    std::int32_t from_ = 0;
    std::int32_t to_ = 0;
    std::optional<Transaction> transaction_;
    report::Report* report_ = nullptr;
};

} // namespace

std::string superContributionCode(std::string_view description)
{
    const std::string text = clip(description);
    // A description shorter than three characters is returned as it is; for example, "SG" gives
    // "SG".
    if (text.size() < 3)
        return text;
    std::size_t start = text.size() - 3;
    // Never start inside a character.
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80)
        --start;
    std::string code = text.substr(start);
    if (code.size() == 3 && code[2] == ')')
        code[2] = ' ';
    return code;
}

std::string superLinkFundName(std::string_view fundName)
{
    std::string text = clip(fundName);
    // For example, "Growth Fund 0" becomes "Growth Fund", while "Fund 10" is unchanged because its
    // last two characters are "10", not " 0".
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, " 0") == 0)
        text.resize(text.size() - 2);
    return text;
}

RunResult r_SLK()
{
    // A fresh `SuperLink` for each call, so no names, total or transaction carry over from one run
    // to the next.
    return SuperLink().run();
}

} // namespace kvt
