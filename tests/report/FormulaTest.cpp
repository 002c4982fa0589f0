/*
 * Computes formulas in a small workbook and compares the text the cell then shows, so results and
 * error messages are checked along the same path. The formula goes into one cell of the format
 * page, data pages are added until the wanted one exists, and that page is calculated and read
 * back. Page contents stay between the cases of one test, while the formula cell is overwritten.
 * The last two tests use the analyzer without a workbook and the number text helpers directly.
 */
#include "report/engine/formula/FormulaAnalyzer.h"
#include "report/engine/formula/FormulaError.h"
#include "report/engine/formula/NumberText.h"
#include "report/engine/workbook/SheetBook.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace ledra::report {
namespace {

// Messages shared by several cases. Which one appears tells how far a formula got: kLex means it
// could not even be cut into tokens.
const QString kSyntax = QStringLiteral("语法错误，不支持当前的语法！");
const QString kGoto = QStringLiteral("不支持当前语法！");
const QString kPop = QStringLiteral("弹出栈的内容与数组不匹配！");
const QString kSymbol = QStringLiteral("此符号不能用于当前公式中！");
const QString kLex = QStringLiteral("词法分析错误，请检查公式是否有软件不支持的符号或格式！");
const QString kCycle = QStringLiteral("公式产生循环调用错误！");
const QString kArgs = QStringLiteral("传入的函数参数个数不对！");

// Both members are views that own nothing. They may point at string literals or at the constants
// above, which outlive the case lists; a temporary QString would leave them dangling.
struct FormulaCase {
    QStringView formula;
    QStringView shown; // the computed text, or the message the cell shows
};

// A workbook whose format page holds A1 1, B1 2, A2 abc (B2 empty) and a
// formula cell J10; the formula is computed on data page 1.
class FormulaFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        put(0, 0, QStringLiteral("1"));
        put(1, 0, QStringLiteral("2"));
        put(0, 1, QStringLiteral("abc"));
        // The date functions take their values from here: DAY() shows 05, MONTH() 11 and SEASON()
        // 4.
        book.loginDate = QDate(2026, 11, 5);
    }
    void put(int col, int row, const QString& text) { book.sheet(0).setText(col, row, text); }
    QString compute(const QString& formula, int page = 1)
    {
        // Columns and rows count from 0, so 9, 9 is J10. The formula must be set before the page
        // is calculated, and the result is read from the data page, not from the format page.
        book.SetFormula(9, 9, formula);
        while (book.pageCount() <= page)
            book.AddDataPage();
        book.CalcPage(page);
        return book.sheet(page).cell(9, 9)->displayText;
    }
    void expectAll(const std::vector<FormulaCase>& cases)
    {
        for (const FormulaCase& c : cases)
            EXPECT_EQ(compute(c.formula.toString()), c.shown.toString()) << c.formula.toString().toStdString();
    }

    TlcSheetBook book;
};

TEST_F(FormulaFixture, ArithmeticIsFixedPointWithPrecedence)
{
    expectAll({
        {u"1+2*3", u"7"},          {u"10-4-3", u"3"},         {u"2-3-4", u"-5"}, {u"8/2/2", u"2"},
        {u"2+3*4-6/3", u"12"},     {u"2*3*4", u"24"},         {u"7/2", u"3.5"},  {u"1/3", u"0.3333"},
        {u"2/3", u"0.6667"},       {u"-2+5", u"3"},           {u"1-2", u"-1"},   {u"1.50", u"1.50"}, // a number alone keeps its text
        {u"1.50+0", u"1.5"},       {u"0.00025*1", u"0.0002"},                                        // four decimals, half to even
        {u"0.00035*1", u"0.0004"}, {u"0.1+0.2", u"0.3"},                                             // exact, no binary drift
        {u"(1+2", u"3"},                                                                             // a bracket never closed is accepted
        {u"(1+2)*3", u"9"},        {u"A1*B1-A2", u"2"},                                              // a text that is no number counts 0
        {u"B2+1", u"1"},           {u"'abc'", u"'abc'"},
    });
}

TEST_F(FormulaFixture, SyntaxErrorsShowTheirMessageInTheCell)
{
    // The same sign can fail at two stages: 1%2 is refused while tokens are cut, but (%1) passes
    // there and is refused later as a symbol. ROUND(1+ABS(-2),0) is a syntax error, yet with *1
    // after the inner call it computes to 3 in the next test.
    expectAll({
        {u"2/0", u"除数不能为0！"},
        {u"1)", kPop},
        {u"(ROUND(1.25,1))", kSyntax},
        {u"(ROUND(1.25,1)+1)", kGoto},
        {u"'a'*2", kSyntax},
        {u"A1>3", kGoto},
        {u"ROUND(ABS(-2),0)", kSyntax},
        {u"ROUND(1+ABS(-2),0)", kSyntax},
        {u"foo+1", kSymbol},
        {u"IF(1)", kSymbol},
        {u"1%2", kLex},
        {u"(%1)", kSymbol},
        {u"$A$1", kLex},
        {u"1+", kSyntax},
        {u"A1:B2", kSymbol}, // a range is no cell reference in a formula
    });
    EXPECT_TRUE(compute(QStringLiteral("'a'+'b'")).contains(QStringLiteral("不是有效的数值")));
}

TEST_F(FormulaFixture, PageArithmeticAndConditionFunctions)
{
    // PTOTAL over A1:B2 adds 1 + 2 + 0 = 3, as abc counts 0. PAVG divides by the cells that are
    // not empty, so abc is in the divisor and B2 is not: 3/3 = 1. PCOUNT takes empty cells too:
    // three columns by two rows give 6.
    expectAll({
        {u"PTOTAL('A1:B2')", u"3"},
        {u"PAVG('A1:B2')", u"1"},
        {u"PTOTAL('B1')", u"2"},
        {u"PTOTAL(B1)", u"1"}, // no quoted range: the sum of A1
        {u"PTOTAL('A1:A1@第9页')", u"传入的Sheet名称非法!"},
        {u"PTOTAL('A1:ZZ')", u"传入的单元格名称非法!"},
        {u"PTOTAL('B2:A1')", u"0"},
        {u"PCOUNT('A1:C2')", u"6"},
        {u"PMIN('A1:B2')", u"0"},
        {u"PMAX('A1:B2')", u"2"},
        {u"PAVG('C1:C3')", u"浮点数除以零：区域内没有非空单元格！"},
        {u"ROUND(2.5,0)", u"3"},
        {u"ROUND(-2.5,0)", u"-2"},
        {u"ROUND(1234,-2)", kSyntax}, // a minus after a comma is no sign
        {u"ROUND(2.345,2)", u"2.35"},
        {u"ROUND(1)", kArgs},
        {u"SQR(3)", u"9"},
        {u"INT(-2.7)", u"-2"},
        {u"ABS(-2.5)", u"2.5"},
        {u"ABS(1,2)", u"0"},
        {u"ROUND(1+ABS(-2)*1,0)", u"3"},
        {u"IFF(A1>0,'yes','no')", u"'yes'"},
        {u"IFF(A1>=B1,1,2)", u"2"},
        {u"IFF(A1<>1,'a','b')", u"'b'"},
        {u"IFF(A1<=1,B1,0)", u"2"}, // a result piece that names a cell gives its value
        {u"IFF(A1=1,1,0)", u"1"},
        {u"IFF(A1<1,1,0)", u"0"},
        {u"IFF(1>0,1)", kArgs},
        {u"DAY()", u"05"},
        {u"MONTH()", u"11"},
        {u"YEAR()", u"2026"},
        {u"SEASON()", u"4"},
        {u"MRECNO()", u"1"},
        {u"fs('1001','m','D')", u"函数FS要读取总账数据，请从客户端登录后再计算！"},
    });
    EXPECT_FALSE(compute(QStringLiteral("IFF(A1,1,2)")).isEmpty());
}

TEST_F(FormulaFixture, AllPageFunctionsVisitEveryDataPage)
{
    // A5 is empty on the format page, so it is an input cell of each data page.
    for (int p = 1; p <= 3; ++p)
        book.AddDataPage();
    // TOTAL gives 1 + 7 - 4 = 4. AVG gives 4/3 with 15 significant digits, not the four decimals
    // of formula arithmetic. COUNT takes six cells on three pages, 18.
    book.sheet(1).setText(0, 4, QStringLiteral("1"));
    book.sheet(2).setText(0, 4, QStringLiteral("7"));
    book.sheet(3).setText(0, 4, QStringLiteral("-4"));
    expectAll({
        {u"TOTAL('A5')", u"4"},
        {u"AVG('A5')", u"1.33333333333333"},
        {u"MAX('A5')", u"7"},
        {u"MIN('A5')", u"-4"},
        {u"COUNT('A1:C2')", u"18"},
        {u"MNUMBER()", u"3"},
        {u"PTOTAL('A5:A5@第2页')", u"7"},
    });
    EXPECT_EQ(compute(QStringLiteral("MRECNO()"), 3), QStringLiteral("3"));

    // No data page is added, so there is nothing to sum and TOTAL gives 0. The analyzer gets the
    // book by pointer, so the book is declared first and outlives it.
    TlcSheetBook formatOnly;
    TYFAnalyzer analyzer(&formatOnly);
    EXPECT_EQ(analyzer.EvaluateFunction(QStringLiteral("TOTAL('A1:A2')")), QStringLiteral("0"));
    // EvaluateFunction takes the call text directly, so the -2 that a formula refuses after a
    // comma reaches ROUND here and rounds to hundreds.
    EXPECT_EQ(analyzer.EvaluateFunction(QStringLiteral("ROUND(1234,-2)")), QStringLiteral("1200"));
}

TEST_F(FormulaFixture, ReferencedFormulasAreComputedOnDemandAndCyclesReported)
{
    book.SetFormula(0, 3, QStringLiteral("B4*2")); // A4 needs B4, computed later in the walk
    book.SetFormula(1, 3, QStringLiteral("3+1"));
    book.SetFormula(0, 4, QStringLiteral("B5+1")); // A5 and B5 need each other
    book.SetFormula(1, 4, QStringLiteral("A5+1"));
    book.SetFormula(2, 5, QStringLiteral("C6+1")); // C6 needs itself
    book.SetFormula(3, 5, QStringLiteral("1+"));   // a syntax error does not stop the others
    book.SetFormula(4, 5, QStringLiteral("A4+1"));
    book.AddDataPage();
    // A4 takes 4 from B4 and shows 4*2 = 8, and E6 then shows 8 + 1 = 9. The four errors are A5,
    // B5, C6 and D6: both members of a cycle are reported, not just one of them.
    const std::vector<CalcError> errors = book.CalcPage(1);
    const TcxSSBookSheet& page = book.sheet(1);
    EXPECT_EQ(page.cell(0, 3)->displayText, QStringLiteral("8"));
    EXPECT_EQ(page.cell(1, 3)->displayText, QStringLiteral("4"));
    EXPECT_EQ(page.cell(0, 4)->displayText, kCycle);
    EXPECT_EQ(page.cell(1, 4)->displayText, kCycle);
    EXPECT_EQ(page.cell(2, 5)->displayText, kCycle);
    EXPECT_EQ(page.cell(3, 5)->displayText, kSyntax);
    EXPECT_EQ(page.cell(4, 5)->displayText, QStringLiteral("9"));
    EXPECT_EQ(errors.size(), 4u);
    // The failing cells are marked with a red fill; the format page keeps its caption.
    EXPECT_EQ(book.styleOf(*page.cell(2, 5)).brushBg, 2);
    EXPECT_EQ(book.sheet(0).cell(0, 3)->displayText, QStringLiteral("公式单元"));
}

TEST_F(FormulaFixture, FileValueReadsAPageOfAnotherReportByItsMonthKey)
{
    test::TempDir dir;
    const QString other = dir.file(QStringLiteral("a.exl"));
    {
        TlcSheetBook source;
        source.SetKey(0, 0, {}, 4);
        source.AddDataPage();
        source.AddDataPage();
        // Page 1 has the key value 2 and page 2 the value 3. Looking up 3 therefore gives 30 from
        // page 2, while going by page index 1 gives 20.
        source.SetKeyValue(1, 4, QStringLiteral("2"));
        source.SetKeyValue(2, 4, QStringLiteral("3"));
        source.sheet(1).setText(1, 2, QStringLiteral("20"));
        source.sheet(2).setText(1, 2, QStringLiteral("30"));
        source.SaveToFile(other);
    }
    // The key cell sits elsewhere than in the saved report; pages are matched by key code 4 and
    // its value, not by the cell's position.
    book.SetKey(5, 0, {}, 4);
    book.AddDataPage();
    book.SetKeyValue(1, 4, QStringLiteral("3"));
    EXPECT_EQ(compute(QStringLiteral("FILEVALUE('%1','B3','m')").arg(other)), QStringLiteral("30"));
    EXPECT_EQ(compute(QStringLiteral("FILEVALUE('%1','B3','')").arg(other)), QStringLiteral("20")); // the active page's index
    EXPECT_EQ(compute(QStringLiteral("FILEVALUE('%1','C9','m')").arg(other)), QStringLiteral("0"));
    EXPECT_EQ(compute(QStringLiteral("FILEVALUE('%1','B3')").arg(other)), QStringLiteral("传入的函数参数个数不正确！"));
    EXPECT_TRUE(compute(QStringLiteral("FILEVALUE('%1','B3','m')").arg(dir.file(QStringLiteral("none.exl"))))
                    .startsWith(QStringLiteral("错误的文件名")));
}

TEST(FormulaAnalyzerTest, ChecksWithoutAWorkbook)
{
    // Check needs no book: FS passes here although computing it calls for ledger data, and A3
    // needs no cell behind it.
    TYFAnalyzer analyzer;
    analyzer.SetFormula(QStringLiteral("FS('1001','m','D','','','','','',1)-A3*2"));
    EXPECT_TRUE(analyzer.Check());
    analyzer.SetFormula(QStringLiteral("A1>3"));
    // A refused formula is reported by an exception, not by a false result.
    try {
        analyzer.Check();
        FAIL() << "a comparison at the top level is refused";
    } catch (const FormulaError& e) {
        EXPECT_EQ(e.message(), kGoto);
    }
}

TEST(MoneyTextTest, ParsesAndFormatsFourDecimals)
{
    // A fifth decimal of exactly 5 goes to the even neighbour: 1.23445 gives 1.2344 and -1.23455
    // gives -1.2346. A zero shows no sign.
    const std::pair<const char*, const char*> cases[] =
        {{"0", "0"},      {"-0", "0"},         {"12.5", "12.5"}, {"1.23456", "1.2346"}, {"1.23445", "1.2344"}, {"-1.23455", "-1.2346"},
         {"1E3", "1000"}, {"1.5e-2", "0.015"}, {" 7 ", "7"},     {".5", "0.5"},         {"5.", "5"},           {"0.00004", "0"}};
    for (const auto& [text, shown] : cases) {
        const auto v = parseMoney(QString::fromLatin1(text));
        ASSERT_TRUE(v) << text;
        EXPECT_EQ(formatMoney(*v), QString::fromLatin1(shown)) << text;
    }
    // A number that is too large is refused like malformed text, not clipped.
    for (const char* bad : {"", "abc", "1.2.3", "--1", "1e", "99999999999999999999"})
        EXPECT_FALSE(parseMoney(QString::fromLatin1(bad))) << bad;
    // These floats keep up to 15 significant digits and switch to an exponent for very large and
    // very small values.
    EXPECT_EQ(generalFloatText(1e15), QStringLiteral("1E15"));
    EXPECT_EQ(generalFloatText(0.00001), QStringLiteral("1E-5"));
    EXPECT_EQ(generalFloatText(1.0 / 3), QStringLiteral("0.333333333333333"));
}

} // namespace
} // namespace ledra::report
