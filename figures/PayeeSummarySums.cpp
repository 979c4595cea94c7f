/*
 * Sums one payee's rows in the pay-figure queues over the build's period and turns them into that
 * payee's figures. PayeeRows::build indexes each queue by payee once. Each step then reads only
 * that payee's positions through get(p), which loads the queue's current-record fields before they
 * are read. sumLines fills LineSums, and figuresFromLines derives Figures from those sums and the
 * termination pay-rate lines. sumEtp, sumFbt and separateWorkingHolidayGross read the current
 * QPayees record, and sumEtp also writes to it, so that record must already be loaded.
 */
#include "figures/PayeeSummaryParts.h"

#include <functional>

#include "figures/StpPayeeTables.h"

namespace kvt::summary {

namespace {

// Consecutive rows of one name become one totals row.
class NameRuns {
public:
    using Emit = std::function<void(const std::string& name, const Decimal& total)>;
    explicit NameRuns(Emit emit) : emit_(std::move(emit)) {}
    // Only consecutive equal names merge. For A 10, A 5, B 3, adding B emits (A, 15), and finish
    // emits (B, 3). A, B, A would give three totals rows.
    void add(std::string_view name, const Decimal& amount)
    {
        if (current_.empty()) current_ = name;
        if (name == current_) {
            run_ += amount;
            return;
        }
        emit_(current_, run_);
        current_ = name;
        run_ = amount;
    }
    void finish()
    {
        // With no rows added nothing is emitted, so a payee without lines gets no totals row.
        if (!current_.empty()) emit_(current_, run_);
    }

private:
    Emit emit_;
    std::string current_;
    Decimal run_;
};

// Each run becomes a totals row when the build fills the totals queues.
template <typename Totals>
NameRuns::Emit totalsRow(Totals& totals, const std::string& payee, bool add)
{
    // The queue is captured by reference and the payee text by copy. The lambda clears the current
    // record before filling it, so no field of the previous totals row carries over.
    return [&totals, payee, add](const std::string& name, const Decimal& total) {
        if (!add) return;
        totals.clear();
        // Allowance totals name their run in ALLOWANCE; every other totals queue uses DEDUCTION.
        if constexpr (requires { totals.ALLOWANCE; })
            totals.ALLOWANCE = name;
        else
            totals.DEDUCTION = name;
        totals.TOTAL = total;
        totals.NO = payee;
        totals.add();
    };
}

} // namespace

void PayeeRows::build(bool lineQueues)
{
    // These two indexes are built on every call, because every payee is summed from them afresh.
    indexByPayee(termPayments, QTermPayments);
    indexByPayee(terminated, QTerminated);
    if (lineQueues) {
        indexByPayee(tax, QTAx);
        indexByPayee(other, QOther);
        indexByPayee(cdep, Qcdep);
        indexByPayee(lumpSums, QLumpSum);
        indexByPayee(allowances, QAllowances);
        indexByPayee(deductions, QDeductions);
        indexByPayee(workplace, QWorkplace);
    }
    // Fringe benefits are keyed by the clipped NO text, so lookups must use clipped text too, as
    // sumFbt does with FBTNO.
    fbt.build(QFbt, [](const QFbtRow& row) -> std::optional<std::string> { return row.NO.clip(); });
}

namespace {

void sumGrossAndTax(const Settings& s, const PayeeRows& rows, std::int64_t payee, LineSums& sums)
{
    for (std::size_t p : rows.tax.of(payee)) {
        QTAx.get(p);
        // The index holds all of the payee's rows whatever their date; the period is applied only
        // here.
        if (!s.period.holds(dateOf(QTAx.DATE))) continue;
        sums.taxGross += amountOf(QTAx.GROSS);
        sums.tax += amountOf(QTAx.TAX);
    }
}

} // namespace

// Amounts are exact, so the gross comes out the same whatever order its parts are added in.
void figuresFromLines(const Settings& s, const PayeeRows& rows, std::int64_t payee, const LineSums& sums, Figures& f)
{
    f.gross = sums.taxGross;
    for (std::size_t p : rows.termPayments.of(payee)) {
        QTermPayments.get(p);
        if (s.period.holds(dateOf(QTermPayments.DATE))) f.gross -= amountOf(QTermPayments.AMOUNT);
    }
    // Lump sum E (back pay) stays in gross.
    f.gross -= sums.lumpA + sums.lumpB + sums.lumpD;
    f.gross += sums.allowanceGross;
    f.tax = sums.tax;
    f.other = sums.other;
    f.cdep = sums.cdep;
    f.lumpA = sums.lumpA;
    f.lumpB = sums.lumpB;
    f.lumpD = sums.lumpD;
    f.lumpE = sums.lumpE;
    f.byPlacement = sums.byPlacement;
    f.allowances = sums.allowances;
    f.deductions = sums.deductions;
    f.workplace = sums.workplace;
}

// A working holiday maker's gross, with every adjustment the other steps made to it, is
// reported apart; in mode "STP" the ordinary gross is then nothing at all.
void separateWorkingHolidayGross(const Settings& s, Figures& f)
{
    // Reads the loaded QPayees record, so the payee must be current when this runs.
    if (QPayees.WORKINGHOLIDAYTYPE != "H") return;
    f.workingHoliday = f.gross;
    if (s.stp) f.gross = 0;
}

void sumEtp(const PayeeRows& rows, std::int32_t payee)
{
    const RowPositions terminated = rows.terminated.of(payee);
    // In this case ETPBOTH and ETPTAXABLE are not written at all.
    if (terminated.empty()) return;  // the collection's ETP sums stand
    Decimal both, taxable;
    for (std::size_t p : terminated) {
        QTerminated.get(p);
        // Each terminated row is passed on here without a period test. Only rows with an ETP code
        // add to the two sums.
        accumulateEtpPayment(payee, QTerminated.buffer());
        if (QTerminated.ETPCODE.blank()) continue;
        both += QTerminated.TAXEDCOMP.value() + QTerminated.UNTAXEDCOMP.value();
        taxable += QTerminated.TAXEDCOMP.value();
    }
    QPayees.ETPBOTH = both.toString();
    QPayees.ETPTAXABLE = taxable.toString();
}

namespace {

template <typename Queue>
Decimal sumInPeriod(const Period& period, RowPositions positions, Queue& queue)
{
    Decimal sum;
    for (std::size_t p : positions) {
        queue.get(p);
        if (period.holds(dateOf(queue.DATE))) sum += amountOf(queue.AMOUNT);
    }
    return sum;
}

void sumOtherAndCdep(const Settings& s, const PayeeRows& rows, std::int64_t payee, LineSums& sums)
{
    sums.other = sumInPeriod(s.period, rows.other.of(payee), QOther);
    sums.cdep = sumInPeriod(s.period, rows.cdep.of(payee), Qcdep);
}

} // namespace

void sumFbt(const Settings& s, const PayeeRows& rows, Figures& f)
{
    if (!s.fbtReport) return;
    // Rows are matched by the FBTNO text of the current payee, not by the payee number.
    for (std::size_t p : rows.fbt.of(QPayees.FBTNO.clip())) {
        QFbt.get(p);
        if (!s.period.holds(dateOf(QFbt.DATE))) continue;
        // "1" counts as exempt (index 1) and "0" as not exempt (index 0). Any other text skips the
        // row.
        const int flag = QFbt.FBTEXEMPT == "1" ? 1 : (QFbt.FBTEXEMPT == "0" ? 0 : -1);
        if (flag < 0) continue;
        f.fbt.value[std::size_t(flag)] += amountOf(QFbt.AMOUNT);
        ++f.fbt.count[std::size_t(flag)];
    }
}

namespace {

void sumLumpSums(const Settings& s, const PayeeRows& rows, std::int64_t payee, LineSums& sums)
{
    for (std::size_t p : rows.lumpSums.of(payee)) {
        QLumpSum.get(p);
        if (!s.period.holds(QLumpSum.DATE)) continue;
        // These use +=, so the LineSums passed in must start at zero for each payee.
        sums.lumpA += QLumpSum.A.value();
        sums.lumpB += QLumpSum.B.value();
        sums.lumpD += QLumpSum.D.value();
        sums.lumpE += QLumpSum.E.value();
    }
}

void sumAllowances(const Settings& s, const PayeeRows& rows, std::int32_t payee, LineSums& sums)
{
    NameRuns runs(totalsRow(QAllowanceTotals, std::to_string(payee), s.display));
    PayeeAllowanceData stpRecords;
    for (std::size_t p : rows.allowances.of(payee)) {
        QAllowances.get(p);
        if (!s.period.holds(QAllowances.DATE)) continue;
        QAllowanceTypes.NAME = QAllowances.ALLOWANCE;
        // An allowance whose name has no type row is skipped entirely: no sum, no totals row and
        // no STP record.
        if (!QAllowanceTypes.find(QAllowanceTypes.NAME)) continue;
        const Decimal amount = amountOf(QAllowances.AMOUNT);
        const int placement = QAllowanceTypes.PLACEINGCGROSS;
        if (placement <= 2) sums.byPlacement[std::size_t(placement)] += amount;
        // Placement 2 subtracts from allowanceGross and placement 1 adds to it. For example, 40 at
        // placement 1 and 10 at placement 2 leave allowanceGross at 30. Only the remaining
        // placements count as allowances and get totals runs and STP records.
        if (placement == 2) {  // left out of the summary altogether
            sums.allowanceGross -= amount;
            continue;
        }
        if (placement == 1) {  // shown within gross
            sums.allowanceGross += amount;
            continue;
        }
        sums.allowances += amount;
        if (s.stp) stpRecords.add(QAllowances.STPTYPE.clipped(), QAllowances.ALLOWANCE.clipped(), amount, placement);
        runs.add(QAllowances.ALLOWANCE.clipped(), amount);
    }
    runs.finish();
    stpRecords.write(payee);
}

// Deduction lines of one kind in the period: their total, name runs into `totals`, and in mode
// "STP" the payee's memory-table record of `stpType`. When `omitReduces`, a deduction whose
// type reduces gross counts against the total.
template <typename Queue, typename Totals>
Decimal sumDeductionLines(const Settings& s, RowPositions positions, std::int32_t payee, Queue& queue, Totals& totals,
                          const char* stpType, bool omitReduces)
{
    Decimal total, stpTotal;
    bool anyLine = false;
    NameRuns runs(totalsRow(totals, std::to_string(payee), s.display));
    for (std::size_t p : positions) {
        queue.get(p);
        if (!s.period.holds(queue.DATE)) continue;
        const Decimal amount = amountOf(queue.AMOUNT);
        bool omitted = false;
        if (omitReduces) {
            QDeductionTypes.NAME = queue.DEDUCTION;
            // An omitted deduction lowers the total but keeps its full amount in the name run and
            // the STP total. For example, 30 ordinary plus 20 omitted gives a total of 10 and an
            // stpTotal of 50.
            omitted = QDeductionTypes.find(QDeductionTypes.NAME) && QDeductionTypes.OMITFROMGC != 0;
        }
        total += omitted ? -amount : amount;
        runs.add(queue.DEDUCTION.clipped(), amount);
        stpTotal += amount;
        anyLine = true;
    }
    runs.finish();
    // No STP record is made when no line falls in the period.
    if (s.stp && anyLine) accumulateDeductionData(payee, stpType, stpTotal);
    return total;
}

} // namespace

void sumLines(const Settings& s, const PayeeRows& rows, std::int32_t payee, LineSums& sums)
{
    // Gross, tax, lump sums and allowances accumulate into `sums`, while other, CDEP, deductions
    // and workplace giving are assigned, so `sums` must be fresh for each payee.
    sumGrossAndTax(s, rows, payee, sums);
    sumOtherAndCdep(s, rows, payee, sums);
    sumLumpSums(s, rows, payee, sums);
    sumAllowances(s, rows, payee, sums);
    sums.deductions =
        sumDeductionLines(s, rows.deductions.of(payee), payee, QDeductions, QDeductionTotals, "Fees", true);
    sums.workplace = sumDeductionLines(s, rows.workplace.of(payee), payee, QWorkplace, QWorkplaceTotals,
                                       "Workplace Giving", false);
}


} // namespace kvt::summary
