#pragma once
// The end-of-financial-year finalisation build of the STP window. Once the user has named a
// financial year, the window's payee table is rebuilt for the whole year: one row per employee
// paid in it, taken from the latest pay run that reported one of the employee's pays of the
// year, with the final event set. Employees paid in the year whose pays no run reported are
// named first; the user goes on without them or cancels. The allowance and deduction tables get
// the year's final amounts, Update Event is ticked, the payee summaries are collected afresh and
// the window's export step is posted, so that the export writes the finalisation.
//
//   LOC.YEAREND = 1;
//   BuildMemTable(window);     // posts the export step, or the close when the year has no pays
//                              // or the user cancels
//   ...
//   // in the export step, once ExportPayEvent has answered:
//   outcome = FinishYearEndExport(LOC, ExportPayEvent(LOC, currentRun));
//
// The company's year-end tables StpPayRun_EFY and StpPayRunParent_EFY lose every row, but only
// once the finalisation payload has reached its file: a finalisation that stops on the way (no
// pays in the year, employees not reported, a payee without TFN dates, a file that cannot be
// written, a cancelled question or folder) leaves them as they were.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/QueuesStore.h"
#include "platform/engine/Declaration.h"
#include "stp/ExportPayEvent.h"
#include "stp/StpWindowLocals.h"

namespace kvt {

class StpProcedure;

// Per employee paid in the year: the transaction of the last pay, the latest run that reported
// one of the year's pays (0 when none did) and the date of the first pay of the year.
#define KVT_FIELDS_QYearPays(F) \
    F(TRANSACTION, (LONG), 1, "") \
    F(EMPLOYEE_NO, (LONG), 1, "") \
    F(RUNNO, (LONG), 1, "")       \
    F(DATERUN, (LONG), 1, "")

#define KVT_FIELDS_QYearRuns(F) \
    F(RUNNO, (LONG), 1, "")     \
    F(DATERUN, (LONG), 1, "")

// The latest amount per payee and allowance type (or per payee and name for "Other").
#define KVT_FIELDS_QAllowanceData(F)          \
    F(PAYEEID, (LONG), 1, "")                 \
    F(ALLOWANCETYPE, (STRING<30>), 1, "")     \
    F(ALLOWANCEOTHERNAME, (STRING<30>), 1, "") \
    F(ALLOWANCEAMOUNT, (DECIMAL<7, 2>), 1, "") \
    F(WTF2DISPLAYIT, (LONG), 1, "")

#define KVT_FIELDS_QDeductionData(F)       \
    F(PAYEEID, (LONG), 1, "")              \
    F(DEDUCTIONTYPE, (STRING<30>), 1, "")  \
    F(DEDUCTIONAMOUNT, (DECIMAL<7, 2>), 1, "")

#define KVT_YEAR_END_NO_KEYS(K)
KVT_RECORD(QYearPaysRow, KVT_FIELDS_QYearPays, KVT_YEAR_END_NO_KEYS)
KVT_RECORD(QYearRunsRow, KVT_FIELDS_QYearRuns, KVT_YEAR_END_NO_KEYS)
KVT_RECORD(QAllowanceDataRow, KVT_FIELDS_QAllowanceData, KVT_YEAR_END_NO_KEYS)
KVT_RECORD(QDeductionDataRow, KVT_FIELDS_QDeductionData, KVT_YEAR_END_NO_KEYS)

// The routines of the build, run on the window's variables and drop-list entry. Its work queues
// live as long as the object; the window makes one per finalisation.
class YearEndBuild {
public:
    explicit YearEndBuild(StpProcedure& window);

    // The whole build. On return either the export step or (no pays in the year, or the user
    // cancelled) the close-window event has been posted.
    void BuildMemTable();

    // Empties the payee table, reads the year from LOC.EOYTEXT ("2019/20" is 1 July 2019 to
    // 30 June 2020), reads the year's StpPayRun rows and fills QYearPays.
    // False, after the "No data was found" message, when the year has no pays.
    bool CollectYearRuns();
    // Employees paid in the year whose pays no run reported are named to the user, who goes
    // on without them (true) or cancels (false). True at once when there are none.
    bool ConfirmUnreportedEmployees();
    // After each run's build: the latest amount per payee and allowance type (per payee and
    // name for "Other"), and per payee and deduction type.
    void SumAllowancesByType();
    void SumDeductionsByType();
    // m_AllowanceData rebuilt from the latest amounts, "Other" entries last.
    void RewriteAllowanceData();
    // m_DeductionData rebuilt from the latest amounts; the queue is emptied.
    void RewriteDeductionData();
    // The "INB" collection and payee summaries of the year, with the year's ETP payments.
    void BuildSecondaryTotals();

    // LOC:YEARSTART: 1 July of the year being finalised.
    std::int32_t YEARSTART = 0;
    bool noData = false;
    // Whether BuildMemTable posts the export step once the list is built; built says it was.
    bool thenExport = true;
    bool built = false;

    Queue<QYearPaysRow> QYearPays;
    Queue<QYearRunsRow> QYearRuns;
    Queue<QAllowanceDataRow> Q_ALLOWANCEDATA;
    Queue<QAllowanceDataRow> Q_ALLOWANCEDATAOTHER;
    Queue<QDeductionDataRow> Q_DEDUCTIONDATA;

private:
    // The run of each pay transaction the year's pay-run rows report, by transaction:
    // (transaction, run) pairs in transaction order, the first row read first where a
    // transaction has several.
    using TransactionRuns = std::vector<std::pair<std::int32_t, std::int32_t>>;
    TransactionRuns readYearRuns();
    void collectYearPays(const TransactionRuns& runOfTransaction);
    void keepRowsOfRun(std::int32_t runNo);
    void replacePayeeTable();
    // The payees of the finalisation's rows, in table order.
    static std::vector<std::int32_t> finalisedPayees();

    StpProcedure& window_;
    StpWindowLocals& LOC;
};

// Runs the finalisation build for the year the window's LOC.EOYTEXT names; without
// `thenExport` the list is built and left for the user, no export step posted. True when the
// list was built (no close was posted).
bool BuildMemTable(StpProcedure& window, bool thenExport = true);

// Deletes every row of StpPayRun_EFY and StpPayRunParent_EFY in one transaction: all of them
// or, when any stays, none. Empty when both tables end empty, else why they do not.
std::string ClearYearEndTables();

// Called by the export step with ExportPayEvent's result, whose outcome it returns unchanged:
// when a finalisation's payload has been written (it is on the disk by then), the company's
// year-end tables are emptied. Tables that cannot be emptied are kept whole and the user is told
// that the payload was written and the tables were not cleared.
PayEventOutcome FinishYearEndExport(const StpWindowLocals& LOC, const PayEventResult& exported);

} // namespace kvt
