#pragma once
// In-memory pay runs with the StpPayRunParent layout.
#include "data/records/StpPayRunParent.h"

namespace kvt {

#define KVT_FIELDS_m_StpPayRunParent(F) KVT_FIELDS_StpPayRunParent(F)
#define KVT_KEYS_m_StpPayRunParent(K) KVT_KEYS_StpPayRunParent_WITH(K, "mPRunP")

KVT_RECORD(m_StpPayRunParentRecord, KVT_FIELDS_m_StpPayRunParent, KVT_KEYS_m_StpPayRunParent)
const FileDecl& decl_m_StpPayRunParent();

} // namespace kvt
