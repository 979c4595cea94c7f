/*
 * Opens a data file for one procedure only when it is not already open, and closes it at the end
 * only if this use opened it.
 */
#include "figures/FileUse.h"

namespace kvt {

FileUse::FileUse(DataFile& file, bool mayBeAbsent) : file_(file)
{
    if (file_.isOpen()) return;
    int rc = file_.openCreating(OpenMode{OpenAccess::ReadWrite, OpenShare::DenyNone, mayBeAbsent});
    // Only an access-denied failure is retried read-only. Any other failure leaves openedHere_
    // false, so the destructor closes nothing.
    if (rc == kAccessDenied) rc = file_.openCreating(OpenMode{OpenAccess::ReadOnly, OpenShare::DenyNone, mayBeAbsent});
    openedHere_ = rc == kNoError;
}

FileUse::~FileUse()
{
    if (openedHere_ && file_.isOpen()) file_.close();
}

} // namespace kvt
