// The print layer on a 10,000-row body: the first page of the preview
// (layout and one page painted), every page to PDF, and the workbook export.
#include "common/data/DataPacket.h"
#include "print/PrintReport.h"
#include "print/ReportExport.h"
#include "print/ReportLayout.h"

#include <QtCore/QTemporaryDir>
#include <QtGui/QPainter>
#include <QtGui/QPdfWriter>
#include <QtPrintSupport/QPrintPreviewWidget>
#include <QtPrintSupport/QPrinter>

#include <benchmark/benchmark.h>

using namespace ledra;
using namespace ledra::print;

namespace {

// The loop in body() counts from 1 through this value, so the last row carries number 10000 and
// code SP010000.
constexpr int kRows = 10000;

// One row of document-level fields; each benchmark passes it beside the body both to the template
// and to the layout.
DataPacket head()
{
    DataPacket h({{QStringLiteral("公司名称"), FieldType::String, 41}, {QStringLiteral("单据编号"), FieldType::String, 21}});
    h.appendRow({QStringLiteral("泓远商贸有限公司"), QStringLiteral("XS-2026-0001")});
    return h;
}

DataPacket body()
{
    DataPacket b({{QStringLiteral("行号"), FieldType::String, 6},
                  {QStringLiteral("商品编号"), FieldType::String, 12},
                  {QStringLiteral("商品名称"), FieldType::String, 30},
                  {QStringLiteral("规格"), FieldType::String, 12},
                  {QStringLiteral("数量"), FieldType::String, 10},
                  {QStringLiteral("单价"), FieldType::String, 10},
                  {QStringLiteral("金额"), FieldType::String, 14}});
    // Values depend on the row number alone, so every run prints the same data. Quantities cycle
    // through 1 to 50: row 49 gives 50 and the amount 625.00, row 50 gives 1 and 12.50. Amounts
    // are formatted here because every field is a string.
    for (int i = 1; i <= kRows; ++i)
        b.appendRow({QString::number(i), QStringLiteral("SP%1").arg(i, 6, 10, QChar(u'0')), QStringLiteral("办公用品 第%1种").arg(i),
                     QStringLiteral("10*20"), QString::number(i % 50 + 1), QStringLiteral("12.50"),
                     QString::number((i % 50 + 1) * 12.5, 'f', 2)});
    return b;
}

// Called inside the timed loops, so building the template counts towards each result.
PrintTemplate tpl(const DataPacket& h, const DataPacket& b)
{
    PrintTemplate t = defaultTemplate(QStringLiteral("销售单"), h, b);
    t.carryRows = true;
    return t;
}

void BM_PreviewFirstPage(benchmark::State& state)
{
    // Built before the loop, so filling the rows is not timed.
    const DataPacket h = head(), b = body();
    for (auto _ : state) {
        const ReportLayout layout(tpl(h, b), h, b);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // Created and removed in every iteration, so both are part of the measured time, unlike in
        // the PDF and workbook benchmarks, which keep one folder for the whole run.
        QTemporaryDir dir;
        printer.setOutputFileName(dir.filePath(QStringLiteral("p.pdf")));
        printer.setPageLayout(layout.pageLayout());
        // The range 0, 0 paints the first page only, though the layout was built from the full
        // body.
        benchmark::DoNotOptimize(layout.render(printer, 0, 0));
    }
}

// The preview window's widget lays out and records every page before it
// shows the first.
void BM_PreviewWidgetAllPages(benchmark::State& state)
{
    const DataPacket h = head(), b = body();
    int pages = 0;
    for (auto _ : state) {
        const ReportLayout layout(tpl(h, b), h, b);
        QPrinter printer(QPrinter::HighResolution);
        printer.setFullPage(true);
        printer.setPageLayout(layout.pageLayout());
        QPrintPreviewWidget preview(&printer);
        // Connected before updatePreview(), which emits this signal to have the pages painted. The
        // lambda holds the layout by reference and the widget holds a pointer to the printer, so
        // both must be declared before the widget to outlive it.
        QObject::connect(&preview, &QPrintPreviewWidget::paintRequested, [&layout](QPrinter* p) { layout.render(*p); });
        preview.updatePreview();
        // Read only after the update, since the pages exist once painting has been recorded.
        pages = preview.pageCount();
    }
    state.counters["pages"] = pages;
}

void BM_AllPagesToPdf(benchmark::State& state)
{
    const DataPacket h = head(), b = body();
    QTemporaryDir dir;
    int pages = 0;
    for (auto _ : state) {
        const ReportLayout layout(tpl(h, b), h, b);
        QString error;
        // Each iteration writes to the same path again.
        writePdf(dir.filePath(QStringLiteral("all.pdf")), layout, QStringLiteral("销售单"), &error);
        pages = layout.pageCount();
    }
    state.counters["pages"] = pages;
}

void BM_ExportWorkbook(benchmark::State& state)
{
    const DataPacket h = head(), b = body();
    QTemporaryDir dir;
    for (auto _ : state) {
        const ReportLayout layout(tpl(h, b), h, b);
        QString error;
        // The sheet is derived from the finished layout, so layout, conversion and writing are
        // timed together.
        writeWorkbook(dir.filePath(QStringLiteral("book.xlsx")), exportSheetOf(layout, QStringLiteral("销售单")), &error);
    }
}

} // namespace

// A fixed count replaces the library's own choice of how often to repeat, which keeps these slow
// runs short.
BENCHMARK(BM_PreviewFirstPage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PreviewWidgetAllPages)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AllPagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ExportWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);
