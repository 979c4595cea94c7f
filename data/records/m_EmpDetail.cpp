/*
 * Declares the payee detail rows as a per-thread in-memory table under the name string
 * m_EmpDetail, with no file-name function.
 */
#include "data/records/m_EmpDetail.h"

namespace kvt {

KVT_RECORD_LAYOUT(m_EmpDetailRecord, KVT_FIELDS_m_EmpDetail, KVT_KEYS_m_EmpDetail)

const FileDecl& decl_m_EmpDetail()
{
    static const FileDecl d{"m_EmpDetail", "MEMPDET", Driver::Memory, /*perThread*/ true,
                            &m_EmpDetailRecord::layout(), /*memos*/ {}, nullptr, "m_EmpDetail", true};
    return d;
}

} // namespace kvt
