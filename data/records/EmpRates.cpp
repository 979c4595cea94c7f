/*
 * Builds the single shared FileDecl for employee pay rates on the TopSpeed driver, with the EMR
 * prefix and EmpRatesFileName.
 */
#include "data/records/EmpRates.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(EmpRatesRecord, KVT_FIELDS_EmpRates, KVT_KEYS_EmpRates)

const FileDecl& decl_EmpRates()
{
    static const FileDecl d{"EmpRates", "EMR", Driver::TopSpeed, /*perThread*/ false,
                            &EmpRatesRecord::layout(), /*memos*/ {},
                            &EmpRatesFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
