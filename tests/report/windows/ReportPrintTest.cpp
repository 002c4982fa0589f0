// A report page printed to PDF: a page taller than the paper goes over two
// pages, a short one fits one, and an unwritable file is refused.
#include "common/error/UserError.h"
#include "report/engine/workbook/SheetBook.h"
#include "report/program/ui/ReportPrinter.h"
#include "support/TempDir.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::report;

namespace {

int pdfPages(const QString& file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = f.readAll();
    if (!bytes.startsWith("%PDF"))
        return -1;
    return int(QString::fromLatin1(bytes).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

TEST(ReportPrint, APageGoesOverAsManyPaperPagesAsItsHeightNeeds)
{
    test::TempDir dir;
    TlcSheetBook book;
    for (int r = 0; r < 80; ++r)
        book.sheet(0).setText(0, r, QStringLiteral("第%1行").arg(r + 1), false);
    book.sheet(0).mergedRanges().push_back({0, 0, 2, 0});
    const QString tall = dir.file(QStringLiteral("tall.pdf"));
    EXPECT_EQ(PrintReportPageToPdf(book, 0, tall), 2) << "80 rows of 20 pixels on A4 within its margins";
    EXPECT_EQ(pdfPages(tall), 2);
    TlcSheetBook small;
    small.sheet(0).setText(0, 0, QStringLiteral("资产负债表"), false);
    const QString one = dir.file(QStringLiteral("one.pdf"));
    EXPECT_EQ(PrintReportPageToPdf(small, 0, one), 1);
    EXPECT_EQ(pdfPages(one), 1);
    EXPECT_THROW(PrintReportPageToPdf(small, 0, dir.file(QStringLiteral("no/such/x.pdf"))), UserError);
}

} // namespace
