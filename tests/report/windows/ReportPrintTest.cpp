// A report page printed to PDF: a page taller than the paper goes over two
// pages, a short one fits one, and an unwritable file is refused; the page
// setup and the print designer's titles and scaling as printed.
#include "common/error/UserError.h"
#include "report/engine/workbook/SheetBook.h"
#include "report/program/ui/PageSetupDialog.h"
#include "report/program/ui/ReportPrinter.h"
#include "support/TempDir.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>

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

namespace {

// A word of a PDF page as pdftotext reads it, with its box in points.
struct PdfWord {
    QString text;
    double xMin, yMin, xMax, yMax;
};

// The words of every page, read by pdftotext (none when it is missing).
std::vector<std::vector<PdfWord>> pdfWords(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<std::vector<PdfWord>> pages;
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(u"<page")) {
            pages.emplace_back();
            continue;
        }
        pages.back().push_back(
            {m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return pages;
}

const PdfWord* wordOf(const std::vector<PdfWord>& page, const QString& text)
{
    for (const PdfWord& w : page)
        if (w.text == text)
            return &w;
    return nullptr;
}

constexpr double kPointsPerMm = 72 / 25.4;

bool havePdfToText()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

void fillRows(TlcSheetBook& book, int rows, int cols = 1)
{
    for (int r = 0; r < rows; ++r)
        book.sheet(0).setText(0, r, QStringLiteral("第%1行").arg(r + 1), false);
    for (int c = 1; c < cols; ++c)
        book.sheet(0).setText(c, 0, QStringLiteral("列%1").arg(QChar(u'A' + c)), false);
}

// The print designer's titles are printed in the header and footer bands
// of every paper page with their fields filled in, the left and right ones
// changing places on even pages; the file keeps them. Read back by
// pdftotext, which shares nothing with the painting.
TEST(ReportPrint, TheDesignersTitlesArePrintedInTheirBandsOnEveryPage)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    test::TempDir dir;
    TlcSheetBook book;
    fillRows(book, 80);
    TfmPrintDesigner designer(book.pageSetup);
    EXPECT_TRUE(designer.fitButton(false)->isChecked()) << "a percentage by default";
    EXPECT_EQ(designer.scaleBox()->value(), 100);
    designer.titleBox(false, 0)->setPlainText(QStringLiteral("资产负债表"));
    designer.titleBox(false, 2)->setPlainText(QStringLiteral("第"));
    designer.titleBox(false, 2)->moveCursor(QTextCursor::End);
    designer.insertField(QString::fromUtf16(kTitlePageNumber));
    designer.titleBox(false, 2)->insertPlainText(QStringLiteral("页 共[总页数]页"));
    designer.titleBox(true, 1)->setPlainText(QStringLiteral("编制单位：演示公司\n日期 [日期]"));
    designer.alignBox(true, 1)->setCurrentIndex(2);
    designer.reverseBox()->setChecked(true);
    book.pageSetup = designer.result();
    book.SavePageSetup();
    EXPECT_EQ(book.pageSetup.headerTitles[2], QStringList{QStringLiteral("第[页码]页 共[总页数]页")});
    EXPECT_EQ(book.pageSetup.footerTitles[1].size(), 2) << "a title of two lines";
    TlcSheetBook again;
    again.LoadFromBytes(book.SaveToBytes());
    ASSERT_EQ(again.pageSetup, book.pageSetup);
    TfmPrintDesigner reopened(again.pageSetup);
    EXPECT_EQ(reopened.result(), again.pageSetup) << "the designer shows what the file holds";

    const QString pdf = dir.file(QStringLiteral("titles.pdf"));
    ASSERT_EQ(PrintReportPageToPdf(again, 0, pdf, QDate(2026, 12, 31)), 2);
    const auto pages = pdfWords(pdf);
    ASSERT_EQ(pages.size(), 2u);
    const TlcSheetPageSetup& s = again.pageSetup;
    const double left = s.marginLeft / 10.0 * kPointsPerMm, right = (210 - s.marginRight / 10.0) * kPointsPerMm;
    const double headerTop = s.headerDistance / 10.0 * kPointsPerMm, bodyTop = s.marginTop / 10.0 * kPointsPerMm;
    const double bodyBottom = (297 - s.marginBottom / 10.0) * kPointsPerMm, footerBottom = (297 - s.footerDistance / 10.0) * kPointsPerMm;
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        const auto& words = pages[std::size_t(n - 1)];
        const PdfWord* name = wordOf(words, QStringLiteral("资产负债表"));
        const PdfWord* number = wordOf(words, QStringLiteral("第%1页").arg(n));
        const PdfWord* count = wordOf(words, QStringLiteral("共2页"));
        ASSERT_TRUE(name && number && count);
        for (const PdfWord* w : {name, number, count}) {
            EXPECT_GE(w->yMin, headerTop - 1);
            EXPECT_LE(w->yMax, bodyTop + 1) << "in the header band";
        }
        // Page 1 as designed, page 2 with left and right changed.
        const PdfWord* atLeft = n == 1 ? name : number;
        const PdfWord* atRight = n == 1 ? count : name;
        EXPECT_NEAR(atLeft->xMin, left, 2);
        EXPECT_NEAR(atRight->xMax, right, 2);
        const PdfWord* date = wordOf(words, QStringLiteral("2026-12-31"));
        ASSERT_TRUE(date);
        EXPECT_GE(date->yMin, bodyBottom - 1);
        EXPECT_NEAR(date->yMax, footerBottom, 3) << "the footer at the bottom of its band";
        EXPECT_TRUE(wordOf(words, QStringLiteral("编制单位：演示公司")));
    }
    // The cells start at the margins' corner.
    const PdfWord* first = wordOf(pages[0], QStringLiteral("第1行"));
    ASSERT_TRUE(first);
    EXPECT_NEAR(first->xMin, left, 3);
    EXPECT_GE(first->yMin, bodyTop);
    EXPECT_LE(first->yMin, bodyTop + 15);
    EXPECT_TRUE(wordOf(pages[1], QStringLiteral("第80行")));
}

// The scaling: a percentage grows or shrinks the sheet over more or fewer
// pages (down first, then across); fitted to pages wide and tall it
// shrinks to them and never grows.
TEST(ReportPrint, TheScalingDecidesThePages)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    test::TempDir dir;
    // 80 rows of 20 pixels, 6 columns of 85: one page wide, two tall at 100 %.
    struct Case {
        int mode, percent, wide, tall;
        int pages;
        int pageOfColumnF; // the paper page that shows the sixth column
    };
    const Case cases[] = {
        {0, 100, 1, 1, 2, 1}, {0, 50, 1, 1, 1, 1},  {0, 200, 1, 1, 8, 5}, // 3 columns and 23 rows a page: 4 down, then across
        {1, 100, 1, 1, 1, 1}, {1, 100, 1, 3, 2, 1},                       // fits already: not enlarged
        {1, 400, 2, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " " << c.percent << "% " << c.wide << "x" << c.tall);
        TlcSheetBook book;
        fillRows(book, 80, 6);
        book.sheet(0).setText(6, 0, QStringLiteral("列G"), false);
        book.sheet(0).setHeaderItem(0, 2, false, false, 85); // column C hidden: still 6 columns of room
        TfmPrintDesigner designer(book.pageSetup);
        designer.fitButton(c.mode == 1)->setChecked(true);
        EXPECT_EQ(designer.scaleBox()->isEnabled(), c.mode == 0);
        EXPECT_EQ(designer.pagesBox(true)->isEnabled(), c.mode == 1);
        designer.scaleBox()->setValue(c.percent);
        designer.pagesBox(false)->setValue(c.wide);
        designer.pagesBox(true)->setValue(c.tall);
        book.pageSetup = designer.result();
        const QString pdf = dir.file(QStringLiteral("scaled.pdf"));
        EXPECT_EQ(PrintReportPageToPdf(book, 0, pdf), c.pages);
        const auto pages = pdfWords(pdf);
        ASSERT_EQ(int(pages.size()), c.pages);
        EXPECT_TRUE(wordOf(pages[std::size_t(c.pageOfColumnF - 1)], QStringLiteral("列F")));
        EXPECT_FALSE(wordOf(pages[0], QStringLiteral("列C"))) << "a hidden column is not printed";
        EXPECT_TRUE(wordOf(pages.back(), QStringLiteral("第80行")) || c.pageOfColumnF > 1);
        const double right = (210 - book.pageSetup.marginRight / 10.0) * kPointsPerMm;
        for (const auto& page : pages)
            for (const PdfWord& w : page)
                EXPECT_LE(w.xMax, right + 1) << w.text.toStdString() << " within the right margin";
    }
}

// The page setup's centring places a narrow sheet in the middle of the
// printable area.
TEST(ReportPrint, CentringPlacesTheSheetInTheMiddle)
{
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    test::TempDir dir;
    TlcSheetBook book;
    fillRows(book, 1);
    book.pageSetup.centerHorizontally = true;
    book.pageSetup.centerVertically = true;
    const QString pdf = dir.file(QStringLiteral("centred.pdf"));
    ASSERT_EQ(PrintReportPageToPdf(book, 0, pdf), 1);
    const auto pages = pdfWords(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const PdfWord* cell = wordOf(pages[0], QStringLiteral("第1行"));
    ASSERT_TRUE(cell);
    const TlcSheetPageSetup& s = book.pageSetup;
    const double areaLeft = s.marginLeft / 10.0 * kPointsPerMm, areaWidth = (2100 - s.marginLeft - s.marginRight) / 10.0 * kPointsPerMm;
    const double cellWidth = 85 * 0.75; // screen pixels to points
    EXPECT_NEAR(cell->xMin, areaLeft + (areaWidth - cellWidth) / 2 + 1.5, 3);
    const double areaTop = s.marginTop / 10.0 * kPointsPerMm, areaHeight = (2970 - s.marginTop - s.marginBottom) / 10.0 * kPointsPerMm;
    EXPECT_NEAR((cell->yMin + cell->yMax) / 2, areaTop + areaHeight / 2, 8);
}

} // namespace
