#pragma once

// The floor the write benchmarks are measured against: one header and 10
// rows inserted in one transaction on the same file, run beside every
// timed item, so that the ratio of the two comes from the same seconds.
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"

#include <QtCore/QElapsedTimer>
#include <QtCore/QString>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

namespace ledra::bench {

inline void createBareInsertTables(db::Connection& c)
{
    c.execute(
        db::applyDialect(QStringLiteral("CREATE TABLE IF NOT EXISTS bare_head (dcode {{ROWID}}, Date TEXT, billstyle INTEGER, dcid TEXT)"),
                         c.kind()));
    c.execute(db::applyDialect(QStringLiteral("CREATE TABLE IF NOT EXISTS bare_row (id {{ROWID}}, dcode BIGINT, scid TEXT, ccid TEXT, "
                                              "qty BIGINT, price BIGINT, total BIGINT)"),
                               c.kind()));
}

// One header and 10 rows in one transaction (the tables made by
// createBareInsertTables). Kept a call of its own, so that callgrind can
// count it (--toggle-collect).
[[gnu::noinline]] inline void bareTenRowInsert(db::Connection& c, std::mt19937& random)
{
    db::inTransaction(c, [&] {
        db::SqlQuery h(c, QStringLiteral("INSERT INTO bare_head (Date, billstyle, dcid) VALUES ('2026-03-10', 34, :p) RETURNING dcode"));
        h.bind(QStringLiteral("p"), QStringLiteral("0000100001")).exec();
        h.next();
        const qint64 dcode = h.value(0).toLongLong();
        for (int i = 0; i < 10; ++i)
            db::SqlQuery(c, QStringLiteral("INSERT INTO bare_row (dcode, scid, ccid, qty, price, total) VALUES (:d, :s, :c, :q, :p, :t)"))
                .bind(QStringLiteral("d"), dcode)
                .bind(QStringLiteral("s"), QStringLiteral("00001%1").arg(int(random() % 1000), 10, 10, QChar(u'0')))
                .bind(QStringLiteral("c"), QStringLiteral("0000100000"))
                .bind(QStringLiteral("q"), 100000000)
                .bind(QStringLiteral("p"), 500000000)
                .bind(QStringLiteral("t"), 50000)
                .exec();
    });
}

// Runs item() once a benchmark iteration with a bare 10-row insert just
// before it, outside the benchmark's timing, and times both: this
// machine's speed moves by more than twice within minutes, which a bare
// insert measured apart before the items folded into the ratio.
// aside(true) and aside(false) frame each bare insert (to count its pages
// apart); item() returns false to end the run. Reports `itemsPerSecond`
// (the items' rate), bare_per_s, ratio_to_bare (the items' rate over the
// bare insert's) and time_vs_bare (an item's time over a bare insert's).
template <typename Item, typename Aside>
void timeBesideBareInsert(benchmark::State& state, db::Connection& c, const char* itemsPerSecond, Item&& item, Aside&& aside)
{
    std::mt19937 random(3);
    qint64 bareNs = 0, itemNs = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        state.PauseTiming();
        aside(true);
        clock.start();
        bareTenRowInsert(c, random);
        bareNs += clock.nsecsElapsed();
        aside(false);
        state.ResumeTiming();
        clock.start();
        const bool done = item();
        itemNs += clock.nsecsElapsed();
        if (!done)
            break;
    }
    const double runs = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    const double itemSeconds = std::max(double(itemNs), 1.0) / 1e9 / runs;
    const double bareSeconds = std::max(double(bareNs), 1.0) / 1e9 / runs;
    state.SetItemsProcessed(state.iterations());
    state.counters[itemsPerSecond] = 1.0 / itemSeconds;
    state.counters["bare_per_s"] = 1.0 / bareSeconds;
    state.counters["ratio_to_bare"] = bareSeconds / itemSeconds;
    state.counters["time_vs_bare"] = itemSeconds / bareSeconds;
}

} // namespace ledra::bench
