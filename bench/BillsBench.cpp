// The bill window against a local server (SQLite): a new bill window of a
// type opening (layout loaded and applied, numbered), and a stored 500-row
// posted sale loaded through the server and shown.
#include "client/ClientFixture.h"
#include "support/ClientBenchMain.h"
#include "common/format/FileRoutines.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "modules/bills/TfrmBillParent.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

using namespace ledra;

namespace {

// Opens bill windows on a seeded server and times them until their pending events are handled.
// client() starts the server on first use, writes the goods and one stored sale straight into its
// database and remembers that sale's key in g_storedSale. One benchmark opens empty windows, the
// other reopens the stored sale; both delete the window while the timing is paused.
constexpr int kRows = 500;

std::unique_ptr<test::ClientWithServer> g_client;
// Stays 0 until client() has seeded the database, so call client() before reading it.
int g_storedSale = 0;

test::ClientWithServer& client()
{
    if (!g_client) {
        g_client = std::make_unique<test::ClientWithServer>(test::TestEngine::Sqlite);
        auto engine = db::Engine::create(test::engineSettings(g_client->engine, g_client->server->folder() + QStringLiteral("/databases")));
        auto c = engine->connect(g_client->server->accountSet());
        // Both loops of 500 inserts share one transaction, so they are committed together and not
        // one by one.
        db::inTransaction(*c, [&] {
            c->execute(
                QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, Name, wh_mc) VALUES ('0000100001', '00000', 1, '主仓', '主仓库')"));
            c->execute(
                QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, Name, wh_mc) VALUES ('0000100001', '00000', 1, '客户', '客户一')"));
            for (int g = 1; g <= kRows; ++g)
                db::SqlQuery(
                    *c,
                    QStringLiteral(
                        "INSERT INTO gtion (dataid, Pid, Lel, ACode, wh_mc, GG, unit_mc1) VALUES (:d, '00000', 1, :a, :w, '标准', '个')"))
                    .bind(QStringLiteral("d"), QStringLiteral("00001%1").arg(g, 5, 10, QLatin1Char('0')))
                    .bind(QStringLiteral("a"), QStringLiteral("G%1").arg(g))
                    .bind(QStringLiteral("w"), QStringLiteral("商品%1").arg(g))
                    .exec();
            // The sale is written as rows and not posted through the server: just its head here
            // and its lines in dly exist.
            c->execute(QStringLiteral("INSERT INTO sd_lead (Date, Number, billstyle, dcid, ccid, Draft, Red_Z, RED_ndx) "
                                      "VALUES ('2026-03-10', 'XS-BENCH', 11, '0000100001', '0000100001', 2, 'F', 'F')"));
            // The key is given by the database, so it is read back. MAX finds the right one
            // because this head is the latest in a freshly seeded book; the lines below need it as
            // their dcode.
            g_storedSale = int(db::SqlQuery(*c, QStringLiteral("SELECT MAX(dcode) FROM sd_lead")).exec().scalar().toLongLong());
            // One line for each goods, with the id built as in the goods loop above. The count
            // must stay kRows, which the load benchmark compares with the rows shown.
            for (int g = 1; g <= kRows; ++g)
                db::SqlQuery(*c,
                             QStringLiteral(
                                 "INSERT INTO dly (dcode, billstyle, date, dcid, ccid, scid, usedtype, unit, qty, price, total, agi, "
                                 "agiprice, agitotal, CJ_total) VALUES (:d, 11, '2026-03-10', '0000100001', '0000100001', :s, 1, 1, "
                                 "-200000000, 1000000000, -200000, 100000000, 1000000000, -200000, -200000)"))
                    .bind(QStringLiteral("d"), g_storedSale)
                    .bind(QStringLiteral("s"), QStringLiteral("00001%1").arg(g, 5, 10, QLatin1Char('0')))
                    .exec();
        });
        // Log-in and caches come after the seeding, so the client starts from the finished data.
        g_client->logIn();
        g_client->dm->LoadAccountSetCaches();
        g_client->dm->LoadFunctionTable();
    }
    return *g_client;
}

// A new purchase bill window: created, laid out, numbered and shown.
void BM_NewBillWindowOpens(benchmark::State& state)
{
    // Fetching the client before the loop keeps server start and seeding out of the first pass.
    client::TdmClient& dm = *client().dm;
    for (auto _ : state) {
        bills::TfrmBillParent* w = bills::NewBill(dm, 34);
        if (!w) {
            state.SkipWithError("the bill window did not open");
            return;
        }
        // Showing a window leaves events in the queue; handling them here puts layout and painting
        // into the measured time.
        QApplication::processEvents();
        // Destroying the window is not part of opening it, so it is left out of the timing.
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewBillWindowOpens)->Unit(benchmark::kMillisecond);

// A stored 500-row sale: the window opened for it, the bill loaded through
// the server, written into the grid and shown.
void BM_Stored500RowBillLoadsAndShows(benchmark::State& state)
{
    // Must come before the loop for a second reason: it also sets g_storedSale, which would
    // otherwise be passed as 0.
    client::TdmClient& dm = *client().dm;
    for (auto _ : state) {
        bills::TfrmBillParent* w = bills::OpenBill(dm, g_storedSale, false, true);
        // The row count is compared as well, so that a window that opened with missing lines is
        // not timed as a full load. The null test has to stand first.
        if (!w || w->document().mainRowCount() != kRows) {
            state.SkipWithError("the stored bill did not load");
            return;
        }
        QApplication::processEvents();
        state.PauseTiming();
        delete w;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Stored500RowBillLoadsAndShows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The fixture is a global, so the runner gets a callback to end it while it is still in
    // control.
    return ledra::bench::runClientBenchmarks(argc, argv, [] { g_client.reset(); });
}
