/*
 * Builds the single shared FileDecl for deduction names on the TopSpeed driver, with the DED
 * prefix and DedNamesFileName.
 */
#include "data/records/DedNames.h"
#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(DedNamesRecord, KVT_FIELDS_DedNames, KVT_KEYS_DedNames)

const FileDecl& decl_DedNames()
{
    static const FileDecl d{"DedNames", "DED", Driver::TopSpeed, /*perThread*/ false,
                            &DedNamesRecord::layout(), /*memos*/ {}, &DedNamesFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
