/*
 * Declares the sundry-line record of a pay and its keys, expanded by KVT_RECORD into
 * PaySundriesRecord for decl_PaySundries.
 */
#pragma once
// Sundry lines of a pay.
#include "platform/engine/Declaration.h"

namespace kvt {

// GST is a REAL beside the DECIMAL AMOUNT. SUPER and EXTAX are byte flags. COSTCENTRE and CLASS
// share the 255-character width of the rate lines.
#define KVT_FIELDS_PaySundries(F)          \
    F(NO, (DECIMAL<4, 0>), 1, "")          \
    F(TRANSACTION, (DECIMAL<7, 0>), 1, "") \
    F(DATE, (LONG), 1, "")                 \
    F(SUNDRY, (STRING<20>), 1, "")         \
    F(AMOUNT, (DECIMAL<5, 2>), 1, "")      \
    F(GST, (REAL), 1, "")                  \
    F(SUPER, (BYTE), 1, "")                \
    F(EXTAX, (BYTE), 1, "")                \
    F(COSTCENTRE, (STRING<255>), 1, "")    \
    F(CLASS, (STRING<255>), 1, "")

// KEY_ALLOWANCE orders on SUNDRY. BY_COSTS mirrors the rate lines' key, ordering by cost centre
// and then sundry name. Only BY_TRANSACTION and BY_COSTS are optional.
#define KVT_KEYS_PaySundries(K)                                                                 \
    K(KEY_NO, "PAS:Key_No", kDuplicates, false, (ASC(NO), ASC(DATE)))                           \
    K(KEY_ALLOWANCE, "PAS:Key_Allowance", kDuplicates, false, (ASC(SUNDRY)))                    \
    K(BY_TRANSACTION, "PAS:By_Transaction", kDuplicates | kOptional, false, (ASC(TRANSACTION))) \
    K(BY_SORTBY, "PAS:By_SortBy", kDuplicates, false, ())                                       \
    K(BY_COSTS, "PAS:By_Costs", kDuplicates | kOptional, false, (ASC(COSTCENTRE), ASC(SUNDRY))) \
    K(BY_CLASS, "PAS:By_Class", kDuplicates, false, (ASC(CLASS)))

KVT_RECORD(PaySundriesRecord, KVT_FIELDS_PaySundries, KVT_KEYS_PaySundries)
const FileDecl& decl_PaySundries();

} // namespace kvt
