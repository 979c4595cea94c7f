/*
 * Binds m_STPScreenRecord's fields and keys into one layout and declares it, once on first call,
 * as a per-thread memory file.
 */
#include "data/records/m_STPScreen.h"

namespace kvt {

KVT_RECORD_LAYOUT(m_STPScreenRecord, KVT_FIELDS_m_STPScreen, KVT_KEYS_m_STPScreen)

const FileDecl& decl_m_STPScreen()
{
    static const FileDecl d{"m_STPScreen", "MSTPS", Driver::Memory, /*perThread*/ true,
                            &m_STPScreenRecord::layout(), /*memos*/ {}, nullptr, "m_STPScreen", true};
    return d;
}

} // namespace kvt
