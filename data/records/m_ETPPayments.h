#pragma once
// A payee's termination payments by ETP code; the export writes them as the payee's ETP
// array.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_m_ETPPayments(F)                       \
    F(PAYEEID, (LONG), 1, "PayeeID")                      \
    F(ETPCODE, (STRING<1>), 1, "ETPCode")                 \
    F(ETPPAYMENTDATE, (STRING<30>), 1, "ETPPaymentDate")  \
    F(TAXFREEAMOUNT, (DECIMAL<7, 2>), 1, "TaxFreeAmount") \
    F(TAXABLEAMOUNT, (DECIMAL<7, 2>), 1, "TaxableAmount") \
    F(ETPPAYGAMOUNT, (DECIMAL<7, 2>), 1, "ETPPAYGAmount")

#define KVT_KEYS_m_ETPPayments(K)                                  \
    K(EMPNO_K, "METP:EmpNo_K", kDuplicates, false, (ASC(PAYEEID))) \
    K(EMPTYPE_K, "METP:EmpType_K", 0, false, (ASC(PAYEEID), ASC(ETPCODE)))

KVT_RECORD(m_ETPPaymentsRecord, KVT_FIELDS_m_ETPPayments, KVT_KEYS_m_ETPPayments)
const FileDecl& decl_m_ETPPayments();

} // namespace kvt
