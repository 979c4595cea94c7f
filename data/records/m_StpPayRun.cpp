/*
 * Declares m_StpPayRunRecord, which uses the StpPayRun field list, as a per-thread in-memory file
 * made once on first call.
 */
#include "data/records/m_StpPayRun.h"

namespace kvt {

KVT_RECORD_LAYOUT(m_StpPayRunRecord, KVT_FIELDS_m_StpPayRun, KVT_KEYS_m_StpPayRun)

const FileDecl& decl_m_StpPayRun()
{
    static const FileDecl d{"m_StpPayRun", "MPRUN", Driver::Memory, /*perThread*/ true,
                            &m_StpPayRunRecord::layout(), /*memos*/ {}, nullptr, "m_StpPayRun", true};
    return d;
}

} // namespace kvt
