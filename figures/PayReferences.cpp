#include "figures/PayReferences.h"

#include <initializer_list>
#include <vector>

#include "data/Files.h"
#include "figures/FileUse.h"
#include "platform/engine/References.h"

namespace kvt {

namespace {

const char* const kPay = "a pay";

// The rows of one run: read along the run's key, which holds them in transaction order.
bool runRowsLeadToPays(std::int32_t runNo)
{
    if (firstDataFault()) return false;
    const FileUse runs(StpPayRun), pays(Pays);
    if (!runs.isOpen() || !pays.isOpen()) return false;
    // A row with no transaction number names no pay either: it is a row of the run all the same.
    const Reference toPay{.column = "PAYTRANSACTIONNO",
                          .targetColumn = "TRANSACTION",
                          .named = kPay,
                          .keyColumn = "RUNNO",
                          .keyValue = runNo};
    return checkReference(StpPayRun, toPay, Pays) == kNoError;
}

// The range checked last and where the company file stood then: a year-end builds every run of
// the year, each over the same year's lines.
struct CheckedLines {
    std::int32_t from = 0, to = -1;
    ChangeMark mark;
};
thread_local CheckedLines tChecked;

} // namespace

bool PayRunRowsLeadToPays(std::int32_t runNo) { return runRowsLeadToPays(runNo); }

bool PayRunsDatedLeadToPays(std::int32_t from, std::int32_t to)
{
    if (firstDataFault()) return false;
    std::vector<std::int32_t> runs;
    {
        // The window keeps the run it shows in the record buffer.
        const auto shown = PRUNP;
        const FileUse parents(StpPayRunParent);
        const FieldsOnly only(StpPayRunParent, PRUNP.RUNNO, PRUNP.DATERUN);
        StpPayRunParent.clear();
        if (StpPayRunParent.setStart(StpPayRunParent.PRIMARY_K) == kNoError)
            while (StpPayRunParent.next() == kNoError)
                if (PRUNP.DATERUN >= from && PRUNP.DATERUN <= to) runs.push_back(PRUNP.RUNNO);
        PRUNP = shown;
    }
    if (firstDataFault()) return false;
    for (const std::int32_t run : runs)
        if (!runRowsLeadToPays(run)) return false;
    return true;
}

bool PayLinesLeadToPays(std::int32_t from, std::int32_t to)
{
    if (firstDataFault()) return false;
    const FileUse pays(Pays);
    if (!pays.isOpen()) return false;
    const ChangeMark now = Pays.database()->changeMark();
    if (tChecked.from == from && tChecked.to == to && now.unchangedSince(tChecked.mark)) return true;
    // A line without a transaction number belongs to no pay.
    const Reference toPay{.column = "TRANSACTION",
                          .targetColumn = "TRANSACTION",
                          .named = kPay,
                          .zeroNamesNone = true,
                          .rangeColumn = "DATE",
                          .low = from,
                          .high = to};
    // The pays' transaction numbers are read once for every kind of line.
    ReferenceTargets transactions;
    for (DataFile* lines : std::initializer_list<DataFile*>{&PayRates, &PayAllowance, &PayDeduction, &PaySundries,
                                                             &PayCommission, &PaySuper, &PayLeave}) {
        // A company without one of these tables has no such lines.
        const FileUse use(*lines, /*mayBeAbsent*/ true);
        if (!use.isOpen()) {
            if (firstDataFault()) return false;
            continue;
        }
        if (checkReference(*lines, toPay, Pays, &transactions) != kNoError) return false;
    }
    tChecked = {from, to, now};
    return true;
}

} // namespace kvt
