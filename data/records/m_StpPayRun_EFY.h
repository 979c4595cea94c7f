#pragma once
// In-memory pay-run rows of the year-end finalisation, with the StpPayRun layout.
#include "data/records/StpPayRun.h"

namespace kvt {

#define KVT_FIELDS_m_StpPayRun_EFY(F) KVT_FIELDS_StpPayRun(F)
#define KVT_KEYS_m_StpPayRun_EFY(K)      \
    KVT_KEYS_StpPayRun_WITH(K, "mPRunE") \
    K(TRANSACTION_K, "mPRunE:Transaction_K", kDuplicates, false, (ASC(PAYTRANSACTIONNO)))

KVT_RECORD(m_StpPayRun_EFYRecord, KVT_FIELDS_m_StpPayRun_EFY, KVT_KEYS_m_StpPayRun_EFY)
const FileDecl& decl_m_StpPayRun_EFY();

} // namespace kvt
