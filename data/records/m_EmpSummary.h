#pragma once
// A payee's summary figures and names for the payload.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_m_EmpSummary(F)                        \
    F(PAYEEID, (LONG), 1, "PAYEEID_EmpSummary")           \
    F(TFN, (STRING<30>), 1, "TFN")                        \
    F(FAMILYNAME, (STRING<30>), 1, "FamilyName")          \
    F(OTHERNAME, (STRING<30>), 1, "OtherName")            \
    F(FIRSTNAME, (STRING<30>), 1, "FirstName")            \
    F(SUMGROSSPAY, (DECIMAL<7, 2>), 1, "SumGrossPay")     \
    F(SUMPAYGAMOUNT, (DECIMAL<7, 2>), 1, "SumPAYGAmount") \
    F(SUMALLOWANCES, (DECIMAL<7, 2>), 1, "SumAllowances") \
    F(SUMDEDUCTIONS, (DECIMAL<7, 2>), 1, "SumDeductions") \
    F(SUMETP, (DECIMAL<7, 2>), 1, "SumETP")               \
    F(SUPER, (DECIMAL<7, 2>), 1, "Super")                 \
    F(RESC, (DECIMAL<7, 2>), 1, "RESC")                   \
    F(FINALEVENT, (STRING<5>), 1, "FinalEvent")

// Used through engine statements only, so the key is registered under no description.
#define KVT_KEYS_m_EmpSummary(K) \
    K(EMPNO_K, "", kOptional, false, (ASC(PAYEEID)))

KVT_RECORD(m_EmpSummaryRecord, KVT_FIELDS_m_EmpSummary, KVT_KEYS_m_EmpSummary)
const FileDecl& decl_m_EmpSummary();

} // namespace kvt
