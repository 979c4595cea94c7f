/*
 * Builds the AAllowance record layout from the header's field and key lists and returns the file
 * declaration, created once on the first call.
 */
#include "data/records/AAllowance.h"
#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(AAllowanceRecord, KVT_FIELDS_AAllowance, KVT_KEYS_AAllowance)

const FileDecl& decl_AAllowance()
{
    static const FileDecl d{"AAllowance", "AAL", Driver::TopSpeed, /*perThread*/ false,
                            &AAllowanceRecord::layout(), /*memos*/ {}, &AAllowanceFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
