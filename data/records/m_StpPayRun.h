#pragma once
// In-memory copy of StpPayRun rows; the year-end build holds the year's runs here and looks
// them up by pay transaction.
#include "data/records/StpPayRun.h"

namespace kvt {

#define KVT_FIELDS_m_StpPayRun(F) KVT_FIELDS_StpPayRun(F)
#define KVT_KEYS_m_StpPayRun(K)         \
    KVT_KEYS_StpPayRun_WITH(K, "mPRun") \
    K(TRANSACTION_K, "mPRun:Transaction_K", kDuplicates, false, (ASC(PAYTRANSACTIONNO)))

KVT_RECORD(m_StpPayRunRecord, KVT_FIELDS_m_StpPayRun, KVT_KEYS_m_StpPayRun)
const FileDecl& decl_m_StpPayRun();

} // namespace kvt
