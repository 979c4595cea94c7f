/*
 * Declares the STP pay-run table as a per-thread TopSpeed file, with its layout from the record
 * macro and its name from StpPayRunParentFileName.
 */
#include "data/records/StpPayRunParent.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(StpPayRunParentRecord, KVT_FIELDS_StpPayRunParent, KVT_KEYS_StpPayRunParent)

const FileDecl& decl_StpPayRunParent()
{
    static const FileDecl d{"StpPayRunParent", "PRUNP", Driver::TopSpeed, /*perThread*/ true,
                            &StpPayRunParentRecord::layout(), /*memos*/ {}, &StpPayRunParentFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
