/*
 * Builds the single shared FileDecl for departments on the TopSpeed driver, with the DEP prefix
 * and DepartmentsFileName.
 */
#include "data/records/Departments.h"
#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(DepartmentsRecord, KVT_FIELDS_Departments, KVT_KEYS_Departments)

const FileDecl& decl_Departments()
{
    static const FileDecl d{"Departments", "DEP", Driver::TopSpeed, /*perThread*/ false,
                            &DepartmentsRecord::layout(), /*memos*/ {}, &DepartmentsFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
