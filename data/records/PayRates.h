/*
 * Declares the rate-line record of a pay and its six keys, expanded by KVT_RECORD into
 * PayRatesRecord for decl_PayRates.
 */
#pragma once
// Pay-rate lines of a pay: the rate, the hours or units worked and the amount.
#include "platform/engine/Declaration.h"

namespace kvt {

// AMOUNT has four decimal places, as on the pay-rate names, while WORKED is DECIMAL<4, 2>.
// STARTDAY and ENDDAY are LONG, like DATE. EXPAYROLLTAX is a byte flag.
#define KVT_FIELDS_PayRates(F)             \
    F(NO, (DECIMAL<4, 0>), 1, "")          \
    F(TRANSACTION, (DECIMAL<7, 0>), 1, "") \
    F(DATE, (LONG), 1, "")                 \
    F(PAYRATE, (STRING<20>), 1, "")        \
    F(AMOUNT, (DECIMAL<9, 4>), 1, "")      \
    F(WORKED, (DECIMAL<4, 2>), 1, "")      \
    F(SUPER, (BYTE), 1, "")                \
    F(PAYRATETYPE, (STRING<20>), 1, "")    \
    F(COSTCENTRE, (STRING<255>), 1, "")    \
    F(STARTDAY, (LONG), 1, "")             \
    F(ENDDAY, (LONG), 1, "")               \
    F(CLASS, (STRING<255>), 1, "")         \
    F(EXPAYROLLTAX, (BYTE), 1, "")

// BY_COSTS orders by cost centre and then rate name, and BY_PAYRATE by rate name alone. Only
// BY_TRANSACTION and BY_COSTS are optional, and BY_SORTBY lists no fields.
#define KVT_KEYS_PayRates(K)                                                                     \
    K(KEY_NO, "PAR:Key_No", kDuplicates, false, (ASC(NO), ASC(DATE)))                            \
    K(BY_TRANSACTION, "PAR:By_Transaction", kDuplicates | kOptional, false, (ASC(TRANSACTION)))  \
    K(BY_COSTS, "PAR:By_Costs", kDuplicates | kOptional, false, (ASC(COSTCENTRE), ASC(PAYRATE))) \
    K(BY_CLASS, "PAR:By_Class", kDuplicates, false, (ASC(CLASS)))                                \
    K(BY_SORTBY, "PAR:By_SortBy", kDuplicates, false, ())                                        \
    K(BY_PAYRATE, "PAR:By_PayRate", kDuplicates, false, (ASC(PAYRATE)))

KVT_RECORD(PayRatesRecord, KVT_FIELDS_PayRates, KVT_KEYS_PayRates)
const FileDecl& decl_PayRates();

} // namespace kvt
