/*
 * Declares ETP_mRecord from the F and K lists below, which KVT_RECORD_LAYOUT expands again in
 * ETP_m.cpp for the Memory-driver declaration. Every field before STARTS_HERE_DUDE has the same
 * name and type as an Employee field, and they appear in the same relative order. The fields from
 * TRANSACTIONNO to UNTAXEDCOMP belong to the payment itself.
 */
#pragma once
// In-memory termination payments: employee details followed by the payment's code, names,
// termination date and amounts as texts.
#include "platform/engine/Declaration.h"

namespace kvt {

// These fields are written out separately from the Employee lists, so changing the type or length
// of a shared field in Employee.h does not change it here. TERMDATE keeps the employee's LONG
// date, while TERMINATIONDATE holds the payment's date as text.
#define KVT_FIELDS_ETP_m(F)                       \
    F(NO, (LONG), 1, "")                          \
    F(FIRST_NAME, (STRING<25>), 1, "")            \
    F(SURNAME, (STRING<25>), 1, "")               \
    F(STREET1, (STRING<38>), 1, "")               \
    F(STREET2, (STRING<38>), 1, "")               \
    F(STREET3, (STRING<38>), 1, "")               \
    F(CITY, (STRING<20>), 1, "")                  \
    F(STATE, (STRING<3>), 1, "")                  \
    F(PC, (SHORT), 1, "")                         \
    F(PHONE, (STRING<25>), 1, "")                 \
    F(CLASSIFICATION, (STRING<30>), 1, "")        \
    F(DEPARTMENT, (STRING<20>), 1, "")            \
    F(PAY, (STRING<3>), 1, "")                    \
    F(EMPSTATUS, (STRING<18>), 1, "")             \
    F(DOB, (LONG), 1, "")                         \
    F(STARTED, (LONG), 1, "")                     \
    F(CASUALDATE, (LONG), 1, "")                  \
    F(PARTTIMEDATE, (LONG), 1, "")                \
    F(PERMDATE, (LONG), 1, "")                    \
    F(TAXFILENO, (STRING<14>), 1, "")             \
    F(TAXRATEIDENTIFIER, (SHORT), 1, "")          \
    F(VOLENTARYTAXAMOUNT, (DECIMAL<6, 2>), 1, "") \
    F(PAYPERIOD, (STRING<11>), 1, "")             \
    F(TOTALHOURS, (DECIMAL<3, 2>), 1, "")         \
    F(NORMALHOURS, (DECIMAL<3, 2>), 1, "")        \
    F(LASTPAID, (LONG), 1, "")                    \
    F(DATESTARTED, (LONG), 1, "")                 \
    F(TERMDATE, (LONG), 1, "")                    \
    F(EXTRAITEM, (STRING<20>), 5, "")             \
    F(EXTRAVAL, (DECIMAL<6, 2>), 5, "")           \
    F(NORMALRATE, (REAL), 1, "")                  \
    F(OTHERNAME, (STRING<30>), 1, "")             \
    F(TITLE, (STRING<4>), 1, "")                  \
    F(GENDER, (STRING<6>), 1, "")                 \
    F(AWARD, (STRING<30>), 1, "")                 \
    F(INDUSTRIALAGREEMENT, (STRING<30>), 1, "")   \
    F(STARTS_HERE_DUDE, (STRING<20>), 1, "")      \
    F(TRANSACTIONNO, (LONG), 1, "")               \
    F(CODE_ETP, (STRING<1>), 1, "")               \
    F(FULLNAMES, (STRING<90>), 1, "")             \
    F(TERMINATIONDATE, (STRING<20>), 1, "")       \
    F(ETPTAX, (STRING<20>), 1, "")                \
    F(TAXEDCOMP, (STRING<20>), 1, "")             \
    F(UNTAXEDCOMP, (STRING<20>), 1, "")

// BY_NO orders by NO and then TRANSACTIONNO, so the several payments of one employee stay apart
// and come out in transaction order. BY_SURNAME puts SURNAME in front of the same pair. Both keys
// reuse the labels of the Employee keys that have the same names.
#define KVT_KEYS_ETP_m(K)                                                                                 \
    K(BY_NO, "Employees By Number", kDuplicates | kOptional, false, (ASC(NO), ASC(TRANSACTIONNO)))        \
    K(BY_SURNAME, "Employee by Surname", kDuplicates, false, (ASC(SURNAME), ASC(NO), ASC(TRANSACTIONNO))) \
    K(BY_SORTBY, "ETP:By_SortBy", kDuplicates, false, ())

KVT_RECORD(ETP_mRecord, KVT_FIELDS_ETP_m, KVT_KEYS_ETP_m)
const FileDecl& decl_ETP_m();

} // namespace kvt
