#pragma once
// One payee's figures as the STP window and the STP export ask for them after a pay-run build:
// from the payee's QPayees and QD rows, the collection queues and the STP memory tables. A
// payee without a row gives 0.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/records/m_DeductionData.h"
#include "platform/decimal/Decimal.h"

namespace kvt {

// The employee's start date, 0 when there is no such employee; the Employee record is left on
// that employee.
std::int32_t EmployeeStartDate(std::int32_t employeeNo);

Decimal PayeeGross(std::int32_t employeeNo);
Decimal PayeeWorkingHolidayGross(std::int32_t employeeNo);
Decimal PayeeFbtIncluded(std::int32_t employeeNo);
Decimal PayeeTaxAmount(std::int32_t employeeNo);
Decimal SumOtherAmount(std::int32_t employeeNo);
Decimal SumWorkplaceGiving(std::int32_t employeeNo);
// `kind` "SGA" super guarantee, "OTA" ordinary time earnings, "RESC"; anything else 0.
Decimal SumSuperAmount(std::int32_t employeeNo, std::string_view kind);
// All three at once, from one walk over the payee's records.
struct PayeeSuperAmounts {
    Decimal guarantee, ordinaryTime, resc;
};
PayeeSuperAmounts SumSuperAmounts(std::int32_t employeeNo);
// `kind` "A", "B", "D" or "E"; anything else 0.
Decimal SumLumpSum(std::int32_t employeeNo, std::string_view kind);
// All four at once, from one walk over the payee's records.
struct PayeeLumpSums {
    Decimal a, b, d, e;
};
PayeeLumpSums SumLumpSums(std::int32_t employeeNo);
Decimal SumFeesDeductions(std::int32_t employeeNo);
// The same sum over the payee's m_DeductionData rows as the caller has already read them.
Decimal SumFeesDeductions(const std::vector<m_DeductionDataRecord>& payeeRows);
// `context` "screen" or "json": the allowances shown as allowances; "0", "1", "2": those of
// that placement; anything else 0.
Decimal PayeeAllowanceTotal(std::int32_t employeeNo, std::string_view context);

// The allowance types by threshold setting and, per collected employee, the allowances by
// placement and by name.
std::string AllowanceTypesText();

} // namespace kvt
