#pragma once
// The STP window: one row per payee of the chosen pay run (or, after the year-end
// finalisation, of a financial year) with year-to-date figures and a validity mark. The user
// picks the run, includes or excludes payees and flags a final event, ticks Full File
// Replacement or Update Event, starts the year-end finalisation, and exports. Every path that
// exports, or refuses to, closes the window, except an export whose file could not be written:
// the window then stays for another try.
#include <QString>

#include <memory>
#include <vector>

#include "platform/text/FixedString.h"
#include "platform/ui/DialogFont.h"
#include "platform/ui/WindowBase.h"
#include "stp/StpProcedure.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;

namespace kvt {

class StpPayeeList;

// Runs the window modally; returns LOC:EOYTEXT when it closes.
FixedString<20> SingleTouchPayroll_Base();

class StpWindow : public WindowBase, public StpProcedure {
public:
    static constexpr int kDeveloperKey = 635;  // Ctrl+F12

    StpWindow();
    ~StpWindow() override;

    // StpProcedure's hooks.
    void postCloseButton() override;
    void postExportStep() override;
    void postCloseWindow() override;
    void disableExportStep() override;
    void refreshPayeeList() override;
    void refreshRunList() override;
    void redisplay() override;
    void copyToClipboard(const std::string& text) override;

protected:
    void alertKey(int code) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void layOutControls();
    void finishOpening();
    void acceptRunChoice(int index);
    void acceptClose();
    void openHelp();
    // Widens the window, within the screen, to show every column of the payee list whole.
    void openShowingEveryColumn();

    DialogFont font_;
    bool opened_ = false;
    std::vector<StpRunEntry> runEntries_;

    QStandardItemModel* runs_ = nullptr;
    StpPayeeList* list_ = nullptr;
    QComboBox* runCombo_ = nullptr;
    QCheckBox* fullFileReplacement_ = nullptr;
    QCheckBox* updateEvent_ = nullptr;
    QLabel* heading_ = nullptr;
    QLabel* grossPrompt_ = nullptr;
    QLabel* totalGross_ = nullptr;
    QLabel* paygPrompt_ = nullptr;
    QLabel* totalPaygw_ = nullptr;
    QLabel* note_ = nullptr;
    QLabel* locatePrompt_ = nullptr;
    QLabel* locatorText_ = nullptr;
    QLabel* debugLine_ = nullptr;
    QPushButton* yearEnd_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* exportStep_ = nullptr;
    QPushButton* close_ = nullptr;
    QPushButton* help_ = nullptr;
    QPushButton* showThisPay_ = nullptr;
    QPushButton* showAllowances_ = nullptr;
    QPushButton* showYtd_ = nullptr;
};

} // namespace kvt
