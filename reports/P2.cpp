/*
 * Shows the payment summaries of a period and employee selection and sends the kept rows to the
 * preview, to one PDF per row, or to e-mail. The constructor builds the menu, tool bar, selections
 * and list, then setUp opens the three related files, collects the pay figures once, picks "Last
 * Financial Year" and "All", and builds the first rows. Each later change of period or date runs
 * rebuild, which builds the rows under a picture and then refreshes the list and the shown dates.
 * GLO.REPORTNAME, read into labourHire_ here and compared again in print, picks the help topic,
 * title, column widths and form.
 */
#include "reports/P2.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>

#include <filesystem>
#include <memory>
#include <optional>

#include "data/CompanyDataFault.h"
#include "data/Dictionary.h"
#include "data/FileNames.h"
#include "data/Files.h"
#include "data/Globals.h"
#include "data/Queues.h"
#include "figures/FileUse.h"
#include "platform/engine/EngineErrors.h"
#include "platform/fs/Paths.h"
#include "platform/text/Picture.h"
#include "platform/text/Text.h"
#include "platform/ui/ProgramErrors.h"
#include "platform/ui/ProgramPictures.h"
#include "platform/ui/UiService.h"
#include "reports/BusinessServicesForm.h"
#include "reports/CalendarLookup.h"
#include "reports/IndividualNonBusinessForm.h"
#include "reports/PaymentSummaryData.h"
#include "reports/PaymentSummaryList.h"
#include "reports/PaymentSummaryYears.h"
#include "reports/PeriodPicker.h"
#include "reports/ReportToolBar.h"

namespace kvt {
namespace {

constexpr const char* kLabourHire = "Payment Summary -Labour Hire-VA";
// Formats a day number with the "@d8" picture for the two date edits; showDates is its only
// caller.
QString d8(std::int32_t day)
{
    return QString::fromStdString(formatText("@d8", std::to_string(day)));
}

// The Windows colour values of a tagged and an untagged name.

} // namespace

// labourHire_ is set first because the F1 help, setUp's title and column widths, and print all
// read it; after a data fault the window is not shown, and P2 skips the modal run.
PaymentSummaryWindow::PaymentSummaryWindow() : QdListWindow("P2", "no payment summary can be shown")
{
    labourHire_ = GLO.REPORTNAME == kLabourHire;
    setFont(font_.font());
    setWindowTitle(QStringLiteral("INB Payment Summaries"));
    setWindowIcon(programIcon("INB.ico"));
    // The lambda reads labourHire_ when F1 is pressed, so it picks the topic that was set at
    // construction.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
            [this] { openHelp(labourHire_ ? "~LHVA_PaymentSummaries" : "~INB_PaymentSummaries"); });
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setSizeGripEnabled(true);

    // buildSelections must run before setUp, which fills and disables the period, selection and
    // date widgets it creates.
    buildMenu();
    QWidget* toolBar = buildToolBar();
    QWidget* selections = buildSelections();
    list_ = new PaymentSummaryList(this);
    layOut(toolBar, selections, list_);

    setUp();
    if (!dataFault_) openShowingEveryColumn();
}

PaymentSummaryWindow::~PaymentSummaryWindow()
{
    // setUp sets filesOpen_ before opening, so the files are closed here even when it stopped on a
    // data fault; they close in the reverse order of opening.
    if (filesOpen_) {
        Relate.m_Employee->Close();
        Relate.AmendPaySum->Close();
        Relate.AllNames->Close();
    }
}

void PaymentSummaryWindow::buildMenu()
{
    // The base class makes the File and Help menus; only their object names and a disabled version
    // entry are added here.
    const auto [file, help] = QdListWindow::buildMenu();
    file->setObjectName(QStringLiteral("?FILE"));
    help->setObjectName(QStringLiteral("?HELP2"));
    help->addAction(QStringLiteral("Ver 20150209-1425"))->setEnabled(false);
}

QWidget* PaymentSummaryWindow::buildToolBar()
{
    // The actions run, in order, PDF files, print, e-mail, this window's help and close.
    return buildReportToolBar(this, font_,
                              ReportToolActions{[this] { makePdfs(); }, [this] { print(); }, [this] { email(); },
                                                [this] { openHelp("~KVTAPP"); }, [this] { closeWindow(); }, "Help",
                                                "See this window help"});
}

QWidget* PaymentSummaryWindow::buildSelections()
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto* dates = new QLabel(QStringLiteral("Dates:"), box);
    dates->setObjectName(QStringLiteral("?STRING1"));
    row->addWidget(dates);
    row->addWidget(makePeriod(box));

    // Builds one label plus a borderless holder with a 52-unit edit and a drop-down button, and
    // stores every widget it creates through the reference parameters into the members. The
    // buttons start disabled and are enabled only when setUp shows its first rows.
    auto dateGroup = [&](const char* label, const char* labelName, const char* group, const char* entry,
                         const char* drop, QLabel*& prompt, QWidget*& holder, QLineEdit*& edit, QToolButton*& button) {
        prompt = new QLabel(QString::fromLatin1(label), box);
        prompt->setObjectName(QString::fromLatin1(labelName));
        row->addWidget(prompt);
        holder = new QWidget(box);
        holder->setObjectName(QString::fromLatin1(group));
        auto* inner = new QHBoxLayout(holder);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(0);
        edit = new QLineEdit(holder);
        edit->setObjectName(QString::fromLatin1(entry));
        edit->setFixedWidth(font_.x(52));
        inner->addWidget(edit);
        button = new QToolButton(holder);
        button->setObjectName(QString::fromLatin1(drop));
        button->setArrowType(Qt::DownArrow);
        button->setEnabled(false);
        inner->addWidget(button);
        row->addWidget(holder);
    };
    dateGroup("From:", "?PFROM", "?GROUP1", "?GLO:STARTDATE", "?STARTDATE", from_, group1_, startDate_, startDrop_);
    dateGroup("To:", "?PTO", "?GROUP2", "?GLO:ENDDATE", "?ENDDATE", to_, group2_, endDate_, endDrop_);
    connect(startDrop_, &QToolButton::clicked, this, [this] { startDateDropped(); });
    connect(endDrop_, &QToolButton::clicked, this, [this] { endDateDropped(); });
    connect(startDate_, &QLineEdit::editingFinished, this, [this] { startDateAccepted(); });
    connect(endDate_, &QLineEdit::editingFinished, this, [this] { endDateAccepted(); });

    row->addSpacing(font_.x(10));
    auto* prompt = new QLabel(QStringLiteral("Employee :"), box);
    prompt->setObjectName(QStringLiteral("?PROMPT1"));
    row->addWidget(prompt);
    row->addWidget(makeSelection(box));
    row->addStretch(1);
    return box;
}

void PaymentSummaryWindow::setUp()
{
    // Set before any step that can return early, so the destructor's closing always matches these
    // opens.
    filesOpen_ = true;
    Relate.AllNames->Open();
    Relate.AmendPaySum->Open();
    Relate.m_Employee->Open();
    if (labourHire_) setWindowTitle(QStringLiteral("Other Payment Summaries"));
    list_->setColumnWidths(labourHire_, font_);
    pdfFolder_ = pdfOutputFolder();

    // One picture stands while the figures are collected and the first rows are built; it is
    // gone before any message about the company's data.
    std::optional<BuildingDataWindow> building(std::in_place, this);
    {
        // Pays is in use only while the latest pay date is read and the figures are collected.
        const FileUse pays(Pays);
        latestPay_ = latestPayDate();
        P2_CollectFigures();
    }
    if (firstDataFault()) {
        building.reset();
        stopOnDataFault();
        return;
    }
    // The date groups start disabled because the default period is not Custom, the same state
    // periodChosen would give; PeriodName is set here directly instead.
    for (const char* name : kPeriodNames) period_->addItem(QString::fromLatin1(name));
    period_->setCurrentText(QStringLiteral("Last Financial Year"));
    PeriodName = "Last Financial Year";
    selection_->setCurrentText(QStringLiteral("All"));
    group1_->setEnabled(false);
    group2_->setEnabled(false);
    from_->setEnabled(false);
    to_->setEnabled(false);
    {
        const FileUse pays(Pays);
        P2_SetPeriod(latestPay_);
    }
    // buildRows, not rebuild, so the picture made above covers the whole set-up rather than a
    // second one appearing.
    buildRows();
    building.reset();
    // When the build stopped on a data fault the drop-down buttons stay disabled.
    if (!showRows()) return;
    startDrop_->setEnabled(true);
    endDrop_->setEnabled(true);
}

void PaymentSummaryWindow::showDates()
{
    // Reads GLO's dates after each build, so the edits show the dates the period or calendar left
    // there.
    startDate_->setText(d8(dayOfDateText(GLO.STARTDATE)));
    endDate_->setText(d8(dayOfDateText(GLO.ENDDATE)));
}

void PaymentSummaryWindow::rebuild()
{
    {
        // The picture lives only for the build and is gone before showRows can report a data
        // fault.
        const BuildingDataWindow building(this);
        buildRows();
    }
    showRows();
}

void PaymentSummaryWindow::buildRows()
{
    // P2_BuildData widens these days to whole financial years, so any date within a year selects
    // the whole year.
    P2_BuildData(dayOfDateText(GLO.STARTDATE), dayOfDateText(GLO.ENDDATE));
}

bool PaymentSummaryWindow::showRows()
{
    // A faulty build is not shown: the list keeps its old rows and the dates are not updated.
    if (stopOnDataFault()) return false;
    list_->rows()->refresh();
    list_->scrollToTop();
    showDates();
    return true;
}

void PaymentSummaryWindow::periodChosen()
{
    // Only the Custom period lets the user edit the From and To dates.
    const bool custom = period_->currentText() == QStringLiteral("Custom");
    for (QWidget* w : {group1_, group2_, static_cast<QWidget*>(from_), static_cast<QWidget*>(to_)})
        w->setEnabled(custom);
    PeriodName = period_->currentText().toStdString();
    {
        const FileUse pays(Pays);
        P2_SetPeriod(latestPay_);
    }
    rebuild();
}

void PaymentSummaryWindow::startDateDropped()
{
    // Closing the calendar without a day keeps the date the period has.
    const std::int32_t chosen = CalendarLookup(0, 1);
    if (chosen == 0) return;
    // Stored as decimal text, the form dayOfDateText reads back in buildRows and showDates.
    GLO.STARTDATE = std::to_string(chosen);
    rebuild();
}

void PaymentSummaryWindow::endDateDropped()
{
    const std::int32_t chosen = CalendarLookup(0, 1);
    if (chosen == 0) return;
    GLO.ENDDATE = std::to_string(chosen);
    rebuild();
}

void PaymentSummaryWindow::startDateAccepted()
{
    // Only an accepted date rebuilds; an edit that acceptDate refuses leaves the rows as they are.
    if (acceptDate(startDate_, GLO.STARTDATE)) rebuild();
}

void PaymentSummaryWindow::endDateAccepted()
{
    if (acceptDate(endDate_, GLO.ENDDATE)) rebuild();
}

void PaymentSummaryWindow::print()
{
    // In the Custom selection the untagged rows are removed before printing, and the refresh lets
    // the list show only what is printed.
    P2_KeepTagged();
    list_->rows()->refresh();
    // The RESC name is checked first and raises an error; a report name matching none of these
    // branches prints nothing.
    if (GLO.REPORTNAME == "Payment Summary -RESC details") {
        r_Resc();
    } else if (labourHire_) {
        GLO.PdfFileName = "..\\PDF\\LHVA_Report.PDF";
        R_LH_VA(0, 1);
    } else if (GLO.REPORTNAME == "Payment Summary -INB: Security") {
        GLO.PdfFileName = "..\\PDF\\INB_Report.PDF";
        RS_2009(0, 1);
    } else if (GLO.REPORTNAME == "Payment Summary -INB: Window") {
        GLO.PdfFileName = "..\\PDF\\INB_Report.PDF";
        RW_2009(0, 1);
    }
}

void PaymentSummaryWindow::makePdfs()
{
    // EmailMode stays 0 for the PDF step; only the e-mail step sets it.
    EmailMode = 0;
    P2_MakePdfs(pdfFolder_);
    list_->rows()->refresh();
}

namespace {
std::function<void()>& paymentSummaryEmailer()
{
    // A function-local static, so the holder exists before any call to setPaymentSummaryEmailer
    // and stays empty until one is made.
    static std::function<void()> emailer;
    return emailer;
}
} // namespace

void setPaymentSummaryEmailer(std::function<void()> emailer) { paymentSummaryEmailer() = std::move(emailer); }

// The e-mail window removes the paper payees' rows from m_Employee, so this window does not stay
// open over what is left (Print and the PDF step would leave those payees out): EmailMode is set
// for the e-mail step only, and the window closes when that step returns.
void PaymentSummaryWindow::email()
{
    handOverToEmail(paymentSummaryEmailer(), "E-mailing payment summaries is not available in this version.|"
                                             "Use Individual PDF's to write each payee's payment summary as a PDF file.");
}

void r_Resc()
{
    // Raises the ProcedureNotDefined message naming this report.
    ProgramErrors.throwMessage(MessageId::ProcedureNotDefined, "r_Resc");
}

void P2()
{
    // The constructor does all the set-up; on a data fault the window is destroyed without being
    // run, which still closes its files.
    PaymentSummaryWindow window;
    if (!window.dataFault()) window.runModal();
}

} // namespace kvt
