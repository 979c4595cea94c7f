/*
 * Builds the RESC declaration once, per thread, with no file-name provider and the fixed relative
 * path RESC.D instead.
 */
#include "data/records/RESC.h"

namespace kvt {

KVT_RECORD_LAYOUT(RESCRecord, KVT_FIELDS_RESC, KVT_KEYS_RESC)

const FileDecl& decl_RESC()
{
    static const FileDecl d{"RESC", "RES", Driver::TopSpeed, /*perThread*/ true,
                            &RESCRecord::layout(), /*memos*/ {}, nullptr, "..\\data\\RESC.D", true};
    return d;
}

} // namespace kvt
