// The stock count entry's load of every stock of a store ("Suc_BB_sckgoods_cx"
// load mode 2: 1,000 goods) and the count list of the store
// ("Suc_BB_KC_JC_spqty" R) on a db::Connection (SQLite) over the query
// benchmarks' history of 100,000 and of 1,000,000 posted rows
// (support/HistoryBooks.h). Both read the maintained stock and the counts,
// not the history: the run prints each call's time at both sizes and their
// ratio (goal: at most 1.5).
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "support/HistoryBooks.h"

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

using namespace ledra;

namespace {

using ledra::bench::kCaller;

void run(benchmark::State& state, qint64 rows, const char* procedure, const std::function<void(db::ProcedureCall&)>& inputs)
{
    db::Connection& c = bench::historyBooks(rows);
    const db::ProcedureDef* def = db::catalogues().procedures.find(QString::fromLatin1(procedure));
    qsizetype shown = 0;
    for (auto _ : state) {
        db::ProcedureCall call(c, *def, kCaller);
        inputs(call);
        db::inReadTransaction(c, [&] { def->body(call); });
        if (call.returnValue() < 0)
            state.SkipWithError("refused");
        shown = call.hasResult() ? call.result().rowCount() : 0;
    }
    state.counters["history_rows"] = double(rows);
    state.counters["rows_shown"] = double(shown);
}

void allStockOfAStore(benchmark::State& state, qint64 rows)
{
    run(state, rows, "Suc_BB_sckgoods_cx", [](db::ProcedureCall& call) {
        call.setValue(u"@szdataid", QStringLiteral("0"));
        call.setValue(u"@szccID", bench::storeId(0));
        call.setValue(u"@lMode", 2);
        call.setValue(u"@zdy1", 1);
    });
}

void countList(benchmark::State& state, qint64 rows)
{
    run(state, rows, "Suc_BB_KC_JC_spqty", [](db::ProcedureCall& call) {
        call.setValue(u"@cMode", QStringLiteral("R"));
        call.setValue(u"@szccid", bench::storeId(0));
    });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::registerAtHistorySizes({
        {"BM_CountAllStockOfAStore", allStockOfAStore},
        {"BM_CountList", countList},
    });
    return bench::runWithSizeRatios(argc, argv);
}
