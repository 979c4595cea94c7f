/*
 * Hosts the STP window and plugs its widgets into the export procedure inherited from StpProcedure
 * through the overridden hooks. The constructor opens files, builds and lays out the controls, and
 * sets the date-paid mode. The rest of the opening runs from an event posted by the first
 * showEvent: filling the run list, opening memory tables, checking the company and selecting the
 * latest run. Buttons and ticks forward to the procedure's methods. The procedure in turn reaches
 * back through posted close and export-step events, list refreshes and redisplay(), which copies
 * the LOC values into the widgets. SingleTouchPayroll_Base runs the window modally, closes files,
 * notes a failure when the export was not done and returns LOC.EOYTEXT.
 */
#include "stp/SingleTouchPayroll_Base.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>

#include "data/Globals.h"
#include "figures/StpMemoryTables.h"
#include "platform/fs/Paths.h"
#include "platform/text/Picture.h"
#include "platform/text/Text.h"
#include "platform/ui/ColumnFit.h"
#include "platform/ui/HelpTopic.h"
#include "platform/ui/PostedEvents.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/ScreenFit.h"
#include "stp/StpPayeeList.h"

namespace kvt {
namespace {

const QColor kDarkBlue(0x00, 0x00, 0x80);

// Removes the picture's leading fill with leftTrim, then clips the result, so run cells and totals
// show only the formatted value.
QString picture(const char* pic, const Decimal& value)
{
    return QString::fromStdString(clip(leftTrim(formatPicture(pic, value))));
}

// A plain frame line draws in the WindowText colour, so setting that colour to black makes a
// 1-pixel black rule.
QFrame* blackLine(QWidget* parent, const char* name)
{
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    QPalette p = line->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    line->setPalette(p);
    return line;
}

void setTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

} // namespace

// CloseFiles runs after the modal loop ends, and the failure check reads the window's state before
// it is destroyed.
FixedString<20> SingleTouchPayroll_Base()
{
    StpWindow window;
    window.runModal();
    window.CloseFiles();
    if (window.exportNotDone()) noteRunFailure();
    return window.LOC.EOYTEXT;
}

StpWindow::StpWindow() : WindowBase("SingleTouchPayroll_Base"), font_("Tahoma", 8)
{
    setWindowTitle(QStringLiteral("Stellwage - Single Touch Payroll Reports"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setFont(font_.font());
    setSizeGripEnabled(true);
    registerAlertKey(kDeveloperKey);

    // Files are opened before any control exists. Controls must be built before layOutControls,
    // which places them by pointer. DetermineDatePaidMode runs once both are done.
    OpenFiles();
    buildControls();
    layOutControls();
    DetermineDatePaidMode();
    resize(font_.size(929, 387));
}

StpWindow::~StpWindow() = default;

void StpWindow::buildControls()
{
    list_ = new StpPayeeList(this);
    // A click passes its column and the payee id to ToggleRow, which decides what the click
    // changes.
    list_->onRowClicked([this](int column, std::int32_t payeeId) { ToggleRow(column, payeeId); });

    // The model has three columns. The closed combo shows only column 0, while the tree view popup
    // shows run name, number and date side by side.
    runs_ = new QStandardItemModel(0, 3, this);
    runs_->setHorizontalHeaderLabels({QStringLiteral("Pay Run"), QStringLiteral("Run No"), QStringLiteral("Date Run")});
    runCombo_ = new QComboBox(this);
    runCombo_->setObjectName("?PRUNP:DISPLAYSTRING");
    auto* runView = new QTreeView(runCombo_);
    runView->setRootIsDecorated(false);
    runView->setItemsExpandable(false);
    runView->setUniformRowHeights(true);
    runView->setSelectionBehavior(QAbstractItemView::SelectRows);
    runCombo_->setModel(runs_);
    runCombo_->setView(runView);
    runCombo_->setModelColumn(0);
    runCombo_->setMaxVisibleItems(5);
    runCombo_->setMinimumContentsLength(30);
    runCombo_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // activated fires only on a user choice. setCurrentIndex in finishOpening therefore moves the
    // combo without calling ChooseRun again.
    connect(runCombo_, &QComboBox::activated, this, [this](int index) { acceptRunChoice(index); });

    fullFileReplacement_ = new QCheckBox(QStringLiteral("Full File Replacement"), this);
    fullFileReplacement_->setObjectName("?LOC:FULLFILEREPLACEMENT");
    // Connected to clicked rather than toggled, so redisplay's setChecked calls do not feed back
    // into SetFullFileReplacement or SetUpdateEvent.
    connect(fullFileReplacement_, &QCheckBox::clicked, this, [this](bool on) { SetFullFileReplacement(on); });
    updateEvent_ = new QCheckBox(QStringLiteral("Update Event:"), this);
    updateEvent_->setObjectName("?LOC:UPDATEEVENT");
    connect(updateEvent_, &QCheckBox::clicked, this, [this](bool on) { SetUpdateEvent(on); });

    heading_ = new QLabel(QStringLiteral("Employer Pay Period Amounts"), this);
    heading_->setObjectName("?PROMPT1");
    QFont bold = DialogFont("Tahoma", 10, true).font();
    heading_->setFont(bold);
    grossPrompt_ = new QLabel(QStringLiteral("Total Gross:"), this);
    grossPrompt_->setObjectName("?LOC:TOTALGROSS:PROMPT");
    totalGross_ = new QLabel(this);
    totalGross_->setObjectName("?LOC:TOTALGROSS:2");
    paygPrompt_ = new QLabel(QStringLiteral("Total PAYGW:"), this);
    paygPrompt_->setObjectName("?LOC:TOTALGROSS:PROMPT:2");
    totalPaygw_ = new QLabel(this);
    totalPaygw_->setObjectName("?LOC:TOTALPAYGW");
    for (QLabel* total : {totalGross_, totalPaygw_}) {
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The minimum width comes from a sample of the widest expected total, so large totals fit
        // without the layout shifting.
        total->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("$99,999,999,999.99")));
        total->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    note_ = new QLabel(QStringLiteral("Note: As per the rules of Single Touch Payroll, the below employee "
                                      "information is Year to Date amounts."),
                       this);
    note_->setObjectName("?LOC:TOTALGROSS:PROMPT:3");

    locatePrompt_ = new QLabel(QStringLiteral("Locate Employee:"), this);
    locatePrompt_->setObjectName("?PROMPT2");
    setTextColour(locatePrompt_, kDarkBlue);
    locatorText_ = new QLabel(this);
    locatorText_->setObjectName("?LOKATOR");
    QFont locatorFont = font_.font();
    locatorFont.setBold(true);
    locatorText_->setFont(locatorFont);
    setTextColour(locatorText_, kDarkBlue);
    // Reserves room for kLocatorWidth average characters of the bold font, so typing a search does
    // not move the labels beside it.
    locatorText_->setMinimumWidth(QFontMetrics(locatorFont).averageCharWidth() * StpPayeeList::kLocatorWidth);
    list_->onLocatorChanged([this](const QString& text) { locatorText_->setText(text); });
    debugLine_ = new QLabel(this);
    debugLine_->setObjectName("?LOC:DEBUGSTRING");
    setTextColour(debugLine_, Qt::red);
    debugLine_->hide();

    // autoDefault is off so that no focused button becomes the default one that Enter would press.
    auto button = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    yearEnd_ = button(QStringLiteral("End of Financial Year"), "?B_EFY_V2");
    connect(yearEnd_, &QPushButton::clicked, this, [this] { YearEndStart(); });
    export_ = button(QStringLiteral("Export"), "?LOOKUPFILE:2");
    // The visible Export button goes first to CrossingYearCheck. The hidden exportStep_ runs
    // ExportStep directly and is reached through postExportStep.
    connect(export_, &QPushButton::clicked, this, [this] { CrossingYearCheck(); });
    exportStep_ = button(QStringLiteral("Export"), "?LOOKUPFILE");
    exportStep_->hide();
    connect(exportStep_, &QPushButton::clicked, this, [this] { ExportStep(); });
    close_ = button(QStringLiteral("&Close"), "?CLOSE");
    close_->setToolTip(QStringLiteral("Close Window"));
    connect(close_, &QPushButton::clicked, this, [this] { acceptClose(); });
    help_ = button(QStringLiteral("&Help"), "?HELP");
    help_->setToolTip(QStringLiteral("See Help Window"));
    connect(help_, &QPushButton::clicked, this, [this] { openHelp(); });

    showThisPay_ = button(QStringLiteral("Show This Pay"), "?BUTTONTHISPAY");
    connect(showThisPay_, &QPushButton::clicked, this, [this] { ShowThisPay(); });
    showAllowances_ = button(QStringLiteral("Show Allowances"), "?BUTTONALLOWANCES");
    connect(showAllowances_, &QPushButton::clicked, this, [this] { ShowAllowances(); });
    showYtd_ = button(QStringLiteral("Show YTD"), "?BUTTONYTD");
    connect(showYtd_, &QPushButton::clicked, this, [this] { ShowYtd(); });
    // These three stay hidden until the developer key is pressed.
    for (QPushButton* b : {showThisPay_, showAllowances_, showYtd_}) {
        b->setToolTip(QStringLiteral("output is also on your clipboard"));
        b->hide();
    }
}

void StpWindow::layOutControls()
{
    auto* top = new QHBoxLayout;
    auto* choices = new QVBoxLayout;
    choices->addWidget(runCombo_, 0, Qt::AlignLeft);
    auto* ticks = new QHBoxLayout;
    ticks->addWidget(fullFileReplacement_);
    ticks->addSpacing(font_.x(12));
    ticks->addWidget(updateEvent_);
    ticks->addStretch();
    choices->addLayout(ticks);
    top->addLayout(choices);
    top->addStretch();
    auto* totals = new QGridLayout;
    totals->addWidget(heading_, 0, 0, 1, 2);
    totals->addWidget(grossPrompt_, 1, 0);
    totals->addWidget(totalGross_, 1, 1);
    totals->addWidget(paygPrompt_, 2, 0);
    totals->addWidget(totalPaygw_, 2, 1);
    top->addLayout(totals);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(locatePrompt_);
    bottom->addWidget(locatorText_);
    bottom->addWidget(debugLine_, 1);
    bottom->addStretch();
    for (QPushButton* b : {showThisPay_, showYtd_, showAllowances_, yearEnd_, export_, exportStep_, close_, help_})
        bottom->addWidget(b);

    auto* all = new QVBoxLayout(this);
    all->setContentsMargins(font_.x(6), font_.y(4), font_.x(6), font_.y(4));
    all->setSpacing(font_.y(3));
    all->addLayout(top);
    all->addWidget(blackLine(this, "?LINE1"));
    all->addWidget(note_);
    all->addWidget(list_, 1);
    all->addWidget(blackLine(this, "?LINE1:2"));
    all->addLayout(bottom);

    // The hidden diagnostic buttons and exportStep_ are left out of the chain.
    setTabOrder(runCombo_, fullFileReplacement_);
    setTabOrder(fullFileReplacement_, updateEvent_);
    setTabOrder(updateEvent_, list_);
    setTabOrder(list_, yearEnd_);
    setTabOrder(yearEnd_, export_);
    setTabOrder(export_, close_);
    setTabOrder(close_, help_);
}

void StpWindow::showEvent(QShowEvent* event)
{
    WindowBase::showEvent(event);
    // showEvent fires on every show, for example after a restore, so opened_ limits the posted
    // opening to the first one.
    if (opened_)
        return;
    opened_ = true;
    // The rest of the opening runs once the window is up, as its first event.
    postEvent(this, [this] { finishOpening(); });
}

void StpWindow::finishOpening()
{
    // The run list must be filled before SelectLatestRun's match below. openShowingEveryColumn
    // comes last so that column widths reflect the rows that were loaded.
    refreshRunList();
    OpenStpMemoryTables();
    CheckCompany();
    DescribeRunTable();
    if (SelectLatestRun()) {
        // Finds the combo row whose run number and run date both equal currentRun's. If none
        // matches, the combo keeps its current index.
        for (std::size_t i = 0; i < runEntries_.size(); ++i) {
            if (runEntries_[i].RUNNO == currentRun.RUNNO && runEntries_[i].DATERUN == currentRun.DATERUN) {
                runCombo_->setCurrentIndex(int(i));
                break;
            }
        }
    }
    BuildRunList();
    StopOnDataFault();
    list_->setFocus();
    redisplay();
    openShowingEveryColumn();
}

void StpWindow::openShowingEveryColumn()
{
    // Once, as the window opens on its first run: from then on it keeps the size the user gives it.
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    // The window only ever grows here. A width already wide enough, or a maximised or full-screen
    // state, leaves it as it is.
    const int wanted = windowWidthShowingEveryColumn(*this, *list_, *list_->horizontalHeader());
    if (wanted <= width())
        return;
    resizeWithinScreen(*this, {wanted, height()});
    moveOntoScreen(*this);
}

void StpWindow::acceptRunChoice(int index)
{
    // Guards against -1 and stale indexes. Row i of the model is runEntries_[i], because
    // refreshRunList builds both in the same order.
    if (index < 0 || index >= int(runEntries_.size()))
        return;
    ChooseRun(runEntries_[std::size_t(index)]);
}

void StpWindow::acceptClose()
{
    closeWindow(Result::Completed);
}

void StpWindow::openHelp()
{
    openHelpTopic(HelpFileName, "Single Touch Payroll Overview");
}

// --- hooks --------------------------------------------------------------------------------

void StpWindow::postCloseButton()
{
    // Posted so the close happens after the procedure step that asked for it has returned.
    postEvent(this, [this] { acceptClose(); });
}

void StpWindow::postExportStep()
{
    // Enabled is checked when the event arrives, because disableExportStep may have run between
    // posting and delivery.
    postEvent(this, [this] {
        if (exportStep_->isEnabled())
            ExportStep();
    });
}

void StpWindow::postCloseWindow()
{
    WindowBase::postCloseWindow(Result::Completed);
}

void StpWindow::disableExportStep()
{
    exportStep_->setEnabled(false);
}

void StpWindow::refreshPayeeList()
{
    list_->refresh();
}

void StpWindow::refreshRunList()
{
    runEntries_ = PayRunEntries();
    // All rows are removed first so the model never keeps a run no longer in runEntries_.
    runs_->removeRows(0, runs_->rowCount());
    for (const StpRunEntry& e : runEntries_) {
        QList<QStandardItem*> items{
            new QStandardItem(QString::fromStdString(e.DISPLAYSTRING.clip())),
            new QStandardItem(picture("@n4", e.RUNNO)),
            new QStandardItem(picture("@d5", e.DATERUN)),
        };
        items[1]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        for (QStandardItem* item : items)
            item->setEditable(false);
        runs_->appendRow(items);
    }
    auto* view = static_cast<QTreeView*>(runCombo_->view());
    // The popup's minimum width is the sum of the three fitted columns plus a scroll bar and 4
    // pixels, so no column is cut off when the list scrolls.
    int width = 0;
    for (int c = 0; c < 3; ++c) {
        view->resizeColumnToContents(c);
        width += view->columnWidth(c);
    }
    view->setMinimumWidth(width + view->verticalScrollBar()->sizeHint().width() + 4);
}

void StpWindow::redisplay()
{
    // Any nonzero flag shows as ticked.
    fullFileReplacement_->setChecked(LOC.FULLFILEREPLACEMENT != 0);
    updateEvent_->setChecked(LOC.UPDATEEVENT != 0);
    totalGross_->setText(picture("@n$17.2", LOC.TOTALGROSS));
    totalPaygw_->setText(picture("@n$17.2", LOC.TOTALPAYGW));
    debugLine_->setText(QString::fromStdString(LOC.DEBUGSTRING.clip()));
}

void StpWindow::copyToClipboard(const std::string& text)
{
    QApplication::clipboard()->setText(QString::fromStdString(text));
}

void StpWindow::alertKey(int code)
{
    // Other alert codes are ignored.
    if (code != kDeveloperKey)
        return;
    // Shows the diagnostic buttons and debug line, then redisplays so the line shows the current
    // DEBUGSTRING.
    for (QWidget* w : std::initializer_list<QWidget*>{showThisPay_, showYtd_, showAllowances_, debugLine_})
        w->show();
    redisplay();
}

} // namespace kvt
