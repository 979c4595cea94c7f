/*
 * Declares m_STPScreen_EFYRecord, the STP screen row without PAYDATEPAID, as a per-thread
 * in-memory file built once on first call.
 */
#include "data/records/m_STPScreen_EFY.h"

namespace kvt {

KVT_RECORD_LAYOUT(m_STPScreen_EFYRecord, KVT_FIELDS_m_STPScreen_EFY, KVT_KEYS_m_STPScreen_EFY)

const FileDecl& decl_m_STPScreen_EFY()
{
    static const FileDecl d{"m_STPScreen_EFY", "MSTPSE", Driver::Memory, /*perThread*/ true,
                            &m_STPScreen_EFYRecord::layout(), /*memos*/ {}, nullptr, "m_STPScreenEFY", true};
    return d;
}

} // namespace kvt
