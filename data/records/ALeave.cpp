/*
 * Builds the ALeave layout from the header's field and key lists and returns one static
 * declaration, constructed on its first call.
 */
#include "data/records/ALeave.h"
#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(ALeaveRecord, KVT_FIELDS_ALeave, KVT_KEYS_ALeave)

const FileDecl& decl_ALeave()
{
    static const FileDecl d{"ALeave", "ALE", Driver::TopSpeed, /*perThread*/ false,
                            &ALeaveRecord::layout(), /*memos*/ {}, &ALeaveFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
