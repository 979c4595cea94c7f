#pragma once
// A payee's personal details as payload texts: birth date parts, address, contact, the pay
// period and the start and stop dates.
#include "platform/engine/Declaration.h"

namespace kvt {

#define KVT_FIELDS_m_EmpDetail(F)                        \
    F(PAYEEID, (LONG), 1, "PAYEEID_EmpDetail")           \
    F(DAYOFBIRTH, (STRING<2>), 1, "DayOfBirth")          \
    F(MONTHOFBIRTH, (STRING<20>), 1, "MonthOfBirth")     \
    F(YEAROFBIRTH, (STRING<4>), 1, "YearOfBirth")        \
    F(ADDRESSLINE1, (STRING<90>), 1, "AddressLine1")     \
    F(ADDRESSLINE2, (STRING<90>), 1, "AddressLine2")     \
    F(SUBURB, (STRING<30>), 1, "Suburb")                 \
    F(STATE, (STRING<3>), 1, "State")                    \
    F(POSTCODE, (STRING<9>), 1, "Postcode")              \
    F(COUNTRY, (STRING<2>), 1, "Country")                \
    F(EMAIL, (STRING<100>), 1, "Email")                  \
    F(PHONENUMBER, (STRING<30>), 1, "PhoneNumber")       \
    F(PAYPERIODSTART, (STRING<30>), 1, "PayPeriodStart") \
    F(PAYPERIODEND, (STRING<30>), 1, "PayPeriodEnd")     \
    F(PAYEESTARTDATE, (STRING<30>), 1, "PayeeStartDate") \
    F(PAYEESTOPDATE, (STRING<30>), 1, "PayeeStopDate")

// Used through engine statements only, so the key is registered under no description.
#define KVT_KEYS_m_EmpDetail(K) \
    K(EMPNO_K, "", kOptional, false, (ASC(PAYEEID)))

KVT_RECORD(m_EmpDetailRecord, KVT_FIELDS_m_EmpDetail, KVT_KEYS_m_EmpDetail)
const FileDecl& decl_m_EmpDetail();

} // namespace kvt
