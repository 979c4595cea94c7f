/*
 * Declares the in-memory pays table, shared across threads, over the Pays field list under the
 * name string MPAYS.
 */
#include "data/records/m_Pays.h"

namespace kvt {

KVT_RECORD_LAYOUT(m_PaysRecord, KVT_FIELDS_Pays, KVT_KEYS_m_Pays)

const FileDecl& decl_m_Pays()
{
    static const FileDecl d{"m_Pays", "MPAY", Driver::Memory, /*perThread*/ false,
                            &m_PaysRecord::layout(), /*memos*/ {}, nullptr, "MPAYS", true};
    return d;
}

} // namespace kvt
