// The trade period's month end on a db::Connection (SQLite, WAL,
// synchronous FULL): the balance check "P_SYS_RebuildBalances" 0 over
// 5,000 posted ten-row bills (bill rows/s), and the carry-forward with the
// close of a period of 100,000 posted sales (seconds per close, with the
// progress callback counted), undone between runs by the reopen.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/posting/BillProcessing.h"
#include "db/procedures/posting/PeriodClose.h"
#include "db/procedures/system/SysValues.h"
#include "support/TenRowBills.h"
#include "support/TempDir.h"
#include "support/TestEngines.h"

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <mutex>
#include <random>

using namespace ledra;

namespace {

using ledra::bench::goodsId;
using ledra::bench::kCaller;
using ledra::bench::kCustomer;
using ledra::bench::kGoods;
using ledra::bench::kStores;
using ledra::bench::kSupplier;
using ledra::bench::storeId;

using Books = bench::BenchBooks;

// The bench books with the accounts the carry-forward books to.
std::unique_ptr<Books> makeBooks()
{
    auto b = bench::openBenchBooks();
    db::Connection& c = *b->c;
    db::inTransaction(c, [&] {
        auto exec = [&](const QString& sql, const QVariantList& values = {}) {
            // Values are bound by position: the first goes to :p1, the second to :p2 and so on, so
            // a statement passed here has to number its placeholders that way.
            db::SqlQuery q(c, sql);
            for (int i = 0; i < values.size(); ++i)
                q.bind(QStringLiteral("p%1").arg(i + 1), values[i]);
            q.exec();
        };
        // Each pair is an account id and its direction. The loop below cuts the rest out of the
        // id: 0000100003 gets the parent 00001 from its first five digits and the code 0003 from
        // its last four.
        const std::pair<const char*, const char*> accounts[] = {{"0000100003", "d"}, {"0000600002", "d"}};
        // The two parents are level 1 with child set to 1; they go in ahead of the level 2
        // accounts that name them in pid.
        exec(QStringLiteral(
            "INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction) VALUES ('00001', '00000', 1, 1, '1', 'a', 'a', 'd')"));
        exec(QStringLiteral(
            "INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction) VALUES ('00006', '00000', 1, 1, '6', 'p', 'p', 'l')"));
        for (const auto& [id, dir] : accounts)
            exec(
                QStringLiteral(
                    "INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction) VALUES (:p1, :p2, 2, 0, :p3, 'x', 'x', :p4)"),
                {QString::fromLatin1(id), QString::fromLatin1(id).left(5), QString::fromLatin1(id).right(4), QString::fromLatin1(dir)});
        exec(QStringLiteral("UPDATE xb_sp_pro SET Pacid = '0000100003', Oacid = '0000600002' WHERE dataid = '00001'"));
        // Period 3 has to agree with the period written into the bills by closeBooks, since that
        // is the period the benchmark closes.
        for (const auto& [name, value] : {std::pair{"JxcPeriod", "3"}, {"EndState", "out"}})
            db::writeSysValue(c, QString::fromLatin1(name), QString::fromLatin1(value), db::SysValueSide::Trade);
    });
    return b;
}

// ---- the balance check -----------------------------------------------------------

constexpr int kCheckBills = 5000;

std::unique_ptr<Books> gCheck, gClose; // end before the application object

// The books are filled on the first call only. The library may call a benchmark function several
// times while it looks for an iteration count, and call_once keeps those calls from posting the
// bills again; a run filtered to the other benchmark never pays for this fill.
Books& checkBooks()
{
    std::unique_ptr<Books>& b = gCheck;
    static std::once_flag once;
    std::call_once(once, [&] {
        b = makeBooks();
        db::Connection& c = *b->c;
        c.execute(QStringLiteral("PRAGMA synchronous = OFF")); // the fill only
        std::mt19937 random(5);
        // Ten transactions of 500 bills each. The division drops a remainder, so kCheckBills
        // should stay a multiple of 500.
        for (int chunk = 0; chunk < kCheckBills / 500; ++chunk)
            db::inTransaction(c, [&] {
                for (int i = 0; i < 500; ++i)
                    db::processBill(c, kCaller, 0, false, ledra::bench::tenRowBill(i % 2 == 0, random, false));
            });
        // SQLite refuses to change this setting inside a transaction, so both switches stand
        // outside the chunks. From here on the books have the durability that the measurements are
        // meant to include.
        c.execute(QStringLiteral("PRAGMA synchronous = FULL"));
        // The statistics are gathered after the fill, so the query planner sees the real table
        // sizes.
        c.execute(QStringLiteral("ANALYZE"));
    });
    return *b;
}

void BM_RebuildCheck(benchmark::State& state)
{
    Books& b = checkBooks();
    db::Connection& c = *b.c;
    // Counted once, outside the timed loop, as the basis for the rate below.
    const qint64 rows = db::SqlQuery(c, QStringLiteral("SELECT COUNT(*) FROM dly")).exec().scalar().toLongLong();
    const db::ProcedureDef* def = db::catalogues().procedures.find(u"P_SYS_RebuildBalances;1");
    for (auto _ : state) {
        // A fresh call object for each pass, so no return value is carried over from the pass
        // before.
        db::ProcedureCall call(c, *def, kCaller);
        call.setValue(u"@lMode", 0);
        db::inTransaction(c, [&] { def->body(call); });
        // The return value is the number of differences found. Anything but 0 ends the benchmark,
        // as it means the posted bills and the balances disagree.
        if (call.returnValue() != 0) {
            state.SkipWithError(QStringLiteral("the check found %1 differences").arg(call.returnValue()).toStdString().c_str());
            break;
        }
    }
    state.counters["bill_rows"] = double(rows);
    // Rows covered by all passes together; kIsRate divides them by the measured time.
    state.counters["rows_per_s"] = benchmark::Counter(double(state.iterations()) * double(rows), benchmark::Counter::kIsRate);
}

// ---- the close of a period of 100,000 bills ------------------------------------------------

constexpr int kCloseBills = 100000;

// 100,000 posted one-row sales of period 3 written directly (header, row,
// move, partner ledger row), with the stock they leave.
Books& closeBooks()
{
    std::unique_ptr<Books>& b = gClose;
    static std::once_flag once;
    std::call_once(once, [&] {
        b = makeBooks();
        db::Connection& c = *b->c;
        c.execute(QStringLiteral("PRAGMA synchronous = OFF"));
        db::inTransaction(c, [&] {
            // The four statements are prepared once and bound again for each bill, which saves
            // parsing the SQL 100,000 times.
            db::SqlQuery head(c,
                              QStringLiteral(
                                  "INSERT INTO sd_lead (dcode, billstyle, Date, Period, Draft, PostSeq, dcid, ccid, Number, Red_Z) "
                                  "VALUES (:d, 11, :date, 3, 2, :d2, :c, :w, :n, 'F')"));
            // Each sale takes out one unit, -100000000 at eight decimals, for 9.00 (-90000 at
            // four) with a cost of 5.00 (-50000). The cost price 500000000 is the same 5.00 at
            // eight decimals, and the move and the partner row below repeat these amounts; change
            // them together.
            db::SqlQuery row(c,
                             QStringLiteral("INSERT INTO dly (dcode, billstyle, date, period, scid, ccid, dcid, qty, total, cbtotal, "
                                            "cbprice, usedtype, FamB, DJ_BZmx) VALUES (:d, 11, :date, 3, :g, :w, :c, -100000000, -90000, "
                                            "-50000, 500000000, 1, 'S', 1)"));
            db::SqlQuery move(c,
                              QStringLiteral(
                                  "INSERT INTO kc_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, Orderid, "
                                  "Qty, cbTotal) VALUES (:d, 0, :d2, :d3, 11, :date, 3, :g, :w, :o, -100000000, -50000)"));
            db::SqlQuery partner(c,
                                 QStringLiteral("INSERT INTO wl_mx (PostSeq, dcode, billstyle, Date, Period, dcid, Side, Kind, Amount) "
                                                "VALUES (:d, :d2, 11, :date, 3, :c, 'R', 'B', 90000)"));
            // Every goods in every store holds 100 units at 5.00, so the total is 100 * 50000 =
            // 5000000, or 500.00.
            for (int w = 0; w < kStores; ++w)
                for (int g = 0; g < kGoods; ++g)
                    db::SqlQuery(c,
                                 QStringLiteral(
                                     "INSERT INTO sckgoods (scid, ccid, dcid, qty, price, total) VALUES (:g, :w, '', :q, 500000000, :t)"))
                        .bind(QStringLiteral("g"), goodsId(g))
                        .bind(QStringLiteral("w"), storeId(w))
                        .bind(QStringLiteral("q"), qint64(100) * 100000000)
                        .bind(QStringLiteral("t"), qint64(100) * 50000)
                        .exec();
            // One row per goods across the stores: 1000 units equal the sum of the store rows
            // above when there are ten stores, so a change to the 100 or to kStores has to be
            // followed here.
            for (int g = 0; g < kGoods; ++g)
                db::SqlQuery(c, QStringLiteral("INSERT INTO sckgoods_cb (scid, qty, total, last_avg) VALUES (:g, :q, :t, 500000000)"))
                    .bind(QStringLiteral("g"), goodsId(g))
                    .bind(QStringLiteral("q"), qint64(1000) * 100000000)
                    .bind(QStringLiteral("t"), qint64(1000) * 50000)
                    .exec();
            // The number i, from 1, is the bill's dcode and its PostSeq alike, and so ties the
            // header, row, move and partner entries together.
            for (int i = 1; i <= kCloseBills; ++i) {
                // The day runs from 01 to 28, padded to two digits: i = 27 gives 2026-03-28 and i
                // = 28 gives 2026-03-01.
                const QString date = QStringLiteral("2026-03-%1").arg(1 + i % 28, 2, 10, QChar(u'0'));
                // The goods change with each bill and the store after every kGoods bills, so the
                // sales spread over the goods and store pairs in turn.
                const int g = i % kGoods, w = (i / kGoods) % kStores;
                head.bind(QStringLiteral("d"), i)
                    .bind(QStringLiteral("date"), date)
                    .bind(QStringLiteral("d2"), i)
                    .bind(QStringLiteral("c"), kCustomer)
                    .bind(QStringLiteral("w"), storeId(w))
                    .bind(QStringLiteral("n"), QString::number(i))
                    .exec();
                row.bind(QStringLiteral("d"), i)
                    .bind(QStringLiteral("date"), date)
                    .bind(QStringLiteral("g"), goodsId(g))
                    .bind(QStringLiteral("w"), storeId(w))
                    .bind(QStringLiteral("c"), kCustomer)
                    .exec();
                // The Orderid counts the pairs from 1 in the order of the sckgoods inserts above,
                // store outside and goods inside: store 0 with goods 0 is 1, store 1 with goods 0
                // is 1 + kGoods. Keep the two loops' nesting and this formula in step.
                move.bind(QStringLiteral("d"), i)
                    .bind(QStringLiteral("d2"), i)
                    .bind(QStringLiteral("d3"), i)
                    .bind(QStringLiteral("date"), date)
                    .bind(QStringLiteral("g"), goodsId(g))
                    .bind(QStringLiteral("w"), storeId(w))
                    .bind(QStringLiteral("o"), 1 + w * kGoods + g)
                    .exec();
                partner.bind(QStringLiteral("d"), i)
                    .bind(QStringLiteral("d2"), i)
                    .bind(QStringLiteral("date"), date)
                    .bind(QStringLiteral("c"), kCustomer)
                    .exec();
            }
        });
        c.execute(QStringLiteral("PRAGMA synchronous = FULL"));
        c.execute(QStringLiteral("ANALYZE"));
    });
    return *b;
}

void BM_CloseAPeriodOf100000Bills(benchmark::State& state)
{
    Books& b = closeBooks();
    db::Connection& c = *b.c;
    qint64 beats = 0, costVouchers = 0, snapshotRows = 0;
    // The callback only counts, so it adds next to nothing to the time. The count runs on over all
    // passes and is averaged at the end.
    const db::Progress progress = [&](qint64, qint64) { ++beats; };
    for (auto _ : state) {
        int code = 0;
        // Both steps share one transaction, and its commit falls inside the timed part. The close
        // is tried only when the carry-forward answered 0.
        db::inTransaction(c, [&] {
            code = db::carryForwardCost(c, kCaller, progress);
            if (code == 0)
                code = db::closeTradePeriod(c, progress);
        });
        // The counts and the reopen below are kept out of the measured time.
        state.PauseTiming();
        if (code != 0) {
            state.SkipWithError(QStringLiteral("the close answered %1").arg(code).toStdString().c_str());
            break;
        }
        // What the close left, so a run that wrote nothing shows.
        costVouchers = db::SqlQuery(c, QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE SrcKind = 'K'")).exec().scalar().toLongLong();
        snapshotRows = db::SqlQuery(c, QStringLiteral("SELECT COUNT(*) FROM kc_qm")).exec().scalar().toLongLong();
        int back = 0;
        // Undoing the close gives the next pass the same open period again; without it the second
        // pass would not have period 3 to close.
        db::inTransaction(c, [&] { back = db::reopenTradePeriod(c, kCaller, true); });
        state.ResumeTiming();
        if (back != 0) {
            state.SkipWithError(QStringLiteral("the reopen answered %1").arg(back).toStdString().c_str());
            break;
        }
    }
    state.counters["bills"] = kCloseBills;
    state.counters["cost_vouchers"] = double(costVouchers);
    state.counters["stock_snapshot_rows"] = double(snapshotRows);
    // kAvgIterations divides the running count by the passes, giving the callbacks of one close.
    state.counters["progress_beats"] = benchmark::Counter(double(beats), benchmark::Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_RebuildCheck)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// The count is fixed at three passes, since each one closes the whole period and has to be undone
// afterwards.
BENCHMARK(BM_CloseAPeriodOf100000Bills)->Unit(benchmark::kMillisecond)->Iterations(3);

// Written out in place of BENCHMARK_MAIN, because the application object must exist before the
// books are opened and until they are closed.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // As globals the books would otherwise be destroyed after main returns, when app is already
    // gone. Resetting a pointer that a filtered run never filled does nothing.
    gCheck.reset();
    gClose.reset();
    return 0;
}
