/*
 * Declares the super-line record of a pay and six keys, expanded by KVT_RECORD into PaySuperRecord
 * for decl_PaySuper.
 */
#pragma once
// Super lines of a pay: contributions per fund with the fund's scheme, member account and
// product id.
#include "platform/engine/Declaration.h"

namespace kvt {

// DATE precedes TRANSACTION here, unlike the other pay lines. NO and TRANSACTION are LONG. AMOUNT
// and AMOUNT_PAID are both REAL, with the one-character AMOUNT_TYPE beside them.
#define KVT_FIELDS_PaySuper(F)          \
    F(NO, (LONG), 1, "")                \
    F(DATE, (LONG), 1, "")              \
    F(TRANSACTION, (LONG), 1, "")       \
    F(DESCRIPTION, (STRING<30>), 1, "") \
    F(TYPE, (STRING<20>), 1, "")        \
    F(FUNDNAME, (STRING<100>), 1, "")   \
    F(FUNDSCHEME, (STRING<100>), 1, "") \
    F(MEMBERACNO, (STRING<20>), 1, "")  \
    F(DATEJOINED, (LONG), 1, "")        \
    F(AMOUNT, (REAL), 1, "")            \
    F(AMOUNT_TYPE, (STRING<1>), 1, "")  \
    F(AMOUNT_PAID, (REAL), 1, "")       \
    F(SUPER, (BYTE), 1, "")             \
    F(SUPERSTRING, (STRING<3>), 1, "")  \
    F(PRODUCTID, (STRING<30>), 1, "")

// REPORT1_K extends BY_FUNDNAME with employee and date, so a walk per fund reads each employee's
// lines in date order. Unlike the rate, deduction and sundry lines, BY_TRANSACTION here is not
// optional.
#define KVT_KEYS_PaySuper(K)                                                           \
    K(BY_NO, "PSU:By_No", kDuplicates, false, (ASC(NO), ASC(DATE)))                    \
    K(BY_FUNDNAME, "PSU:By_FundName", kDuplicates | kOptional, false, (ASC(FUNDNAME))) \
    K(BY_SORTBY, "PSU:By_SortBy", kDuplicates, false, ())                              \
    K(BY_TRANSACTION, "PSU:By_Transaction", kDuplicates, false, (ASC(TRANSACTION)))    \
    K(BY_DATE, "PSU:By_Date", kDuplicates, false, (ASC(DATE), ASC(NO)))                \
    K(REPORT1_K, "PSU:Report1_K", kDuplicates | kOptional, false, (ASC(FUNDNAME), ASC(NO), ASC(DATE)))

KVT_RECORD(PaySuperRecord, KVT_FIELDS_PaySuper, KVT_KEYS_PaySuper)
const FileDecl& decl_PaySuper();

} // namespace kvt
