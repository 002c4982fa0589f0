// The list grid with 100,000 rows by 20 columns: loading and the first paint
// (offscreen), a sort on a text column, a running balance recomputed after a
// filter, and the heap the grid holds.
#include "common/data/DataPacket.h"
#include "common/numeric/Decimal.h"
#include "controls/grid/GeneralGrid.h"
#include "support/HeapCounter.h"

#include <QtCore/QDate>

#include <benchmark/benchmark.h>

using namespace ledra;
using namespace ledra::controls;

namespace {

// One packet of rows is built on first use and shared read-only by the benchmarks, which make
// their own grids. A grid is set up by define, loaded from the packet and then given its field
// list. Sort and filter address columns by position in kDefinitions, so a reordering there has to
// be followed in those calls.
constexpr int kRows = 100000;

// Positions count from 0: 商品全名 is 4 and 数量 is 8. 行号 and 金额1 have no field in the packet.
const QStringList kDefinitions{u"行号"_qs,     u"单据编号"_qs, u"日期"_qs,     u"商品编号"_qs, u"商品全名"_qs,
                               u"规格"_qs,     u"型号"_qs,     u"单位"_qs,     u"数量"_qs,     u"单价"_qs,
                               u"金额"_qs,     u"税额"_qs,     u"价税合计"_qs, u"成本金额"_qs, u"利润额"_qs,
                               u"仓库全名"_qs, u"职员全名"_qs, u"摘要"_qs,     u"备注"_qs,     u"金额1;余额"_qs};

// A sales-detail shaped packet: the 18 stored columns of the definitions.
DataPacket makePacket()
{
    // The append calls below carry no field name, so they must follow this order, one per field.
    DataPacket p({{u"单据编号"_qs, FieldType::String, 30},
                  {u"日期"_qs, FieldType::Date},
                  {u"商品编号"_qs, FieldType::String, 26},
                  {u"商品全名"_qs, FieldType::String, 66},
                  {u"规格"_qs, FieldType::String, 20},
                  {u"型号"_qs, FieldType::String, 20},
                  {u"单位"_qs, FieldType::String, 8},
                  {u"数量"_qs, FieldType::Decimal, 0, 18, 8},
                  {u"单价"_qs, FieldType::Decimal, 0, 18, 8},
                  {u"金额"_qs, FieldType::Decimal, 0, 18, 4},
                  {u"税额"_qs, FieldType::Decimal, 0, 18, 4},
                  {u"价税合计"_qs, FieldType::Decimal, 0, 18, 4},
                  {u"成本金额"_qs, FieldType::Decimal, 0, 18, 4},
                  {u"利润额"_qs, FieldType::Decimal, 0, 18, 4},
                  {u"仓库全名"_qs, FieldType::String, 40},
                  {u"职员全名"_qs, FieldType::String, 20},
                  {u"摘要"_qs, FieldType::String, 60},
                  {u"备注"_qs, FieldType::String, 256}});
    p.reserveRows(kRows);
    const QDate day(2026, 1, 1);
    for (int i = 0; i < kRows; ++i) {
        const qint64 qty = qint64(i % 50 + 1);
        const qint64 price = 1999 + i % 300;
        p.beginRow();
        p.appendText(QStringLiteral("XS-2026-%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8());
        p.appendInteger(day.addDays(i % 365).toJulianDay());
        p.appendText(QStringLiteral("SP-%1").arg(i % 997).toUtf8());
        // The multiplier scatters the names: rows 0, 1 and 2 get 0, 940 and 883, so the text sort
        // starts from unordered input. The int product fits up to row 271181.
        p.appendText(QStringLiteral("商品名称%1号").arg((i * 7919) % 997).toUtf8());
        p.appendText("500g");
        p.appendText("A-1");
        p.appendText("个");
        // Decimals are appended as integers scaled by their field's decimals. In row 0, quantity 1
        // becomes 100000000 and price 19.99 becomes 1999000000, both at 8 decimals; the amount
        // 199900 is 19.99 at 4. Tax is 17 percent (33983 is 3.3983), and cost and profit split the
        // amount 80 to 20.
        p.appendInteger(qty * 100000000);
        p.appendInteger(price * 1000000);
        p.appendInteger(qty * price * 100);
        p.appendInteger(qty * price * 17);
        p.appendInteger(qty * price * 117);
        p.appendInteger(qty * price * 80);
        p.appendInteger(qty * price * 20);
        p.appendText("总仓库");
        p.appendText(QStringLiteral("职员%1").arg(i % 40).toUtf8());
        p.appendText("销售出库");
        if (i % 4 == 0)
            p.appendText("备注");
        else
            p.appendNull();
    }
    return p;
}

const DataPacket& packet()
{
    static const DataPacket p = makePacket();
    return p;
}

void define(TGeneralGrid& grid)
{
    grid.Model().SetLayoutFile(QString()); // nothing to load or save
    grid.Model().SetNeedTotalRow(true);
    grid.Model().SetTotalDigits(2);
    grid.FieldListAll() = kDefinitions;
    grid.Model().FieldListCalc() = {u"金额1;金额@@"_qs};
}

void BM_LoadAndFirstPaint(benchmark::State& state)
{
    // Builds the packet before the timing and the heap readings start.
    packet();
    std::size_t gridBytes = 0;
    for (auto _ : state) {
        const std::size_t before = bench::heapInUse();
        auto grid = std::make_unique<TGeneralGrid>();
        define(*grid);
        grid->resize(1280, 800);
        grid->LoadFromDataSet(packet());
        grid->ApplyFieldList();
        grid->show();
        const QPixmap shot = grid->grab(); // paints the visible rows
        benchmark::DoNotOptimize(shot.cacheKey());
        state.PauseTiming();
        // Read while the grid still exists; the counter reports the last iteration's value, and
        // freeing the grid is not timed.
        gridBytes = bench::heapInUse() - before;
        grid.reset();
        state.ResumeTiming();
    }
    state.counters["grid_MB"] = double(gridBytes) / 1e6;
}

// Loads in the constructor, ahead of the timed loop, and gives each benchmark a grid no other has
// sorted or filtered.
struct LoadedGrid {
    TGeneralGrid grid;
    LoadedGrid()
    {
        define(grid);
        grid.LoadFromDataSet(packet());
        grid.ApplyFieldList();
    }
};

void BM_SortTextColumn(benchmark::State& state)
{
    LoadedGrid g;
    for (auto _ : state)
        g.grid.Model().SortByColumn(4, 1, -1); // 商品全名, toggling up and down
}

void BM_RunningBalanceAfterFilter(benchmark::State& state)
{
    LoadedGrid g;
    bool narrow = false;
    for (auto _ : state) {
        // Quantities run from 1 to 50, so the narrow pass keeps 50,000 rows and the next lets all
        // 100,000 back in; each iteration thus changes the rows before the balance is recomputed.
        narrow = !narrow;
        g.grid.Model().ApplyFilter(8, u"ALL"_qs, narrow ? 25 : 1e10, -1e10, QString()); // 数量 <= 25
        g.grid.Model().ApplyCalcColumns();
    }
}

} // namespace

BENCHMARK(BM_LoadAndFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SortTextColumn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunningBalanceAfterFilter)->Unit(benchmark::kMillisecond);
