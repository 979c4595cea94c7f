/*
 * Builds the STP pay-run declaration once. Unlike the pay tables that also use a file-name
 * provider, it is marked per thread.
 */
#include "data/records/StpPayRun.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(StpPayRunRecord, KVT_FIELDS_StpPayRun, KVT_KEYS_StpPayRun)

const FileDecl& decl_StpPayRun()
{
    static const FileDecl d{"StpPayRun", "PRUN", Driver::TopSpeed, /*perThread*/ true,
                            &StpPayRunRecord::layout(), /*memos*/ {}, &StpPayRunFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
