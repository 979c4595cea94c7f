/*
 * Builds the single shared FileDecl for PayCommission on the TopSpeed driver, with the PAC prefix,
 * PayCommissionRecord's layout and PayCommissionFileName.
 */
#include "data/records/PayCommission.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(PayCommissionRecord, KVT_FIELDS_PayCommission, KVT_KEYS_PayCommission)

const FileDecl& decl_PayCommission()
{
    static const FileDecl d{"PayCommission", "PAC", Driver::TopSpeed, /*perThread*/ false,
                            &PayCommissionRecord::layout(), /*memos*/ {}, &PayCommissionFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
