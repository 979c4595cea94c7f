/*
 * Declares CompoRecord from two X-macro lists handed to KVT_RECORD. Each F entry gives a field's
 * name, type and element count. Each K entry gives a key's label, flags, a boolean and its ordered
 * components.
 */
#pragma once
// Workers compensation lines of an employee, linked to a pay by TRANSACTION.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_Compo(F)            \
    F(TRANSACTION, (LONG), 1, "")      \
    F(NO, (LONG), 1, "")               \
    F(SURNAME, (STRING<30>), 1, "")    \
    F(FIRST_NAME, (STRING<25>), 1, "") \
    F(INSNAME, (STRING<30>), 1, "")    \
    F(INSSTREET1, (STRING<30>), 1, "") \
    F(INSSTREET2, (STRING<30>), 1, "") \
    F(INSSTREET3, (STRING<30>), 1, "") \
    F(INSPHONE, (STRING<20>), 1, "")   \
    F(INSFAX, (STRING<20>), 1, "")     \
    F(DATE, (LONG), 1, "")             \
    F(AMOUNT, (DECIMAL<5, 2>), 1, "")  \
    F(INJURY, (STRING<30>), 1, "")     \
    F(INSTOWN, (STRING<20>), 1, "")    \
    F(INSSTATE, (STRING<3>), 1, "")    \
    F(INSPC, (SHORT), 1, "")
// KEY_NO orders by NO and then DATE, so lines with the same NO come out in date order; it allows
// duplicates, so two lines can share both values.
#define KVT_KEYS_Compo(K)                                                                       \
    K(KEY_NO, "CPO:Key_No", kDuplicates, false, (ASC(NO), ASC(DATE)))                           \
    K(BY_TRANSACTION, "CPO:By_Transaction", kDuplicates | kOptional, false, (ASC(TRANSACTION))) \
    K(BY_SORTBY, "CPO:By_SortBy", kDuplicates, false, ())

KVT_RECORD(CompoRecord, KVT_FIELDS_Compo, KVT_KEYS_Compo)

const FileDecl& decl_Compo();

} // namespace kvt
