#pragma once
// What the payment-summary and ETP windows share: the list over `QD` rows with tagging in the
// Custom selection, the period and employee choices, the File and Help menus, the stop on a
// fault in the company's data, and the help. Each window keeps its own columns, dates and runs.
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

#include "platform/text/FixedString.h"
#include "platform/ui/DialogFont.h"
#include "platform/ui/WindowBase.h"
#include "reports/QdTag.h"

class QComboBox;
class QLineEdit;
class QMenu;
class QWidget;

namespace kvt {

class QdList;

class QdListWindow : public WindowBase {
public:
    static constexpr const char* kTagHint =
        "To select only one or more employees for printing, tag them.\r\n"
        "Right Mouse Click the highlighted person to \"tag\" someone for printing.\r\n";

    // The company's data could not all be read (the user has been told): the window must not open.
    bool dataFault() const { return dataFault_; }
    // Tags or untags the list's current row (the right mouse button on the list).
    void tagCurrentRow();

protected:
    // The size of the window's design, in dialog units.
    static constexpr int kWidth = 520;
    static constexpr int kHeight = 300;

    // `faultText` ends the message shown when the company's data cannot all be read.
    QdListWindow(const char* procedureName, const char* faultText);

    virtual void periodChosen() = 0;
    // Builds the rows again for the period and selection.
    virtual void rebuild() = 0;
    virtual void makePdfs() = 0;
    virtual void print() = 0;
    // The start and end dates in their entries.
    virtual void showDates() = 0;

    // File (Print Setup, Create PDF's, Print, Close Report) and Help (three ways into the help);
    // the two menus, for what a window adds.
    std::pair<QMenu*, QMenu*> buildMenu();
    // The period (?LOC:REPORTCYCLE) and the employee selection (?LOC:EMPSTATUS), empty and
    // filled, each calling its step when chosen.
    QComboBox* makePeriod(QWidget* parent);
    QComboBox* makeSelection(QWidget* parent);
    // The menu bar above the tool bar, the selections and `list`, the window's list ?L1, which
    // takes the rest of the window and tags on the right mouse button.
    void layOut(QWidget* toolBar, QWidget* selections, QdList* list);
    // Gives the window, before it opens, the width at which its list shows every column whole
    // (within the screen's available area; beyond it the list scrolls) and the height of the
    // window's design. The user's size and place are kept from then on: a rebuild of the rows
    // widens columns, never the window.
    void openShowingEveryColumn();
    // A date typed into `entry` for `date`: true when it is a date other than the one `date`
    // holds, which it then holds; text that is no date puts the dates back in their entries.
    bool acceptDate(const QLineEdit* entry, FixedString<20>& date);
    // Hands the listed payees to the e-mail step, or says that e-mail is not available
    // (`unavailable`), in the e-mail mode; the window then closes.
    void handOverToEmail(const std::function<void()>& emailer, const char* unavailable);
    // Rows read past a fault in the data would leave payments out without saying so: every
    // build, and each step that reads the company again, ends here.
    bool stopOnDataFault();
    // An empty topic opens the help at its contents.
    void openHelp(std::string_view topic = {});

    DialogFont font_;
    bool dataFault_ = false;
    QComboBox* period_ = nullptr;
    QComboBox* selection_ = nullptr;
    // An untagged name's background while selected (QdTag.h).
    std::int32_t untaggedSelected_ = kQdUntaggedSelectedAqua;

private:
    void selectionChosen();

    const char* faultText_;
    QdList* qdList_ = nullptr;
};

// The day number a date global (`GLO:STARTDATE`, `GLO:ENDDATE`) holds as text.
std::int32_t dayOfDateText(const FixedString<20>& text);

} // namespace kvt
