/*
 * Lists the fields and keys of award records. Each award carries two parallel sets of super
 * settings (type, percentage, amount, threshold and threshold type), and the second set has the
 * suffix 2.
 */
#pragma once
// Industrial awards; the award number is the parent value of the timesheet rates and award items.
#include "platform/engine/Declaration.h"

namespace kvt {

// EXTRAITEM and EXTRAVAL take 5 as the third argument where every other field takes 1, so each
// declares five elements.
#define KVT_FIELDS_Awards(F)                    \
    F(NO, (LONG), 1, "")                        \
    F(AWARDNAME, (STRING<30>), 1, "")           \
    F(DEPARTMENT, (STRING<20>), 1, "")          \
    F(PAYPERIOD, (STRING<20>), 1, "")           \
    F(SUPERTYPE, (STRING<20>), 1, "")           \
    F(SUPERPERCENTAGE, (REAL), 1, "")           \
    F(SUPERAMOUNT, (REAL), 1, "")               \
    F(ANNUALLEAVELOADING, (REAL), 1, "")        \
    F(SUPERTHRESHOLD, (REAL), 1, "")            \
    F(SUPERTHRESHOLDTYPE, (STRING<20>), 1, "")  \
    F(SUPERTYPE2, (STRING<20>), 1, "")          \
    F(SUPERPERCENTAGE2, (REAL), 1, "")          \
    F(SUPERAMOUNT2, (REAL), 1, "")              \
    F(SUPERTHRESHOLD2, (REAL), 1, "")           \
    F(SUPERTHRESHOLDTYPE2, (STRING<20>), 1, "") \
    F(INDUSTRIALAGREEMENT, (STRING<30>), 1, "") \
    F(EXTRAITEM, (STRING<20>), 5, "")           \
    F(EXTRAVAL, (REAL), 5, "")

// BY_NO is the primary key over NO and the only key here that passes true as the fourth argument.
// BY_SORTBY has no components.
#define KVT_KEYS_Awards(K)                                                       \
    K(BY_NO, "AWA:By_No", kPrimary | kOptional, true, (ASC(NO)))                 \
    K(BY_NAME, "AWA:By_Name", kOptional, false, (ASC(AWARDNAME)))                \
    K(BY_DEPARTMENT, "AWA:By_Department", kDuplicates, false, (ASC(DEPARTMENT))) \
    K(BY_SORTBY, "AWA:By_SortBy", kDuplicates, false, ())

KVT_RECORD(AwardsRecord, KVT_FIELDS_Awards, KVT_KEYS_Awards)
const FileDecl& decl_Awards();

} // namespace kvt
