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

#include "platform/decimal/Decimal.h"
#include "platform/engine/DataFile.h"

namespace kvt {

// "INB": every employee, every pay; only fringe benefits are limited to GLO.STARTDATE to
// GLO.ENDDATE. "STP": the employees of STP pay run `runNo`, with what they were paid in the
// financial year of the run. Any other mode collects no employee. `runDate` picks the pay whose
// dates become each payee's PAYDATE and DATEPAID. Then the termination pay-rate lines are
// collected. Returns 1.
int CollectPayFigures(std::string_view mode, std::int32_t runNo, std::int32_t runDate);

// What CollectEmployeeFigures needs of the enclosing collection.
struct CollectionScope {
    bool stpMode = false;
    std::int32_t from = 0;  // the period STP mode limits lines and pays to
    std::int32_t to = 0;
    std::int32_t runDate = 0;
    // The back pay over 12 months of each pay transaction, gathered once per collection.
    std::unordered_map<std::int64_t, Decimal> backPayByTransaction;
};

// The "Back Pay > 12mths" sundry lines of the company, summed by pay transaction.
std::unordered_map<std::int64_t, Decimal> SumBackPayByTransaction();

// The figures of the employee in the Employee record buffer, if the report takes them.
// Returns 0.
int CollectEmployeeFigures(const CollectionScope& scope);
// The employee's fields CollectEmployeeFigures reads, for reading the employee in part.
FieldsOnly CollectedEmployeeFields();

// Every termination pay-rate line of the company into QTermPayments. Returns 0.
int CollectTermPayments();

// The one-letter ETP code of a termination: by the beneficiary for a death, else by the ETP
// type, else by the reason; blank when none applies.
std::string EtpCodeFor(std::string_view reason, std::string_view beneficiary, std::string_view etpType);

// The amount fields of every QPayees row as whole numbers, cut toward zero; blank becomes "0".
void FormatPayeeAmounts();

} // namespace kvt
