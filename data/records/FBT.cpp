/*
 * Builds the single shared FileDecl for reportable fringe benefits on the TopSpeed driver, with
 * the FBT prefix and FBTFileName.
 */
#include "data/records/FBT.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(FBTRecord, KVT_FIELDS_FBT, KVT_KEYS_FBT)

const FileDecl& decl_FBT()
{
    static const FileDecl d{"FBT", "FBT", Driver::TopSpeed, /*perThread*/ false,
                            &FBTRecord::layout(), /*memos*/ {},
                            &FBTFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
