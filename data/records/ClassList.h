/*
 * Lists the fields and keys of class records. Each record names a class, records whether it is a
 * subclass, and gives its parent class name along with two order strings.
 */
#pragma once
// Classes; the class order is what the class fields of the lines name.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_ClassList(F)             \
    F(CLASSNAME, (STRING<41>), 1, "")       \
    F(SUBCLASS, (BYTE), 1, "")              \
    F(PARENTCLASSNAME, (STRING<41>), 1, "") \
    F(CLASSORDER, (STRING<210>), 1, "")     \
    F(REVERSEORDER, (STRING<210>), 1, "")

// BY_CLASSORDER passes no flags, unlike the other keys, and BY_REVERSEORDER sorts REVERSEORDER in
// descending order.
#define KVT_KEYS_ClassList(K)                                                           \
    K(BY_CLASSNAME, "CLA:By_ClassName", kDuplicates, false, (ASC(CLASSNAME)))           \
    K(BY_CLASSORDER, "CLA:By_ClassOrder", 0, false, (ASC(CLASSORDER)))                  \
    K(BY_REVERSEORDER, "CLA:By_reverseOrder", kDuplicates, false, (DESC(REVERSEORDER))) \
    K(BY_SORTBY, "CLA:By_SortBy", kDuplicates, false, ())

KVT_RECORD(ClassListRecord, KVT_FIELDS_ClassList, KVT_KEYS_ClassList)
const FileDecl& decl_ClassList();

} // namespace kvt
