/*
 * Builds the AmendPaySum layout and returns its declaration, a static created on the first call
 * and marked per-thread by its argument.
 */
#include "data/records/AmendPaySum.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(AmendPaySumRecord, KVT_FIELDS_AmendPaySum, KVT_KEYS_AmendPaySum)

const FileDecl& decl_AmendPaySum()
{
    static const FileDecl d{"AmendPaySum", "APS", Driver::TopSpeed, /*perThread*/ true,
                            &AmendPaySumRecord::layout(), /*memos*/ {},
                            &AmendPaySumFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
