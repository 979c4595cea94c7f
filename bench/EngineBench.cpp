// The engine against SQLite itself on a large company: for each measurement the same records are
// read through the engine and through the plain SQLite C API with the equivalent indexed query,
// reading every column, the connection opened as the engine opens its own (no mutex per call).
// The ratios are printed at the end; the goal is each within 1.5.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "bench/CompanyGenerator.h"
#include "data/records/Pays.h"
#include "platform/engine/DataFile.h"

namespace kvt::bench {
namespace {

const CompanySize kSize;
constexpr int kFirstDate = 80000;
constexpr int kLookups = 10000;

const CompanyFile& company()
{
    static const CompanyFile file = [] {
        const char* dir = std::getenv("KVT_BENCH_DIR");
        return generateCompany(std::filesystem::path(dir ? dir : KVT_BENCH_DATA) / "BIG.TPS", kSize);
    }();
    return file;
}

// The Pays file opened read-only through the engine.
struct EnginePays {
    PaysRecord pay;
    FileDecl decl = decl_Pays();
    std::unique_ptr<DataFile> file;
    EnginePays()
    {
        decl.nameVariable = &company().pays;
        file = std::make_unique<DataFile>(decl, pay);
        if (file->open({OpenAccess::ReadOnly, OpenShare::DenyNone}) != 0) std::abort();
    }
    int key(const char* name) const { return decl.layout->keyIndex(name); }
};

// A query of its own connection, prepared once.
struct SqlitePays {
    sqlite3* db = nullptr;
    sqlite3_stmt* st = nullptr;
    explicit SqlitePays(const char* sql)
    {
        sqlite3_open_v2(company().path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) std::abort();
    }
    ~SqlitePays()
    {
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    // Steps through every row, taking every column in its stored type; answers the rows read.
    long readAll(long& sink)
    {
        long rows = 0;
        int n = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int i = 0; i < n; ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER: sink += long(sqlite3_column_int64(st, i)); break;
                case SQLITE_FLOAT: sink += long(sqlite3_column_double(st, i)); break;
                case SQLITE_TEXT: sink += long(sqlite3_column_bytes(st, i)) + *sqlite3_column_text(st, i); break;
                default: break;
                }
            }
        }
        sqlite3_reset(st);
        return rows;
    }
};

void expectRows(benchmark::State& state, long rows, long expected)
{
    if (rows != expected) state.SkipWithError(("read " + std::to_string(rows) + " rows, expected " + std::to_string(expected)).c_str());
}

void PerEmployee_Engine(benchmark::State& state)
{
    EnginePays p;
    int key = p.key("BY_EMPLOYEE_NO");
    for (auto _ : state) {
        long rows = 0;
        for (int e = 1; e <= kSize.employees; ++e) {
            p.file->clear();
            p.pay.EMPLOYEE_NO = e;
            p.pay.DATE = kFirstDate;
            p.file->set(key);
            while (p.file->next() == 0 && p.pay.EMPLOYEE_NO == e) ++rows;
        }
        expectRows(state, rows, kSize.pays());
        benchmark::DoNotOptimize(rows);
    }
}

void PerEmployee_Sqlite(benchmark::State& state)
{
    SqlitePays q("SELECT * FROM PaysFile WHERE EMPLOYEE_NO = ?1 AND DATE >= ?2 ORDER BY EMPLOYEE_NO, DATE, rowid");
    for (auto _ : state) {
        long rows = 0, sink = 0;
        for (int e = 1; e <= kSize.employees; ++e) {
            sqlite3_bind_int(q.st, 1, e);
            sqlite3_bind_int(q.st, 2, kFirstDate);
            rows += q.readAll(sink);
        }
        expectRows(state, rows, kSize.pays());
        benchmark::DoNotOptimize(sink);
    }
}

// A quarter of each employee's pays, as a report reads a period: the walk stops at the first
// record past it, so whatever is read beyond that is wasted.
constexpr int kQuarterStart = kFirstDate + 7 * 20;
constexpr int kQuarterEnd = kQuarterStart + 7 * 13;  // exclusive

void PerEmployeeQuarter_Engine(benchmark::State& state)
{
    EnginePays p;
    int key = p.key("BY_EMPLOYEE_NO");
    for (auto _ : state) {
        long rows = 0;
        for (int e = 1; e <= kSize.employees; ++e) {
            p.file->clear();
            p.pay.EMPLOYEE_NO = e;
            p.pay.DATE = kQuarterStart;
            p.file->set(key);
            while (p.file->next() == 0 && p.pay.EMPLOYEE_NO == e && p.pay.DATE < kQuarterEnd) ++rows;
        }
        expectRows(state, rows, 13L * kSize.employees);
        benchmark::DoNotOptimize(rows);
    }
}

void PerEmployeeQuarter_Sqlite(benchmark::State& state)
{
    SqlitePays q("SELECT * FROM PaysFile WHERE EMPLOYEE_NO = ?1 AND DATE >= ?2 AND DATE < ?3 ORDER BY EMPLOYEE_NO, DATE, rowid");
    for (auto _ : state) {
        long rows = 0, sink = 0;
        for (int e = 1; e <= kSize.employees; ++e) {
            sqlite3_bind_int(q.st, 1, e);
            sqlite3_bind_int(q.st, 2, kQuarterStart);
            sqlite3_bind_int(q.st, 3, kQuarterEnd);
            rows += q.readAll(sink);
        }
        expectRows(state, rows, 13L * kSize.employees);
        benchmark::DoNotOptimize(sink);
    }
}

void FullScan_Engine(benchmark::State& state)
{
    EnginePays p;
    int key = p.key("BY_EMPLOYEE_NO");
    for (auto _ : state) {
        long rows = 0;
        p.file->setStart(key);
        while (p.file->next() == 0) ++rows;
        expectRows(state, rows, kSize.pays());
    }
}

void FullScan_Sqlite(benchmark::State& state)
{
    SqlitePays q("SELECT * FROM PaysFile ORDER BY EMPLOYEE_NO, DATE, rowid");
    for (auto _ : state) {
        long sink = 0;
        expectRows(state, q.readAll(sink), kSize.pays());
        benchmark::DoNotOptimize(sink);
    }
}

// The same pseudo-random transaction numbers for both.
long lookup(int i) { return 1 + long((std::uint64_t(i) * 2654435761u) % std::uint64_t(kSize.pays())); }

void GetByKey_Engine(benchmark::State& state)
{
    EnginePays p;
    int key = p.key("BY_TRANSACTION");
    for (auto _ : state) {
        long found = 0;
        for (int i = 0; i < kLookups; ++i) {
            p.pay.TRANSACTION = Decimal(lookup(i));
            found += p.file->get(key) == 0;
        }
        expectRows(state, found, kLookups);
    }
}

void GetByKey_Sqlite(benchmark::State& state)
{
    // The key is optional, so its index holds only non-zero numbers; the query says so to use it.
    SqlitePays q("SELECT * FROM PaysFile WHERE \"TRANSACTION\" = ?1 AND \"TRANSACTION\" <> 0 LIMIT 1");
    for (auto _ : state) {
        long found = 0, sink = 0;
        for (int i = 0; i < kLookups; ++i) {
            sqlite3_bind_int64(q.st, 1, lookup(i));
            found += q.readAll(sink);
        }
        expectRows(state, found, kLookups);
        benchmark::DoNotOptimize(sink);
    }
}

BENCHMARK(PerEmployee_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(PerEmployee_Sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(PerEmployeeQuarter_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(PerEmployeeQuarter_Sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(FullScan_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(FullScan_Sqlite)->Unit(benchmark::kMillisecond);
BENCHMARK(GetByKey_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(GetByKey_Sqlite)->Unit(benchmark::kMillisecond);

// Keeps each run's time so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (!r.error_occurred) times[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

} // namespace
} // namespace kvt::bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The library set up as the engine sets it up, whichever opens a connection first.
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    kvt::bench::company();
    kvt::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nengine time / SQLite time (goal: within 1.5)\n");
    for (const char* name : {"PerEmployee", "PerEmployeeQuarter", "FullScan", "GetByKey"}) {
        auto e = reporter.times.find(std::string(name) + "_Engine");
        auto s = reporter.times.find(std::string(name) + "_Sqlite");
        if (e != reporter.times.end() && s != reporter.times.end())
            std::printf("  %-18s %8.2f ms / %8.2f ms = %.2f\n", name, e->second, s->second, e->second / s->second);
    }
    benchmark::Shutdown();
    return 0;
}
