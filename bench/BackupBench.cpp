// Back up and restore an account set of about LEDRA_BENCH_BACKUP_MB
// megabytes (default 1024) of synthetic rows, on SQLite and, when the test
// cluster is there (LEDRA_TEST_PG), on PostgreSQL.
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>

#include <benchmark/benchmark.h>

using namespace ledra;

namespace {

// Times one whole backup and one whole restore of a large generated account set for each database
// engine. fixture() creates and fills the set on first use and keeps it for both benchmarks, so
// the fill stays outside the timed loops. The backup file is the link between them: BM_Backup
// leaves it behind and BM_Restore reads it, making it first if it is absent. The temporary folder
// is the first member and so is destroyed last, after the account set that uses it.
struct Fixture {
    test::TempDir dir;
    std::unique_ptr<test::AccountSetFixture> set;
    QString backup;
};

// Slot 0 is SQLite and slot 1 PostgreSQL; a slot stays null until its engine is first used.
std::unique_ptr<Fixture> g_fixtures[2];

Fixture& fixture(test::TestEngine engine)
{
    auto& f = g_fixtures[engine == test::TestEngine::Postgres ? 1 : 0];
    if (f)
        return *f;
    f = std::make_unique<Fixture>();
    f->set = std::make_unique<test::AccountSetFixture>(engine, f->dir.file(QStringLiteral("db")));
    auto c = f->set->engine().connect(f->set->name());
    c->execute(
        QStringLiteral("CREATE TABLE bench_rows (id BIGINT PRIMARY KEY, code VARCHAR(40), name VARCHAR(200), qty BIGINT, total BIGINT)"));
    // Unset, not a number, zero and negative all lead to 1024.
    const qint64 megabytes = qEnvironmentVariableIntValue("LEDRA_BENCH_BACKUP_MB") > 0
        ? qEnvironmentVariableIntValue("LEDRA_BENCH_BACKUP_MB")
        : 1024;
    // The default gives 1,073,741,824 / 300 = 3,579,139 rows.
    const qint64 rows = megabytes * 1024 * 1024 / 300; // about 300 bytes a row with its index
    // 15 characters six times make 90, within VARCHAR(200), and 270 bytes in UTF-8.
    const QString name = QStringLiteral("商品名称，规格型号，产地与备注").repeated(6);
    constexpr qint64 kBatch = 10000;
    // One transaction per 10,000 rows; by default there are 358, the last with 9,139 rows.
    for (qint64 start = 0; start < rows; start += kBatch) {
        db::inTransaction(*c, [&] {
            db::SqlQuery q(*c, QStringLiteral("INSERT INTO bench_rows VALUES (:id, :code, :name, :qty, :total)"));
            for (qint64 i = start; i < std::min(rows, start + kBatch); ++i)
                q.bind("id", i)
                    .bind("code", QStringLiteral("P%1").arg(i, 12, 10, QLatin1Char('0')))
                    .bind("name", name)
                    .bind("qty", i % 1000 * 100000000)
                    .bind("total", i * 12345)
                    .exec();
        });
    }
    f->backup = f->dir.file(QStringLiteral("backup"));
    return *f;
}

void BM_Backup(benchmark::State& state)
{
    const auto engine = state.range(0) ? test::TestEngine::Postgres : test::TestEngine::Sqlite;
    // Asked before fixture(), which would otherwise try to build a set on a cluster that is not
    // there.
    if (engine == test::TestEngine::Postgres && !test::postgresAvailable()) {
        state.SkipWithError("no PostgreSQL cluster");
        return;
    }
    Fixture& f = fixture(engine);
    for (auto _ : state) {
        // Each backup starts without an old file; on the first round there is none and the failed
        // remove does no harm.
        QFile::remove(f.backup);
        f.set->engine().backupAccountSet(f.set->name(), f.backup);
    }
    state.counters["backup_MB"] = double(QFileInfo(f.backup).size()) / 1e6;
    state.SetLabel(test::engineLabel(engine));
}

void BM_Restore(benchmark::State& state)
{
    const auto engine = state.range(0) ? test::TestEngine::Postgres : test::TestEngine::Sqlite;
    if (engine == test::TestEngine::Postgres && !test::postgresAvailable()) {
        state.SkipWithError("no PostgreSQL cluster");
        return;
    }
    Fixture& f = fixture(engine);
    // Needed when a filter runs the restore alone; this backup is not timed.
    if (!QFileInfo::exists(f.backup))
        f.set->engine().backupAccountSet(f.set->name(), f.backup);
    for (auto _ : state)
        f.set->engine().restoreAccountSet(f.set->name(), f.backup);
    state.SetLabel(test::engineLabel(engine));
}

} // namespace

// Arg 0 is SQLite, 1 PostgreSQL. Backups are registered first, so in a full run the restores find
// their files.
BENCHMARK(BM_Backup)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(BM_Restore)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& f : g_fixtures) // the databases go while the drivers are still there
        f.reset();
    return 0;
}
