// The ".xlsx" export: a computed page's numbers as numbers and texts as
// shared strings, its captions as worksheet names, a merged range and a
// column width, read back from the written package with unzip (which
// shares no code with the writer).
#include "common/error/UserError.h"
#include "report/engine/file/XlsxFileWriter.h"
#include "report/engine/workbook/SheetBook.h"
#include "support/TempDir.h"

#include <QtCore/QProcess>

#include <gtest/gtest.h>

namespace ledra::report {
namespace {

QString part(const QString& file, const char* name)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QString::fromLatin1(name)});
    unzip.waitForFinished(10000);
    return QString::fromUtf8(unzip.readAllStandardOutput());
}

TEST(XlsxExportTest, PagesCellsAndLayoutReachTheWorkbook)
{
    TlcSheetBook book;
    book.sheet(0).setText(0, 0, QStringLiteral("资产负债表"), false);
    book.sheet(0).setText(0, 1, QStringLiteral("合计"), false);
    book.SetFormula(1, 1, QStringLiteral("2.5+4"));
    book.sheet(0).mergedRanges().push_back({0, 0, 2, 0});
    book.sheet(0).setHeaderItem(0, 0, true, true, 140);
    book.AddDataPage();
    ASSERT_TRUE(book.CalcPage(1).empty());
    test::TempDir dir;
    const QString file = dir.file(QStringLiteral("r.xlsx"));
    ExportToXlsx(book, file);

    const QString workbook = part(file, "xl/workbook.xml");
    EXPECT_TRUE(workbook.contains(u"name=\"第1页\"")) << workbook.toStdString();
    const QString strings = part(file, "xl/sharedStrings.xml");
    EXPECT_TRUE(strings.contains(u"资产负债表"));
    EXPECT_TRUE(strings.contains(u"合计"));
    const QString data = part(file, "xl/worksheets/sheet2.xml");
    EXPECT_TRUE(data.contains(u"<c r=\"B2\"") && data.contains(u"<v>6.5</v>")) << data.toStdString();
    EXPECT_TRUE(data.contains(u"<mergeCell ref=\"A1:C1\"/>")) << data.toStdString();
    EXPECT_TRUE(data.contains(u"<col min=\"1\" max=\"1\"")) << data.toStdString();
    // The format page shows the formula's caption, not a number.
    EXPECT_FALSE(part(file, "xl/worksheets/sheet1.xml").contains(u"<v>6.5</v>"));

    EXPECT_THROW(ExportToXlsx(book, dir.file(QStringLiteral("no/such/folder/r.xlsx"))), UserError);
}

} // namespace
} // namespace ledra::report
