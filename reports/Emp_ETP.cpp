/*
 * Runs the ETP payment-summary job, either as a modal list window or, when ActionNumber names an
 * employee, as a run with no window. Both paths go in the same order. First the AmendPaySum, ETP_m
 * and EmpRates files are opened. Then each terminated employee's termination pays are gathered
 * into QPayees (buildPayees), GLO.STARTDATE and GLO.ENDDATE are set from PeriodName, and QPayees
 * is filtered into the QD list (buildList), which also refills ETP_m. The window's buttons then
 * pass QD rows to R_ETP_2012 through ETP_m and GLO.PdfFileName: one PDF per row, one preview for
 * all, or a hand-over to e-mail.
 */
#include "reports/Emp_ETP.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

#include <filesystem>

#include "data/CompanyDataFault.h"
#include "data/Dictionary.h"
#include "data/FileAccess.h"
#include "data/Files.h"
#include "data/Globals.h"
#include "data/Queues.h"
#include "figures/FileUse.h"
#include "platform/fs/FileWrite.h"
#include "platform/dates/Clock.h"
#include "platform/dates/Dates.h"
#include "platform/engine/Transaction.h"
#include "platform/fs/Paths.h"
#include "platform/report/ReportRun.h"
#include "platform/text/Picture.h"
#include "platform/text/Text.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/UiService.h"
#include "reports/CalendarLookup.h"
#include "reports/EtpForm.h"
#include "reports/EtpList.h"
#include "reports/EtpRows.h"
#include "reports/EtpSummary.h"
#include "reports/PaymentSummaryYears.h"
#include "reports/PeriodPicker.h"
#include "reports/ReportToolBar.h"

namespace kvt {
namespace {

constexpr const char* kHelpTopic = "~ETP_PaymentSummaries";

// The earliest start day number a named period may keep; setPeriod moves any earlier start up to
// this day.
std::int32_t minimumStart()
{
    return dates::dayFromMdy(7, 1, 2007);
}

// The dates of `PeriodName` from the default range of every date.
void applyPeriod(std::int32_t latestPay)
{
    // Day numbers are kept as decimal text in the GLO globals; dayOfDateText turns them back into
    // numbers in buildList and setPeriod.
    const PeriodDates chosen =
        periodDates(PeriodName.view(), dates::today(), latestPay, {DefaultDateFrom, 99999});
    GLO.STARTDATE = std::to_string(chosen.start);
    GLO.ENDDATE = std::to_string(chosen.end);
}

// The files the job reads, open for as long as it runs.
struct EtpFiles {
    // The files open in this order and close in reverse. An EtpFiles on the stack therefore keeps
    // all three open across the report runs in oneEmployeeRun and closes them on each of its early
    // returns.
    EtpFiles()
    {
        Relate.AmendPaySum->Open();
        Relate.ETP_m->Open();
        Relate.EmpRates->Open();
    }
    ~EtpFiles()
    {
        Relate.EmpRates->Close();
        Relate.ETP_m->Close();
        Relate.AmendPaySum->Close();
    }
};

// Pays stays in use, through the FileUse, only while latestPayDate reads it.
std::int32_t readLatestPay()
{
    const FileUse pays(Pays);
    return latestPayDate();
}

// QPayees is rebuilt from scratch: 0 takes every terminated employee, any other number only that
// employee.
void buildPayees(std::int32_t onlyEmployee)
{
    const FileUse employees(Employee), pays(Pays);
    Emp_ETP_Init(onlyEmployee);
}

// QD holds only QPayees rows dated within the period in the globals. The returned value is the end
// date's year, which the window keeps as finYear_.
int buildList()
{
    const FileUse employees(Employee);
    return Emp_ETP_BuildList(dayOfDateText(GLO.STARTDATE), dayOfDateText(GLO.ENDDATE));
}

// Why the employee the command line named has nothing to show: there is no such employee, or no
// termination pay of theirs falls in the period.
std::string noTerminationText(std::int32_t no)
{
    const FileUse employees(Employee);
    const FieldsOnly only(Employee, EMP.NO, EMP.SURNAME, EMP.FIRST_NAME);
    Employee.clear();
    EMP.NO = no;
    // Both answers end with this same text after the '|' separator.
    const std::string nothing = "|No ETP payment summary has been shown or written.";
    if (Employee.get(Employee.BY_NO) != kNoError)
        return "There is no employee with the number " + std::to_string(no) + "." + nothing;
    return "Employee " + std::to_string(no) + " (" + clip(EMP.SURNAME.view()) + ", " + clip(EMP.FIRST_NAME.view()) +
           ") has no termination pay from " + leftTrim(formatText("@d6", GLO.STARTDATE.clip())) + " to " +
           leftTrim(formatText("@d6", GLO.ENDDATE.clip())) + "." + nothing;
}

// The command line named one employee: no window; the employee's ETP payment summaries are
// previewed and the termination summary is written.
void oneEmployeeRun()
{
    const EtpFiles files;
    readLatestPay();
    // Only ActionNumber's termination pays go into QPayees, so QD can hold no other employee.
    buildPayees(ActionNumber);
    // Rows read past a fault in the data would leave payments out without saying so.
    if (ShowDataFault("no ETP payment summary can be shown")) return;
    // The command line gets no choice of period, and applyPeriod is given 0 where the window
    // passes the latest pay date.
    PeriodName = "This Financial Year";
    applyPeriod(0);
    buildList();
    {
        const FileUse employees(Employee);
        // ETP_m is refilled from QPayees with every termination pay of this employee, with no date
        // test. QD, built for the period just above, only decides whether anything is shown and
        // which row names the files.
        Emp_ETP_FillEmployeeRecords(ActionNumber);
    }
    if (ShowDataFault("no ETP payment summary can be shown")) return;
    // QD is empty when the employee is missing, is not terminated, or has no termination pay in
    // the period; noTerminationText tells a missing employee apart from the other cases.
    if (QD.records() == 0) {
        tellFailure(noTerminationText(ActionNumber), "Error - No Records Found");
        return;
    }
    // The list's last row names the files.
    QD.get(QD.records());
    // etpPdfFileName reads the termination date and names of the QD row just fetched.
    GLO.PdfFileName = etpPdfFileName("ETP_Report");
    // Cancel in the summaries' progress window ends the request: the notes are not written either.
    if (R_ETP_2012(0, 1) == report::RunResult::Cancelled) return;
    // R_Etp_Summary writes the termination summary under this second file name.
    GLO.PdfFileName = etpPdfFileName("ETP_Notes");
    R_Etp_Summary();
}

} // namespace

// Builds the controls and opens the three files, which stay open until the destructor. It then
// fills QPayees from every terminated employee and sets the period to This Financial Year before
// the first list build. A data fault met while reading payees returns before the period box is
// filled, and Emp_ETP then does not run the window.
EtpWindow::EtpWindow() : QdListWindow("Emp_ETP", "no ETP payment summary can be shown")
{
    setFont(font_.font());
    setWindowTitle(QStringLiteral("ETP Payment Summaries"));
    setSizeGripEnabled(true);
    untaggedSelected_ = kQdUntaggedSelectedBlue;
    // F1 is the window's help, which the tool bar's Help button presses.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, [this] { openHelp(kHelpTopic); });
    buildMenu();
    QWidget* toolBar = buildToolBar();
    QWidget* selections = buildSelections();
    list_ = new EtpList(font_, this);
    layOut(toolBar, selections, list_);

    Relate.AmendPaySum->Open();
    Relate.ETP_m->Open();
    Relate.EmpRates->Open();
    latestPay_ = readLatestPay();
    buildPayees(0);
    if (stopOnDataFault()) return;
    // setPeriod reads PeriodName rather than the combo box, so both are set to the same period.
    for (const char* name : kPeriodNames) period_->addItem(QString::fromLatin1(name));
    period_->setCurrentText(QStringLiteral("This Financial Year"));
    PeriodName = "This Financial Year";
    selection_->setCurrentText(QStringLiteral("All"));
    // The From and To controls start disabled; periodChosen enables them only for the Custom
    // period.
    for (QWidget* w : {startGroup_, endGroup_, static_cast<QWidget*>(from_), static_cast<QWidget*>(to_)})
        w->setEnabled(false);
    setPeriod();
    rebuild();
    if (!dataFault_) openShowingEveryColumn();
}

EtpWindow::~EtpWindow()
{
    Relate.EmpRates->Close();
    Relate.ETP_m->Close();
    Relate.AmendPaySum->Close();
}

QWidget* EtpWindow::buildToolBar()
{
    return buildReportToolBar(this, font_,
                              ReportToolActions{[this] { makePdfs(); }, [this] { print(); }, [this] { email(); },
                                                [this] { openHelp(kHelpTopic); }, [this] { closeWindow(); }, "&Help",
                                                ""});
}

QWidget* EtpWindow::buildSelections()
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Dates:"), box));
    row->addWidget(makePeriod(box));

    // Builds one From or To group: its prompt, a holder widget with the date edit, and the
    // drop-down button. The prompt, holder and edit go back through the references so the
    // constructor and periodChosen can enable or disable them. Each signal passes `start`, so one
    // handler serves both dates.
    auto dateGroup = [&](bool start, QLabel*& prompt, QWidget*& holder, QLineEdit*& edit) {
        prompt = new QLabel(start ? QStringLiteral("From:") : QStringLiteral("To:"), box);
        row->addWidget(prompt);
        holder = new QWidget(box);
        holder->setObjectName(start ? QStringLiteral("?GROUP1") : QStringLiteral("?GROUP2"));
        auto* inner = new QHBoxLayout(holder);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(0);
        edit = new QLineEdit(holder);
        edit->setObjectName(start ? QStringLiteral("?GLO:STARTDATE") : QStringLiteral("?GLO:ENDDATE"));
        edit->setFixedWidth(font_.x(52));
        inner->addWidget(edit);
        row->addWidget(holder);
        // The drop-downs stay usable whatever the period.
        auto* drop = new QToolButton(box);
        drop->setObjectName(start ? QStringLiteral("?STARTDATE") : QStringLiteral("?ENDDATE"));
        drop->setArrowType(Qt::DownArrow);
        row->addWidget(drop);
        connect(drop, &QToolButton::clicked, this, [this, start] { dateDropped(start); });
        connect(edit, &QLineEdit::editingFinished, this, [this, start] { dateAccepted(start); });
    };
    dateGroup(true, from_, startGroup_, startDate_);
    dateGroup(false, to_, endGroup_, endDate_);

    row->addSpacing(font_.x(10));
    row->addWidget(new QLabel(QStringLiteral("Employee :"), box));
    row->addWidget(makeSelection(box));
    row->addStretch(1);
    return box;
}

// The dates come from the period and the latest pay. Any period but All or Last Pay whose start is
// before minimumStart() is then replaced by minimumStart() to 365 days after it. The period
// becomes Custom and the selection All, and the user is told why. The dates are shown on every
// path.
void EtpWindow::setPeriod()
{
    applyPeriod(latestPay_);
    const bool keepsDefault = PeriodName == "All" || PeriodName == "Last Pay";
    if (!keepsDefault && dayOfDateText(GLO.STARTDATE) < minimumStart()) {
        GLO.STARTDATE = std::to_string(minimumStart());
        GLO.ENDDATE = std::to_string(minimumStart() + 365);
        PeriodName = "Custom";
        period_->setCurrentText(QStringLiteral("Custom"));
        selection_->setCurrentText(QStringLiteral("All"));
        ui().message("Stellwage 2007/08 contains the new ETP Payment Summary format and calculations that are to be "
                     "used for the 2007/08 financial year onwards. To view and print ETP Payment Summaries for "
                     "payments prior to 1/7/2007 please use an earlier version of Stellwage.",
                     "Invalid Date", Icon::Information, Button::Ok);
    }
    showDates();
}

void EtpWindow::showDates()
{
    // The globals hold day numbers, while the edits show them in the @d8 picture.
    startDate_->setText(QString::fromStdString(formatText("@d8", GLO.STARTDATE.clip())));
    endDate_->setText(QString::fromStdString(formatText("@d8", GLO.ENDDATE.clip())));
}

void EtpWindow::rebuild()
{
    // A data fault returns before the view is refreshed, although buildList has already refilled
    // QD.
    finYear_ = buildList();
    if (stopOnDataFault()) return;
    list_->rows()->refresh();
    list_->scrollToTop();
}

void EtpWindow::periodChosen()
{
    // Only Custom leaves the date controls enabled. Every choice, Custom included, goes through
    // setPeriod and a rebuild.
    const bool custom = period_->currentText() == QStringLiteral("Custom");
    for (QWidget* w : {startGroup_, endGroup_, static_cast<QWidget*>(from_), static_cast<QWidget*>(to_)})
        w->setEnabled(custom);
    PeriodName = period_->currentText().toStdString();
    setPeriod();
    rebuild();
}

void EtpWindow::dateDropped(bool start)
{
    // The calendar opens on today's month, as the payment-summary window's does.
    const std::int32_t chosen = CalendarLookup(0, 1);
    // Closing the calendar without a day keeps the date the window has.
    if (chosen == 0) return;
    (start ? GLO.STARTDATE : GLO.ENDDATE) = std::to_string(chosen);
    // The other date is kept as it was, so a start later than the end gives an empty list, because
    // Emp_ETP_BuildList skips every date outside start..end.
    showDates();
    rebuild();
}

void EtpWindow::dateAccepted(bool start)
{
    // When acceptDate returns false, nothing is redrawn and the list is not rebuilt.
    if (!acceptDate(start ? startDate_ : endDate_, start ? GLO.STARTDATE : GLO.ENDDATE)) return;
    showDates();
    rebuild();
}

void EtpWindow::makePdfs()
{
    // With the Custom selection only tagged rows stay in QD; the view is refreshed to show what
    // will be written.
    Emp_ETP_KeepTagged();
    list_->rows()->refresh();
    // The same folder that etpPdfFileName writes into.
    makeFolders(mapPath("..\\PDF\\"));
    // One form after another, each its own file: their fonts are set up once per group of files.
    // The files made before a fault stops the loop are written when the collector ends.
    report::PdfCollector pdfs(report::PdfCollector::Writing::AsQueued);
    // Each pass leaves ETP_m holding just this row's record. GLO.EmpNoForReport then lets
    // R_ETP_2012(1, 0) write that one payee's PDF without a preview.
    for (std::size_t p = 1; p <= QD.records(); ++p) {
        QD.get(p);
        GLO.EmpNoForReport = std::to_string(QD.NO);
        GLO.PdfFileName = etpPdfFileName("ETP_Report");
        {
            const FileUse employees(Employee);
            ETP_m.empty();
            Emp_ETP_AddEtpRecord();
        }
        if (stopOnDataFault()) return;
        // The next row's file would fail as the last ones did; Cancel ends the files to make.
        if (R_ETP_2012(1, 0) == report::RunResult::Cancelled || pdfs.stopped()) {
            // The argument is true when rows remain after this one: stopping on row 3 of 5 passes
            // true, stopping on row 5 of 5 passes false.
            pdfs.finish(p < QD.records());
            return;
        }
    }
    pdfs.finish();
}

void EtpWindow::print()
{
    // Emp_ETP_FillEtpTable repeats the tag filter and loads one ETP_m record per kept QD row, all
    // shown in one preview.
    Emp_ETP_KeepTagged();
    list_->rows()->refresh();
    GLO.PdfFileName = etpPdfFileName("ETP_Report");
    {
        const FileUse employees(Employee);
        Emp_ETP_FillEtpTable();
    }
    if (stopOnDataFault()) return;
    R_ETP_2012(0, 1);
}

namespace {

// A function-local static, so it exists before any caller sets it and stays empty until
// setEtpEmailer runs.
std::function<void()>& etpEmailer()
{
    static std::function<void()> emailer;
    return emailer;
}

} // namespace

void setEtpEmailer(std::function<void()> emailer) { etpEmailer() = std::move(emailer); }

void EtpWindow::email()
{
    // EmailMode stays 1 only when the work is handed over to e-mail; every other path sets it back
    // to 0.
    EmailMode = 1;
    std::size_t toSend = 0;
    {
        // Emp_ETP_PrepareEmail can write Employee records when it turns blank delivery choices
        // into Print. Those writes are committed only when no row met a data fault.
        const FileUse employees(Employee), copies(m_Employee);
        // The delivery choices written on the way are kept only when every row could be read.
        Transaction choices({&Employee});
        toSend = Emp_ETP_PrepareEmail();
        if (!firstDataFault()) choices.commit();
    }
    if (stopOnDataFault()) {
        EmailMode = 0;
        return;
    }
    // toSend counts the employees queued in m_Employee, one per employee whose choice is not on
    // paper.
    if (toSend != 0) {
        handOverToEmail(etpEmailer(), "E-mailing ETP payment summaries is not available in this version.|"
                                      "Use Individual PDF's to write each payee's ETP payment summary as a PDF file.");
        return;
    }
    // Reached when QD is empty or every employee's choice is on paper; the window closes after the
    // message.
    tellFailure("There are no records that meet the selected criteria. Try changing the report date range.",
                "Error - No Records Found");
    EmailMode = 0;
    closeWindow();
}

void Emp_ETP()
{
    // A non-zero ActionNumber is the employee number given on the command line.
    if (ActionNumber != 0) {
        oneEmployeeRun();
        return;
    }
    EtpWindow window;
    if (!window.dataFault()) window.runModal();
}

} // namespace kvt
