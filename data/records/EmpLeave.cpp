/*
 * Builds the single shared FileDecl for employee leave set-up on the TopSpeed driver, with the EML
 * prefix and EmpLeaveFileName.
 */
#include "data/records/EmpLeave.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(EmpLeaveRecord, KVT_FIELDS_EmpLeave, KVT_KEYS_EmpLeave)

const FileDecl& decl_EmpLeave()
{
    static const FileDecl d{"EmpLeave", "EML", Driver::TopSpeed, /*perThread*/ false,
                            &EmpLeaveRecord::layout(), /*memos*/ {},
                            &EmpLeaveFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
