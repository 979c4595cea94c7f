/*
 * Builds the leave-line file declaration once as a function-local static and returns a reference
 * to that shared object.
 */
#include "data/records/PayLeave.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(PayLeaveRecord, KVT_FIELDS_PayLeave, KVT_KEYS_PayLeave)

const FileDecl& decl_PayLeave()
{
    static const FileDecl d{"PayLeave", "PAL", Driver::TopSpeed, /*perThread*/ false,
                            &PayLeaveRecord::layout(), /*memos*/ {}, &PayLeaveFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
