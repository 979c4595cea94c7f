/*
 * Builds the deduction-line file declaration once, as a function-local static, and hands every
 * caller a reference to that one object.
 */
#include "data/records/PayDeduction.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(PayDeductionRecord, KVT_FIELDS_PayDeduction, KVT_KEYS_PayDeduction)

const FileDecl& decl_PayDeduction()
{
    static const FileDecl d{"PayDeduction", "PAD", Driver::TopSpeed, /*perThread*/ false,
                            &PayDeductionRecord::layout(), /*memos*/ {}, &PayDeductionFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
