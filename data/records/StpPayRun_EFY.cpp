/*
 * Declares the year-end pay-row table as a per-thread TopSpeed file, with its own prefix, layout
 * instance and file-name function.
 */
#include "data/records/StpPayRun_EFY.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(StpPayRun_EFYRecord, KVT_FIELDS_StpPayRun_EFY, KVT_KEYS_StpPayRun_EFY)

const FileDecl& decl_StpPayRun_EFY()
{
    static const FileDecl d{"StpPayRun_EFY", "PRUNE", Driver::TopSpeed, /*perThread*/ true,
                            &StpPayRun_EFYRecord::layout(), /*memos*/ {}, &StpPayRun_EFYFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
