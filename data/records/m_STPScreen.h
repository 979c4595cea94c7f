/*
 * Declares the STP screen row as X-macro lists that expand into a record type. The fields come in
 * three pieces: the long run ending at PAYDATE, then PAYDATEPAID, then four run totals, so another
 * file can reuse the first and last pieces and leave out the middle one. Each F entry gives a
 * name, a type in parentheses, an element count and an external name. The keys come from a macro
 * that takes the description prefix as a parameter, so a twin gets the same PAYEEID primary key
 * and NAME duplicate key under its own prefix. KVT_RECORD expands both lists into
 * m_STPScreenRecord.
 */
#pragma once
// One payee of the STP run or year: the row the STP window lists and the export writes.
#include "platform/engine/Declaration.h"

namespace kvt {

// The year-end twin lacks PAYDATEPAID only, so the list is kept in two runs around it.
#define KVT_FIELDS_m_STPScreen_UPTO_PAYDATE(F)           \
    F(CONTRACTORABN, (STRING<30>), 1, "ContractorABN")   \
    F(NAME, (STRING<250>), 1, "")                        \
    F(TFN, (STRING<15>), 1, "")                          \
    F(INBGROSS, (DECIMAL<7, 2>), 1, "")                  \
    F(CDEP, (DECIMAL<7, 2>), 1, "")                      \
    F(WORKINGHOLIDAYGROSS, (DECIMAL<7, 2>), 1, "")       \
    F(EXEMPTFOREIGN, (DECIMAL<7, 2>), 1, "")             \
    F(PAYG, (DECIMAL<7, 2>), 1, "")                      \
    F(SUPER, (DECIMAL<7, 2>), 1, "")                     \
    F(ALLOWANCES, (DECIMAL<7, 2>), 1, "")                \
    F(DEDUCTIONS, (DECIMAL<7, 2>), 1, "")                \
    F(WORKPLACE, (DECIMAL<7, 2>), 1, "")                 \
    F(RESC, (DECIMAL<7, 2>), 1, "")                      \
    F(FBT, (DECIMAL<7, 2>), 1, "")                       \
    F(LUMPSUMA, (DECIMAL<7, 2>), 1, "")                  \
    F(LUMPSUMB, (DECIMAL<7, 2>), 1, "")                  \
    F(LUMPSUMD, (DECIMAL<7, 2>), 1, "")                  \
    F(LUMPSUME, (DECIMAL<7, 2>), 1, "")                  \
    F(FINALEVENT, (STRING<3>), 1, "")                    \
    F(INCLUDEFLAG, (BYTE), 1, "")                        \
    F(PAYEESTARTDATE, (STRING<30>), 1, "PayeeStartDate") \
    F(PAYEESTOPDATE, (STRING<30>), 1, "PayeeStopDate")   \
    F(PAYEEID, (LONG), 1, "")                            \
    F(ERRORCODE, (BYTE), 1, "")                          \
    F(ETPCODE, (STRING<1>), 1, "")                       \
    F(DATEPAYRUN, (LONG), 1, "")                         \
    F(FBTEXEMPT, (DECIMAL<7, 2>), 1, "")                 \
    F(XYZ, (STRING<30>), 1, "")                          \
    F(ETPBOTH, (DECIMAL<7, 2>), 1, "")                   \
    F(ETPTAXABLE, (DECIMAL<8, 2>), 1, "")                \
    F(PAYDATE, (LONG), 1, "")

// These are floating REAL totals, unlike the DECIMAL amounts above, and they close the row in both
// the screen and its year-end twin.
#define KVT_FIELDS_m_STPScreen_RUN_FIGURES(F)  \
    F(PRUN_GROSS, (REAL), 1, "")               \
    F(PRUN_WORKINGHOLIDAYGROSS, (REAL), 1, "") \
    F(PRUN_EXEMPTFOREIGN, (REAL), 1, "")       \
    F(PRUN_PAYG, (REAL), 1, "")

// The order of F entries here is the order of the row, so PAYDATEPAID sits between PAYDATE and
// PRUN_GROSS.
#define KVT_FIELDS_m_STPScreen(F)          \
    KVT_FIELDS_m_STPScreen_UPTO_PAYDATE(F) \
    F(PAYDATEPAID, (LONG), 1, "")          \
    KVT_FIELDS_m_STPScreen_RUN_FIGURES(F)

// The year-end twin registers the same keys under its own description prefix.
#define KVT_KEYS_m_STPScreen_WITH(K, P)                           \
    K(PRIMARY_K, P ":Primary_K", kPrimary, false, (ASC(PAYEEID))) \
    K(NAME_K, P ":Name_K", kDuplicates, false, (ASC(NAME)))

// Adjacent string literals join, so P ":Primary_K" becomes "mstpS:Primary_K" and the name key
// becomes "mstpS:Name_K".
#define KVT_KEYS_m_STPScreen(K) KVT_KEYS_m_STPScreen_WITH(K, "mstpS")

// The .cpp passes the same two lists to KVT_RECORD_LAYOUT.
KVT_RECORD(m_STPScreenRecord, KVT_FIELDS_m_STPScreen, KVT_KEYS_m_STPScreen)
const FileDecl& decl_m_STPScreen();

} // namespace kvt
