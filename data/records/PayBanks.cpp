/*
 * Builds the single shared FileDecl for pay bank-split lines on the TopSpeed driver, with the PAB
 * prefix and PayBanksFileName.
 */
#include "data/records/PayBanks.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(PayBanksRecord, KVT_FIELDS_PayBanks, KVT_KEYS_PayBanks)

const FileDecl& decl_PayBanks()
{
    static const FileDecl d{"PayBanks", "PAB", Driver::TopSpeed, /*perThread*/ false,
                            &PayBanksRecord::layout(), /*memos*/ {}, &PayBanksFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
