/*
 * Declares PayAllowanceRecord. Its TRANSACTION is DECIMAL<7, 0>, while Compo holds its TRANSACTION
 * as a LONG.
 */
#pragma once
// Allowance lines of a pay, with the STP type that the figure collection keeps up to date.
#include "platform/engine/Declaration.h"

namespace kvt {

// ALLOWANCE, AMOUNT, SUPER, EXTAX, ITEMS, COSTCENTRE and BASEDON keep the names and types they
// have in EMPAllowance. TRANSACTION and DATE are added after NO, and TOTALPAID and STPTYPE are
// also added. CLASS sits after TOTALPAID instead of before BASEDON, and there is no EXTRAVAL.
#define KVT_FIELDS_PayAllowance(F)         \
    F(NO, (DECIMAL<4, 0>), 1, "")          \
    F(TRANSACTION, (DECIMAL<7, 0>), 1, "") \
    F(DATE, (LONG), 1, "")                 \
    F(ALLOWANCE, (STRING<20>), 1, "")      \
    F(AMOUNT, (DECIMAL<5, 2>), 1, "")      \
    F(SUPER, (BYTE), 1, "")                \
    F(EXTAX, (BYTE), 1, "")                \
    F(ITEMS, (REAL), 1, "")                \
    F(COSTCENTRE, (STRING<255>), 1, "")    \
    F(BASEDON, (STRING<20>), 1, "")        \
    F(TOTALPAID, (REAL), 1, "")            \
    F(CLASS, (STRING<255>), 1, "")         \
    F(STPTYPE, (STRING<30>), 1, "")

// KEY_NO orders lines with the same NO by DATE, and BY_COSTS orders by COSTCENTRE and then
// ALLOWANCE. BY_CLASS is not optional, while BY_TRANSACTION and BY_COSTS are.
#define KVT_KEYS_PayAllowance(K)                                                                   \
    K(KEY_NO, "PAA:Key_No", kDuplicates, false, (ASC(NO), ASC(DATE)))                              \
    K(KEY_ALLOWANCE, "PAA:Key_Allowance", kDuplicates, false, (ASC(ALLOWANCE)))                    \
    K(BY_TRANSACTION, "PAA:By_Transaction", kDuplicates | kOptional, false, (ASC(TRANSACTION)))    \
    K(BY_COSTS, "PAA:By_Costs", kDuplicates | kOptional, false, (ASC(COSTCENTRE), ASC(ALLOWANCE))) \
    K(BY_CLASS, "PAA:By_Class", kDuplicates, false, (ASC(CLASS)))                                  \
    K(BY_SORTBY, "PAA:By_SortBy", kDuplicates, false, ())

KVT_RECORD(PayAllowanceRecord, KVT_FIELDS_PayAllowance, KVT_KEYS_PayAllowance)
const FileDecl& decl_PayAllowance();

} // namespace kvt
