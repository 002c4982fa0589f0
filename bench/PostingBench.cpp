// Posting of goods bills on a db::Connection (SQLite, WAL, synchronous
// FULL): 10-row purchases and sales alternating over 1,000 goods x 10
// warehouses with costing, maintained stock, moves, last prices and the
// partner's balance, each sale with a part received on it (its own
// settlement row), beside a bare 10-row insert transaction on the same file
// (the posting reports its bills/s and its ratio to the bare insert
// measured in the same run); the change of the first of 10,000 posted bills
// of one goods, which re-costs every later one (rows/s); and the stock
// balance of one goods and warehouse through "Suc_HQ_Curtotal", current
// and as of a date, with 1,000,000 posted moves.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/posting/BillProcessing.h"
#include "db/procedures/system/SysValues.h"
#include "db/statements/StatementRunner.h"
#include "server/BillPackets.h"
#include "support/BareInsert.h"
#include "support/TenRowBills.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"
#include "support/WalFrames.h"

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <random>

using namespace ledra;

namespace {

using ledra::bench::goodsId;
using ledra::bench::kCustomer;
using ledra::bench::kGoods;
using ledra::bench::kStores;
using ledra::bench::kSupplier;
using ledra::bench::storeId;

using Bench = bench::BenchBooks;
using ledra::bench::kCaller;

std::unique_ptr<Bench> b; // ends before the application object

Bench& bench()
{
    static std::once_flag once;
    std::call_once(once, [] {
        b = bench::openBenchBooks();
        db::Connection& c = *b->c;
        bench::createBareInsertTables(c);
    });
    return *b;
}

QVariant tenRowBill(bool purchase, std::mt19937& random)
{
    return ledra::bench::tenRowBill(purchase, random, true);
}

// Posts one bill in its own transaction; a refusal ends the benchmark.
bool postOne(benchmark::State& state, db::Connection& c, const QVariant& bill)
{
    const db::BillOutcome o = db::processBillTransaction(c, kCaller, 0, false, bill);
    if (o.result <= 0)
        state.SkipWithError(QStringLiteral("bill refused: %1").arg(o.result).toStdString().c_str());
    return o.result > 0;
}

// Posts the prepared bills in turn, one transaction a benchmark iteration.
void postInTurn(benchmark::State& state, db::Connection& c, const std::vector<QVariant>& bills)
{
    size_t n = 0;
    for (auto _ : state) {
        if (!postOne(state, c, bills[n++ % bills.size()]))
            break;
    }
}

// 512 bills, purchases and sales in turn, made by make(purchase, random).
template <typename Make> std::vector<QVariant> billsInTurn(unsigned seed, Make make)
{
    std::mt19937 random(seed);
    std::vector<QVariant> bills;
    for (int i = 0; i < 512; ++i)
        bills.push_back(make(i % 2 == 0, random));
    return bills;
}

std::vector<QVariant> tenRowBills(unsigned seed)
{
    return billsInTurn(seed, tenRowBill);
}

// Posts the prepared bills one transaction each and reports them with
// their ratio to the bare 10-row insert run beside every bill on the same
// file, and the WAL frames (pages) each commit of either wrote.
void postAgainstBareInsert(benchmark::State& state, db::Connection& c, const std::vector<QVariant>& bills)
{
    bench::WalFrameCounter frames(c);
    size_t n = 0;
    bench::timeBesideBareInsert(
        state, c, "bills_per_s", [&] { return postOne(state, c, bills[n++ % bills.size()]); }, [&](bool aside) { frames.setAside(aside); });
    state.counters["frames_per_commit"] = frames.framesPerCommit();
    state.counters["bare_frames_per_commit"] = frames.asideFramesPerCommit();
}

void BM_PostTenRowBill(benchmark::State& state)
{
    postAgainstBareInsert(state, *bench().c, tenRowBills(1));
}

// Which b-trees the pages of a posting's commit belong to: posts the bills
// and prints the pages a commit wrote by table and index (leaves apart from
// interior pages), read back from the log's frames. The bills are the timed
// benchmark's, posted once before counting, so that the stock rows they
// create are there, as in the timed run after its first pass. Run alone:
// bench_posting --benchmark_filter=Pages
void pagesByTree(benchmark::State& state, db::Connection& c, const std::vector<QVariant>& bills)
{
    for (const QVariant& bill : bills)
        db::processBillTransaction(c, kCaller, 0, false, bill);
    bench::WalFrameCounter frames(c, true);
    postInTurn(state, c, bills);
    state.counters["frames_per_commit"] = frames.framesPerCommit();
    std::fflush(stdout);
    frames.printPagesByTree(stdout);
}

void BM_PagesOfTenRowBill(benchmark::State& state)
{
    pagesByTree(state, *bench().c, tenRowBills(1));
}

// Another session's commit between two bills of this one, as on a server
// with many clerks: argument 0 another session's 10-row bill (its goods
// drawn as this one's: the kept reads of its goods go, the rest hold),
// 1 another session's bare 10-row insert (a commit that names no goods:
// every kept read goes), 2 none (the bills back to back, the baseline).
// Both sessions first post 512 bills each (untimed), so that what they
// keep has every goods; the other session's work is not timed. The
// instructions of this session's bills alone: callgrind with
// --toggle-collect='*postOne*' (a fixed count of bills, so that runs
// compare).
std::unique_ptr<db::Connection> otherSession; // ends before the books

void postOther(db::Connection& other, const QVariant& bill)
{
    db::processBillTransaction(other, kCaller, 0, false, bill);
}

void BM_PostTenRowBillOtherSessionBetween(benchmark::State& state)
{
    Bench& b = bench();
    if (!otherSession)
        otherSession = b.set->engine().connect(b.set->name());
    db::Connection* other = otherSession.get();
    const std::vector<QVariant> bills = tenRowBills(5), others = tenRowBills(6);
    for (size_t i = 0; i < bills.size(); ++i) {
        postOther(*b.c, bills[i]);
        postOther(*other, others[i]);
    }
    std::mt19937 random(3);
    size_t n = 0;
    for (auto _ : state) {
        if (state.range(0) < 2) {
            state.PauseTiming();
            if (state.range(0) == 0)
                postOther(*other, others[n % others.size()]);
            else
                bench::bareTenRowInsert(*other, random);
            state.ResumeTiming();
        }
        if (!postOne(state, *b.c, bills[n++ % bills.size()]))
            break;
    }
    state.counters["bills_per_s"] = benchmark::Counter(double(n), benchmark::Counter::kIsRate);
}

void BM_BareTenRowInsert(benchmark::State& state)
{
    Bench& b = bench();
    std::mt19937 random(2);
    for (auto _ : state)
        bench::bareTenRowInsert(*b.c, random);
    state.SetItemsProcessed(state.iterations());
}

// 10,000 posted bills of one goods in a set of its own: a purchase of
// 10,000 and 9,999 sales of 1; the benchmark changes the purchase's price
// back and forth, so every later sale is costed again.
struct ChangeBench {
    test::TempDir dir;
    std::unique_ptr<test::AccountSetFixture> set;
    std::unique_ptr<db::Connection> c;
    qint64 purchase = 0;
    qint64 purchaseRow = 0;
};
std::unique_ptr<ChangeBench> cb;

constexpr int kChainBills = 10000;

ChangeBench& changeBench()
{
    static std::once_flag once;
    std::call_once(once, [] {
        cb = std::make_unique<ChangeBench>();
        cb->set = std::make_unique<test::AccountSetFixture>(test::TestEngine::Sqlite, cb->dir.path());
        cb->c = cb->set->engine().connect(cb->set->name());
        db::Connection& c = *cb->c;
        db::inTransaction(c, [&] {
            db::SqlQuery(c, QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, Name) VALUES (:d, '00001', 2, 'g')"))
                .bind(QStringLiteral("d"), goodsId(0))
                .exec();
            db::SqlQuery(c, QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, Name) VALUES (:d, '00001', 2, 'w')"))
                .bind(QStringLiteral("d"), storeId(0))
                .exec();
            for (const QString& p : {kSupplier, kCustomer})
                db::SqlQuery(c, QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, Name) VALUES (:d, '00001', 2, 'p')"))
                    .bind(QStringLiteral("d"), p)
                    .exec();
            db::writeSysValue(c, QStringLiteral("iniover"), QStringLiteral("1"), db::SysValueSide::Trade);
            db::writeSysValue(c, QStringLiteral("CurrentYear"), QStringLiteral("2026"), db::SysValueSide::Trade);
        });
        c.execute(QStringLiteral("PRAGMA synchronous = OFF")); // filling only; measured with FULL
        auto post = [&](bool purchase, double qty) {
            test::BillLine l{goodsId(0), qty, purchase ? 5.0 : 9.0};
            l.store = storeId(0);
            const int style = purchase ? 34 : 11;
            const QString partner = purchase ? kSupplier : kCustomer;
            const QVariant bill = test::ownerData(test::headPacket(style, QStringLiteral("2026-03-10"), partner, storeId(0)),
                                                  {test::rowPacket(style, QStringLiteral("2026-03-10"), partner, l)});
            return db::processBillTransaction(c, kCaller, 0, false, bill).result;
        };
        cb->purchase = post(true, kChainBills);
        for (int i = 1; i < kChainBills; ++i)
            post(false, 1);
        c.execute(QStringLiteral("PRAGMA synchronous = FULL"));
        cb->purchaseRow = db::SqlQuery(c, QStringLiteral("SELECT dj_jlid FROM dly WHERE dcode = :d"))
                              .bind(QStringLiteral("d"), cb->purchase)
                              .exec()
                              .scalar()
                              .toLongLong();
    });
    return *cb;
}

void BM_ChangeFirstOf10000Bills(benchmark::State& state)
{
    ChangeBench& b = changeBench();
    const QString date = QStringLiteral("2026-03-10");
    int turn = 0;
    for (auto _ : state) {
        test::BillLine l{goodsId(0), double(kChainBills), (turn++ % 2 == 0) ? 6.0 : 5.0};
        l.store = storeId(0);
        QVariantList row = test::rowPacket(34, date, kSupplier, l).toList();
        row.append(QVariant(QVariantList{QStringLiteral("@originaldj_jlid@"), b.purchaseRow, 3, 1}));
        row.append(QVariant(QVariantList{QStringLiteral("@symbol@"), QStringLiteral("M"), 1, 1}));
        const QVariant packet = test::ownerData(test::headPacket(34, date, kSupplier, storeId(0)), {QVariant(row)},
                                                QVariantList{b.purchase, 34, kCaller.operatorId, date});
        const db::BillOutcome o = db::modifyBillTransaction(*b.c, kCaller, 3, packet);
        if (o.result != b.purchase) {
            state.SkipWithError(QStringLiteral("change refused: %1").arg(o.result).toStdString().c_str());
            break;
        }
        b.purchaseRow = db::SqlQuery(*b.c, QStringLiteral("SELECT dj_jlid FROM dly WHERE dcode = :d"))
                            .bind(QStringLiteral("d"), b.purchase)
                            .exec()
                            .scalar()
                            .toLongLong();
    }
    // Every later bill's row is costed again.
    state.SetItemsProcessed(state.iterations() * kChainBills);
    state.counters["rows_per_s"] = benchmark::Counter(double(state.iterations()) * kChainBills, benchmark::Counter::kIsRate);
}

// 1,000,000 moves spread over the goods and warehouses, written directly.
void fillMoves()
{
    static std::once_flag once;
    std::call_once(once, [] {
        db::Connection& c = *bench().c;
        const qint64 have = db::SqlQuery(c, QStringLiteral("SELECT COUNT(*) FROM kc_mx")).exec().scalar().toLongLong();
        db::inTransaction(c, [&] {
            for (qint64 i = have; i < 1000000; ++i) {
                const int day = 1 + int(i % 28);
                db::SqlQuery(c,
                             QStringLiteral("INSERT INTO kc_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, "
                                            "Orderid, Qty, cbTotal) VALUES (:s, 1, :d, :d2, 34, :date, 3, :g, :w, 0, 100000000, 50000)"))
                    .bind(QStringLiteral("s"), 10000000 + i)
                    .bind(QStringLiteral("d"), i)
                    .bind(QStringLiteral("d2"), i)
                    .bind(QStringLiteral("date"), QStringLiteral("2026-03-%1").arg(day, 2, 10, QChar(u'0')))
                    .bind(QStringLiteral("g"), goodsId(int(i % kGoods)))
                    .bind(QStringLiteral("w"), storeId(int((i / kGoods) % kStores)))
                    .exec();
            }
        });
        c.execute(QStringLiteral("ANALYZE"));
    });
}

// "Suc_HQ_Curtotal" as a client calls it, for goods 17 in warehouse 3.
void curtotal(benchmark::State& state, const QString& endDate)
{
    fillMoves();
    db::Connection& c = *bench().c;
    const db::ProcedureDef* def = db::catalogues().procedures.find(u"Suc_HQ_Curtotal;1");
    for (auto _ : state) {
        db::ProcedureCall call(c, *def, kCaller);
        call.setValue(u"@szselect", QStringLiteral("gtion"));
        call.setValue(u"@szscid", goodsId(17));
        call.setValue(u"@szccid", storeId(3));
        call.setValue(u"@szEndDate", endDate);
        db::inReadTransaction(c, [&] { def->body(call); });
        benchmark::DoNotOptimize(call.returnValue());
    }
}

void BM_StockBalanceCurrent(benchmark::State& state)
{
    curtotal(state, QString());
}
// As of a date: the snapshot row of the last closed period plus the moves since.
void BM_StockBalanceAsOf(benchmark::State& state)
{
    curtotal(state, QStringLiteral("2026-03-20"));
}

// Cost layers ("usesamecostmode" 3) with batch goods: 10-row purchases
// (each row a batch B0..B2) and 10-row sales whose rows name their batch
// by a batch line, alternating over 1,000 goods x 10 warehouses, beside
// the bare insert on the same file.
struct LayerBench {
    test::TempDir dir;
    std::unique_ptr<test::AccountSetFixture> set;
    std::unique_ptr<db::Connection> c;
};
std::unique_ptr<LayerBench> lb;

QString batchOf(int goods, int store)
{
    return QStringLiteral("B%1").arg((goods + store) % 3);
}

QVariant tenRowLayerBill(bool purchase, std::mt19937& random, double qtyScale = 1)
{
    const int style = purchase ? 34 : 11;
    const QString partner = purchase ? kSupplier : kCustomer;
    const QString date = QStringLiteral("2026-03-10");
    const int storeNo = int(random() % kStores);
    const QString store = storeId(storeNo);
    QVariantList rows, lines;
    QSet<int> used;
    for (int i = 0; i < 10; ++i) {
        int g = int(random() % kGoods);
        while (used.contains(g))
            g = (g + 1) % kGoods;
        used.insert(g);
        test::BillLine l{goodsId(g), double(1 + random() % 5) * qtyScale, purchase ? 5.0 : 9.0};
        l.store = store;
        l.batch = batchOf(g, storeNo);
        rows.append(test::rowPacket(style, date, partner, l));
        if (!purchase)
            lines.append(test::secondRowPacket(style, partner, {l.goods, l.qty, l.batch, QString(), QString(), store}));
    }
    return QVariantList{test::headPacket(style, date, partner, store), rows, lines.isEmpty() ? QVariant() : QVariant(lines),
                        QVariantList{0, 0, QString(), QString()}, QStringLiteral("e")};
}

LayerBench& layerBench()
{
    static std::once_flag once;
    std::call_once(once, [] {
        lb = std::make_unique<LayerBench>();
        lb->set = std::make_unique<test::AccountSetFixture>(test::TestEngine::Sqlite, lb->dir.path());
        lb->c = lb->set->engine().connect(lb->set->name());
        db::Connection& c = *lb->c;
        db::inTransaction(c, [&] {
            for (int i = 0; i < kGoods; ++i)
                db::SqlQuery(c, QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, Name, hz_pz) VALUES (:d, '00001', 2, 'g', 1)"))
                    .bind(QStringLiteral("d"), goodsId(i))
                    .exec();
            for (int i = 0; i < kStores; ++i)
                db::SqlQuery(c, QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, Name) VALUES (:d, '00001', 2, 'w')"))
                    .bind(QStringLiteral("d"), storeId(i))
                    .exec();
            for (const QString& p : {kSupplier, kCustomer})
                db::SqlQuery(c, QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, Name) VALUES (:d, '00001', 2, 'p')"))
                    .bind(QStringLiteral("d"), p)
                    .exec();
            db::writeSysValue(c, QStringLiteral("iniover"), QStringLiteral("1"), db::SysValueSide::Trade);
            db::writeSysValue(c, QStringLiteral("CurrentYear"), QStringLiteral("2026"), db::SysValueSide::Trade);
            db::writeSysValue(c, QStringLiteral("usesamecostmode"), QStringLiteral("3"), db::SysValueSide::Trade);
        });
        bench::createBareInsertTables(c);
        // Stock of every goods in every warehouse, so that the sales find their batch.
        c.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        for (int s = 0; s < kStores; ++s)
            for (int g0 = 0; g0 < kGoods; g0 += 10) {
                QVariantList rows;
                for (int g = g0; g < g0 + 10; ++g) {
                    test::BillLine l{goodsId(g), 1000, 5};
                    l.store = storeId(s);
                    l.batch = batchOf(g, s);
                    rows.append(test::rowPacket(34, QStringLiteral("2026-03-09"), kSupplier, l));
                }
                db::processBillTransaction(c, kCaller, 0, false,
                                           test::ownerData(test::headPacket(34, QStringLiteral("2026-03-09"), kSupplier, storeId(s)),
                                                           rows));
            }
        c.execute(QStringLiteral("PRAGMA synchronous = FULL"));
        c.execute(QStringLiteral("ANALYZE"));
    });
    return *lb;
}

std::vector<QVariant> tenRowLayerBills(unsigned seed)
{
    return billsInTurn(seed, [](bool purchase, std::mt19937& random) { return tenRowLayerBill(purchase, random); });
}

void BM_PostTenRowBillBatchLayers(benchmark::State& state)
{
    postAgainstBareInsert(state, *layerBench().c, tenRowLayerBills(5));
}

void BM_PagesOfTenRowBillBatchLayers(benchmark::State& state)
{
    pagesByTree(state, *layerBench().c, tenRowLayerBills(5));
}

// The layer list of one goods with 10,000 layers in one warehouse: the
// batch picker's statement ("SelectBatchPrice") and "Suc_spbh_xlh".
void fillLayers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        db::Connection& c = *layerBench().c;
        db::inTransaction(c, [&] {
            for (int i = 0; i < 10000; ++i)
                db::SqlQuery(c,
                             QStringLiteral("INSERT INTO sckgoods (scid, ccid, dcid, qty, price, total, KC_SP_BH, KC_SC_RQ) "
                                            "VALUES (:g, :w, '', 100000000, 500000000, 50000, :b, '2027-01-01')"))
                    .bind(QStringLiteral("g"), goodsId(999))
                    .bind(QStringLiteral("w"), storeId(9))
                    .bind(QStringLiteral("b"), QStringLiteral("L%1").arg(i, 5, 10, QChar(u'0')))
                    .exec();
        });
        c.execute(QStringLiteral("ANALYZE"));
    });
}

void batchPicker(benchmark::State& state, const db::CallerInfo& caller)
{
    fillLayers();
    db::Connection& c = *layerBench().c;
    const db::StatementDef& def = db::findStatement(QStringLiteral("SelectBatchPrice"), caller);
    const QVariantHash values{{QStringLiteral("goods"), goodsId(999)}, {QStringLiteral("store"), storeId(9)}};
    for (auto _ : state) {
        const db::StatementResult r = db::runStatement(c, def, values, caller);
        benchmark::DoNotOptimize(r);
    }
}

void BM_LayerListOf10000BatchPicker(benchmark::State& state)
{
    batchPicker(state, kCaller);
}

// The same list for an operator without the cost right: its unit costs and
// amounts masked, row by row of the 10,000.
void BM_LayerListOf10000BatchPickerCostMasked(benchmark::State& state)
{
    batchPicker(state, db::CallerInfo{QStringLiteral("0000000099"), true, false, QStringLiteral("bench")});
}

void BM_LayerListOf10000StockBatches(benchmark::State& state)
{
    fillLayers();
    db::Connection& c = *layerBench().c;
    const db::ProcedureDef* def = db::catalogues().procedures.find(u"Suc_spbh_xlh");
    for (auto _ : state) {
        db::ProcedureCall call(c, *def, kCaller);
        call.setValue(u"@szscID", goodsId(999));
        call.setValue(u"@szccID", storeId(9));
        call.setValue(u"@cMode", QStringLiteral("1"));
        db::inReadTransaction(c, [&] { def->body(call); });
        benchmark::DoNotOptimize(call.returnValue());
    }
}

} // namespace

BENCHMARK(BM_BareTenRowInsert)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PostTenRowBill)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PostTenRowBillOtherSessionBetween)->Arg(2)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_ChangeFirstOf10000Bills)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_StockBalanceCurrent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StockBalanceAsOf)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PostTenRowBillBatchLayers)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_LayerListOf10000BatchPicker)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayerListOf10000BatchPickerCostMasked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayerListOf10000StockBatches)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PagesOfTenRowBill)->Unit(benchmark::kMicrosecond)->Iterations(1000);
BENCHMARK(BM_PagesOfTenRowBillBatchLayers)->Unit(benchmark::kMicrosecond)->Iterations(1000);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    otherSession.reset();
    b.reset();
    cb.reset();
    lb.reset();
    return 0;
}
