#pragma once
// A payee's working-holiday-maker gross and PAYG, a nested part of the payee in the payload.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_m_WorkingHolidayGross(F)              \
    F(PAYEEID, (LONG), 1, "PAYEEID_WorkingHolidayGross") \
    F(GROSSPAY, (DECIMAL<7, 2>), 1, "GrossPay")          \
    F(PAYGAMOUNT, (DECIMAL<7, 2>), 1, "PAYGAmount")

// Used through engine statements only, so the key is registered under no description.
#define KVT_KEYS_m_WorkingHolidayGross(K) \
    K(EMPNO_K, "", kOptional, false, (ASC(PAYEEID)))

KVT_RECORD(m_WorkingHolidayGrossRecord, KVT_FIELDS_m_WorkingHolidayGross, KVT_KEYS_m_WorkingHolidayGross)
const FileDecl& decl_m_WorkingHolidayGross();

} // namespace kvt
