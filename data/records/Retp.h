#pragma once
// Termination summary texts per employee and termination date, in the working folder.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_Retp(F)          \
    F(ID, (LONG), 1, "")            \
    F(ID_EMP, (LONG), 1, "")        \
    F(DATETERMINATE, (LONG), 1, "") \
    F(TEXT, (STRING<120>), 1, "")

#define KVT_KEYS_Retp(K)                                                                                       \
    K(PRIMARY_K, "Retp:Primary_K", kPrimary | kOptional, true, (ASC(ID)))                                      \
    K(EMPDATE_K, "Retp:EmpDate_K", kDuplicates | kOptional, false, (ASC(ID_EMP), ASC(DATETERMINATE), ASC(ID)))

KVT_RECORD(RetpRecord, KVT_FIELDS_Retp, KVT_KEYS_Retp)
const FileDecl& decl_Retp();

} // namespace kvt
