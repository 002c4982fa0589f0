// The stock balance table ("Suc_BB_KC_splb") on a db::Connection (SQLite):
// the top level and the goods class of 1,000 goods in 10 stores, over the
// query benchmarks' history of 100,000 and of 1,000,000 posted rows
// (support/HistoryBooks.h). The table reads the maintained stock, so its
// time is to stay within 1.5 times from the smaller to the larger history:
// the run prints both times and their ratio.
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "support/HistoryBooks.h"

#include <QtCore/QCoreApplication>

#include <benchmark/benchmark.h>

#include <string>

using namespace ledra;

namespace {

// Opening the table as the window does: the top level, then the class.
void stockBalance(benchmark::State& state, qint64 history)
{
    db::Connection& c = bench::historyBooks(history);
    const db::ProcedureDef* def = db::catalogues().procedures.find(u"Suc_BB_KC_splb");
    qsizetype rows = 0;
    for (auto _ : state) {
        for (const QString& parent : {QStringLiteral("00000"), bench::kGoodsClass}) {
            db::ProcedureCall call(c, *def, bench::kCaller);
            call.setValue(u"@szscid", parent);
            call.setValue(u"@szccid", QStringLiteral("00000"));
            call.setValue(u"@Oper_ID", bench::kCaller.operatorId);
            call.setValue(u"@PriceMode", 1);
            def->body(call);
            rows += call.result().rowCount();
        }
    }
    state.counters["history_rows"] = double(history);
    state.counters["rows_shown"] = double(rows) / double(std::max<qint64>(state.iterations(), 1));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    for (const qint64 rows : bench::kHistorySizes)
        benchmark::RegisterBenchmark(("BM_StockBalance/" + std::to_string(rows)).c_str(),
                                     [rows](benchmark::State& s) { stockBalance(s, rows); })
            ->Unit(benchmark::kMillisecond)
            ->MinTime(2.0);
    benchmark::Initialize(&argc, argv);
    bench::SizeRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    bench::dropHistoryBooks();
    return 0;
}
