/*
 * Builds the single shared FileDecl for employees; it is the only declaration here with a memo,
 * NOTES, labelled EMP:Notes.
 */
#include "data/records/Employee.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(EmployeeRecord, KVT_FIELDS_Employee, KVT_KEYS_Employee)

const FileDecl& decl_Employee()
{
    static const FileDecl d{"Employee", "EMP", Driver::TopSpeed, /*perThread*/ false,
                            &EmployeeRecord::layout(), /*memos*/ {MemoDecl{"NOTES", 4096, "EMP:Notes"}},
                            &EmployeeFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
