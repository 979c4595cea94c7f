/*
 * Declares m_SuperAmountsRecord, one payee's super amounts keyed by PAYEEID, as a per-thread
 * in-memory file made on first call.
 */
#include "data/records/m_SuperAmounts.h"

namespace kvt {

KVT_RECORD_LAYOUT(m_SuperAmountsRecord, KVT_FIELDS_m_SuperAmounts, KVT_KEYS_m_SuperAmounts)

const FileDecl& decl_m_SuperAmounts()
{
    static const FileDecl d{"m_SuperAmounts", "MSUP", Driver::Memory, /*perThread*/ true,
                            &m_SuperAmountsRecord::layout(), /*memos*/ {}, nullptr, "m_SuperAmounts", true};
    return d;
}

} // namespace kvt
