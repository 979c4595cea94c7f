#pragma once
// In-memory employee list of the document windows. It follows the employee record
// but carries the number as text, a second number for a payee's second fringe-benefit
// row, the e-mail address (the whole of it, so mail never goes to a cut address) and a tag in
// place of the trailing fields.
#include "data/records/Employee.h"
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_m_Employee(F)                 \
    F(NO, (STRING<20>), 1, "")                   \
    F(FBTNO, (STRING<20>), 1, "")                \
    KVT_EMPLOYEE_FIELDS_1(F)                     \
    F(REPORTSTOPOSITION, (STRING<30>), 1, "")    \
    KVT_EMPLOYEE_FIELDS_2(F)                     \
    F(EMAILADDRESS, (STRING<99>), 1, "")         \
    KVT_EMPLOYEE_FIELDS_3(F)                     \
    F(TAG, (BYTE), 1, "")

#define KVT_KEYS_m_Employee(K)                                                                             \
    K(BY_NO, "Employees By Number", kDuplicates, false, (ASC(NO)))                                         \
    K(FBTNO_K, "mEMP:FbtNo_K", kDuplicates | kOptional, false, (ASC(FBTNO)))                               \
    K(BY_SURNAME, "Employee by Surname", kDuplicates, false, (ASC(SURNAME)))                               \
    K(BY_TFN, "mEMP:By_TFN", kDuplicates, false, (ASC(TAXFILENO)))                                         \
    K(BY_DEPT, "mEMP:By_Dept", kDuplicates, false, (ASC(DEPARTMENT), ASC(NO)))                             \
    K(BY_PAYMENTSUMMARY, "mEMP:By_PaymentSummary", kDuplicates, false, (ASC(PAYMENTSUMMARYTYPE), ASC(NO))) \
    K(BY_SORTBY, "mEMP:By_SortBy", kDuplicates, false, ())

KVT_RECORD(m_EmployeeRecord, KVT_FIELDS_m_Employee, KVT_KEYS_m_Employee)
const FileDecl& decl_m_Employee();

} // namespace kvt
