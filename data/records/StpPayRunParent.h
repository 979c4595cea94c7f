#pragma once
// One STP pay run as reported: run number, date, total, the text the STP window lists and a
// status.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_StpPayRunParent(F)     \
    F(RUNNO, (LONG), 1, "")               \
    F(DATERUN, (LONG), 1, "")             \
    F(TOTALVALUE, (DECIMAL<7, 2>), 1, "") \
    F(DISPLAYSTRING, (STRING<30>), 1, "") \
    F(STATUSFLAG, (LONG), 1, "")

// The twins of this file register the same keys under their own description prefix.
#define KVT_KEYS_StpPayRunParent_WITH(K, P)                                \
    K(PRIMARY_K, P ":Primary_K", kPrimary | kOptional, true, (ASC(RUNNO))) \
    K(DATE_K, P ":Date_K", kDuplicates, false, (DESC(DATERUN)))

#define KVT_KEYS_StpPayRunParent(K) KVT_KEYS_StpPayRunParent_WITH(K, "PRunP")

KVT_RECORD(StpPayRunParentRecord, KVT_FIELDS_StpPayRunParent, KVT_KEYS_StpPayRunParent)
const FileDecl& decl_StpPayRunParent();

} // namespace kvt
