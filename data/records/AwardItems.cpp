/*
 * Builds the AwardItems layout from the header's macro lists and returns the one static
 * declaration made on the first call.
 */
#include "data/records/AwardItems.h"
#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(AwardItemsRecord, KVT_FIELDS_AwardItems, KVT_KEYS_AwardItems)

const FileDecl& decl_AwardItems()
{
    static const FileDecl d{"AwardItems", "AWI", Driver::TopSpeed, /*perThread*/ false,
                            &AwardItemsRecord::layout(), /*memos*/ {}, &AwardItemsFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
