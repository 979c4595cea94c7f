/*
 * Keeps a collection's QPayees rows, pay facts and messages beside the queues, so that a later
 * collection of the same scope can replay them. begin drops what was kept and raises the
 * generation. addEmployee runs after each employee's rows are added. finish records the company
 * change mark and each queue's change count. holds and holdsPeriod compare those with the present
 * state before restore adds the QPayees rows again.
 */
#include "figures/KeptCollection.h"

#include "figures/FigureAmounts.h"
#include "platform/ui/UiService.h"

namespace kvt {

// Later pays replace the last transaction, and any termination type or ETP code they set. The ETP
// sums add up and the dates follow in order, so joining the runs before, in and after a period
// matches one walk over all the pays.
void PayRowFacts::append(const PayRowFacts& later)
{
    if (later.anyPay) {
        anyPay = true;
        lastTransaction = later.lastTransaction;
    }
    etpBoth += later.etpBoth;
    etpTaxable += later.etpTaxable;
    if (later.terminationType) terminationType = later.terminationType;
    if (later.etpCode) etpCode = later.etpCode;
    dates.insert(dates.end(), later.dates.begin(), later.dates.end());
}

void PayRowFacts::writeTo(std::int32_t runDate) const
{
    QPayees.PAYDATE = 0;
    QPayees.DATEPAID = 0;
    // Each match overwrites the one before, so the last match wins. With runDate 10, a pay dated
    // 10 and paid 12 gives PAYDATE 12 and DATEPAID 10. A pay dated 8 and paid 10 gives PAYDATE 8
    // and DATEPAID 10.
    for (const auto& [date, datePaid] : dates) {
        if (date == runDate) {
            QPayees.PAYDATE = datePaid;
            QPayees.DATEPAID = date;
        } else if (datePaid == runDate) {
            QPayees.PAYDATE = date;
            QPayees.DATEPAID = datePaid;
        }
    }
    QPayees.TRANSACTION = anyPay ? lastTransaction : 0;
    // The sums are written once the pays are read, and only when there were any.
    QPayees.ETPBOTH = anyPay ? figures::amountText(etpBoth) : std::string();
    QPayees.ETPTAXABLE = anyPay ? figures::amountText(etpTaxable) : std::string();
    QPayees.TERMINATIONTYPE = terminationType.value_or("");
    QPayees.CODE_ETP = etpCode.value_or("");
}

KeptCollection& KeptCollection::instance()
{
    static KeptCollection kept;
    return kept;
}

std::array<std::uint64_t, KeptCollection::kQueues> KeptCollection::queueChanges() const
{
    // The order matters: reordered reads index 10 as QLumpSum's count.
    return {QEmployees.changes(), QPayGross.changes(),    QAllowances.changes(),     QTermPayments.changes(),
            QFbt.changes(),       QTAx.changes(),         Qcdep.changes(),           QOther.changes(),
            QDeductions.changes(), QWorkplace.changes(),  QLumpSum.changes(),        QTerminated.changes(),
            QAllowanceTypes.changes(), QDeductionTypes.changes()};
}

void KeptCollection::forget()
{
    kept_ = false;
    payees_.free();
    byRow_ = {};
    dates_ = {};
    index_ = {};
    messages_ = {};
}

void KeptCollection::begin(const Scope& scope)
{
    forget();
    ++generation_;
    scope_ = scope;
}

void KeptCollection::addEmployee(PayRowFacts facts)
{
    payees_.buffer() = QPayees.buffer();
    payees_.add();
    const std::int32_t no = QPayees.NO;
    // For a repeated employee number, try_emplace keeps the first position.
    index_.try_emplace(no, byRow_.size());
    // After the add, records() is the 1-based number of the row just added. The employee's dates
    // go into the shared dates_ starting at its current size.
    Employee e{no, payees_.records(), {}, dates_.size(), facts.dates.size()};
    dates_.insert(dates_.end(), facts.dates.begin(), facts.dates.end());
    // Emptied so that the kept facts carry no second copy of the dates.
    facts.dates = {};
    e.facts = std::move(facts);
    byRow_.push_back(std::move(e));
}

PayRowFacts KeptCollection::factsOf(const Employee& e) const
{
    PayRowFacts facts = e.facts;
    facts.dates.assign(dates_.begin() + std::ptrdiff_t(e.firstDate), dates_.begin() + std::ptrdiff_t(e.firstDate + e.dateCount));
    return facts;
}

void KeptCollection::finish(const ChangeMark& company, bool complete)
{
    // A mark that could not be told would never match: nothing to keep it for.
    if (!complete || company.connection == 0) {
        forget();
        return;
    }
    kept_ = true;
    company_ = company;
    changes_ = queueChanges();
}

bool KeptCollection::unchanged(const ChangeMark& company) const
{
    return kept_ && company.unchangedSince(company_) && queueChanges() == changes_;
}

bool KeptCollection::holds(const Scope& scope, const ChangeMark& company) const
{
    return unchanged(company) && scope == scope_;
}

bool KeptCollection::holdsPeriod(std::int32_t from, std::int32_t to, std::int32_t fbtFrom, std::int32_t fbtTo,
                                 const std::string& report, const ChangeMark& company) const
{
    return unchanged(company) && scope_.from == from && scope_.to == to && scope_.fbtFrom == fbtFrom &&
           scope_.fbtTo == fbtTo && scope_.report == report;
}

void KeptCollection::restore(std::int32_t runDate)
{
    for (const auto& [text, caption] : messages_) ui().message(text, caption, Icon::Exclamation);
    // Added to QPayees as a collection adds them: the caller empties it first.
    for (const Employee& e : byRow_) {
        // Loads the kept row into the QPayees buffer, then writeTo replaces its pay fields for
        // this runDate before the add.
        payees_.get(e.row);
        QPayees.buffer() = payees_.buffer();
        factsOf(e).writeTo(runDate);
        QPayees.add();
    }
    // The buffers stand on the rows added last, as after the collection.
    if (QEmployees.records() > 0) QEmployees.get(QEmployees.records());
    // The counts after restore become the baseline, so whatever restore did to the queues does not
    // count as a change.
    changes_ = queueChanges();
}

const KeptCollection::Employee* KeptCollection::find(std::int32_t no) const
{
    const auto found = index_.find(no);
    return found == index_.end() ? nullptr : &byRow_[found->second];
}

void KeptCollection::reordered(const void* queue, std::uint64_t before)
{
    // A sort of QLumpSum is accepted only when its count still equals the kept one before the
    // sort. The new count then becomes the kept one, so holds() still passes. A sort of any other
    // queue, or an earlier change to QLumpSum, leaves the mismatch in place.
    if (!kept_ || queue != &QLumpSum || changes_[10] != before) return;
    changes_[10] = QLumpSum.changes();
}

} // namespace kvt
