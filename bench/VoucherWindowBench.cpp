// The voucher window against a local server (SQLite, loopback, offscreen):
// opening it on a voucher of 1,000 lines beside one of 10 lines, and moving
// from one 1,000-line voucher to the next (each move loads the voucher
// shown), beside the same move between 10-line vouchers.
#include "client/ClientFixture.h"
#include "support/ClientBenchMain.h"
#include "common/format/FileRoutines.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "modules/vouchers/Tstandardcountvchwindow.h"
#include "support/LedgerBooks.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

using namespace ledra;

namespace {

// Shared by all four benchmarks, so the server is started and the vouchers are saved only once.
std::unique_ptr<test::ClientWithServer> g_client;
// Two vouchers of each size, saved one after the other.
int g_small[2] = {0, 0};
// The ids are 0 until client() has saved the vouchers. The benchmarks pass the array itself, so
// the ids are read after that.
int g_large[2] = {0, 0};

// Builds count / 2 pairs, each with one amount on opposite sides, so the voucher balances.
// linesOf(10) gives five pairs of 10,000 to 50,000; an odd count loses its last line.
QList<test::TestLine> linesOf(int count)
{
    QList<test::TestLine> lines;
    for (int i = 0; i < count / 2; ++i) {
        lines.append({test::acct::k6601, 10000 * (i + 1), 0});
        lines.append({test::acct::k1001, 0, 10000 * (i + 1)});
    }
    return lines;
}

// The vouchers are saved over the direct connection before the login, so the client measured later
// only has to load them.
test::ClientWithServer& client()
{
    if (!g_client) {
        g_client = std::make_unique<test::ClientWithServer>(test::TestEngine::Sqlite);
        auto engine = db::Engine::create(test::engineSettings(g_client->engine, g_client->server->folder() + QStringLiteral("/databases")));
        auto c = engine->connect(g_client->server->accountSet());
        for (const char* table : {"ation_pz", "Pz_szationlb", "ction", "department", "Pz_Wb", "Pz_Wbrate"})
            c->execute(QStringLiteral("DELETE FROM %1").arg(QString::fromLatin1(table)));
        test::buildLedgerBooks(*c);
        for (int k = 0; k < 2; ++k)
            g_large[k] = test::saveVoucherDirect(*c, QStringLiteral("2026-01-15"), linesOf(1000));
        for (int k = 0; k < 2; ++k)
            g_small[k] = test::saveVoucherDirect(*c, QStringLiteral("2026-01-16"), linesOf(10));
        g_client->logIn();
        client::LoginValues& login = g_client->dm->login();
        // The date and its text must name the same day; it lies after the dates of the saved
        // vouchers.
        login.LoginDate = QDate(2026, 1, 20);
        login.LoginDateText = QStringLiteral("2026-01-20");
        g_client->dm->LoadAccountSetCaches();
        g_client->dm->LoadFunctionTable();
    }
    return *g_client;
}

void openOn(benchmark::State& state, const int* ids)
{
    client::TdmClient& dm = *client().dm;
    test::ScriptedMessages messages;
    for (auto _ : state) {
        vouchers::Tstandardcountvchwindow* w = vouchers::OpenVoucherEntry(dm, ids[0], u'D', u'E', u'N');
        // Comparing the id makes sure that the time belongs to the wanted voucher and not to a
        // window showing another one.
        if (!w || w->document().voucherId() != ids[0]) {
            state.SkipWithError("the voucher did not open");
            break;
        }
        // The window is destroyed in each iteration so that windows don't pile up, with the clock
        // stopped because only the opening is measured.
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
    }
    // Compares the array's address, not the ids: any array other than g_large is reported as 10
    // lines.
    state.counters["lines"] = ids == g_large ? 1000 : 10;
}

void BM_OpenWindowOn1000LineVoucher(benchmark::State& state)
{
    client();
    openOn(state, g_large);
}
BENCHMARK(BM_OpenWindowOn1000LineVoucher)->Unit(benchmark::kMillisecond);

void BM_OpenWindowOn10LineVoucher(benchmark::State& state)
{
    client();
    openOn(state, g_small);
}
BENCHMARK(BM_OpenWindowOn10LineVoucher)->Unit(benchmark::kMillisecond);

// Next, then previous again: two loads per iteration.
void moveBetween(benchmark::State& state, const int* ids)
{
    client::TdmClient& dm = *client().dm;
    test::ScriptedMessages messages;
    // Opened once before the loop, so the time holds the loads alone.
    vouchers::Tstandardcountvchwindow* w = vouchers::OpenVoucherEntry(dm, ids[0], u'D', u'E', u'N');
    if (!w) {
        state.SkipWithError("the voucher did not open");
        return;
    }
    for (auto _ : state) {
        // Ending on ids[0] makes the first load of the next iteration a real change of voucher
        // again. The reported time is that of two moves.
        if (!w->document().loadVoucherId(ids[1]) || !w->document().loadVoucherId(ids[0])) {
            state.SkipWithError("a voucher did not load");
            break;
        }
    }
    delete w;
}

void BM_Move1000LineVouchers(benchmark::State& state)
{
    client();
    moveBetween(state, g_large);
}
BENCHMARK(BM_Move1000LineVouchers)->Unit(benchmark::kMillisecond);

void BM_Move10LineVouchers(benchmark::State& state)
{
    client();
    moveBetween(state, g_small);
}
BENCHMARK(BM_Move10LineVouchers)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The callback ends the client and its server through runClientBenchmarks instead of leaving
    // them to the destruction of globals.
    return ledra::bench::runClientBenchmarks(argc, argv, [] { g_client.reset(); });
}
