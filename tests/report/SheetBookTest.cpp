#include "report/engine/workbook/SheetBook.h"

#include "common/error/UserError.h"

#include <gtest/gtest.h>

namespace ledra::report {
namespace {

QStringList captions(const TcxSpreadSheetBook& book)
{
    QStringList out;
    for (int i = 0; i < book.pageCount(); ++i)
        out << book.sheet(i).caption();
    return out;
}

TEST(SheetBookTest, DataPagesAreNumberedAddedUpTo256AndThePageZeroStays)
{
    TlcSheetBook book;
    EXPECT_EQ(captions(book), QStringList{QStringLiteral("格式页")});
    book.AddDataPage();
    book.AddDataPage();
    book.AddDataPage();
    EXPECT_EQ(captions(book), (QStringList{"格式页", "第1页", "第2页", "第3页"}));
    book.deleteSheet(0);
    book.deleteSheet(2);
    EXPECT_EQ(captions(book), (QStringList{"格式页", "第1页", "第3页"}));
    while (book.pageCount() < 256)
        book.AddDataPage();
    try {
        book.AddDataPage();
        FAIL() << "a 257th page was added";
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("数据页已到最大值，不能再插入数据页。"));
    }
    EXPECT_EQ(book.pageCount(), 256);
}

TEST(SheetBookTest, PageCountDeletionAndExchangeKeepTheActivePage)
{
    TcxSpreadSheetBook book;
    book.setPageCount(5);
    EXPECT_EQ(book.sheet(4).caption(), QStringLiteral("Sheet5"));
    book.setActivePage(3);
    book.setPageCount(3);
    EXPECT_EQ(book.activePage(), 0);
    book.setPageCount(5);
    EXPECT_EQ(captions(book), (QStringList{"Sheet1", "Sheet2", "Sheet3", "Sheet4", "Sheet5"}));
    book.setActivePage(4);
    book.deleteSheet(4); // the active last page: the page before it becomes active
    EXPECT_EQ(book.activePage(), 3);
    book.setPageCount(3);
    const TcxSSBookSheet* second = &book.sheet(1);
    book.deleteSheet(0); // the active first page: the next page takes its place
    EXPECT_EQ(book.activePage(), 0);
    EXPECT_EQ(&book.sheet(0), second);
    book.exchangeSheets(0, book.pageCount()); // out of range: nothing
    book.exchangeSheets(0, 1);
    EXPECT_EQ(book.activePage(), 1);
    EXPECT_EQ(book.rangeReference(0, {2, 4, 2, 4}, false), QStringLiteral("C5"));
    EXPECT_EQ(book.rangeReference(0, {0, 0, 1, 2}, false), QStringLiteral("A1:B3"));
    EXPECT_EQ(book.rangeReference(0, {0, 0, 1, 2}, true), QStringLiteral("A1 x B3"));
    EXPECT_EQ(TcxSpreadSheetBook::columnLetters(27), QStringLiteral("AB"));
}

TEST(SheetBookTest, DataPagesTypeTheirCellsAndRecalculationKeepsTypedValues)
{
    TlcSheetBook book;
    TcxSSBookSheet& f = book.sheet(0);
    f.setText(0, 0, QStringLiteral("收入"));
    f.cellObject(1, 0); // exists, empty
    book.SetFormula(2, 0, QStringLiteral("B1*2"));
    book.SetKey(3, 0, {}, 4);
    book.AddDataPage();
    TcxSSBookSheet& d = book.sheet(1);
    EXPECT_EQ(d.cell(0, 0)->kind, ckFixed);
    EXPECT_EQ(d.cell(1, 0)->kind, ckInput);
    EXPECT_EQ(d.cell(3, 0)->kind, ckKey);
    EXPECT_EQ(d.defaultKind(), ckInput); // a cell never written reads as input
    EXPECT_TRUE(book.isCellReadOnly(d, 0, 0));
    EXPECT_FALSE(book.isCellReadOnly(d, 1, 0));
    EXPECT_FALSE(book.isCellReadOnly(d, 9, 9));
    EXPECT_TRUE(book.isCellReadOnly(f, 2, 0));

    d.setText(1, 0, QStringLiteral("21"));
    d.setText(5, 5, QStringLiteral("typed"));
    book.SetKeyValue(1, 4, QStringLiteral("3"));
    f.setText(0, 0, QStringLiteral("收入合计")); // the design changes
    f.setText(5, 5, QStringLiteral("标题"));     // a typed value whose cell became fixed text is dropped
    book.CalcPage(1);
    EXPECT_EQ(d.cell(0, 0)->text, QStringLiteral("收入合计"));
    EXPECT_EQ(d.cell(1, 0)->text, QStringLiteral("21"));
    EXPECT_EQ(d.cell(1, 0)->kind, ckInput);
    EXPECT_EQ(d.cell(2, 0)->displayText, QStringLiteral("42"));
    EXPECT_EQ(d.cell(3, 0)->displayText, QStringLiteral("3 月"));
    EXPECT_EQ(d.cell(5, 5)->text, QStringLiteral("标题"));

    // Clearing a data-page range with a fixed cell clears nothing.
    d.clearCells({0, 0, 1, 0});
    EXPECT_TRUE(d.hasCell(1, 0));
    f.clearCells({0, 0, 1, 0});
    EXPECT_FALSE(f.hasCell(0, 0));
}

TEST(SheetBookTest, KeysAreKeptInTheKeyList)
{
    TlcSheetBook book;
    book.AddDataPage();
    book.AddDataPage();
    book.SetKey(1, 2, QStringLiteral("2006"), 3);
    EXPECT_TRUE(book.IsHasKey());
    EXPECT_EQ(book.GetKeyPosition(3), std::make_pair(1, 2));
    EXPECT_EQ(book.GetKeyPosition(4), std::make_pair(-1, -1));
    EXPECT_EQ(book.sheet(2).cell(1, 2)->displayText, QStringLiteral("2006 年"));
    EXPECT_EQ(book.sheet(0).cell(1, 2)->displayText, QStringLiteral(" 年"));
    book.SetKeyValue(0, 3, QStringLiteral("1999")); // page 0 takes no value
    EXPECT_EQ(book.GetKeyValue(0, 3), QString());
    book.SetKeyValue(2, 3, QStringLiteral("2007"));
    EXPECT_EQ(book.FindPageByKey(3, QStringLiteral("2007")), 2);
    EXPECT_EQ(book.FindPageByKey(3, QStringLiteral("2006")), 1);
    EXPECT_EQ(book.FindPageByKey(0, QStringLiteral("2006")), -1);
    book.SetKey(4, 4, {}, 6);
    EXPECT_EQ(book.GetKeyTypes(), (std::set<int>{3, 6}));
    // A key set on the cell of another key replaces it.
    book.SetKey(1, 2, {}, 1);
    EXPECT_EQ(book.GetKeyTypes(), (std::set<int>{1, 6}));
    EXPECT_EQ(book.sheet(1).cell(1, 2)->displayText, QStringLiteral("单位名称："));
    book.DeleteKey(6);
    const ReportCell* gone = book.sheet(1).cell(4, 4);
    EXPECT_EQ(gone->kind, ckInput);
    EXPECT_EQ(gone->keyCode, 7);
    EXPECT_EQ(book.sheet(0).cell(4, 4)->kind, ckNormal);
    EXPECT_EQ(book.GetKeyTypes(), std::set<int>{1});
    const QString captionsOfKeys[] = {"", "单位名称：x", "单位编号：x", "x 年", "x 月", "x 日", "x 季", ""};
    for (int t = 0; t <= 7; ++t)
        EXPECT_EQ(TlcCustomSheetBook::KeyCaption(t, QStringLiteral("x")), captionsOfKeys[t]);
}

TEST(SheetBookTest, PropertiesAndCellReferences)
{
    TlcSheetBook book;
    book.SetProperty(QStringLiteral("_FMTPASSWORD"), QStringLiteral("a"));
    book.SetProperty(QStringLiteral("_RPTPASSWORD"), QStringLiteral("b"));
    EXPECT_EQ(book.GetProperty(QStringLiteral("_fmtpassword")), QStringLiteral("a"));
    book.SetProperty(QStringLiteral("_FMTPASSWORD"), {});
    EXPECT_EQ(book.propertyList(), QStringList{QStringLiteral("_RPTPASSWORD=b")});
    book.SetProperty(QStringLiteral("_FMTPASSWORD"), QStringLiteral("c"));
    EXPECT_EQ(book.propertyList().last(), QStringLiteral("_FMTPASSWORD=c"));

    const std::tuple<const char*, int, int, bool> refs[] = {{"A1", 0, 0, true},    {"ab12", 27, 11, true}, {"Z9", 25, 8, true},
                                                            {"A0", 0, -1, false},  {"ABC1", -1, 0, false}, {"A1:B3", 0, -2, false},
                                                            {"12", -1, 11, false}, {"A", 0, -2, false},    {"", -1, -2, false}};
    for (const auto& [text, col, row, isRef] : refs) {
        EXPECT_EQ(TlcCustomSheetBook::CellRefCol(QString::fromLatin1(text)), col) << text;
        EXPECT_EQ(TlcCustomSheetBook::CellRefRow(QString::fromLatin1(text)), row) << text;
        EXPECT_EQ(TlcCustomSheetBook::IsCellRef(QString::fromLatin1(text)), isRef) << text;
    }

    book.AddDataPage();
    EXPECT_EQ(book.FindPageByCaption(QStringLiteral("第1页")), 1);
    EXPECT_EQ(book.FindPageByCaption(QStringLiteral("第9页")), -1);
    EXPECT_EQ(book.GetCellText(7, 0, 0), QString()); // a page outside the book

    book.SetProperty(QStringLiteral("_PAGESETUP"), QStringLiteral("1,2,3"));
    EXPECT_THROW(book.LoadPageSetup(), UserError);
}

// The page view: the printable area of the page setup in screen pixels on
// every page, and the columns and rows a page boundary falls in (only with
// the view and the grid on; hidden columns take no room).
TEST(SheetBookTest, ThePageViewMarksTheColumnsAndRowsWherePrintedPagesEnd)
{
    TlcSheetBook book;
    book.AddDataPage();
    EXPECT_FALSE(book.ShowPage());
    EXPECT_FALSE(book.sheet(0).pageBoundaryInColumn(9)) << "the view off";
    book.SetShowPage(true);
    EXPECT_TRUE(book.ShowPage());
    // A4, margins 19 and 25 mm: (2100 - 380) and (2970 - 500) tenths at 96/254, less the headers.
    for (int page : {0, 1}) {
        EXPECT_EQ(book.sheet(page).pageWidth, 650 - 40);
        EXPECT_EQ(book.sheet(page).pageHeight, 933 - 20);
        EXPECT_TRUE(book.sheet(page).showPage);
    }
    book.pageSetup.orientation = 1;
    book.SetShowPage(true);
    // Landscape turns the paper under the same margins: (2970 - 380) and (2100 - 500).
    EXPECT_EQ(book.sheet(0).pageWidth, 978 - 40);
    EXPECT_EQ(book.sheet(0).pageHeight, 604 - 20);

    TcxSSBookSheet& sheet = book.sheet(0);
    sheet.pageWidth = 816;
    sheet.pageHeight = 100;
    // Columns of 85: column 9 spans 765-850 and holds 816; rows of 20: rows 4, 9, 14 end at 100, 200, 300.
    struct Case {
        int index;
        bool column, boundary;
    };
    for (const Case& c : {Case{8, true, false}, Case{9, true, true}, Case{10, true, false}, Case{19, true, true}, Case{3, false, false},
                          Case{4, false, true}, Case{9, false, true}, Case{10, false, false}}) {
        SCOPED_TRACE(testing::Message() << (c.column ? "column " : "row ") << c.index);
        EXPECT_EQ(c.column ? sheet.pageBoundaryInColumn(c.index) : sheet.pageBoundaryInRow(c.index), c.boundary);
    }
    sheet.setHeaderItem(0, 2, false, false, 85); // column C hidden: column 10 now holds 816
    EXPECT_FALSE(sheet.pageBoundaryInColumn(9));
    EXPECT_TRUE(sheet.pageBoundaryInColumn(10));
    EXPECT_FALSE(sheet.pageBoundaryInColumn(2)) << "a hidden column holds none";
    sheet.showGrid = false;
    EXPECT_FALSE(sheet.pageBoundaryInColumn(10)) << "no boundary without the grid";
    sheet.showGrid = true;
    book.SetShowPage(false);
    EXPECT_FALSE(book.ShowPage());
    EXPECT_FALSE(book.sheet(1).showPage);
    EXPECT_FALSE(sheet.pageBoundaryInRow(4));
}

// A statement opened for a period gets the data page of that period: a new
// one with the year and month keys set, or the one that already holds them;
// a book without a month key gets none (its month formulas have no period).
TEST(SheetBookTest, ThePeriodPageHoldsTheYearAndMonthKeys)
{
    TlcSheetBook book;
    book.SetKey(0, 1, {}, kYearKey);
    book.SetKey(1, 1, {}, kMonthKey);
    EXPECT_EQ(book.PreparePeriodPage(2026, 11), 1);
    EXPECT_EQ(book.GetKeyValue(1, kYearKey), QStringLiteral("2026"));
    EXPECT_EQ(book.GetKeyValue(1, kMonthKey), QStringLiteral("11"));
    EXPECT_EQ(book.sheet(1).cell(1, 1)->displayText, QStringLiteral("11 月"));
    EXPECT_EQ(book.PreparePeriodPage(2026, 11), 1) << "the page of the period is taken again";
    EXPECT_EQ(book.PreparePeriodPage(2027, 11), 2) << "another year, another page";
    EXPECT_EQ(book.pageCount(), 3);

    TlcSheetBook noMonth;
    noMonth.SetKey(0, 1, {}, kYearKey);
    EXPECT_EQ(noMonth.PreparePeriodPage(2026, 11), 0);
    EXPECT_EQ(noMonth.pageCount(), 1);
}

// The window and the print write a number with its cell's built-in number
// format (money with the thousands separator and two places under format
// 4); the stored and shown texts stay as computed (exports and the clipboard
// read them).
TEST(SheetBookTest, NumbersAreShownWithTheirCellsNumberFormat)
{
    TlcSheetBook book;
    TcxSSBookSheet& s = book.sheet(0);
    struct Case {
        int format;
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {4, "1234567.8912", "1,234,567.89"},
        {4, "-13497", "-13,497.00"},
        {4, "0", "0.00"},
        {3, "1234.5", "1,235"},
        {2, "1234.5", "1234.50"},
        {1, "7.4", "7"},
        {10, "0.125", "12.50%"},
        {0, "1234.5678", "1234.5678"},
        {49, "1234.5", "1234.5"},
        {4, "合计", "合计"},
    };
    int row = 0;
    for (const Case& k : cases) {
        auto style = std::make_shared<CellStyle>();
        style->formatIndex = k.format;
        s.setText(0, row, QString::fromUtf8(k.text));
        s.cellObject(0, row).style = style;
        EXPECT_EQ(s.formattedText(0, row), QString::fromUtf8(k.shown)) << k.format << " " << k.text;
        EXPECT_EQ(s.shownText(0, row), QString::fromUtf8(k.text));
        ++row;
    }
    // A formula cell's computed result is formatted the same way.
    book.SetFormula(1, 0, QStringLiteral("2*3"));
    auto money = std::make_shared<CellStyle>(book.styleOf(*s.cell(1, 0)));
    money->formatIndex = 4;
    s.cellObject(1, 0).style = money;
    s.cellObject(1, 0).displayText = QStringLiteral("98765.4");
    EXPECT_EQ(s.formattedText(1, 0), QStringLiteral("98,765.40"));
    EXPECT_TRUE(s.showsNumber(1, 0));
    EXPECT_FALSE(s.showsNumber(0, 9));
}

} // namespace
} // namespace ledra::report
