/*
 * Builds the single shared FileDecl for employee deductions on the TopSpeed driver, with the EMD
 * prefix, EmpDeductionRecord's layout and EmpDeductionFileName.
 */
#include "data/records/EmpDeduction.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(EmpDeductionRecord, KVT_FIELDS_EmpDeduction, KVT_KEYS_EmpDeduction)

const FileDecl& decl_EmpDeduction()
{
    static const FileDecl d{"EmpDeduction", "EMD", Driver::TopSpeed, /*perThread*/ false,
                            &EmpDeductionRecord::layout(), /*memos*/ {},
                            &EmpDeductionFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
