/*
 * Builds the Company layout from the header's macro lists and returns the single static
 * declaration, constructed on its first call.
 */
#include "data/records/Company.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(CompanyRecord, KVT_FIELDS_Company, KVT_KEYS_Company)

const FileDecl& decl_Company()
{
    static const FileDecl d{"Company", "COM", Driver::TopSpeed, /*perThread*/ false,
                            &CompanyRecord::layout(), /*memos*/ {},
                            &CompanyFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
