/*
 * Builds the single shared FileDecl for pay allowance lines on the TopSpeed driver, with the PAA
 * prefix and PayAllowanceFileName.
 */
#include "data/records/PayAllowance.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(PayAllowanceRecord, KVT_FIELDS_PayAllowance, KVT_KEYS_PayAllowance)

const FileDecl& decl_PayAllowance()
{
    static const FileDecl d{"PayAllowance", "PAA", Driver::TopSpeed, /*perThread*/ false,
                            &PayAllowanceRecord::layout(), /*memos*/ {}, &PayAllowanceFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
