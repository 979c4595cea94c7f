#pragma once
// A change that touches several records, in one or several files, as one step: every write
// between construction and commit() becomes visible together, and a Transaction that is
// destroyed without commit() undoes them all. Files in the same database share a connection,
// so one transaction covers them all; files in different databases each get one, committed
// one after the other.
//
//   Transaction t({&Employee, &Pays});
//   if (t.errorCode()) return;          // could not start: nothing changed
//   ... put/add/remove ...
//   if (failed) return;                  // rolled back
//   t.commit();
//
// Transactions and batch-write brackets nest; inner ones are savepoints of the outer.
#include <initializer_list>
#include <memory>
#include <vector>

namespace kvt {

class DataFile;
class Database;

class Transaction {
public:
    explicit Transaction(std::initializer_list<DataFile*> files);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // 0 when the transaction started; otherwise the engine error that kept it from starting.
    int errorCode() const { return error_; }
    bool active() const { return !databases_.empty() && !finished_; }
    int commit();
    void rollback();

private:
    std::vector<std::shared_ptr<Database>> databases_;
    int error_ = 0;
    bool finished_ = false;
};

} // namespace kvt
