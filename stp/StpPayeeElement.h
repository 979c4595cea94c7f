#pragma once
// One element of the payload's "EmployeeData" array: a payee's "Summary", "Detail" (with its
// gross, allowance, deduction, ETP, lump-sum and super parts), "ReportableFringe" and, when the
// payee reports a TFN declaration, "TFND".
#include <cstdint>
#include <optional>
#include <vector>

#include "data/QueuesRows.h"
#include "data/records/m_AllowanceData.h"
#include "data/records/m_DeductionData.h"
#include "data/records/m_ETPPayments.h"
#include "data/records/m_EmpDetail.h"
#include "data/records/m_EmpSummary.h"
#include "data/records/m_STPScreen.h"
#include "platform/decimal/Decimal.h"
#include "platform/json/JsonNode.h"

namespace kvt {

// Everything one element is made from, gathered by the export.
struct StpPayeeSources {
    const m_STPScreenRecord& row;     // the payee's row of the STP window
    const QPayeesRow& payee;          // the payee's QPayees row; all blank when there is none
    const m_EmpSummaryRecord& summary;
    const m_EmpDetailRecord& detail;
    const std::vector<m_AllowanceDataRecord>& allowances;  // the payee's rows, table order
    const std::vector<m_DeductionDataRecord>& deductions;
    const std::vector<m_ETPPaymentsRecord>& etpPayments;
    Decimal allowanceTotal;  // "SumAllowances"
    Decimal feesDeductions;  // the payee's "Fees" deductions, before workplace giving is added
    Decimal otherAmount;     // "ExemptForeignIncome": the payee's other income
};

struct StpPayeeOptions {
    // Update events carry no TFN declarations.
    bool updateEvent = false;
    // The day both pay-period dates report instead of the payee's own (finalisation, update
    // event).
    std::optional<std::int32_t> periodDay;
};

JsonNode buildStpPayeeElement(const StpPayeeSources& sources, const StpPayeeOptions& options);

// The parts of the element, for the export and its tests.
JsonNode FillPayeeSummary(const StpPayeeSources& sources);
JsonNode FillPayeeDetail(const StpPayeeSources& sources, const StpPayeeOptions& options);
JsonNode FillReportableFringe(const QPayeesRow& payee);
// Present only when the payee's TFNYESNO is 1 and the export is not an update event.
std::optional<JsonNode> FillTfnDeclaration(const QPayeesRow& payee, bool updateEvent);

} // namespace kvt
