#include "figures/RunTotals.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "data/Files.h"
#include "data/Queues.h"
#include "figures/FileUse.h"
#include "figures/PayeeRowIndex.h"

namespace kvt {

namespace {

const char* const kLineEnd = "\r\n";
const char* const kDashes = "------------------------------";

struct RunPay {
    std::int32_t employee;
    std::int32_t transaction;
};

// The run's pays in pay-transaction order, each pay once.
std::vector<RunPay> runPays(std::int32_t runNo)
{
    std::vector<RunPay> pays;
    std::unordered_set<std::int32_t> seen;
    const FileUse runs(StpPayRun);
    StpPayRun.clear();
    PRUN.RUNNO = runNo;
    PRUN.PAYTRANSACTIONNO = INT32_MIN;
    if (StpPayRun.set(StpPayRun.RUN_TRAN_K) != kNoError) return pays;
    while (StpPayRun.next() == kNoError && PRUN.RUNNO == runNo)
        if (seen.insert(PRUN.PAYTRANSACTIONNO).second) pays.push_back({PRUN.EMPNO, PRUN.PAYTRANSACTIONNO});
    return pays;
}

// The run's pays by transaction number: where each pay's sums go in a pass over a queue.
class RunSlots {
public:
    explicit RunSlots(const std::vector<RunPay>& pays)
    {
        if (pays.empty()) return;
        const auto [lowest, highest] = std::minmax_element(
            pays.begin(), pays.end(), [](const RunPay& a, const RunPay& b) { return a.transaction < b.transaction; });
        lowest_ = lowest->transaction;
        highest_ = highest->transaction;
        // A payroll numbers a run's pays one after another: a table over their range finds a
        // row's pay at once, and the rows of every other run lie outside it. Numbers spread far
        // apart go into a hash table instead.
        const std::int64_t range = std::int64_t(highest_) - lowest_ + 1;
        if (range <= std::int64_t(pays.size()) * 4 + 64) {
            dense_.assign(std::size_t(range), kNoSlot);
            for (std::size_t i = 0; i < pays.size(); ++i) dense_[std::size_t(pays[i].transaction - lowest_)] = std::uint32_t(i);
            return;
        }
        slots_.reserve(pays.size());
        for (std::size_t i = 0; i < pays.size(); ++i) slots_.emplace(pays[i].transaction, i);
    }
    // The pay of the run a row belongs to, or nothing.
    std::optional<std::size_t> of(std::int64_t transaction) const
    {
        if (transaction < lowest_ || transaction > highest_) return std::nullopt;
        if (!dense_.empty()) {
            const std::uint32_t slot = dense_[std::size_t(transaction - lowest_)];
            if (slot == kNoSlot) return std::nullopt;
            return slot;
        }
        auto it = slots_.find(std::int32_t(transaction));
        if (it == slots_.end()) return std::nullopt;
        return it->second;
    }
    // Hands each row of `queue` that belongs to a pay of the run, in queue order, to
    // `take(row, slot)`: one pass over the queue however many pays the run has.
    template <typename Queue, typename Take>
    void forRows(const Queue& queue, Take take) const
    {
        for (std::size_t p = 1; p <= queue.records(); ++p)
            if (const std::optional<std::size_t> slot = of(queue.field(p, &Queue::RowType::TRANSACTION)))
                take(queue.row(p), *slot);
    }

private:
    static constexpr std::uint32_t kNoSlot = UINT32_MAX;
    std::int32_t lowest_ = 1;
    std::int32_t highest_ = 0;  // none: every number lies outside
    std::vector<std::uint32_t> dense_;
    std::unordered_map<std::int32_t, std::size_t> slots_;
};

// One pay's part of the run's gross, step by step.
struct PayGross {
    Decimal pay;
    bool workingHoliday = false;
    std::vector<std::pair<std::string, Decimal>> omittedDeductions;  // name, negative amount
    Decimal allAllowances, inAllowances, inGross, lumpSumD;
    Decimal overseas, cdep;  // listed only

    Decimal total() const
    {
        Decimal t = pay - allAllowances + inAllowances + inGross - lumpSumD;
        for (const auto& d : omittedDeductions) t += d.second;
        return t;
    }
};

// The name of the first unused deduction line of `amount`, taken from `lines`; blank without one.
std::string takeName(std::vector<std::pair<std::string, Decimal>>& lines, const Decimal& amount)
{
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        if (it->second != amount) continue;
        std::string name = it->first;
        lines.erase(it);
        return name;
    }
    return {};
}

// The gross of each pay of the run, worked out in one pass over each queue; with `payg`, the tax
// of the run's pays is summed into it on the way.
std::vector<PayGross> grossSteps(const std::vector<RunPay>& pays, Decimal* payg = nullptr)
{
    const RunSlots slots(pays);
    std::vector<PayGross> gross(pays.size());
    slots.forRows(QPayGross, [&](const QPayGrossRow& row, std::size_t slot) {
        gross[slot].pay += row.GROSS.value();
        gross[slot].workingHoliday = gross[slot].workingHoliday || row.WHOLIDAY.value() > Decimal(0);
    });
    // The pay's deduction lines whose type reduces gross: the omit rows carry no name, so each
    // takes the first unused line of its amount.
    std::vector<std::vector<std::pair<std::string, Decimal>>> omitted(pays.size());
    auto collect = [&](const auto& row, std::size_t slot) {
        QDeductionTypes.NAME = row.DEDUCTION;
        if (QDeductionTypes.find(QDeductionTypes.NAME) && QDeductionTypes.OMITFROMGC != 0)
            omitted[slot].emplace_back(row.DEDUCTION.clip(), amountOf(row.AMOUNT));
    };
    slots.forRows(QDeductions, collect);
    slots.forRows(QWorkplace, collect);
    slots.forRows(QTAx, [&](const QTAxRow& row, std::size_t slot) {
        if (payg) *payg += amountOf(row.TAX);
        if (!(row.TYPE == "Deduction.Omit")) return;
        const Decimal amount = amountOf(row.GROSS);
        gross[slot].omittedDeductions.emplace_back(takeName(omitted[slot], -amount), amount);
    });
    slots.forRows(QAllowances, [&](const QAllowancesRow& row, std::size_t slot) {
        const Decimal amount = amountOf(row.AMOUNT);
        gross[slot].allAllowances += amount;
        if (row.GCPOSITION == 0) gross[slot].inAllowances += amount;
        if (row.GCPOSITION == 1) gross[slot].inGross += amount;
    });
    slots.forRows(QLumpSum, [&](const QLumpSumRow& row, std::size_t slot) { gross[slot].lumpSumD += row.D.value(); });
    slots.forRows(QOther, [&](const QOtherRow& row, std::size_t slot) { gross[slot].overseas += amountOf(row.AMOUNT); });
    slots.forRows(Qcdep, [&](const QcdepRow& row, std::size_t slot) { gross[slot].cdep += amountOf(row.AMOUNT); });
    return gross;
}

std::string title(const char* text, std::int32_t runNo) { return text + std::to_string(runNo) + " " + kLineEnd; }

std::string grossListing(std::int32_t runNo, const std::vector<RunPay>& pays, const std::vector<PayGross>& steps)
{
    std::string text = title("Breakdown of GROSS for THIS PAY RUN  #", runNo);
    auto line = [&](const std::string& label, const Decimal& amount) { text += label + amount.toString() + kLineEnd; };
    for (std::size_t i = 0; i < pays.size(); ++i) {
        const RunPay& pay = pays[i];
        const PayGross& g = steps[i];
        text += std::string("______________________________ ") + " Employee No " + std::to_string(pay.employee) + kLineEnd;
        line(g.workingHoliday ? "Pay W.Holiday = " : "Pay Gross = ", g.pay);
        for (const auto& d : g.omittedDeductions) line("LESS Deduction " + d.first + " set to reduce Gross = ", d.second);
        line("LESS ALL Allowances = ", g.allAllowances);
        line("Plus Allowances In Allowances = ", g.inAllowances);
        line("Plus Allowances In Gross      = ", g.inGross);
        line("Lsums A.B.E. = ", g.lumpSumD);
        line("OVERSEAS = ", g.overseas);
        line("CDEP = ", g.cdep);
    }
    return text;
}

} // namespace

std::string RunGrossTotal(std::int32_t runNo, int listing)
{
    const std::vector<RunPay> pays = runPays(runNo);
    const std::vector<PayGross> steps = grossSteps(pays);
    if (listing == 1) return grossListing(runNo, pays, steps);
    Decimal gross;
    for (const PayGross& g : steps) gross += g.total();
    return gross.toString();
}

RunTotalTexts ShownRunTotals(std::int32_t runNo)
{
    const std::vector<RunPay> pays = runPays(runNo);
    Decimal gross, payg, etpTax;
    for (const PayGross& g : grossSteps(pays, &payg)) gross += g.total();
    RunSlots(pays).forRows(QTerminated, [&](const QTerminatedRow& row, std::size_t) { etpTax += row.ETPTAX.value(); });
    return {gross.toString(), payg.toString(), etpTax.toString()};
}

std::string RunPaygTotal(std::int32_t runNo, int listing)
{
    const std::vector<RunPay> pays = runPays(runNo);
    std::vector<Decimal> payg(pays.size());
    RunSlots(pays).forRows(QTAx, [&](const QTAxRow& row, std::size_t slot) { payg[slot] += amountOf(row.TAX); });
    std::string text = title("breakdown of PAYGW for THIS PAY RUN  #", runNo);
    Decimal total;
    for (std::size_t i = 0; i < pays.size(); ++i) {
        total += payg[i];
        if (listing == 1) text += "Emp# " + std::to_string(pays[i].employee) + " PAYG = " + payg[i].toString() + kLineEnd;
    }
    if (listing != 1) return total.toString();
    return text + "TOTAL=" + total.toString() + kLineEnd + kDashes + kLineEnd;
}

std::string SumEtpTaxForRun(std::int32_t runNo)
{
    Decimal total;
    RunSlots(runPays(runNo)).forRows(QTerminated, [&](const QTerminatedRow& row, std::size_t) { total += row.ETPTAX.value(); });
    return total.toString();
}

std::string EtpPaygBreakdownText(std::int32_t runNo)
{
    const std::vector<RunPay> pays = runPays(runNo);
    struct EtpTax {
        Decimal tax;
        std::string code;
    };
    std::vector<EtpTax> etp(pays.size());
    bool any = false;
    RunSlots(pays).forRows(QTerminated, [&](const QTerminatedRow& row, std::size_t slot) {
        any = true;
        if (row.NO != pays[slot].employee || row.ETPTAX.isZero()) return;
        etp[slot].tax += row.ETPTAX.value();
        etp[slot].code = row.ETPCODE.clip();
    });
    Decimal total;
    std::string lines;
    for (std::size_t i = 0; i < pays.size(); ++i) {
        const EtpTax& e = etp[i];
        if (e.tax.isZero() && e.code.empty()) continue;
        total += e.tax;
        lines += "Emp " + std::to_string(pays[i].employee) + " = " + e.tax.toString() + " etpc code=" + e.code +
                 " Tran=" + std::to_string(pays[i].transaction) + kLineEnd;
    }
    if (!any) return {};
    return title("Breakdown of ETP PAYGW for THIS PAY RUN  #", runNo) + lines + "TOTAL =" + total.toString() +
           kLineEnd + kDashes + kLineEnd;
}

std::int32_t PayRunPayDate(std::int32_t runNo)
{
    const FileUse runs(StpPayRun), pays(Pays);
    StpPayRun.clear();
    PRUN.RUNNO = runNo;
    PRUN.PAYTRANSACTIONNO = INT32_MIN;
    if (StpPayRun.set(StpPayRun.RUN_TRAN_K) != kNoError || StpPayRun.next() != kNoError) return 0;
    if (PRUN.RUNNO != runNo) return 0;
    Pays.clear();
    PAY.TRANSACTION = PRUN.PAYTRANSACTIONNO;
    if (Pays.get(Pays.BY_TRANSACTION) != kNoError) return 0;
    return PAY.DATE;
}

} // namespace kvt
