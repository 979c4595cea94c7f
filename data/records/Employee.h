/*
 * Declares EmployeeRecord from a field list built from three shared runs and the fields written
 * between them, plus six keys. KVT_FIELDS_Employee expands, in written order, NO, the first run,
 * MOBILEPHONENO, the second run, EMAILADDRESS, the third run and a short tail. Any record that
 * includes a run picks up every change made to it. The fields written directly in
 * KVT_FIELDS_Employee appear only where that whole list is expanded. KVT_RECORD here and
 * KVT_RECORD_LAYOUT in Employee.cpp expand the same lists.
 */
#pragma once
// One record per employee; parent of nearly every other file.
// EMP:EXTRAITEM: element 2 holding "1" leaves the employee out of all but the labour-hire summaries.
// EMP:LABOURHIRE: 1 marks a labour-hire payee.
#include "platform/engine/Declaration.h"

namespace kvt {

// The fields the employee record shares with its in-memory copies, in three runs around the
// fields where the copies differ.
#define KVT_EMPLOYEE_FIELDS_1(F)                       \
    F(FIRST_NAME, (STRING<25>), 1, "")                 \
    F(SURNAME, (STRING<25>), 1, "")                    \
    F(STREET1, (STRING<38>), 1, "")                    \
    F(STREET2, (STRING<38>), 1, "")                    \
    F(STREET3, (STRING<38>), 1, "")                    \
    F(CITY, (STRING<20>), 1, "")                       \
    F(STATE, (STRING<3>), 1, "")                       \
    F(PC, (SHORT), 1, "")                              \
    F(PHONE, (STRING<25>), 1, "")                      \
    F(CLASSIFICATION, (STRING<30>), 1, "")             \
    F(DEPARTMENT, (STRING<20>), 1, "")                 \
    F(CHEQUEMEMO, (STRING<30>), 1, "")                 \
    F(PAY, (STRING<3>), 1, "")                         \
    F(EMPSTATUS, (STRING<18>), 1, "")                  \
    F(DOB, (LONG), 1, "")                              \
    F(STARTED, (LONG), 1, "")                          \
    F(CASUALDATE, (LONG), 1, "")                       \
    F(PARTTIMEDATE, (LONG), 1, "")                     \
    F(PERMDATE, (LONG), 1, "")                         \
    F(TAXFILENO, (STRING<14>), 1, "")                  \
    F(TAXRATEIDENTIFIER, (SHORT), 1, "")               \
    F(VOLENTARYTAXAMOUNT, (DECIMAL<6, 2>), 1, "")      \
    F(PAYPERIOD, (STRING<11>), 1, "")                  \
    F(TOTALDEDUCTIONS, (DECIMAL<5, 2>), 1, "")         \
    F(TOTALALLOWANCES, (DECIMAL<5, 2>), 1, "")         \
    F(LEAVEDISPLAY, (STRING<20>), 1, "")               \
    F(ANNUALLEAVELOADING, (DECIMAL<3, 2>), 1, "")      \
    F(TOTALHOURS, (DECIMAL<3, 2>), 1, "")              \
    F(NORMALHOURS, (DECIMAL<3, 2>), 1, "")             \
    F(LASTPAID, (LONG), 1, "")                         \
    F(DATESTARTED, (LONG), 1, "")                      \
    F(TERMDATE, (LONG), 1, "")                         \
    F(INSNAME, (STRING<30>), 1, "")                    \
    F(INSSTREET1, (STRING<30>), 1, "")                 \
    F(INSSTREET2, (STRING<30>), 1, "")                 \
    F(INSSTREET3, (STRING<30>), 1, "")                 \
    F(INSPHONE, (STRING<20>), 1, "")                   \
    F(INSFAX, (STRING<20>), 1, "")                     \
    F(INJURY, (STRING<30>), 1, "")                     \
    F(INJURYDATE, (LONG), 1, "")                       \
    F(COMPENSATIONPAID, (DECIMAL<5, 2>), 1, "")        \
    F(COMPENSATIONRECEIVED, (DECIMAL<5, 2>), 1, "")    \
    F(LEAVELASTPAID, (LONG), 1, "")                    \
    F(NEXTOFKIN, (STRING<30>), 1, "")                  \
    F(NEXTOFKINADDR, (STRING<60>), 1, "")              \
    F(NEXTOFKINPHONE, (STRING<17>), 1, "")             \
    F(RELATIONSHIP, (STRING<30>), 1, "")               \
    F(YTDSUPER, (DECIMAL<7, 2>), 1, "")                \
    F(YTDCOMMISSION, (DECIMAL<7, 2>), 1, "")           \
    F(YTDSUNDRIES, (DECIMAL<7, 2>), 1, "")             \
    F(YTDDEDUCTION, (DECIMAL<7, 2>), 1, "")            \
    F(YTDALLOWANCE, (DECIMAL<7, 2>), 1, "")            \
    F(YTDGROSS, (DECIMAL<7, 2>), 1, "")                \
    F(YTDTAX, (DECIMAL<7, 2>), 1, "")                  \
    F(YTDNET, (DECIMAL<7, 2>), 1, "")                  \
    F(MTDSUPER, (DECIMAL<6, 2>), 1, "")                \
    F(PICTUREFILE, (STRING<145>), 1, "")               \
    F(EXTRAITEM, (STRING<20>), 5, "")                  \
    F(EXTRAVAL, (DECIMAL<6, 2>), 5, "")                \
    F(NORMALRATE, (REAL), 1, "")                       \
    F(POSITION, (STRING<30>), 1, "")                   \
    F(REPORTSTO, (STRING<30>), 1, "")

// The second run covers pay type, award, insurer address, phone, tax-status and payment-summary
// settings. CUSTOMFIELDS is a ten-element array of 255-character strings, and LABOURHIRE is the
// BYTE flag described at the top. Adding, removing or reordering an entry here shifts every later
// field in any record built from this run.
#define KVT_EMPLOYEE_FIELDS_2(F)                  \
    F(SHIFTS, (REAL), 1, "")                      \
    F(EXPAYROLLTAX, (BYTE), 1, "")                \
    F(OVERTIMEACCRUELEAVE, (BYTE), 1, "")         \
    F(PAYTYPE, (STRING<20>), 1, "")               \
    F(OTHERNAME, (STRING<30>), 1, "")             \
    F(TITLE, (STRING<4>), 1, "")                  \
    F(GENDER, (STRING<6>), 1, "")                 \
    F(AWARD, (STRING<30>), 1, "")                 \
    F(COSTCENTRE, (STRING<30>), 1, "")            \
    F(INSTOWN, (STRING<20>), 1, "")               \
    F(INSSTATE, (STRING<3>), 1, "")               \
    F(INSPC, (SHORT), 1, "")                      \
    F(PHSTD, (STRING<6>), 1, "")                  \
    F(WORKSTD, (STRING<6>), 1, "")                \
    F(WORKPH, (STRING<25>), 1, "")                \
    F(LASTSALARYCHANGE, (LONG), 1, "")            \
    F(ABNNO, (STRING<60>), 1, "")                 \
    F(HECSEMPLOYEE, (BYTE), 1, "")                \
    F(LABOURHIRE, (BYTE), 1, "")                  \
    F(CDEP, (BYTE), 1, "")                        \
    F(CUSTOMFIELDS, (STRING<255>), 10, "")        \
    F(SFSSREPAYMENT, (BYTE), 1, "")               \
    F(PAYMENTSUMMARYTYPE, (STRING<60>), 1, "")    \
    F(ATTRIBUTEDINCOME, (BYTE), 1, "")            \
    F(TFNDATE, (LONG), 1, "")                     \
    F(TFNYESNO, (LONG), 1, "")

// The third run holds ID_OTHER and the two DESTINATION strings. In the employee record it sits
// between EMAILADDRESS and the tail that starts at INDUSTRIALAGREEMENT.
#define KVT_EMPLOYEE_FIELDS_3(F)                      \
    F(ID_OTHER, (LONG), 1, "")                        \
    F(DESTINATION_PAYSLIP, (STRING<20>), 1, "")       \
    F(DESTINATION_PAYSUMMARY, (STRING<20>), 1, "")

// NO is written before the first run rather than inside it, so a record built from the runs alone
// gets no NO field from them. The LP_ fields and WORKINGHOLIDAY close the list, so a field
// appended after them leaves the position of every earlier field unchanged.
#define KVT_FIELDS_Employee(F)                     \
    F(NO, (LONG), 1, "")                           \
    KVT_EMPLOYEE_FIELDS_1(F)                       \
    F(MOBILEPHONENO, (STRING<30>), 1, "")          \
    KVT_EMPLOYEE_FIELDS_2(F)                       \
    F(EMAILADDRESS, (STRING<99>), 1, "")           \
    KVT_EMPLOYEE_FIELDS_3(F)                       \
    F(INDUSTRIALAGREEMENT, (STRING<30>), 1, "")    \
    F(LP_HOURSWORKED, (LONG), 1, "")               \
    F(LP_SPARELONG, (LONG), 1, "")                 \
    F(LP_SPARESTRING, (STRING<30>), 1, "")         \
    F(WORKINGHOLIDAY, (BYTE), 1, "")
// BY_NO is the only key in these records flagged both primary and optional, and the only one whose
// fourth argument is true. BY_DEPT and BY_PAYMENTSUMMARY add NO after their main field, so
// employees of one department or one payment-summary type come out in number order. BY_SURNAME has
// no such second component. BY_TFN, on TAXFILENO, allows duplicates and is optional.
#define KVT_KEYS_Employee(K)                                                                              \
    K(BY_NO, "Employees By Number", kPrimary | kOptional, true, (ASC(NO)))                                \
    K(BY_SURNAME, "Employee by Surname", kDuplicates, false, (ASC(SURNAME)))                              \
    K(BY_TFN, "EMP:By_TFN", kDuplicates | kOptional, false, (ASC(TAXFILENO)))                             \
    K(BY_DEPT, "EMP:By_Dept", kDuplicates | kOptional, false, (ASC(DEPARTMENT), ASC(NO)))                 \
    K(BY_PAYMENTSUMMARY, "EMP:By_PaymentSummary", kDuplicates, false, (ASC(PAYMENTSUMMARYTYPE), ASC(NO))) \
    K(BY_SORTBY, "EMP:By_SortBy", kDuplicates, false, ())

// decl_Employee returns the one FileDecl built in Employee.cpp, so every caller shares the same
// declaration object.
KVT_RECORD(EmployeeRecord, KVT_FIELDS_Employee, KVT_KEYS_Employee)

const FileDecl& decl_Employee();

} // namespace kvt
