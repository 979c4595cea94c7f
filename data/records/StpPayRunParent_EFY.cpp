/*
 * Declares the year-end twin of the STP pay-run table as a per-thread TopSpeed file, with the
 * shared layout under its own table name, prefix and file-name function.
 */
#include "data/records/StpPayRunParent_EFY.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(StpPayRunParent_EFYRecord, KVT_FIELDS_StpPayRunParent_EFY, KVT_KEYS_StpPayRunParent_EFY)

const FileDecl& decl_StpPayRunParent_EFY()
{
    static const FileDecl d{"StpPayRunParent_EFY", "PRUNPE", Driver::TopSpeed, /*perThread*/ true,
                            &StpPayRunParent_EFYRecord::layout(), /*memos*/ {}, &StpPayRunParent_EFYFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
