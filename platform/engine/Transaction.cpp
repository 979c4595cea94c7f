/*
 * Begins a transaction on each distinct database behind the given files, then commits them in that
 * order. A failure at start or at commit rolls back every database still inside a transaction and
 * records the engine error.
 */
#include "platform/engine/Transaction.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/engine/DataFile.h"

namespace kvt {

Transaction::Transaction(std::initializer_list<DataFile*> files)
{
    std::vector<std::shared_ptr<Database>> wanted;
    for (DataFile* f : files) {
        if (!f->isOpen()) {
            error_ = kFileNotOpen;
            setLastEngineError(EngineError{kFileNotOpen, f->name(), 0, {}});
            return;
        }
        // Databases are compared by shared_ptr, so files of one database add it only once.
        if (std::find(wanted.begin(), wanted.end(), f->database()) == wanted.end()) wanted.push_back(f->database());
    }
    for (auto& db : wanted) {
        int rc = db->begin();
        if (rc != SQLITE_OK) {
            error_ = engineCodeFor(rc);
            setLastEngineError(EngineError{error_, db->name(), rc, db->lastMessage()});
            rollback();
            return;
        }
        databases_.push_back(db);
    }
    setLastEngineError(EngineError{});
}

Transaction::~Transaction()
{
    if (active()) rollback();
}

int Transaction::commit()
{
    if (!active()) return error_ ? error_ : kNoError;
    // This is set first, so the destructor never rolls back after commit() has run.
    finished_ = true;
    for (std::size_t i = 0; i < databases_.size(); ++i) {
        int rc = databases_[i]->commit();
        if (rc != SQLITE_OK) {
            error_ = engineCodeFor(rc);
            setLastEngineError(EngineError{error_, databases_[i]->name(), rc, databases_[i]->lastMessage()});
            // Databases before i have already committed and stay committed; only the failing one
            // and those after it are rolled back.
            for (std::size_t j = i; j < databases_.size(); ++j)
                if (databases_[j]->depth() > 0) databases_[j]->rollback();
            return error_;
        }
    }
    setLastEngineError(EngineError{});
    return kNoError;
}

void Transaction::rollback()
{
    for (auto& db : databases_)
        if (db->depth() > 0) db->rollback();
    finished_ = true;
}

} // namespace kvt
