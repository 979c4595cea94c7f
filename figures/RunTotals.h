#pragma once
// Figures of one STP pay run, asked of the queues after a pay-run build: its gross, PAYG and
// ETP tax, the pay date, and the breakdown listings the STP window shows and copies. A run's
// pays are its StpPayRun rows in pay-transaction order (the caller has StpPayRun open).
// Listings are lines ending in CR LF, with amounts as plain decimal numbers.
#include <cstdint>
#include <string>

namespace kvt {

// The run's gross as decimal text: pay gross, less deductions that reduce gross, less
// allowances left out of the summaries (placement 2), less lump sum D. With `listing` 1, the
// breakdown per pay instead.
std::string RunGrossTotal(std::int32_t runNo, int listing = 0);
// The run's PAYG withheld as decimal text; with `listing` 1, the breakdown per pay.
std::string RunPaygTotal(std::int32_t runNo, int listing = 0);
// The ETP tax of the run's pays as decimal text.
std::string SumEtpTaxForRun(std::int32_t runNo);
// The ETP tax per pay of the run; empty when no ETP row belongs to the run.
std::string EtpPaygBreakdownText(std::int32_t runNo);
// The three totals the STP window shows for a run, as the three functions above give them, from
// one reading of the run's pays and one pass over each queue.
struct RunTotalTexts {
    std::string gross, payg, etpTax;
};
RunTotalTexts ShownRunTotals(std::int32_t runNo);
// The date of the pay of the run's first row; 0 when the run has no row or the pay is missing.
std::int32_t PayRunPayDate(std::int32_t runNo);

} // namespace kvt
