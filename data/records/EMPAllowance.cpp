/*
 * Builds the single shared FileDecl for employee allowances on the TopSpeed driver, with the EMA
 * prefix, EMPAllowanceRecord's layout and EMPAllowanceFileName.
 */
#include "data/records/EMPAllowance.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(EMPAllowanceRecord, KVT_FIELDS_EMPAllowance, KVT_KEYS_EMPAllowance)

const FileDecl& decl_EMPAllowance()
{
    static const FileDecl d{"EMPAllowance", "EMA", Driver::TopSpeed, /*perThread*/ false,
                            &EMPAllowanceRecord::layout(), /*memos*/ {},
                            &EMPAllowanceFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
