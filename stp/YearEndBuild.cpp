#include "stp/YearEndBuild.h"

#include <algorithm>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "data/Dictionary.h"
#include "data/Files.h"
#include "data/Queues.h"
#include "figures/CollectPayFigures.h"
#include "figures/PayReferences.h"
#include "figures/FileUse.h"
#include "figures/PayeeSummaries.h"
#include "figures/StpMemoryTables.h"
#include "figures/StpValues.h"
#include "platform/dates/Dates.h"
#include "platform/engine/Database.h"
#include "platform/engine/FieldAccess.h"
#include "platform/engine/Transaction.h"
#include "platform/text/Picture.h"
#include "platform/text/Text.h"
#include "platform/ui/ErrorMessages.h"
#include "platform/ui/RunOutcome.h"
#include "platform/ui/UiService.h"
#include "stp/StpProcedure.h"

namespace kvt {

KVT_RECORD_LAYOUT(QYearPaysRow, KVT_FIELDS_QYearPays, KVT_YEAR_END_NO_KEYS)
KVT_RECORD_LAYOUT(QYearRunsRow, KVT_FIELDS_QYearRuns, KVT_YEAR_END_NO_KEYS)
KVT_RECORD_LAYOUT(QAllowanceDataRow, KVT_FIELDS_QAllowanceData, KVT_YEAR_END_NO_KEYS)
KVT_RECORD_LAYOUT(QDeductionDataRow, KVT_FIELDS_QDeductionData, KVT_YEAR_END_NO_KEYS)

namespace {

constexpr int kMostCloses = 99;
constexpr int kAccessOk = int(Level::Benign);
const OpenMode kShared{OpenAccess::ReadWrite, OpenShare::DenyNone};

void closeWhileOpen(DataFile& file)
{
    for (int closes = 0; closes < kMostCloses && file.isOpen(); ++closes)
        file.close();
}

// A memory table made anew: the engine's create keeps the records of a table that exists, so
// they are discarded once it is open.
void recreateEmpty(DataFile& table)
{
    closeWhileOpen(table);
    table.create();
    if (table.open(kShared) == kNoError)
        table.empty();
}

// These two are filled afresh by every finalisation; rows of an earlier one on this thread
// would pass for this year's runs and payees.
void emptyMemoryTable(FileAccess& access)
{
    access.OpenOnDemand(kUseOpen);
    if (access.file().isOpen())
        access.file().empty();
}

std::string shortDate(const char* picture, std::int32_t day) { return formatPicture(picture, Decimal(day)); }

void releaseYearRows()
{
    QTAx.free();
    QPayGross.free();
    QLumpSum.free();
    Qcdep.free();
    QAllowances.free();
    QDeductions.free();
    QWorkplace.free();
    QFbt.free();
    QTermPayments.free();
    QTerminated.free();
    QD.free();
    QAllowanceTotals.free();
    QDeductionTotals.free();
    QWorkplaceTotals.free();
}

// Reading a pay through the access object: at the end the record is blank, so its date is 0.
bool nextPay()
{
    if (Access.Pays->Next() == kAccessOk)
        return true;
    Pays.clear();
    return false;
}

// Deletes from the last record backwards along `key` until a read or a delete fails; the error
// of a delete that failed, else none.
EngineError deleteEveryRow(DataFile& file, int key)
{
    file.clearHigh();
    if (file.set(key) != kNoError)
        return lastEngineError();
    while (file.previous() == kNoError) {
        if (file.remove() != kNoError)
            return lastEngineError();
    }
    return {};
}

// The storage's own words when it gave any ("database is locked"), else the engine's.
std::string describe(const EngineError& error)
{
    if (!error.fileError.empty())
        return error.fileError;
    return error.code != kNoError ? error.text() : std::string("rows remain");
}

} // namespace

YearEndBuild::YearEndBuild(StpProcedure& window) : window_(window), LOC(window.LOC) {}

// --- BuildMemTable --------------------------------------------------------------------------------

void YearEndBuild::BuildMemTable()
{
    // The build the window shows serves the finalisation's build of the same run.
    window_.KeepLastBuild();
    if (!CollectYearRuns() || !ConfirmUnreportedEmployees()) {
        window_.ForgetLastBuild();
        window_.postCloseWindow();
        return;
    }
    LOC.FULLFILEREPLACEMENT = 0;
    QYearRuns.free();
    for (std::size_t i = 1; QYearPays.get(i); ++i) {
        // Run 0 stands for no reported run: those employees are left out of the finalisation.
        if (QYearPays.RUNNO == 0)
            continue;
        QYearRuns.RUNNO = QYearPays.RUNNO;
        if (QYearRuns.find(QYearRuns.RUNNO))
            continue;
        QYearRuns.DATERUN = QYearPays.DATERUN;
        QYearRuns.add();
    }
    QYearRuns.sort(QYearRuns.RUNNO);

    {
        // The runs' builds read the company file in one read transaction; nothing here waits
        // for the user.
        const ReadSnapshot snapshot;
        for (std::size_t i = 1; QYearRuns.get(i); ++i) {
            window_.currentRun.RUNNO = QYearRuns.RUNNO;
            window_.currentRun.DATERUN = QYearRuns.DATERUN;
            // Each run's build empties the payee table and fills it anew; the list shows
            // the finalisation's table once, below, not every run's on the way.
            window_.BuildPayRunData(/*showList*/ false);
            SumAllowancesByType();
            SumDeductionsByType();
            keepRowsOfRun(QYearRuns.RUNNO);
        }
        window_.ForgetLastBuild();
        RewriteAllowanceData();
        replacePayeeTable();
    }
    window_.refreshPayeeList();
    if (window_.StopOnDataFault())
        return;

    if (thenExport)
        window_.postExportStep();
    LOC.EOYTEXT = "0";
    LOC.UPDATEEVENT = 1;
    RewriteAllowanceData();
    RewriteDeductionData();
    QPayees.free();
    BuildSecondaryTotals();
    window_.redisplay();
    built = true;
}

// The finalisation row of every payee whose last pay of the year is in this run.
void YearEndBuild::keepRowsOfRun(std::int32_t runNo)
{
    Access.m_STPScreen_EFY->OpenOnDemand(kUseOpen);
    // The year's pays of this run by employee, looked up for each payee row.
    std::unordered_map<std::int32_t, int> lastPaysInRun;
    for (std::size_t i = 1; i <= QYearPays.records(); ++i)
        if (QYearPays.row(i).RUNNO == runNo)
            ++lastPaysInRun[QYearPays.row(i).EMPLOYEE_NO];
    if (lastPaysInRun.empty() || m_STPScreen.setRecordOrder() != kNoError)
        return;
    while (m_STPScreen.next() == kNoError) {
        const auto found = lastPaysInRun.find(MSTPS.PAYEEID);
        for (int copies = found == lastPaysInRun.end() ? 0 : found->second; copies > 0; --copies) {
            m_STPScreen_EFY.clear();
            copyRecordByName(m_STPScreen.layout(), &MSTPS, m_STPScreen_EFY.layout(), &MSTPSE);
            MSTPSE.FINALEVENT = "Yes";
            Access.m_STPScreen_EFY->Insert();
        }
    }
}

void YearEndBuild::replacePayeeTable()
{
    closeWhileOpen(m_STPScreen);
    if (m_STPScreen.open(OpenMode{OpenAccess::ReadWrite, OpenShare::DenyAll}) == kNoError) {
        m_STPScreen.empty();
        m_STPScreen.close();
    }
    // Opened again through the access object, which the window holds open.
    Access.m_STPScreen->OpenOnDemand(kUseOpen);
    if (m_STPScreen_EFY.setRecordOrder() != kNoError)
        return;
    while (m_STPScreen_EFY.next() == kNoError) {
        m_STPScreen.clear();
        copyRecordByName(m_STPScreen_EFY.layout(), &MSTPSE, m_STPScreen.layout(), &MSTPS);
        Access.m_STPScreen->Insert();
    }
}

// --- CollectYearRuns ------------------------------------------------------------------------------

bool YearEndBuild::CollectYearRuns()
{
    noData = false;
    window_.ResetStpScreen();
    // The company's year-end tables are emptied only once the payload is written
    // (FinishYearEndExport).
    emptyMemoryTable(*Access.m_STPScreen_EFY);
    QYearPays.free();

    const std::string text(LOC.EOYTEXT.view());
    const std::int32_t endYear = std::int32_t(numberOfText(sub(text, 1, 2) + sub(text, 6, 2)).toLong());
    const std::int32_t inEndYear = dates::dayFromMdy(1, 1, endYear);
    YEARSTART = FinancialYearDate("S", inEndYear);
    LOC.YEARENDDATE = FinancialYearDate("E", inEndYear);

    Access.Pays->OpenOnDemand(kUseOpen);
    Pays.clear();
    PAY.DATE = YEARSTART;
    if (Pays.set(Pays.BY_DATE) != kNoError || !nextPay())
        Pays.clear();
    LOC.DEBUGSTRING = shortDate("@d5", PAY.DATE) + " ~ " + shortDate("@d5", YEARSTART) + " ~ " +
                      shortDate("@d5", LOC.YEARENDDATE);
    window_.redisplay();
    if (window_.StopOnDataFault())
        return false;
    if (PAY.DATE < YEARSTART || PAY.DATE > LOC.YEARENDDATE) {
        tellFailure("No data was found for your date range of " + shortDate("@d7", YEARSTART) + " to |" +
                        shortDate("@d7", LOC.YEARENDDATE) + " Please check your company file and retry the date range.",
                    "No pays were found for the date range you entered");
        noData = true;
        return false;
    }
    // The year's pay-run rows give each pay its run, and the year's lines are summed with their
    // pays: every one of them must lead to its pay.
    if (!PayRunsDatedLeadToPays(YEARSTART, LOC.YEARENDDATE) || !PayLinesLeadToPays(YEARSTART, LOC.YEARENDDATE)) {
        window_.StopOnDataFault();
        return false;
    }
    collectYearPays(readYearRuns());
    window_.refreshRunList();
    return true;
}

YearEndBuild::TransactionRuns YearEndBuild::readYearRuns()
{
    // The run of each pay as a lookup along the transaction would find it among the year's
    // pay-run rows: the first row read for a transaction. The rows are read where they lie, the
    // four fields used alone; a sorted list takes a fraction of a hash table's memory for a year
    // of a bureau's pays.
    TransactionRuns runOfTransaction;
    Access.StpPayRun->OpenOnDemand(kUseOpen);
    StpPayRun.clear();
    PRUN.DATERUN = YEARSTART;
    struct YearRun {
        std::int32_t id, transaction, run;
    };
    std::vector<YearRun> rows;
    {
        const FieldsOnly only(StpPayRun, PRUN.ID, PRUN.DATERUN, PRUN.RUNNO, PRUN.PAYTRANSACTIONNO);
        if (StpPayRun.set(StpPayRun.DATETIME_K) != kNoError)
            return runOfTransaction;
        while (StpPayRun.next() == kNoError && PRUN.DATERUN <= LOC.YEARENDDATE)
            rows.push_back({PRUN.ID, PRUN.PAYTRANSACTIONNO, PRUN.RUNNO});
    }
    // A row whose ID (other than 0) repeats one read before it counts for nothing, as the
    // table's unique key on the ID would have it; only a hand-made table holds such rows.
    std::vector<std::int32_t> ids;
    for (const YearRun& row : rows)
        if (row.id != 0) ids.push_back(row.id);
    std::sort(ids.begin(), ids.end());
    std::vector<std::int32_t> repeated;
    for (std::size_t i = 1; i < ids.size(); ++i)
        if (ids[i] == ids[i - 1] && (repeated.empty() || repeated.back() != ids[i])) repeated.push_back(ids[i]);
    if (!repeated.empty()) {
        std::unordered_set<std::int32_t> seen;
        std::erase_if(rows, [&](const YearRun& row) {
            return std::binary_search(repeated.begin(), repeated.end(), row.id) && !seen.insert(row.id).second;
        });
    }
    runOfTransaction.reserve(rows.size());
    for (const YearRun& row : rows)
        runOfTransaction.emplace_back(row.transaction, row.run);
    std::stable_sort(runOfTransaction.begin(), runOfTransaction.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    return runOfTransaction;
}

void YearEndBuild::collectYearPays(const TransactionRuns& runOfTransaction)
{
    // A year's pays of every employee: the walk reads the three fields it uses, not whole pays,
    // and keeps each employee's row aside until the end, rather than rewriting a queue row for
    // every pay.
    const FieldsOnly only(Pays, PAY.EMPLOYEE_NO, PAY.TRANSACTION, PAY.DATE);
    Pays.clear();
    PAY.DATE = YEARSTART;
    if (Pays.set(Pays.BY_DATE) != kNoError)
        return;
    std::vector<QYearPaysRow> employees;  // in the order of their first pay of the year
    std::unordered_map<std::int32_t, std::size_t> rowOf;
    while (nextPay() && PAY.DATE <= LOC.YEARENDDATE) {
        const std::int32_t transaction = std::int32_t(PAY.TRANSACTION.value().toLong());
        const auto [at, first] = rowOf.try_emplace(PAY.EMPLOYEE_NO, employees.size());
        if (first) {
            QYearPaysRow row{};
            row.EMPLOYEE_NO = PAY.EMPLOYEE_NO;
            row.DATERUN = PAY.DATE;
            row.RUNNO = 0;
            employees.push_back(row);
        }
        QYearPaysRow& row = employees[at->second];
        row.TRANSACTION = transaction;
        // The run of an earlier pay stands until a later pay is found in a run: a last pay that
        // no run reported leaves the employee with the latest run that reported one.
        const auto run = std::lower_bound(runOfTransaction.begin(), runOfTransaction.end(), transaction,
                                          [](const auto& entry, std::int32_t t) { return entry.first < t; });
        if (run != runOfTransaction.end() && run->first == transaction)
            row.RUNNO = run->second;
    }
    for (const QYearPaysRow& row : employees) {
        QYearPays.buffer() = row;
        QYearPays.add();
    }
}

bool YearEndBuild::ConfirmUnreportedEmployees()
{
    std::string names;
    const FileUse employees(Employee);
    for (std::size_t i = 1; i <= QYearPays.records(); ++i) {
        const QYearPaysRow& pay = QYearPays.row(i);
        if (pay.RUNNO != 0)
            continue;
        Employee.clear();
        EMP.NO = pay.EMPLOYEE_NO;
        if (Employee.get(Employee.BY_NO) == kNoError)
            names += "|" + EMP.SURNAME.clip() + ", " + EMP.FIRST_NAME.clip();
        else
            names += "|Employee";
        names += " (" + std::to_string(pay.EMPLOYEE_NO) + ")";
    }
    if (names.empty())
        return true;
    const int answer = ui().message(
        "These employees were paid in the financial year " + LOC.EOYTEXT.clip() +
            " but none of their pays was reported in a pay run, so they cannot be finalised:" + names +
            "||Press Yes to export the finalisation without them, or No to cancel.",
        "Employees not reported", Icon::Exclamation, Button::Yes | Button::No, Button::No);
    return answer == Button::Yes;
}

// --- the latest amounts ---------------------------------------------------------------------------

void YearEndBuild::SumAllowancesByType()
{
    Q_ALLOWANCEDATA.sort(Q_ALLOWANCEDATA.PAYEEID, Q_ALLOWANCEDATA.ALLOWANCETYPE);
    // Plain types first, by type; then every "Other" allowance, by its name.
    for (const bool other : {false, true}) {
        Queue<QAllowanceDataRow>& latest = other ? Q_ALLOWANCEDATAOTHER : Q_ALLOWANCEDATA;
        if (m_AllowanceData.setRecordOrder() != kNoError)
            return;
        while (m_AllowanceData.next() == kNoError) {
            if ((MAD.ALLOWANCETYPE == "Other") != other)
                continue;
            latest.PAYEEID = MAD.PAYEEID;
            latest.ALLOWANCETYPE = MAD.ALLOWANCETYPE;
            latest.ALLOWANCEOTHERNAME = MAD.ALLOWANCEOTHERNAME;
            const bool found = other ? latest.find(latest.PAYEEID, latest.ALLOWANCEOTHERNAME)
                                     : latest.find(latest.PAYEEID, latest.ALLOWANCETYPE);
            latest.ALLOWANCEAMOUNT = MAD.ALLOWANCEAMOUNT;
            if (found) {
                latest.put();
            } else {
                latest.WTF2DISPLAYIT = MAD.WTF2DISPLAYIT;
                latest.add();
            }
        }
    }
}

void YearEndBuild::SumDeductionsByType()
{
    Q_DEDUCTIONDATA.sort(Q_DEDUCTIONDATA.PAYEEID, Q_DEDUCTIONDATA.DEDUCTIONTYPE);
    if (m_DeductionData.setRecordOrder() != kNoError)
        return;
    while (m_DeductionData.next() == kNoError) {
        Q_DEDUCTIONDATA.PAYEEID = MDD.PAYEEID;
        Q_DEDUCTIONDATA.DEDUCTIONTYPE = MDD.DEDUCTIONTYPE;
        const bool found = Q_DEDUCTIONDATA.find(Q_DEDUCTIONDATA.PAYEEID, Q_DEDUCTIONDATA.DEDUCTIONTYPE);
        Q_DEDUCTIONDATA.DEDUCTIONAMOUNT = MDD.DEDUCTIONAMOUNT;
        if (found)
            Q_DEDUCTIONDATA.put();
        else
            Q_DEDUCTIONDATA.add();
    }
}

void YearEndBuild::RewriteAllowanceData()
{
    for (std::size_t i = 1; Q_ALLOWANCEDATAOTHER.get(i); ++i) {
        Q_ALLOWANCEDATA.buffer() = Q_ALLOWANCEDATAOTHER.buffer();
        Q_ALLOWANCEDATA.add();
    }
    EmptyAllowanceData();
    for (std::size_t i = 1; Q_ALLOWANCEDATA.get(i); ++i) {
        const QAllowanceDataRow& entry = Q_ALLOWANCEDATA;
        bool found = false;
        m_AllowanceData.clear();
        MAD.PAYEEID = entry.PAYEEID;
        MAD.ALLOWANCETYPE = entry.ALLOWANCETYPE;
        if (entry.ALLOWANCETYPE == "Other") {
            if (m_AllowanceData.set(m_AllowanceData.EMPTYPE_K) == kNoError) {
                while (!found && m_AllowanceData.next() == kNoError && MAD.PAYEEID == entry.PAYEEID)
                    found = MAD.ALLOWANCETYPE == "Other" && MAD.ALLOWANCEOTHERNAME == entry.ALLOWANCEOTHERNAME;
            }
        } else {
            found = m_AllowanceData.get(m_AllowanceData.EMPTYPE_K) == kNoError;
        }
        if (found) {
            MAD.ALLOWANCEAMOUNT = entry.ALLOWANCEAMOUNT;
            m_AllowanceData.put();
        } else {
            m_AllowanceData.clear();
            MAD.PAYEEID = entry.PAYEEID;
            MAD.ALLOWANCETYPE = entry.ALLOWANCETYPE;
            MAD.ALLOWANCEAMOUNT = entry.ALLOWANCEAMOUNT;
            MAD.ALLOWANCEOTHERNAME = entry.ALLOWANCEOTHERNAME;
            m_AllowanceData.add();
        }
        LOC.DEBUGSTRING = entry.ALLOWANCEAMOUNT.value().toString();
    }
}

void YearEndBuild::RewriteDeductionData()
{
    recreateEmpty(m_DeductionData);
    for (std::size_t i = 1; Q_DEDUCTIONDATA.get(i); ++i) {
        m_DeductionData.clear();
        MDD.PAYEEID = Q_DEDUCTIONDATA.PAYEEID;
        MDD.DEDUCTIONTYPE = Q_DEDUCTIONDATA.DEDUCTIONTYPE;
        MDD.DEDUCTIONAMOUNT = Q_DEDUCTIONDATA.DEDUCTIONAMOUNT;
        m_DeductionData.add();
    }
    Q_DEDUCTIONDATA.free();
}

void YearEndBuild::BuildSecondaryTotals()
{
    // The payee figures read the company file in one read transaction, not one per look-up;
    // nothing here waits for the user.
    const ReadSnapshot snapshot;
    RecreateEtpPaymentsTable();
    // The payment-summary figures of the payees the finalisation reports. They are summed over
    // the year alone, and the finalisation reports the terminations and overseas income of its
    // own year only: the year's rows serve, as the run's build left them.
    // The payees of the run the window built last keep their rows, and so the sums that build made.
    OfferLineSumsToNextBuild(YEARSTART, LOC.YEARENDDATE);
    CollectYearEndFigures(finalisedPayees(), YEARSTART, LOC.YEARENDDATE, LOC.RUNDATE);
    // A row for each of the year's pays, read by the runs' builds alone, all done by now: the
    // summaries below are the finalisation's largest step, and need the room.
    QPayGross.free();
    // The payload takes the payees' rows, their overseas income and the memory tables, also
    // when it is exported again after a file that could not be written: the summaries' display
    // and totals rows are not made, and the year's pay and line rows are given back before it is.
    BuildPayeeSummaries("INB", "ALL", LOC.RUNYEARSTART, LOC.RUNYEAREND, 1, /*displayRows*/ false);
    releaseYearRows();
}

std::vector<std::int32_t> YearEndBuild::finalisedPayees()
{
    std::vector<std::int32_t> payees;
    const FieldsOnly only(m_STPScreen, MSTPS.PAYEEID);
    if (m_STPScreen.setRecordOrder() != kNoError)
        return payees;
    while (m_STPScreen.next() == kNoError)
        payees.push_back(MSTPS.PAYEEID);
    return payees;
}

// --- the company's year-end tables ----------------------------------------------------------------

bool BuildMemTable(StpProcedure& window, bool thenExport)
{
    YearEndBuild build(window);
    build.thenExport = thenExport;
    build.BuildMemTable();
    return build.built;
}

std::string ClearYearEndTables()
{
    const FileUse runs(StpPayRun_EFY, /*mayBeAbsent*/ true);
    const FileUse parents(StpPayRunParent_EFY, /*mayBeAbsent*/ true);
    // A company file without one of the tables has nothing to clear in it.
    DataFile* present = nullptr;
    for (DataFile* table : std::initializer_list<DataFile*>{&StpPayRun_EFY, &StpPayRunParent_EFY}) {
        if (table->isOpen())
            present = table;
        else if (table->errorCode() != kFileNotFound)
            return describe(table->lastError());
    }
    if (!present)
        return {};
    // Both tables live in the company file, so one transaction covers them.
    Transaction transaction({present});
    if (transaction.errorCode() != kNoError)
        return describe(lastEngineError());
    for (DataFile* table : std::initializer_list<DataFile*>{&StpPayRun_EFY, &StpPayRunParent_EFY}) {
        if (!table->isOpen())
            continue;
        const EngineError stopped = deleteEveryRow(*table, table == &StpPayRun_EFY ? StpPayRun_EFY.PRIMARY_K
                                                                                    : StpPayRunParent_EFY.PRIMARY_K);
        if (table->records() != 0)
            return describe(stopped);
    }
    if (transaction.commit() != kNoError)
        return describe(lastEngineError());
    return {};
}

PayEventOutcome FinishYearEndExport(const StpWindowLocals& LOC, const PayEventResult& exported)
{
    if (LOC.YEAREND != 1 || exported.outcome != PayEventOutcome::Exported)
        return exported.outcome;
    const std::string failure = ClearYearEndTables();
    if (!failure.empty())
        tellFailure("The year-end finalisation was written to:|" + exported.fileName +
                        "|But the year-end tables StpPayRunEFY and StpPayRunParentEFY were not cleared (" + failure +
                        "); they still hold all their rows.",
                    "Year-end tables not cleared", Icon::Exclamation);
    return exported.outcome;
}

} // namespace kvt
