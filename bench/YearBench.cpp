// The year's mix of goods bills and stock reads on one session and on 20
// sessions at once against one server (SQLite, or PostgreSQL when
// LEDRA_TEST_PG is set and the argument says so): bills a second, and the
// ratio of the 20 sessions' rate to the one session's read beside it in the
// same run. Every run is checked as the soak test checks it; a fault or a
// difference stops the benchmark with an error.
#include "year/scenario/YearScenario.h"

#include <QtCore/QTemporaryDir>

#include <chrono>

#include <benchmark/benchmark.h>

using namespace ledra;

namespace {

int seconds()
{
    bool ok = false;
    const int s = qEnvironmentVariableIntValue("LEDRA_YEAR_BENCH_SECONDS", &ok);
    return ok && s > 0 ? s : 30;
}

void BM_YearMixSessions(benchmark::State& state)
{
    const int sessions = int(state.range(0));
    const test::TestEngine engine = state.range(1) == 0 ? test::TestEngine::Sqlite : test::TestEngine::Postgres;
    if (engine == test::TestEngine::Postgres && !test::postgresAvailable()) {
        state.SkipWithError("no PostgreSQL cluster (LEDRA_TEST_PG not set)");
        return;
    }
    year::YearCounts counts;
    for (auto _ : state) {
        QTemporaryDir dir;
        year::YearScenario s({engine, 1.0, 20263, dir.path() + QStringLiteral("/bench.ledger")});
        s.setUp();
        const auto start = std::chrono::steady_clock::now();
        counts = s.soak(sessions, seconds(), QStringLiteral("2026-01-15"), 1000000);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        const QStringList faults = s.faults() + s.compareStockAndPartners();
        if (!faults.isEmpty() || s.rebuildFindings() != 0) {
            state.SkipWithError(("faults: " + faults.mid(0, 5).join(u"; ")).toStdString().c_str());
            break;
        }
    }
    state.counters["bills"] = counts.bills;
    state.counters["reads"] = counts.reads;
    state.counters["bills_per_s"] = benchmark::Counter(double(counts.bills), benchmark::Counter::kIsRate);
    state.counters["calls_per_s"] = benchmark::Counter(double(counts.calls), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_YearMixSessions)
    ->ArgsProduct({{1, 20}, {0, 1}})
    ->ArgNames({"sessions", "pg"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
