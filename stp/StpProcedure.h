#pragma once
// What the STP window does, apart from its widgets: the files it opens, the checks it makes when
// it opens, the pay-run build that fills its payee table, the row toggles, the export and
// year-end paths and the developer listings. The window (StpWindow) supplies the hooks through
// which these routines reach its controls and its event queue; tests can supply their own.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/decimal/Decimal.h"
#include "platform/engine/Database.h"

#include "stp/StpWindowLocals.h"

namespace kvt {

class StpProcedure {
public:
    // Columns of the payee list that react to a double or right click.
    static constexpr int kValidColumn = 1;
    static constexpr int kFinalEventColumn = 2;

    virtual ~StpProcedure() = default;

    StpWindowLocals LOC;
    // The drop list's current entry.
    StpRunEntry currentRun;

    // --- opening and closing --------------------------------------------------------------
    // Opens the window's files (and registers the ones opened on first use).
    void OpenFiles();
    void CloseFiles();
    // LOC.DATEPAIDMODE from the first recorded pay run that has a pay.
    void DetermineDatePaidMode();
    // Every recorded pay run, latest first, as the drop list offers them.
    std::vector<StpRunEntry> PayRunEntries();
    // LOC.COMPANYCHECK; incomplete company details are shown and close the window at once.
    void CheckCompany();
    // The debug line's count of pay runs and the table's open status.
    void DescribeRunTable();
    // Makes the latest pay run the current entry; false when there is none.
    bool SelectLatestRun();

    // --- the pay-run build ------------------------------------------------------------------
    // The list of the current run built, noting where the company file stood: an export finds
    // the file changed since and builds the list again instead (ExportStep).
    void BuildRunList();
    // `showList` false leaves the payee list as it was, for a caller that builds run after run
    // and shows the list once, after the last.
    void BuildPayRunData(bool showList = true);
    void ResetStpScreen();
    void CalcPayeeTotals();
    // The payee rows and memory tables the last build left, kept before a finalisation empties
    // them: the finalisation's build of that run, while its pays still stand in the queues as
    // that build collected them, makes the same rows with its own dates from them instead of
    // summing the year again. Forgotten with ForgetLastBuild(), which also says that the payee
    // table no longer holds the last build, or when the build is made.
    void KeepLastBuild();
    void ForgetLastBuild();

    // --- events -----------------------------------------------------------------------------
    void SetFullFileReplacement(bool ticked);
    void SetUpdateEvent(bool ticked);
    // Another run chosen in the drop list.
    void ChooseRun(const StpRunEntry& entry);
    // A double or right click on `column` (1-based) of the row of payee `payeeId`.
    void ToggleRow(int column, std::int32_t payeeId);
    // The visible Export button.
    void CrossingYearCheck();
    // The hidden export step.
    void ExportStep();
    // End of Financial Year.
    void YearEndStart();
    void ShowThisPay();
    void ShowYtd();
    void ShowAllowances();

    // When the builds met a fault in the company's data: says so once, disables the export and
    // closes the window, as no figure on it can be trusted. False when there was none.
    bool StopOnDataFault();

    // An export was refused or could not be written and none has been since: the window stays
    // for another try, and the run ends as failed unless one succeeds.
    bool exportNotDone() const { return exportNotDone_; }

    // The developer listing of the last builds ("Show YTD"); it is never emptied.
    const std::string& ytdListing() const { return ytdListing_; }

    // Hooks into the window, also for the builds that run on the window's variables. Posted
    // events run after the current handler, in the order posted.
    virtual void postCloseButton() = 0;      // the accepted event of ?CLOSE
    virtual void postExportStep() = 0;       // the accepted event of the hidden ?LOOKUPFILE
    virtual void postCloseWindow() = 0;      // the close-window event
    virtual void disableExportStep() = 0;
    virtual void refreshPayeeList() = 0;
    virtual void refreshRunList() = 0;
    virtual void redisplay() = 0;
    virtual void copyToClipboard(const std::string& text) = 0;

private:
    // What the user chose in the list, by payee: kept when the list is built again after the
    // company file changed.
    struct Choice {
        std::optional<std::uint8_t> include;
        std::optional<std::string> finalEvent;
    };
    // Runs `build` and notes where the company file stood for it: the data version before it
    // (another program's change), the program's own writes after it.
    void buildNoted(const std::function<void()>& build);
    bool companyChangedSinceBuild();
    // The list built again, the user's choices put back, and the user told; nothing is exported.
    void rebuildAfterChange();
    void putBackChoices();

    struct KeptBuild;
    // The rows of the kept build, dated for the run being built.
    void buildFromKept();
    // The list shown again (unless BuildPayRunData was told not to) and the employee file left
    // open, after the rows are made.
    void finishPayeeTable();
    void appendYtdBlock(std::int32_t payeeId, const Decimal& grossAllowances);

    // The last build: its run, its year, the company check it was made with, and the collection
    // it summed (KeptRunCollection).
    struct LastBuild {
        std::int32_t runNo = 0;
        std::int32_t yearStart = 0, yearEnd = 0;
        std::int32_t companyCheck = 0;
        std::uint64_t collection = 0;
    };
    LastBuild lastBuild_;
    std::shared_ptr<KeptBuild> keptBuild_;
    bool dataFaultShown_ = false;
    bool showBuiltList_ = true;  // finishPayeeTable shows the list (BuildPayRunData)
    bool exportNotDone_ = false;
    std::optional<ChangeMark> builtOn_;
    std::string yearEndText_;  // the financial year the finalisation's list was built for
    std::map<std::int32_t, Choice> choices_;
    std::string ytdListing_;
    std::string thisPayListing_;
    std::string allowancesListing_;
};

} // namespace kvt
