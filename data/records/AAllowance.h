/*
 * Lists the fields and keys of allowance records, each tying a NAME to an award (AWARDNO) and an
 * item number (NO). KVT_RECORD here and KVT_RECORD_LAYOUT in the source file expand the same
 * lists, so the record type and its layout stay in step.
 */
#pragma once
// Allowances of an award item.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_AAllowance(F)      \
    F(NAME, (STRING<20>), 1, "")      \
    F(AWARDNO, (LONG), 1, "")         \
    F(NO, (LONG), 1, "")              \
    F(AMOUNT, (DECIMAL<6, 2>), 1, "") \
    F(BASEDON, (STRING<20>), 1, "")

// LOCATE orders by the first two PRIMARYKEY columns, and BY_PAYRATE is the only key here without
// kOptional.
#define KVT_KEYS_AAllowance(K)                                                                       \
    K(BY_NAME, "AAL:By_Name", kDuplicates | kOptional, false, (ASC(NAME)))                           \
    K(PRIMARYKEY, "AAL:PrimaryKey", kPrimary | kOptional, false, (ASC(NO), ASC(AWARDNO), ASC(NAME))) \
    K(BY_AWARDNO, "AAL:By_AwardNo", kDuplicates | kOptional, false, (ASC(AWARDNO)))                  \
    K(BY_NO, "AAL:By_No", kDuplicates | kOptional, false, (ASC(NO)))                                 \
    K(BY_PAYRATE, "AAL:By_PayRate", kDuplicates, false, (ASC(BASEDON)))                              \
    K(LOCATE, "AAL:Locate", kDuplicates | kOptional, false, (ASC(NO), ASC(AWARDNO)))

KVT_RECORD(AAllowanceRecord, KVT_FIELDS_AAllowance, KVT_KEYS_AAllowance)
const FileDecl& decl_AAllowance();

} // namespace kvt
