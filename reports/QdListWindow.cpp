/*
 * Shared base for the payment-summary and ETP list windows. It builds the File and Help menus, the
 * period and selection drop lists and the vertical layout around a QdList. buildMenu must come
 * before layOut, because layOut takes the menu bar it made. layOut stores the list that
 * openShowingEveryColumn, selectionChosen and tagCurrentRow use. Choices and menu actions lead to
 * the window's rebuild, print, makePdfs, periodChosen and showDates. The email and data-fault
 * paths end by closing the window.
 */
#include "reports/QdListWindow.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

#include "data/CompanyDataFault.h"
#include "data/Globals.h"
#include "platform/report/PrintSetup.h"
#include "platform/text/Text.h"
#include "platform/text/Picture.h"
#include "platform/ui/ColumnFit.h"
#include "platform/ui/ScreenFit.h"
#include "platform/ui/HelpTopic.h"
#include "platform/ui/UiService.h"
#include "reports/QdList.h"
#include "reports/QdTag.h"

namespace kvt {
namespace {

// "Custom" is the choice that turns on tagging rows with the right button.
const char* const kSelections[] = {"All",        "Permanent",      "Part Time",       "Casual", "Contractor",
                                   "Non-Contractor", "Terminated", "Non-Terminated", "Custom"};

} // namespace

// Dates are held as day numbers in decimal text.
std::int32_t dayOfDateText(const FixedString<20>& text)
{
    return static_cast<std::int32_t>(numberOfText(text.view()).toLong());
}

QdListWindow::QdListWindow(const char* procedureName, const char* faultText)
    : WindowBase(procedureName), font_("MS Sans Serif", 8), faultText_(faultText)
{
    // The size is in the font's dialog units.
    resize(font_.size(kWidth, kHeight));
}

std::pair<QMenu*, QMenu*> QdListWindow::buildMenu()
{
    auto* bar = new QMenuBar(this);
    // Returns the action itself, so it can be named and connected in one expression.
    auto named = [](QAction* action, const char* name) {
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    connect(named(file->addAction(QStringLiteral("P&rint Setup")), "?FILEPRINTSETUP"), &QAction::triggered, this,
            [this] { report::printSetup(this); });
    connect(named(file->addAction(QStringLiteral("Create PDF's")), "?FILECREATEPDFS"), &QAction::triggered, this,
            [this] { makePdfs(); });
    connect(named(file->addAction(QStringLiteral("&Print")), "?FILEPRINT"), &QAction::triggered, this,
            [this] { print(); });
    connect(named(file->addAction(QStringLiteral("C&lose Report")), "?FILEEXIT"), &QAction::triggered, this,
            [this] { closeWindow(); });
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    // All three help entries open the same default topic.
    for (auto [text, name] : {std::pair{"&Contents", "?CONTENTS"}, std::pair{"&Search for Help On", "?HELPSEARCH"},
                              std::pair{"&How to Use Help", "?HELPONHELP"}})
        connect(named(help->addAction(QString::fromLatin1(text)), name), &QAction::triggered, this,
                [this] { openHelp(); });
    return {file, help};
}

QComboBox* QdListWindow::makePeriod(QWidget* parent)
{
    period_ = new QComboBox(parent);
    period_->setObjectName(QStringLiteral("?LOC:REPORTCYCLE"));
    period_->setMaxVisibleItems(20);
    period_->setMinimumWidth(font_.x(90));
    // `activated` fires only for a user choice, not when code sets the index.
    connect(period_, &QComboBox::activated, this, [this] { periodChosen(); });
    return period_;
}

QComboBox* QdListWindow::makeSelection(QWidget* parent)
{
    selection_ = new QComboBox(parent);
    selection_->setObjectName(QStringLiteral("?LOC:EMPSTATUS"));
    selection_->setMaxVisibleItems(10);
    for (const char* s : kSelections) selection_->addItem(QString::fromLatin1(s));
    connect(selection_, &QComboBox::activated, this, [this] { selectionChosen(); });
    return selection_;
}

void QdListWindow::layOut(QWidget* toolBar, QWidget* selections, QdList* list)
{
    auto* layout = new QVBoxLayout(this);
    // Takes the menu bar that buildMenu created as a child.
    layout->setMenuBar(findChild<QMenuBar*>());
    layout->addWidget(toolBar);
    layout->addWidget(selections);
    qdList_ = list;
    list->setObjectName(QStringLiteral("?L1"));
    list->onRightButtonReleased([this] { tagCurrentRow(); });
    layout->addWidget(list, 1);
}

void QdListWindow::openShowingEveryColumn()
{
    // The width shows every column, the height is kHeight in dialog units, and the result is then
    // kept within the screen.
    resizeWithinScreen(*this, {windowWidthShowingEveryColumn(*this, *qdList_, *qdList_->horizontalHeader()), font_.y(kHeight)});
}

bool QdListWindow::acceptDate(const QLineEdit* entry, FixedString<20>& date)
{
    // Three outcomes: text that is no date restores the entry; the same day returns false so
    // nothing is rebuilt; a new day is stored and returns true.
    const auto day = dayFromD8Text(entry->text().toStdString());
    if (!day) {
        showDates();  // not a date: the entry shows the date it had
        return false;
    }
    if (*day == dayOfDateText(date)) return false;
    date = std::to_string(*day);
    return true;
}

void QdListWindow::handOverToEmail(const std::function<void()>& emailer, const char* unavailable)
{
    // EmailMode is 1 only while the emailer runs, and the window closes whether or not an emailer
    // was given.
    EmailMode = 1;
    if (emailer)
        emailer();
    else
        ui().message(unavailable, "Email", Icon::Information, Button::Ok);
    EmailMode = 0;
    closeWindow();
}

void QdListWindow::selectionChosen()
{
    // Stored before rebuild(), and tagCurrentRow later checks it.
    EmployeeSelection = selection_->currentText().toStdString();
    rebuild();
    qdList_->setToolTip(selection_->currentText() == QStringLiteral("Custom") ? QString::fromLatin1(kTagHint)
                                                                                : QString());
}

void QdListWindow::tagCurrentRow()
{
    // The check ignores case and trailing padding.
    if (upper(clip(EmployeeSelection.view())) != "CUSTOM") return;
    const QModelIndex current = qdList_->currentIndex();
    // QD rows start at 1. When ToggleQdTag returns false, nothing is repainted.
    if (!current.isValid() || !ToggleQdTag(static_cast<std::size_t>(current.row()) + 1, untaggedSelected_)) return;
    // Repainting the viewport is enough; the model is not reset.
    qdList_->viewport()->update();
}

bool QdListWindow::stopOnDataFault()
{
    // Returns true after closing the window, so the caller must stop.
    if (!ShowDataFault(faultText_)) return false;
    dataFault_ = true;
    closeWindow();
    return true;
}

void QdListWindow::openHelp(std::string_view topic)
{
    openHelpTopic(HelpFileName, topic);
}

} // namespace kvt
