// The report file and the formula evaluator: writing and reading a workbook
// of 10 pages x 10,000 cells (goal: under 200 ms each) and computing a data
// page of 10,000 arithmetic formulas (goal: under 100 ms).
#include "report/engine/workbook/SheetBook.h"

#include <benchmark/benchmark.h>

namespace {

using ledra::report::TlcSheetBook;

// 10 pages of 100 columns... 50 columns x 200 rows: numbers, texts and formula cells.
void fillTenPages(TlcSheetBook& book)
{
    for (int p = 1; p < 10; ++p)
        book.AddDataPage();
    for (int p = 0; p < 10; ++p) {
        auto& sheet = book.sheet(p);
        for (int col = 0; col < 50; ++col) {
            for (int row = 0; row < 200; ++row) {
                if (row % 3 == 0)
                    sheet.setText(col, row, QString::number(col * 1000 + row + 0.25));
                else if (row % 3 == 1)
                    sheet.setText(col, row, QStringLiteral("项目%1").arg(row));
                else {
                    sheet.setText(col, row, QStringLiteral("A1+B%1").arg(row), false);
                    sheet.cellObject(col, row).kind = ledra::report::ckFormula;
                    sheet.cellObject(col, row).displayText = QString::number(row * 7);
                }
            }
        }
    }
}

const QByteArray& tenPageFile()
{
    static const QByteArray bytes = [] {
        TlcSheetBook book;
        fillTenPages(book);
        return book.SaveToBytes();
    }();
    return bytes;
}

void BM_WriteTenPagesOf10000Cells(benchmark::State& state)
{
    TlcSheetBook book;
    fillTenPages(book);
    for (auto _ : state)
        benchmark::DoNotOptimize(book.SaveToBytes());
}
BENCHMARK(BM_WriteTenPagesOf10000Cells)->Unit(benchmark::kMillisecond);

void BM_ReadTenPagesOf10000Cells(benchmark::State& state)
{
    const QByteArray& bytes = tenPageFile();
    for (auto _ : state) {
        TlcSheetBook book;
        book.LoadFromBytes(bytes);
        benchmark::DoNotOptimize(book.pageCount());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_ReadTenPagesOf10000Cells)->Unit(benchmark::kMillisecond);

// 100 columns x 100 rows: each formula adds and multiplies two cells of the
// row above (so every formula also brings another formula up to date).
void BM_Compute10000ArithmeticFormulas(benchmark::State& state)
{
    TlcSheetBook book;
    for (int col = 0; col < 100; ++col)
        book.sheet(0).setText(col, 0, QString::number(col + 1));
    const auto name = [](int col, int row) { return TlcSheetBook::columnLetters(col) + QString::number(row + 1); };
    for (int row = 1; row <= 100; ++row)
        for (int col = 0; col < 100; ++col)
            book.SetFormula(col, row, QStringLiteral("%1+%2*2-1.5/3").arg(name(col, row - 1), name((col + 1) % 100, row - 1)));
    book.AddDataPage();
    for (auto _ : state) {
        const auto errors = book.CalcPage(1);
        benchmark::DoNotOptimize(errors.size());
    }
}
BENCHMARK(BM_Compute10000ArithmeticFormulas)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
