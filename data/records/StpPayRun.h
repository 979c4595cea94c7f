#pragma once
// One employee's pay transaction reported in an STP pay run.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_StpPayRun(F)  \
    F(ID, (LONG), 1, "")         \
    F(EMPNO, (LONG), 1, "")      \
    F(STATUSFLAG, (LONG), 1, "") \
    F(DATERUN, (LONG), 1, "")    \
    F(TIMERUN, (LONG), 1, "")    \
    F(RUNNO, (LONG), 1, "")      \
    F(PAYTRANSACTIONNO, (LONG), 1, "")

// The twins of this file register the same keys under their own description prefix.
#define KVT_KEYS_StpPayRun_WITH(K, P)                                                                   \
    K(PRIMARY_K, P ":Primary_K", kPrimary | kOptional, true, (ASC(ID)))                                 \
    K(RUN_TRAN_K, P ":Run_Tran_K", kDuplicates | kOptional, false, (ASC(RUNNO), ASC(PAYTRANSACTIONNO))) \
    K(STATUS_K, P ":Status_K", kDuplicates | kOptional, false, (ASC(STATUSFLAG)))                       \
    K(DATETIME_K, P ":DateTime_K", kDuplicates | kOptional, false, (ASC(DATERUN), ASC(TIMERUN)))        \
    K(EMPPAYRUN_K, P ":EmpPayRun_K", kDuplicates | kOptional, false, (ASC(EMPNO), ASC(RUNNO)))

#define KVT_KEYS_StpPayRun(K) KVT_KEYS_StpPayRun_WITH(K, "PRun")

KVT_RECORD(StpPayRunRecord, KVT_FIELDS_StpPayRun, KVT_KEYS_StpPayRun)
const FileDecl& decl_StpPayRun();

} // namespace kvt
