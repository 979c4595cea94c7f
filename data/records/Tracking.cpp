/*
 * Declares the cost-tracking job TopSpeed file, shared across threads, with its name from
 * TrackingFileName.
 */
#include "data/records/Tracking.h"
#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(TrackingRecord, KVT_FIELDS_Tracking, KVT_KEYS_Tracking)

const FileDecl& decl_Tracking()
{
    static const FileDecl d{"Tracking", "TRA", Driver::TopSpeed, /*perThread*/ false,
                            &TrackingRecord::layout(), /*memos*/ {}, &TrackingFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
