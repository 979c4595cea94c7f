/*
 * Declares the termination-payment rows as a per-thread in-memory table under the name string
 * m_ETPPayments, with no file-name function.
 */
#include "data/records/m_ETPPayments.h"

namespace kvt {

KVT_RECORD_LAYOUT(m_ETPPaymentsRecord, KVT_FIELDS_m_ETPPayments, KVT_KEYS_m_ETPPayments)

const FileDecl& decl_m_ETPPayments()
{
    static const FileDecl d{"m_ETPPayments", "METP", Driver::Memory, /*perThread*/ true,
                            &m_ETPPaymentsRecord::layout(), /*memos*/ {}, nullptr, "m_ETPPayments", true};
    return d;
}

} // namespace kvt
