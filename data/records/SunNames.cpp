/*
 * Declares the sundry-names TopSpeed file, shared across threads, with no memos and its name from
 * SunNamesFileName.
 */
#include "data/records/SunNames.h"
#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(SunNamesRecord, KVT_FIELDS_SunNames, KVT_KEYS_SunNames)

const FileDecl& decl_SunNames()
{
    static const FileDecl d{"SunNames", "SUN", Driver::TopSpeed, /*perThread*/ false,
                            &SunNamesRecord::layout(), /*memos*/ {}, &SunNamesFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
