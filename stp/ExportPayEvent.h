#pragma once
// The STP window's export start, run from its export step once the user has chosen a folder
// and at least one payee is included.
//
//   const PayEventResult result = ExportPayEvent(LOC, currentRun);
//   if (result.outcome == PayEventOutcome::NotWritten) return;  // the window stays for a retry
//   if (result.outcome == PayEventOutcome::MissingTfnDates) postCloseButton();
//   postCloseWindow();
//
// `ExportPayEvent`:
// 1. refuses the export when any collected payee (included or not) reports a TFN declaration
//    (QPayees TFNYESNO 1) without its TFN date or its date to use: it shows NaughtyTfnError and
//    writes nothing, and the window then posts the accepted event of its Close button. The
//    year-end finalisation asks every row of its own collection in the same way;
// 2. otherwise sets LOC.GENERATEDTIME (MakeGeneratedTime), LOC.PRODUCTKEY (StpProductKey) and,
//    for a pay run, LOC.PAYDATE (the date paid of the run's own first pay), and calls
//    ExportStpJsonV5 with the window's choices;
// 3. tells the user, naming the file, when the payload could not be written, and naming the
//    file and the error when the company data could not all be read, and naming the payee and
//    the field when an amount is too large to be written (nothing is written then).
#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Database.h"
#include "stp/StpPayloadValues.h"
#include "stp/StpWindowLocals.h"

namespace kvt {

enum class PayEventOutcome {
    Exported,         // the payload was added to its file
    MissingTfnDates,  // refused: the warning has been shown, nothing was written
    NoFolder,         // no folder was chosen: nothing was written
    NotWritten,       // the file could not be written: the error has been shown
    DataFault,        // the company data could not all be read: shown, nothing was written
    CompanyChanged,   // the company file changed since the window's build: nothing was written
};

struct PayEventResult {
    PayEventOutcome outcome = PayEventOutcome::NoFolder;
    std::string fileName;  // the payload file on this machine, when an export was attempted
};

// `builtOn`: where the company file stood when the window built its figures; when it has
// changed since, nothing is written (CompanyChanged) and nothing is shown.
PayEventResult ExportPayEvent(StpWindowLocals& LOC, const StpRunEntry& run,
                              const std::optional<ChangeMark>& builtOn = std::nullopt);

// True when some QPayees row reports a TFN declaration but lacks TFNDATE or TFNDATETOUSE.
bool PayeeLacksTfnDates();

// The current UTC time to the second: "yyyy-mm-ddThh:mm:ss+00:00".
std::string MakeGeneratedTime();

// The product key the payload carries: entry ProductKey of section [STP] in ".\KVTAPP.INI"
// (the program's settings file), at most 99 characters; empty when it is not set
// (docs/stp-export.md).
std::string StpProductKey();

// The message that an amount stopped the export: the payee (for a payee's amount), the payload
// field and the amount.
std::string AmountTooLargeText(const StpAmountTooLarge& tooLarge);

// The date paid of the run's first pay (lowest pay transaction): PAY:DATE when the pays carry
// the date-paid mark (`datePaidMode` 1), else PAY:DATEPAID; 0 when the run has no pay.
std::int32_t RunDatePaid(std::int32_t runNo, std::uint8_t datePaidMode);

} // namespace kvt
