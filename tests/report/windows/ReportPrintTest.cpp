// A report page printed to PDF: a page taller than the paper goes over two
// pages, a short one fits one, and an unwritable file is refused.
#include "common/error/UserError.h"
#include "report/engine/workbook/SheetBook.h"
#include "report/program/ui/PageSetupDialog.h"
#include "report/program/ui/ReportPrinter.h"
#include "support/TempDir.h"

#include <QtCore/QFile>
#include <QtCore/QRegularExpression>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>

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

// The page setup dialog's choice is kept in the book's "_PAGESETUP", read
// back from the file, and printed on: A3 landscape gives a wide paper page.
TEST(ReportPrint, ThePageSetupIsKeptInTheFileAndPrintedOn)
{
    test::TempDir dir;
    TlcSheetBook book;
    for (int r = 0; r < 10; ++r)
        book.sheet(0).setText(0, r, QStringLiteral("第%1行").arg(r + 1));
    TfmPageSetup dialog(book.pageSetup);
    EXPECT_EQ(dialog.paperBox()->currentData().toInt(), 9) << "A4 by default";
    EXPECT_DOUBLE_EQ(dialog.marginBox(0)->value(), 19.0);
    dialog.paperBox()->setCurrentIndex(dialog.paperBox()->findData(8));
    dialog.orientationBox()->setCurrentIndex(1);
    dialog.marginBox(0)->setValue(12.5);
    dialog.marginBox(3)->setValue(30);
    dialog.centerBox(false)->setChecked(true);
    book.pageSetup = dialog.result();
    book.SavePageSetup();
    EXPECT_EQ(book.pageSetup.pageWidth, 2970);
    EXPECT_EQ(book.pageSetup.pageHeight, 4200);
    EXPECT_EQ(book.pageSetup.marginLeft, 125);
    EXPECT_EQ(book.pageSetup.marginBottom, 300);
    EXPECT_TRUE(book.GetProperty(QStringLiteral("_PAGESETUP")).startsWith(u"125,250,190,300,TRUE,FALSE,"))
        << book.GetProperty(QStringLiteral("_PAGESETUP")).toStdString();

    TlcSheetBook again;
    again.LoadFromBytes(book.SaveToBytes());
    EXPECT_EQ(again.pageSetup, book.pageSetup);
    // A paper the list does not know stays as it is.
    again.pageSetup.paperNumber = 256;
    again.pageSetup.pageWidth = 1000;
    TfmPageSetup custom(again.pageSetup);
    EXPECT_EQ(custom.result(), again.pageSetup);

    const QString pdf = dir.file(QStringLiteral("wide.pdf"));
    ASSERT_EQ(PrintReportPageToPdf(book, 0, pdf), 1);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)")).match(QString::fromLatin1(f.readAll()));
    ASSERT_TRUE(box.hasMatch());
    // A3 landscape: 420 x 297 mm in points.
    EXPECT_NEAR(box.captured(1).toDouble(), 420 / 25.4 * 72, 2);
    EXPECT_NEAR(box.captured(2).toDouble(), 297 / 25.4 * 72, 2);
}

} // namespace
