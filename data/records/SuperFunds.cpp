/*
 * Declares the super-fund TopSpeed file, shared across threads, with one NOTES memo sized 8192 and
 * registered as SUP:Notes.
 */
#include "data/records/SuperFunds.h"
#include "data/FileNames.h"

namespace kvt {

KVT_RECORD_LAYOUT(SuperFundsRecord, KVT_FIELDS_SuperFunds, KVT_KEYS_SuperFunds)

const FileDecl& decl_SuperFunds()
{
    // The static is built on the first call, and the same object is returned on every call after
    // it.
    static const FileDecl d{"SuperFunds", "SUP", Driver::TopSpeed, /*perThread*/ false,
                            &SuperFundsRecord::layout(),
                            /*memos*/ {MemoDecl{"NOTES", 8192, "SUP:Notes"}},
                            &SuperFundsFileName, "", true, /*userData*/ true};
    return d;
}

} // namespace kvt
