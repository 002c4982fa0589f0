#pragma once

// The query and book benchmarks' history: the benchmarks' books (1,000
// goods x 10 warehouses, support/TenRowBills.h) with 100,000 or 1,000,000
// posted rows of the closed trade periods 1 and 2 and 1,000 rows of the
// open period 3, written straight into the tables as the posting leaves
// them: each row with its stock move, physical move and voucher line, a
// partner ledger row per ten-row bill, the maintained stock, physical
// stock, partner sides and ledger balances, and period 2 closed over them
// (its snapshots). Each size is built once per program, on first use, so
// that a benchmark times the same call at both sizes one right after the
// other; SizeRatioReporter prints each call's two times and their ratio
// (the goal: the larger history within 1.5 times the smaller).
#include "db/engine/Connection.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/posting/PartnerLedger.h"
#include "db/procedures/posting/PeriodClose.h"
#include "db/procedures/system/SysValues.h"
#include "support/SizeRatios.h"
#include "support/TenRowBills.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace ledra::bench {

inline constexpr qint64 kHistorySizes[] = {100000, 1000000};
inline constexpr int kRowsSinceClose = 1000; // in the open period 3, at either size
inline const QString kCostAccount = QStringLiteral("0000600002");
inline const QString kStockAccount = QStringLiteral("0000100003");
inline const QString kGoodsClass = QStringLiteral("00001"); // the class of the benchmarks' goods

namespace history {

inline std::map<qint64, std::unique_ptr<BenchBooks>>& built()
{
    static std::map<qint64, std::unique_ptr<BenchBooks>> books;
    return books;
}

inline void exec(db::Connection& c, const QString& sql)
{
    db::SqlQuery(c, sql).exec();
}

// Ten-row bills from row `from` to `to` (exclusive) dated in `month`:
// header, rows, their stock and physical moves, a partner ledger row per
// bill on one of the five sides, and a voucher line per row.
inline void writeRows(db::Connection& c, qint64 from, qint64 to, int month)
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
inline void maintain(db::Connection& c)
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
         QStringLiteral("INSERT INTO Pz_AcBal (Year, acid, Period, Layer, DrAmt, CrAmt, Lines) SELECT Year, acid, Period, State, "
                        "SUM(JF_TTotal), SUM(DF_TTotal), COUNT(*) FROM Pz_sd GROUP BY Year, acid, Period, State"));
}

// Period 2 closed again over the history written: its snapshots anew.
inline void closePeriodTwo(db::Connection& c)
{
    for (const char* table : {"kc_qm", "kc_cb_qm", "kc_qm_bd", "wl_qm", "wl_qm_ys", "wl_qm_zy", "sw_qm"})
        exec(c, QStringLiteral("DELETE FROM %1").arg(QLatin1StringView(table)));
    // Period 1 stays closed: what its bills raised and lowered the partners,
    // as its close keeps it (the snapshots of period 2 are the last; the
    // close keeps the moves of both periods).
    db::addPartnerPeriodMoves(c, 1);
    db::writeSysValue(c, QStringLiteral("JxcPeriod"), QStringLiteral("2"), db::SysValueSide::Trade);
    db::writeSysValue(c, QStringLiteral("EndState"), QStringLiteral("in"), db::SysValueSide::Trade);
    if (db::closeTradePeriod(c) != 0)
        throw std::runtime_error("the close of period 2 was refused");
}

} // namespace history

// The books with `rows` posted rows of history (periods 1 and 2), built
// on the first call for that size.
inline db::Connection& historyBooks(qint64 rows)
{
    std::unique_ptr<BenchBooks>& b = history::built()[rows];
    if (b)
        return *b->c;
    b = openBenchBooks();
    db::Connection& c = *b->c;
    using history::exec;
    c.execute(QStringLiteral("PRAGMA synchronous = OFF")); // the fill only
    db::inTransaction(c, [&] {
        exec(c,
             QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction) VALUES "
                            "('00001', '00000', 1, 1, '1', 'a', 'a', 'd'), ('00006', '00000', 1, 1, '6', 'p', 'p', 'l'), "
                            "('0000100003', '00001', 2, 0, '1405', 's', 's', 'd'), ('0000600002', '00006', 2, 0, '6401', 'c', 'c', 'd')"));
        // The goods' class, so that the goods tree's readers find them under the top.
        exec(c,
             QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, child, Name, wh_mc) VALUES ('00001', '00000', 1, %1, 'g', 'g')")
                 .arg(kGoods));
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
        history::writeRows(c, qint64(20000000), qint64(20000000) + kRowsSinceClose, 3);
        history::writeRows(c, 0, rows / 2, 1);
        history::writeRows(c, rows / 2, rows, 2);
        history::maintain(c);
        history::closePeriodTwo(c);
    });
    c.execute(QStringLiteral("PRAGMA synchronous = FULL"));
    c.execute(QStringLiteral("ANALYZE"));
    return c;
}

// Drops the built books (before the application object ends).
inline void dropHistoryBooks()
{
    history::built().clear();
}

// Runs the registered benchmarks with the ratio report, then drops the
// history books (before the application's end, which their connections need).
inline int runWithSizeRatios(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    SizeRatioReporter reporter(kHistorySizes[0], kHistorySizes[1], "100,000", "1,000,000");
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    dropHistoryBooks();
    return 0;
}

// Each call at both history sizes, named "<name>/<rows>", in milliseconds.
using HistoryCall = std::pair<const char*, void (*)(benchmark::State&, qint64)>;
inline void registerAtHistorySizes(std::initializer_list<HistoryCall> calls)
{
    for (const auto& [name, fn] : calls)
        for (const qint64 rows : kHistorySizes)
            benchmark::RegisterBenchmark((std::string(name) + "/" + std::to_string(rows)).c_str(),
                                         [fn, rows](benchmark::State& s) { fn(s, rows); })
                ->Unit(benchmark::kMillisecond)
                ->MinTime(0.5);
}

} // namespace ledra::bench
