/*
 * Declares the second employee list as an in-memory table shared across threads, with its own
 * NOTES memo sized 4096 and registered as mEMP26:Notes.
 */
#include "data/records/m_Emp26.h"

namespace kvt {

KVT_RECORD_LAYOUT(m_Emp26Record, KVT_FIELDS_m_Employee, KVT_KEYS_m_Emp26)

const FileDecl& decl_m_Emp26()
{
    static const FileDecl d{"m_Emp26", "MEMP26", Driver::Memory, /*perThread*/ false,
                            &m_Emp26Record::layout(),
                            /*memos*/ {MemoDecl{"NOTES", 4096, "mEMP26:Notes"}},
                            nullptr, "M_Employee26", true};
    return d;
}

} // namespace kvt
