#include "data/records/PayNames.h"
#include "data/FileNames.h"

namespace kvt {

// Builds the pay-rate-name file declaration once as a function-local static and returns a
// reference to that shared object.
KVT_RECORD_LAYOUT(PayNamesRecord, KVT_FIELDS_PayNames, KVT_KEYS_PayNames)

const FileDecl& decl_PayNames()
{
    static const FileDecl d{"PayNames", "PNA", Driver::TopSpeed, /*perThread*/ false,
                            &PayNamesRecord::layout(), /*memos*/ {}, &PayNamesFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
