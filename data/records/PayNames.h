/*
 * Declares the pay-rate-name record, with its rate, super and payroll-tax flags and leave-accrual
 * settings, as PayNamesRecord through KVT_RECORD.
 */
#pragma once
// Pay-rate names; only opened as the parent of the rate lines.
#include "platform/engine/Declaration.h"

namespace kvt {

// Two flags are stored twice, once as a BYTE and once as text: SUPER with SUPERSTRING, and
// PAYROLLTAXEXEMPT with PAYROLLTAXEXEMPTSTRING. Code that updates one of a pair has the other to
// keep in step. NAME and PARENTNAME share the 20-character width of a rate line's PAYRATE.
#define KVT_FIELDS_PayNames(F)                     \
    F(NAME, (STRING<20>), 1, "")                   \
    F(AMOUNT, (DECIMAL<9, 4>), 1, "")              \
    F(SUPER, (BYTE), 1, "")                        \
    F(SUPERSTRING, (STRING<3>), 1, "")             \
    F(LEAVEPAYRATE, (BYTE), 1, "")                 \
    F(STARTACCRUINGAFTER, (REAL), 1, "")           \
    F(UNITTYPE, (STRING<20>), 1, "")               \
    F(INCREASEEVERYHOURS, (REAL), 1, "")           \
    F(INCREASEEVERY, (STRING<20>), 1, "")          \
    F(INCREASEHOURS, (REAL), 1, "")                \
    F(NORMALHOURSONLY, (BYTE), 1, "")              \
    F(ENABLESPREADSHEET, (BYTE), 1, "")            \
    F(NORMALHOURS, (BYTE), 1, "")                  \
    F(PAYROLLTAXEXEMPT, (BYTE), 1, "")             \
    F(PAYROLLTAXEXEMPTSTRING, (STRING<20>), 1, "") \
    F(PARENTNAME, (STRING<20>), 1, "")             \
    F(CHILDREN, (LONG), 1, "")

// BY_NAME is the only key declared without kDuplicates. PARENT_K finds records by PARENTNAME and
// is optional.
#define KVT_KEYS_PayNames(K)                                                       \
    K(BY_NAME, "PNA:By_Name", 0, false, (ASC(NAME)))                               \
    K(PARENT_K, "PNA:Parent_K", kDuplicates | kOptional, false, (ASC(PARENTNAME))) \
    K(BY_SORTBY, "PNA:By_SortBy", kDuplicates, false, ())

KVT_RECORD(PayNamesRecord, KVT_FIELDS_PayNames, KVT_KEYS_PayNames)
const FileDecl& decl_PayNames();

} // namespace kvt
