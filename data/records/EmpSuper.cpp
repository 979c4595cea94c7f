/*
 * Builds the single shared FileDecl for employee super funds on the TopSpeed driver, with the ESU
 * prefix and EmpSuperFileName.
 */
#include "data/records/EmpSuper.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(EmpSuperRecord, KVT_FIELDS_EmpSuper, KVT_KEYS_EmpSuper)

const FileDecl& decl_EmpSuper()
{
    static const FileDecl d{"EmpSuper", "ESU", Driver::TopSpeed, /*perThread*/ false,
                            &EmpSuperRecord::layout(), /*memos*/ {},
                            &EmpSuperFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
