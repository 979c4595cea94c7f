/*
 * Builds the report-layout declaration once, per thread, on the Dat driver at a fixed relative
 * path, passing false where the TopSpeed tables pass true.
 */
#include "data/records/Reports.h"

namespace kvt {

KVT_RECORD_LAYOUT(ReportsRecord, KVT_FIELDS_Reports, KVT_KEYS_Reports)

const FileDecl& decl_Reports()
{
    static const FileDecl d{"Reports", "RE3", Driver::Dat, /*perThread*/ true,
                            &ReportsRecord::layout(), /*memos*/ {}, nullptr, "..\\data\\Reports.dat", false};
    return d;
}

} // namespace kvt
