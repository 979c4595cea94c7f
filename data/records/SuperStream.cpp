/*
 * Declares the super export work file by a fixed relative path rather than a file-name function,
 * passing false where the other declarations pass true.
 */
#include "data/records/SuperStream.h"

namespace kvt {

KVT_RECORD_LAYOUT(SuperStreamRecord, KVT_FIELDS_SuperStream, KVT_KEYS_SuperStream)

const FileDecl& decl_SuperStream()
{
    static const FileDecl d{"SuperStream", "SS", Driver::TopSpeed, /*perThread*/ true,
                            &SuperStreamRecord::layout(), /*memos*/ {}, nullptr, "..\\data\\SuperStream.tps", false, /*userData*/ true};
    return d;
}

} // namespace kvt
