/*
 * Rows are found by payee alone, by payee and type, or by payee, type and other name.
 */
#pragma once
// A payee's allowances by STP allowance type; the export writes them as the payee's
// allowance array.
#include "platform/engine/Declaration.h"

namespace kvt {

// WTF2DISPLAYIT is the only field given an empty name string.
#define KVT_FIELDS_m_AllowanceData(F)                            \
    F(PAYEEID, (LONG), 1, "PayeeId")                             \
    F(ALLOWANCETYPE, (STRING<30>), 1, "AllowanceType")           \
    F(ALLOWANCEOTHERNAME, (STRING<30>), 1, "AllowanceOtherName") \
    F(ALLOWANCEAMOUNT, (DECIMAL<7, 2>), 1, "AllowanceAmount")    \
    F(WTF2DISPLAYIT, (LONG), 1, "")

// EMPTYPEOTHER_K is the one key registered without kDuplicates, over payee, type and other name.
#define KVT_KEYS_m_AllowanceData(K)                                                       \
    K(EMPNO_K, "MAD:EmpNo_K", kDuplicates, false, (ASC(PAYEEID)))                         \
    K(EMPTYPE_K, "MAD:EmpType_K", kDuplicates, false, (ASC(PAYEEID), ASC(ALLOWANCETYPE))) \
    K(EMPTYPEOTHER_K, "MAD:EmpTypeOther_K", 0, false, (ASC(PAYEEID), ASC(ALLOWANCETYPE), ASC(ALLOWANCEOTHERNAME)))

KVT_RECORD(m_AllowanceDataRecord, KVT_FIELDS_m_AllowanceData, KVT_KEYS_m_AllowanceData)
const FileDecl& decl_m_AllowanceData();

} // namespace kvt
