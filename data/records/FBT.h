/*
 * Declares FBTRecord, holding AMOUNT and TAXABLEFBTAMOUNT as REAL values and EXEMPT as a BYTE
 * flag.
 */
#pragma once
// Reportable fringe benefits per employee and year.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_FBT(F)              \
    F(NO, (LONG), 1, "")               \
    F(YEAR, (LONG), 1, "")             \
    F(COMMENT, (STRING<40>), 1, "")    \
    F(AMOUNT, (REAL), 1, "")           \
    F(TAXABLEFBTAMOUNT, (REAL), 1, "") \
    F(EXEMPT, (BYTE), 1, "")
// LOCATE sorts by NO and then YEAR, so a lookup on both values lands on one employee's benefit
// lines for that year. It allows duplicates, so more than one line may match.
#define KVT_KEYS_FBT(K)                                                           \
    K(BY_NO, "FBT:By_No", kDuplicates | kOptional, false, (ASC(NO)))              \
    K(BY_YEAR, "FBT:By_Year", kDuplicates | kOptional, false, (ASC(YEAR)))        \
    K(LOCATE, "FBT:Locate", kDuplicates | kOptional, false, (ASC(NO), ASC(YEAR))) \
    K(BY_SORTBY, "FBT:By_SortBy", kDuplicates, false, ())

KVT_RECORD(FBTRecord, KVT_FIELDS_FBT, KVT_KEYS_FBT)

const FileDecl& decl_FBT();

} // namespace kvt
