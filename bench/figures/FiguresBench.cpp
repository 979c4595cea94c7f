// The pay-figure collection on the large generated company: STP runs of 500, 1,000 and 2,000
// payees (the cost should grow in step with the payees), the INB collection of every employee
// and every pay, and queue lookups by key against the queue's size (constant per lookup).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/figures/FiguresCompany.h"
#include "data/Dictionary.h"
#include "data/FileNames.h"
#include "data/Globals.h"
#include "data/Queues.h"
#include "figures/CollectPayFigures.h"

namespace kvt::bench {
namespace {

const FiguresCompany& company()
{
    static const FiguresCompany file = [] {
        const char* dir = std::getenv("KVT_BENCH_DIR");
        FiguresCompany c = generateFiguresCompany(std::filesystem::path(dir ? dir : KVT_BENCH_DATA) / "FIGURES.TPS");
        composeFileNames(c.path.string(), c.path.parent_path().string() + "\\");
        InitDictionary();
        return c;
    }();
    return file;
}

void CollectStp(benchmark::State& state)
{
    const std::int32_t run = std::int32_t(state.range(0));
    const std::int32_t date = company().stpRunDate;
    for (auto _ : state) {
        QPayees.free();
        CollectPayFigures("STP", run, date);
    }
    state.counters["payees"] = double(QPayees.records());
    state.counters["pays"] = double(QPayGross.records());
    state.counters["lines"] = double(QAllowances.records() + QDeductions.records() + QWorkplace.records());
}
BENCHMARK(CollectStp)
    ->Arg(FiguresCompany::kRunOf500)
    ->Arg(FiguresCompany::kRunOf1000)
    ->Arg(FiguresCompany::kRunOf2000)
    ->Unit(benchmark::kMillisecond);

void CollectInb(benchmark::State& state)
{
    company();
    GLO.STARTDATE = "65382";
    GLO.ENDDATE = "99999";
    for (auto _ : state) {
        QPayees.free();
        CollectPayFigures("INB", 0, 0);
    }
    state.counters["payees"] = double(QPayees.records());
    state.counters["pays"] = double(QPayGross.records());
    state.counters["lines"] = double(QAllowances.records() + QDeductions.records() + QWorkplace.records());
}
BENCHMARK(CollectInb)->Unit(benchmark::kMillisecond)->Iterations(2);

// Looks up every payee of a queue of `rows` payees once, in a scattered order.
void QueueLookup(benchmark::State& state)
{
    const std::int32_t rows = std::int32_t(state.range(0));
    QPayees.free();
    for (std::int32_t i = 1; i <= rows; ++i) {
        QPayees.clear();
        QPayees.NO = i;
        QPayees.FBTNO = std::to_string(i);
        QPayees.add();
    }
    for (auto _ : state) {
        for (std::int32_t i = 0; i < rows; ++i) {
            QPayees.NO = std::int32_t((std::int64_t(i) * 7919) % rows + 1);
            benchmark::DoNotOptimize(QPayees.find(QPayees.NO));
        }
    }
    state.SetItemsProcessed(state.iterations() * rows);
    QPayees.free();
}
BENCHMARK(QueueLookup)->Arg(1000)->Arg(8000)->Arg(64000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kvt::bench

BENCHMARK_MAIN();
