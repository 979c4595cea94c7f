/*
 * Lists the fields and keys of the allowance-name table, whose records hold each allowance's
 * flags, thresholds, and amount or percentage settings. The lists expand into the record type here
 * and into its layout in the source file.
 */
#pragma once
// Allowance names and the settings that decide how allowance lines are summed and reported.
#include "platform/engine/Declaration.h"

namespace kvt {

// Several flags appear twice, once as a BYTE and once as a three-character string, for example
// EXTAX with EXTAXSTRING and SUPER with SUPERSTRING.
#define KVT_FIELDS_AllNames(F)                         \
    F(NAME, (STRING<20>), 1, "")                       \
    F(EXTAX, (BYTE), 1, "")                            \
    F(SUPER, (BYTE), 1, "")                            \
    F(EXPAYROLLTAX, (BYTE), 1, "")                     \
    F(EXWCOVER, (BYTE), 1, "")                         \
    F(COSTCENTRE, (STRING<20>), 1, "")                 \
    F(THRESHOLD, (REAL), 1, "")                        \
    F(THRESHOLDPAYROLLTAX, (BYTE), 1, "")              \
    F(THRESHOLDWORKCOVER, (BYTE), 1, "")               \
    F(THRESHOLDALLOWANCE, (BYTE), 1, "")               \
    F(BASEVALUE, (STRING<20>), 1, "")                  \
    F(PAYMENTTYPE, (STRING<20>), 1, "")                \
    F(AMOUNT, (REAL), 1, "")                           \
    F(PERCENTAGE, (REAL), 1, "")                       \
    F(EXTAXSTRING, (STRING<3>), 1, "")                 \
    F(SUPERSTRING, (STRING<3>), 1, "")                 \
    F(EXPAYROLLTAXSTRING, (STRING<3>), 1, "")          \
    F(EXWCOVERSTRING, (STRING<3>), 1, "")              \
    F(PLACEINGCGROSS, (BYTE), 1, "")                   \
    F(APPLYTHRESHOLDTOPAYMENTSUMMARIES, (BYTE), 1, "") \
    F(STPTYPE, (STRING<30>), 1, "")

// BY_NAME passes no flags, so unlike the other two keys it does not carry kDuplicates. BY_SORTBY
// lists no components at all.
#define KVT_KEYS_AllNames(K)                                              \
    K(BY_NAME, "ALN:By_Name", 0, false, (ASC(NAME)))                      \
    K(BY_PAYRATE, "ALN:By_PayRate", kDuplicates, false, (ASC(BASEVALUE))) \
    K(BY_SORTBY, "ALN:By_SortBy", kDuplicates, false, ())

KVT_RECORD(AllNamesRecord, KVT_FIELDS_AllNames, KVT_KEYS_AllNames)
const FileDecl& decl_AllNames();

} // namespace kvt
