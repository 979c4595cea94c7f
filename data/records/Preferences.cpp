/*
 * Builds the settings declaration once as a function-local static. It is the only declaration here
 * that registers a memo, TEXTUREFILE.
 */
#include "data/records/Preferences.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(PreferencesRecord, KVT_FIELDS_Preferences, KVT_KEYS_Preferences)

const FileDecl& decl_Preferences()
{
    static const FileDecl d{"Preferences", "DEF", Driver::TopSpeed, /*perThread*/ false,
                            &PreferencesRecord::layout(), /*memos*/ {MemoDecl{"TEXTUREFILE", 0, ""}},
                            &PreferencesFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
