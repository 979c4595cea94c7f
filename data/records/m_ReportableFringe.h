#pragma once
// A payee's reportable fringe benefits, a nested part of the payee in the payload.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_m_ReportableFringe(F)             \
    F(PAYEEID, (LONG), 1, "PAYEEI_ReportableFringe") \
    F(TAXABLE, (DECIMAL<7, 2>), 1, "Taxable")        \
    F(EXEMPT, (DECIMAL<7, 2>), 1, "Exempt")

// Used through engine statements only, so the key is registered under no description.
#define KVT_KEYS_m_ReportableFringe(K) \
    K(EMPNO_K, "", kOptional, false, (ASC(PAYEEID)))

KVT_RECORD(m_ReportableFringeRecord, KVT_FIELDS_m_ReportableFringe, KVT_KEYS_m_ReportableFringe)
const FileDecl& decl_m_ReportableFringe();

} // namespace kvt
