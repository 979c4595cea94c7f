/*
 * Builds the Awards layout and returns its static declaration, constructed once on the first call
 * and shared by every caller after that.
 */
#include "data/records/Awards.h"
#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(AwardsRecord, KVT_FIELDS_Awards, KVT_KEYS_Awards)

const FileDecl& decl_Awards()
{
    static const FileDecl d{"Awards", "AWA", Driver::TopSpeed, /*perThread*/ false,
                            &AwardsRecord::layout(), /*memos*/ {}, &AwardsFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
