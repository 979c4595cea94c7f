/*
 * Builds the termination-text declaration once, per thread, with no file-name provider, opening
 * the bare name RETP.
 */
#include "data/records/Retp.h"

namespace kvt {

KVT_RECORD_LAYOUT(RetpRecord, KVT_FIELDS_Retp, KVT_KEYS_Retp)

const FileDecl& decl_Retp()
{
    static const FileDecl d{"Retp", "RETP", Driver::TopSpeed, /*perThread*/ true,
                            &RetpRecord::layout(), /*memos*/ {}, nullptr, "RETP", true};
    return d;
}

} // namespace kvt
