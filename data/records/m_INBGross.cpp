/*
 * Declares the non-business income rows as a per-thread in-memory table under the name string
 * m_INBGross, with no file-name function.
 */
#include "data/records/m_INBGross.h"

namespace kvt {

KVT_RECORD_LAYOUT(m_INBGrossRecord, KVT_FIELDS_m_INBGross, KVT_KEYS_m_INBGross)

const FileDecl& decl_m_INBGross()
{
    static const FileDecl d{"m_INBGross", "MINBG", Driver::Memory, /*perThread*/ true,
                            &m_INBGrossRecord::layout(), /*memos*/ {}, nullptr, "m_INBGross", true};
    return d;
}

} // namespace kvt
