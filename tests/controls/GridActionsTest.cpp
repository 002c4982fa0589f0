// Sorting, filtering, locating, column set-up and header groups of the list
// grid.
#include "GridFixture.h"

#include <QtTest/QSignalSpy>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::controls;
using ledra::test::GridFixture;

namespace {

// The row number column is in the definitions but not in the fields: the grid fills it itself, so
// view column 1 is the first field.
const QStringList kDefs{u"行号"_qs, u"商品全名"_qs, u"数量"_qs, u"金额"_qs, u"日期"_qs};
const QStringList kFields{u"商品全名"_qs, u"数量"_qs, u"金额"_qs, u"日期"_qs};
// Cells in the order of kFields. Rows 1 and 3 share both name and quantity, which makes the order
// of equal keys visible.
const std::vector<QStringList> kRows{
    {u"乙"_qs, u"2"_qs, u"150"_qs, u"2004-01-03"_qs},
    {u"甲"_qs, u"10"_qs, u"50"_qs, u"2004-01-01"_qs},
    {u"乙"_qs, u"2"_qs, u"100"_qs, u"2004-01-02"_qs},
    {u"丙"_qs, u"1"_qs, u"100"_qs, u"2004-02-01"_qs},
};

// Day serial counted from 1899-12-30, the form in which the filter takes its date limits.
int day(int y, int m, int d)
{
    return int(QDate(1899, 12, 30).daysTo(QDate(y, m, d)));
}

} // namespace

TEST(GeneralGridSort, DoubleSortTogglesAndKeepsEqualKeysInOrder)
{
    GridFixture f;
    f.grid.SetNeedTotalRow(true);
    f.grid.SetTotalCol(0);
    f.show(kDefs, kFields, kRows);
    // Direction -1 means toggle; the first call sorts ascending. As texts, 10 would come before 2.
    f.grid.SortByColumn(2, 1, -1); // 数量 as numbers: 1, 2, 2, 10
    EXPECT_EQ(f.grid.SortDirection(), GeneralGridModel::kAscending);
    // The links are one-based source rows, and -1 is the total row, which stays last in either
    // direction.
    EXPECT_EQ(f.links(), (QStringList{u"4"_qs, u"1"_qs, u"3"_qs, u"2"_qs, u"-1"_qs}));
    EXPECT_EQ(f.column(0), (QStringList{u"1"_qs, u"2"_qs, u"3"_qs, u"4"_qs, u"合计"_qs})) << "renumbered";
    f.grid.SortByColumn(2, 1, -1);
    EXPECT_EQ(f.grid.SortDirection(), GeneralGridModel::kDescending);
    EXPECT_EQ(f.links(), (QStringList{u"2"_qs, u"3"_qs, u"1"_qs, u"4"_qs, u"-1"_qs})) << "equal keys reversed";
    EXPECT_EQ(f.grid.SortedColumn(), 2);

    f.grid.SortByColumn(1, 1, GeneralGridModel::kAscending); // texts in code page 936: 丙 甲 乙
    // Rows 3 and 1 are equal by name and keep the order they had in the view just before, where 3
    // came first. The sort therefore works on the rows as shown, not on the source order.
    EXPECT_EQ(f.links(), (QStringList{u"4"_qs, u"2"_qs, u"3"_qs, u"1"_qs, u"-1"_qs}));
    f.grid.RenderView();
    EXPECT_EQ(f.grid.SortedColumn(), -1) << "rendering clears the sort";
    // The last direction was ascending and outlived the rendering, so the toggle gives descending
    // although no column was marked as sorted.
    f.grid.SortByColumn(1, 1, -1);
    EXPECT_EQ(f.grid.SortDirection(), GeneralGridModel::kDescending) << "the direction toggles on from its last value";
}

TEST(GeneralGridSort, TextKeysCompareTheFirstTwentyCharacters)
{
    GridFixture f;
    const QString head(20, u'名');
    // The first two names differ only in character 21. Compared in full, 甲 would come before 乙;
    // cut to twenty characters they are equal and keep their order.
    f.show({u"商品全名"_qs}, {u"商品全名"_qs}, {{head + QStringLiteral("乙")}, {head + QStringLiteral("甲")}, {u"丙"_qs}});
    f.grid.SortByColumn(0, 1, GeneralGridModel::kAscending);
    EXPECT_EQ(f.links(), (QStringList{u"3"_qs, u"1"_qs, u"2"_qs}));
}

TEST(GeneralGridSort, TinyViewsAndBlankRows)
{
    {
        GridFixture f;
        f.grid.SetNeedTotalRow(true);
        f.show(kDefs, kFields, {kRows[0]});
        // With a single data row the total row must not be drawn into the sort.
        f.grid.SortByColumn(1, 1, -1);
        EXPECT_EQ(f.links(), (QStringList{u"1"_qs, u"-1"_qs}));
    }
    for (const bool noSortSpace : {false, true}) {
        GridFixture f;
        f.grid.SetNoSortSpace(noSortSpace);
        f.show({u"商品全名"_qs, u"数量"_qs}, {u"商品全名"_qs, u"数量"_qs},
               {{u"乙"_qs, u"2"_qs}, {u""_qs, u""_qs}, {u"甲"_qs, u"1"_qs}, {u"丙"_qs, u"3"_qs}});
        f.grid.SortByColumn(1, 1, GeneralGridModel::kAscending);
        // A blank quantity sorts below 1 and comes first in ascending order, unless SetNoSortSpace
        // sends blank rows to the end. In descending order the blank row is last either way, so
        // both settings agree.
        EXPECT_EQ(f.links(),
                  noSortSpace ? (QStringList{u"3"_qs, u"1"_qs, u"4"_qs, u"2"_qs}) : (QStringList{u"2"_qs, u"3"_qs, u"1"_qs, u"4"_qs}));
        f.grid.SortByColumn(1, 1, GeneralGridModel::kDescending);
        EXPECT_EQ(f.links(),
                  noSortSpace ? (QStringList{u"4"_qs, u"1"_qs, u"3"_qs, u"2"_qs}) : (QStringList{u"4"_qs, u"1"_qs, u"3"_qs, u"2"_qs}));
    }
}

TEST(GeneralGridFilter, AllAndCurrentModes)
{
    GridFixture f;
    f.grid.SetNeedTotalRow(true);
    f.grid.SetTotalCol(0);
    f.show(kDefs, kFields, kRows);

    // The upper limit comes before the lower one; an empty text leaves that side open. Row 2 with
    // 50 drops out.
    f.grid.ApplyFilterDialog(3, QString(), u"100"_qs, 0, 0, false, QString()); // 金额 >= 100 of all rows
    EXPECT_EQ(f.links(), (QStringList{u"1"_qs, u"3"_qs, u"4"_qs, u"-1"_qs}));
    // The total is added up again over the rows left: 150 + 100 + 100 = 350.
    EXPECT_EQ(f.grid.ViewText(4, 3), u"350");
    f.grid.ApplyFilter(1, u"cur"_qs, 1e10, -1e10, u"乙"_qs); // narrows the rows shown
    EXPECT_EQ(f.links(), (QStringList{u"1"_qs, u"3"_qs, u"-1"_qs}));
    // The rows left are numbered afresh from 1, without gaps.
    EXPECT_EQ(f.column(0), (QStringList{u"1"_qs, u"2"_qs, u"合计"_qs}));
    EXPECT_EQ(f.grid.ViewText(3, 3), u"250");
    f.grid.ApplyFilter(1, u"Cur"_qs, 1e10, -1e10, QString());
    EXPECT_EQ(f.links(), (QStringList{u"1"_qs, u"3"_qs, u"-1"_qs})) << "a blank text filters nothing";

    f.grid.ApplyFilterDialog(4, QString(), QString(), day(2004, 1, 2), day(2004, 1, 31), false, QString());
    EXPECT_EQ(f.links(), (QStringList{u"1"_qs, u"3"_qs, u"-1"_qs})) << "dates, both ends included";
    // Upper limit 5, lower limit 2: both rows with quantity 2 stay, while 10 and 1 go.
    f.grid.ApplyFilterDialog(2, u"5"_qs, u"2"_qs, 0, 0, false, QString());
    EXPECT_EQ(f.links(), (QStringList{u"1"_qs, u"3"_qs, u"-1"_qs}));
    // Row 2 was not in the view before this call, so the filter starts from all rows again rather
    // than narrowing the last result.
    f.grid.ApplyFilterDialog(1, QString(), QString(), 0, 0, false, u"甲"_qs);
    EXPECT_EQ(f.links(), (QStringList{u"2"_qs, u"-1"_qs}));

    const std::vector<FilterColumn> columns = f.grid.FilterColumns();
    ASSERT_EQ(columns.size(), 4u) << "never the row-number column";
    EXPECT_EQ(columns[0].viewColumn, 1);
    // The type tells how a column is filtered: 3 for the text column, 1 for the number column, 2
    // for the date column.
    EXPECT_EQ(columns[0].type, u"3");
    EXPECT_EQ(columns[1].type, u"1");
    EXPECT_EQ(columns[3].type, u"2");
}

TEST(GeneralGridLocate, DirectionsNumbersAndNext)
{
    GridFixture f;
    f.show(kDefs, kFields, kRows);
    QSignalSpy messages(&f.grid, &GeneralGridModel::message);
    f.grid.Locate(1, 1, u"乙"_qs, GeneralGridModel::kAscending);
    EXPECT_EQ(f.grid.GetCurrentRow(), 1);
    f.grid.LocateNext();
    EXPECT_EQ(f.grid.GetCurrentRow(), 3) << "F3 finds the next match below";
    // Row 1 holds 150, so the first match is row 3 with 100, which differs from the number
    // searched by 0.00001.
    f.grid.Locate(3, 1, u"100.00001"_qs, GeneralGridModel::kAscending);
    EXPECT_EQ(f.grid.GetCurrentRow(), 3) << "numbers match within 0.0001";
    EXPECT_TRUE(messages.isEmpty());
    f.grid.SetCurrentRow(2);
    f.grid.Locate(1, 1, u"乙"_qs, GeneralGridModel::kDescending); // upwards from row 1: only row 1
    EXPECT_EQ(f.grid.GetCurrentRow(), 1);
    // Starting at 0 and going up there is no data row to look at, so the message is sent once,
    // with its text first and its title second.
    f.grid.Locate(1, 0, u"乙"_qs, GeneralGridModel::kDescending);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0][0].toString(), u"没有找到满足条件的记录!");
    EXPECT_EQ(messages[0][1].toString(), u"提示");
    f.grid.Locate(1, 1, QString(), GeneralGridModel::kAscending);
    EXPECT_EQ(messages.size(), 2) << "an empty text never matches";
}

TEST(GeneralGridSetup, HidingRenamingAndDragging)
{
    GridFixture f;
    f.grid.SetNoteFileName(u"frmTest.grid"_qs);
    f.show(kDefs, kFields, kRows);
    std::vector<ColumnSetupRow> rows = f.grid.ColumnSetupRows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[2].caption, u"数量");
    // Three changes in one set-up: 数量 is hidden, 金额 gets another heading, and 金额 and 日期 change
    // places.
    rows[2].visible = false;
    rows[3].display = u"本次金额"_qs;
    std::swap(rows[3], rows[4]);
    f.grid.ApplyColumnSetup(rows);
    EXPECT_EQ(f.grid.VisibleOrder(), (QStringList{u"行号"_qs, u"商品全名"_qs, u"日期"_qs, u"金额"_qs}));
    // Hidden columns stay in the full list, marked with @@@. Both lists keep the original names;
    // the new heading shows only in the view.
    EXPECT_EQ(f.grid.AllColumns(), (QStringList{u"行号"_qs, u"商品全名"_qs, u"数量@@@"_qs, u"日期"_qs, u"金额"_qs}));
    EXPECT_EQ(f.grid.ViewText(0, 3), u"本次金额");
    EXPECT_TRUE(QFile::exists(f.grid.LayoutFile())) << "the set-up is saved at once";

    // Positions count visible columns only, so 3 is 金额 and it moves in front of 商品全名.
    f.grid.MoveViewColumn(3, 1);
    EXPECT_EQ(f.grid.VisibleOrder(), (QStringList{u"行号"_qs, u"金额"_qs, u"商品全名"_qs, u"日期"_qs}));
    // The visible names are put back into the slots of visible entries, 0, 1, 3 and 4, while 数量
    // keeps slot 2.
    EXPECT_EQ(f.grid.AllColumns(), (QStringList{u"行号"_qs, u"金额"_qs, u"数量@@@"_qs, u"商品全名"_qs, u"日期"_qs}))
        << "hidden entries stay in place";
    // The kinds follow their columns to the new places, in the same order as the names above.
    EXPECT_EQ(f.grid.VisibleKinds(), (std::vector<int>{183, 385, 2, 83}));
}

TEST(GeneralGridHead, GroupsAndTheirWidths)
{
    GridFixture f;
    // Group titles, picked by the number after # in a column definition: #1 takes the first, #2
    // the second.
    f.grid.FieldColToCol() = {u"基本信息"_qs, u"金额"_qs};
    f.grid.SetHeadVisible(true);
    f.show({u"商品编号#1"_qs, u"商品全名#1"_qs, u"单位#1"_qs, u"金额#2"_qs, u"税额#2"_qs}, {}, {});
    ASSERT_EQ(f.grid.HeadColCount(), 2);
    // A group line holds its first and last column, counted from 0, and then its title.
    EXPECT_EQ(f.grid.HeadGroups()[0].line(), u"0,2;基本信息");
    EXPECT_EQ(f.grid.HeadGroups()[1].line(), u"3,4;金额");
    // Widths 50, 120, 30, 65, 65 with line width 1.
    EXPECT_EQ(f.grid.LayoutHeadGroups(1, 1), (std::vector<int>{202, 131, 1000}));
    // Column 0 still counts with its 50 although the view starts at column 4; of the second group
    // only column 4 is left.
    EXPECT_EQ(f.grid.LayoutHeadGroups(4, 1), (std::vector<int>{50, 65, 1000})) << "scrolled out columns do not count";
    f.grid.ColumnWidthChanged(4, 100);
    // The view now starts past the last column, so the width of 100 just set does not count. A
    // group without a shown column gives -1, not 0.
    EXPECT_EQ(f.grid.LayoutHeadGroups(5, 2), (std::vector<int>{50, -1, 1000}));
}
