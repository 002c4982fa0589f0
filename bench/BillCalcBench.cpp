// One quantity edit on a 500-line bill: the line recomputed and written
// back, then the totals of the amount kinds that the footer sums; on the
// bare row store and on the editable grid. Loading a 2,000-line bill into
// the grid.
#include "common/data/DataPacket.h"
#include "controls/billgrid/model/BillLineCalc.h"
#include "controls/billgrid/model/GeneralWGridModel.h"

#include <benchmark/benchmark.h>

using namespace ledra;
using namespace ledra::billgrid;

namespace {

// Times the same quantity edit on two models and the filling of the second one from a packet. Both
// edit benchmarks fill kLines lines first, install a CalcHejiEvent handler that adds six column
// totals into a local sum, and then walk the rows round and round. billPacket builds the rows for
// the two grid benchmarks, and kBillColumns is the column list they show them in. In the edit
// benchmarks the preparation stays outside the timed loop, while the load benchmark also times
// creating and destroying its grid.
constexpr int kLines = 500;

void BM_CellEditedWithTotals(benchmark::State& state)
{
    // Lines are addressed from 1 to kLines, so 501 rows are needed for 500 lines; row 0 gets no
    // line.
    BillRows rows(kLines + 1);
    // The six kinds summed by the handler below are all in this list; keep them in it when
    // changing either.
    rows.setShownKinds({2, 311, 361, 187, 188, 385, 396, 363, 387, 362, 386, 364, 391});
    BillLineCalc calc(rows);
    calc.Vchtype = 11;
    calc.BasicType = LineBasicType::btPtype;
    double footer = 0;
    // The handler holds footer and calc by reference, so both must live as long as the calls that
    // can raise it. footer is not reset between edits: it only keeps the totals in use.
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
        // The edit cell is set to the same kind and row that CellEdited is given next.
        rows.setEditCell(311, row);
        benchmark::DoNotOptimize(calc.CellEdited(311, row, QString::number(row % 9 + 1)));
        // Wraps within 1 to kLines: 499 goes to 500, and 500 goes back to 1, so row 0 is not
        // edited.
        row = row % kLines + 1;
    }
    benchmark::DoNotOptimize(footer);
}
BENCHMARK(BM_CellEditedWithTotals)->Unit(benchmark::kMicrosecond);

// The position counts: 数量 has index 4, counted from 0, and the grid edit below addresses its cell
// by that 4.
const QStringList kBillColumns{QStringLiteral("行号"),     QStringLiteral("商品编号"), QStringLiteral("商品全名"),
                               QStringLiteral("单位"),     QStringLiteral("数量"),     QStringLiteral("单价"),
                               QStringLiteral("折扣"),     QStringLiteral("税率"),     QStringLiteral("金额"),
                               QStringLiteral("折后金额"), QStringLiteral("折后单价"), QStringLiteral("价税合计"),
                               QStringLiteral("含税单价"), QStringLiteral("税额"),     QStringLiteral("成本单价"),
                               QStringLiteral("成本金额"), QStringLiteral("批号"),     QStringLiteral("生产日期"),
                               QStringLiteral("单据备注"), QStringLiteral("商品ID;NO")};

// A bill of `lines` goods lines as the bill load returns them.
DataPacket billPacket(int lines)
{
    // The order must match the values in appendRow below, 19 of each. 行号 has no field here
    // although the grid lists it as a column.
    const QStringList fields{QStringLiteral("商品ID"),   QStringLiteral("商品编号"), QStringLiteral("商品全名"), QStringLiteral("单位"),
                             QStringLiteral("数量"),     QStringLiteral("单价"),     QStringLiteral("折扣"),     QStringLiteral("税率"),
                             QStringLiteral("金额"),     QStringLiteral("折后金额"), QStringLiteral("折后单价"), QStringLiteral("价税合计"),
                             QStringLiteral("含税单价"), QStringLiteral("税额"),     QStringLiteral("成本单价"), QStringLiteral("成本金额"),
                             QStringLiteral("批号"),     QStringLiteral("生产日期"), QStringLiteral("单据备注")};
    QList<FieldInfo> infos;
    for (const QString& f : fields)
        infos.append({f, FieldType::String, 40});
    DataPacket p(infos);
    p.reserveRows(lines);
    for (int r = 1; r <= lines; ++r) {
        const QString q = QString::number(r % 7 + 1);
        // Only the quantity varies with q. The amounts are fixed at those of quantity 2: 12.35 x 2
        // = 24.7, x 0.95 = 23.465, plus tax 3.0505 = 26.5155.
        p.appendRow({QString::number(r), QStringLiteral("SP%1").arg(r), QStringLiteral("商品%1").arg(r), QStringLiteral("箱"), q,
                     QStringLiteral("12.35"), QStringLiteral("0.95"), QStringLiteral("13"), QStringLiteral("24.7"),
                     QStringLiteral("23.465"), QStringLiteral("11.7325"), QStringLiteral("26.5155"), QStringLiteral("13.2577"),
                     QStringLiteral("3.0505"), QStringLiteral("8.1"), QStringLiteral("16.2"), QStringLiteral("B%1").arg(r % 13),
                     QStringLiteral("2006-03-01"), QString()});
    }
    return p;
}

void BM_CellEditedOnTheGrid(benchmark::State& state)
{
    GeneralWGridModel grid;
    grid.SetLayoutFile(QString());
    grid.SetVchtype(11);
    grid.SetBasicType(LineBasicType::btPtype);
    for (int k : {385, 386, 387, 391, 396})
        grid.SetKindDigits(k, 2);
    double footer = 0;
    grid.CalcHejiEvent = [&] {
        for (int kind : {311, 385, 386, 387, 391, 396})
            footer += grid.GetColumnTotal(kind);
    };
    grid.FieldListAll() = kBillColumns;
    // The column list is set before the load and applied after it; the load benchmark keeps the
    // same order.
    grid.LoadFromDataSet(billPacket(kLines));
    grid.ApplyFieldList();
    int row = 1;
    for (auto _ : state) {
        grid.SetCurrentCell(4, row);
        // SetCurrentCell takes the column first and SetViewText the row first. Both mean column 4,
        // which ApplyEditText then addresses by its kind, 311.
        grid.SetViewText(row, 4, QString::number(row % 9 + 1));
        benchmark::DoNotOptimize(grid.ApplyEditText(311, row));
        row = row % kLines + 1;
    }
    benchmark::DoNotOptimize(footer);
}
BENCHMARK(BM_CellEditedOnTheGrid)->Unit(benchmark::kMicrosecond);

void BM_LoadBillIntoTheGrid(benchmark::State& state)
{
    // Built once outside the loop, so making the packet is not timed; the line count comes from
    // Arg, here 2000.
    const DataPacket packet = billPacket(int(state.range(0)));
    for (auto _ : state) {
        GeneralWGridModel grid;
        grid.SetLayoutFile(QString());
        grid.SetVchtype(11);
        grid.SetBasicType(LineBasicType::btPtype);
        grid.FieldListAll() = kBillColumns;
        grid.LoadFromDataSet(packet);
        grid.ApplyFieldList();
        benchmark::DoNotOptimize(grid.RowCount());
    }
}
BENCHMARK(BM_LoadBillIntoTheGrid)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

// This main creates no Qt application object, so what is measured here has to work without one.
BENCHMARK_MAIN();
