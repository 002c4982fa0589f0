// The account-book grid with a 50,000-line detail ledger: painting one
// screen (offscreen) at the top and while scrolling through the book, the
// fill and render a window does, and the heap the filled grid holds.
#include "controls/accountgrid/AccountGridNew.h"
#include "support/HeapCounter.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <benchmark/benchmark.h>

#include <memory>

using namespace ledra;
using namespace ledra::controls;

namespace {

constexpr int kLines = 50000;

// A quantity ledger: month, day, voucher, summary, debit and credit
// quantity and amount, direction, balance quantity, price and amount.
void fill(TAccountGridNew& grid)
{
    qint64 balance = 0;
    for (int r = 1; r <= kLines; ++r) {
        const qint64 qty = r % 37 + 1;
        const bool debit = r % 3 != 0;
        balance += debit ? qty * 1250 : -qty * 1250;
        grid.SetCell(23, r, QString::number(r % 12 + 1));
        grid.SetCell(24, r, QString::number(r % 28 + 1));
        grid.SetCell(1, r, QStringLiteral("记-%1").arg(r % 900 + 1));
        grid.SetCell(4, r, QStringLiteral("采购商品入库 第%1笔").arg(r));
        grid.SetCell(debit ? 7 : 10, r, QString::number(qty));
        grid.SetCell(debit ? 8 : 11, r, QString::number(double(qty) * 12.5, 'f', 2));
        grid.SetCell(13, r, balance >= 0 ? QStringLiteral("借") : QStringLiteral("贷"));
        grid.SetCell(19, r, QString::number(double(balance) / 1250.0, 'f', 4));
        grid.SetCell(20, r, QStringLiteral("12.5"));
        grid.SetCell(21, r, QString::number(double(balance) / 100.0, 'f', 2));
        if (r % 100 == 0)
            grid.GetCellFont(21, r).bold = true; // a subtotal line
    }
    grid.SetDataRowCount(kLines);
}

struct Ledger {
    TAccountGridNew grid;
    QImage screen{1280, 800, QImage::Format_ARGB32_Premultiplied};
    Ledger()
    {
        grid.Model().SetLayoutFile(QString());
        grid.resize(1280, 800);
        fill(grid);
        grid.SetHeadMode(TAccountGridMode::agmDetail);
        grid.ApplyHead();
        grid.SetQtyTotal(true);
        grid.show();
        QApplication::processEvents();
    }
    // One screen: head bar and body, as the window system asks for it.
    void paint()
    {
        QPainter p(&screen);
        grid.render(&p);
    }
};

void BM_PaintOneScreen(benchmark::State& state)
{
    Ledger l;
    for (auto _ : state) {
        l.paint();
        benchmark::DoNotOptimize(l.screen.constBits());
    }
}

void BM_ScrollAndPaint(benchmark::State& state)
{
    Ledger l;
    int top = 1;
    for (auto _ : state) {
        top = (top + 997) % (kLines - 40) + 1; // jumps across the whole book
        l.grid.Model().setBodyTopRow(top);
        l.paint();
        benchmark::DoNotOptimize(l.screen.constBits());
    }
}

void BM_FillAndApplyHead(benchmark::State& state)
{
    std::size_t gridBytes = 0;
    for (auto _ : state) {
        const std::size_t before = bench::heapInUse();
        auto grid = std::make_unique<TAccountGridNew>();
        grid->Model().SetLayoutFile(QString());
        fill(*grid);
        grid->SetHeadMode(TAccountGridMode::agmDetail);
        grid->ApplyHead();
        grid->SetQtyTotal(true);
        state.PauseTiming();
        gridBytes = bench::heapInUse() - before;
        grid.reset();
        state.ResumeTiming();
    }
    state.counters["grid_MB"] = double(gridBytes) / 1e6;
}

} // namespace

BENCHMARK(BM_PaintOneScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollAndPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FillAndApplyHead)->Unit(benchmark::kMillisecond)->Iterations(3);
