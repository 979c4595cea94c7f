/*
 * Builds the pay file declaration once as a function-local static from PaysRecord's layout and the
 * pays file-name provider.
 */
#include "data/records/Pays.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(PaysRecord, KVT_FIELDS_Pays, KVT_KEYS_Pays)

const FileDecl& decl_Pays()
{
    static const FileDecl d{"Pays", "PAY", Driver::TopSpeed, /*perThread*/ false,
                            &PaysRecord::layout(), /*memos*/ {}, &PaysFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
