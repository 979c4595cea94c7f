/*
 * Declares EmpBanksRecord; each line holds a split's bank details and its amount.
 */
#pragma once
// The bank-account splits of an employee's net pay.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_EmpBanks(F)          \
    F(NO, (DECIMAL<4, 0>), 1, "")       \
    F(SPLIT_NO, (DECIMAL<3, 0>), 1, "") \
    F(TYPE, (STRING<7>), 1, "")         \
    F(BANK, (STRING<3>), 1, "")         \
    F(BRANCH, (STRING<30>), 1, "")      \
    F(BSB, (LONG), 1, "")               \
    F(ACCOUNT_NO, (STRING<20>), 1, "")  \
    F(AMOUNT, (DECIMAL<6, 2>), 1, "")   \
    F(AMOUNT_TYPE, (STRING<9>), 1, "")
// No key includes SPLIT_NO, so KEY_NO gives no order among the splits of one NO; BY_BANKCODE sorts
// on the three-character BANK.
#define KVT_KEYS_EmpBanks(K)                                           \
    K(KEY_NO, "EMB:Key_No", kDuplicates, false, (ASC(NO)))             \
    K(BY_BANKCODE, "EMB:By_BankCode", kDuplicates, false, (ASC(BANK))) \
    K(BY_SORTBY, "EMB:By_SOrtBy", kDuplicates, false, ())

KVT_RECORD(EmpBanksRecord, KVT_FIELDS_EmpBanks, KVT_KEYS_EmpBanks)

const FileDecl& decl_EmpBanks();

} // namespace kvt
