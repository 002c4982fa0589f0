// The stock movement summary's four calls as its window makes them (the
// numbered goods tree "Suc_BB_KC_Bdbase", the moves of the range by goods
// and bill type and those after it "Suc_BB_BDzz" 1 and 2, the book stock
// now "Suc_BB_BD_3z") for every real store over the whole year, on a
// db::Connection (SQLite) over the query benchmarks' history of 100,000
// and of 1,000,000 posted rows (support/HistoryBooks.h). The run prints
// each call's time at both sizes and their ratio (goal: at most 1.5).
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "support/HistoryBooks.h"

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>

using namespace ledra;

namespace {

using ledra::bench::kCaller;

qsizetype call(db::Connection& c, const char* procedure, int mode)
{
    const db::ProcedureDef* def = db::catalogues().procedures.find(QString::fromLatin1(procedure));
    db::ProcedureCall call(c, *def, kCaller);
    call.setValue(u"@szccid", QStringLiteral("00000"));
    call.setValue(u"@szBeginDate", QStringLiteral("2026-01-01"));
    call.setValue(u"@szEndDate", QStringLiteral("2026-12-31"));
    call.setValue(u"@lMode", mode);
    call.setValue(u"@Oper_ID", kCaller.operatorId);
    db::inReadTransaction(c, [&] { def->body(call); });
    return call.hasResult() ? call.result().rowCount() : 0;
}

void movementSummary(benchmark::State& state, qint64 rows)
{
    db::Connection& c = bench::historyBooks(rows);
    qsizetype moves = 0;
    for (auto _ : state) {
        call(c, "Suc_BB_KC_Bdbase", 1);
        moves = call(c, "Suc_BB_BDzz", 1);
        call(c, "Suc_BB_BDzz", 2);
        call(c, "Suc_BB_BD_3z", 2);
    }
    state.counters["history_rows"] = double(rows);
    state.counters["move_rows"] = double(moves);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::registerAtHistorySizes({{"BM_StockMovementSummary", movementSummary}});
    return bench::runWithSizeRatios(argc, argv);
}
