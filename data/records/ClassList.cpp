/*
 * Builds the ClassList layout and returns its static declaration, created the first time this
 * function runs and reused afterwards.
 */
#include "data/records/ClassList.h"
#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(ClassListRecord, KVT_FIELDS_ClassList, KVT_KEYS_ClassList)

const FileDecl& decl_ClassList()
{
    static const FileDecl d{"ClassList", "CLA", Driver::TopSpeed, /*perThread*/ false,
                            &ClassListRecord::layout(), /*memos*/ {}, &ClassListFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
