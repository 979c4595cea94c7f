/*
 * Lists the fields and keys of amended-payment-summary records, which are marked per employee
 * (ID_EMP) and YEAR.
 */
#pragma once
// Amended-payment-summary marks per employee and financial year ("Y" in a flag).
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_AmendPaySum(F)    \
    F(ID_EMP, (LONG), 1, "")         \
    F(YEAR, (LONG), 1, "")           \
    F(INBFLAG, (STRING<3>), 1, "")   \
    F(VAFLAG, (STRING<3>), 1, "")    \
    F(LHFLAG, (STRING<3>), 1, "")    \
    F(ETPFLAG, (STRING<3>), 1, "")   \
    F(COMMENT, (STRING<255>), 1, "")
// EMPDATE_K sorts YEAR descending within each employee, so an employee's highest year comes first.
// It lacks the kDuplicates flag that EMPLOYEE_K carries.
#define KVT_KEYS_AmendPaySum(K)                                                    \
    K(EMPLOYEE_K, "aps:EMPLOYEE_K", kDuplicates | kOptional, false, (ASC(ID_EMP))) \
    K(EMPDATE_K, "aps:EMPDATE_K", kOptional, false, (ASC(ID_EMP), DESC(YEAR)))

KVT_RECORD(AmendPaySumRecord, KVT_FIELDS_AmendPaySum, KVT_KEYS_AmendPaySum)

const FileDecl& decl_AmendPaySum();

} // namespace kvt
