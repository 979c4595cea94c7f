/*
 * Declares the payslip lines as an in-memory table shared across threads, registered under the
 * name string M_Pslip.
 */
#include "data/records/m_PaySlip.h"

namespace kvt {

KVT_RECORD_LAYOUT(m_PaySlipRecord, KVT_FIELDS_m_PaySlip, KVT_KEYS_m_PaySlip)

const FileDecl& decl_m_PaySlip()
{
    static const FileDecl d{"m_PaySlip", "M_PSLIP", Driver::Memory, /*perThread*/ false,
                            &m_PaySlipRecord::layout(), /*memos*/ {}, nullptr, "M_Pslip", true};
    return d;
}

} // namespace kvt
