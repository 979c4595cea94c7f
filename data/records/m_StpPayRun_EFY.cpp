/*
 * Declares m_StpPayRun_EFYRecord, with the StpPayRun fields, "mPRunE" keys and a transaction key,
 * as one per-thread in-memory file.
 */
#include "data/records/m_StpPayRun_EFY.h"

namespace kvt {

KVT_RECORD_LAYOUT(m_StpPayRun_EFYRecord, KVT_FIELDS_m_StpPayRun_EFY, KVT_KEYS_m_StpPayRun_EFY)

const FileDecl& decl_m_StpPayRun_EFY()
{
    static const FileDecl d{"m_StpPayRun_EFY", "MPRUNE", Driver::Memory, /*perThread*/ true,
                            &m_StpPayRun_EFYRecord::layout(), /*memos*/ {}, nullptr, "m_StpPayRunE", true};
    return d;
}

} // namespace kvt
