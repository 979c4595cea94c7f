/*
 * Declares PayBanksRecord, which has the EmpBanks fields with the same types, plus TRANSACTION
 * after NO and AMOUNT_PAID and DATE at the end.
 */
#pragma once
// Bank-split lines of a pay's net amount.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_PayBanks(F)             \
    F(NO, (DECIMAL<4, 0>), 1, "")          \
    F(TRANSACTION, (DECIMAL<7, 0>), 1, "") \
    F(SPLIT_NO, (DECIMAL<3, 0>), 1, "")    \
    F(TYPE, (STRING<7>), 1, "")            \
    F(BANK, (STRING<3>), 1, "")            \
    F(BRANCH, (STRING<30>), 1, "")         \
    F(BSB, (LONG), 1, "")                  \
    F(ACCOUNT_NO, (STRING<20>), 1, "")     \
    F(AMOUNT, (DECIMAL<6, 2>), 1, "")      \
    F(AMOUNT_TYPE, (STRING<9>), 1, "")     \
    F(AMOUNT_PAID, (REAL), 1, "")          \
    F(DATE, (LONG), 1, "")

// BY_TRANSACTION, the only optional key here, gathers the splits of one pay. KEY_NO sorts by NO
// alone, so unlike the KEY_NO of Compo and PayAllowance it gives no DATE order.
#define KVT_KEYS_PayBanks(K)                                                                    \
    K(KEY_NO, "PAB:Key_No", kDuplicates, false, (ASC(NO)))                                      \
    K(BY_SORTBY, "PAB:By_SortBy", kDuplicates, false, ())                                       \
    K(BY_TRANSACTION, "PAB:By_Transaction", kDuplicates | kOptional, false, (ASC(TRANSACTION))) \
    K(BY_BANKCODE, "PAB:By_BankCode", kDuplicates, false, (ASC(BANK)))

KVT_RECORD(PayBanksRecord, KVT_FIELDS_PayBanks, KVT_KEYS_PayBanks)
const FileDecl& decl_PayBanks();

} // namespace kvt
