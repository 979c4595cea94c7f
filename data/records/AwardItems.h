#pragma once
// Items of an award. The award link NO is text here, unlike the LONG of the other award files,
// because the stored records have it so; relations compare it by value.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_AwardItems(F)           \
    F(AWARDNO, (LONG), 1, "")              \
    F(NO, (STRING<20>), 1, "")             \
    F(SUBNAME, (STRING<30>), 1, "")        \
    F(AMOUNTTYPE, (STRING<20>), 1, "")     \
    F(FULLTIME, (REAL), 1, "")             \
    F(PARTTIME, (REAL), 1, "")             \
    F(CASUAL, (REAL), 1, "")               \
    F(LOADING, (REAL), 1, "")              \
    F(INCREMENTAFTER, (STRING<20>), 1, "")

#define KVT_KEYS_AwardItems(K)                                                                 \
    K(BY_NO, "AWI:By_No", kDuplicates | kOptional, false, (ASC(NO)))                           \
    K(FIND, "AWI:Find", kDuplicates | kOptional, false, (ASC(NO), ASC(AWARDNO), ASC(SUBNAME))) \
    K(LOCATE, "AWI:Locate", kDuplicates | kOptional, false, (ASC(NO), ASC(AWARDNO)))

KVT_RECORD(AwardItemsRecord, KVT_FIELDS_AwardItems, KVT_KEYS_AwardItems)
const FileDecl& decl_AwardItems();

} // namespace kvt
