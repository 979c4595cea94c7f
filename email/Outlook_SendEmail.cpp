#include "email/Outlook_SendEmail.h"

#include <algorithm>
#include <iostream>

#include <QCloseEvent>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QShortcut>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/CompanyDataFault.h"
#include "data/Dictionary.h"
#include "data/Files.h"
#include "data/Globals.h"
#include "data/ProgramSettings.h"
#include "platform/mail/MailSettings.h"
#include "platform/ui/ColumnFit.h"
#include "platform/ui/HelpTopic.h"
#include "platform/ui/ProgramPictures.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/UiService.h"

namespace kvt {
namespace {

QToolButton* makeButton(QWidget* parent, const char* name, const char* text, const char* tip)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QString::fromUtf8(text));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    if (tip) b->setToolTip(QString::fromUtf8(tip));
    return b;
}

// The employee list: typed text locates the first row whose employee number (MEMP:NO, the
// list's order) is not before it, whichever number the list shows.
class EmployeeList : public QTreeWidget {
public:
    static constexpr int kNumberRole = Qt::UserRole + 1;

    using QTreeWidget::QTreeWidget;

    void keyboardSearch(const QString& search) override
    {
        // Keys typed in quick succession make one number, as a list's own search does.
        if (!sinceTyped_.isValid() || sinceTyped_.elapsed() > QApplication::keyboardInputInterval()) typed_.clear();
        sinceTyped_.start();
        typed_ += search;
        const std::string wanted = typed_.toStdString();
        for (int row = 0; row < topLevelItemCount(); ++row) {
            QTreeWidgetItem* item = topLevelItem(row);
            if (item->data(0, kNumberRole).toString().toStdString() < wanted) continue;
            setCurrentItem(item);
            scrollToItem(item);
            return;
        }
    }

private:
    QString typed_;
    QElapsedTimer sinceTyped_;
};

} // namespace

EmailWindow::EmailWindow()
    : WindowBase("Outlook_SendEmail"), ticked_(programIcon("~CheckOn.ico")), unticked_(programIcon("~CheckOff.ico"))
{
    setup_ = Outlook_SendEmail_SetUp();
    setWindowTitle(QString::fromStdString(setup_.title));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    onOff_ = makeButton(this, "?BONOFF", "Select None", nullptr);
    onOff_->setIcon(tickIcon(false));
    ok_ = makeButton(this, "?B_OK", "&OK", "This will send an email to each of the employees listed (and ticked) below.");
    close_ = makeButton(this, "?CLOSE", "&Close", "This cancels without sending any emails\n");
    buttons->addWidget(onOff_);
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(close_);
    layout->addLayout(buttons);
    auto* progressRow = new QHBoxLayout;
    auto* prompt = new QLabel("Progress :", this);
    prompt->setObjectName("?PROMPT6");
    progress_ = new QProgressBar(this);
    progress_->setObjectName("?PROGRESSBAR");
    progress_->setValue(0);
    progressRow->addWidget(prompt);
    progressRow->addWidget(progress_);
    layout->addLayout(progressRow);

    list_ = new EmployeeList(this);
    list_->setObjectName("?LEMP");
    list_->setRootIsDecorated(false);
    list_->setColumnCount(4);
    list_->setHeaderLabels({"", "No", "Name", "Email Address"});
    list_->header()->resizeSection(0, 24);
    list_->header()->resizeSection(1, setup_.inb ? 60 : 40);
    list_->header()->resizeSection(2, 180);
    list_->header()->resizeSection(3, 260);
    list_->viewport()->installEventFilter(this);
    layout->addWidget(list_);
    resize(560, 360);
    // F1 is the window's help, when its kind of document has a topic.
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, [this] {
        if (!setup_.helpTopic.empty()) openHelpTopic(HelpFileName, setup_.helpTopic);
    });

    connect(onOff_, &QToolButton::clicked, this, [this] { toggleAll(); });
    connect(ok_, &QToolButton::clicked, this, [this] { sendTicked(); });
    connect(close_, &QToolButton::clicked, this, [this] {
        if (sending_)
            cancelRequested_ = true;
        else
            closeWindow(Result::Cancelled);
    });
    fillList();
    // As wide as the list needs to show every column whole (a long address), within the screen.
    resizeWithinScreen(*this, {std::max(width(), windowWidthShowingEveryColumn(*this, *list_, *list_->header())), height()});
}

EmailWindow::~EmailWindow() = default;

bool EmailWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        toggleCurrentRow();
        return true;
    }
    return WindowBase::eventFilter(watched, event);
}

void EmailWindow::fillList()
{
    const int current = list_->currentIndex().row();
    list_->clear();
    m_Employee.clear();
    m_Employee.set(m_Employee.BY_NO);
    while (m_Employee.next() == kNoError) {
        auto* item = new QTreeWidgetItem(list_);
        item->setIcon(0, tickIcon(MEMP.TAG != 0));
        item->setText(1, QString::fromUtf8(setup_.inb ? MEMP.FBTNO.clip() : MEMP.NO.clip()));
        item->setText(2, QString::fromUtf8(MEMP.NEXTOFKINADDR.clip()));
        item->setText(3, QString::fromUtf8(MEMP.EMAILADDRESS.clip()));
        item->setData(0, Qt::UserRole, static_cast<qlonglong>(m_Employee.position()));
        item->setData(0, EmployeeList::kNumberRole, QString::fromUtf8(MEMP.NO.clip()));
    }
    if (current >= 0 && current < list_->topLevelItemCount()) list_->setCurrentItem(list_->topLevelItem(current));
    fitColumns(*list_, *list_->header());
}

void EmailWindow::toggleCurrentRow()
{
    QTreeWidgetItem* item = list_->currentItem();
    if (!item) return;
    if (m_Employee.getPosition(item->data(0, Qt::UserRole).toLongLong()) != kNoError) return;
    MEMP.TAG = MEMP.TAG == 0 ? 1 : 0;
    if (m_Employee.put() != kNoError) return;
    // Only this row's tick changed: the rest of the list stays as it is.
    item->setIcon(0, tickIcon(MEMP.TAG != 0));
}

void EmailWindow::toggleAll()
{
    const bool selectNone = onOff_->text() == "Select None";
    m_Employee.setRecordOrder();
    while (m_Employee.next() == kNoError) {
        MEMP.TAG = selectNone ? 0 : 1;
        m_Employee.put();
    }
    onOff_->setText(selectNone ? "Select All" : "Select None");
    onOff_->setIcon(tickIcon(selectNone));
    fillList();
}

void EmailWindow::done(int code)
{
    // Closing the window while messages go out stops the run after the message being sent.
    if (sending_) {
        cancelRequested_ = true;
        return;
    }
    WindowBase::done(code);
}

void EmailWindow::closeEvent(QCloseEvent* event)
{
    if (sending_) {
        cancelRequested_ = true;
        event->ignore();
        return;
    }
    WindowBase::closeEvent(event);
}

void EmailWindow::sendTicked()
{
    if (sending_) return;
    const MailSettings settings = readMailSettings(ProgramSettings);
    const MailSender sender = emailSender();
    const auto transport = makeMailTransport(settings);
    if (const std::string problem = emailSetUpProblem(settings, sender, *transport); !problem.empty()) {
        std::cerr << "kvtapp: no e-mail sent: " << problem << "\n";
        tellFailure("No e-mail was sent.|" + problem, "Payroll Email");
        closeWindow();
        return;
    }
    // The window stays in view with its progress bar; Close becomes Cancel, which takes effect
    // between messages (each message's wait is bounded by the mail settings' time limit).
    sending_ = true;
    ok_->setEnabled(false);
    onOff_->setEnabled(false);
    list_->setEnabled(false);
    close_->setText("&Cancel");
    close_->setToolTip("Stops sending after the message being sent");
    progress_->setRange(0, static_cast<int>(m_Employee.records()));
    const SendOutcome outcome = Outlook_SendEmail_SendTicked(
        *transport, setup_, sender.address,
        [this](int n) {
            progress_->setValue(n);
            QCoreApplication::processEvents();
        },
        [this] {
            QCoreApplication::processEvents();
            return cancelRequested_;
        });
    sending_ = false;
    // A run the user cancelled without a failure did what was asked of it.
    if (!outcome.failed.empty() || !outcome.stoppedBy.empty()) noteRunFailure();
    if (const std::string summary = sendSummary(outcome); !summary.empty())
        ui().message(summary, "Payroll Email", Icon::Exclamation, Button::Ok);
    closeWindow();
}

void Outlook_SendEmail()
{
    // The pay-line files are read for the payslip lines; they close with the others.
    FileRelations* files[] = {Relate.Company, Relate.EmailPrefs, Relate.Employee, Relate.Preferences,
                              Relate.m_Employee, Relate.m_PaySlip, Relate.m_Pays, Relate.Pays,
                              Relate.PayAllowance, Relate.PayCommission, Relate.PayDeduction, Relate.PayRates,
                              Relate.PaySundries, Relate.PaySuper};
    for (FileRelations* f : files) f->Open();
    {
        EmailWindow window;
        // The set-up read the template and the company's details: a fault in them stops the run
        // before the list is shown.
        if (!ShowDataFault("no e-mail has been sent")) window.runModal();
    }
    for (FileRelations* f : files) f->Close();
}

} // namespace kvt
