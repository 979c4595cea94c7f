#pragma once
// A payee's lump-sum amounts as payload texts, a nested part of the payee in the payload.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_m_LumpSumPayments(F)              \
    F(PAYEEID, (LONG), 1, "PAYEEID_LumpSumPayments") \
    F(LUMPSUMA, (STRING<30>), 1, "LumpSumA")         \
    F(LUMPSUMATYPE, (STRING<30>), 1, "LumpSumAType") \
    F(LUMPSUMB, (STRING<30>), 1, "LumpSumB")         \
    F(LUMPSUMD, (STRING<30>), 1, "LumpSumD")         \
    F(LUMPSUME, (STRING<30>), 1, "LumpSumE")

// Used through engine statements only, so the key is registered under no description.
#define KVT_KEYS_m_LumpSumPayments(K) \
    K(EMPNO_K, "", kOptional, false, (ASC(PAYEEID)))

KVT_RECORD(m_LumpSumPaymentsRecord, KVT_FIELDS_m_LumpSumPayments, KVT_KEYS_m_LumpSumPayments)
const FileDecl& decl_m_LumpSumPayments();

} // namespace kvt
