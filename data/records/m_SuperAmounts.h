#pragma once
// A payee's super amounts (guarantee, ordinary-time earnings, reportable employer
// contributions), a nested part of the payee in the payload.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_m_SuperAmounts(F)                                    \
    F(PAYEEID, (LONG), 1, "PAYEEID_SuperAmounts")                       \
    F(SUPERGUARANTEEAMOUNT, (DECIMAL<7, 2>), 1, "SuperGuaranteeAmount") \
    F(OTEAMOUNT, (DECIMAL<7, 2>), 1, "OTEAmount")                       \
    F(RESCAMOUNT, (DECIMAL<7, 2>), 1, "RESCAmount")

// Used through engine statements only, so the key is registered under no description.
#define KVT_KEYS_m_SuperAmounts(K) \
    K(EMPNO_K, "", kOptional, false, (ASC(PAYEEID)))

KVT_RECORD(m_SuperAmountsRecord, KVT_FIELDS_m_SuperAmounts, KVT_KEYS_m_SuperAmounts)
const FileDecl& decl_m_SuperAmounts();

} // namespace kvt
