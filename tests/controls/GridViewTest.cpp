// Building the view of the list grid: filler rows, totals, tree rows,
// zero-row removal and row colours.
#include "GridFixture.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::controls;
using ledra::test::GridFixture;

TEST(GeneralGridView, FillerRowsAndRowNumbers)
{
    GridFixture f;
    // The count covers data rows and fillers together: 3 data rows and 7 fillers, plus the header,
    // make 11 view rows. A filler has no data row, so its link is -1 and it gets no row number.
    f.grid.SetNeedRowCount(10);
    f.show({u"行号"_qs, u"商品全名"_qs, u"儿子数;NO"_qs}, {u"商品全名"_qs, u"儿子数"_qs},
           {{u"甲"_qs, u"2"_qs}, {u"乙"_qs, u""_qs}, {u"丙"_qs, u"0"_qs}});
    EXPECT_EQ(f.grid.RowCount(), 11);
    const QStringList links = f.links();
    EXPECT_EQ(links.mid(0, 3), (QStringList{u"1"_qs, u"2"_qs, u"3"_qs}));
    EXPECT_EQ(links.count(u"-1"_qs), 7);
    // The dots after the 1 mark a row whose 儿子数 is above 0. The mark needs only the stored value,
    // since that column is hidden here; an empty text and "0" give no mark.
    EXPECT_EQ(f.column(0).mid(0, 4), (QStringList{u"1.."_qs, u"2"_qs, u"3"_qs, u""_qs}));
    EXPECT_EQ(f.grid.GetCell(183, 2), u"2");

    f.grid.SetGridDataType(TGridDataType::gdtTree);
    f.grid.RenderView();
    EXPECT_EQ(f.column(0).front(), u"1") << "tree grids mark no class rows";
}

TEST(GeneralGridView, TotalRowByTotalMode)
{
    struct Case {
        int mode;
        const char16_t* qtyTotal;
        const char16_t* amountTotal;
        const char16_t* priceTotal;
    };
    // Mode 0 sums quantity and amount, mode 1 only the amount, mode 2 only columns flagged
    // TOTALCOL (3+4 = 7), and mode 7 sums nothing. The flag alone does nothing in modes 0 and 1.
    const Case cases[] = {{0, u"3", u"30.5", u""}, {1, u"", u"30.5", u""}, {2, u"", u"", u"7"}, {7, u"", u"", u""}};
    for (const Case& c : cases) {
        GridFixture f;
        f.grid.SetNeedTotalRow(true);
        f.grid.SetTotalMode(c.mode);
        f.show({u"商品全名"_qs, u"数量"_qs, u"金额"_qs, u"单价;TOTALCOL"_qs}, {u"数量"_qs, u"金额"_qs, u"单价"_qs},
               {{u"1"_qs, u"10.25"_qs, u"3"_qs}, {u"2"_qs, u"20.25"_qs, u"4"_qs}});
        ASSERT_EQ(f.grid.TotalRowIndex(), 3) << c.mode;
        EXPECT_EQ(f.grid.ViewText(3, 0), u"") << c.mode;
        EXPECT_EQ(f.grid.ViewText(3, 1), u"合计") << "TotalCol 1 shows the caption";
        EXPECT_EQ(f.grid.ViewText(3, 2), QStringView(c.amountTotal)) << c.mode;
        EXPECT_EQ(f.grid.ViewText(3, 3), QStringView(c.priceTotal)) << c.mode;
        EXPECT_EQ(f.grid.DataRowOf(3), -1);
        EXPECT_EQ(f.grid.ViewRowBackground(3), clBtnFace);
        // The caption covers the quantity sum as long as it sits in column 1. Moving it to column
        // 0 and rendering again uncovers that cell, so the quantity total can be checked only now.
        f.grid.SetTotalCol(0);
        f.grid.RenderView();
        EXPECT_EQ(f.grid.ViewText(3, 1), QStringView(c.qtyTotal)) << c.mode;
    }
}

TEST(GeneralGridView, TotalTextOfAColumnReplacesItsSum)
{
    GridFixture f;
    f.grid.SetNeedTotalRow(true);
    f.grid.SetTotalCol(0);
    f.show({u"商品全名"_qs, u"金额"_qs, u"税额"_qs}, {u"金额"_qs, u"税额"_qs}, {{u"10"_qs, u"1"_qs}, {u"20"_qs, u"2"_qs}});
    // The pointer is kept across the render below, which leaves the column objects in place.
    TGridColumn* amount = f.grid.Columns().FindByKind(385);
    amount->SetTotalText(u"99.50"_qs);
    EXPECT_EQ(f.grid.ViewText(3, 1), u"99.50") << "written unchanged at once";
    f.grid.RenderView();
    EXPECT_EQ(f.grid.ViewText(3, 1), u"99.5") << "formatted as the column's kind when rendered";
    EXPECT_EQ(amount->TotalShown, u"99.5");
    EXPECT_EQ(f.grid.Columns().FindByKind(386)->TotalShown, u"3");
    // This marker value removes the fixed text, and the cell goes back to the computed sum 10+20
    // at once, without a render.
    amount->SetTotalText(QString::fromUtf16(kNoTotalValue));
    EXPECT_EQ(f.grid.ViewText(3, 1), u"30");
}

TEST(GeneralGridView, TreeGridsIndentNamesAndLeaveClassRowsOutOfTotals)
{
    GridFixture f;
    f.grid.SetGridDataType(TGridDataType::gdtTree);
    f.grid.SetGridDataClass(true);
    f.grid.SetNeedTotalRow(true);
    f.grid.SetTotalCol(0);
    // ID号 and 儿子数 are only loaded, not shown; the tree layout is read from the data rows. The
    // five-character IDs get two blanks of indent and the ten-character ones four.
    f.show({u"商品全名"_qs, u"金额"_qs}, {u"ID号"_qs, u"商品全名"_qs, u"儿子数"_qs, u"金额"_qs},
           {{u"00001"_qs, u"甲类"_qs, u"2"_qs, u"30"_qs},
            {u"0000100001"_qs, u"甲一"_qs, u"0"_qs, u"10"_qs},
            {u"0000100002"_qs, u"甲二"_qs, u"0"_qs, u"20"_qs},
            {u"00002"_qs, u"乙"_qs, u"0"_qs, u"5"_qs}});
    EXPECT_EQ(f.column(0).mid(0, 4), (QStringList{u"  甲类"_qs, u"    甲一"_qs, u"    甲二"_qs, u"  乙"_qs}));
    // 10+20+5 = 35. The class row 甲类 already holds the 30 of its two children, so adding it would
    // count them twice and give 65.
    EXPECT_EQ(f.grid.ViewText(5, 1), u"35");
}

TEST(GeneralGridView, ZeroRowRemoval)
{
    GridFixture f;
    f.grid.SetDisplayZeroDataUse(true);
    f.grid.SetNeedTotalRow(true);
    f.grid.SetTotalCol(0);
    int excludedKind = -1;
    // The handler reads excludedKind by reference, so the test can change the rule later without
    // setting the event again. With -1 no kind is left out, and a row goes only when its quantity
    // and amount are both 0.
    f.grid.OnGetZeroFieldEvent = [&excludedKind](int kind, bool& include) { include = kind != excludedKind; };
    const QStringList defs{u"行号"_qs, u"商品全名"_qs, u"数量"_qs, u"金额"_qs};
    const QStringList fields{u"商品全名"_qs, u"数量"_qs, u"金额"_qs};
    const std::vector<QStringList> rows{{u"甲"_qs, u"0"_qs, u"0"_qs}, {u"乙"_qs, u"1"_qs, u"0"_qs}, {u"丙"_qs, u"0"_qs, u"5"_qs}};
    f.show(defs, fields, rows);
    EXPECT_EQ(f.links(), (QStringList{u"2"_qs, u"3"_qs, u"-1"_qs}));
    EXPECT_EQ(f.column(0), (QStringList{u"1"_qs, u"2"_qs, u"合计"_qs})) << "kept rows are numbered again";
    EXPECT_EQ(f.grid.ViewText(3, 3), u"5");

    // The setter rebuilds the view by itself, in both directions. The removed row was only
    // unlinked, so it comes back with its data.
    f.grid.SetDisplayZeroData(true);
    EXPECT_EQ(f.links(), (QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"-1"_qs}));
    f.grid.SetDisplayZeroData(false);
    EXPECT_EQ(f.links(), (QStringList{u"2"_qs, u"3"_qs, u"-1"_qs}));

    excludedKind = 385; // the amount no longer counts: 丙 is a zero row now
    f.grid.RenderView();
    EXPECT_EQ(f.links(), (QStringList{u"2"_qs, u"-1"_qs}));
    EXPECT_EQ(f.grid.ViewText(2, 0), u"合计") << "the total row stays last, all totals 0";
    // Only 乙 is left and its amount is 0, so the amount total is 0 and shows as blank.
    EXPECT_EQ(f.grid.ViewText(2, 3), u"");
}

TEST(GeneralGridView, RowColours)
{
    GridFixture f;
    f.show({u"商品全名"_qs}, {u"商品全名"_qs, u"是否小计"_qs},
           {{u"甲"_qs, u""_qs}, {u"乙"_qs, u""_qs}, {u"丙"_qs, u"T"_qs}, {u"丁"_qs, u""_qs}});
    EXPECT_EQ(f.grid.ViewRowBackground(1), clWindow);
    // The two colours alternate by view row. A subtotal row overrides them, and a colour set for a
    // data row overrides them too. SetDataRowColor takes the data row number, so that colour moves
    // with its row when the view is sorted.
    f.grid.SetRowColors(15655372, 14213344, true);
    f.grid.SetDataRowColor(4, clRed);
    EXPECT_EQ(f.grid.ViewRowBackground(1), TColor(15655372));
    EXPECT_EQ(f.grid.ViewRowBackground(2), TColor(14213344));
    EXPECT_EQ(f.grid.ViewRowBackground(3), clWhite) << "subtotal rows";
    EXPECT_EQ(f.grid.ViewRowBackground(4), clRed) << "a colour set for the data row wins";
    f.grid.SortByColumn(0, 1, GeneralGridModel::kDescending);
    // Code page 936 orders by pinyin: 丙 丁 甲 乙.
    EXPECT_EQ(f.links(), (QStringList{u"2"_qs, u"1"_qs, u"4"_qs, u"3"_qs}));
    EXPECT_EQ(f.grid.ViewRowBackground(1), TColor(15655372)) << "the colours restart from the top";
    EXPECT_EQ(f.grid.ViewRowBackground(2), TColor(14213344));
    // The descending order puts data row 4 in view row 3 and the subtotal row in view row 4, so
    // the red and the white have changed places while the alternating pair stayed at the top.
    EXPECT_EQ(f.grid.ViewRowBackground(3), clRed);
    EXPECT_EQ(f.grid.ViewRowBackground(4), clWhite);
    EXPECT_EQ(GeneralGridModel::GroupColor(0), clWhite);
    EXPECT_EQ(GeneralGridModel::GroupColor(1), rgbColor(229, 246, 219));
    EXPECT_EQ(GeneralGridModel::GroupColor(2), TColor(14610424));
    EXPECT_EQ(GeneralGridModel::GroupColor(24), clWhite);
}

TEST(GeneralGridView, SetAllRowsFlagAndToggles)
{
    GridFixture f;
    f.grid.SetNeedTotalRow(true);
    f.show({u"商品全名"_qs, u"是否"_qs}, {u"商品全名"_qs}, {{u"甲"_qs}, {u"乙"_qs}});
    // The dataset has no 是否 field, so the flag is written into cells that were empty. The total
    // row has no data behind it and keeps its caption.
    f.grid.SetAllRowsFlag(158, true);
    EXPECT_EQ(f.column(1), (QStringList{u"√"_qs, u"√"_qs, u"合计"_qs}));
    // The cell is given by view row. The view isn't sorted, so view row 2 is also data row 2, and
    // its T turns into F.
    f.grid.ToggleBooleanCell(158, 2);
    EXPECT_EQ(f.grid.GetDataCell(158, 2), u"F");
    f.grid.ToggleBooleanCell(158, 3); // the total row has no data row
    EXPECT_EQ(f.grid.ViewText(3, 1), u"合计");

    bool askedKind = false;
    int clickedKind = -1;
    // A double-click flips a boolean cell only if this handler sets allow. The cell has to be
    // selected first, because DataDoubleClick gets no position and works on the selected cell. The
    // double-click event is raised as well, even though the click has already flipped the value.
    f.grid.OnChangeYesNoFieldEvent = [&](int kind, bool& allow) {
        askedKind = kind == 158;
        allow = true;
    };
    f.grid.DblClickColEvent = [&](int kind, int) { clickedKind = kind; };
    f.grid.CellSelected(1, 1);
    f.grid.DataDoubleClick(false);
    EXPECT_TRUE(askedKind);
    EXPECT_EQ(f.grid.GetDataCell(158, 1), u"F");
    EXPECT_EQ(clickedKind, 158);
}
