/*
 * Declares EMPAllowanceRecord, keyed by employee number, allowance name, class and cost centre.
 */
#pragma once
// An employee's standing allowances, one line per allowance name.
#include "platform/engine/Declaration.h"

namespace kvt {

// EXTRAVAL is the only array here, with two REAL elements; COSTCENTRE and CLASS are the widest
// strings, at 255 characters each.
#define KVT_FIELDS_EMPAllowance(F)      \
    F(NO, (DECIMAL<4, 0>), 1, "")       \
    F(ALLOWANCE, (STRING<20>), 1, "")   \
    F(AMOUNT, (DECIMAL<5, 2>), 1, "")   \
    F(SUPER, (BYTE), 1, "")             \
    F(EXTAX, (BYTE), 1, "")             \
    F(ITEMS, (REAL), 1, "")             \
    F(COSTCENTRE, (STRING<255>), 1, "") \
    F(CLASS, (STRING<255>), 1, "")      \
    F(BASEDON, (STRING<20>), 1, "")     \
    F(EXTRAVAL, (REAL), 2, "")
// Every key allows duplicates, so no single key picks out one line; KEY_CLASS and KEY_JOB are also
// optional, and KEY_JOB sorts on COSTCENTRE.
#define KVT_KEYS_EMPAllowance(K)                                                 \
    K(KEY_NO, "EMA:Key_No", kDuplicates, false, (ASC(NO)))                       \
    K(KEY_ALLOWANCE, "EMA:Key_Allowance", kDuplicates, false, (ASC(ALLOWANCE)))  \
    K(KEY_CLASS, "EMA:Key_Class", kDuplicates | kOptional, false, (ASC(CLASS)))  \
    K(KEY_JOB, "EMA:Key_Job", kDuplicates | kOptional, false, (ASC(COSTCENTRE))) \
    K(BY_SORTBY, "EMA:By_SortBy", kDuplicates, false, ())

KVT_RECORD(EMPAllowanceRecord, KVT_FIELDS_EMPAllowance, KVT_KEYS_EMPAllowance)

const FileDecl& decl_EMPAllowance();

} // namespace kvt
