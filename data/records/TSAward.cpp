/*
 * Declares the award pay-rate TopSpeed file, shared across threads, with its name from
 * TSAwardFileName.
 */
#include "data/records/TSAward.h"
#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(TSAwardRecord, KVT_FIELDS_TSAward, KVT_KEYS_TSAward)

const FileDecl& decl_TSAward()
{
    static const FileDecl d{"TSAward", "TSA", Driver::TopSpeed, /*perThread*/ false,
                            &TSAwardRecord::layout(), /*memos*/ {}, &TSAwardFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
