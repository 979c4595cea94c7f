/*
 * Declares the pay record: one pay of one employee, with its wages, tax, net, deductions,
 * allowances, super, leave and exemption totals. KVT_RECORD expands the field and key lists into
 * PaysRecord, and decl_Pays returns the declaration built from its layout. The rate, deduction,
 * sundry, commission, leave and super line tables each carry a TRANSACTION field matching this
 * record's BY_TRANSACTION key. Pays are also reachable by employee, date, paid date, pay period,
 * department and SWITCH.
 */
#pragma once
// One pay of one employee: the pay transaction that every pay line carries.
#include "platform/engine/Declaration.h"

namespace kvt {

// Some fields share an equal third argument above 1 and form parallel sets: TERMNAME, TERMWEEKS
// and TERMAMOUNT with 10 each, COSTTRACKINGACCOUNT and COSTTRACKINGAMOUNT with 7, and EXTRAVAL and
// EXTRAITEM with 5. TRANSACTION is DECIMAL<7, 0>, the type the rate, deduction, sundry and
// commission lines use, while the leave and super lines hold it as LONG. AL_ACCRUED is a decimal
// and ML_ACCRUED a REAL, but SL_ACCRUED, SP_ACCRUED and LS_ACCRUED are strings.
#define KVT_FIELDS_Pays(F)                        \
    F(EMPLOYEE_NO, (LONG), 1, "")                 \
    F(SWITCH, (STRING<1>), 1, "")                 \
    F(PAYPERIOD, (STRING<20>), 1, "")             \
    F(YTDPAY, (STRING<20>), 1, "")                \
    F(TRANSACTION, (DECIMAL<7, 0>), 1, "")        \
    F(FIRSTNAME, (STRING<20>), 1, "")             \
    F(SURNAME, (STRING<30>), 1, "")               \
    F(DEPARTMENT, (STRING<20>), 1, "")            \
    F(DATE, (LONG), 1, "")                        \
    F(CLASSIFICATION, (STRING<30>), 1, "")        \
    F(DATEPAID, (LONG), 1, "")                    \
    F(TOTALDEDUCTIONS, (DECIMAL<5, 2>), 1, "")    \
    F(TOTALALLOWANCES, (DECIMAL<5, 2>), 1, "")    \
    F(EMPLOYERSUPER, (DECIMAL<5, 2>), 1, "")      \
    F(COMMISSION, (DECIMAL<5, 2>), 1, "")         \
    F(WAGES, (DECIMAL<8, 2>), 1, "")              \
    F(GROSS, (DECIMAL<8, 2>), 1, "")              \
    F(TAX, (DECIMAL<8, 2>), 1, "")                \
    F(NET, (DECIMAL<8, 2>), 1, "")                \
    F(MULTI, (DECIMAL<3, 2>), 1, "")              \
    F(TOTALSUNDRIES, (DECIMAL<5, 2>), 1, "")      \
    F(ADJUSTMENTS, (DECIMAL<5, 2>), 1, "")        \
    F(ADJUSTMENTREASON, (STRING<20>), 1, "")      \
    F(TERMNAME, (STRING<20>), 10, "")             \
    F(TERMWEEKS, (DECIMAL<4, 2>), 10, "")         \
    F(TERMAMOUNT, (DECIMAL<5, 2>), 10, "")        \
    F(COMMISSIONWEEKS, (REAL), 1, "")             \
    F(AL_ACCRUED, (DECIMAL<4, 2>), 1, "")         \
    F(SL_ACCRUED, (STRING<20>), 1, "")            \
    F(SP_ACCRUED, (STRING<20>), 1, "")            \
    F(LS_ACCRUED, (STRING<20>), 1, "")            \
    F(MTDSUPER, (DECIMAL<6, 2>), 1, "")           \
    F(COSTTRACKINGACCOUNT, (STRING<20>), 7, "")   \
    F(COSTTRACKINGAMOUNT, (DECIMAL<6, 2>), 7, "") \
    F(VOLUNTARYTAX, (DECIMAL<6, 2>), 1, "")       \
    F(WORKCOVER, (DECIMAL<6, 2>), 1, "")          \
    F(EXTRAVAL, (DECIMAL<6, 2>), 5, "")           \
    F(EXTRAITEM, (STRING<20>), 5, "")             \
    F(TOTALHOURS, (REAL), 1, "")                  \
    F(ML_ACCRUED, (REAL), 1, "")                  \
    F(SHIFTS, (REAL), 1, "")                      \
    F(EXPAYROLLTAXAMOUNT, (REAL), 1, "")          \
    F(EXWORKCOVERAMOUNT, (REAL), 1, "")           \
    F(EXTAXAMOUNT, (REAL), 1, "")                 \
    F(EXTAXALLOADINGAMOUNT, (REAL), 1, "")        \
    F(EXOTHERAMOUNT, (REAL), 1, "")               \
    F(GROSSTAXABLE, (REAL), 1, "")                \
    F(TOTALREIMBURSE, (REAL), 1, "")              \
    F(EXPAYROLLTAX, (BYTE), 1, "")                \
    F(EMPSTATUS, (STRING<20>), 1, "")             \
    F(PAYTYPE, (STRING<20>), 1, "")               \
    F(TAXCOLA, (REAL), 1, "")                     \
    F(TAXCOLB, (REAL), 1, "")                     \
    F(HECSEMPLOYEE, (BYTE), 1, "")                \
    F(HECSCOMPONENT, (REAL), 1, "")               \
    F(CDEP, (BYTE), 1, "")                        \
    F(CDEPAMOUNT, (REAL), 1, "")                  \
    F(SFSSREPAYMENT, (BYTE), 1, "")               \
    F(SFSSAMOUNT, (REAL), 1, "")                  \
    F(TOTALGROSSSUPER, (REAL), 1, "")             \
    F(PAYRUNNO, (LONG), 1, "")                    \
    F(TOTALOVERSEASINCOME, (REAL), 1, "")         \
    F(ANNUALSALARYAMOUNT, (STRING<40>), 1, "")

// BY_TRANSACTION is the only key without kDuplicates and the only one marked true in the fourth
// argument. BY_EMPLOYEE_NO and BY_DATE use the same two fields in opposite order, as do
// BY_EMPLOYEE_NO_DATEPAID and BY_DATEPAID for the paid date. The first two keys carry plain-text
// descriptions rather than the PAY: prefix.
#define KVT_KEYS_Pays(K)                                                                                                         \
    K(BY_EMPLOYEE_NO, "Pays By Number", kDuplicates, false, (ASC(EMPLOYEE_NO), ASC(DATE)))                                       \
    K(BY_DATE, "Pays in Date Order", kDuplicates, false, (ASC(DATE), ASC(EMPLOYEE_NO)))                                          \
    K(BY_DEPT, "PAY:By_Dept", kDuplicates | kOptional, false, (ASC(DATE), ASC(DEPARTMENT), ASC(EMPLOYEE_NO)))                    \
    K(BY_TRANSACTION, "PAY:By_Transaction", kOptional, true, (ASC(TRANSACTION)))                                                 \
    K(BY_PAYPERIOD, "PAY:By_PayPeriod", kDuplicates | kOptional, false, (ASC(PAYPERIOD), ASC(DATE)))                             \
    K(BY_PAYPERIOD_DATEPAID, "PAY:By_PayPeriod_DatePaid", kDuplicates | kOptional, false, (ASC(PAYPERIOD), ASC(DATEPAID)))       \
    K(BY_EMPLOYEE_NO_DATEPAID, "PAY:By_Employee_No_DatePaid", kDuplicates | kOptional, false, (ASC(EMPLOYEE_NO), ASC(DATEPAID))) \
    K(BY_DATEPAID, "PAY:By_DatePaid", kDuplicates | kOptional, false, (ASC(DATEPAID), ASC(EMPLOYEE_NO)))                         \
    K(SWITCH_K, "PAY:Switch_K", kDuplicates | kOptional, false, (ASC(SWITCH)))                                                   \
    K(BY_SORTBY, "PAY:By_SortBy", kDuplicates, false, ())

// PaysRecord gets the same generated interface as every line table, so the BY_* names above become
// its key identifiers.
KVT_RECORD(PaysRecord, KVT_FIELDS_Pays, KVT_KEYS_Pays)
const FileDecl& decl_Pays();

} // namespace kvt
