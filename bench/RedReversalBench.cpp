// The red reversal of a fresh 10-row bill on a db::Connection (SQLite) over
// the query benchmarks' history of 100,000 and of 1,000,000 posted purchase
// rows (support/HistoryBooks.h: 100 and 1,000 rows a goods, all of one
// partner). Each run posts a bill of 10 random goods in the open period
// (untimed) and times its reversal, whose last prices go back to the
// goods' rows before it:
// - a purchase from the history's own partner (its last price is the row
//   just before: the usual case);
// - a purchase from a partner that never bought the goods (the refresh
//   reads back through the goods' purchases of other partners);
// - a sale (no sale in the history).
// The run prints each call's time at both sizes and their ratio (goal: at
// most 1.5).
#include "db/engine/Connection.h"
#include "db/procedures/posting/BillProcessing.h"
#include "support/HistoryBooks.h"

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>

#include <random>

using namespace ledra;

namespace {

using ledra::bench::kCaller;

const QString kDate = QStringLiteral("2026-03-20"); // the reversals' (the bills are of 2026-03-10)

void reverse(benchmark::State& state, qint64 history, bool purchase, const QString& partner)
{
    db::Connection& c = bench::historyBooks(history);
    std::mt19937 random(7);
    for (auto _ : state) {
        state.PauseTiming();
        const db::BillOutcome posted = db::processBillTransaction(c, kCaller, 0, false,
                                                                  bench::tenRowBill(purchase, random, false, partner));
        state.ResumeTiming();
        if (posted.result <= 0) {
            state.SkipWithError("bill refused");
            break;
        }
        qint64 red = 0;
        db::inTransaction(c, [&] { red = db::reversePostedBill(c, kCaller, posted.result, kDate).result; });
        if (red <= 0) {
            state.SkipWithError("reversal refused");
            break;
        }
    }
    state.counters["history_rows"] = double(history);
}

void purchaseOfHistoryPartner(benchmark::State& state, qint64 history)
{
    reverse(state, history, true, bench::kCustomer);
}

void purchaseOfNewPartner(benchmark::State& state, qint64 history)
{
    reverse(state, history, true, bench::kSupplier);
}

void sale(benchmark::State& state, qint64 history)
{
    reverse(state, history, false, bench::kCustomer);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::registerAtHistorySizes({
        {"BM_RedReversalPurchase", purchaseOfHistoryPartner},
        {"BM_RedReversalPurchaseNewPartner", purchaseOfNewPartner},
        {"BM_RedReversalSale", sale},
    });
    return bench::runWithSizeRatios(argc, argv);
}
