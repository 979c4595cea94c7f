#pragma once
// The payslip e-mail run of the launcher: the pays of the chosen period of every employee who
// gets payslips by e-mail and matches the employee selection go into m_Pays, one m_Employee row
// each, and the e-mail window sends them. An employee without a delivery choice is given
// "Print" in the company file on the way.
#include <cstdint>

namespace kvt {

std::uint8_t SendEmailRun();
// Leaves one m_Employee row per employee (the first), through m_Emp26.
std::uint8_t CopyEmployeeMemoryTables();

// The first day of a pay's period from its period end and pay frequency (first letter of the
// pay period): fortnightly 13 days back, twice a month 14, monthly from the day after the same
// day of the month before, weekly and any other 6.
std::int32_t payPeriodStart(std::int32_t periodEnd, char frequency);

} // namespace kvt
