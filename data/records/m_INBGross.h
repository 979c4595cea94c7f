#pragma once
// A payee's individual non-business gross, PAYG and exempt foreign income, a nested part of
// the payee in the payload.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_m_INBGross(F)                    \
    F(PAYEEID, (LONG), 1, "PAYEEID_INBGross")       \
    F(GROSSPAY, (DECIMAL<7, 2>), 1, "GrossPay")     \
    F(PAYGAMOUNT, (DECIMAL<7, 2>), 1, "PAYGAmount") \
    F(EXEMPTFOREIGNINCOME, (DECIMAL<7, 2>), 1, "ExemptForeignIncome")

// Used through engine statements only, so the key is registered under no description.
#define KVT_KEYS_m_INBGross(K) \
    K(EMPNO_K, "", kOptional, false, (ASC(PAYEEID)))

KVT_RECORD(m_INBGrossRecord, KVT_FIELDS_m_INBGross, KVT_KEYS_m_INBGross)
const FileDecl& decl_m_INBGross();

} // namespace kvt
