#pragma once
// A second view of the StpPayRunParent table with a buffer of its own, so that a run can be
// looked up without disturbing the record the first buffer holds.
#include "data/records/StpPayRunParent.h"

namespace kvt {

#define KVT_FIELDS_A_StpPayRunParent(F) KVT_FIELDS_StpPayRunParent(F)
#define KVT_KEYS_A_StpPayRunParent(K) KVT_KEYS_StpPayRunParent_WITH(K, "APRunP")

KVT_RECORD(A_StpPayRunParentRecord, KVT_FIELDS_A_StpPayRunParent, KVT_KEYS_A_StpPayRunParent)
const FileDecl& decl_A_StpPayRunParent();

} // namespace kvt
