#pragma once
// Collecting pay figures: the stored pays, pay lines and fringe benefits of a set of employees
// copied into the pay-figure queues (data/Queues.h), one QEmployees and one QPayees row per
// employee and rows per pay or line in the others. Summing per payee is left to the readers.
//
// Amounts read from floating-point fields are taken to the cent (half away from zero) before
// they are summed, compared or written, and every sum is exact.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/decimal/Decimal.h"
#include "platform/engine/DataFile.h"

namespace kvt {

// "INB": every employee, every pay; only fringe benefits are limited to GLO.STARTDATE to
// GLO.ENDDATE. "STP": the employees of STP pay run `runNo`, with what they were paid in the
// financial year of the run. Any other mode collects no employee. `runDate` picks the pay whose
// dates become each payee's PAYDATE and DATEPAID. Then the termination pay-rate lines are
// collected. Returns 1.
//
// A run collected again while neither the company file nor the queues have changed since is not
// read again: its rows still stand in the queues (KeptCollection.h).
int CollectPayFigures(std::string_view mode, std::int32_t runNo, std::int32_t runDate);

// The collection of pay run `runNo` that still stands in the queues as it was made, told by its
// generation (KeptCollection.h), which a collection of the run now would take as it stands; 0
// when there is none.
std::uint64_t KeptRunCollection(std::int32_t runNo);

// The pay figures of the finalised payees of the year from `from` to `to`, as the "INB"
// collection leaves them for a payee summary of that year and for the year-end's payload: one
// QEmployees and one QPayees row per payee the report takes, in employee-number order, named
// without the number; the payees' lines and pays of the year, and their fringe benefits of the
// years ending from GLO.STARTDATE to GLO.ENDDATE; on each QPayees row what the payee's pays of
// every year leave there (the last transaction, the ETP sums, the termination type and ETP code,
// and the pay dates for `runDate`), the pays outside the year read through the employee key for
// those fields alone. The year's rows a pay-run build left in the queues are taken as they stand.
// QPayees is emptied by the caller, as for any collection. Returns 1.
int CollectYearEndFigures(std::vector<std::int32_t> payees, std::int32_t from, std::int32_t to, std::int32_t runDate);

struct PayRowFacts;

// What CollectEmployeeFigures needs of the enclosing collection.
struct CollectionScope {
    bool namesWithNumber = false;  // STP: the display name ends in the employee number
    bool inPeriodOnly = false;     // STP: lines and pays outside from..to are left out
    std::int32_t from = 0;
    std::int32_t to = 0;
    // The fringe benefits of the years that end from fbtFrom to fbtTo are taken.
    std::int32_t fbtFrom = 0;
    std::int32_t fbtTo = 0;
    std::int32_t runDate = 0;
    // The back pay over 12 months of each pay transaction, gathered once per collection.
    std::unordered_map<std::int64_t, Decimal> backPayByTransaction;
};

// The "Back Pay > 12mths" sundry lines of the company, summed by pay transaction.
std::unordered_map<std::int64_t, Decimal> SumBackPayByTransaction();

// The figures of the employee in the Employee record buffer, if the report takes them.
// Returns 0.
int CollectEmployeeFigures(const CollectionScope& scope);
// The same, saying whether the report took the employee; what its pays left on its QPayees row
// goes to `facts`.
bool CollectEmployee(const CollectionScope& scope, PayRowFacts& facts);
// The employee's fields CollectEmployeeFigures reads, for reading the employee in part.
FieldsOnly CollectedEmployeeFields();
// What the employee's pays dated before `from` (or, with `after`, after `to`) leave on its
// QPayees row (KeptCollection.h); `termDate` is its termination date.
PayRowFacts PaysOutsidePeriod(std::int32_t employeeNo, std::int32_t termDate, std::int32_t from, std::int32_t to,
                              bool after);

// Every termination pay-rate line of the company into QTermPayments. Returns 0.
int CollectTermPayments();

// The one-letter ETP code of a termination: by the beneficiary for a death, else by the ETP
// type, else by the reason; blank when none applies.
std::string EtpCodeFor(std::string_view reason, std::string_view beneficiary, std::string_view etpType);

// The amount fields of every QPayees row as whole numbers, cut toward zero; blank becomes "0".
void FormatPayeeAmounts();

} // namespace kvt
