/*
 * Builds the AllNames layout from the header's macro lists and returns a function-local static
 * declaration, built once on first use.
 */
#include "data/records/AllNames.h"
#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(AllNamesRecord, KVT_FIELDS_AllNames, KVT_KEYS_AllNames)

const FileDecl& decl_AllNames()
{
    static const FileDecl d{"AllNames", "ALN", Driver::TopSpeed, /*perThread*/ false,
                            &AllNamesRecord::layout(), /*memos*/ {}, &AllNamesFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
