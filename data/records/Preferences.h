/*
 * Declares the settings record, expanded by KVT_RECORD into PreferencesRecord, and
 * decl_Preferences, which returns its declaration. The fields run from payroll-tax and super
 * thresholds through the account strings, ACCOUNT to ACCOUNTSRECEIVABLE. Display, wizard, backup,
 * payslip and leave options follow, then the COMPANY employer and insurer details and GST tax
 * codes. The list ends in spare fields of each basic type. Several fields are declared with a
 * third argument above 1 and hold parallel sets rather than single values.
 */
#pragma once
// The program settings of a company: one record, no keys. The employer details that
// reports and the payload print are the DEF:COMPANY* fields here, not the Company file.
// DEF:DISABLEWIZZARDS: 1 once the pay dates of the company have been switched to the date paid.
// DEF:VESKOFILE: holds the employer e-mail address, despite its name.
#include "platform/engine/Declaration.h"

namespace kvt {

// Fields with matching third arguments form parallel sets: PAYROLLTAXOVER with
// PAYROLLTAXPERCENTAGE (3 each); START_LEAVE_AFTER with START_LEAVE_PERIOD and ACCRUE_LEAVE (4
// each); and ACCOUNTNO (STRING<7>) with ACCOUNTNAME (STRING<255>), 35 each. WIZARDOPTIONS holds 50
// bytes and CUSTOMEMPHEADINGS 10 strings. VERSION is text while DCT_VERSION is a SHORT. Among the
// COMPANY fields only COMPANYPC (LONG) and COMPANYAPCA (DECIMAL<4, 0>) are not strings. The SPARE
// fields, three each of BYTE, LONG, DECIMAL<4, 2> and STRING<20>, come last.
#define KVT_FIELDS_Preferences(F)                      \
    F(VERSION, (STRING<20>), 1, "")                    \
    F(PAYROLLTAXOVER, (DECIMAL<6, 2>), 3, "")          \
    F(PAYROLLTAXPERCENTAGE, (DECIMAL<3, 2>), 3, "")    \
    F(SUPEROVER, (DECIMAL<5, 2>), 1, "")               \
    F(COMMISSIONPERIOD, (STRING<12>), 1, "")           \
    F(DISABLEWIZZARDS, (BYTE), 1, "")                  \
    F(PAY_SLIPS, (STRING<20>), 1, "")                  \
    F(ROUNDING, (STRING<4>), 1, "")                    \
    F(ROUNDINGAMOUNT, (STRING<20>), 1, "")             \
    F(BALANCE_REC, (SHORT), 1, "")                     \
    F(NET_REC, (BYTE), 1, "")                          \
    F(CREDIT_REC, (BYTE), 1, "")                       \
    F(DEBIT_REC, (BYTE), 1, "")                        \
    F(DCT_VERSION, (SHORT), 1, "")                     \
    F(ACCOUNT, (STRING<60>), 1, "")                    \
    F(LIABILITY, (STRING<60>), 1, "")                  \
    F(EXPENSES, (STRING<60>), 1, "")                   \
    F(DEDUCTIONS, (STRING<60>), 1, "")                 \
    F(TAX, (STRING<60>), 1, "")                        \
    F(SUPER, (STRING<60>), 1, "")                      \
    F(GROSS, (STRING<60>), 1, "")                      \
    F(NET, (STRING<60>), 1, "")                        \
    F(WORKCOVER, (STRING<60>), 1, "")                  \
    F(INCOMES, (STRING<60>), 1, "")                    \
    F(ACCOUNTSRECEIVABLE, (STRING<60>), 1, "")         \
    F(LEAVEDISPLAY, (STRING<20>), 1, "")               \
    F(FONTSIZE, (SHORT), 1, "")                        \
    F(TEXTURES, (BYTE), 1, "")                         \
    F(TEXTUREFILENAME, (STRING<145>), 1, "")           \
    F(WIZARDFILENAME, (STRING<145>), 1, "")            \
    F(WIZARDOPTIONS, (BYTE), 50, "")                   \
    F(SYSTEMTYPE, (STRING<20>), 1, "")                 \
    F(TIPTOGGLE, (BYTE), 1, "")                        \
    F(BACKUP_DRIVE, (STRING<1>), 1, "")                \
    F(BACKUP_NAME, (STRING<145>), 1, "")               \
    F(MNEMONIC, (LONG), 1, "")                         \
    F(CONTACT_NAME, (STRING<30>), 1, "")               \
    F(SUPER_THRESHOLDS, (BYTE), 3, "")                 \
    F(START_LEAVE_AFTER, (DECIMAL<4, 2>), 4, "")       \
    F(START_LEAVE_PERIOD, (STRING<20>), 4, "")         \
    F(ACCRUE_LEAVE, (STRING<20>), 4, "")               \
    F(DEFAULT_PAPER, (STRING<20>), 1, "")              \
    F(ADVANCEDREPORTEDITING, (BYTE), 1, "")            \
    F(PAYSLIPS, (BYTE), 3, "")                         \
    F(PAYSLIPMESSAGE, (STRING<60>), 1, "")             \
    F(GROUPCERTIFICATES, (BYTE), 2, "")                \
    F(EMPDUPE, (STRING<145>), 1, "")                   \
    F(NAVIGATOR, (BYTE), 1, "")                        \
    F(SUPEREXP, (STRING<60>), 1, "")                   \
    F(WORKCOVEREXP, (STRING<60>), 1, "")               \
    F(ACCOUNTNO, (STRING<7>), 35, "")                  \
    F(NETCHEQUE, (STRING<60>), 1, "")                  \
    F(NETBANK, (STRING<60>), 1, "")                    \
    F(EMPLOYERSUPERPERS, (REAL), 1, "")                \
    F(DORVEXFILE, (STRING<240>), 1, "")                \
    F(COMPANYNAME, (STRING<76>), 1, "")                \
    F(COMPANYSTREET1, (STRING<38>), 1, "")             \
    F(COMPANYSTREET2, (STRING<38>), 1, "")             \
    F(COMPANYTOWN, (STRING<20>), 1, "")                \
    F(COMPANYSTATE, (STRING<3>), 1, "")                \
    F(COMPANYPC, (LONG), 1, "")                        \
    F(COMPANYACN, (STRING<20>), 1, "")                 \
    F(COMPANYABNNO, (STRING<60>), 1, "")               \
    F(COMPANYPHONE, (STRING<20>), 1, "")               \
    F(COMPANYFAX, (STRING<20>), 1, "")                 \
    F(COMPANYGROUPNO, (STRING<20>), 1, "")             \
    F(COMPANYBSB, (STRING<20>), 1, "")                 \
    F(COMPANYACCOUNT, (STRING<20>), 1, "")             \
    F(COMPANYTRADING, (STRING<76>), 1, "")             \
    F(COMPANYBANKNAME, (STRING<3>), 1, "")             \
    F(COMPANYBRANCH, (STRING<20>), 1, "")              \
    F(COMPANYAPCA, (DECIMAL<4, 0>), 1, "")             \
    F(COMPANYINSNAME, (STRING<30>), 1, "")             \
    F(COMPANYINSSTREET1, (STRING<30>), 1, "")          \
    F(COMPANYINSSTREET2, (STRING<30>), 1, "")          \
    F(COMPANYINSSTREET3, (STRING<30>), 1, "")          \
    F(COMPANYINSPHONE, (STRING<20>), 1, "")            \
    F(COMPANYINSFAX, (STRING<20>), 1, "")              \
    F(ACCOUNTNAME, (STRING<255>), 35, "")              \
    F(FBTTAXRATE, (REAL), 1, "")                       \
    F(GSTINPUTTAXCODE, (STRING<30>), 1, "")            \
    F(GSTFREETAXCODE, (STRING<30>), 1, "")             \
    F(GSTTAXABLESUPPLIERSTAXCODE, (STRING<30>), 1, "") \
    F(USEGST, (BYTE), 1, "")                           \
    F(GSTNOABNNOTAXCODE, (STRING<30>), 1, "")          \
    F(CUSTOMEMPHEADINGS, (STRING<30>), 10, "")         \
    F(GSTONWORKCOVER, (REAL), 1, "")                   \
    F(BRANTEKFILE, (STRING<255>), 1, "")               \
    F(VESKOFILE, (STRING<255>), 1, "")                 \
    F(TREEVIEW, (BYTE), 1, "")                         \
    F(EDITPAYS, (STRING<3>), 1, "")                    \
    F(PAYROLLTAXONWORKCOVER, (BYTE), 1, "")            \
    F(PAYROLLTAXONSUPER, (BYTE), 1, "")                \
    F(PAYSLIPSTYLE, (STRING<20>), 1, "")               \
    F(BRANCHNO, (STRING<20>), 1, "")                   \
    F(COLOURPARENTSUBLEAVE, (LONG), 1, "")             \
    F(COLOURCHILDSUBLEAVE, (LONG), 1, "")              \
    F(SUPERLINKCONT, (BYTE), 1, "")                    \
    F(PAIDPARENTALLEAVE_VALUE, (DECIMAL<4, 2>), 1, "") \
    F(SPAREBYTE1, (BYTE), 1, "")                       \
    F(SPAREBYTE2, (BYTE), 1, "")                       \
    F(SPAREBYTE3, (BYTE), 1, "")                       \
    F(SPARELONG1, (LONG), 1, "")                       \
    F(SPARELONG2, (LONG), 1, "")                       \
    F(SPARELONG3, (LONG), 1, "")                       \
    F(SPAREDECIMAL1, (DECIMAL<4, 2>), 1, "")           \
    F(SPAREDECIMAL2, (DECIMAL<4, 2>), 1, "")           \
    F(SPAREDECIMAL3, (DECIMAL<4, 2>), 1, "")           \
    F(SPARESTRING1, (STRING<20>), 1, "")               \
    F(SPARESTRING2, (STRING<20>), 1, "")               \
    F(SPARESTRING3, (STRING<20>), 1, "")
// The key macro is defined but expands to nothing. The table can then be passed to KVT_RECORD and
// KVT_RECORD_LAYOUT like every keyed table while declaring no key.
#define KVT_KEYS_Preferences(K)

// PreferencesRecord comes from the same KVT_RECORD expansion as the keyed tables, with an empty
// key list. decl_Preferences, defined in the matching source file, returns its one shared
// declaration.
KVT_RECORD(PreferencesRecord, KVT_FIELDS_Preferences, KVT_KEYS_Preferences)

const FileDecl& decl_Preferences();

} // namespace kvt
