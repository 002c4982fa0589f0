// The form framework against a local server: a query window with twenty
// condition controls opening and running a 10,000-row procedure into its
// grid, the condition box of the largest common set opening, and the same
// window over 1,000,000 rows read in pages.
#include "client/ClientFixture.h"
#include "support/ClientBenchMain.h"
#include "common/format/FileRoutines.h"
#include "controls/edits/BtnEdit.h"
#include "controls/grid/GeneralGrid.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "forms/conditions/TfrmCondBox.h"
#include "forms/example/TfrmSysLogQuery.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

using namespace ledra;

namespace {

constexpr int kRows = 10'000;

std::unique_ptr<test::ClientWithServer> g_client;

test::ClientWithServer& client()
{
    if (!g_client) {
        g_client = std::make_unique<test::ClientWithServer>(test::TestEngine::Sqlite);
        g_client->logIn();
        g_client->dm->LoadAccountSetCaches();
        auto engine = db::Engine::create(test::engineSettings(g_client->engine, g_client->server->folder() + QStringLiteral("/databases")));
        auto c = engine->connect(g_client->server->accountSet());
        c->execute(QStringLiteral("DELETE FROM Xt_SysLog"));
        c->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                  "INSERT INTO Xt_SysLog (LogDate, HOSTNAME, etionID, etion, EVENT) "
                                  "SELECT '2024-01-01 08:00:00', 'pc-' || (i % 17), '0000000001', '管理员', '打开功能 ' || i FROM n")
                       .arg(kRows));
    }
    return *g_client;
}

// The example window with seventeen more condition controls: twenty in all.
class TwentyConditionWindow : public example::TfrmSysLogQuery {
public:
    explicit TwentyConditionWindow(client::TdmClient& dm)
        : TfrmSysLogQuery(dm)
    {
        ModuleLogName.clear(); // the log keeps its 10,000 rows
        setAttribute(Qt::WA_DeleteOnClose, false);
        for (int k = btCustom10; k < btCustom10 + 17; ++k) {
            auto* e = new controls::TLabelBtnEdit(pnlEntry);
            e->Binding().BasicType = TBasicType(k);
            Conditions.set(k, QStringLiteral("x"));
        }
    }
};

void BM_QueryWindowOpensAndRuns10000Rows(benchmark::State& state)
{
    test::ClientWithServer& c = client();
    for (auto _ : state) {
        TwentyConditionWindow w(*c.dm);
        w.resize(900, 600);
        w.show();
        QApplication::processEvents();
        if (w.grdLog->Model().DataRowCount() != kRows)
            state.SkipWithError("the grid did not receive every row");
        w.hide();
    }
}
BENCHMARK(BM_QueryWindowOpensAndRuns10000Rows)->Unit(benchmark::kMillisecond)->MinTime(3.0);

void BM_CondBoxOpensWithTheLargestSet(benchmark::State& state)
{
    test::ClientWithServer& c = client();
    const forms::TCondition* largest = nullptr;
    for (const auto& [name, set] : forms::conditionSets().all())
        if (!largest || set->Items.size() > largest->Items.size())
            largest = set;
    for (auto _ : state) {
        forms::TfrmCondBox box(*c.dm, *largest);
        box.show();
        QApplication::processEvents();
        box.reject();
    }
    state.counters["items"] = double(largest->Items.size());
}
BENCHMARK(BM_CondBoxOpensWithTheLargestSet)->Unit(benchmark::kMillisecond);

// The system log window reading 1,000,000 events in pages: the query (the
// server opens its cursor and counts the rows), the first page into the
// list grid and its paint; then a scroll through to the end, after which
// the grid and its dataset still hold only a bounded window of rows.
void BM_PagedQueryWindowFirstPageOf1M(benchmark::State& state)
{
    constexpr int kMillion = 1'000'000;
    test::ClientWithServer& c = client();
    static bool filled = false;
    if (!filled) {
        // Runs after the benchmarks above, which read the 10,000-row log.
        auto engine = db::Engine::create(test::engineSettings(c.engine, c.server->folder() + QStringLiteral("/databases")));
        auto db = engine->connect(c.server->accountSet());
        db->execute(QStringLiteral("DELETE FROM Xt_SysLog"));
        db->execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                   "INSERT INTO Xt_SysLog (LogDate, HOSTNAME, etionID, etion, EVENT) "
                                   "SELECT '2024-01-01 08:00:00', 'pc-' || (i % 17), '0000000001', '管理员', '打开功能 ' || i FROM n")
                        .arg(kMillion));
        filled = true;
    }
    TwentyConditionWindow w(*c.dm);
    w.QueryInPages = true;
    w.resize(900, 600);
    w.show(); // runs the query once
    QApplication::processEvents();
    controls::GeneralGridModel& grid = w.grdLog->Model();
    for (auto _ : state) {
        w.Query();
        QApplication::processEvents(); // painted
    }
    if (!grid.Paged() || grid.DataRowCount() != kMillion)
        state.SkipWithError("the grid does not show the million rows in pages");
    const int column = grid.ViewColumnOfKind(91);
    const int pageRows = w.cdsGetRecordSet.pages()->pageRows();
    for (int r = 1; r <= kMillion; r += pageRows)
        benchmark::DoNotOptimize(grid.ViewText(r, column));
    w.grdLog->InnerGrid()->scrollToBottom();
    QApplication::processEvents();
    state.counters["rows"] = double(grid.DataRowCount());
    state.counters["grid_rows_held_after_scroll"] = double(grid.HeldRowCount());
    state.counters["dataset_rows_held_after_scroll"] = double(w.cdsGetRecordSet.pages()->keptPages() * pageRows);
    state.counters["client_kB_after_scroll"] = double(grid.storageBytes() + w.cdsGetRecordSet.pages()->keptBytes()) / 1024.0;
    w.hide();
}
BENCHMARK(BM_PagedQueryWindowFirstPageOf1M)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return ledra::bench::runClientBenchmarks(argc, argv, [] { g_client.reset(); });
}
