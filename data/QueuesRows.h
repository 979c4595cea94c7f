/*
 * Declares the row type of each pay-figure queue from field lists written as X-macros, one F entry
 * per field with its name and its type in parentheses. KVT_QUEUES names the queues, and each
 * queue's field list is found by pasting its name onto KVT_FIELDS_. This header expands the lists
 * into row structs and Queues.cpp expands the same lists into layouts and queue objects, so one
 * edit to a list changes both.
 */
#pragma once
// Row layouts of the pay-figure queues. Field types follow the queues' declarations: long is
// LONG, byte BYTE, double REAL, text(n) STRING<n> and the fixed-point amounts DECIMAL<8, 2>
// (15 digits, 2 places). The `EMP:` labels of `QEmployees` are spelt `EMP_`.
#include "platform/engine/Declaration.h"

namespace kvt {

// Queues have no keys, so this empty key list is passed wherever a record macro expects one.
#define KVT_QUEUE_NO_KEYS(K)

// Amounts here are DECIMAL, unlike most queues below, whose AMOUNT, GROSS and TAX fields are
// STRING<30> text.
#define KVT_FIELDS_QPayGross(F) \
    F(NO, (LONG), 1, "") \
    F(DATE, (LONG), 1, "") \
    F(GROSS, (DECIMAL<8, 2>), 1, "") \
    F(TAX, (DECIMAL<8, 2>), 1, "") \
    F(WHOLIDAY, (DECIMAL<8, 2>), 1, "") \
    F(TRANSACTION, (LONG), 1, "")

// The ETP code is a single-character STRING<1>, and the ETP amounts are DECIMAL as in QPayGross.
#define KVT_FIELDS_QTerminated(F) \
    F(NO, (LONG), 1, "") \
    F(DATE, (LONG), 1, "") \
    F(ETPCODE, (STRING<1>), 1, "") \
    F(ETPTAX, (DECIMAL<8, 2>), 1, "") \
    F(TAXEDCOMP, (DECIMAL<8, 2>), 1, "") \
    F(UNTAXEDCOMP, (DECIMAL<8, 2>), 1, "") \
    F(TRANSACTION, (LONG), 1, "")

#define KVT_FIELDS_QWorkplace(F) \
    F(NO, (STRING<30>), 1, "") \
    F(DEDUCTION, (STRING<30>), 1, "") \
    F(AMOUNT, (STRING<30>), 1, "") \
    F(DATE, (LONG), 1, "") \
    F(TOT_ITEM, (STRING<30>), 1, "") \
    F(TOT_PERSON, (STRING<30>), 1, "") \
    F(TRANSACTION, (LONG), 1, "")

// The fields of QWorkplace plus the UNION byte between DATE and TOT_ITEM.
#define KVT_FIELDS_QDeductions(F) \
    F(NO, (STRING<30>), 1, "") \
    F(DEDUCTION, (STRING<30>), 1, "") \
    F(AMOUNT, (STRING<30>), 1, "") \
    F(DATE, (LONG), 1, "") \
    F(UNION, (BYTE), 1, "") \
    F(TOT_ITEM, (STRING<30>), 1, "") \
    F(TOT_PERSON, (STRING<30>), 1, "") \
    F(TRANSACTION, (LONG), 1, "")

// Names here are 20 wide, narrower than the 30 used for DEDUCTION in QDeductions.
#define KVT_FIELDS_QDeductionTypes(F) \
    F(NAME, (STRING<20>), 1, "") \
    F(OMITFROMGC, (BYTE), 1, "") \
    F(UNION, (BYTE), 1, "")

// Type rows have neither NO nor TRANSACTION; THRESHOLD is the only REAL field in any queue.
#define KVT_FIELDS_QAllowanceTypes(F) \
    F(NAME, (STRING<30>), 1, "") \
    F(STPTYPE, (STRING<30>), 1, "") \
    F(EXPAYROLLTAX, (BYTE), 1, "") \
    F(PLACEINGCGROSS, (BYTE), 1, "") \
    F(APPLYTHRESHOLDTOPAYMENTSUMMARIES, (BYTE), 1, "") \
    F(THRESHOLD, (REAL), 1, "") \
    F(BASEDON, (STRING<20>), 1, "")

// GCPOSITION is the only byte field here; EXTAX, like AMOUNT, is text.
#define KVT_FIELDS_QAllowances(F) \
    F(NO, (STRING<30>), 1, "") \
    F(ALLOWANCE, (STRING<30>), 1, "") \
    F(AMOUNT, (STRING<30>), 1, "") \
    F(EXTAX, (STRING<30>), 1, "") \
    F(DATE, (LONG), 1, "") \
    F(TOT_ITEM, (STRING<30>), 1, "") \
    F(TOT_PERSON, (STRING<30>), 1, "") \
    F(GCPOSITION, (BYTE), 1, "") \
    F(STPTYPE, (STRING<30>), 1, "") \
    F(TRANSACTION, (LONG), 1, "")

// DATE is text here, while QPayGross, QTerminated and the deduction and allowance queues hold it
// as LONG.
#define KVT_FIELDS_Qcdep(F) \
    F(DATE, (STRING<30>), 1, "") \
    F(NO, (STRING<30>), 1, "") \
    F(AMOUNT, (STRING<30>), 1, "") \
    F(TRANSACTION, (LONG), 1, "")

#define KVT_FIELDS_QOther(F) \
    F(DATE, (STRING<30>), 1, "") \
    F(NO, (STRING<30>), 1, "") \
    F(AMOUNT, (STRING<30>), 1, "") \
    F(PAYG, (STRING<30>), 1, "") \
    F(TRANSACTION, (LONG), 1, "")

#define KVT_FIELDS_QFbt(F) \
    F(DATE, (STRING<30>), 1, "") \
    F(NO, (STRING<30>), 1, "") \
    F(FBTEXEMPT, (STRING<30>), 1, "") \
    F(AMOUNT, (STRING<30>), 1, "") \
    F(TRANSACTION, (LONG), 1, "")

// Every field except TRANSACTION is text, DATE included.
#define KVT_FIELDS_QTAx(F) \
    F(NO, (STRING<30>), 1, "") \
    F(DATE, (STRING<30>), 1, "") \
    F(GROSS, (STRING<30>), 1, "") \
    F(TAX, (STRING<30>), 1, "") \
    F(TYPE, (STRING<30>), 1, "") \
    F(TRANSACTION, (LONG), 1, "")

#define KVT_FIELDS_QTermPayments(F) \
    F(NO, (STRING<30>), 1, "") \
    F(DATE, (STRING<30>), 1, "") \
    F(AMOUNT, (STRING<30>), 1, "") \
    F(ETPCODE, (STRING<1>), 1, "") \
    F(TRANSACTION, (LONG), 1, "")

// The four lump-sum amounts come first; NO and DATE are LONG, as in QPayGross.
#define KVT_FIELDS_QLumpSum(F) \
    F(A, (DECIMAL<8, 2>), 1, "") \
    F(B, (DECIMAL<8, 2>), 1, "") \
    F(D, (DECIMAL<8, 2>), 1, "") \
    F(E, (DECIMAL<8, 2>), 1, "") \
    F(NO, (LONG), 1, "") \
    F(DATE, (LONG), 1, "") \
    F(TRANSACTION, (LONG), 1, "")

// Employee number and names are spelt EMP_NO and so on here, so a copy by field name from a row
// with a NO field finds no namesake in this row.
#define KVT_FIELDS_QEmployees(F) \
    F(EMP_NO, (STRING<30>), 1, "") \
    F(EMP_FIRST_NAME, (STRING<30>), 1, "") \
    F(EMP_SURNAME, (STRING<30>), 1, "") \
    F(NAMES, (STRING<250>), 1, "") \
    F(EMP_EMPSTATUS, (STRING<30>), 1, "") \
    F(EMP_STARTED, (STRING<30>), 1, "") \
    F(EMP_TERMDATE, (STRING<30>), 1, "") \
    F(LH, (BYTE), 1, "") \
    F(ADDRESSLINE1, (STRING<50>), 1, "") \
    F(SUBURB, (STRING<50>), 1, "") \
    F(PAYPERIOD, (STRING<20>), 1, "")

#define KVT_FIELDS_QWorkplaceTotals(F) \
    F(DEDUCTION, (STRING<30>), 1, "") \
    F(STPTYPE, (STRING<30>), 1, "") \
    F(TOTAL, (DECIMAL<8, 2>), 1, "") \
    F(NO, (STRING<30>), 1, "")

// QDeductionTotals reuses the QWorkplaceTotals list, so the two rows always have identical fields
// and an edit to one changes the other.
#define KVT_FIELDS_QDeductionTotals(F) KVT_FIELDS_QWorkplaceTotals(F)

// Same shape as QWorkplaceTotals with ALLOWANCE in place of DEDUCTION, so it is written out rather
// than shared.
#define KVT_FIELDS_QAllowanceTotals(F) \
    F(ALLOWANCE, (STRING<30>), 1, "") \
    F(STPTYPE, (STRING<30>), 1, "") \
    F(TOTAL, (DECIMAL<8, 2>), 1, "") \
    F(NO, (STRING<30>), 1, "")

// QPayees and QD share their 68 fields by name; QD differs in the order of a few fields and in
// the widths of the TFN and the 20-character amounts.
#define KVT_FIELDS_PAYEE_HEAD(F) \
    F(NAMES, (STRING<250>), 1, "") \
    F(NAME_NORMALFG, (LONG), 1, "") \
    F(NAME_NORMALBG, (LONG), 1, "") \
    F(NAME_SELECTEDFG, (LONG), 1, "") \
    F(NAME_SELECTEDBG, (LONG), 1, "") \
    F(NO, (LONG), 1, "") \
    F(PAYMENTTYPE, (STRING<30>), 1, "") \
    F(STATUS, (STRING<30>), 1, "") \
    F(FROM, (STRING<30>), 1, "") \
    F(TOO, (STRING<30>), 1, "") \
    F(TAX, (STRING<30>), 1, "") \
    F(GROSS, (STRING<30>), 1, "") \
    F(CDEP, (STRING<30>), 1, "") \
    F(OTHER, (STRING<30>), 1, "") \
    F(FBT, (STRING<30>), 1, "") \
    F(ALLOWANCES, (STRING<30>), 1, "") \
    F(DEDUCTIONS, (STRING<30>), 1, "") \
    F(WORKPLACE, (STRING<30>), 1, "") \
    F(RESC, (STRING<30>), 1, "") \
    F(LUMPSUMA, (STRING<30>), 1, "") \
    F(LUMPSUMB, (STRING<30>), 1, "") \
    F(LUMPSUMD, (STRING<30>), 1, "") \
    F(LUMPSUME, (STRING<30>), 1, "") \
    F(ETPTAX, (STRING<30>), 1, "") \
    F(UNTAXEDCOMP, (STRING<30>), 1, "") \
    F(TAXEDCOMP, (STRING<30>), 1, "") \
    F(DEATHBEN, (STRING<30>), 1, "") \
    F(DEATHTYPE, (STRING<30>), 1, "") \
    F(LH, (STRING<1>), 1, "") \
    F(INB, (STRING<1>), 1, "") \
    F(VA, (STRING<1>), 1, "") \
    F(ETP, (STRING<1>), 1, "") \
    F(TERMINATIONDATE, (STRING<20>), 1, "") \
    F(TAG, (BYTE), 1, "") \
    F(EMAILFLAG, (BYTE), 1, "") \
    F(TERMINATIONTYPE, (STRING<1>), 1, "") \
    F(ABN, (STRING<20>), 1, "") \
    F(CODE_ETP, (STRING<1>), 1, "") \
    F(CODE_LSA, (STRING<1>), 1, "") \
    F(FBTNO, (STRING<30>), 1, "") \
    F(FBTFLAG, (BYTE), 1, "")

// The ten LONG fields that both payee rows end with, in the same order.
#define KVT_FIELDS_PAYEE_TAIL(F) \
    F(PAYDATE, (LONG), 1, "") \
    F(DATEPAID, (LONG), 1, "") \
    F(TRANSACTION, (LONG), 1, "") \
    F(TFNYESNO, (LONG), 1, "") \
    F(TFNDATE, (LONG), 1, "") \
    F(TAXRATEIDENTIFIER, (LONG), 1, "") \
    F(DATECASUAL, (LONG), 1, "") \
    F(DATEPARTTIME, (LONG), 1, "") \
    F(DATEPERMANENT, (LONG), 1, "") \
    F(TFNDATETOUSE, (LONG), 1, "")

// Between the shared head and tail, QPayees keeps 17 fields of its own, 13 of them text 20 wide.
#define KVT_FIELDS_QPayees(F) \
    KVT_FIELDS_PAYEE_HEAD(F) \
    F(WORKINGHOLIDAYTYPE, (STRING<1>), 1, "") \
    F(FBTEXEMPTNO, (STRING<1>), 1, "") \
    F(FBTEXEMPTYES, (STRING<1>), 1, "") \
    F(TARVOIFYOUCHANGETHISTHENCHANGETHEOTHERQASWELL, (BYTE), 1, "") \
    F(TFN, (STRING<20>), 1, "") \
    F(WORKINGHOLIDAY, (STRING<20>), 1, "") \
    F(EXEMPTFOREIGN, (STRING<20>), 1, "") \
    F(SUPER, (STRING<20>), 1, "") \
    F(PAYG, (STRING<20>), 1, "") \
    F(WORKINGHOLIDAYPAYG, (STRING<20>), 1, "") \
    F(FBTINC, (STRING<20>), 1, "") \
    F(FBTEX, (STRING<20>), 1, "") \
    F(ETPTAXABLE, (STRING<20>), 1, "") \
    F(ETPBOTH, (STRING<20>), 1, "") \
    F(ALLOWANCES0, (STRING<20>), 1, "") \
    F(ALLOWANCES1, (STRING<20>), 1, "") \
    F(ALLOWANCES2, (STRING<20>), 1, "") \
    KVT_FIELDS_PAYEE_TAIL(F)

// QD places WORKINGHOLIDAYTYPE after the two FBTEXEMPT fields and ETPBOTH before ETPTAXABLE, and
// widens the 13 texts to 30. Because copyPayeeToDisplay matches by name, the reordering loses
// nothing, and a 20-character QPayees.TFN fits the 30-character QD.TFN. A field renamed in only
// one of the two lists is left unchanged in QD by the copy.
#define KVT_FIELDS_QD(F) \
    KVT_FIELDS_PAYEE_HEAD(F) \
    F(FBTEXEMPTNO, (STRING<1>), 1, "") \
    F(FBTEXEMPTYES, (STRING<1>), 1, "") \
    F(WORKINGHOLIDAYTYPE, (STRING<1>), 1, "") \
    F(TARVOIFYOUCHANGETHISTHENCHANGETHEOTHERQASWELL, (BYTE), 1, "") \
    F(TFN, (STRING<30>), 1, "") \
    F(WORKINGHOLIDAY, (STRING<30>), 1, "") \
    F(EXEMPTFOREIGN, (STRING<30>), 1, "") \
    F(SUPER, (STRING<30>), 1, "") \
    F(PAYG, (STRING<30>), 1, "") \
    F(WORKINGHOLIDAYPAYG, (STRING<30>), 1, "") \
    F(FBTINC, (STRING<30>), 1, "") \
    F(FBTEX, (STRING<30>), 1, "") \
    F(ETPBOTH, (STRING<30>), 1, "") \
    F(ETPTAXABLE, (STRING<30>), 1, "") \
    F(ALLOWANCES0, (STRING<30>), 1, "") \
    F(ALLOWANCES1, (STRING<30>), 1, "") \
    F(ALLOWANCES2, (STRING<30>), 1, "") \
    KVT_FIELDS_PAYEE_TAIL(F)

// Declaration order of the nineteen queues.
#define KVT_QUEUES(X) \
    X(QPayGross) \
    X(QTerminated) \
    X(QWorkplace) \
    X(QDeductions) \
    X(QDeductionTypes) \
    X(QAllowanceTypes) \
    X(QAllowances) \
    X(Qcdep) \
    X(QOther) \
    X(QFbt) \
    X(QTAx) \
    X(QTermPayments) \
    X(QLumpSum) \
    X(QEmployees) \
    X(QWorkplaceTotals) \
    X(QDeductionTotals) \
    X(QAllowanceTotals) \
    X(QPayees) \
    X(QD)

// Declares a row record for every queue, with no keys. Queues.cpp defines the matching layouts
// with KVT_RECORD_LAYOUT from the same field and key macros, so both must keep being expanded from
// the same lists.
#define KVT_DECLARE_QUEUE_ROW(Name) KVT_RECORD(Name##Row, KVT_FIELDS_##Name, KVT_QUEUE_NO_KEYS)
KVT_QUEUES(KVT_DECLARE_QUEUE_ROW)
#undef KVT_DECLARE_QUEUE_ROW

} // namespace kvt
