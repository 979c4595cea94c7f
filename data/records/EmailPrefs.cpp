/*
 * Builds the single shared FileDecl for e-mail templates with the EPREF prefix; it is the only
 * declaration here marked perThread.
 */
#include "data/records/EmailPrefs.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(EmailPrefsRecord, KVT_FIELDS_EmailPrefs, KVT_KEYS_EmailPrefs)

const FileDecl& decl_EmailPrefs()
{
    static const FileDecl d{"EmailPrefs", "EPREF", Driver::TopSpeed, /*perThread*/ true,
                            &EmailPrefsRecord::layout(), /*memos*/ {},
                            &EmailPrefsFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
