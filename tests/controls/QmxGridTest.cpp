// The string grid with master data (headings with options, render, sort,
// filter, locate, column set-up, layout slot) and the dialog's column list.
#include "controls/grid/model/ColumnSetupList.h"
#include "controls/grid/model/QmxGridModel.h"
#include "controls/grid/model/XtConfigFile.h"
#include "support/TempDir.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::controls;

namespace {

// Each fixture owns a temporary directory, so two fixtures share a layout file only when a test
// points one grid at the other's path. The directory is declared before the grid and therefore
// outlives it on destruction.
struct QmxFixture {
    test::TempDir dir;
    QmxGridModel grid;

    // Columns 行号, 名称, 数量 (numeric, summed, right), 金额 (money, summed).
    QmxFixture()
    {
        grid.SetLayoutFile(dir.file(u"xtconfig.dat"_qs));
        grid.SetAllColCount(4);
        grid.SetVisibleColCount(4);
        grid.SetFieldName({u"行号##行号"_qs, u"名称##name"_qs, u"数量@@NUM,Y,RIGHT##qty"_qs, u"金额@@numyaccount##total"_qs});
        const QStringList headings{u"行号"_qs, u"名称"_qs, u"数量@@NUM,Y,RIGHT"_qs, u"金额@@numyaccount"_qs};
        // Cells are addressed as column, then row. Master row 0 holds the headings, and writing
        // there also takes in the options after "@@"; data rows start at 1.
        for (int c = 0; c < 4; ++c)
            grid.SetDataCell(c, 0, headings[c]);
        // The values are picked for the tests below: two equal quantities show how ties are
        // ordered, 10 beside 2 tells a numeric sort from a text sort, and "2.." carries a suffix
        // that renumbering has to keep.
        const QStringList rows[] = {{u"1"_qs, u"乙"_qs, u"2"_qs, u"1500"_qs},
                                    {u"2.."_qs, u"甲"_qs, u"10"_qs, u"50"_qs},
                                    {u"3"_qs, u"乙"_qs, u"2"_qs, u"1000.5"_qs}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                grid.SetDataCell(c, r + 1, rows[r][c]);
        // The count includes the heading row: one heading and three data rows make 4.
        grid.SetTotalRowCount(4);
    }
    // Returns the view's texts of one column below the heading. When the grid has a total row,
    // RowCount() includes it, so the total is the last entry.
    QStringList column(int c) const
    {
        QStringList out;
        for (int r = 1; r < grid.RowCount(); ++r)
            out.append(grid.Cell(c, r));
        return out;
    }
};

} // namespace

TEST(QmxGrid, HeadingOptions)
{
    QmxGridModel g;
    struct Case {
        const char16_t* heading;
        bool number, sum, fixed, money;
        grid::TMyAlign align;
    };
    // Options may run together or be separated by commas, in either case. "y" adds the sum to a
    // number, so "num" alone is not summed; when two alignments are given, "mid" after "right"
    // gives centre.
    const Case cases[] = {
        {u"A@@numy", true, true, false, false, grid::TMyAlign::alLeft},
        {u"A@@NUM,Y,RIGHT", true, true, false, false, grid::TMyAlign::alRight},
        {u"A@@num,right,mid", true, false, false, false, grid::TMyAlign::alCenter},
        {u"A@@strf", false, false, true, false, grid::TMyAlign::alLeft},
        {u"A@@str", false, false, false, false, grid::TMyAlign::alLeft},
        {u"A@@NUMACCOUNT", true, false, false, true, grid::TMyAlign::alLeft},
        {u"A", false, false, false, false, grid::TMyAlign::alLeft},
    };
    // Every case writes to the same column of one model, so each heading must also clear what the
    // previous one set: "strf" follows a centred number column and has to end up left-aligned and
    // not a number.
    for (const Case& c : cases) {
        g.SetDataCell(0, 0, QString::fromUtf16(c.heading));
        const QmxColumn& col = g.Column(0);
        EXPECT_EQ(col.number, c.number) << QString::fromUtf16(c.heading).toStdString();
        EXPECT_EQ(col.sum, c.sum) << QString::fromUtf16(c.heading).toStdString();
        EXPECT_EQ(col.fixed, c.fixed) << QString::fromUtf16(c.heading).toStdString();
        EXPECT_EQ(col.money, c.money) << QString::fromUtf16(c.heading).toStdString();
        EXPECT_EQ(col.align, c.align) << QString::fromUtf16(c.heading).toStdString();
        EXPECT_EQ(g.MasterCell(0, 0), u"A");
    }
    EXPECT_EQ(EstimateTextWidth(u"金额ab"), 30);
}

TEST(QmxGrid, RenderTotalsSortAndRenumber)
{
    QmxFixture f;
    // Requested before rendering, so the view gets five rows: the heading, three data rows and the
    // total in row 4.
    f.grid.SetNeedTotalRow(true);
    f.grid.RenderColumns();
    EXPECT_EQ(f.grid.ColOrders(), (QStringList{u"0"_qs, u"1"_qs, u"2"_qs, u"3"_qs}));
    EXPECT_EQ(f.grid.Cell(2, 0), u"数量");
    // Money cells are shown with thousands separators and two decimals, and the total is formatted
    // the same way: 1500 + 50 + 1000.5 gives 2,550.50. The plain quantity column below adds 2 + 10
    // + 2 to 14.
    EXPECT_EQ(f.column(3), (QStringList{u"1,500.00"_qs, u"50.00"_qs, u"1,000.50"_qs, u"2,550.50"_qs}));
    EXPECT_EQ(f.column(2).last(), u"14");
    EXPECT_EQ(f.grid.Cell(1, 4), u"合计");
    // Column 4 lies just past the four visible ones and tells which master row a view row came
    // from; the checks after each sort use it to follow the rows.
    EXPECT_EQ(f.grid.Cell(4, 2), u"2") << "the master row of view row 2";

    f.grid.SetSortFirstCol(1);
    // Quantities 2, 10, 2 sort to 2, 2, 10, which puts master rows 1, 3, 2 in the view. The total
    // row takes no part and stays last.
    f.grid.SortByColumn(2, 1, -1, -1); // ascending by quantity, equal keys keep their order
    EXPECT_EQ(f.column(1), (QStringList{u"乙"_qs, u"乙"_qs, u"甲"_qs, u"合计"_qs}));
    EXPECT_EQ(f.column(0), (QStringList{u"1"_qs, u"2.."_qs, u"3"_qs, u""_qs}))
        << "columns left of SortFirstCol stay; renumbered with '..' kept";
    EXPECT_EQ(f.grid.Cell(4, 2), u"3");
    // The same call on the same column flips the direction. The whole order turns round, ties
    // included: master rows 1, 3, 2 become 2, 3, 1.
    f.grid.SortByColumn(2, 1, -1, -1);
    EXPECT_EQ(f.grid.SortDirection(), QmxGridModel::kDescending);
    EXPECT_EQ(f.grid.Cell(4, 1), u"2");
    EXPECT_EQ(f.grid.Cell(4, 2), u"3") << "equal keys reversed";
    EXPECT_EQ(f.grid.Cell(4, 3), u"1");
}

TEST(QmxGrid, FilterModes)
{
    QmxFixture f;
    f.grid.SetNeedTotalRow(true);
    f.grid.RenderColumns();
    f.grid.ApplyFilterDialog(2, QString(), QString(), false, QString());
    EXPECT_EQ(f.grid.RowCount(), 5) << "empty bounds keep every row";
    // The upper bound comes before the lower one: quantities from 1 to 5 keep both 2s and drop the
    // 10.
    f.grid.FilterRows(2, u"ALL"_qs, 5, 1, QString());
    EXPECT_EQ(f.column(1), (QStringList{u"乙"_qs, u"乙"_qs, u"合计"_qs}));
    // "Cur" filters only the rows still shown. The amount 50 also lies within 0 to 1200, but its
    // row went with the previous filter, so after 1500 is dropped only 1000.5 is left.
    f.grid.FilterRows(3, u"Cur"_qs, 1200, 0, QString()); // money texts: the master values count
    EXPECT_EQ(f.column(1), (QStringList{u"乙"_qs, u"合计"_qs}));
    EXPECT_EQ(f.grid.Cell(3, 2), u"1000.5") << "in-place totals are plain four-decimal sums";
    // "ALL" starts again from every master row, so the rows dropped by the two filters above come
    // back.
    f.grid.FilterRows(1, u"ALL"_qs, 1e10, -1e10, QString());
    EXPECT_EQ(f.grid.RowCount(), 5) << "an empty text filters nothing from all rows";
    for (const QString& blank : {QString(), u"  "_qs}) {
        f.grid.FilterRows(1, u"Cur"_qs, 1e10, -1e10, blank);
        EXPECT_EQ(f.column(1), (QStringList{u"乙"_qs, u"甲"_qs, u"乙"_qs, u"合计"_qs})) << "nor from the rows shown";
    }
    f.grid.FilterRows(1, u"Cur"_qs, 1e10, -1e10, u"乙"_qs);
    EXPECT_EQ(f.column(1), (QStringList{u"乙"_qs, u"乙"_qs, u"合计"_qs})) << "a text narrows the rows shown";
}

TEST(QmxGrid, LocateAndColumnSetup)
{
    QmxFixture f;
    f.grid.RenderColumns();
    // The spy records only signals emitted after it is built, so it has to exist before the first
    // LocateNext().
    QSignalSpy messages(&f.grid, &QmxGridModel::message);
    f.grid.LocateNext();
    ASSERT_EQ(messages.size(), 1) << "F3 before any locate";
    EXPECT_EQ(messages[0][0].toString(), u"没有找到满足条件的记录！");
    f.grid.ApplyLocateDialog(1, 0, u"乙"_qs);
    EXPECT_EQ(f.grid.CurrentRow(), 1);
    // The search goes on below the current row: from row 1 it passes 甲 in row 2 and stops at the
    // second 乙 in row 3.
    f.grid.LocateNext();
    EXPECT_EQ(f.grid.CurrentRow(), 3);

    std::vector<ColumnSetupList::Row> rows = f.grid.ColumnSetupRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2][1], u"数量");
    EXPECT_EQ(rows[2][4], u"*");
    // In a set-up row, entry 1 is the heading, entry 2 the display caption and entry 4 the shown
    // mark. These edits hide 行号, rename 金额 and put it before 数量, so the order becomes master
    // columns 1, 3, 2.
    rows[0][4].clear();
    rows[3][2] = u"本期"_qs;
    std::swap(rows[2], rows[3]);
    f.grid.ApplyColumnSetup(rows);
    EXPECT_EQ(f.grid.ColOrders(), (QStringList{u"1"_qs, u"3"_qs, u"2"_qs}));
    EXPECT_EQ(f.grid.VisibleCaptions(), (QStringList{u"名称"_qs, u"本期"_qs, u"数量"_qs}));
    EXPECT_EQ(f.grid.ViewWidth(3), -1) << "columns past the order are hidden";
    // The rows are a copy taken before the set-up was applied, so they are fetched again to see
    // its result.
    rows = f.grid.ColumnSetupRows();
    EXPECT_EQ(rows[3][5], u"0") << "columns not in the order fill from the bottom";
    EXPECT_EQ(rows[3][4], u"");
}

TEST(QmxGrid, LayoutSlot)
{
    QmxFixture f;
    f.grid.SetNoteFileName(u"frmVoucherList"_qs);
    f.grid.RenderColumns();
    // The width is changed while view and master columns still match. After the next line view
    // column 1 would be master column 2, and the 180 would no longer belong to 名称.
    f.grid.ViewWidthChanged(1, 180);
    f.grid.SetColOrders({u"1"_qs, u"2"_qs});
    ASSERT_TRUE(f.grid.SaveLayout());

    QmxFixture g;
    g.grid.SetLayoutFile(f.grid.LayoutFile());
    g.grid.SetNoteFileName(u"frmVoucherList"_qs);
    QSignalSpy bar(&g.grid, &QmxGridModel::OnSetBarColWidth);
    // The callback is asked by layout key and returns display captions, each ended by "@#*". Two
    // captions are given here, for master columns 0 and 1.
    g.grid.LoadLayout([](const QString& key) { return key == u"frmVoucherList" ? u"A@#*B@#*"_qs : QString(); });
    EXPECT_EQ(g.grid.ColOrders(), (QStringList{u"1"_qs, u"2"_qs}));
    EXPECT_EQ(g.grid.Column(1).width, 180);
    EXPECT_EQ(g.grid.Column(0).display, u"A");
    EXPECT_EQ(g.grid.Column(1).display, u"B");
    EXPECT_EQ(bar.size(), 1);

    QmxFixture h;
    h.grid.SetLayoutFile(f.grid.LayoutFile());
    h.grid.SetNoteFileName(u"frmVoucherList"_qs);
    // The slot was saved with four visible columns. This grid is never rendered, so a column order
    // could come only from the slot, and an empty one shows that nothing was taken from it.
    h.grid.SetVisibleColCount(3);
    h.grid.LoadLayout();
    EXPECT_TRUE(h.grid.ColOrders().isEmpty()) << "a slot of another column count changes nothing";

    // Too many columns for one slot: the layout goes on in a continuation
    // slot and comes back whole.
    QmxGridModel wide;
    wide.SetLayoutFile(f.grid.LayoutFile());
    // A key of its own keeps this layout apart from the frmVoucherList slot in the same file.
    wide.SetNoteFileName(u"frmWide"_qs);
    wide.SetAllColCount(40);
    wide.SetVisibleColCount(40);
    wide.RenderColumns();
    wide.ViewWidthChanged(39, 77);
    QString error;
    ASSERT_TRUE(wide.SaveLayout(&error)) << error.toStdString();
    QmxGridModel again;
    again.SetLayoutFile(f.grid.LayoutFile());
    again.SetNoteFileName(u"frmWide"_qs);
    again.SetAllColCount(40);
    again.SetVisibleColCount(40);
    again.RenderColumns();
    again.LoadLayout();
    EXPECT_EQ(again.Column(39).width, 77);
}

TEST(ColumnSetupList, MovesTogglesAndRenames)
{
    // Builds a row whose heading is "c" and display caption "d" plus its number, so a check can
    // tell which row moved. Group 0 means no group.
    auto row = [](int n, const char* fixed, const char* shown, int group) {
        return ColumnSetupList::Row{QString::number(n),         QStringLiteral("c%1").arg(n), QStringLiteral("d%1").arg(n),
                                    QString::fromLatin1(fixed), QString::fromLatin1(shown),   QString::number(n),
                                    QString::number(group)};
    };
    ColumnSetupList list;
    list.setRows({row(1, "*", "*", 0), row(2, "", "*", 0), row(3, "", "*", 2), row(4, "", "*", 2), row(5, "", "", 0)});
    // Rows count from 1. A successful move updates the variable passed in, so it follows the moved
    // row; that is why the test sets it anew between checks.
    int current = 1;
    EXPECT_FALSE(list.moveDown(current)) << "a fixed row never moves";
    current = 2;
    EXPECT_FALSE(list.moveUp(current)) << "nor does a row move onto a fixed one";
    EXPECT_TRUE(list.moveDown(current)) << "an ungrouped row moves anywhere";
    EXPECT_EQ(current, 3);
    EXPECT_EQ(list.row(3)[1], u"c2");
    EXPECT_EQ(list.row(2)[1], u"c3");
    EXPECT_EQ(list.row(3)[0], u"3") << "the row number stays";
    current = 2; // c3 of group 2 next to c2 without group
    EXPECT_FALSE(list.moveDown(current)) << "a grouped row moves only next to its group";
    current = 5;
    EXPECT_FALSE(list.moveDown(current)) << "the last row does not move down";
    ColumnSetupList pair;
    // Both rows belong to group 2, so they may change places, unlike the grouped row next to an
    // ungrouped one above.
    pair.setRows({row(1, "", "*", 2), row(2, "", "*", 2)});
    current = 1;
    EXPECT_TRUE(pair.moveDown(current));
    // The move down left the variable at 2, so it is set back to the first row within the call.
    EXPECT_FALSE(pair.moveUp(current = 1)) << "the first row does not move up";

    ColumnSetupList three;
    three.setRows({row(1, "", "*", 0), row(2, "", "*", 0), row(3, "", "*", 0)});
    // Hiding row 1 leaves exactly two rows shown, which is why hiding row 2 or row 3 is then
    // refused.
    EXPECT_TRUE(three.toggle(1));
    EXPECT_FALSE(three.toggle(2)) << "two rows always stay shown";
    EXPECT_FALSE(three.toggle(3));
    EXPECT_TRUE(three.toggle(1)) << "a hidden row shows again";
    // Renaming changes the display caption in entry 2.
    three.rename(2, u"新名"_qs);
    EXPECT_EQ(three.row(2)[2], u"新名");

    ColumnSetupList grouped;
    grouped.setRows({row(1, "", "*", 1), row(2, "", "*", 1), row(3, "*", "*", 0)});
    // Row 1 may be hidden because row 2 still shows group 1 and two rows remain shown in the list.
    EXPECT_TRUE(grouped.toggle(1));
    EXPECT_FALSE(grouped.toggle(2)) << "the last shown row of its group";
    EXPECT_FALSE(grouped.toggle(3)) << "fixed";
}
