/*
 * Declares m_StpPayRunParentRecord, with the StpPayRunParent fields and "mPRunP" keys, as a
 * per-thread in-memory file created once on first call.
 */
#include "data/records/m_StpPayRunParent.h"

namespace kvt {

KVT_RECORD_LAYOUT(m_StpPayRunParentRecord, KVT_FIELDS_m_StpPayRunParent, KVT_KEYS_m_StpPayRunParent)

const FileDecl& decl_m_StpPayRunParent()
{
    static const FileDecl d{"m_StpPayRunParent", "MPRUNP", Driver::Memory, /*perThread*/ true,
                            &m_StpPayRunParentRecord::layout(), /*memos*/ {}, nullptr, "m_StpPayRunParent", true};
    return d;
}

} // namespace kvt
