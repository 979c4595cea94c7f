/*
 * Builds the single shared FileDecl for employee bank splits on the TopSpeed driver, with the EMB
 * prefix and EmpBanksFileName.
 */
#include "data/records/EmpBanks.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(EmpBanksRecord, KVT_FIELDS_EmpBanks, KVT_KEYS_EmpBanks)

const FileDecl& decl_EmpBanks()
{
    static const FileDecl d{"EmpBanks", "EMB", Driver::TopSpeed, /*perThread*/ false,
                            &EmpBanksRecord::layout(), /*memos*/ {},
                            &EmpBanksFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
