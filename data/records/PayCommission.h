/*
 * Declares the commission-line record of a pay. The field list and key list are macros that
 * KVT_RECORD expands into PayCommissionRecord. decl_PayCommission, defined in the matching source
 * file, returns the file declaration built from that layout.
 */
#pragma once
// Commission lines of a pay. Unlike the other lines, the employee number is a 5-byte decimal.
#include "platform/engine/Declaration.h"

namespace kvt {

// Each line carries the TRANSACTION of its pay and the employee in NO. GROSSAMOUNT, PERCENTAGE and
// NETAMOUNT sit side by side, and PERCENTAGE keeps four decimal places. COSTCENTRE and CLASS share
// the 255-character width used by the rate and sundry lines.
#define KVT_FIELDS_PayCommission(F)        \
    F(NO, (DECIMAL<5, 0>), 1, "")          \
    F(TRANSACTION, (DECIMAL<7, 0>), 1, "") \
    F(DATE, (LONG), 1, "")                 \
    F(COMMISSION, (STRING<20>), 1, "")     \
    F(GROSSAMOUNT, (DECIMAL<7, 2>), 1, "") \
    F(PERCENTAGE, (DECIMAL<5, 4>), 1, "")  \
    F(NETAMOUNT, (DECIMAL<5, 2>), 1, "")   \
    F(PERIOD, (STRING<20>), 1, "")         \
    F(SUPER, (BYTE), 1, "")                \
    F(TAX, (BYTE), 1, "")                  \
    F(COSTCENTRE, (STRING<255>), 1, "")    \
    F(CLASS, (STRING<255>), 1, "")

// Every key here allows duplicates. KEY_NO orders one employee's lines by date, and BY_SORTBY
// lists no fields at all.
#define KVT_KEYS_PayCommission(K)                                                                   \
    K(KEY_NO, "PAC:Key_No", kDuplicates, false, (ASC(NO), ASC(DATE)))                               \
    K(KEY_COMMISSION, "PAC:Key_Commission", kDuplicates, false, (ASC(COMMISSION)))                  \
    K(BYTRANSACTION, "PAC:ByTransaction", kDuplicates | kOptional, false, (ASC(TRANSACTION)))       \
    K(BY_COSTS, "PAC:By_Costs", kDuplicates | kOptional, false, (ASC(COSTCENTRE), ASC(COMMISSION))) \
    K(BY_SORTBY, "PAC:By_SortBy", kDuplicates, false, ())

KVT_RECORD(PayCommissionRecord, KVT_FIELDS_PayCommission, KVT_KEYS_PayCommission)
const FileDecl& decl_PayCommission();

} // namespace kvt
