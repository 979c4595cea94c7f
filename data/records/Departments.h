/*
 * Declares DepartmentsRecord, whose only field is the 20-character NAME.
 */
#pragma once
// Department names.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_Departments(F) \
    F(NAME, (STRING<20>), 1, "")

// KEY_NAME is flagged primary on NAME alone, so the name is what identifies a department.
#define KVT_KEYS_Departments(K)                               \
    K(KEY_NAME, "DEP:Key_Name", kPrimary, false, (ASC(NAME))) \
    K(BY_SORTBY, "DEP:By_SortBy", kDuplicates, false, ())

KVT_RECORD(DepartmentsRecord, KVT_FIELDS_Departments, KVT_KEYS_Departments)
const FileDecl& decl_Departments();

} // namespace kvt
