/*
 * Reuses the Pays field list and defines ten keys of its own over it.
 */
#pragma once
// In-memory copy of the pays for the payslip e-mail run, field for field the pay record.
#include "platform/engine/Declaration.h"
#include "data/records/Pays.h"

namespace kvt {

// BY_TRANSACTION alone lacks kDuplicates and passes true in the fourth slot. Two pairs of keys
// mirror each other: BY_EMPLOYEE_NO sorts by employee, then DATE, while BY_DATE sorts by DATE,
// then employee, and BY_EMPLOYEE_NO_DATEPAID and BY_DATEPAID do the same with DATEPAID. SWITCH_K
// has one component, and BY_SORTBY has none.
#define KVT_KEYS_m_Pays(K)                                                                                                        \
    K(BY_EMPLOYEE_NO, "Pays By Number", kDuplicates, false, (ASC(EMPLOYEE_NO), ASC(DATE)))                                        \
    K(BY_DATE, "Pays in Date Order", kDuplicates, false, (ASC(DATE), ASC(EMPLOYEE_NO)))                                           \
    K(BY_DEPT, "MPAY:By_Dept", kDuplicates | kOptional, false, (ASC(DATE), ASC(DEPARTMENT), ASC(EMPLOYEE_NO)))                    \
    K(BY_TRANSACTION, "MPAY:By_Transaction", kOptional, true, (ASC(TRANSACTION)))                                                 \
    K(BY_PAYPERIOD, "MPAY:By_PayPeriod", kDuplicates | kOptional, false, (ASC(PAYPERIOD), ASC(DATE)))                             \
    K(BY_PAYPERIOD_DATEPAID, "MPAY:By_PayPeriod_DatePaid", kDuplicates | kOptional, false, (ASC(PAYPERIOD), ASC(DATEPAID)))       \
    K(BY_EMPLOYEE_NO_DATEPAID, "MPAY:By_Employee_No_DatePaid", kDuplicates | kOptional, false, (ASC(EMPLOYEE_NO), ASC(DATEPAID))) \
    K(BY_DATEPAID, "MPAY:By_DatePaid", kDuplicates | kOptional, false, (ASC(DATEPAID), ASC(EMPLOYEE_NO)))                         \
    K(SWITCH_K, "MPAY:Switch_K", kDuplicates | kOptional, false, (ASC(SWITCH)))                                                   \
    K(BY_SORTBY, "MPAY:By_SortBy", kDuplicates, false, ())

// KVT_RECORD_LAYOUT for this record also pairs KVT_FIELDS_Pays with this key list.
KVT_RECORD(m_PaysRecord, KVT_FIELDS_Pays, KVT_KEYS_m_Pays)
const FileDecl& decl_m_Pays();

} // namespace kvt
