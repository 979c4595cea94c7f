/*
 * Reuses the m_Employee field list under a key list of its own.
 */
#pragma once
// Second in-memory employee list of the launcher: the layout of m_Employee, but the
// number key is unique.
#include "platform/engine/Declaration.h"
#include "data/records/m_Employee.h"

namespace kvt {

// Apart from BY_NO, each key matches m_Employee's in flags and fields, and the descriptions
// Employees By Number and Employee by Surname are the same strings that m_Employee registers.
#define KVT_KEYS_m_Emp26(K)                                                                                  \
    K(BY_NO, "Employees By Number", 0, false, (ASC(NO)))                                                     \
    K(FBTNO_K, "mEMP26:FbtNo_K", kDuplicates | kOptional, false, (ASC(FBTNO)))                               \
    K(BY_SURNAME, "Employee by Surname", kDuplicates, false, (ASC(SURNAME)))                                 \
    K(BY_TFN, "mEMP26:By_TFN", kDuplicates, false, (ASC(TAXFILENO)))                                         \
    K(BY_DEPT, "mEMP26:By_Dept", kDuplicates, false, (ASC(DEPARTMENT), ASC(NO)))                             \
    K(BY_PAYMENTSUMMARY, "mEMP26:By_PaymentSummary", kDuplicates, false, (ASC(PAYMENTSUMMARYTYPE), ASC(NO))) \
    K(BY_SORTBY, "mEMP26:By_SortBy", kDuplicates, false, ())

// KVT_RECORD_LAYOUT for this record pairs the same two lists.
KVT_RECORD(m_Emp26Record, KVT_FIELDS_m_Employee, KVT_KEYS_m_Emp26)
const FileDecl& decl_m_Emp26();

} // namespace kvt
