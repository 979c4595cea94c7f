/*
 * Declares the reportable fringe-benefit rows as a per-thread in-memory table under the name
 * string m_ReportableFringe, with no file-name function or memos.
 */
#include "data/records/m_ReportableFringe.h"

namespace kvt {

KVT_RECORD_LAYOUT(m_ReportableFringeRecord, KVT_FIELDS_m_ReportableFringe, KVT_KEYS_m_ReportableFringe)

const FileDecl& decl_m_ReportableFringe()
{
    static const FileDecl d{"m_ReportableFringe", "MRF", Driver::Memory, /*perThread*/ true,
                            &m_ReportableFringeRecord::layout(), /*memos*/ {}, nullptr, "m_ReportableFringe", true};
    return d;
}

} // namespace kvt
