/*
 * Builds the BanCodes layout from the header's field and key lists and returns one static
 * declaration, built on the first call.
 */
#include "data/records/BanCodes.h"
#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(BanCodesRecord, KVT_FIELDS_BanCodes, KVT_KEYS_BanCodes)

const FileDecl& decl_BanCodes()
{
    static const FileDecl d{"BanCodes", "BCO", Driver::TopSpeed, /*perThread*/ false,
                            &BanCodesRecord::layout(), /*memos*/ {}, &BanCodesFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
