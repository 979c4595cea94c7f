#pragma once
// One summary per payee for a reporting period, made from the rows the collection left in the
// pay-figure queues: each QPayees row is completed with the payee's gross, tax, allowances,
// deductions, workplace giving, CDEP, other income, FBT, lump sums, ETP components, super and
// RESC, and appended to the display list QD (a second QD row carries exempt fringe benefits
// when the payee has both kinds). Totals by allowance and deduction name go to the three totals
// queues; in mode "STP" the STP memory tables are filled as well, and in mode "INB" the display
// amounts become whole dollars.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/decimal/Decimal.h"

namespace kvt {

// `mode` "STP" or "INB" (any text but "STP" is "INB", but only "INB" leaves the job parameters
// alone); `selection` "ALL", "CUSTOM", "Non-Terminated", "Non-Contractor" or an employee
// status; rows dated from `firstDay` to `lastDay` count; `etpFlag` 1 fills the ETP payments in
// mode "INB" too. Without `displayRows`, QD and the three totals queues are left empty, for a
// caller that takes only the QPayees rows and the memory tables. The STP memory tables must be
// open.
void BuildPayeeSummaries(std::string_view mode, std::string_view selection, std::int32_t firstDay,
                         std::int32_t lastDay, int etpFlag = 0, bool displayRows = true);

// The year-end summarises, in mode "INB", the payees of the pay run the window built last, over
// the same year. Called before the year-end's collection of `from` to `to` (CollectYearEndFigures,
// which takes the year's rows of that run's payees as they stand in the queues): when the
// collection the last "STP" build summed still stands there as it was made, the next build of the
// same period takes the line sums that build made for those payees instead of reading their rows
// again. Any other collection begun before then, or a build of another period, takes nothing.
void OfferLineSumsToNextBuild(std::int32_t from, std::int32_t to);

// Every QD amount as a whole-dollar display text of 14 characters.
void FormatDisplayAmounts();

// The whole number (toward zero) of an amount text that may hold thousands separators.
Decimal AmountTextValue(std::string_view text);
// The number in a text, right-aligned in 14 characters with thousands separators, no decimals.
std::string FormatAmount14(std::string_view text);

} // namespace kvt
