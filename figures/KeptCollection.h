#pragma once
// What the last collection of a pay run's payees read, kept beside the queues it filled, so that
// a later collection of the same pays (the year-end builds the run the STP window showed when it
// opened) and the year-end's payee figures find them in the queues instead of reading the year's
// pays again. The queues stand as the collection left them for as long as the company file and
// the queues have not changed since: the company file's change mark and every collection
// queue's change count say so.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "data/Queues.h"
#include "platform/decimal/Decimal.h"
#include "platform/engine/Database.h"

namespace kvt {

// A pay's two dates: PAY:DATE and PAY:DATEPAID.
using PayDates = std::pair<std::int32_t, std::int32_t>;

// What a run of one employee's pays, read in key order, leaves on the payee's QPayees row. Runs
// read apart (the pays before a period, in it and after it) are joined in that order into what
// one walk over all of them leaves.
struct PayRowFacts {
    bool anyPay = false;
    std::int32_t lastTransaction = 0;
    Decimal etpBoth, etpTaxable;                 // both components and the taxable one
    std::optional<std::string> terminationType;  // set by a pay on the termination date
    std::optional<std::string> etpCode;          // set by a pay with a termination reason
    std::vector<PayDates> dates;                 // every pay's, in order

    // Notes the pay in the Pays record buffer; `termDate` is the employee's termination date,
    // `code` the pay's ETP code (EtpCodeFor).
    void notePay(std::int32_t termDate, const std::string& code);
    // This run followed by `later`.
    void append(const PayRowFacts& later);
    // The QPayees buffer's pay fields as a walk over these pays leaves them on a fresh row:
    // TRANSACTION, ETPBOTH, ETPTAXABLE, TERMINATIONTYPE, CODE_ETP, and PAYDATE and DATEPAID
    // from the last pay dated or paid on `runDate`.
    void writeTo(std::int32_t runDate) const;
};

class KeptCollection {
public:
    // What a collection read: the payees of run `runNo` (0 for the year-end's own collection),
    // their lines and pays from `from` to `to`, their fringe benefits of the years ending in
    // `fbtFrom` to `fbtTo`, for report `report`.
    struct Scope {
        std::int32_t runNo = 0;
        std::int32_t from = 0, to = 0;
        std::int32_t fbtFrom = 0, fbtTo = 0;
        std::string report;
        bool operator==(const Scope&) const = default;
    };

    struct Employee {
        std::int32_t no = 0;
        std::size_t row = 0;  // 1-based, in QEmployees and in the kept QPayees rows
        PayRowFacts facts;    // without the pay dates, which are kept apart
        std::size_t firstDate = 0, dateCount = 0;
    };

    // The one the collection keeps; the queues are process-wide and so is it.
    static KeptCollection& instance();

    void forget();
    // A new collection begins: what was kept goes.
    void begin(const Scope& scope);
    // The employee the collection has just added to QEmployees and QPayees (the buffers hold
    // the rows added), with what its pays left.
    void addEmployee(PayRowFacts facts);
    // A message the collection showed.
    void addMessage(std::string text, std::string caption) { messages_.emplace_back(std::move(text), std::move(caption)); }
    // The collection is over and every row stands in the queues; `company` is where the company
    // file stands now. Without `complete` (a fault stopped it) nothing is kept.
    void finish(const ChangeMark& company, bool complete);

    // Whether the queues still hold what a collection of `scope` reads: nothing changed in the
    // company file (`company` is where it stands now) nor in the queues since it was kept.
    bool holds(const Scope& scope, const ChangeMark& company) const;
    // Tells one collection from every other: it grows with each collection begun.
    std::uint64_t generation() const { return generation_; }
    // Whether the queues still hold some collection's lines and pays from `from` to `to` and its
    // fringe benefits of `fbtFrom` to `fbtTo`, whatever run it was.
    bool holdsPeriod(std::int32_t from, std::int32_t to, std::int32_t fbtFrom, std::int32_t fbtTo,
                     const std::string& report, const ChangeMark& company) const;
    // The collection again, its rows still in the queues: its QPayees rows added again, the pay
    // dates taken for `runDate`, and its messages shown again.
    void restore(std::int32_t runDate);

    // The employee's kept rows, or nullptr.
    const Employee* find(std::int32_t no) const;
    // Its QEmployees row, which the queue itself holds while holds() or holdsPeriod() says so.
    QEmployeesRow employeeRow(const Employee& e) const { return QEmployees.row(e.row); }
    // Its QPayees row as the collection added it, and what its pays left there.
    QPayeesRow payeeRow(const Employee& e) const { return payees_.row(e.row); }
    PayRowFacts factsOf(const Employee& e) const;

    // A queue the collection filled was sorted since, which keeps its rows as they are:
    // `before` was its change count before the sort.
    void reordered(const void* queue, std::uint64_t before);

private:
    static constexpr std::size_t kQueues = 14;
    std::array<std::uint64_t, kQueues> queueChanges() const;
    bool unchanged(const ChangeMark& company) const;

    bool kept_ = false;
    std::uint64_t generation_ = 0;
    Scope scope_;
    ChangeMark company_;
    std::array<std::uint64_t, kQueues> changes_{};
    Queue<QPayeesRow> payees_;
    std::vector<Employee> byRow_;
    std::vector<PayDates> dates_;  // of every employee, one after another
    std::unordered_map<std::int32_t, std::size_t> index_;  // employee number -> position in byRow_
    std::vector<std::pair<std::string, std::string>> messages_;  // text, caption
};

} // namespace kvt
