/*
 * Declares the allowance rows as a per-thread in-memory table under the name string
 * m_AllowanceData, with no file-name function and no userData argument.
 */
#include "data/records/m_AllowanceData.h"

namespace kvt {

KVT_RECORD_LAYOUT(m_AllowanceDataRecord, KVT_FIELDS_m_AllowanceData, KVT_KEYS_m_AllowanceData)

const FileDecl& decl_m_AllowanceData()
{
    static const FileDecl d{"m_AllowanceData", "MAD", Driver::Memory, /*perThread*/ true,
                            &m_AllowanceDataRecord::layout(), /*memos*/ {}, nullptr, "m_AllowanceData", true};
    return d;
}

} // namespace kvt
