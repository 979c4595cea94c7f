/*
 * Declares EmpRatesRecord. Its AMOUNT is DECIMAL<9, 4>, keeping four places after the point, while
 * the other DECIMAL AMOUNT fields in these records keep two.
 */
#pragma once
// An employee's standing pay rates, one line per rate name.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_EmpRates(F)          \
    F(NO, (DECIMAL<4, 0>), 1, "")       \
    F(PAYRATE, (STRING<20>), 1, "")     \
    F(AMOUNT, (DECIMAL<9, 4>), 1, "")   \
    F(WORKED, (DECIMAL<4, 2>), 1, "")   \
    F(SUPER, (BYTE), 1, "")             \
    F(PAYRATETYPE, (STRING<20>), 1, "") \
    F(COSTCENTRE, (STRING<255>), 1, "") \
    F(CLASS, (STRING<255>), 1, "")
// Only KEY_NO and BY_SORTBY lack kOptional; KEY_NAME, KEY_CLASS and KEY_JOB are optional, and
// KEY_JOB sorts on COSTCENTRE.
#define KVT_KEYS_EmpRates(K)                                                     \
    K(KEY_NO, "EMR:Key_No", kDuplicates, false, (ASC(NO)))                       \
    K(KEY_NAME, "EMR:Key_Name", kDuplicates | kOptional, false, (ASC(PAYRATE)))  \
    K(KEY_CLASS, "EMR:Key_Class", kDuplicates | kOptional, false, (ASC(CLASS)))  \
    K(KEY_JOB, "EMR:Key_Job", kDuplicates | kOptional, false, (ASC(COSTCENTRE))) \
    K(BY_SORTBY, "EMR:By_SortBy", kDuplicates, false, ())

KVT_RECORD(EmpRatesRecord, KVT_FIELDS_EmpRates, KVT_KEYS_EmpRates)

const FileDecl& decl_EmpRates();

} // namespace kvt
