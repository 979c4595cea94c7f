#pragma once
// The payees of the year-end finalisation, before they are copied into m_STPScreen. The row
// has no date-paid field, so the run figures sit four bytes earlier than in m_STPScreen.
#include "data/records/m_STPScreen.h"

namespace kvt {

#define KVT_FIELDS_m_STPScreen_EFY(F)      \
    KVT_FIELDS_m_STPScreen_UPTO_PAYDATE(F) \
    KVT_FIELDS_m_STPScreen_RUN_FIGURES(F)

#define KVT_KEYS_m_STPScreen_EFY(K) KVT_KEYS_m_STPScreen_WITH(K, "mstpSE")

KVT_RECORD(m_STPScreen_EFYRecord, KVT_FIELDS_m_STPScreen_EFY, KVT_KEYS_m_STPScreen_EFY)
const FileDecl& decl_m_STPScreen_EFY();

} // namespace kvt
