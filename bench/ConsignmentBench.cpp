// The consignment readers over a posted history (SQLite, moving average):
// 1,000 goods consigned out to one customer by 1,000 ten-row bills 25
// (10,000 position moves), 500 ten-row settlements 26 and 500 one-row
// returns 30 over the month. Measured: the goods summary of the period at
// the top of the goods tree ("Suc_BB_Wst_sphz", every goods a row), the
// partner summary ("Suc_BB_Wst_dwhzb"), the stock by goods now
// ("Suc_BB_wstkccx") and the detail list of one goods ("Suc_BB_Wst_spmx").
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/posting/BillProcessing.h"
#include "server/BillPackets.h"
#include "support/TenRowBills.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <stdexcept>

using namespace ledra;

namespace {

using ledra::bench::goodsId;
using ledra::bench::kCaller;
using ledra::bench::kCustomer;
using ledra::bench::kGoods;
using ledra::bench::storeId;

// Builds one consignment history and times four report procedures on it. books() opens the
// database and posts the bills made by bill() through the normal bill processing, once for the
// whole run. Each benchmark only names a procedure and its inputs; read() looks it up, runs it in
// a read transaction and reports the row count beside the time.
std::unique_ptr<bench::BenchBooks> b; // ends before the application object

// Makes the packet of one bill: rows lines of consecutive goods from firstGoods, wrapping round at
// kGoods. Style, date, customer and store 0 are the same in the head and in each line, so change
// them together.
QVariant bill(int style, const QString& date, int firstGoods, int rows, double qty)
{
    QVariantList lines;
    for (int i = 0; i < rows; ++i) {
        test::BillLine l{goodsId((firstGoods + i) % kGoods), qty, 15};
        l.store = storeId(0);
        l.cbPrice = 5;
        lines.append(test::rowPacket(style, date, kCustomer, l));
    }
    return test::ownerData(test::headPacket(style, date, kCustomer, storeId(0)), lines);
}

db::Connection& books()
{
    static std::once_flag once;
    // call_once runs the building a single time. If a posting throws, the flag stays unset, the
    // exception reaches the caller, and a later call would start again with new books.
    std::call_once(once, [] {
        b = bench::openBenchBooks();
        db::Connection& c = *b->c;
        auto post = [&](const QVariant& packet) {
            // A result of 0 or less is a refusal. Stopping here keeps the readers from being timed
            // over an incomplete history.
            if (db::processBillTransaction(c, kCaller, 0, false, packet).result <= 0)
                throw std::runtime_error("a bill of the history was refused");
        };
        // Bill i takes goods 10i to 10i+9, so with 1,000 goods bill 100 starts at goods 0 again
        // and each goods goes out ten times, 40 in quantity. The dates run from 2026-03-01 to
        // 2026-03-20 and repeat every 20 bills.
        for (int i = 0; i < 1000; ++i)
            post(bill(25, QStringLiteral("2026-03-%1").arg(1 + i % 20, 2, 10, QChar(u'0')), i * 10, 10, 4));
        // Dated after the last consignment, so the goods are out before they are settled: five
        // lines of quantity 1 for each goods.
        for (int i = 0; i < 500; ++i)
            post(bill(26, QStringLiteral("2026-03-21"), i * 10, 10, 1));
        // The step of 2 returns just the even goods, one each. Goods 0 ends with 40 - 5 - 1 = 34
        // still out, goods 1 with 35.
        for (int i = 0; i < 500; ++i)
            post(bill(30, QStringLiteral("2026-03-22"), i * 2, 1, 1));
        // Gives SQLite's query planner statistics on the filled tables, so it has to come after
        // the last posting.
        c.execute(QStringLiteral("ANALYZE"));
    });
    return *b->c;
}

void read(benchmark::State& state, const char16_t* procedure, const QList<std::pair<QString, QVariant>>& inputs)
{
    // Taken before the loop, so that building the history does not count in the first benchmark's
    // time.
    db::Connection& c = books();
    const db::ProcedureDef* def = db::catalogues().procedures.find(procedure);
    qsizetype rows = 0;
    for (auto _ : state) {
        // A new call object for each pass, so inputs and results of the previous pass do not carry
        // over.
        db::ProcedureCall call(c, *def, kCaller);
        for (const auto& [name, value] : inputs)
            call.setValue(name, value);
        db::inReadTransaction(c, [&] { def->body(call); });
        // A negative return value is a refusal, and leaving the loop is up to this code, as
        // SkipWithError does not do it.
        if (call.returnValue() < 0) {
            state.SkipWithError("the reader refused");
            break;
        }
        // Holds the rows of the last pass, 0 when there is no result; the counter shows whether
        // the reader really had the expected amount to deliver.
        rows = call.hasResult() ? call.result().rowCount() : 0;
    }
    state.counters["rows"] = double(rows);
}

// The period starts inside the history: the 450 consignments dated 1 to 9 March lie before it, the
// other 550 and the settlements and returns lie within.
const QList<std::pair<QString, QVariant>> kPeriod{{QStringLiteral("@szBeginDate"), QStringLiteral("2026-03-10")},
                                                  {QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")}};

void BM_GoodsSummaryOf1000Goods(benchmark::State& state)
{
    read(state, u"Suc_BB_Wst_sphz",
         kPeriod
             + QList<std::pair<QString, QVariant>>{{QStringLiteral("@cMode"), QStringLiteral("S")},
                                                   {QStringLiteral("@lMode"), QStringLiteral("G")},
                                                   {QStringLiteral("@szscid"), QStringLiteral("00001")},
                                                   {QStringLiteral("@szdcid"), QStringLiteral("00000")}});
}

// The mirror of the goods summary: here the goods input is 00000 and the partner input 00001.
void BM_PartnerSummary(benchmark::State& state)
{
    read(state, u"Suc_BB_Wst_dwhzb",
         kPeriod
             + QList<std::pair<QString, QVariant>>{{QStringLiteral("@cMode"), QStringLiteral("S")},
                                                   {QStringLiteral("@lMode"), QStringLiteral("G")},
                                                   {QStringLiteral("@szscid"), QStringLiteral("00000")},
                                                   {QStringLiteral("@szdcid"), QStringLiteral("00001")}});
}

// Takes no period, and its modes are numbers where the two summaries take letters.
void BM_StockByGoodsNow(benchmark::State& state)
{
    read(state, u"Suc_BB_wstkccx",
         {{QStringLiteral("@lMode"), 1},
          {QStringLiteral("@zdy1"), 1},
          {QStringLiteral("@szscid"), QStringLiteral("00001")},
          {QStringLiteral("@szdcid"), QStringLiteral("00000")}});
}

// Goods 7 goes out with bills 0, 100 and so on to 900, dated 2026-03-01, before the period; being
// odd it has no return. Within the period fall its five settlements of 2026-03-21. The two id
// inputs are spelled with a capital ID here.
void BM_DetailListOfOneGoods(benchmark::State& state)
{
    read(state, u"Suc_BB_Wst_spmx",
         kPeriod
             + QList<std::pair<QString, QVariant>>{{QStringLiteral("@cMode"), QStringLiteral("T")},
                                                   {QStringLiteral("@szdcID"), kCustomer},
                                                   {QStringLiteral("@szscID"), goodsId(7)}});
}

BENCHMARK(BM_GoodsSummaryOf1000Goods)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartnerSummary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StockByGoodsNow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetailListOfOneGoods)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // b is a global and app a local, so without this reset the books would outlive the application
    // object.
    b.reset();
    return 0;
}
