// The stock balance table ("Suc_BB_KC_splb") on a db::Connection (SQLite):
// the top level and one class of 10,000 goods in 5 stores, over 100,000
// and over 1,000,000 posted bill rows. The table reads the maintained stock,
// so its time is to stay within 1.5 times from the smaller to the larger
// history (compare the two runs' times).
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/SqlQuery.h"
#include "support/TenRowBills.h"

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace ledra;

namespace {

// The fixture has 10 × 1,000 = 10,000 goods, and with five stores 50,000 stock rows. The row loop
// in books() takes its remainders from the same constants, so the sales rows refer only to goods
// and stores that were inserted.
constexpr int kClasses = 10;
constexpr int kGoodsPerClass = 1000;
constexpr int kStoreCount = 5;

// Ids count from 1 and are padded to five digits: classId(0) is "00001" and classId(3) is "00004".
// No class can therefore take "00000", the parent that the class rows name.
QString classId(int k)
{
    return QStringLiteral("%1").arg(k + 1, 5, 10, QChar(u'0'));
}
// A goods id is its class id followed by five digits of its own, so goodsOf(3, 0) is "0000400001"
// and the same g in two classes gives two different ids.
QString goodsOf(int k, int g)
{
    return classId(k) + QStringLiteral("%1").arg(g + 1, 5, 10, QChar(u'0'));
}

// Keyed by the number of posted rows, so each history size is filled once and used again when the
// library calls the benchmark function repeatedly. main() has to empty it by hand, since a global
// would otherwise outlive the application object, a local of main().
std::map<int, std::unique_ptr<bench::BenchBooks>> gBooks; // end before the application object

// The goods tree (10 classes of 1,000 goods), their stock in 5 stores and
// `postedRows` posted sales rows (headers of ten rows, rows and stock
// moves) written directly, as the posting leaves them.
bench::BenchBooks& books(int postedRows)
{
    // Looking up a new size inserts an empty pointer, and the reference lets the code below fill
    // that very map entry.
    auto& b = gBooks[postedRows];
    if (b)
        return *b;
    b = bench::openBenchBooks();
    db::Connection& c = *b->c;
    // SQLite does not change this setting inside a transaction, so both switches stand outside the
    // one below. With it off, the fill does not wait for the disk.
    c.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    // One transaction holds the whole fill; without it each of up to 1,000,000 rows and their
    // moves would be a commit of its own.
    db::inTransaction(c, [&] {
        c.execute(QStringLiteral("DELETE FROM gtion WHERE dataid <> '00000'"));
        db::SqlQuery node(c,
                          QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, child, Name, wh_mc, ACode, ysPrice1, zjPrice) "
                                         "VALUES (:d, :p, :l, :c, 'x', 'x', :a, 900000000, 600000000)"));
        db::SqlQuery
            stock(c,
                  QStringLiteral(
                      "INSERT INTO sckgoods (scid, ccid, dcid, qty, price, total) VALUES (:g, :w, '', 10000000000, 500000000, 50000)"));
        for (int k = 0; k < kClasses; ++k) {
            node.bind(QStringLiteral("d"), classId(k))
                .bind(QStringLiteral("p"), QStringLiteral("00000"))
                .bind(QStringLiteral("l"), 1)
                .bind(QStringLiteral("c"), kGoodsPerClass)
                .bind(QStringLiteral("a"), classId(k))
                .exec();
            for (int g = 0; g < kGoodsPerClass; ++g) {
                node.bind(QStringLiteral("d"), goodsOf(k, g))
                    .bind(QStringLiteral("p"), classId(k))
                    .bind(QStringLiteral("l"), 2)
                    .bind(QStringLiteral("c"), 0)
                    .bind(QStringLiteral("a"), goodsOf(k, g))
                    .exec();
                // Every goods gets a row in every store, with the same figures whatever postedRows
                // is. The two sizes thus differ only in their history, which is what makes their
                // times comparable.
                for (int w = 0; w < kStoreCount; ++w)
                    stock.bind(QStringLiteral("g"), goodsOf(k, g)).bind(QStringLiteral("w"), bench::storeId(w)).exec();
            }
        }
        db::SqlQuery head(c,
                          QStringLiteral("INSERT INTO sd_lead (dcode, billstyle, Date, Period, Draft, PostSeq, dcid, ccid, Number, Red_Z) "
                                         "VALUES (:d, 11, '2026-03-15', 3, 2, :s, :c, :w, :n, 'F')"));
        db::SqlQuery row(c,
                         QStringLiteral("INSERT INTO dly (dcode, billstyle, date, period, scid, ccid, dcid, qty, total, cbtotal, cbprice, "
                                        "usedtype, FamB, DJ_BZmx) VALUES (:d, 11, '2026-03-15', 3, :g, :w, :c, -100000000, -90000, -50000, "
                                        "500000000, 1, 'S', 1)"));
        db::SqlQuery move(c,
                          QStringLiteral(
                              "INSERT INTO kc_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, Orderid, Qty, "
                              "cbTotal) VALUES (:s, 0, :d, :j, 11, '2026-03-15', 3, :g, :w, 0, -100000000, -50000)"));
        for (int r = 0; r < postedRows; ++r) {
            // Ten rows in a row share a bill: r = 0 to 9 give bill 1, r = 10 starts bill 2, and
            // 100,000 rows make 10,000 bills.
            const int bill = r / 10 + 1;
            const QString store = bench::storeId(bill % kStoreCount);
            // The class changes with each row and the goods within it every ten rows: r = 1234
            // gives goodsOf(4, 123), "0000500124". All 10,000 goods are used before one repeats.
            // As 1,000 is a multiple of the five stores, a goods meets the same store each time it
            // comes round.
            const QString goods = goodsOf(r % kClasses, (r / kClasses) % kGoodsPerClass);
            // The header is written once, at the first of its ten rows; the bill number also
            // serves as its PostSeq and Number.
            if (r % 10 == 0)
                head.bind(QStringLiteral("d"), bill)
                    .bind(QStringLiteral("s"), bill)
                    .bind(QStringLiteral("c"), bench::kCustomer)
                    .bind(QStringLiteral("w"), store)
                    .bind(QStringLiteral("n"), QString::number(bill))
                    .exec();
            row.bind(QStringLiteral("d"), bill)
                .bind(QStringLiteral("g"), goods)
                .bind(QStringLiteral("w"), store)
                .bind(QStringLiteral("c"), bench::kCustomer)
                .exec();
            // Each sales row has one move with the same goods, store, quantity and cost. PostSeq
            // repeats the header's value, and r + 1 numbers the rows from 1 across all bills.
            move.bind(QStringLiteral("s"), bill)
                .bind(QStringLiteral("d"), bill)
                .bind(QStringLiteral("j"), r + 1)
                .bind(QStringLiteral("g"), goods)
                .bind(QStringLiteral("w"), store)
                .exec();
        }
    });
    c.execute(QStringLiteral("PRAGMA synchronous = FULL"));
    // Run after the fill, so that SQLite's planner statistics describe the full tables and not the
    // empty ones.
    c.execute(QStringLiteral("ANALYZE"));
    return *b;
}

// Opening the table as the window does: the top level, then one class.
void BM_StockBalance(benchmark::State& state)
{
    // The fill happens here, before the loop, and so stays out of the measured time.
    db::Connection& c = *books(int(state.range(0))).c;
    const db::ProcedureDef* def = db::catalogues().procedures.find(u"Suc_BB_KC_splb");
    qsizetype rows = 0;
    for (auto _ : state) {
        // One iteration makes both calls, the top level and class "00004", so the reported time is
        // their sum.
        for (const QString& parent : {QStringLiteral("00000"), classId(3)}) {
            db::ProcedureCall call(c, *def, bench::kCaller);
            call.setValue(u"@szscid", parent);
            call.setValue(u"@szccid", QStringLiteral("00000"));
            call.setValue(u"@Oper_ID", bench::kCaller.operatorId);
            call.setValue(u"@PriceMode", 1);
            def->body(call);
            rows += call.result().rowCount();
        }
    }
    state.counters["posted_rows"] = double(state.range(0));
    // rows adds up over all iterations; the division gives the rows of both tables together for
    // one iteration, and the maximum keeps the divisor from being zero.
    state.counters["rows_shown"] = double(rows) / double(std::max<qint64>(state.iterations(), 1));
}
BENCHMARK(BM_StockBalance)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Ends the books and their connections while app still exists.
    gBooks.clear();
    return 0;
}
