#pragma once
// The printable lines of one pay for its payslip: every stored rate, allowance, deduction,
// sundry, commission and super line of the pay's transaction, in that order, as rows of
// m_PaySlip with quantity, unit, rate and amount already formatted.
namespace kvt {

// Reads the pay in the m_Pays buffer and its employee in the m_Employee buffer; empties
// m_PaySlip and fills it. A rate line whose type has no amount rule gets a zero amount.
void Outlook_SendEmail_BuildPayslipLines();

} // namespace kvt
