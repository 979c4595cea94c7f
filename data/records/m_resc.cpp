/*
 * Declares m_rescRecord, the per-employee worksheet keyed by EMPNO, as a per-thread in-memory file
 * made once.
 */
#include "data/records/m_resc.h"

namespace kvt {

KVT_RECORD_LAYOUT(m_rescRecord, KVT_FIELDS_m_resc, KVT_KEYS_m_resc)

const FileDecl& decl_m_resc()
{
    static const FileDecl d{"m_resc", "MRESC", Driver::Memory, /*perThread*/ true,
                            &m_rescRecord::layout(), /*memos*/ {}, nullptr, "m_resc", true};
    return d;
}

} // namespace kvt
