/*
 * Declares the lump-sum rows as a per-thread in-memory table under the name string
 * m_LumpSumPayments, with no file-name function or memos.
 */
#include "data/records/m_LumpSumPayments.h"

namespace kvt {

KVT_RECORD_LAYOUT(m_LumpSumPaymentsRecord, KVT_FIELDS_m_LumpSumPayments, KVT_KEYS_m_LumpSumPayments)

const FileDecl& decl_m_LumpSumPayments()
{
    static const FileDecl d{"m_LumpSumPayments", "MLSP", Driver::Memory, /*perThread*/ true,
                            &m_LumpSumPaymentsRecord::layout(), /*memos*/ {}, nullptr, "m_LumpSumPayments", true};
    return d;
}

} // namespace kvt
