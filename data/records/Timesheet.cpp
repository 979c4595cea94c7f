/*
 * Declares the timesheet TopSpeed file, shared across threads, with no memos and its name from
 * TimesheetFileName.
 */
#include "data/records/Timesheet.h"
#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(TimesheetRecord, KVT_FIELDS_Timesheet, KVT_KEYS_Timesheet)

const FileDecl& decl_Timesheet()
{
    static const FileDecl d{"Timesheet", "TIM", Driver::TopSpeed, /*perThread*/ false,
                            &TimesheetRecord::layout(), /*memos*/ {}, &TimesheetFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
