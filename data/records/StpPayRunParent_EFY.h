#pragma once
// The year-end finalisation's pay runs: the layout of StpPayRunParent in a table of their own.
#include "data/records/StpPayRunParent.h"

namespace kvt {

#define KVT_FIELDS_StpPayRunParent_EFY(F) KVT_FIELDS_StpPayRunParent(F)
#define KVT_KEYS_StpPayRunParent_EFY(K) KVT_KEYS_StpPayRunParent_WITH(K, "PRunPE")

KVT_RECORD(StpPayRunParent_EFYRecord, KVT_FIELDS_StpPayRunParent_EFY, KVT_KEYS_StpPayRunParent_EFY)
const FileDecl& decl_StpPayRunParent_EFY();

} // namespace kvt
