/*
 * Each entry, tied to NO and TRANSACTION, records an award, a start and a finish; FINISHDATE and
 * FINISHDAY let a shift end on a later day than it began.
 */
#pragma once
// Timesheet entries of an employee and pay.
#include "platform/engine/Declaration.h"

namespace kvt {

// START_TIME and FINISH_TIME are LONGs, not the TIME type.
#define KVT_FIELDS_Timesheet(F)         \
    F(NO, (LONG), 1, "")                \
    F(TRANSACTION, (LONG), 1, "")       \
    F(PAYDATE, (LONG), 1, "")           \
    F(ITEMDATE, (LONG), 1, "")          \
    F(AWARD, (STRING<20>), 1, "")       \
    F(DAY, (STRING<3>), 1, "")          \
    F(START_TIME, (LONG), 1, "")        \
    F(FINISH_TIME, (LONG), 1, "")       \
    F(FINISHDATE, (LONG), 1, "")        \
    F(FINISHDAY, (STRING<3>), 1, "")    \
    F(COSTCENTRE, (STRING<255>), 1, "") \
    F(CLASS, (STRING<255>), 1, "")

// BY_BOTH is the one key without kOptional, and BY_DATE sorts by PAYDATE, then by ITEMDATE within
// each pay date.
#define KVT_KEYS_Timesheet(K)                                                                   \
    K(BY_NO, "TIM:By_No", kDuplicates | kOptional, false, (ASC(NO)))                            \
    K(BY_TRANSACTION, "TIM:By_Transaction", kDuplicates | kOptional, false, (ASC(TRANSACTION))) \
    K(BY_DATE, "TIM:By_Date", kDuplicates | kOptional, false, (ASC(PAYDATE), ASC(ITEMDATE)))    \
    K(BY_BOTH, "TIM:By_Both", kDuplicates, false, (ASC(NO), ASC(TRANSACTION)))

KVT_RECORD(TimesheetRecord, KVT_FIELDS_Timesheet, KVT_KEYS_Timesheet)
const FileDecl& decl_Timesheet();

} // namespace kvt
