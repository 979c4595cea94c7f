#pragma once
// A payee's deductions by deduction type; the export writes them as the payee's deduction
// array.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_m_DeductionData(F)                  \
    F(PAYEEID, (LONG), 1, "PayeeId")                   \
    F(DEDUCTIONTYPE, (STRING<30>), 1, "DeductionType") \
    F(DEDUCTIONAMOUNT, (DECIMAL<7, 2>), 1, "DeductionAmount")

#define KVT_KEYS_m_DeductionData(K)                               \
    K(EMPNO_K, "mdd:EmpNo_K", kDuplicates, false, (ASC(PAYEEID))) \
    K(EMPTYPE_K, "mdd:EmpType_K", 0, false, (ASC(PAYEEID), ASC(DEDUCTIONTYPE)))

KVT_RECORD(m_DeductionDataRecord, KVT_FIELDS_m_DeductionData, KVT_KEYS_m_DeductionData)
const FileDecl& decl_m_DeductionData();

} // namespace kvt
