// The sales statistics by customer ("Suc_BB_spsaletj", mode B) on a
// db::Connection (SQLite), over 100,000 and over 1,000,000 posted sales
// rows (bills of ten rows to 50 customers). BM_SalesStatisticsMonth asks
// the month that holds the last 10,000 rows in both histories: the
// headers are found by their index by type and date and the rows by their
// bill, so the time is to stay within 1.5 times from the smaller to the
// larger history (compare the two runs). BM_SalesStatisticsAll asks the
// whole history, which reads every row: its time grows with the rows.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/SqlQuery.h"
#include "support/TenRowBills.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDate>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace ledra;

namespace {

constexpr int kCustomers = 50;
constexpr int kMonthRows = 10000;
const QDate kMonth(2026, 12, 1);

QString customerId(int i)
{
    return QStringLiteral("00002%1").arg(i + 1, 5, 10, QChar(u'0'));
}

std::map<int, std::unique_ptr<bench::BenchBooks>> gBooks; // end before the application object

// `postedRows` sales rows written directly as the posting leaves them: the
// last 10,000 in December 2026, the others one bill a day backwards.
bench::BenchBooks& books(int postedRows)
{
    auto& b = gBooks[postedRows];
    if (b)
        return *b;
    b = bench::openBenchBooks();
    db::Connection& c = *b->c;
    c.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    db::inTransaction(c, [&] {
        db::SqlQuery customer(c,
                              QStringLiteral(
                                  "INSERT INTO ction (dataid, Pid, Lel, Name, wh_mc, ACode) VALUES (:d, '00000', 1, 'x', :n, :a)"));
        for (int i = 0; i < kCustomers; ++i)
            customer.bind(QStringLiteral("d"), customerId(i))
                .bind(QStringLiteral("n"), QStringLiteral("客户%1").arg(i))
                .bind(QStringLiteral("a"), QStringLiteral("C%1").arg(i))
                .exec();
        db::SqlQuery head(c,
                          QStringLiteral("INSERT INTO sd_lead (dcode, billstyle, Date, Period, Draft, PostSeq, dcid, zcid, proctid, ccid, "
                                         "Number, Red_Z, RED_ndx) VALUES (:d, 11, :t, 1, 2, :s, :c, '', '', :w, :n, 'F', 'F')"));
        db::SqlQuery row(c,
                         QStringLiteral("INSERT INTO dly (dcode, billstyle, date, period, scid, ccid, dcid, qty, total, agitotal, cbtotal, "
                                        "CJ_total, usedtype, FamB, DJ_BZmx) VALUES (:d, 11, :t, 1, :g, :w, :c, -100000000, -90000, "
                                        "-90000, -50000, -101700, 1, 'S', 1)"));
        const int bills = postedRows / 10, monthBills = kMonthRows / 10;
        for (int bill = 1; bill <= bills; ++bill) {
            // The last bills in the month, the earlier ones a day apart before it.
            const int fromEnd = bills - bill;
            const QDate date = fromEnd < monthBills ? kMonth.addDays(fromEnd % 28) : kMonth.addDays(-1 - (fromEnd - monthBills) / 40);
            const QString day = date.toString(QStringLiteral("yyyy-MM-dd"));
            const QString partner = customerId(bill % kCustomers), store = bench::storeId(bill % bench::kStores);
            head.bind(QStringLiteral("d"), bill)
                .bind(QStringLiteral("t"), day)
                .bind(QStringLiteral("s"), bill)
                .bind(QStringLiteral("c"), partner)
                .bind(QStringLiteral("w"), store)
                .bind(QStringLiteral("n"), QString::number(bill))
                .exec();
            for (int r = 0; r < 10; ++r)
                row.bind(QStringLiteral("d"), bill)
                    .bind(QStringLiteral("t"), day)
                    .bind(QStringLiteral("g"), bench::goodsId((bill * 10 + r) % bench::kGoods))
                    .bind(QStringLiteral("w"), store)
                    .bind(QStringLiteral("c"), partner)
                    .exec();
        }
    });
    c.execute(QStringLiteral("PRAGMA synchronous = FULL"));
    c.execute(QStringLiteral("ANALYZE"));
    return *b;
}

void runStatistics(benchmark::State& state, const QString& begin, const QString& end)
{
    db::Connection& c = *books(int(state.range(0))).c;
    const db::ProcedureDef* def = db::catalogues().procedures.find(u"Suc_BB_spsaletj");
    double sold = 0;
    for (auto _ : state) {
        db::ProcedureCall call(c, *def, bench::kCaller);
        call.setValue(u"@cMode", QStringLiteral("B"));
        call.setValue(u"@szdcid", QString());
        call.setValue(u"@szBeginDate", begin);
        call.setValue(u"@szEndDate", end);
        call.setValue(u"@Oper_ID", bench::kCaller.operatorId);
        def->body(call);
        const DataPacket& rows = call.result();
        sold = 0;
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            sold += rows.value(r, rows.fieldIndex(u"SALE")).value<Decimal>().toDouble();
    }
    state.counters["posted_rows"] = double(state.range(0));
    state.counters["sales"] = sold;
}

void BM_SalesStatisticsMonth(benchmark::State& state)
{
    runStatistics(state, QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"));
}
BENCHMARK(BM_SalesStatisticsMonth)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SalesStatisticsAll(benchmark::State& state)
{
    runStatistics(state, QString(), QString());
}
BENCHMARK(BM_SalesStatisticsAll)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    gBooks.clear();
    return 0;
}
