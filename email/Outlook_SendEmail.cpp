#include "email/Outlook_SendEmail.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/Dictionary.h"
#include "data/Files.h"
#include "data/Globals.h"
#include "data/ProgramSettings.h"
#include "platform/mail/MailSettings.h"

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

QIcon tickIcon(bool ticked)
{
    return QIcon::fromTheme(ticked ? "checkbox-checked" : "checkbox");
}

} // namespace

EmailWindow::EmailWindow() : WindowBase("Outlook_SendEmail")
{
    setup_ = Outlook_SendEmail_SetUp();
    setWindowTitle(QString::fromStdString(setup_.title));
    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    onOff_ = makeButton(this, "?BONOFF", "Select None", nullptr);
    auto* ok = makeButton(this, "?B_OK", "&OK", "This will send an email to each of the employees listed (and ticked) below.");
    auto* close = makeButton(this, "?CLOSE", "&Close", "This cancels without sending any emails\n");
    buttons->addWidget(onOff_);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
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

    list_ = new QTreeWidget(this);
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

    connect(onOff_, &QToolButton::clicked, this, [this] { toggleAll(); });
    connect(ok, &QToolButton::clicked, this, [this] { sendTicked(); });
    connect(close, &QToolButton::clicked, this, [this] { closeWindow(Result::Cancelled); });
    fillList();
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
        item->setText(0, MEMP.TAG != 0 ? "x" : "");
        item->setText(1, QString::fromUtf8(setup_.inb ? MEMP.FBTNO.clip() : MEMP.NO.clip()));
        item->setText(2, QString::fromUtf8(MEMP.NEXTOFKINADDR.clip()));
        item->setText(3, QString::fromUtf8(MEMP.EMAILADDRESS.clip()));
        item->setData(0, Qt::UserRole, static_cast<qlonglong>(m_Employee.position()));
    }
    if (current >= 0 && current < list_->topLevelItemCount()) list_->setCurrentItem(list_->topLevelItem(current));
}

void EmailWindow::toggleCurrentRow()
{
    QTreeWidgetItem* item = list_->currentItem();
    if (!item) return;
    if (m_Employee.getPosition(item->data(0, Qt::UserRole).toLongLong()) != kNoError) return;
    MEMP.TAG = MEMP.TAG == 0 ? 1 : 0;
    m_Employee.put();
    fillList();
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
    fillList();
}

void EmailWindow::sendTicked()
{
    showMinimized();
    progress_->setRange(0, static_cast<int>(m_Employee.records()));
    const MailSettings settings = readMailSettings(ProgramSettings);
    const auto transport = makeMailTransport(settings);
    Outlook_SendEmail_SendTicked(*transport, setup_, [this](int n) { progress_->setValue(n); });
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
        window.runModal();
    }
    for (FileRelations* f : files) f->Close();
}

} // namespace kvt
