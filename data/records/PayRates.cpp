#include "data/records/PayRates.h"

#include "data/FileNames.h"

namespace kvt {

// Builds the rate-line file declaration once as a function-local static and returns a reference to
// that shared object.
KVT_RECORD_LAYOUT(PayRatesRecord, KVT_FIELDS_PayRates, KVT_KEYS_PayRates)

const FileDecl& decl_PayRates()
{
    static const FileDecl d{"PayRates", "PAR", Driver::TopSpeed, /*perThread*/ false,
                            &PayRatesRecord::layout(), /*memos*/ {}, &PayRatesFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
