// Bill entry against a local server (SQLite, loopback, offscreen): 200 goods
// picked into a sale in one multi-select (rows filled with their tracking,
// price tracks and line calculation, footer totals), and the checks before
// saving of a 500-row sale.
#include "client/ClientFixture.h"
#include "support/ClientBenchMain.h"
#include "common/format/FileRoutines.h"
#include "controls/billgrid/GeneralWGrid.h"
#include "controls/billgrid/model/GeneralWGridModel.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "session/messages/Messages.h"
#include "modules/basedata/TfrmBaseSelect.h"
#include "modules/bills/TfrmBillParent.h"

#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

using namespace ledra;

namespace {

// Runs the real bill window on a server that client() starts and seeds on first use and that both
// benchmarks then share. newSale opens a sale with its head filled; one benchmark lets the grid
// pick goods through a replaced picker, the other fills the rows itself and repeats the checks.
// Goods ids, codes and names are built from the same number in the database, the picked records
// and the grid cells, so these must change together.
constexpr int kGoods = 500;
// The same id serves store and customer because they are rows of different tables, stion and
// ction. The INSERT statements below repeat it as text, so change both places.
const QString kStore = QStringLiteral("0000100001");
const QString kCustomer = QStringLiteral("0000100001");

std::unique_ptr<test::ClientWithServer> g_client;

QString goodsId(int g)
{
    // Pads the number to five digits after the class prefix: 17 gives 0000100017. Above 99999 the
    // id would grow longer than ten characters.
    return QStringLiteral("00001%1").arg(g, 5, 10, QLatin1Char('0'));
}

test::ClientWithServer& client()
{
    // The first caller pays for server, seeding and log-in; the benchmarks call this before their
    // loops so that it stays out of the timing.
    if (!g_client) {
        g_client = std::make_unique<test::ClientWithServer>(test::TestEngine::Sqlite);
        // The seed rows are written straight into the server's database folder through a
        // connection of their own, not through the client.
        auto engine = db::Engine::create(test::engineSettings(g_client->engine, g_client->server->folder() + QStringLiteral("/databases")));
        auto c = engine->connect(g_client->server->accountSet());
        // One transaction around the 500 goods spares SQLite a commit for each insert.
        db::inTransaction(*c, [&] {
            c->execute(QStringLiteral(
                "INSERT INTO stion (dataid, Pid, Lel, Name, wh_mc, ACode) VALUES ('0000100001', '00000', 1, '主仓', '主仓库', 'K1')"));
            c->execute(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, Name, wh_mc, ACode, if_KH, ysPrice, SK_LMT) "
                                      "VALUES ('0000100001', '00000', 1, '客户', '客户一', 'C1', 1, 2, 0)"));
            for (int g = 1; g <= kGoods; ++g)
                db::SqlQuery(*c,
                             QStringLiteral(
                                 "INSERT INTO gtion (dataid, Pid, Lel, ACode, wh_mc, GG, unit_mc1, Unit_pec1, ysPrice1, zjPrice) "
                                 "VALUES (:d, '00000', 1, :a, :w, '标准', '个', 100000000, 1200000000, 800000000)"))
                    .bind(QStringLiteral("d"), goodsId(g))
                    .bind(QStringLiteral("a"), QStringLiteral("G%1").arg(g))
                    .bind(QStringLiteral("w"), QStringLiteral("商品%1").arg(g))
                    .exec();
        });
        g_client->logIn();
        // The caches are loaded after the seeding transaction and the log-in, so that they are
        // read from a database that already has the store, customer and goods.
        g_client->dm->LoadAccountSetCaches();
        g_client->dm->LoadFunctionTable();
    }
    return *g_client;
}

// The records repeat what the seeding wrote for goods 1 to count. count must not exceed kGoods, or
// the picked ids would have no row in gtion.
basedata::TBaseArray goodsRecords(int count)
{
    basedata::TBaseArray records;
    for (int g = 1; g <= count; ++g) {
        basedata::TBaseRecord r;
        r.TypeID = goodsId(g);
        r.UserCode = QStringLiteral("G%1").arg(g);
        r.FullName = QStringLiteral("商品%1").arg(g);
        r.Unit1 = QStringLiteral("个");
        r.UnitRate1 = 1;
        r.Rec = g;
        records.append(r);
    }
    return records;
}

bills::TfrmBillParent* newSale(client::TdmClient& dm)
{
    // The caller owns the window and deletes it. A null result means it did not open, and both
    // callers test for that.
    bills::TfrmBillParent* w = bills::NewBill(dm, 11);
    if (!w)
        return nullptr;
    w->document().setHeadValue(bills::hfNumber, QStringLiteral("XS-BENCH"));
    w->document().setHeadValue(bills::hfPartner, kCustomer);
    w->document().setHeadValue(bills::hfWarehouse, kStore);
    // The head fields are written directly, without picking the partner, so the price level is
    // handed to the row fill separately.
    w->rowFill().partnerPriceLevel = dm.GetUnitYsPrice(kCustomer);
    return w;
}

// 200 goods in one multi-select of the goods picker (the picker's answer is
// given; the window's row fill does the rest).
void BM_Pick200GoodsInOneMultiSelect(benchmark::State& state)
{
    client::TdmClient& dm = *client().dm;
    const basedata::TBaseArray picked = goodsRecords(200);
    // The replaced picker answers every goods request with the same 200 records and returns true.
    // The call hands back the previous override, kept to be registered again after the loop.
    const auto before = basedata::registerPickerOverride(iface::sbtPType, [&](const basedata::PickRequest&, basedata::TBaseArray& out) {
        out = picked;
        return true;
    });
    bills::TfrmBillParent* w = newSale(dm);
    if (!w) {
        state.SkipWithError("the bill window did not open");
        return;
    }
    test::ScriptedMessages messages;
    for (auto _ : state) {
        // The only timed step of a pass; the check of its result and the new bill run while the
        // timing is paused.
        w->MainGrid->Model().SelectBasicRecord(QString(), 1, 1);
        state.PauseTiming();
        // Kind 13 holds the goods id, so counting its filled cells counts the picked rows. The
        // footer text must also be there, otherwise a pass without totals would count as a good
        // one.
        if (w->MainGrid->Model().CountFilledRows(13) != 200 || w->footerText(bills::hfSumQty).isEmpty()) {
            state.SkipWithError("the rows were not filled");
            break;
        }
        // The filled bill is dropped: the question before a new bill answered 否.
        messages.answers = {forms::mrNo};
        w->StartNewBill();
        // The new bill needs its head again, so the next pass picks into a sale with the same
        // partner, store and number.
        w->document().setHeadValue(bills::hfPartner, kCustomer);
        w->document().setHeadValue(bills::hfWarehouse, kStore);
        w->document().setHeadValue(bills::hfNumber, QStringLiteral("XS-BENCH"));
        state.ResumeTiming();
    }
    delete w;
    // The lambda refers to the local picked, so the former override goes back in before this
    // function ends.
    basedata::registerPickerOverride(iface::sbtPType, before);
}
BENCHMARK(BM_Pick200GoodsInOneMultiSelect)->Unit(benchmark::kMillisecond);

// The checks before saving of a 500-row sale (tracking of the rows, the
// header, the credit limits and every row).
void BM_Checks500RowBill(benchmark::State& state)
{
    client::TdmClient& dm = *client().dm;
    bills::TfrmBillParent* w = newSale(dm);
    if (!w) {
        state.SkipWithError("the bill window did not open");
        return;
    }
    auto& grid = w->MainGrid->Model();
    // 502 rows: the goods take rows 1 to 500, and row 0 and row 501 stay without goods.
    grid.SetRowCount(kGoods + 2);
    for (int g = 1; g <= kGoods; ++g) {
        grid.SetDataCell(13, g, goodsId(g));
        grid.SetDataCell(1, g, QStringLiteral("G%1").arg(g));
        grid.SetDataCell(2, g, QStringLiteral("商品%1").arg(g));
        grid.SetDataCell(11, g, QStringLiteral("1"));
        grid.SetDataCell(158, g, QStringLiteral("1"));
        grid.SetDataCell(12, g, QStringLiteral("0"));
        grid.SetDataCell(361, g, QStringLiteral("12"));
        grid.SetDataCell(311, g, QStringLiteral("2"));
        grid.RefreshRow(g);
        // The quantity is applied as an edit last, when price and unit cells are in place, so the
        // line is calculated before the checks see it.
        grid.ApplyEditText(311, g);
    }
    for (auto _ : state) {
        // Nothing is saved, so each pass checks the same bill. A refusal ends the run, since a
        // check that stops early would give a misleadingly short time.
        if (!w->CheckBillBeforeSave(0, 0)) {
            state.SkipWithError("the bill was refused");
            break;
        }
    }
    delete w;
}
BENCHMARK(BM_Checks500RowBill)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The callback lets the runner drop the server and client, instead of leaving them to the
    // destruction of globals after main.
    return ledra::bench::runClientBenchmarks(argc, argv, [] { g_client.reset(); });
}
