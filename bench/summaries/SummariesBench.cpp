// Payee summaries on the large generated company with a statutory super line per pay: the STP
// pay-run build's summaries for runs of 500, 1,000 and 2,000 payees (the cost should grow in
// step with the payees and their rows), and the payment-summary build over every employee and
// a year of pays. The collection runs once, outside the timing; each timed build starts from
// empty STP memory tables, as the pay-run build does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/figures/FiguresCompany.h"
#include "data/Dictionary.h"
#include "data/FileNames.h"
#include "data/Globals.h"
#include "data/Queues.h"
#include "figures/CollectPayFigures.h"
#include "figures/PayeeSummaries.h"
#include "figures/StpMemoryTables.h"
#include "platform/dates/Dates.h"

namespace kvt::bench {
namespace {

// One super line per pay, dated with the pay, unless the company has them already.
void addSuperLines()
{
    Pays.open();
    PaySuper.openCreating();
    if (PaySuper.records() == 0) {
        PaySuper.stream();
        Pays.setRecordOrder();
        while (Pays.next() == 0) {
            PaySuper.clear();
            PSU.NO = PAY.EMPLOYEE_NO;
            PSU.DATE = PAY.DATE;
            PSU.TRANSACTION = std::int32_t(PAY.TRANSACTION.value().toLong());
            PSU.DESCRIPTION = "Statutory Super (SA)";
            PSU.AMOUNT_PAID = 115.5;
            PaySuper.add();
        }
        PaySuper.flush();
    }
    PaySuper.close();
    Pays.close();
}

const FiguresCompany& company()
{
    static const FiguresCompany file = [] {
        const char* dir = std::getenv("KVT_BENCH_DIR");
        FiguresCompany c = generateFiguresCompany(std::filesystem::path(dir ? dir : KVT_BENCH_DATA) / "SUMMARIES.TPS");
        composeFileNames(c.path.string(), c.path.parent_path().string() + "\\");
        InitDictionary();
        setSuperTypeNames();
        addSuperLines();
        return c;
    }();
    return file;
}

void rowCounters(benchmark::State& state)
{
    state.counters["payees"] = double(QPayees.records());
    state.counters["rows"] = double(QTAx.records() + QAllowances.records() + QDeductions.records() +
                                    QWorkplace.records() + QLumpSum.records() + QOther.records() + Qcdep.records());
    state.counters["displayed"] = double(QD.records());
}

void SummariesStp(benchmark::State& state)
{
    const std::int32_t runDate = company().stpRunDate;
    GLO.REPORTNAME = "STP";
    QPayees.free();
    CollectPayFigures("STP", std::int32_t(state.range(0)), runDate);
    for (auto _ : state) {
        state.PauseTiming();
        CloseStpMemoryTables();
        OpenStpMemoryTables();
        state.ResumeTiming();
        BuildPayeeSummaries("STP", "ALL", dates::financialYearStart(runDate), dates::financialYearEnd(runDate));
    }
    rowCounters(state);
}
BENCHMARK(SummariesStp)
    ->Arg(FiguresCompany::kRunOf500)
    ->Arg(FiguresCompany::kRunOf1000)
    ->Arg(FiguresCompany::kRunOf2000)
    ->Unit(benchmark::kMillisecond);

void SummariesInb(benchmark::State& state)
{
    const std::int32_t runDate = company().stpRunDate;
    // The year of pays that ends a little after the STP runs' pay date.
    const std::int32_t last = runDate + 200;
    const std::int32_t first = last - 364;
    GLO.STARTDATE = std::to_string(first);
    GLO.ENDDATE = std::to_string(last);
    GLO.REPORTNAME = "Payment Summary INB";
    QPayees.free();
    CollectPayFigures("INB", 0, 0);
    for (auto _ : state) {
        state.PauseTiming();
        CloseStpMemoryTables();
        OpenStpMemoryTables();
        state.ResumeTiming();
        BuildPayeeSummaries("INB", "ALL", first, last);
    }
    rowCounters(state);
}
BENCHMARK(SummariesInb)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
} // namespace kvt::bench

BENCHMARK_MAIN();
