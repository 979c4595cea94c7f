/*
 * Declares the per-thread second view of StpPayRunParent, with the prefix APRUNP. It reuses
 * StpPayRunParentFileName, so it points at the same file name through a record buffer of its own.
 */
#include "data/records/A_StpPayRunParent.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(A_StpPayRunParentRecord, KVT_FIELDS_A_StpPayRunParent, KVT_KEYS_A_StpPayRunParent)

const FileDecl& decl_A_StpPayRunParent()
{
    static const FileDecl d{"A_StpPayRunParent", "APRUNP", Driver::TopSpeed, /*perThread*/ true,
                            &A_StpPayRunParentRecord::layout(), /*memos*/ {}, &StpPayRunParentFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
