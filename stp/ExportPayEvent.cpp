/*
 * Refuses, prepares and starts the STP window's export, then turns the exporter's result into one
 * outcome and the message for it. The TFN check runs first over the QPayees queue, and the
 * window's LOC fields are filled before the folder is checked. The arguments are then copied from
 * LOC and passed to ExportStpJsonV5. The result's flags are tested in a fixed order, so one
 * outcome is reported.
 */
#include "stp/ExportPayEvent.h"

#include <cstdio>

#include "data/CompanyDataFault.h"
#include "data/Dictionary.h"
#include "data/ProgramSettings.h"
#include "data/Queues.h"
#include "figures/FileUse.h"
#include "platform/dates/Clock.h"
#include "platform/text/FixedString.h"
#include "platform/text/Text.h"
#include "platform/ui/UiService.h"
#include "stp/ExportStpJsonV5.h"
#include "stp/NaughtyTfnError.h"

namespace kvt {

// QPayees rows are numbered from 1 and the walk stops at the first offending row; an empty queue
// gives false.
bool PayeeLacksTfnDates()
{
    for (std::size_t i = 1; i <= QPayees.records(); ++i) {
        const QPayeesRow& row = QPayees.row(i);
        if (row.TFNYESNO == 1 && (row.TFNDATETOUSE == 0 || row.TFNDATE == 0)) return true;
    }
    return false;
}

std::string MakeGeneratedTime()
{
    const dates::DateTime utc = Clock::instance().utcNow();
    const dates::Ymd ymd = dates::ymdFromDay(utc.day);
    const dates::Hms hms = dates::hmsFromTime(utc.time);
    char text[40];
    // The time is taken in UTC, so the offset is always written as +00:00; every field is
    // zero-padded, so the text has a fixed length well inside the 40-byte buffer.
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d+00:00", ymd.year, ymd.month, ymd.day,
                  hms.hour, hms.minute, hms.second);
    return text;
}

std::string StpProductKey()
{
    // The setting is held in a 99-character fixed string, so a longer entry is cut to that length;
    // a missing entry gives an empty key.
    const FixedString<99> key(ProgramSettings.get("STP", "ProductKey", ""));
    return key.clip();
}

std::string AmountTooLargeText(const StpAmountTooLarge& tooLarge)
{
    std::string text = "The STP export was stopped: an amount is too large to be written.|";
    // The payee's name is preferred and its id is the fallback; when neither is set, the amount is
    // not a payee's and no payee part is written.
    if (!tooLarge.payeeName.empty())
        text += "Payee: " + tooLarge.payeeName + "|";
    else if (tooLarge.payeeId != 0)
        text += "Payee: " + std::to_string(tooLarge.payeeId) + "|";
    text += "Field: " + tooLarge.member + "|Amount: " + tooLarge.amount.toFixed(2) + "|Nothing was exported.";
    return text;
}

std::int32_t RunDatePaid(std::int32_t runNo, std::uint8_t datePaidMode)
{
    FileUse runs(StpPayRun);
    StpPayRun.clear();
    // A pay transaction of 0 with the run number makes the key start at the run's lowest
    // transaction, which the following next() then reads.
    PRUN.RUNNO = runNo;
    PRUN.PAYTRANSACTIONNO = 0;
    if (StpPayRun.set(StpPayRun.RUN_TRAN_K) != kNoError || StpPayRun.next() != kNoError) return 0;
    // When the run has no pay, next() lands on a later run's row, which this rejects.
    if (PRUN.RUNNO != runNo) return 0;
    FileUse pays(Pays);
    Pays.clear();
    PAY.TRANSACTION = PRUN.PAYTRANSACTIONNO;
    if (Pays.get(Pays.BY_TRANSACTION) != kNoError) return 0;
    // Example: with datePaidMode 1 the pay's DATE is returned; any other mode returns its
    // DATEPAID.
    return datePaidMode == 1 ? PAY.DATE : PAY.DATEPAID;
}

PayEventResult ExportPayEvent(StpWindowLocals& LOC, const StpRunEntry& run, const std::optional<ChangeMark>& builtOn)
{
    // Every collected payee is asked, included or not, for a pay event and a finalisation alike:
    // a TFN declaration without its dates is a fault in the employee's record, which the user
    // mends before anything is reported.
    if (PayeeLacksTfnDates()) {
        NaughtyTfnError();
        return {PayEventOutcome::MissingTfnDates, {}};
    }
    LOC.GENERATEDTIME = MakeGeneratedTime();
    LOC.PRODUCTKEY = StpProductKey();
    // For a finalisation (YEAREND not 0), PAYDATE is left as the window set it.
    if (LOC.YEAREND == 0) LOC.PAYDATE = RunDatePaid(run.RUNNO, LOC.DATEPAIDMODE);
    // This check comes after the three LOC fields are set, so they are updated even when NoFolder
    // is returned.
    if (rtrimBlanks(LOC.EXPORTFOLDER).empty()) return {PayEventOutcome::NoFolder, {}};

    StpExportArguments arguments;
    arguments.runNo = run.RUNNO;
    arguments.fullFileReplacement = LOC.FULLFILEREPLACEMENT;
    arguments.updateEvent = LOC.UPDATEEVENT;
    arguments.payRunDate = LOC.PAYDATE;
    arguments.yearEnd = LOC.YEAREND;
    arguments.yearEndDate = LOC.YEARENDDATE;
    arguments.productKey = LOC.PRODUCTKEY.clip();
    arguments.generatedTime = LOC.GENERATEDTIME.clip();
    arguments.totalPaygw = LOC.TOTALPAYGW;
    arguments.totalGross = LOC.TOTALGROSS;
    arguments.folder = rtrimBlanks(LOC.EXPORTFOLDER);
    arguments.builtOn = builtOn;

    const StpExportResult result = ExportStpJsonV5(arguments);
    // A data fault is tested first because a company change can arrive with dataFault also set;
    // the fault message then wins over the silent CompanyChanged return.
    if (result.dataFault) {
        ShowDataFault("nothing has been exported");
        return {PayEventOutcome::DataFault, result.fileName};
    }
    // No message is shown and no file name is returned, because nothing was made.
    if (result.companyChanged) return {PayEventOutcome::CompanyChanged, {}};
    if (result.tooLarge) {
        ui().message(AmountTooLargeText(*result.tooLarge), "Export Error", Icon::Hand);
        return {PayEventOutcome::NotWritten, result.fileName};
    }
    if (result.fileBusy) {
        ui().message("Another program holds the STP export file|" + result.fileName +
                         "|so nothing has been exported. Export again once that program has let go of the file.",
                     "Export Error", Icon::Hand);
        return {PayEventOutcome::NotWritten, result.fileName};
    }
    // This is reached only after the busy case, so the error text here explains a failure other
    // than a held file.
    if (!result.written) {
        ui().message("The STP export file could not be written:|" + result.fileName + "|" + sentence(result.error),
                     "Export Error", Icon::Hand);
        return {PayEventOutcome::NotWritten, result.fileName};
    }
    return {PayEventOutcome::Exported, result.fileName};
}

} // namespace kvt
