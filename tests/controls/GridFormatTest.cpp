// Display texts of stored values by kind.
#include "GridFixture.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::controls;
using ledra::test::GridFixture;

TEST(FormatCell, ByValueType)
{
    GridFixture f;
    f.grid.FieldListAll() = {u"金额"_qs, u"利率;INTERESTRATE"_qs};
    f.grid.ApplyFieldList();
    // Four separate settings apply by kind: 385 rounds to the total digits, 311 to the quantity
    // digits, 361 to the price digits and 362 to the tax price digits.
    f.grid.SetTotalDigits(2);
    f.grid.SetQtyDigits(3);
    f.grid.SetPriceDigits(2);
    f.grid.SetTaxPriceDigits(4);
    struct Case {
        const char16_t* stored;
        int kind;
        const char16_t* shown;
    };
    // Rounding only shortens: 12.5 isn't padded to 12.50, and a zero amount shows as blank.
    // Percent kinds multiply by 100 and keep their decimals. A boolean is true for T, True or a
    // leading integer of exactly 1, so a stored "2" is blank here. Kind 441 cuts 42.9 down to 42,
    // an impossible date is shown as stored, and kinds 394 and 395 blank negative or tiny values.
    const Case cases[] = {
        {u"12.5", 385, u"12.5"},
        {u"12.50", 385, u"12.5"},
        {u"0", 385, u""},
        {u"", 385, u""},
        {u"12.3456", 385, u"12.35"},
        {u"-3", 385, u"-3"},
        {u"1.23456", 311, u"1.235"},
        {u"2.5", 11, u"2.5"},
        {u"0.95", 187, u"0.95"},
        {u"17abc", 188, u"17abc"},
        {u"3.14159", 361, u"3.14"},
        {u"3.14159", 362, u"3.1416"},
        {u"0.25", 156, u"25%"},
        {u"0.123456", 157, u"12.3456%"},
        {u"T", 158, u"√"},
        {u"True", 159, u"√"},
        {u"1", 160, u"√"},
        {u"1abc", 160, u"√"},
        {u"2", 161, u""},
        {u"F", 162, u""},
        {u"42.9", 441, u"42"},
        {u"2004/01/05", 83, u"2004-01-05"},
        {u"", 83, u""},
        {u"2004-02-30", 83, u"2004-02-30"},
        {u"-5", 394, u""},
        {u"0.00005", 395, u""},
        {u"8", 394, u"8"},
        {u" 甲 ", 2, u" 甲 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(f.grid.FormatCell(QStringView(c.stored), c.kind), QStringView(c.shown))
            << c.kind << " " << QString::fromUtf16(c.stored).toStdString();
}

TEST(FormatCell, NoRoundingWithoutDigits)
{
    GridFixture f;
    EXPECT_EQ(f.grid.FormatCell(u"0.333333333333333", 385), u"0.333333333333333");
    EXPECT_EQ(f.grid.FormatCell(u"1234567.25", 385), u"1234567.25");
}

TEST(FormatCell, MaskedKindsAndCodeEventsAndInterestRate)
{
    GridFixture f;
    f.grid.FieldListAll() = {u"金额;INTERESTRATE"_qs, u"单据类型"_qs};
    f.grid.ApplyFieldList();
    EXPECT_EQ(f.grid.FormatCell(u"0.05", 385), u"5%");
    // The displayed rate is the stored value times the factor, so 0.05*1000 gives 50%. The earlier
    // 5% comes from a factor of 100. The change counts from the next call, without applying the
    // field list again.
    f.grid.Columns().FindByKind(385)->RateFactor = 1000;
    EXPECT_EQ(f.grid.FormatCell(u"0.05", 385), u"50%");

    f.grid.OnFieldNoForText = [](int kind, QString& v) {
        if (kind == 98 && v == u"11")
            v = QStringLiteral("销售单");
    };
    f.grid.OnFieldNoForTextBase = [](int, QString& v) { v = QStringLiteral("[") + v + QStringLiteral("]"); };
    EXPECT_EQ(f.grid.FormatCell(u"11", 98), u"销售单");
    EXPECT_EQ(f.grid.FormatCell(u"34", 98), u"[34]") << "unchanged by the first event: the second";
    EXPECT_EQ(f.grid.FormatCell(u"1", 191), u"[1]");

    f.grid.MaskKinds({364, 391});
    EXPECT_EQ(f.grid.FormatCell(u"12", 391), u"****");
    // Resetting replaces the set instead of adding to it: 391 is readable again and 385 is masked.
    // The mask also wins over the interest rate format that 385 has in this grid.
    f.grid.ResetMaskedKinds({385});
    EXPECT_EQ(f.grid.FormatCell(u"12", 391), u"12");
    EXPECT_EQ(f.grid.FormatCell(u"12", 385), u"****");
    f.grid.ClearMaskedKinds();
    // By default a false value is blank; with texts set, both values are written out.
    f.grid.SetBooleanTexts(u"是"_qs, u"否"_qs);
    EXPECT_EQ(f.grid.FormatCell(u"T", 158), u"是");
    EXPECT_EQ(f.grid.FormatCell(u"F", 158), u"否");
}

TEST(FormatCell, ZeroBlankKindsAndNegatedRedRows)
{
    GridFixture f;
    // 红冲 is loaded as a field but has no column in the view: the red state is read from the data
    // row. Row 1 checks that a zero stays blank in a red row as well, and that only the negated
    // cell gets the red font.
    f.grid.SetSetUseNewRed(true);
    f.grid.BlankZeroKinds() = {u"数量"_qs, u"金额"_qs};
    f.show({u"商品全名"_qs, u"数量"_qs, u"金额"_qs, u"单价"_qs}, {u"商品全名"_qs, u"数量"_qs, u"金额"_qs, u"单价"_qs, u"红冲"_qs},
           {{u"甲"_qs, u"0"_qs, u"12.5"_qs, u"3"_qs, u"T"_qs}, {u"乙"_qs, u"2"_qs, u"0"_qs, u"3"_qs, u""_qs}});
    EXPECT_EQ(f.grid.ViewText(1, 1), u"");
    EXPECT_EQ(f.grid.ViewText(1, 2), u"-12.5") << "red rows show zero-blank kinds negated";
    EXPECT_EQ(f.grid.ViewCellFont(1, 2), clRed);
    EXPECT_EQ(f.grid.ViewCellFont(1, 3), clBlack);
    EXPECT_EQ(f.grid.ViewText(1, 3), u"3") << "not a zero-blank kind: not negated";
    EXPECT_EQ(f.grid.ViewText(2, 2), u"");
}
