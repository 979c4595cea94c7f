/*
 * Declares the deduction rows as a per-thread in-memory table whose name string, m_Deduction,
 * differs from the declaration name.
 */
#include "data/records/m_DeductionData.h"

namespace kvt {

KVT_RECORD_LAYOUT(m_DeductionDataRecord, KVT_FIELDS_m_DeductionData, KVT_KEYS_m_DeductionData)

const FileDecl& decl_m_DeductionData()
{
    static const FileDecl d{"m_DeductionData", "MDD", Driver::Memory, /*perThread*/ true,
                            &m_DeductionDataRecord::layout(), /*memos*/ {}, nullptr, "m_Deduction", true};
    return d;
}

} // namespace kvt
