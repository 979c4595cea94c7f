#pragma once
// In-memory reportable-employer-super worksheet, one row per employee.
#include "platform/engine/Declaration.h"

namespace kvt {

// SUPER holds twelve rows of twelve amounts, stored row after row.
#define KVT_FIELDS_m_resc(F)            \
    F(EMPNO, (LONG), 1, "")             \
    F(RESIDENT, (STRING<20>), 1, "")    \
    F(DOB, (LONG), 1, "")               \
    F(BDAY18, (LONG), 1, "")            \
    F(BDAY70, (LONG), 1, "")            \
    F(BIRTHDAY, (BYTE), 12, "")         \
    F(HOURS, (LONG), 12, "")            \
    F(GROSS, (REAL), 12, "")            \
    F(RESC, (REAL), 13, "")             \
    F(SUPER, (REAL), 144, "")           \
    F(SUPERNAMES, (STRING<30>), 12, "")

#define KVT_KEYS_m_resc(K)                                  \
    K(EMP_K, "MResc:Emp_K", kOptional, false, (ASC(EMPNO)))

KVT_RECORD(m_rescRecord, KVT_FIELDS_m_resc, KVT_KEYS_m_resc)
const FileDecl& decl_m_resc();

} // namespace kvt
