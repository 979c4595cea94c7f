#pragma once
// A payee's identity and detail rows for the STP payload: one m_EmpSummary record (id, TFN,
// names, final-event flag) and one m_EmpDetail record (birth date parts, address, contact, pay
// period and stop date), both added to the tables of the calling thread.
#include <cstdint>

#include "data/records/m_STPScreen.h"

namespace kvt {

// Adds nothing for an employee that cannot be read. The Employee record buffer is left on the
// payee, with the cleaned phone number in EMP.PHONE (nothing is written back).
void AddStpPayeeDetail(std::int32_t employeeNo);
// The same, given the payee's m_STPScreen row as the caller has just read it from the table,
// which is then not read again; a row of another payee is not taken for it.
void AddStpPayeeDetail(std::int32_t employeeNo, const m_STPScreenRecord& screenRow);

} // namespace kvt
