/*
 * Builds the sundry-line file declaration once as a function-local static and hands every caller a
 * reference to that one object.
 */
#include "data/records/PaySundries.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(PaySundriesRecord, KVT_FIELDS_PaySundries, KVT_KEYS_PaySundries)

const FileDecl& decl_PaySundries()
{
    static const FileDecl d{"PaySundries", "PAS", Driver::TopSpeed, /*perThread*/ false,
                            &PaySundriesRecord::layout(), /*memos*/ {}, &PaySundriesFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
