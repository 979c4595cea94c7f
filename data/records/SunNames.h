#pragma once
// Sundry names; only opened as the parent of the sundry lines.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_SunNames(F)         \
    F(NAME, (STRING<20>), 1, "")       \
    F(SUNDRYTYPE, (STRING<30>), 1, "") \
    F(GSTTYPE, (STRING<30>), 1, "")

#define KVT_KEYS_SunNames(K)                              \
    K(BY_NAME, "SUN:By_Name", 0, false, (ASC(NAME)))      \
    K(BY_SORTBY, "SUN:By_SortBy", kDuplicates, false, ())

KVT_RECORD(SunNamesRecord, KVT_FIELDS_SunNames, KVT_KEYS_SunNames)
const FileDecl& decl_SunNames();

} // namespace kvt
