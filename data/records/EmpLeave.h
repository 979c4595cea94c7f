/*
 * Declares EmpLeaveRecord; its accrual figures are REAL fields, and NORMALHOURSONLY is a BYTE
 * flag.
 */
#pragma once
// An employee's leave accrual set-up.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_EmpLeave(F)            \
    F(NO, (LONG), 1, "")                  \
    F(PAYRATE, (STRING<20>), 1, "")       \
    F(STARTACCRUINGAFTER, (REAL), 1, "")  \
    F(UNITTYPE, (STRING<20>), 1, "")      \
    F(INCREASEEVERYHOURS, (REAL), 1, "")  \
    F(INCREASEEVERY, (STRING<20>), 1, "") \
    F(INCREASEHOURS, (REAL), 1, "")       \
    F(ACCRUEDTODATE, (REAL), 1, "")       \
    F(NORMALHOURSONLY, (BYTE), 1, "")
// BY_BOTH sorts by NO and then PAYRATE, so a lookup on both values lands on one employee's lines
// for one rate. It still allows duplicates, so more than one line can match.
#define KVT_KEYS_EmpLeave(K)                                               \
    K(BY_NO, "EML:By_No", kDuplicates, false, (ASC(NO)))                   \
    K(BY_PAYRATE, "EML:By_PayRate", kDuplicates, false, (ASC(PAYRATE)))    \
    K(BY_BOTH, "EML:By_Both", kDuplicates, false, (ASC(NO), ASC(PAYRATE))) \
    K(BY_SORTBY, "EML:By_SortBy", kDuplicates, false, ())

KVT_RECORD(EmpLeaveRecord, KVT_FIELDS_EmpLeave, KVT_KEYS_EmpLeave)

const FileDecl& decl_EmpLeave();

} // namespace kvt
