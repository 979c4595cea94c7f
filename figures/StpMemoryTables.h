#pragma once
// Upkeep of the ten per-thread memory tables that the STP window and its builds keep their
// per-payee figures in: create them empty, open, close completely and count their rows.
#include <cstdint>
#include <string>

namespace kvt {

// Creates each table empty, then opens each (read and write, shared).
void OpenStpMemoryTables();
// Releases the access objects of m_AllowanceData and m_DeductionData, then closes every table
// completely. Harmless when they are closed already.
void CloseStpMemoryTables();
// The rows of the ten tables together.
std::int64_t CountStpMemoryRows();
// Close, open (so empty), and the digits of the rows left.
std::string ResetStpMemoryTables();
// Closes, recreates empty and opens m_ETPPayments.
void RecreateEtpPaymentsTable();
// Closes, recreates empty and opens m_AllowanceData; failures go to standard error.
void EmptyAllowanceData();

} // namespace kvt
