/*
 * Defines the nineteen queues with their row layouts, plus the copy and reset helpers.
 */
#include "data/Queues.h"

#include "platform/engine/FieldAccess.h"

namespace kvt {

#define KVT_DEFINE_QUEUE(Name)                                                        \
    KVT_RECORD_LAYOUT(Name##Row, KVT_FIELDS_##Name, KVT_QUEUE_NO_KEYS)                \
    Queue<Name##Row> Name;
KVT_QUEUES(KVT_DEFINE_QUEUE)
#undef KVT_DEFINE_QUEUE

void copyPayeeToDisplay()
{
    // Both layouts are passed so fields are matched by name, not by position.
    copyRecordByName(QPayeesRow::layout(), &QPayees.buffer(), QDRow::layout(), &QD.buffer());
}

void FreeAllQueues()
{
#define KVT_FREE_QUEUE(Name) Name.free(); Name.clear();
    KVT_QUEUES(KVT_FREE_QUEUE)
#undef KVT_FREE_QUEUE
}

} // namespace kvt
