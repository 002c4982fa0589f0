// The posting benchmark's bills (10-row purchases and sales in turn over
// 1,000 goods x 10 warehouses, each sale with a part received on it) sent
// as the client sends them: "ProcessBill" over loopback to a real server
// (SQLite, WAL, synchronous FULL), one call and one transaction a bill.
// Reported only: the in-process figure of bench_posting is the posting's
// own; this one adds the packet's encoding, the wire and the session. Beside
// it, the server's decoding of such a request alone.
#include "support/BenchServer.h"
#include "support/TenRowBills.h"
#include "protocol/wire/Message.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace ledra;

namespace {

void BM_PostTenRowBillOverLoopback(benchmark::State& state)
{
    auto c = bench::loggedInManager(bench::benchServer(bench::fillBenchBooks));
    std::mt19937 random(1);
    std::vector<QVariant> bills;
    for (int i = 0; i < 512; ++i)
        bills.push_back(bench::tenRowBill(i % 2 == 0, random, true));
    size_t n = 0;
    for (auto _ : state) {
        const int dcode = c->call(u"ProcessBill", {0, false, bills[n++ % bills.size()], QVariant()}).result.toInt();
        if (dcode <= 0) {
            state.SkipWithError(QStringLiteral("bill refused: %1").arg(dcode).toStdString().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["bills_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_PostTenRowBillOverLoopback)->Unit(benchmark::kMicrosecond)->MinTime(2.0)->UseRealTime();

namespace {

// The server's side of a "ProcessBill" call before the posting: the frame's
// request decoded into the method and its arguments (the bill's packet).
void BM_DecodeBillRequest(benchmark::State& state)
{
    std::mt19937 random(1);
    std::vector<QByteArray> requests;
    for (int i = 0; i < 64; ++i) {
        wire::Request r;
        r.id = quint64(i + 1);
        r.method = QStringLiteral("ProcessBill");
        r.args = {0, false, bench::tenRowBill(i % 2 == 0, random, true), QVariant()};
        requests.push_back(wire::encodeRequest(r));
    }
    size_t n = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray& payload = requests[n++ % requests.size()];
        wire::Request out;
        QString error;
        if (!wire::decodeRequest(payload, out, error)) {
            state.SkipWithError(error.toStdString().c_str());
            break;
        }
        bytes += payload.size();
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(bytes);
}

} // namespace

BENCHMARK(BM_DecodeBillRequest)->Unit(benchmark::kMicrosecond);
