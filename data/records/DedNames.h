/*
 * Declares DedNamesRecord from the F field list and K key list below, which KVT_RECORD expands
 * here and KVT_RECORD_LAYOUT expands in DedNames.cpp.
 */
#pragma once
// Deduction names and their settings (super, union, omit from gross).
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_DedNames(F)          \
    F(NAME, (STRING<20>), 1, "")        \
    F(BANK, (STRING<30>), 1, "")        \
    F(BSB, (DECIMAL<4, 0>), 1, "")      \
    F(ACCOUNT, (STRING<20>), 1, "")     \
    F(SUPER, (BYTE), 1, "")             \
    F(NONTAXABLE, (BYTE), 1, "")        \
    F(UNION, (BYTE), 1, "")             \
    F(SUPERSTRING, (STRING<3>), 1, "")  \
    F(EXTAXSTRING, (STRING<3>), 1, "")  \
    F(UNIONSTRING, (STRING<30>), 1, "") \
    F(OMITFROMGC, (BYTE), 1, "")

// BY_NAME is the one key here without kDuplicates, so no two records may share a NAME; BY_SORTBY
// has an empty component list.
#define KVT_KEYS_DedNames(K)                              \
    K(BY_NAME, "DED:By_Name", 0, false, (ASC(NAME)))      \
    K(BY_SORTBY, "DED:By_SortBy", kDuplicates, false, ())

KVT_RECORD(DedNamesRecord, KVT_FIELDS_DedNames, KVT_KEYS_DedNames)
const FileDecl& decl_DedNames();

} // namespace kvt
