// "Suc_HQ_Curtotal" (the detail ledgers' opening balance) for every key,
// as of a date of the open period 3, on a db::Connection (SQLite) over a
// history of 100,000 and of 1,000,000 posted rows (two books) of the closed
// periods 1 and 2: each row with its stock move, physical move and voucher line, a
// partner ledger row per ten-row bill. Period 3 holds the same 1,000 rows
// in both runs. The answer reads the snapshot of period 2 plus the moves
// since, so its time must not grow with the history: the run prints each
// key's time at both sizes and their ratio (goal ≤ 1.5). The stock balance
// table as of the same date ("Suc_BB_KC_splb" with a date) is timed beside
// them.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/posting/PartnerLedger.h"
#include "db/procedures/posting/PeriodClose.h"
#include "db/procedures/system/SysValues.h"
#include "support/TenRowBills.h"

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace ledra;

namespace {

using ledra::bench::goodsId;
using ledra::bench::kCaller;
using ledra::bench::kCustomer;
using ledra::bench::kGoods;
using ledra::bench::kStores;
using ledra::bench::storeId;

const QString kCostAccount = QStringLiteral("0000600002");
const QString kStockAccount = QStringLiteral("0000100003");
constexpr int kRowsSince = 1000; // in period 3, both runs
constexpr qint64 kQ = 100000000;

// Two books, of 100,000 and of 1,000,000 posted rows of history, so each
// key is timed at both sizes one right after the other.
struct HistoryBooks {
    std::unique_ptr<bench::BenchBooks> books;
    qint64 history = 0; // posted rows of periods 1 and 2
};
std::map<qint64, HistoryBooks> gBooks; // ends before the application object

void exec(db::Connection& c, const QString& sql)
{
    db::SqlQuery(c, sql).exec();
}

// Ten-row bills from row `from` to `to` (exclusive) dated in `month`:
// header, rows, their stock and physical moves, a partner ledger row per
// bill on one of the five sides, and a voucher line per row.
void writeRows(db::Connection& c, qint64 from, qint64 to, int month)
{
    db::SqlQuery head(c,
                      QStringLiteral("INSERT INTO sd_lead (dcode, billstyle, Date, Period, Draft, PostSeq, dcid, ccid, Number, Red_Z) "
                                     "VALUES (:d, 34, :date, :p, 2, :d2, :c, :w, :n, 'F')"));
    db::SqlQuery row(c,
                     QStringLiteral(
                         "INSERT INTO dly (dcode, billstyle, date, period, scid, ccid, dcid, qty, total, cbtotal, cbprice, "
                         "usedtype, FamB, DJ_BZmx) VALUES (:d, 34, :date, :p, :g, :w, :c, 100000000, 50000, 50000, 500000000, 1, 'B', 1)"));
    db::SqlQuery move(c,
                      QStringLiteral(
                          "INSERT INTO kc_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, Orderid, Qty, "
                          "cbTotal) VALUES (:s, :l, :d, :r, 34, :date, :p, :g, :w, :o, 100000000, 50000)"));
    db::SqlQuery physical(c,
                          QStringLiteral(
                              "INSERT INTO sw_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, swkcid, Qty) "
                              "VALUES (:s, :l, :d, :r, 46, :date, :p, :g, :w, :k, 100000000)"));
    db::SqlQuery partner(c,
                         QStringLiteral("INSERT INTO wl_mx (PostSeq, dcode, billstyle, Date, Period, dcid, Side, Kind, Amount) "
                                        "VALUES (:s, :d, 34, :date, :p, :c, :side, 'B', 500000)"));
    db::SqlQuery line(c,
                      QStringLiteral("INSERT INTO Pz_sd (dcode, LineNo, Year, Period, Date, acid, JF_TTotal, DF_TTotal, State) "
                                     "VALUES (:d, :l, 2026, :p, :date, :a, :jf, :df, 'P')"));
    static const char* sides[] = {"R", "P", "F", "W", "T"};
    for (qint64 i = from; i < to; ++i) {
        const qint64 bill = 1 + i / 10;
        const QString date = QStringLiteral("2026-%1-%2").arg(month, 2, 10, QChar(u'0')).arg(1 + int(bill % 28), 2, 10, QChar(u'0'));
        const int g = int(i % kGoods), w = int((i / kGoods) % kStores);
        const qint64 layer = 1 + w * kGoods + g;
        if (i % 10 == 0) {
            head.bind(QStringLiteral("d"), bill)
                .bind(QStringLiteral("date"), date)
                .bind(QStringLiteral("p"), month)
                .bind(QStringLiteral("d2"), bill)
                .bind(QStringLiteral("c"), kCustomer)
                .bind(QStringLiteral("w"), storeId(w))
                .bind(QStringLiteral("n"), QString::number(bill))
                .exec();
            partner.bind(QStringLiteral("s"), bill)
                .bind(QStringLiteral("d"), bill)
                .bind(QStringLiteral("date"), date)
                .bind(QStringLiteral("p"), month)
                .bind(QStringLiteral("c"), kCustomer)
                .bind(QStringLiteral("side"), QString::fromLatin1(sides[bill % 5]))
                .exec();
        }
        row.bind(QStringLiteral("d"), bill)
            .bind(QStringLiteral("date"), date)
            .bind(QStringLiteral("p"), month)
            .bind(QStringLiteral("g"), goodsId(g))
            .bind(QStringLiteral("w"), storeId(w))
            .bind(QStringLiteral("c"), kCustomer)
            .exec();
        for (db::SqlQuery* q : {&move, &physical})
            q->bind(QStringLiteral("s"), bill)
                .bind(QStringLiteral("l"), int(i % 10))
                .bind(QStringLiteral("d"), bill)
                .bind(QStringLiteral("r"), i + 1)
                .bind(QStringLiteral("date"), date)
                .bind(QStringLiteral("p"), month)
                .bind(QStringLiteral("g"), goodsId(g))
                .bind(QStringLiteral("w"), storeId(w));
        move.bind(QStringLiteral("o"), layer).exec();
        physical.bind(QStringLiteral("k"), layer).exec();
        const bool debit = i % 2 == 0;
        line.bind(QStringLiteral("d"), bill)
            .bind(QStringLiteral("l"), int(i % 10))
            .bind(QStringLiteral("p"), month)
            .bind(QStringLiteral("date"), date)
            .bind(QStringLiteral("a"), debit ? kCostAccount : kStockAccount)
            .bind(QStringLiteral("jf"), debit ? 50000 : 0)
            .bind(QStringLiteral("df"), debit ? 0 : 50000)
            .exec();
    }
}

// The maintained values as posting leaves them after the rows: stock and
// physical rows, the partner's sides and the ledger's balance rows.
void maintain(db::Connection& c)
{
    exec(
        c,
        QStringLiteral(
            "UPDATE sckgoods SET qty = (SELECT COALESCE(SUM(m.Qty), 0) FROM kc_mx m WHERE m.scid = sckgoods.scid AND m.ccid = sckgoods.ccid), "
            "total = (SELECT COALESCE(SUM(m.cbTotal), 0) FROM kc_mx m WHERE m.scid = sckgoods.scid AND m.ccid = sckgoods.ccid)"));
    exec(c, QStringLiteral("DELETE FROM sckgoods_cb"));
    exec(
        c,
        QStringLiteral(
            "INSERT INTO sckgoods_cb (scid, qty, total, last_avg) SELECT scid, SUM(qty), SUM(total), 500000000 FROM sckgoods GROUP BY scid"));
    exec(c,
         QStringLiteral(
             "UPDATE sw_kc SET Qty = (SELECT COALESCE(SUM(m.Qty), 0) FROM sw_mx m WHERE m.scid = sw_kc.scid AND m.ccid = sw_kc.ccid)"));
    for (const db::PartnerSideColumns& s : db::kPartnerSides)
        exec(c,
             QStringLiteral(
                 "UPDATE ction SET %1 = (SELECT COALESCE(SUM(Amount), 0) FROM wl_mx m WHERE m.dcid = ction.dataid AND m.Side = '%2')")
                 .arg(QLatin1StringView(s.current), QChar::fromLatin1(s.side)));
    exec(c, QStringLiteral("DELETE FROM Pz_AcBal"));
    exec(c,
         QStringLiteral("INSERT INTO Pz_AcBal (Year, acid, Period, Layer, DrAmt, CrAmt) SELECT Year, acid, Period, State, SUM(JF_TTotal), "
                        "SUM(DF_TTotal) FROM Pz_sd GROUP BY Year, acid, Period, State"));
}

// Period 2 closed again over the history written: its snapshots anew.
void closePeriodTwo(db::Connection& c)
{
    for (const char* table : {"kc_qm", "kc_cb_qm", "wl_qm", "sw_qm"})
        exec(c, QStringLiteral("DELETE FROM %1").arg(QLatin1StringView(table)));
    db::writeSysValue(c, QStringLiteral("JxcPeriod"), QStringLiteral("2"), db::SysValueSide::Trade);
    db::writeSysValue(c, QStringLiteral("EndState"), QStringLiteral("in"), db::SysValueSide::Trade);
    if (db::closeTradePeriod(c) != 0)
        throw std::runtime_error("the close of period 2 was refused");
}

// The books with `rows` posted rows of history (periods 1 and 2).
db::Connection& books(qint64 rows)
{
    HistoryBooks& h = gBooks[rows];
    if (h.books)
        return *h.books->c;
    h.books = bench::openBenchBooks();
    db::Connection& c = *h.books->c;
    c.execute(QStringLiteral("PRAGMA synchronous = OFF")); // the fill only
    db::inTransaction(c, [&] {
        exec(c,
             QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction) VALUES "
                            "('00001', '00000', 1, 1, '1', 'a', 'a', 'd'), ('00006', '00000', 1, 1, '6', 'p', 'p', 'l'), "
                            "('0000100003', '00001', 2, 0, '1405', 's', 's', 'd'), ('0000600002', '00006', 2, 0, '6401', 'c', 'c', 'd')"));
        db::writeSysValue(c, QStringLiteral("factstocks"), QStringLiteral("1"), db::SysValueSide::Trade);
        for (int w = 0; w < kStores; ++w)
            for (int g = 0; g < kGoods; ++g) {
                const qint64 id = 1 + w * kGoods + g;
                db::SqlQuery(c,
                             QStringLiteral(
                                 "INSERT INTO sckgoods (ID, scid, ccid, dcid, qty, price, total) VALUES (:i, :g, :w, '', 0, 0, 0)"))
                    .bind(QStringLiteral("i"), id)
                    .bind(QStringLiteral("g"), goodsId(g))
                    .bind(QStringLiteral("w"), storeId(w))
                    .exec();
                db::SqlQuery(c, QStringLiteral("INSERT INTO sw_kc (swkcid, scid, ccid, Qty) VALUES (:i, :g, :w, 0)"))
                    .bind(QStringLiteral("i"), id)
                    .bind(QStringLiteral("g"), goodsId(g))
                    .bind(QStringLiteral("w"), storeId(w))
                    .exec();
            }
        // Period 3's rows, after the history's bill numbers.
        writeRows(c, qint64(20000000), qint64(20000000) + kRowsSince, 3);
        writeRows(c, 0, rows / 2, 1);
        writeRows(c, rows / 2, rows, 2);
        h.history = rows;
        maintain(c);
        closePeriodTwo(c);
    });
    c.execute(QStringLiteral("PRAGMA synchronous = FULL"));
    c.execute(QStringLiteral("ANALYZE"));
    return c;
}

struct Key {
    const char* name;
    const char* select;
    QString account, goods, partner, store;
};

const Key kKeys[] = {
    {"gtion_goods_store", "gtion", {}, goodsId(17), {}, storeId(3)},
    {"gtion_all_goods", "gtion", {}, {}, {}, {}},
    {"FactGoods_goods_store", "FactGoods", {}, goodsId(17), {}, storeId(3)},
    {"ction", "ction", {}, {}, kCustomer, {}},
    {"ction_all_partners", "ction", {}, {}, {}, {}},
    {"send", "send", {}, {}, kCustomer, {}},
    {"wststock", "wststock", {}, {}, kCustomer, {}},
    {"rewststock", "rewststock", {}, {}, kCustomer, {}},
    {"atypece_v", "atypece_v", kCostAccount, {}, {}, {}},
    {"atypece_v_partner", "atypece_v", kCostAccount, {}, kCustomer, {}},
    {"ation_pz_w", "ation_pz_w", kCostAccount, {}, {}, {}},
};

void currentTotalAsOf(benchmark::State& state, const Key& key, qint64 rows)
{
    db::Connection& c = books(rows);
    const db::ProcedureDef* def = db::catalogues().procedures.find(u"Suc_HQ_Curtotal;1");
    for (auto _ : state) {
        db::ProcedureCall call(c, *def, kCaller);
        call.setValue(u"@szselect", QString::fromLatin1(key.select));
        call.setValue(u"@szacid", key.account);
        call.setValue(u"@szscid", key.goods);
        call.setValue(u"@szdcid", key.partner);
        call.setValue(u"@szccid", key.store);
        call.setValue(u"@szEndDate", QStringLiteral("2026-03-20"));
        db::inReadTransaction(c, [&] { def->body(call); });
        benchmark::DoNotOptimize(call.returnValue());
    }
    state.counters["history_rows"] = double(rows);
}

// The stock balance table as of the same date ("Suc_BB_KC_splb" with
// "@szPeriod" a date): every goods of the books' class with its stock from
// the snapshot of period 2 and the moves since, at the cost price.
void stockBalanceAsOf(benchmark::State& state, qint64 rows)
{
    db::Connection& c = books(rows);
    const db::ProcedureDef* def = db::catalogues().procedures.find(u"Suc_BB_KC_splb");
    qsizetype shown = 0;
    for (auto _ : state) {
        db::ProcedureCall call(c, *def, kCaller);
        call.setValue(u"@szscid", QStringLiteral("00001"));
        call.setValue(u"@szccid", QStringLiteral("00000"));
        call.setValue(u"@szPeriod", QStringLiteral("2026-03-20"));
        call.setValue(u"@Oper_ID", kCaller.operatorId);
        call.setValue(u"@PriceMode", 1);
        db::inReadTransaction(c, [&] { def->body(call); });
        if (call.returnValue() < 0)
            state.SkipWithError("the stock balance as of the date was refused");
        shown = call.result().rowCount();
    }
    state.counters["history_rows"] = double(rows);
    state.counters["rows_shown"] = double(shown);
}
const char* const kStockBalanceAsOf = "stock_balance_as_of";

// The console's report, and each key's time at both sizes for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred)
                m_times[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatios() const
    {
        std::printf("\n%-24s %14s %14s %8s\n", "key", "100,000 (us)", "1,000,000 (us)", "ratio");
        std::vector<const char*> names;
        for (const Key& k : kKeys)
            names.push_back(k.name);
        names.push_back(kStockBalanceAsOf);
        for (const char* n : names) {
            const auto small = m_times.find(name(n, 100000)), large = m_times.find(name(n, 1000000));
            if (small == m_times.end() || large == m_times.end())
                continue;
            std::printf("%-24s %14.1f %14.1f %8.2f\n", n, small->second, large->second, large->second / small->second);
        }
    }
    static std::string name(const Key& k, qint64 rows) { return name(k.name, rows); }
    static std::string name(const char* key, qint64 rows)
    {
        return std::string(key == kStockBalanceAsOf ? "BM_StockBalanceAsOf/" : "BM_CurrentTotalAsOf/") + key + "/" + std::to_string(rows);
    }

private:
    std::map<std::string, double> m_times;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const Key& k : kKeys)
        for (const qint64 rows : {qint64(100000), qint64(1000000)})
            benchmark::RegisterBenchmark(RatioReporter::name(k, rows).c_str(),
                                         [&k, rows](benchmark::State& s) { currentTotalAsOf(s, k, rows); })
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(0.5);
    for (const qint64 rows : {qint64(100000), qint64(1000000)})
        benchmark::RegisterBenchmark(RatioReporter::name(kStockBalanceAsOf, rows).c_str(),
                                     [rows](benchmark::State& s) { stockBalanceAsOf(s, rows); })
            ->Unit(benchmark::kMicrosecond)
            ->MinTime(0.5);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    gBooks.clear();
    return 0;
}
