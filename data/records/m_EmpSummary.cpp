/*
 * Declares the payee summary rows as a per-thread in-memory table under the name string
 * m_EmpSummary, with no file-name function.
 */
#include "data/records/m_EmpSummary.h"

namespace kvt {

KVT_RECORD_LAYOUT(m_EmpSummaryRecord, KVT_FIELDS_m_EmpSummary, KVT_KEYS_m_EmpSummary)

const FileDecl& decl_m_EmpSummary()
{
    static const FileDecl d{"m_EmpSummary", "MEMPSUM", Driver::Memory, /*perThread*/ true,
                            &m_EmpSummaryRecord::layout(), /*memos*/ {}, nullptr, "m_EmpSummary", true};
    return d;
}

} // namespace kvt
