/*
 * Declares EmpSuperRecord. AMOUNT is a REAL and AMOUNT_TYPE is a one-character string, unlike the
 * nine-character AMOUNT_TYPE of the bank-split records.
 */
#pragma once
// An employee's super funds.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_EmpSuper(F)          \
    F(NO, (LONG), 1, "")                \
    F(DESCRIPTION, (STRING<30>), 1, "") \
    F(TYPE, (STRING<20>), 1, "")        \
    F(FUNDNAME, (STRING<100>), 1, "")   \
    F(FUNDSCHEME, (STRING<100>), 1, "") \
    F(MEMBERACNO, (STRING<20>), 1, "")  \
    F(DATEJOINED, (LONG), 1, "")        \
    F(AMOUNT, (REAL), 1, "")            \
    F(AMOUNT_TYPE, (STRING<1>), 1, "")  \
    F(PAIDTO, (LONG), 1, "")            \
    F(PRODUCTID, (STRING<30>), 1, "")
// BY_SORTBY comes second here rather than last, as it does in most of these records; BY_FUNDNAME
// sorts on FUNDNAME and is optional.
#define KVT_KEYS_EmpSuper(K)                                                           \
    K(BY_NO, "ESU:By_No", kDuplicates, false, (ASC(NO)))                               \
    K(BY_SORTBY, "ESU:By_SortBy", kDuplicates, false, ())                              \
    K(BY_FUNDNAME, "ESU:By_FundName", kDuplicates | kOptional, false, (ASC(FUNDNAME)))

KVT_RECORD(EmpSuperRecord, KVT_FIELDS_EmpSuper, KVT_KEYS_EmpSuper)

const FileDecl& decl_EmpSuper();

} // namespace kvt
