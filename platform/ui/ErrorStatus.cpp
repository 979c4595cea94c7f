/*
 * Gives each thread its own status, made on first use; reset() empties it.
 */
#include "platform/ui/ErrorStatus.h"

namespace kvt {

ErrorStatus& ErrorStatus::current()
{
    thread_local ErrorStatus status;
    return status;
}

void ErrorStatus::reset()
{
    procedures.clear();
    context = {};
    history.clear();
}

} // namespace kvt
