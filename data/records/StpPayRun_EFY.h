#pragma once
// The year-end finalisation's pay-run rows: the layout of StpPayRun in a table of their own.
#include "data/records/StpPayRun.h"

namespace kvt {

#define KVT_FIELDS_StpPayRun_EFY(F) KVT_FIELDS_StpPayRun(F)
#define KVT_KEYS_StpPayRun_EFY(K) KVT_KEYS_StpPayRun_WITH(K, "PRunE")

KVT_RECORD(StpPayRun_EFYRecord, KVT_FIELDS_StpPayRun_EFY, KVT_KEYS_StpPayRun_EFY)
const FileDecl& decl_StpPayRun_EFY();

} // namespace kvt
