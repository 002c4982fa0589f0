// Feeds arbitrary text to the formula analyzer: as a cell's formula it is
// checked and computed on a data page whose other cells refer to it (so
// cycles and on-demand computation are reached). Every text computes or
// shows a formula error in its cell, never a crash or a hang.
#include "report/engine/workbook/SheetBook.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString formula = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    ledra::report::TlcSheetBook book;
    book.sheet(0).setText(0, 0, QStringLiteral("5"));
    book.sheet(0).setText(1, 0, QStringLiteral("abc"));
    book.SetFormula(2, 2, formula);
    book.SetFormula(0, 1, QStringLiteral("C3+1"));
    book.SetFormula(1, 1, QStringLiteral("PTOTAL('A1:C3')"));
    book.AddDataPage();
    book.CalcPage(1);
    const ledra::report::ReportCell* cell = book.sheet(1).cell(2, 2);
    if (!cell || cell->kind != ledra::report::ckFormula)
        std::abort();
    return 0;
}
