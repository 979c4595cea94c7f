/*
 * Declares the report-layout record, expanded by KVT_RECORD into ReportsRecord, with one key by
 * name and one by default report number. Each record describes one report. Page, printer, output,
 * sorting and totalling settings come first, then per-field settings held as parallel sets sized
 * by the third argument.
 */
#pragma once
// Report layout definitions of the old single-table format. Declared so the layout is
// known; nothing opens it, and it is never created here.
#include "platform/engine/Declaration.h"

namespace kvt {

// Most FIELD* entries share a third argument of 50, so each index across them describes one report
// field. FIELDEXTRAITEM and FIELDEXTRAVAL have 100 each, twice 50. FIELDEXTRAOPTIONS has 300, six
// times 50. TOTALON, a DECIMAL<1, 0>, has 150, three times 50. Report-wide sets are smaller:
// EXTRAITEM and EXTRAVAL with 5, EXTRAOPTIONS with 10, SORTFIELD and AUTOTOTALS with 2, and
// STATUSFIELD with 3. Changing one count of a set without the others breaks its alignment by
// index.
#define KVT_FIELDS_Reports(F)                    \
    F(NAME, (STRING<30>), 1, "")                 \
    F(PRINTERNAME, (STRING<40>), 1, "")          \
    F(DEFAULT_REPORTNO, (SHORT), 1, "")          \
    F(PAPERSIZE, (STRING<30>), 1, "")            \
    F(RECORDSPERPAGE, (STRING<20>), 1, "")       \
    F(RECORDSPACING, (DECIMAL<3, 2>), 1, "")     \
    F(FILENAME, (STRING<145>), 1, "")            \
    F(TOOLBAR, (BYTE), 1, "")                    \
    F(OUTPUT, (STRING<7>), 1, "")                \
    F(ORIENTATION, (STRING<20>), 1, "")          \
    F(SEPARATOR, (STRING<12>), 1, "")            \
    F(TERMINATOR, (STRING<12>), 1, "")           \
    F(SORTFIELD, (STRING<40>), 2, "")            \
    F(FILTERREPORT, (STRING<240>), 1, "")        \
    F(REPORTCYCLE, (STRING<30>), 1, "")          \
    F(SEPERATETOTALS, (BYTE), 1, "")             \
    F(TOTALSONLY, (BYTE), 1, "")                 \
    F(AUTOTOTALS, (BYTE), 2, "")                 \
    F(RESETSUBTOTAL, (STRING<30>), 1, "")        \
    F(PAGING, (STRING<30>), 1, "")               \
    F(EMPSTATUS, (STRING<20>), 1, "")            \
    F(STATUSFIELD, (STRING<40>), 3, "")          \
    F(AUTOHEADINGS, (BYTE), 1, "")               \
    F(SCALEX, (REAL), 1, "")                     \
    F(SCALEY, (REAL), 1, "")                     \
    F(REPORTX, (REAL), 1, "")                    \
    F(REPORTY, (REAL), 1, "")                    \
    F(EXTRAITEM, (STRING<20>), 5, "")            \
    F(EXTRAVAL, (REAL), 5, "")                   \
    F(EXTRAOPTIONS, (BYTE), 10, "")              \
    F(FIELDNAME, (STRING<50>), 50, "")           \
    F(FIELDACTUALNAME, (STRING<40>), 50, "")     \
    F(FIELDOPTIONS, (STRING<140>), 50, "")       \
    F(FIELDJUSTIFICATION, (STRING<20>), 50, "")  \
    F(FIELDADDHEADING, (BYTE), 50, "")           \
    F(FIELDHEADINGFILTER, (STRING<255>), 50, "") \
    F(FIELDHEADINGTRUE, (STRING<50>), 50, "")    \
    F(FIELDHEADINGFALSE, (STRING<50>), 50, "")   \
    F(FIELDFILTER, (STRING<240>), 50, "")        \
    F(FIELDCALCULATION, (STRING<240>), 50, "")   \
    F(FIELDNO, (SHORT), 50, "")                  \
    F(TOTALON, (DECIMAL<1, 0>), 150, "")         \
    F(FIELDX, (REAL), 50, "")                    \
    F(FIELDY, (REAL), 50, "")                    \
    F(FIELDHEIGHT, (REAL), 50, "")               \
    F(FIELDWIDTH, (REAL), 50, "")                \
    F(FIELDCHARACTERS, (SHORT), 50, "")          \
    F(FIELDLINES, (SHORT), 50, "")               \
    F(FIELDFONT, (STRING<20>), 50, "")           \
    F(FIELDFONTSIZE, (SHORT), 50, "")            \
    F(FIELDFONTCOLOR, (LONG), 50, "")            \
    F(FIELDFONTSTYLE, (SHORT), 50, "")           \
    F(FIELDLIST, (BYTE), 50, "")                 \
    F(FIELDNOCENTS, (BYTE), 50, "")              \
    F(FIELDCALCAFTERTOTAL, (BYTE), 50, "")       \
    F(FIELDEXTRAITEM, (STRING<20>), 100, "")     \
    F(FIELDEXTRAVAL, (REAL), 100, "")            \
    F(FIELDEXTRAOPTIONS, (BYTE), 300, "")

// KEYNAME is declared without kDuplicates and KEYNO with it, so several records may share a
// DEFAULT_REPORTNO. Both keys are optional.
#define KVT_KEYS_Reports(K)                                                        \
    K(KEYNAME, "Re3:KEYNAME", kOptional, false, (ASC(NAME)))                       \
    K(KEYNO, "Re3:KEYNO", kDuplicates | kOptional, false, (ASC(DEFAULT_REPORTNO)))

// ReportsRecord gets the same generated record interface as the other tables, with KEYNAME and
// KEYNO as its key identifiers.
KVT_RECORD(ReportsRecord, KVT_FIELDS_Reports, KVT_KEYS_Reports)
const FileDecl& decl_Reports();

} // namespace kvt
