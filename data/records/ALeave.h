/*
 * Lists the fields and keys of leave records attached to an award (AWARDNO) and an item number
 * (NO). The same macro lists feed KVT_RECORD here and KVT_RECORD_LAYOUT in the source file.
 */
#pragma once
// Leave of an award item.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_ALeave(F)              \
    F(AWARDNO, (LONG), 1, "")             \
    F(NO, (LONG), 1, "")                  \
    F(LEAVENAME, (STRING<20>), 1, "")     \
    F(AMOUNT, (REAL), 1, "")              \
    F(SUPER, (BYTE), 1, "")               \
    F(SUPERSTRING, (STRING<3>), 1, "")    \
    F(STARTACRUINGAFTER, (REAL), 1, "")   \
    F(UNITTYPE, (STRING<20>), 1, "")      \
    F(INCREASEEVERYHOURS, (REAL), 1, "")  \
    F(INCREASEEVERY, (STRING<20>), 1, "") \
    F(INCREASEHOURS, (REAL), 1, "")       \
    F(NORMALHOURSONLY, (BYTE), 1, "")

// LOCATE is the primary key over AWARDNO, NO and LEAVENAME, so the award number leads, unlike in
// AAllowance's primary key. BY_PAYRATE sorts on LEAVENAME and lacks kOptional.
#define KVT_KEYS_ALeave(K)                                                                        \
    K(BY_AWARDNO, "ALE:By_AwardNo", kDuplicates | kOptional, false, (ASC(AWARDNO)))               \
    K(LOCATE, "ALE:Locate", kPrimary | kOptional, false, (ASC(AWARDNO), ASC(NO), ASC(LEAVENAME))) \
    K(BY_NO, "ALE:By_No", kDuplicates | kOptional, false, (ASC(NO)))                              \
    K(BY_PAYRATE, "ALE:By_PayRate", kDuplicates, false, (ASC(LEAVENAME)))

KVT_RECORD(ALeaveRecord, KVT_FIELDS_ALeave, KVT_KEYS_ALeave)
const FileDecl& decl_ALeave();

} // namespace kvt
