/*
 * Declares the deduction-line record of a pay, expanded by KVT_RECORD into PayDeductionRecord from
 * the field and key macros. decl_PayDeduction returns the declaration built from its layout.
 */
#pragma once
// Deduction lines of a pay; UNION tells union fees (1) and workplace giving (2) apart.
#include "platform/engine/Declaration.h"

namespace kvt {

// NO is DECIMAL<4, 0> here, against DECIMAL<5, 0> on the commission lines. Numbers copied from
// commission lines into this table must therefore fit the narrower type. REDUCINGBAL and
// REDUCINGBALAMOUNT are REAL beside the DECIMAL AMOUNT.
#define KVT_FIELDS_PayDeduction(F)         \
    F(NO, (DECIMAL<4, 0>), 1, "")          \
    F(TRANSACTION, (DECIMAL<7, 0>), 1, "") \
    F(DATE, (LONG), 1, "")                 \
    F(DEDUCTION, (STRING<20>), 1, "")      \
    F(ID, (STRING<30>), 1, "")             \
    F(AMOUNT, (DECIMAL<5, 2>), 1, "")      \
    F(SUPER, (BYTE), 1, "")                \
    F(EXTAX, (BYTE), 1, "")                \
    F(UNION, (BYTE), 1, "")                \
    F(REDUCINGBALAMOUNT, (REAL), 1, "")    \
    F(REDUCINGBAL, (REAL), 1, "")

// Every key allows duplicates, so several lines of one pay share a TRANSACTION. BY_TRANSACTION is
// the only key marked optional.
#define KVT_KEYS_PayDeduction(K)                                                                \
    K(KEY_NO, "PAD:Key_No", kDuplicates, false, (ASC(NO), ASC(DATE)))                           \
    K(KEY_DEDUCTION, "PAD:Key_Deduction", kDuplicates, false, (ASC(DEDUCTION)))                 \
    K(BY_TRANSACTION, "PAD:By_Transaction", kDuplicates | kOptional, false, (ASC(TRANSACTION))) \
    K(BY_SORTBY, "PAD:By_SortBy", kDuplicates, false, ())

KVT_RECORD(PayDeductionRecord, KVT_FIELDS_PayDeduction, KVT_KEYS_PayDeduction)
const FileDecl& decl_PayDeduction();

} // namespace kvt
