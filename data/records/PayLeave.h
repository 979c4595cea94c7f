/*
 * Declares the leave-line record and its keys, which KVT_RECORD turns into PayLeaveRecord for
 * decl_PayLeave.
 */
#pragma once
// Leave accrued by a pay, one line per leave type.
#include "platform/engine/Declaration.h"

namespace kvt {

// NO and TRANSACTION are LONG here, unlike the DECIMAL numbers on the rate, deduction and sundry
// lines.
#define KVT_FIELDS_PayLeave(F)        \
    F(NO, (LONG), 1, "")              \
    F(TRANSACTION, (LONG), 1, "")     \
    F(DATE, (LONG), 1, "")            \
    F(LEAVETYPE, (STRING<20>), 1, "") \
    F(LEAVEACCRUED, (REAL), 1, "")    \
    F(DATEACCRUEDTO, (LONG), 1, "")

// BY_NO adds LEAVETYPE after the date, so one pay's lines come out grouped per type. BY_SORTBY is
// the only optional key.
#define KVT_KEYS_PayLeave(K)                                                        \
    K(BY_NO, "PAL:By_No", kDuplicates, false, (ASC(NO), ASC(DATE), ASC(LEAVETYPE))) \
    K(BY_TRANSACTION, "PAL:By_Transaction", kDuplicates, false, (ASC(TRANSACTION))) \
    K(BY_DATE, "PAL:By_Date", kDuplicates, false, (ASC(DATE), ASC(NO)))             \
    K(BY_SORTBY, "PAL:By_SortBy", kDuplicates | kOptional, false, ())

KVT_RECORD(PayLeaveRecord, KVT_FIELDS_PayLeave, KVT_KEYS_PayLeave)
const FileDecl& decl_PayLeave();

} // namespace kvt
