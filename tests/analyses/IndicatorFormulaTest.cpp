// The financial indicators' formula language: every operator, its binding
// and order, the four-decimal rounding of each operation, the sign of a
// number, the references to report items and lines, the zero-denominator
// mark, each error text of a formula that is none; and a current ratio
// computed from the balances of two accounts of the demonstration set on a
// real server, both engines.
#include "AnalysesFixture.h"

#include "modules/analyses/IndicatorFormula.h"

#include <cmath>
#include <map>

using namespace ledra;
using namespace ledra::test;
using analyses::IndicatorFormula;
using analyses::kZeroDenominator;

namespace {

// Items 1..4 and lines 1..4 of the cases.
const std::map<int, double> kItems{{1, 5}, {2, 8}, {3, 0.0005}, {4, 2.5}};
const std::map<int, double> kLines{{1, 10}, {2, 20}, {3, 8}, {4, 5}};

double lookUp(const std::map<int, double>& values, int n)
{
    const auto it = values.find(n);
    return it == values.end() ? 0 : it->second;
}

double valueOf(const QString& text)
{
    QString error;
    const IndicatorFormula f = IndicatorFormula::parse(text, &error);
    EXPECT_TRUE(f.isValid()) << text.toStdString() << ": " << error.toStdString();
    EXPECT_TRUE(error.isEmpty()) << text.toStdString();
    return f.evaluate([](int n) { return lookUp(kItems, n); }, [](int n) { return lookUp(kLines, n); });
}

} // namespace

TEST(IndicatorFormula, OperatorsBindAndRoundAsTheLanguageSays)
{
    const struct {
        const char16_t* formula;
        double value;
    } cases[] = {
        {u"1/3*3", 0.9999},               // every operation rounded to four decimals
        {u"D001#D002", -3},               // "#" subtracts
        {u"(D001#D002)*2", -6},           // a negative intermediate value keeps its sign
        {u"2+3*4", 14},                   // "*" before "+"
        {u"2*3+4*5", 26},                 //
        {u"20#6/3", 18},                  // "/" before "#"
        {u"10#4#3", 3},                   // left to right within a level
        {u"100/10/5", 2},                 //
        {u"8/4*2", 4},                    //
        {u"((D001+D002)*2)", 26},         // the inner parentheses first
        {u"(C001+C002)/(C003#C004)", 10}, // both parenthesised parts before the division
        {u"5#-3", 8},                     // "-" is a number's sign
        {u"-2*-3", 6},                    //
        {u" D001 +  1 ", 6},              // blanks around operands
        {u"D001x+D0045", 7.5},            // what follows the fourth character is ignored,
        {u"D001-D002", 5},                // a "-" there too
        {u".5*4", 2},                     // a number without its integer part
        {u"1/0.001", 1000},               // a denominator of 0.001 is no zero
        {u"1.23456*1", 1.2346},           // rounded half up
        {u"0.00004+0", 0},                //
        {u"1.23456", 1.23456},            // a lone operand is not rounded
        {u"D009+C009", 0},                // unknown items and lines count as 0
        {u"D001/D003", kZeroDenominator}, // a denominator below 0.001
        {u"(D001/D003)*100", kZeroDenominator},
        {u"D002+(1/(D001#5))", kZeroDenominator},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(valueOf(QString::fromUtf16(c.formula)), c.value) << QString::fromUtf16(c.formula).toStdString();
}

TEST(IndicatorFormula, NamesItsItemsAndLines)
{
    const IndicatorFormula f = IndicatorFormula::parse(QStringLiteral("(D012+C003)/D004#C001"));
    ASSERT_TRUE(f.isValid());
    EXPECT_EQ(f.items(), (QList<int>{12, 4}));
    EXPECT_EQ(f.lines(), (QList<int>{3, 1}));
    EXPECT_EQ(IndicatorFormula::parse(QStringLiteral("1+")).items(), QList<int>());
}

TEST(IndicatorFormula, ABadFormulaIsRefusedWithItsText)
{
    const struct {
        const char16_t* formula;
        const char16_t* error;
    } cases[] = {
        {u"", u"公式为空。"},
        {u"   ", u"公式为空。"},
        {u"D001+", u"公式第5个字符的运算符“+”后缺少运算数。"},
        {u"D001*#D002", u"公式第5个字符的运算符“*”后缺少运算数。"},
        {u"+D001", u"公式第1个字符的运算符“+”前缺少运算数。"},
        {u"(D001+D002", u"公式的括号不配对：第1个字符的“(”没有对应的“)”。"},
        {u"D001+D002)", u"公式的括号不配对：第10个字符的“)”没有对应的“(”。"},
        {u")D001", u"公式的括号不配对：第1个字符的“)”没有对应的“(”。"},
        {u"D001*()", u"公式第6个字符的括号中没有内容。"},
        {u"(D001)(D002)", u"公式第7个字符前缺少运算符。"},
        {u"2(D001)", u"公式第2个字符前缺少运算符。"},
        {u"(2 3)", u"公式第2个字符的“2 3”不是报表项目（D加三位数字）、报表行（C加三位数字）或数字。"},
        {u"5 -3", u"公式第1个字符的“5 -3”不是报表项目（D加三位数字）、报表行（C加三位数字）或数字（减号写作“#”）。"},
        {u"1+ 5-3", u"公式第4个字符的“5-3”不是报表项目（D加三位数字）、报表行（C加三位数字）或数字（减号写作“#”）。"},
        {u"D01+1", u"公式第1个字符的“D01”不是报表项目（D加三位数字）、报表行（C加三位数字）或数字。"},
        {u"d001", u"公式第1个字符的“d001”不是报表项目（D加三位数字）、报表行（C加三位数字）或数字。"},
        {u"1.2.3", u"公式第1个字符的“1.2.3”不是报表项目（D加三位数字）、报表行（C加三位数字）或数字。"},
        {u"--3", u"公式第1个字符的“--3”不是报表项目（D加三位数字）、报表行（C加三位数字）或数字。"},
    };
    for (const auto& c : cases) {
        QString error;
        const IndicatorFormula f = IndicatorFormula::parse(QString::fromUtf16(c.formula), &error);
        EXPECT_FALSE(f.isValid()) << QString::fromUtf16(c.formula).toStdString();
        EXPECT_EQ(error, QString::fromUtf16(c.error)) << QString::fromUtf16(c.formula).toStdString();
        EXPECT_EQ(f.evaluate({}, {}), 0);
    }
}

// 20,000 "(" ran the parser's recursion out of stack, and a chain of
// 100,000 operations the evaluation's: both are refused in words, while
// the deepest and longest formulas allowed still compute.
TEST(IndicatorFormula, AFormulaTooDeepOrTooLongIsRefusedNotOverflowingTheStack)
{
    const auto nested = [](int depth) { return QString(depth, u'(') + u'1' + QString(depth, u')'); };
    const auto chain = [](int operations) {
        QString text = QStringLiteral("1");
        for (int i = 0; i < operations; ++i)
            text += QStringLiteral("+1");
        return text;
    };
    const struct {
        QString formula;
        QString error;
    } refused[] = {
        {nested(20000), QStringLiteral("公式第101个字符的括号嵌套超过100层。")},
        {QString(20000, u'('), QStringLiteral("公式第101个字符的括号嵌套超过100层。")},
        {nested(101), QStringLiteral("公式第101个字符的括号嵌套超过100层。")},
        {chain(100000), QStringLiteral("公式的运算超过2000个。")},
    };
    for (const auto& c : refused) {
        QString error;
        EXPECT_FALSE(IndicatorFormula::parse(c.formula, &error).isValid()) << c.formula.left(20).toStdString();
        EXPECT_EQ(error, c.error) << c.formula.left(20).toStdString();
    }
    EXPECT_EQ(valueOf(nested(100)), 1);
    EXPECT_EQ(valueOf(chain(2000)), 2001);
}

TEST(IndicatorFormula, ValuesShowAsTheGridsShowThem)
{
    EXPECT_EQ(analyses::indicatorText(kZeroDenominator, false), QStringLiteral("+∞"));
    EXPECT_EQ(analyses::indicatorText(kZeroDenominator, true), QStringLiteral("+∞"));
    EXPECT_EQ(analyses::indicatorText(0.12345, true), QStringLiteral("12.345%"));
    EXPECT_EQ(analyses::indicatorText(1.23456, false), QStringLiteral("1.2346"));
    EXPECT_EQ(analyses::indicatorText(-3, false), QStringLiteral("-3"));
}

class IndicatorFormulaTest : public AnalysesTest {};

// The current ratio of the demonstration set as a formula over two items:
// item 1 the closing balance of cash (1001), item 2 that of wages payable
// (2211, a credit balance), both from the balance table of the period.
TEST_P(IndicatorFormulaTest, ACurrentRatioFromTwoAccounts)
{
    analyses::AccountBalance table(dm());
    ASSERT_TRUE(table.run(wholeChart())) << messages.all().toStdString();
    double cash = 0, wages = 0;
    for (const analyses::BalanceRow& r : table.rows()) {
        if (r.code == u"1001")
            cash = double(r.close) / 10000;
        else if (r.code == u"2211")
            wages = -double(r.close) / 10000; // a liability: its credit balance
    }
    ASSERT_GT(cash, 0);
    ASSERT_GT(wages, 0) << "Cr 800.00 and Dr 300.00 in the period";
    const IndicatorFormula ratio = IndicatorFormula::parse(QStringLiteral("D001/D002"));
    ASSERT_TRUE(ratio.isValid());
    const auto items = [&](int n) { return n == 1 ? cash : n == 2 ? wages : 0.0; };
    EXPECT_DOUBLE_EQ(ratio.evaluate(items, {}), std::round(cash / wages * 10000) / 10000);
    // As a percentage line, and with the liability gone.
    const IndicatorFormula percent = IndicatorFormula::parse(QStringLiteral("(D001/D002)*100"));
    EXPECT_EQ(analyses::indicatorText(percent.evaluate(items, {}) / 100, true),
              analyses::indicatorText(std::round(std::round(cash / wages * 10000) / 10000 * 100 * 10000) / 10000, false) + u'%');
    EXPECT_EQ(ratio.evaluate([&](int n) { return n == 1 ? cash : 0.0; }, {}), kZeroDenominator);
}

INSTANTIATE_TEST_SUITE_P(Engines, IndicatorFormulaTest, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
