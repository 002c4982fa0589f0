// What the user does in the editable grid, driven on the model: committing
// typed cells, picks, the next editable cell, double clicks, sorting, the
// double header, column set-up and locate.
#include "WGridFixture.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::billgrid;
using ledra::test::WGridFixture;

namespace {

// The position in this list is the grid column, so 3 is the quantity, 4 the price and 5 the
// amount. The grid's calls order their arguments differently: SetCurrentCell and type take column
// then row, ViewText and SetViewText take row then column, and GetCell takes a kind number and a
// row.
const QStringList kBillColumns{u"行号"_qs, u"商品编号"_qs, u"商品全名"_qs, u"数量"_qs, u"单价"_qs, u"金额"_qs};
// The loaded fields, in the order of the values in a data row. The first one is the product id,
// which takes the place of the row number and is loaded without being shown; a bill line needs it
// to be recalculated.
const QStringList kBillFields{u"商品ID"_qs, u"商品编号"_qs, u"商品全名"_qs, u"数量"_qs, u"单价"_qs, u"金额"_qs};

} // namespace

TEST(WGridCommit, LeavingATypedCellRecomputesTheLine)
{
    WGridFixture f;
    f.bill(kBillColumns, kBillFields, {{u"P1"_qs, u"01"_qs, u"茶"_qs, u"2"_qs, u"10.5"_qs, u"21"_qs}});
    f.grid.SetCurrentCell(4, 1);
    EXPECT_EQ(f.grid.ViewText(1, 4), u"10.5") << "the cell shows its stored value";
    // Changes just the shown text, as typing does. The stored price stays until the cell is left.
    f.grid.SetViewText(1, 4, u"12"_qs);
    f.totals = 0;
    // Moving to another cell commits the price: 2 × 12 = 24 is stored and shown, with one totals
    // event.
    f.grid.SetCurrentCell(5, 1);
    EXPECT_EQ(f.grid.GetCell(385, 1), u"24");
    EXPECT_EQ(f.grid.ViewText(1, 5), u"24");
    EXPECT_EQ(f.totals, 1);

    // Losing the focus commits a typed text too.
    f.grid.SetViewText(1, 5, u"30"_qs);
    // The typed amount works back to the price, 30 / 2 = 15. The commit also settles the cell, so
    // the second loss of focus finds nothing new to store.
    f.grid.FocusLost();
    EXPECT_EQ(f.grid.GetCell(361, 1), u"15");
    f.grid.FocusLost();
    EXPECT_EQ(f.totals, 2) << "an unchanged cell is not committed again";
}

TEST(WGridCommit, AClearedLineStaysEmptyWhenItsCellIsLeft)
{
    // Fault: clearing the line being edited kept the edit cell's old text, which came back on leaving.
    WGridFixture f;
    f.bill(kBillColumns, kBillFields, {{u"P1"_qs, u"01"_qs, u"茶"_qs, u"2"_qs, u"10.5"_qs, u"21"_qs}});
    f.grid.SetCurrentCell(4, 1);
    f.grid.ClearRow(1);
    // Reset after the clearing, so that the check at the end measures the two ways of leaving the
    // cell and not ClearRow.
    f.totals = 0;
    f.grid.FocusLost();
    f.grid.SetCurrentCell(5, 1);
    EXPECT_EQ(f.grid.ViewText(1, 4), u"");
    EXPECT_EQ(f.grid.GetCell(361, 1), u"");
    EXPECT_EQ(f.totals, 0);
}

TEST(WGridCommit, APlainGridRefusesANumberNoAmountHolds)
{
    // A plain grid stored a 301-digit "amount" that every later sum overflowed.
    WGridFixture f;
    // Loaded without a product id, so the number is stored on its own with no line calculation.
    // The third column exists to give the cursor somewhere to go.
    f.show({u"行号"_qs, u"金额"_qs, u"单据备注"_qs}, {u"金额"_qs}, {{u"5"_qs}});
    f.type(1, 1, u"1e300"_qs);
    f.grid.SetCurrentCell(2, 1);
    // The refused text is gone from both the stored and the shown cell, and a later valid entry is
    // accepted as usual.
    EXPECT_EQ(f.grid.GetCell(385, 1), u"5");
    EXPECT_EQ(f.grid.ViewText(1, 1), u"5");
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.messages[0].first, BillLineCalc::tooLargeMessage());
    f.type(1, 1, u"12.50"_qs);
    f.grid.SetCurrentCell(2, 1);
    EXPECT_EQ(f.grid.GetCell(385, 1), u"12.5");
}

TEST(WGridCommit, LeavingAnUntypedCellChangesNothing)
{
    // Clicking away from the first cell after loading read its formatted
    // text back and rounded the line anew to the amount's decimals.
    WGridFixture f;
    // Two decimals against a stored 21.0050 make a rewrite visible: a commit of the formatted text
    // could not give back all four decimals, and the price derived from it would move as well.
    f.grid.SetKindDigits(385, 2);
    f.bill({u"行号"_qs, u"金额"_qs, u"数量"_qs, u"单价"_qs}, {u"商品ID"_qs, u"金额"_qs, u"数量"_qs, u"单价"_qs},
           {{u"P1"_qs, u"21.0050"_qs, u"2"_qs, u"10.5025"_qs}});
    f.totals = 0;
    f.grid.SetCurrentCell(2, 1);
    EXPECT_EQ(f.grid.GetCell(385, 1), u"21.0050");
    EXPECT_EQ(f.grid.GetCell(361, 1), u"10.5025");
    EXPECT_EQ(f.totals, 0);
}

TEST(WGridCommit, MaskedReadOnlyAndEditorLimits)
{
    WGridFixture f;
    // The list has five places; unused ones are filled with 0. The mask set before loading still
    // applies to the loaded line.
    f.grid.MaskKinds({361, 0, 0, 0, 0});
    f.bill(kBillColumns, kBillFields, {{u"P1"_qs, u"01"_qs, u"茶"_qs, u"2"_qs, u"10.5"_qs, u"21"_qs}});
    EXPECT_FALSE(f.grid.CellSelected(4, 1)) << "a masked price cannot be edited";
    EXPECT_FALSE(f.grid.CanShowEditor(4));
    EXPECT_EQ(f.grid.ViewText(1, 4), u"****");
    EXPECT_TRUE(f.grid.CellSelected(3, 1));
    EXPECT_TRUE(f.grid.CanShowEditor(3));

    // The limit is 0 until SetLimitMaxLength turns it on; after that it depends on the column, 18
    // for the quantity and 8000 for the name.
    EXPECT_EQ(f.grid.EditorMaxLength(3), 0);
    f.grid.SetLimitMaxLength(true);
    EXPECT_EQ(f.grid.EditorMaxLength(3), 18);
    EXPECT_EQ(f.grid.EditorMaxLength(2), 8000);

    int selected = 0;
    int picks = 0;
    // These handlers only count. In a read-only grid neither the selection nor the double click
    // may reach them.
    f.grid.OnSelectCell = [&](int, int, bool&) { ++selected; };
    f.grid.SelectBasicEvent = [&](const QString&, int, int, bool&) { ++picks; };
    f.grid.SetReadOnly(true);
    f.totals = 0;
    EXPECT_FALSE(f.grid.CellSelected(3, 1));
    f.grid.SetCurrentCell(2, 1);
    f.grid.CellDoubleClick(false);
    // Setting a summed kind from code and recalculating everything would normally raise the totals
    // event; a read-only grid raises none.
    f.grid.SetCell(385, 1, u"5"_qs);
    f.grid.RecalcAll();
    EXPECT_EQ(selected, 0);
    EXPECT_EQ(picks, 0);
    EXPECT_EQ(f.totals, 0);
    EXPECT_FALSE(f.grid.CanShowEditor(3));
}

TEST(WGridPick, APickOnTheLastLineAddsALineAndSkipsTheName)
{
    WGridFixture f;
    f.bill(kBillColumns);
    QString filter;
    int kind = 0;
    // Stands in for the pick dialog. It gets the typed text, the kind and the row, writes the
    // product into that row and reports through modified that something was picked.
    f.grid.SelectBasicEvent = [&](const QString& text, int k, int row, bool& modified) {
        filter = text;
        kind = k;
        f.grid.SetDataCell(13, row, u"P9"_qs);
        f.grid.SetDataCell(1, row, u"09"_qs);
        f.grid.SetDataCell(2, row, u"咖啡"_qs);
        modified = true;
    };
    // The headings count as a row, so 2 means a single empty line, and the pick below happens on
    // the last one.
    ASSERT_EQ(f.grid.RowCount(), 2);
    f.type(1, 1, u"09"_qs);
    f.grid.KeyDown(Qt::Key_Return, {});
    EXPECT_EQ(filter, u"09");
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(f.grid.RowCount(), 3);
    EXPECT_EQ(f.grid.ViewText(1, 2), u"咖啡");
    EXPECT_EQ(f.grid.GetCurrentCol(), 3) << "the name column after the code is skipped";
    // The added line is linked to its own data row, so what is typed there cannot land in the line
    // above.
    EXPECT_EQ(f.grid.GetCell(kLinkKind, 2), u"2");

    // Without a handler nothing changes.
    f.grid.SelectBasicEvent = nullptr;
    f.grid.SetCurrentCell(1, 2);
    // With no pick the cursor stays in its column and no line is added, although this is again the
    // last line.
    f.grid.KeyDown(Qt::Key_Return, {});
    EXPECT_EQ(f.grid.RowCount(), 3);
    EXPECT_EQ(f.grid.GetCurrentCol(), 1);
}

TEST(WGridDoubleClick, DispatchByKind)
{
    WGridFixture f;
    f.grid.SetNeedRowCount(3);
    f.bill({u"行号"_qs, u"商品全名"_qs, u"单位"_qs, u"单价"_qs, u"是否"_qs, u"数量"_qs},
           {u"商品ID"_qs, u"商品全名"_qs, u"数量"_qs, u"单价"_qs}, {{u"P1"_qs, u"茶"_qs, u"2"_qs, u"5"_qs}});
    std::vector<int> events;
    int dbl = 0;
    f.grid.OnDblClick = [&] { ++dbl; };
    f.grid.SelectBasicEvent = [&](const QString&, int k, int, bool&) { events.push_back(k); };
    // Writes the price to the view and sets modified. Storing it and recalculating the line, 2 × 7
    // = 14, is left to the grid.
    f.grid.DblClickColEvent = [&](int k, int row, bool& modified) {
        events.push_back(k);
        if (k == 361) {
            f.grid.SetViewText(row, 3, u"7"_qs);
            modified = true;
        }
    };
    bool allowToggle = true;
    // Holds allowToggle by reference, so flipping the variable later changes the answer without
    // setting the handler again.
    f.grid.OnChangeYesNoFieldEvent = [&](int, bool& allow) { allow = allowToggle; };

    for (int col : {1, 2, 3, 5}) {
        f.grid.SetCurrentCell(col, 1);
        f.grid.CellDoubleClick(false);
    }
    // Both handlers add to this list, so it shows the order of the kinds asked. The quantity in
    // column 5 asks neither, yet its double click is still counted in dbl.
    EXPECT_EQ(events, (std::vector<int>{2, 6, 361}));
    EXPECT_EQ(f.grid.GetCell(385, 1), u"14") << "a picked price is committed";
    EXPECT_EQ(dbl, 4);

    f.grid.SetCurrentCell(4, 1);
    // The mark goes from empty to T, stays T while the handler forbids the change, then goes to F.
    f.grid.CellDoubleClick(false);
    EXPECT_EQ(f.grid.GetCell(158, 1), u"T");
    EXPECT_EQ(f.grid.ViewText(1, 4), u"√");
    allowToggle = false;
    f.grid.CellDoubleClick(false);
    EXPECT_EQ(f.grid.GetCell(158, 1), u"T");
    allowToggle = true;
    f.grid.CellDoubleClick(false);
    EXPECT_EQ(f.grid.GetCell(158, 1), u"F");

    // A line without its product is left alone; so is a read-only grid.
    f.grid.SetCurrentCell(4, 2);
    f.grid.CellDoubleClick(false);
    EXPECT_EQ(f.grid.GetCell(158, 2), u"");
    f.grid.SetReadOnly(true);
    f.grid.SetCurrentCell(4, 1);
    f.grid.CellDoubleClick(false);
    EXPECT_EQ(f.grid.GetCell(158, 1), u"F");
}

TEST(WGridSort, HeadingsSortTextByTwentyCharactersAndNumbers)
{
    WGridFixture f;
    // Exactly twenty characters, so the digit appended in the data is the twenty-first and does
    // not count in the comparison.
    const QString common = u"ABCDEFGHIJKLMNOPQRST"_qs;
    f.grid.SetNeedTotalRow(true);
    f.show({u"行号"_qs, u"商品全名"_qs, u"数量"_qs}, {u"商品全名"_qs, u"数量"_qs, u"儿子数"_qs},
           {{common + u"2"_qs, u"10"_qs, u""_qs}, {u"B"_qs, u"9"_qs, u"1"_qs}, {common + u"1"_qs, u"2"_qs, u""_qs}});
    int dbl = 0;
    f.grid.OnDblClick = [&] { ++dbl; };
    f.grid.HeaderDoubleClick(2);
    // Sorted as numbers; as text, 10 would come before 2. The sum of 21 takes no part in the sort.
    EXPECT_EQ(f.column(2), (QStringList{u"2"_qs, u"9"_qs, u"10"_qs, u"21"_qs})) << "the total row stays last";
    EXPECT_TRUE(f.grid.SortAscending());
    EXPECT_EQ(f.grid.GetCell(2, 1), common + u"1"_qs) << "cells follow the moved links";
    // A second double click on the same heading reverses the direction.
    f.grid.HeaderDoubleClick(2);
    EXPECT_EQ(f.column(2).mid(0, 3), (QStringList{u"10"_qs, u"9"_qs, u"2"_qs}));
    // The preceding sort left the name ending in 2 above the one ending in 1. Keeping that order
    // shows that equal keys are not moved; a full comparison would swap them.
    f.grid.HeaderDoubleClick(1);
    EXPECT_EQ(f.column(1).mid(0, 3), (QStringList{common + u"2"_qs, common + u"1"_qs, u"B"_qs}))
        << "equal in twenty characters: the order stays";
    EXPECT_EQ(dbl, 3);

    // The row number column does not sort either: after this call and the closed sort, the sorted
    // column is still 1.
    f.grid.HeaderDoubleClick(0);
    f.grid.SetCloseSort(true);
    f.grid.HeaderDoubleClick(2);
    EXPECT_EQ(f.grid.SortedColumn(), 1);
    EXPECT_EQ(dbl, 3) << "no sort, no double-click event";

    WGridFixture one;
    one.show({u"行号"_qs, u"商品全名"_qs}, {u"商品全名"_qs}, {{u"茶"_qs}});
    // With one line there is nothing to move, but the sorted column is recorded all the same.
    one.grid.SortByColumn(1, 1);
    EXPECT_EQ(one.grid.SortedColumn(), 1);
    EXPECT_EQ(one.column(1).value(0), u"茶");
}

TEST(WGridSort, ATypedCellIsCommittedToItsOwnLineBeforeTheSort)
{
    // Sorting with a typed cell moved the lines under it; the text was later
    // committed to whichever line the row then showed.
    WGridFixture f;
    f.bill({u"行号"_qs, u"商品全名"_qs, u"数量"_qs, u"单价"_qs}, {u"商品ID"_qs, u"商品全名"_qs, u"数量"_qs, u"单价"_qs},
           {{u"P1"_qs, u"乙"_qs, u"1"_qs, u"2"_qs}, {u"P2"_qs, u"甲"_qs, u"3"_qs, u"2"_qs}});
    f.type(2, 1, u"5"_qs);
    // The commit comes first, 5 × 2 = 10 in the line of 乙, and then 甲 moves above it. The order is
    // that of pinyin, jia before yi; by code point 乙 would come first.
    f.grid.HeaderDoubleClick(1);
    EXPECT_EQ(f.grid.GetCell(2, 2), u"乙");
    EXPECT_EQ(f.grid.GetCell(311, 2), u"5");
    EXPECT_EQ(f.grid.GetCell(385, 2), u"10");
    f.grid.SetCurrentCell(3, 1);
    EXPECT_EQ(f.grid.GetCell(311, 1), u"3") << "leaving the cell after the sort commits nothing";
    // This amount was not loaded and must still be empty: any value would mean that the line had
    // been recalculated.
    EXPECT_EQ(f.grid.GetCell(385, 1), u"");
}

TEST(WGridHead, GroupsAreCountedInOrder)
{
    WGridFixture f;
    // A column's number after # is its index in this list, and a column without one belongs to
    // group 0. The amount asks for group 3, which has no name here, and so gets no group.
    f.grid.FieldColToCol() = {u"商品"_qs, u"数额"_qs};
    f.grid.SetHeadVisible(true);
    f.show({u"行号"_qs, u"商品编号"_qs, u"商品全名"_qs, u"数量#1"_qs, u"单价#1"_qs, u"金额#3"_qs});
    ASSERT_EQ(f.grid.HeadGroups().size(), 2u);
    EXPECT_EQ(f.grid.HeadGroups()[0].line(), u"0,2;商品");
    EXPECT_EQ(f.grid.HeadGroups()[1].line(), u"3,4;数额");
    const std::vector<int> widths{40, 50, 120, 50, 50, 65};
    // The three columns under the first group take 40 + 50 + 120 = 210 plus 1 at each of the two
    // inner borders, giving 212; the second takes 50 + 50 + 1 = 101. With column 4 leftmost, the
    // groups shrink to the columns still in view.
    EXPECT_EQ(f.grid.LayoutHeadGroups(widths, 1, 1), (std::vector<int>{212, 101, 1000}));
    EXPECT_EQ(f.grid.LayoutHeadGroups(widths, 4, 1), (std::vector<int>{40, 50, 1000})) << "scrolled out columns";

    EXPECT_FALSE(f.grid.CanSetupColumns());
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.messages[0].first, u"使用了双表头，不能使用列调整功能！");
}

TEST(WGridSetup, HidesRenamesAndReorders)
{
    WGridFixture f;
    f.show({u"行号"_qs, u"商品全名;名称;FIX"_qs, u"数量"_qs, u"单价;;NO"_qs}, {u"商品全名"_qs, u"数量"_qs, u"单价"_qs},
           {{u"茶"_qs, u"2.50"_qs, u"3"_qs}});
    std::vector<WColumnSetupRow> rows = f.grid.ColumnSetupRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_TRUE(rows[1].fixed);
    EXPECT_FALSE(rows[3].visible);
    EXPECT_EQ(rows[1].definedDisplay, u"名称");
    rows[3].visible = true;
    // Renamed before the swap, so the long heading travels with the quantity to column 3, where it
    // is cut to 40 characters.
    rows[2].display = QString(50, u'量');
    std::swap(rows[2], rows[3]);
    f.grid.SetCurrentCell(1, 1);
    f.grid.ApplyColumnSetup(rows);
    // The order lists captions, not headings: neither 名称 nor the long new heading appears in it.
    EXPECT_EQ(f.grid.VisibleOrder(), (QStringList{u"行号"_qs, u"商品全名"_qs, u"单价"_qs, u"数量"_qs}));
    EXPECT_EQ(f.grid.ViewText(0, 3), QString(40, u'量'));
    EXPECT_EQ(f.grid.ViewText(1, 3), u"2.5");
}

TEST(WGridLocate, DirectionsAndNoMatch)
{
    WGridFixture f;
    f.show({u"行号"_qs, u"商品全名"_qs}, {u"商品全名"_qs}, {{u"Tea"_qs}, {u"tea cup"_qs}, {u"Green Tea"_qs}});
    f.grid.Locate(1, u"Tea"_qs, LocateDirection::Down, 1);
    EXPECT_EQ(f.grid.GetCurrentRow(), 1);
    // The search matches inside the text, so Green Tea is found while tea cup is passed over. A
    // further search finds nothing, reports it and leaves the row where it was.
    f.grid.LocateNext();
    EXPECT_EQ(f.grid.GetCurrentRow(), 3) << "case counts";
    f.grid.LocateNext();
    EXPECT_EQ(f.grid.GetCurrentRow(), 3);
    ASSERT_EQ(f.messages.size(), 1u);
    EXPECT_EQ(f.messages[0].first, u"没有找到满足条件的记录！");
    EXPECT_EQ(f.messages[0].second, u"提示");

    f.grid.SetCurrentRow(1);
    f.grid.Locate(1, u"Tea"_qs, LocateDirection::Up, 0);
    EXPECT_EQ(f.messages.size(), 2u) << "upwards from row 1 examines no row";
    EXPECT_EQ(f.grid.GetCurrentRow(), 1);
}

TEST(WGridCommit, RecalculatingAnotherLineLeavesItsCellsItsOwn)
{
    // Recalculating a line other than the edit cell's wrote the edit cell's
    // text into that line: its quantity became the product code, or a refused
    // line showed the product name in its quantity.
    WGridFixture f;
    f.grid.SetNeedRowCount(3);
    f.bill(kBillColumns, kBillFields,
           {{u"P1"_qs, u"01"_qs, u"茶"_qs, u"2"_qs, u"10.5"_qs, u"21"_qs}, {u"P2"_qs, u"07"_qs, u"糖"_qs, u""_qs, u"4"_qs, u""_qs}});
    f.grid.SetCurrentCell(2, 1); // the edit cell shows 茶
    f.grid.SetCell(311, 2, u"5"_qs);
    EXPECT_EQ(f.grid.ApplyEditText(311, 2), EditOutcome::Recomputed);
    EXPECT_EQ(f.grid.GetCell(311, 2), u"5");
    EXPECT_EQ(f.grid.GetCell(385, 2), u"20");
    EXPECT_EQ(f.grid.ViewText(1, 2), u"茶");

    f.grid.SetDataCell(311, 3, u"4"_qs); // a line without its product
    // SetDataCell writes the data alone, so the view needs this refresh before the check that a
    // refused line goes on showing its quantity.
    f.grid.RefreshRow(3);
    EXPECT_EQ(f.grid.RecalcCell(311, 3), EditOutcome::Refused);
    EXPECT_EQ(f.grid.ViewText(3, 3), u"4");
    EXPECT_EQ(f.grid.ViewText(1, 2), u"茶");
}
