/*
 * Builds the super-line file declaration once as a function-local static and returns a reference
 * to that shared object.
 */
#include "data/records/PaySuper.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(PaySuperRecord, KVT_FIELDS_PaySuper, KVT_KEYS_PaySuper)

const FileDecl& decl_PaySuper()
{
    static const FileDecl d{"PaySuper", "PSU", Driver::TopSpeed, /*perThread*/ false,
                            &PaySuperRecord::layout(), /*memos*/ {}, &PaySuperFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
