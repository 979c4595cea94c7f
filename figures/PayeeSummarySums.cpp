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
        if (!current_.empty()) emit_(current_, run_);
    }

private:
    Emit emit_;
    std::string current_;
    Decimal run_;
};

template <typename Totals>
NameRuns::Emit totalsRow(Totals& totals, const std::string& payee)
{
    return [&totals, payee](const std::string& name, const Decimal& total) {
        totals.clear();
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

void PayeeRows::build()
{
    indexByPayee(tax, QTAx);
    indexByPayee(termPayments, QTermPayments);
    indexByPayee(terminated, QTerminated);
    indexByPayee(other, QOther);
    indexByPayee(cdep, Qcdep);
    indexByPayee(lumpSums, QLumpSum);
    indexByPayee(allowances, QAllowances);
    indexByPayee(deductions, QDeductions);
    indexByPayee(workplace, QWorkplace);
    fbt.build(QFbt, [](const QFbtRow& row) -> std::optional<std::string> { return row.NO.clip(); });
}

// Gross, tax and the termination pay-rate lines.
void sumGrossAndTax(const Settings& s, const PayeeRows& rows, std::int64_t payee, Figures& f)
{
    for (std::size_t p : rows.tax.of(payee)) {
        QTAx.get(p);
        if (!s.period.holds(dateOf(QTAx.DATE))) continue;
        f.gross += amountOf(QTAx.GROSS);
        f.tax += amountOf(QTAx.TAX);
    }
    for (std::size_t p : rows.termPayments.of(payee)) {
        QTermPayments.get(p);
        if (s.period.holds(dateOf(QTermPayments.DATE))) f.gross -= amountOf(QTermPayments.AMOUNT);
    }
}

// A working holiday maker's gross, with every adjustment the other steps made to it, is
// reported apart; in mode "STP" the ordinary gross is then nothing at all.
void separateWorkingHolidayGross(const Settings& s, Figures& f)
{
    if (QPayees.WORKINGHOLIDAYTYPE != "H") return;
    f.workingHoliday = f.gross;
    if (s.stp) f.gross = 0;
}

void sumEtp(const PayeeRows& rows, std::int32_t payee)
{
    const RowPositions terminated = rows.terminated.of(payee);
    if (terminated.empty()) return;  // the collection's ETP sums stand
    Decimal both, taxable;
    for (std::size_t p : terminated) {
        QTerminated.get(p);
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

} // namespace

void sumOtherAndCdep(const Settings& s, const PayeeRows& rows, std::int64_t payee, Figures& f)
{
    f.other = sumInPeriod(s.period, rows.other.of(payee), QOther);
    f.cdep = sumInPeriod(s.period, rows.cdep.of(payee), Qcdep);
}

void sumFbt(const Settings& s, const PayeeRows& rows, Figures& f)
{
    if (!s.fbtReport) return;
    for (std::size_t p : rows.fbt.of(QPayees.FBTNO.clip())) {
        QFbt.get(p);
        if (!s.period.holds(dateOf(QFbt.DATE))) continue;
        const int flag = QFbt.FBTEXEMPT == "1" ? 1 : (QFbt.FBTEXEMPT == "0" ? 0 : -1);
        if (flag < 0) continue;
        f.fbt.value[std::size_t(flag)] += amountOf(QFbt.AMOUNT);
        ++f.fbt.count[std::size_t(flag)];
    }
}

void sumLumpSums(const Settings& s, const PayeeRows& rows, std::int64_t payee, Figures& f)
{
    for (std::size_t p : rows.lumpSums.of(payee)) {
        QLumpSum.get(p);
        if (!s.period.holds(QLumpSum.DATE)) continue;
        f.lumpA += QLumpSum.A.value();
        f.lumpB += QLumpSum.B.value();
        f.lumpD += QLumpSum.D.value();
        f.lumpE += QLumpSum.E.value();
    }
    // Lump sum E (back pay) stays in gross.
    f.gross -= f.lumpA + f.lumpB + f.lumpD;
}

void sumAllowances(const Settings& s, const PayeeRows& rows, std::int32_t payee, Figures& f)
{
    NameRuns runs(totalsRow(QAllowanceTotals, std::to_string(payee)));
    PayeeAllowanceData stpRecords;
    for (std::size_t p : rows.allowances.of(payee)) {
        QAllowances.get(p);
        if (!s.period.holds(QAllowances.DATE)) continue;
        QAllowanceTypes.NAME = QAllowances.ALLOWANCE;
        if (!QAllowanceTypes.find(QAllowanceTypes.NAME)) continue;
        const Decimal amount = amountOf(QAllowances.AMOUNT);
        const int placement = QAllowanceTypes.PLACEINGCGROSS;
        if (placement <= 2) f.byPlacement[std::size_t(placement)] += amount;
        if (placement == 2) {  // left out of the summary altogether
            f.gross -= amount;
            continue;
        }
        if (placement == 1) {  // shown within gross
            f.gross += amount;
            continue;
        }
        f.allowances += amount;
        if (s.stp) stpRecords.add(QAllowances.STPTYPE.clipped(), QAllowances.ALLOWANCE.clipped(), amount, placement);
        runs.add(QAllowances.ALLOWANCE.clipped(), amount);
    }
    runs.finish();
    stpRecords.write(payee);
}

namespace {

// Deduction lines of one kind in the period: their total, name runs into `totals`, and in mode
// "STP" the payee's memory-table record of `stpType`. When `omitReduces`, a deduction whose
// type reduces gross counts against the total.
template <typename Queue, typename Totals>
Decimal sumDeductionLines(const Settings& s, RowPositions positions, std::int32_t payee,
                          Queue& queue, Totals& totals, const char* stpType, bool omitReduces)
{
    Decimal total, stpTotal;
    bool anyLine = false;
    NameRuns runs(totalsRow(totals, std::to_string(payee)));
    for (std::size_t p : positions) {
        queue.get(p);
        if (!s.period.holds(queue.DATE)) continue;
        const Decimal amount = amountOf(queue.AMOUNT);
        bool omitted = false;
        if (omitReduces) {
            QDeductionTypes.NAME = queue.DEDUCTION;
            omitted = QDeductionTypes.find(QDeductionTypes.NAME) && QDeductionTypes.OMITFROMGC != 0;
        }
        total += omitted ? -amount : amount;
        runs.add(queue.DEDUCTION.clipped(), amount);
        stpTotal += amount;
        anyLine = true;
    }
    runs.finish();
    if (s.stp && anyLine) accumulateDeductionData(payee, stpType, stpTotal);
    return total;
}

} // namespace

void sumDeductions(const Settings& s, const PayeeRows& rows, std::int32_t payee, Figures& f)
{
    f.deductions = sumDeductionLines(s, rows.deductions.of(payee), payee, QDeductions, QDeductionTotals, "Fees", true);
}

void sumWorkplaceGiving(const Settings& s, const PayeeRows& rows, std::int32_t payee, Figures& f)
{
    f.workplace = sumDeductionLines(s, rows.workplace.of(payee), payee, QWorkplace, QWorkplaceTotals,
                                    "Workplace Giving", false);
}

} // namespace kvt::summary
