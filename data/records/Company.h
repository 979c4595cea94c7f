/*
 * Lists the fields and keys of company records: names, street and contact details, bank and
 * insurer details, and identifying numbers. As in the other record headers, KVT_RECORD here and
 * KVT_RECORD_LAYOUT in the source file expand the same two macro lists, so a field added to
 * KVT_FIELDS_Company reaches both.
 */
#pragma once
// One record per company, in a separate file of the data folder.
#include "platform/engine/Declaration.h"

namespace kvt {

// Bank details span several fields of mixed types: BANKNAME is three characters, BSB is seven,
// ACCOUNTNO is a DECIMAL<5, 0> and BANKACCOUNTNO is a thirty-character string.
#define KVT_FIELDS_Company(F)                   \
    F(NAME, (STRING<76>), 1, "")                \
    F(TRADINGNAME, (STRING<76>), 1, "")         \
    F(STREET1, (STRING<38>), 1, "")             \
    F(STREET2, (STRING<38>), 1, "")             \
    F(STREET3, (STRING<38>), 1, "")             \
    F(CITY, (STRING<20>), 1, "")                \
    F(STATE, (STRING<3>), 1, "")                \
    F(PC, (SHORT), 1, "")                       \
    F(QIFFILE, (STRING<145>), 1, "")            \
    F(DORVEXDESCRIPTION, (STRING<30>), 1, "")   \
    F(PHONENO, (STRING<20>), 1, "")             \
    F(FAXNO, (STRING<20>), 1, "")               \
    F(DEFAULT, (BYTE), 1, "")                   \
    F(GROUPNO, (STRING<20>), 1, "")             \
    F(ACNNO, (STRING<20>), 1, "")               \
    F(BANKNAME, (STRING<3>), 1, "")             \
    F(BANKBRANCH, (STRING<20>), 1, "")          \
    F(BSB, (STRING<7>), 1, "")                  \
    F(ACCOUNTNO, (DECIMAL<5, 0>), 1, "")        \
    F(APCA, (DECIMAL<4, 0>), 1, "")             \
    F(INSNAME, (STRING<30>), 1, "")             \
    F(INSSTREET1, (STRING<30>), 1, "")          \
    F(INSSTREET2, (STRING<30>), 1, "")          \
    F(INSSTREET3, (STRING<30>), 1, "")          \
    F(INSPHONE, (STRING<20>), 1, "")            \
    F(INSFAX, (STRING<20>), 1, "")              \
    F(BANKACCOUNTNO, (STRING<30>), 1, "")       \
    F(SUPERFUNDACCOUNTXXX, (STRING<20>), 1, "") \
    F(ABNNO, (STRING<60>), 1, "")               \
    F(CONTACTFIRSTNAME, (STRING<30>), 1, "")    \
    F(CONTACTSURNAME, (STRING<30>), 1, "")      \
    F(ACCOUNTNAME, (STRING<55>), 1, "")         \
    F(SPARESTRING1, (STRING<55>), 1, "")        \
    F(SPARELONG, (LONG), 1, "")
// BY_NAME is kOptional without kDuplicates, and BY_QIFFILE passes no flags at all (0u). Only
// BY_APCA and BY_SORTBY carry kDuplicates, and BY_SORTBY lists no components.
#define KVT_KEYS_Company(K)                                    \
    K(BY_NAME, "COM:By_Name", kOptional, false, (ASC(NAME)))   \
    K(BY_QIFFILE, "COM:By_QifFile", 0u, false, (ASC(QIFFILE))) \
    K(BY_APCA, "COM:By_Apca", kDuplicates, false, (ASC(APCA))) \
    K(BY_SORTBY, "COM:By_SortBy", kDuplicates, false, ())

KVT_RECORD(CompanyRecord, KVT_FIELDS_Company, KVT_KEYS_Company)

const FileDecl& decl_Company();

} // namespace kvt
