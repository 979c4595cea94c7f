#pragma once
// The nineteen process-wide pay-figure queues. Each object is its row buffer
// (`QPayees.NO`, `QD.NAMES`) and offers add/get/find/put/remove/sort/records/free/clear
// (QueuesStore.h). They are used on the main thread only and hold no lock.
#include "data/QueuesRows.h"
#include "data/QueuesStore.h"

namespace kvt {

#define KVT_DECLARE_QUEUE(Name) extern Queue<Name##Row> Name;
KVT_QUEUES(KVT_DECLARE_QUEUE)
#undef KVT_DECLARE_QUEUE

// The `QD` buffer made from the `QPayees` buffer field by field, matched by name and converted
// to the type and width of each `QD` field. `QD` fields without a namesake keep their values.
void copyPayeeToDisplay();

// Empties every queue and clears every buffer (program start-up in tests).
void FreeAllQueues();

} // namespace kvt
