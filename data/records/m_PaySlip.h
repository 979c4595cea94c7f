/*
 * Each line carries an ID, an employee number, a transaction and display texts, and is found by
 * payment type, employee or transaction.
 */
#pragma once
// In-memory payslip lines of the employees whose payslips are e-mailed.
#include "platform/engine/Declaration.h"

namespace kvt {

// QTY, RATE and AMOUNT are stored as text, not numbers, while TRANSACTION is a decimal with no
// fraction digits.
#define KVT_FIELDS_m_PaySlip(F)            \
    F(ID, (LONG), 1, "")                   \
    F(EMPNO, (LONG), 1, "")                \
    F(TRANSACTION, (DECIMAL<7, 0>), 1, "") \
    F(PAYMENTTYPE, (STRING<30>), 1, "")    \
    F(DESCRIPTION, (STRING<30>), 1, "")    \
    F(QTY, (STRING<20>), 1, "")            \
    F(UNIT, (STRING<30>), 1, "")           \
    F(RATE, (STRING<20>), 1, "")           \
    F(AMOUNT, (STRING<20>), 1, "")

// All three keys allow duplicates and are optional, and none of them covers ID.
#define KVT_KEYS_m_PaySlip(K)                                                                     \
    K(TYPE_K, "M_Pslip:Type_K", kDuplicates | kOptional, false, (ASC(PAYMENTTYPE)))               \
    K(EMPNO_K, "M_Pslip:EmpNo_K", kDuplicates | kOptional, false, (ASC(EMPNO)))                   \
    K(TRANSACTION_K, "M_Pslip:Transaction_K", kDuplicates | kOptional, false, (ASC(TRANSACTION)))

KVT_RECORD(m_PaySlipRecord, KVT_FIELDS_m_PaySlip, KVT_KEYS_m_PaySlip)
const FileDecl& decl_m_PaySlip();

} // namespace kvt
