/*
 * Declares the document windows' employee list as an in-memory table shared across threads, with
 * one NOTES memo sized 4096 and registered as mEMP:Notes.
 */
#include "data/records/m_Employee.h"

namespace kvt {

KVT_RECORD_LAYOUT(m_EmployeeRecord, KVT_FIELDS_m_Employee, KVT_KEYS_m_Employee)

const FileDecl& decl_m_Employee()
{
    static const FileDecl d{"m_Employee", "MEMP", Driver::Memory, /*perThread*/ false,
                            &m_EmployeeRecord::layout(),
                            /*memos*/ {MemoDecl{"NOTES", 4096, "mEMP:Notes"}},
                            nullptr, "M_Employee", true};
    return d;
}

} // namespace kvt
