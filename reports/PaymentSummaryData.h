#pragma once
// The data behind the payment-summary window: the pay figures collected once, the display rows
// of `QD` and their employee copies in `m_Employee` rebuilt for whole financial years, the
// removal of untagged rows in the Custom selection, and one PDF per row.
#include <cstdint>
#include <string>
#include <string_view>

namespace kvt {

// Collects the pay figures of the job's period (mode "INB") and sorts the line queues.
void P2_CollectFigures();

// Rebuilds `QD`, the totals queues and `m_Employee` for the financial years from the one holding
// `startDate` to the one holding `endDate`, for `EmployeeSelection`. A row whose employee cannot
// be read is left out (and named on stderr) rather than given another employee's details.
// Always 0.
std::uint8_t P2_BuildData(std::int32_t startDate, std::int32_t endDate);

// In the Custom selection, removes every untagged row of `QD` and its `m_Employee` record.
// Always 0.
std::uint8_t P2_KeepTagged();

// The PDF file of the row in the `QD` buffer for the report name, empty for a report name that
// writes none.
std::string paymentSummaryPdfName(std::string_view pdfFolder);

// Keeps the tagged rows, then writes one PDF per row of `QD` into `pdfFolder` (created when it
// does not exist) with the form of `GLO:REPORTNAME`. Always 0.
std::uint8_t P2_MakePdfs(const std::string& pdfFolder);

} // namespace kvt
