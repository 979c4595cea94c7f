/*
 * Lays out a super fund's names, identifiers, bank details and contacts, keyed by fund name,
 * APRANAME and product.
 */
#pragma once
// Super funds; the notes memo is bound but never read.
#include "platform/engine/Declaration.h"

namespace kvt {

// BSB is held as a LONG while ACCOUNT_NO is text, so a leading zero survives only in the account
// number.
#define KVT_FIELDS_SuperFunds(F)         \
    F(FUND_NAME, (STRING<100>), 1, "")   \
    F(APRANAME, (STRING<255>), 1, "")    \
    F(ACCOUNT_NAME, (STRING<50>), 1, "") \
    F(SUPERLINK, (STRING<20>), 1, "")    \
    F(ABN, (STRING<30>), 1, "")          \
    F(BSB, (LONG), 1, "")                \
    F(ACCOUNT_NO, (STRING<50>), 1, "")   \
    F(EMAIL, (STRING<255>), 1, "")       \
    F(PHONE, (STRING<30>), 1, "")        \
    F(APRASMSF, (STRING<5>), 1, "")      \
    F(ID_PRODUCT, (STRING<50>), 1, "")

// The three named keys each sort on one text field, while BY_SORTBY declares an empty component
// list.
#define KVT_KEYS_SuperFunds(K)                                            \
    K(BY_FUNDNAME, "SUP:By_FundName", kOptional, false, (ASC(FUND_NAME))) \
    K(APRANAME_K, "SUP:APRAName_K", kOptional, false, (ASC(APRANAME)))    \
    K(PRODUCT_K, "SUP:Product_k", kOptional, false, (ASC(ID_PRODUCT)))    \
    K(BY_SORTBY, "SUP:By_SortBy", kDuplicates, false, ())

KVT_RECORD(SuperFundsRecord, KVT_FIELDS_SuperFunds, KVT_KEYS_SuperFunds)
const FileDecl& decl_SuperFunds();

} // namespace kvt
