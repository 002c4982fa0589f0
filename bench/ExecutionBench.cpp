// ExecuteProc of a one-row procedure on one session over loopback,
// OpenProc + the "pv_sp_Open" fetch of 100,000 rows end to end, the first
// page of 1,000,000 rows through the paged dataset (SQLite), and a bare
// SQLite statement as the machine's baseline; opening an account set, its
// schema looked at once per process against at every opening.
#include "common/data/DataPacket.h"
#include "controls/dataset/PagedDataSet.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SchemaCatchUp.h"
#include "db/engine/SqlQuery.h"
#include "support/BenchServer.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <benchmark/benchmark.h>

#include <sqlite3.h>

using namespace ledra;

namespace {

test::ServerProcess& server()
{
    return bench::benchServer();
}

std::unique_ptr<ServerConnection> loggedIn()
{
    return bench::loggedInManager(server());
}

void BM_ExecuteProcOneRow(benchmark::State& state)
{
    auto c = loggedIn();
    const QVariantList args{QStringLiteral("X_HQ_sysvalue;1"),
                            QVariantList{QVariantList{QStringLiteral("@szName"), QStringLiteral("VERSION2")},
                                         QVariantList{QStringLiteral("@szReturn"), QString()}},
                            QVariant()};
    for (auto _ : state)
        benchmark::DoNotOptimize(c->call(u"ExecuteProc", args));
    state.SetItemsProcessed(state.iterations());
}

// The system log of the bench's account set holds that many events.
void fillSysLog(int rows)
{
    auto engine = db::Engine::create(test::engineSettings(test::TestEngine::Sqlite, server().folder() + QStringLiteral("/databases")));
    auto db = engine->connect(server().accountSet());
    db::inTransaction(*db, [&] {
        db::SqlQuery(*db, QStringLiteral("DELETE FROM Xt_SysLog")).exec();
        for (int i = 0; i < rows; ++i) {
            db::SqlQuery q(*db,
                           QStringLiteral("INSERT INTO Xt_SysLog (LogDate, HOSTNAME, etionID, etion, EVENT) VALUES (:d, :h, :i, :n, :e)"));
            q.bind(QStringLiteral("d"),
                   QStringLiteral("2026-03-05 10:%1:%2").arg(i / 60 % 60, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')))
                .bind(QStringLiteral("h"), QStringLiteral("pc-%1").arg(i % 17))
                .bind(QStringLiteral("i"), QStringLiteral("0000000001"))
                .bind(QStringLiteral("n"), QStringLiteral("管理员"))
                .bind(QStringLiteral("e"), QStringLiteral("进入销售单!第%1次").arg(i))
                .exec();
        }
    });
}

// The system log with 100,000 events, listed through OpenProc and one fetch.
void BM_OpenProcFetch100k(benchmark::State& state)
{
    constexpr int kRows = 100000;
    auto c = loggedIn();
    fillSysLog(kRows);
    const QVariantList open{QStringLiteral("Jb_HQ_RZ"), QVariantList{QVariantList{QStringLiteral("@cMode"), QStringLiteral("R")}}};
    const QVariantList fetch{QStringLiteral("pv_sp_Open"), -1, QVariant(), 0, QString(), QVariant(), QVariant()};
    qsizetype rows = 0;
    for (auto _ : state) {
        c->call(u"OpenProc", open);
        rows = c->call(u"AS_GetRecords", fetch).result.value<DataPacket>().rowCount();
    }
    if (rows != kRows)
        state.SkipWithError("the fetch did not bring every row");
    state.counters["rows"] = double(rows);
}

// A list grid over 1,000,000 events: OpenProc and the first page, as the
// paged dataset reads it; the client's memory is the kept pages.
void BM_FirstPageOf1M(benchmark::State& state)
{
    constexpr int kRows = 1000000;
    auto c = loggedIn();
    fillSysLog(kRows);
    const QVariantList open{QStringLiteral("Jb_HQ_RZ"), QVariantList{QVariantList{QStringLiteral("@cMode"), QStringLiteral("R")}}};
    controls::PagedDataSet rows([&](QStringView m, const QVariantList& a) { return c->call(m, a); });
    for (auto _ : state) {
        c->call(u"OpenProc", open);
        rows.open();
        benchmark::DoNotOptimize(rows.row(0));
    }
    if (rows.rowCount() != kRows)
        state.SkipWithError("the result does not hold every row");
    // Scrolling to the end keeps the client's rows bounded.
    for (qsizetype r = 0; r < rows.rowCount(); r += rows.pageRows())
        benchmark::DoNotOptimize(rows.value(r, 0));
    state.counters["rows"] = double(rows.rowCount());
    state.counters["client_kB_after_scroll"] = double(rows.keptBytes()) / 1024.0;
}

// The baseline of the machine at the time of the run: one bare SQLite
// statement (the system value look-up of the round trip) through SQLite's
// own interface, prepared once, no server, no Qt.
void BM_BareSqliteStatement(benchmark::State& state)
{
    const QByteArray path = (server().folder() + QStringLiteral("/databases/") + server().accountSet() + QStringLiteral(".db")).toUtf8();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the account set's database");
        sqlite3_close(db);
        return;
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT SubValue FROM SysData WHERE SubName = ?1", -1, &st, nullptr);
    for (auto _ : state) {
        sqlite3_bind_text(st, 1, "VERSION2", -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(st, 0));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations());
}

// Opening a current account set (arg 0: SQLite, 1: PostgreSQL): arg 1 0
// the schema looked at and the set found through the master database the
// first time only (the program), 1 the schema looked at every opening (any
// set the process has not opened yet, but found), 2 the set also found
// through the master every opening (the program before it kept what it found).
void BM_OpenAccountSet(benchmark::State& state)
{
    const test::TestEngine engine = state.range(0) == 0 ? test::TestEngine::Sqlite : test::TestEngine::Postgres;
    if (engine == test::TestEngine::Postgres && !test::postgresAvailable()) {
        state.SkipWithError("no PostgreSQL cluster (LEDRA_TEST_PG not set)");
        return;
    }
    test::TempDir dir;
    test::AccountSetFixture set(engine, dir.file(QStringLiteral("db")));
    const bool everyOpening = state.range(1) >= 1, masterEveryOpening = state.range(1) == 2;
    set.engine().connect(set.name()); // the first opening looks at it in every case
    for (auto _ : state) {
        if (everyOpening)
            db::forgetSchemaLookedAtEverywhere();
        if (masterEveryOpening)
            db::Engine::forgetSetsFoundEverywhere();
        benchmark::DoNotOptimize(set.engine().connect(set.name()));
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(BM_OpenAccountSet)
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({1, 2})
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0)
    ->UseRealTime();
BENCHMARK(BM_BareSqliteStatement)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_FirstPageOf1M)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_ExecuteProcOneRow)->Unit(benchmark::kMicrosecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_OpenProcFetch100k)->Unit(benchmark::kMillisecond)->MinTime(5.0)->UseRealTime();
