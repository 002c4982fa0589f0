// Computed columns of the list grid: formulas, dates, two units, running
// balances and shares.
#include "GridFixture.h"

#include "controls/grid/model/GridFormulas.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::controls;
using ledra::test::GridFixture;

namespace {

// Evaluates one formula over a row given as kind -> text.
QString eval(QStringView expression, std::map<int, QString> row)
{
    // std::map's operator[] adds an empty text for a kind the row doesn't hold, so a formula that
    // reads an unlisted kind sees an empty cell. The views point into the by-value row, which
    // outlives the evaluate call.
    GridFormula f(expression);
    return f.evaluate([&row](int kind) { return QStringView(row[kind]); });
}

} // namespace

TEST(GridFormula, PrecedenceOperandsAndDivisionByZero)
{
    // 销售金额 401, 成本金额 391, 金额 385, 税额 386, 数量 311.
    const std::map<int, QString> row{{401, u"100"_qs}, {391, u"60"_qs}, {385, u"10"_qs}, {386, u"2"_qs}, {311, u"3"_qs}};
    struct Case {
        const char16_t* expression;
        const char16_t* result;
    };
    // The values are chosen so that a wrong grouping shows: 10+2*3 is 16 and not 36, 100-10-2 is
    // 88 where grouping from the right would give 92, and 100/10/2 is 5 where it would give 20.
    // 10/3 comes back with four decimals.
    const Case cases[] = {
        {u"销售金额-成本金额", u"40"},
        {u"金额+税额*数量", u"16"},
        {u"金额*数量+税额", u"32"},
        {u"销售金额-金额-税额", u"88"},
        {u"销售金额/金额/税额", u"5"},
        {u"金额/数量", u"3.3333"},
        {u"金额/成本金额*0", u"0"},
        {u"金额*0.5", u"5"},
        {u"金额*0", u"0"},      // "0" is read as a caption: kind 184, empty here
        {u"金额/不存在", u"0"}, // an unknown caption reads kind 184: division by zero gives 0
        {u"-金额", u"-10"},     // an empty first operand is a caption (kind 184, 0)
        {u" 金额 + 税额 ", u"12"},
        {u"金额+", u"10"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eval(QStringView(c.expression), row), QStringView(c.result)) << QString::fromUtf16(c.expression).toStdString();

    EXPECT_EQ(eval(u"金额*0", {{385, u"10"_qs}, {184, u"7"_qs}}), u"70") << "kind 184 holds unmapped fields";
    EXPECT_EQ(GridFormula(u"金额/不存在").unknownCaptions(), QStringList{u"不存在"_qs});
    // The text holds 151 ones, so a full sum would be 151. The result of 100 shows that the
    // operands after the hundredth are dropped, and truncated() is the only sign of it.
    QString many = QStringLiteral("1");
    for (int i = 0; i < 150; ++i)
        many += QStringLiteral("+1");
    const GridFormula capped(many);
    EXPECT_TRUE(capped.truncated());
    EXPECT_EQ(capped.evaluate([](int) { return QStringView(); }), u"100");
}

TEST(GridFormula, MixedUnitsAndDates)
{
    struct Case {
        double rate;
        double qty;
        const char16_t* text;
    };
    // 25 at 12 per box is 2 boxes and 1 left over; a negative quantity is split by its size and
    // gets one sign in front. Rates 1 and 0 give the plain number, so 0 never divides. Below 1 the
    // units swap places: 2.25 at 0.5 is 2 whole 个, and the remaining 0.25/0.5 is 0.5箱.
    const Case cases[] = {
        {12, 25, u"2箱1个"}, {12, -25, u"-2箱1个"}, {12, 24, u"2箱"},         {12, 5, u"5个"},
        {1, -25, u"-25"},    {0, 7.5, u"7.5"},      {0.5, 2.25, u"2个0.5箱"}, {1.2, 2.4, u"2箱"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MixedUnitText(u"个", u"箱", c.rate, c.qty), QStringView(c.text)) << c.rate << " " << c.qty;
    // 单位 6, 辅助单位 7, 数量 311, 单位关系 11.
    EXPECT_EQ(eval(u"MZW:单位;辅助单位;数量;单位关系", {{6, u"个"_qs}, {7, u"箱"_qs}, {311, u"-25"_qs}, {11, u"12"_qs}}), u"-2箱1个");

    auto date = [](QStringView expression, std::map<int, QString> row) {
        return GridDateFormula(expression).evaluate([&row](int kind) { return QStringView(row[kind]); });
    };
    // 生产日期 81, 有效期 8, 到期日期 82.
    EXPECT_EQ(date(u"生产日期+有效期", {{81, u"2004-01-30"_qs}, {8, u"5"_qs}}), u"2004-02-04");
    // 2004 is a leap year, so the day before 1 March is the 29th.
    EXPECT_EQ(date(u"到期日期-有效期", {{82, u"2004-03-01"_qs}, {8, u"1"_qs}}), u"2004-02-29");
    EXPECT_EQ(date(u"生产日期+有效期", {{81, u""_qs}, {8, u"5"_qs}}), u"");
    EXPECT_EQ(date(u"生产日期+有效期", {{81, u"2004-02-31"_qs}, {8, u"5"_qs}}), u"") << "a damaged date computes nothing";
    // A date formula without an operator gives the literal text "error", not the date and not an
    // empty text.
    EXPECT_EQ(date(u"生产日期", {{81, u"2004-01-30"_qs}}), u"error");
}

TEST(GeneralGrid, ComputedColumnsFillTheDataRows)
{
    GridFixture f;
    // Each line is a caption, a semicolon and a formula. The list has to be set before show(),
    // which fills the computed cells. The two share columns name only their base column.
    f.grid.FieldListCalc() = {u"利润额;销售金额-成本金额"_qs, u"到期日期;生产日期+有效期"_qs, u"应收超额;金额-销售金额"_qs,
                              u"销售比重;销售金额"_qs,        u"利润比重;成本金额"_qs,        u"没有分号"_qs};
    f.show({u"销售金额"_qs, u"成本金额"_qs, u"利润额"_qs, u"到期日期"_qs, u"应收超额"_qs, u"销售比重"_qs},
           {u"销售金额"_qs, u"成本金额"_qs, u"生产日期"_qs, u"有效期"_qs, u"金额"_qs},
           {{u"100"_qs, u"60"_qs, u"2004-01-30"_qs, u"5"_qs, u"150"_qs}, {u"300"_qs, u"-60"_qs, u""_qs, u"5"_qs, u"10"_qs}});
    EXPECT_EQ(f.grid.GetDataCell(393, 1), u"40");
    EXPECT_EQ(f.grid.GetDataCell(393, 2), u"360");
    EXPECT_EQ(f.grid.GetDataCell(82, 1), u"2004-02-04");
    EXPECT_EQ(f.grid.GetDataCell(82, 2), u"");
    EXPECT_EQ(f.grid.GetDataCell(394, 1), u"50");
    EXPECT_EQ(f.grid.GetDataCell(394, 2), u"") << "a result below 0.0001 is stored empty";
    // The share is the row's base value over the base total: 100/(100+300). Row 2 stores 300/400,
    // which its view cell shows as a percentage.
    EXPECT_EQ(f.grid.GetDataCell(156, 1), u"0.25");
    EXPECT_EQ(f.grid.ViewText(2, 5), u"75%");
    // The cost column sums to 60-60 = 0, so there is nothing to divide by. This column isn't among
    // the shown ones: computed values go to the data rows whether or not the view has a column for
    // them.
    EXPECT_EQ(f.grid.GetDataCell(157, 1), u"0.00") << "a base total of 0 or less gives 0.00";
}

TEST(GeneralGrid, RunningColumnsDownAndUp)
{
    GridFixture f;
    f.grid.FieldListCalc() = {u"金额1;金额@@"_qs};
    f.grid.SetRunningStart(418, 100);
    f.show({u"金额"_qs, u"金额1"_qs}, {u"金额"_qs}, {{u"10"_qs}, {u"20"_qs}});
    EXPECT_EQ(f.column(1), (QStringList{u"110"_qs, u"130"_qs}));
    EXPECT_DOUBLE_EQ(f.grid.GetRunningEnd(418), 130);

    // Going up, the start value belongs to the last row: row 2 shows 130, row 1 shows 130-20 =
    // 110, and 110-10 = 100 is left as the end value. The column therefore reads the same as in
    // the downward run.
    f.grid.FieldListCalc() = {u"金额1;金额@@up"_qs};
    f.grid.SetRunningStart(418, 130);
    f.grid.ApplyCalcColumns();
    f.grid.RenderView();
    EXPECT_EQ(f.column(1), (QStringList{u"110"_qs, u"130"_qs}));
    EXPECT_DOUBLE_EQ(f.grid.GetRunningEnd(418), 100);

    // The grid keeps the numbers it read from the cells: a changed cell is read anew.
    f.grid.SetDataCell(385, 2, u"25"_qs);
    f.grid.FieldListCalc() = {u"金额1;金额@@"_qs};
    f.grid.SetRunningStart(418, 100);
    f.grid.ApplyCalcColumns();
    f.grid.RenderView();
    EXPECT_EQ(f.column(1), (QStringList{u"110"_qs, u"135"_qs}));
}

TEST(GeneralGrid, RunningColumnsPassOverRedRowsWhileTheyAreHidden)
{
    GridFixture f;
    f.grid.SetDisplayRedWordUse(true);
    f.grid.FieldListCalc() = {u"金额1;金额@@"_qs};
    f.show({u"金额"_qs, u"金额1"_qs, u"红冲"_qs}, {u"金额"_qs, u"红冲"_qs, u"红冲旧行"_qs},
           {{u"10"_qs, u""_qs, u""_qs}, {u"5"_qs, u"T"_qs, u""_qs}, {u"20"_qs, u""_qs, u"T"_qs}, {u"1"_qs, u""_qs, u""_qs}});
    // Row 2 is red: it stays in the view but gets no balance and adds nothing. Row 3 is left out
    // of the view yet still counts, so row 4 holds 10+20+1 = 31.
    EXPECT_EQ(f.grid.GetDataCell(418, 2), u"");
    EXPECT_EQ(f.grid.GetDataCell(418, 4), u"31");
    EXPECT_EQ(f.links(), (QStringList{u"1"_qs, u"2"_qs, u"4"_qs})) << "old rows of a red cancellation are left out";

    // The setter alone brings the balances and the view up to date; no ApplyCalcColumns or
    // RenderView follows. The red row now counts, which makes 10+5 = 15 in row 2 and 36 in row 4.
    f.grid.SetDisplayRedWord(true);
    EXPECT_EQ(f.grid.GetDataCell(418, 2), u"15");
    EXPECT_EQ(f.grid.GetDataCell(418, 4), u"36");
    EXPECT_EQ(f.grid.RowCount(), 5);
}
