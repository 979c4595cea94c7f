/*
 * Declares EmpDeductionRecord; each line carries its own SUPER, EXTAX and UNION flags as BYTE
 * fields next to the amount.
 */
#pragma once
// An employee's standing deductions, one line per deduction name.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_EmpDeduction(F)      \
    F(NO, (DECIMAL<4, 0>), 1, "")       \
    F(DEDUCTION, (STRING<20>), 1, "")   \
    F(ID, (STRING<30>), 1, "")          \
    F(AMOUNT, (DECIMAL<5, 2>), 1, "")   \
    F(SUPER, (BYTE), 1, "")             \
    F(EXTAX, (BYTE), 1, "")             \
    F(UNION, (BYTE), 1, "")             \
    F(REDUCINGBALAMOUNT, (REAL), 1, "") \
    F(REDUCINGBAL, (BYTE), 1, "")
// No key combines NO with DEDUCTION, and both single-field keys allow duplicates, so neither one
// alone picks one employee's line for a given deduction.
#define KVT_KEYS_EmpDeduction(K)                                                \
    K(KEY_NO, "EMD:Key_No", kDuplicates, false, (ASC(NO)))                      \
    K(KEY_DEDUCTION, "EMD:Key_Deduction", kDuplicates, false, (ASC(DEDUCTION))) \
    K(BY_SORTBY, "EMD:By_SortBy", kDuplicates, false, ())

KVT_RECORD(EmpDeductionRecord, KVT_FIELDS_EmpDeduction, KVT_KEYS_EmpDeduction)

const FileDecl& decl_EmpDeduction();

} // namespace kvt
