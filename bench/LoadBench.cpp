// Fifty client sessions at once for ten minutes (LEDRA_LOAD_SECONDS, 600
// by default; CI does not run it): the year's mix of goods bills, checked
// stock reads, the trial balance and a customer's open bills, on one
// server (SQLite, or PostgreSQL when LEDRA_TEST_PG is set). Reported: the
// median and 99th percentile of each call kind, the server's resident
// memory and open files logged in before the first call, at the end of the
// load, after every session logged out and after a second wave of sessions. A failed call, a read that
// differs from the sessions' replays, a balance check finding, files left
// open by the closed sessions or memory still growing in the last third of
// the run stops the benchmark with an error.
#include "year/scenario/YearScenario.h"

#include <QtCore/QTemporaryDir>

#include <algorithm>
#include <chrono>

#include <benchmark/benchmark.h>

using namespace ledra;

namespace {

int seconds()
{
    bool ok = false;
    const int s = qEnvironmentVariableIntValue("LEDRA_LOAD_SECONDS", &ok);
    return ok && s > 0 ? s : 600;
}

double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

// The largest resident size within [from, to) of the run's samples.
qint64 peakKb(const std::vector<year::ServerUse>& samples, double from, double to)
{
    qint64 peak = 0;
    for (const year::ServerUse& u : samples)
        if (u.seconds >= from && u.seconds < to)
            peak = std::max(peak, u.residentKb);
    return peak;
}

void BM_FiftyClientLoad(benchmark::State& state)
{
    const int sessions = int(state.range(0));
    const test::TestEngine engine = state.range(1) == 0 ? test::TestEngine::Sqlite : test::TestEngine::Postgres;
    if (engine == test::TestEngine::Postgres && !test::postgresAvailable()) {
        state.SkipWithError("no PostgreSQL cluster (LEDRA_TEST_PG not set)");
        return;
    }
    const int length = seconds();
    year::LoadFigures figures;
    for (auto _ : state) {
        QTemporaryDir dir;
        year::YearScenario s({engine, 1.0, 20264, dir.path() + QStringLiteral("/load.ledger")});
        s.setUp();
        const auto start = std::chrono::steady_clock::now();
        figures = s.load(sessions, length, QStringLiteral("2026-01-15"));
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        QStringList faults = s.faults() + s.compareStockAndPartners();
        if (s.rebuildFindings() != 0)
            faults.append(QStringLiteral("the balance check found differences"));
        // The closed sessions' database files SQLite keeps for reuse: at
        // most one a session, and none more after a second wave.
        if (figures.after.openFiles > figures.before.openFiles + sessions + 2
            || figures.afterSecondWave.openFiles > figures.after.openFiles + 2)
            faults.append(QStringLiteral("open files %1 before, %2 after, %3 after a second wave")
                              .arg(figures.before.openFiles)
                              .arg(figures.after.openFiles)
                              .arg(figures.afterSecondWave.openFiles));
        // Memory grows while the sessions' page caches fill (8 MB each on
        // SQLite); the last third of the run may not stand a quarter above
        // the middle third's peak (plus 16 MB).
        const qint64 early = peakKb(figures.during, length / 3.0, 2 * length / 3.0), late = peakKb(figures.during, 2 * length / 3.0, 1e9);
        if (early > 0 && late > early + early / 4 + 16 * 1024)
            faults.append(QStringLiteral("resident memory grew from %1 kB to %2 kB").arg(early).arg(late));
        if (!faults.isEmpty()) {
            state.SkipWithError(("faults: " + faults.mid(0, 5).join(u"; ")).toStdString().c_str());
            break;
        }
    }
    state.counters["bills"] = figures.counts.bills;
    state.counters["calls_per_s"] = benchmark::Counter(double(figures.counts.calls), benchmark::Counter::kIsRate);
    for (const auto& [kind, micros] : figures.micros) {
        const std::string name = kind.toStdString();
        state.counters[name + " n"] = double(micros.size());
        state.counters[name + " p50 ms"] = percentile(micros, 0.50) / 1000;
        state.counters[name + " p99 ms"] = percentile(micros, 0.99) / 1000;
    }
    state.counters["rss MB before"] = double(figures.before.residentKb) / 1024;
    state.counters["rss MB end"] = double(figures.during.empty() ? 0 : figures.during.back().residentKb) / 1024;
    state.counters["rss MB after"] = double(figures.after.residentKb) / 1024;
    state.counters["files before"] = figures.before.openFiles;
    state.counters["files end"] = figures.during.empty() ? 0 : figures.during.back().openFiles;
    state.counters["files after"] = figures.after.openFiles;
    state.counters["files after 2nd wave"] = figures.afterSecondWave.openFiles;
}

} // namespace

BENCHMARK(BM_FiftyClientLoad)
    ->ArgsProduct({{50}, {0, 1}})
    ->ArgNames({"sessions", "pg"})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
