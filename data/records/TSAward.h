/*
 * Each row covers a window from FROMDAY and TIMEFROM to TODAY and TOTIME, and carries two
 * threshold and pay-rate pairs.
 */
#pragma once
// Timesheet pay rates of an award with their time-of-day bounds.
#include "platform/engine/Declaration.h"

namespace kvt {

// Days are three-character texts, and times use the TIME type, unlike the LONG start and finish
// times of the timesheet entries.
#define KVT_FIELDS_TSAward(F)           \
    F(PAYRATENAME, (STRING<20>), 1, "") \
    F(FROMDAY, (STRING<3>), 1, "")      \
    F(TIMEFROM, (TIME), 1, "")          \
    F(TODAY, (STRING<3>), 1, "")        \
    F(TOTIME, (TIME), 1, "")            \
    F(THRESHOLD1, (SHORT), 1, "")       \
    F(PAYRATE1, (STRING<20>), 1, "")    \
    F(THRESHOLD2, (SHORT), 1, "")       \
    F(PAYRATE2, (STRING<20>), 1, "")    \
    F(SUPER, (STRING<3>), 1, "")        \
    F(NO, (LONG), 1, "")

// FIND sorts the rows of one NO by FROMDAY, then by TIMEFROM; the days compare as text, so Fri
// comes before Mon.
#define KVT_KEYS_TSAward(K)                                                                     \
    K(BY_NO, "TSA:By_No", kDuplicates | kOptional, false, (ASC(NO)))                            \
    K(BY_PAYRATE, "TSA:By_PayRate", kDuplicates, false, (ASC(PAYRATENAME)))                     \
    K(BY_PAYRATE1, "TSA:By_PayRate1", kDuplicates, false, (ASC(PAYRATE1)))                      \
    K(BY_PAYRATE2, "TSA:By_PayRate2", kDuplicates, false, (ASC(PAYRATE2)))                      \
    K(FIND, "TSA:Find", kDuplicates | kOptional, false, (ASC(NO), ASC(FROMDAY), ASC(TIMEFROM)))

KVT_RECORD(TSAwardRecord, KVT_FIELDS_TSAward, KVT_KEYS_TSAward)
const FileDecl& decl_TSAward();

} // namespace kvt
