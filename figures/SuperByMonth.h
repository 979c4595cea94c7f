#pragma once
// The super guarantee and reportable employer super (RESC) of one employee for a period of at
// most a year, split by calendar month so that the under-18 rule can move a month's statutory
// super into RESC.
#include <cstdint>

#include "platform/decimal/Decimal.h"

namespace kvt {

// Left by SumSuperByMonth for the payee-summary build; overwritten by every call that finds
// its employee. Exact cent amounts.
extern Decimal SuperGuaranteeTotal;
extern Decimal RescTotal;

// Sums the super lines of `employeeNo` dated from `firstDay` to `lastDay` (a start more than a
// year before the end is moved up to one year before it). Returns RescTotal; an employee that
// cannot be fetched gives 0 and leaves both totals as they were. Opens Pays and PaySuper when
// they are not open; reads the Employee record into its buffer.
Decimal SumSuperByMonth(std::int32_t employeeNo, std::int32_t firstDay, std::int32_t lastDay);

} // namespace kvt
