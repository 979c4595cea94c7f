#include "figures/RunTotals.h"

#include <climits>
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

using TransactionIndex = RowIndex<std::int64_t>;

template <typename Queue>
TransactionIndex byTransaction(const Queue& queue)
{
    TransactionIndex index;
    index.build(queue, [](const auto& row) -> std::optional<std::int64_t> { return row.TRANSACTION; });
    return index;
}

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

class GrossSteps {
public:
    GrossSteps()
        : payGross_(byTransaction(QPayGross)), tax_(byTransaction(QTAx)), allowances_(byTransaction(QAllowances)),
          lumpSums_(byTransaction(QLumpSum)), other_(byTransaction(QOther)), cdep_(byTransaction(Qcdep)),
          deductions_(byTransaction(QDeductions)), workplace_(byTransaction(QWorkplace))
    {
    }

    PayGross of(std::int32_t transaction) const
    {
        PayGross g;
        for (std::size_t p : payGross_.of(transaction)) {
            g.pay += QPayGross.row(p).GROSS.value();
            g.workingHoliday = g.workingHoliday || QPayGross.row(p).WHOLIDAY.value() > Decimal(0);
        }
        std::vector<std::pair<std::string, Decimal>> candidates = omittedLines(transaction);
        for (std::size_t p : tax_.of(transaction)) {
            const QTAxRow& row = QTAx.row(p);
            if (!(row.TYPE == "Deduction.Omit")) continue;
            const Decimal amount = amountOf(row.GROSS);
            g.omittedDeductions.emplace_back(takeName(candidates, -amount), amount);
        }
        for (std::size_t p : allowances_.of(transaction)) {
            const QAllowancesRow& row = QAllowances.row(p);
            const Decimal amount = amountOf(row.AMOUNT);
            g.allAllowances += amount;
            if (row.GCPOSITION == 0) g.inAllowances += amount;
            if (row.GCPOSITION == 1) g.inGross += amount;
        }
        for (std::size_t p : lumpSums_.of(transaction)) g.lumpSumD += QLumpSum.row(p).D.value();
        for (std::size_t p : other_.of(transaction)) g.overseas += amountOf(QOther.row(p).AMOUNT);
        for (std::size_t p : cdep_.of(transaction)) g.cdep += amountOf(Qcdep.row(p).AMOUNT);
        return g;
    }

private:
    // The pay's deduction lines whose type reduces gross: the omit rows carry no name, so each
    // takes the first unused line of its amount.
    std::vector<std::pair<std::string, Decimal>> omittedLines(std::int32_t transaction) const
    {
        std::vector<std::pair<std::string, Decimal>> lines;
        auto collect = [&](const auto& queue, const TransactionIndex& index) {
            for (std::size_t p : index.of(transaction)) {
                const auto& row = queue.row(p);
                QDeductionTypes.NAME = row.DEDUCTION;
                if (QDeductionTypes.find(QDeductionTypes.NAME) && QDeductionTypes.OMITFROMGC != 0)
                    lines.emplace_back(row.DEDUCTION.clip(), amountOf(row.AMOUNT));
            }
        };
        collect(QDeductions, deductions_);
        collect(QWorkplace, workplace_);
        return lines;
    }
    static std::string takeName(std::vector<std::pair<std::string, Decimal>>& lines, const Decimal& amount)
    {
        for (auto it = lines.begin(); it != lines.end(); ++it) {
            if (it->second != amount) continue;
            std::string name = it->first;
            lines.erase(it);
            return name;
        }
        return {};
    }

    TransactionIndex payGross_, tax_, allowances_, lumpSums_, other_, cdep_, deductions_, workplace_;
};

std::string title(const char* text, std::int32_t runNo) { return text + std::to_string(runNo) + " " + kLineEnd; }

std::string grossListing(std::int32_t runNo, const std::vector<RunPay>& pays, const GrossSteps& steps)
{
    std::string text = title("Breakdown of GROSS for THIS PAY RUN  #", runNo);
    auto line = [&](const std::string& label, const Decimal& amount) { text += label + amount.toString() + kLineEnd; };
    for (const RunPay& pay : pays) {
        const PayGross g = steps.of(pay.transaction);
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
    const GrossSteps steps;
    if (listing == 1) return grossListing(runNo, pays, steps);
    Decimal gross;
    for (const RunPay& pay : pays) gross += steps.of(pay.transaction).total();
    return gross.toString();
}

std::string RunPaygTotal(std::int32_t runNo, int listing)
{
    const std::vector<RunPay> pays = runPays(runNo);
    const TransactionIndex tax = byTransaction(QTAx);
    std::string text = title("breakdown of PAYGW for THIS PAY RUN  #", runNo);
    Decimal total;
    for (const RunPay& pay : pays) {
        Decimal payg;
        for (std::size_t p : tax.of(pay.transaction)) payg += amountOf(QTAx.row(p).TAX);
        total += payg;
        text += "Emp# " + std::to_string(pay.employee) + " PAYG = " + payg.toString() + kLineEnd;
    }
    if (listing != 1) return total.toString();
    return text + "TOTAL=" + total.toString() + kLineEnd + kDashes + kLineEnd;
}

std::string SumEtpTaxForRun(std::int32_t runNo)
{
    const TransactionIndex terminated = byTransaction(QTerminated);
    Decimal total;
    for (const RunPay& pay : runPays(runNo))
        for (std::size_t p : terminated.of(pay.transaction)) total += QTerminated.row(p).ETPTAX.value();
    return total.toString();
}

std::string EtpPaygBreakdownText(std::int32_t runNo)
{
    const std::vector<RunPay> pays = runPays(runNo);
    const TransactionIndex terminated = byTransaction(QTerminated);
    bool any = false;
    Decimal total;
    std::string lines;
    for (const RunPay& pay : pays) {
        Decimal tax;
        std::string code;
        for (std::size_t p : terminated.of(pay.transaction)) {
            any = true;
            const QTerminatedRow& row = QTerminated.row(p);
            if (row.NO != pay.employee || row.ETPTAX.isZero()) continue;
            tax += row.ETPTAX.value();
            code = row.ETPCODE.clip();
        }
        if (tax.isZero() && code.empty()) continue;
        total += tax;
        lines += "Emp " + std::to_string(pay.employee) + " = " + tax.toString() + " etpc code=" + code + " Tran=" +
                 std::to_string(pay.transaction) + kLineEnd;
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
