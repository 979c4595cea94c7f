/*
 * Declares ETP_m on the Memory driver with no file-name pointer, passing "ETP_m" as its string and
 * leaving userData at its default.
 */
#include "data/records/ETP_m.h"

namespace kvt {

KVT_RECORD_LAYOUT(ETP_mRecord, KVT_FIELDS_ETP_m, KVT_KEYS_ETP_m)

const FileDecl& decl_ETP_m()
{
    static const FileDecl d{"ETP_m", "ETP", Driver::Memory, /*perThread*/ false,
                            &ETP_mRecord::layout(), /*memos*/ {}, nullptr, "ETP_m", true};
    return d;
}

} // namespace kvt
