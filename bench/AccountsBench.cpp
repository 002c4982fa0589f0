// The chart of accounts with 5,005 accounts (5 classes, 10 first-level
// accounts each with 99 sub-accounts) through a real server over loopback
// (SQLite), from the client's data module: the chart window opening (its
// class pages, the whole list, the grid filled), the chart's rows alone,
// and the account picker answering a typed code and a typed mnemonic.
#include "client/ClientFixture.h"
#include "session/AreaContext.h"
#include "common/format/FileRoutines.h"
#include "session/TdmClient.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "modules/accounts/AccountPicker.h"
#include "modules/accounts/ChartOfAccounts.h"
#include "modules/accounts/TfrmBaseAtypecw.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>
#include <QtWidgets/QTableWidget>

#include <benchmark/benchmark.h>

using namespace ledra;

namespace {

// Fills one SQLite account set with a generated chart, then times three ways a client reads it:
// the whole chart window, the chart's rows without a window, and the picker's answer to typed
// text. fixture() builds the server, the client and the rows on its first call and returns the
// same ones afterwards; the benchmarks call it before their timed loops. Each benchmark checks its
// last result after the loop, so a run that read nothing reports an error instead of a good time.
// main sets the environment before the first server starts and destroys the fixture before the
// application object.
constexpr int kClasses = 5;
constexpr int kFirstLevel = 10;
constexpr int kSecondLevel = 99;

// Held at file level so that main can destroy it; a static local to fixture() would outlive main's
// QApplication.
std::unique_ptr<test::ClientWithServer> g_fixture;

test::ClientWithServer& fixture()
{
    auto& c = g_fixture;
    if (!c) {
        c = std::make_unique<test::ClientWithServer>(test::TestEngine::Sqlite);
        auto engine = db::Engine::create(
            test::engineSettings(test::TestEngine::Sqlite, c->server->folder() + QStringLiteral("/databases")));
        auto db = engine->connect(c->server->accountSet());
        // One transaction around all 5,005 inserts, so SQLite commits once and not for every row.
        db::inTransaction(*db, [&] {
            // Accounts already in the set would upset the exact row counts checked below.
            db::SqlQuery(*db, QStringLiteral("DELETE FROM ation_pz")).exec();
            // The parent's id is the id without its last five digits: 000030000500007 lies below
            // 0000300005. A level 1 id has only five digits and would leave an empty parent, so it
            // gets '00000'.
            const auto add = [&](const QString& id, int lel, int child, const QString& code, const QString& name, const QString& py) {
                db::SqlQuery(*db,
                             QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, mc_py, direction) "
                                            "VALUES (:d, :p, :l, :c, :a, :w, :w2, :py, 'd')"))
                    .bind(QStringLiteral("d"), id)
                    .bind(QStringLiteral("p"), lel == 1 ? QStringLiteral("00000") : id.left(id.size() - 5))
                    .bind(QStringLiteral("l"), lel)
                    .bind(QStringLiteral("c"), child)
                    .bind(QStringLiteral("a"), code)
                    .bind(QStringLiteral("w"), name)
                    .bind(QStringLiteral("w2"), name.left(4))
                    .bind(QStringLiteral("py"), py)
                    .exec();
            };
            // With k = 3, f = 5, s = 7 the ids grow from 00003 to 0000300005 to 000030000500007,
            // the code is 3005 and then 300507, and the mnemonic is KM3005X07. The picker
            // benchmark looks for exactly this account.
            for (int k = 1; k <= kClasses; ++k) {
                const QString cls = QStringLiteral("%1").arg(k, 5, 10, QLatin1Char('0'));
                add(cls, 1, kFirstLevel, QString::number(k), QStringLiteral("类别%1").arg(k), QStringLiteral("LB%1").arg(k));
                for (int f = 1; f <= kFirstLevel; ++f) {
                    const QString first = cls + QStringLiteral("%1").arg(f, 5, 10, QLatin1Char('0'));
                    const QString code = QStringLiteral("%1%2").arg(k).arg(f, 3, 10, QLatin1Char('0'));
                    add(first, 2, kSecondLevel, code, QStringLiteral("一级科目%1").arg(code), QStringLiteral("KM%1").arg(code));
                    for (int s = 1; s <= kSecondLevel; ++s) {
                        const QString sub = code + QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
                        add(first + QStringLiteral("%1").arg(s, 5, 10, QLatin1Char('0')), 3, 0, sub, QStringLiteral("明细科目%1").arg(sub),
                            QStringLiteral("KM%1X%2").arg(code).arg(s, 2, 10, QLatin1Char('0')));
                    }
                }
            }
        });
        // The client logs in and loads its caches only after the chart is committed, so nothing it
        // reads here can predate the rows.
        c->logIn();
        c->dm->LoadAccountSetCaches();
        client::setAreaDataModule(c->dm.get());
    }
    return *c;
}

// 5 * 10 * (99 + 1) = 5,000: each first-level account counts itself and its 99 sub-accounts, while
// the 5 class rows are left out.
constexpr int kAccounts = kClasses * kFirstLevel * (kSecondLevel + 1);

// The chart window opens: its pages, the 5,000 rows, the grid filled and
// painted.
void BM_ChartWindowOpens(benchmark::State& state)
{
    client::TdmClient& dm = *fixture().dm;
    int rows = 0;
    for (auto _ : state) {
        // Built anew in every round, so construction and destruction of the window are part of the
        // time.
        accounts::TfrmBaseAtypecw w(dm);
        w.initChart();
        w.ReloadAccounts();
        w.show();
        QApplication::processEvents(); // painted
        rows = w.rowCount();
    }
    if (rows != kAccounts)
        state.SkipWithError("the chart did not show its accounts");
    state.counters["rows"] = rows;
}

// The chart's rows without the window: the two server calls and the rows.
void BM_ChartRowsLoad(benchmark::State& state)
{
    client::TdmClient& dm = *fixture().dm;
    qsizetype rows = 0;
    for (auto _ : state) {
        // A new object each round, so no rows held by an earlier one can be reused.
        accounts::ChartOfAccounts chart(dm);
        chart.loadClasses();
        chart.reload();
        rows = chart.rows().size();
    }
    if (rows != kAccounts)
        state.SkipWithError("the chart did not hold its accounts");
    state.counters["rows"] = double(rows);
}

// The picker's quick pick of a typed code (range 0) or mnemonic (range 1).
void BM_PickerAnswersTypedText(benchmark::State& state)
{
    client::TdmClient& dm = *fixture().dm;
    // Both texts mean the same account. The mnemonic is stored in capitals as KM3005X07, so the
    // second case also needs a match that ignores case.
    const QString text = state.range(0) == 0 ? QStringLiteral("300507") : QStringLiteral("km3005x07");
    QString found;
    for (auto _ : state) {
        accounts::AccountPicker picker(dm, {QString(), text, 0, false, false, QString::fromLatin1(accounts::kNoFilter), true});
        const auto a = picker.quickPick();
        // No pick leaves an empty string, which fails the check after the loop.
        found = a ? a->aCode : QString();
    }
    if (found != u"300507")
        state.SkipWithError("the picker did not find its account");
}

} // namespace

// Real time includes the wait for the server's answers, which the CPU time of the benchmark thread
// would leave out.
BENCHMARK(BM_ChartWindowOpens)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_ChartRowsLoad)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_PickerAnswersTypedText)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform when constructed; a platform already
    // set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LEDRA_MANAGER_INITIAL_PASSWORD", test::kManagerPassword);
    QApplication app(argc, argv);
    QTemporaryDir programFolder;
    setProgramFolder(programFolder.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The area was given a plain pointer to the fixture's data module, so it is cleared before the
    // fixture that owns the module goes.
    client::setAreaDataModule(nullptr);
    g_fixture.reset(); // while the application still runs
    return 0;
}
