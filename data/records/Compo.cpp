/*
 * Builds the single shared FileDecl for the workers compensation lines, tying the TopSpeed driver,
 * the CPO prefix, CompoRecord's layout and CompoFileName together.
 */
#include "data/records/Compo.h"

#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(CompoRecord, KVT_FIELDS_Compo, KVT_KEYS_Compo)

const FileDecl& decl_Compo()
{
    static const FileDecl d{"Compo", "CPO", Driver::TopSpeed, /*perThread*/ false,
                            &CompoRecord::layout(), /*memos*/ {},
                            &CompoFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
