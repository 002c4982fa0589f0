// One quantity edit on a 500-line bill: the line recomputed and written
// back, then the totals of the amount kinds that the footer sums.
#include "controls/billgrid/model/BillLineCalc.h"

#include <benchmark/benchmark.h>

using namespace ledra::billgrid;

namespace {

constexpr int kLines = 500;

void BM_CellEditedWithTotals(benchmark::State& state)
{
    BillRows rows(kLines + 1);
    rows.setShownKinds({2, 311, 361, 187, 188, 385, 396, 363, 387, 362, 386, 364, 391});
    BillLineCalc calc(rows);
    calc.Vchtype = 11;
    calc.BasicType = LineBasicType::btPtype;
    double footer = 0;
    calc.CalcHejiEvent = [&] {
        for (int kind : {311, 385, 386, 387, 391, 396})
            footer += calc.GetColumnTotal(kind);
    };
    for (int r = 1; r <= kLines; ++r) {
        rows.setCell(13, r, QString::number(r));
        rows.setCell(311, r, QString::number(r % 7 + 1));
        rows.setCell(361, r, QStringLiteral("12.35"));
        rows.setCell(187, r, QStringLiteral("0.95"));
        rows.setCell(188, r, QStringLiteral("13"));
        rows.setCell(364, r, QStringLiteral("8.1"));
        rows.refreshRow(r);
    }
    int row = 1;
    for (auto _ : state) {
        rows.setEditCell(311, row);
        benchmark::DoNotOptimize(calc.CellEdited(311, row, QString::number(row % 9 + 1)));
        row = row % kLines + 1;
    }
    benchmark::DoNotOptimize(footer);
}
BENCHMARK(BM_CellEditedWithTotals)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
