#pragma once
// The rows behind the ETP payment-summary window: one `QPayees` row per termination pay of a
// terminated employee (built once), the window's list `QD` chosen from them by the period and
// marked when an amended ETP summary is on record, and the `ETP_m` records the ETP form prints.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kvt {

// The ETP code of a termination pay: by the beneficiary for a death benefit ("T", "D", "N"),
// else by the adjustment reason ("R" for "ETP Exc...", "O" for "ETP Inc..."); blank when no rule
// fits, so a pay never shows the code of another payee's pay.
std::string etpCode(std::string_view benefit, std::string_view beneficiary, std::string_view reason);

// Fills `QPayees` from the termination pays of the terminated employees, each employee's pays
// latest first; only employee `onlyEmployee` when it is not 0. `Employee` and `Pays` must be open.
void Emp_ETP_Init(std::int32_t onlyEmployee);

// True when `AmendPaySum` marks the ETP summary of employee `no` amended for the financial year
// that holds `payDate`. `AmendPaySum` must be open.
bool etpAmended(std::int32_t no, std::int32_t payDate);

// Rebuilds `QD` and `ETP_m` from the `QPayees` rows dated from `startDate` to `endDate`; answers
// the year of `endDate`. `Employee` and `AmendPaySum` must be open.
int Emp_ETP_BuildList(std::int32_t startDate, std::int32_t endDate);

// Adds the `ETP_m` record of the row in the `QD` buffer, with its employee's details (blank when
// the employee cannot be read).
void Emp_ETP_AddEtpRecord();

// In the Custom selection, removes every untagged row of `QD`.
void Emp_ETP_KeepTagged();

// Keeps the tagged rows, then makes `ETP_m` hold one record per row of `QD`.
void Emp_ETP_FillEtpTable();

// `ETP_m` emptied, then one record for each `QPayees` row of employee `no`, whatever its date.
void Emp_ETP_FillEmployeeRecords(std::int32_t no);

// The e-mail list of the rows of `QD`, tagged or not: `m_Employee` emptied, then one record for
// each listed employee who takes the summary other than on paper; a blank delivery choice is
// stored as "Print" first. `ETP_m` gets one record per row, for the forms the e-mail run
// attaches. Answers the number of `m_Employee` records. `Employee` and `m_Employee` must be open.
std::size_t Emp_ETP_PrepareEmail();

// "..\PDF\<prefix> <termination date> <names>.PDF" of the row in the `QD` buffer. Characters
// that cannot stand in a file name become "_", so the name always stays in the PDF folder.
std::string etpPdfFileName(std::string_view prefix);

} // namespace kvt
