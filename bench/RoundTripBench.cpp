// Round trip of a trivial catalogue procedure over loopback, with and
// without TLS, and the throughput of 50 sessions in parallel.
#include "protocol/client/ServerConnection.h"
#include "support/ServerProcess.h"

#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <mutex>

using namespace ledra;

namespace {

test::ServerProcess& server(bool tls)
{
    static std::unique_ptr<test::ServerProcess> servers[2];
    static std::mutex m;
    std::lock_guard lock(m);
    auto& s = servers[tls ? 1 : 0];
    if (!s)
        s = std::make_unique<test::ServerProcess>(test::ServerProcess::Options{test::TestEngine::Sqlite, tls, {}});
    return *s;
}

const QVariantList& sysValueArgs()
{
    static const QVariantList args{QStringLiteral("GetSysValue;1"),
                                   QVariantList{QVariantList{QStringLiteral("@szName"), QStringLiteral("VERSION2")}}, QVariant()};
    return args;
}

void BM_RoundTrip(benchmark::State& state)
{
    const bool tls = state.range(0) != 0;
    auto c = server(tls).connectToAccountSet();
    std::vector<double> micros;
    micros.reserve(100000);
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(c->call(u"ExecuteProc", sysValueArgs()));
        micros.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros.empty() ? 0 : micros[micros.size() / 2];
    state.counters["p99_us"] = micros.empty() ? 0 : micros[micros.size() * 99 / 100];
    state.SetLabel(tls ? "TLS" : "no TLS");
}

// Each benchmark thread is one client session of its own.
void BM_ParallelSessions(benchmark::State& state)
{
    // The server takes one log-in at a time from an address: the sessions
    // log in one after the other, then call in parallel.
    static std::mutex logins;
    std::unique_ptr<ServerConnection> c;
    {
        std::lock_guard lock(logins);
        c = server(false).connectToAccountSet();
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(c->call(u"ExecuteProc", sysValueArgs()));
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_RoundTrip)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_ParallelSessions)->Threads(1)->Threads(50)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(2.0);
