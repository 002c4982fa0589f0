#include "controls/plain/PlainGridCore.h"
#include "controls/plain/TSupGrids.h"

#include <QtTest/QTest>

#include <gtest/gtest.h>

using namespace ledra::controls;

namespace {

// A grid of rows 0..3 whose column 0 holds the row's original number.
PlainGridCore numbered(int rows = 4)
{
    PlainGridCore g;
    g.setRowCount(rows);
    for (int r = 0; r < rows; ++r)
        g.setCell(0, r, QString::number(r));
    return g;
}

QStringList column0(const PlainGridCore& g)
{
    QStringList out;
    for (int r = 0; r < g.rowCount(); ++r)
        out.append(g.cell(0, r));
    return out;
}

} // namespace

TEST(PlainGrid, StartsWithItsOwnDefaults)
{
    PlainGridCore g;
    EXPECT_EQ(g.defaultRowHeight(), 20);
    EXPECT_EQ(g.colWidth(0), 30);
    EXPECT_EQ(g.steps(), 5);
    for (GridOption o : {GridOption::goRowMoving, GridOption::goColMoving, GridOption::goEditing, GridOption::goTabs})
        EXPECT_TRUE(g.options().testFlag(o));
}

TEST(PlainGrid, RowsInsertDeleteAndClearKeepCellsAndFormatsTogether)
{
    PlainGridCore g = numbered();
    g.setFormat(0, 2, {int(Qt::AlignRight), {}, {}});
    g.InsertRow(1);
    EXPECT_EQ(column0(g), (QStringList{"0", "", "1", "2", "3"}));
    EXPECT_EQ(g.format(0, 3).alignment, int(Qt::AlignRight)); // moved with its text

    PlainGridCore d = numbered();
    d.setFormat(0, 2, {int(Qt::AlignRight), {}, {}});
    d.DeleteRow(1);
    EXPECT_EQ(column0(d), (QStringList{"0", "2", "3"}));
    EXPECT_EQ(d.format(0, 1).alignment, int(Qt::AlignRight));
    d.setRowCount(4);
    EXPECT_EQ(d.cell(0, 3), ""); // growing again shows an empty last row

    PlainGridCore c = numbered();
    c.ClearRow(2);
    EXPECT_EQ(column0(c), (QStringList{"0", "1", "", "3"}));
    c.ClearRows();
    EXPECT_EQ(column0(c), (QStringList{"0", "", "", ""}));
}

TEST(PlainGrid, StepsOutsideTheRangeAreRefusedWithAMessage)
{
    PlainGridCore g;
    QStringList refusals;
    g.onRefusal = [&](const QString& m) { refusals.append(m); };
    EXPECT_FALSE(g.setSteps(200));
    EXPECT_FALSE(g.setSteps(4));
    EXPECT_TRUE(g.setSteps(100));
    EXPECT_EQ(g.steps(), 100);
    EXPECT_EQ(refusals, (QStringList{"Too Long Steps", "Too Small steps"}));
}

TEST(PlainGrid, ArrowKeysMoveOneColumnAtATime)
{
    // Five columns of 64 beside column 0 of 30: all fit in 400.
    PlainGridCore g;
    g.setColCount(5);
    g.setGridWidth(400);
    g.setCol(1);
    g.setLeftCol(1);
    for (int expected : {2, 3, 4, 4}) {
        g.arrowRight();
        EXPECT_EQ(g.col(), expected);
    }
    for (int expected : {3, 2, 1, 1}) {
        g.arrowLeft();
        EXPECT_EQ(g.col(), expected);
    }

    // Narrow: the columns scroll when the current one is the first hidden.
    PlainGridCore n;
    n.setColCount(8);
    n.setGridWidth(200); // column 0 and two more fit
    n.setCol(1);
    n.setLeftCol(1);
    for (int i = 0; i < 3; ++i)
        n.arrowRight();
    EXPECT_EQ(n.col(), 4); // onto the first column that does not fit
    EXPECT_EQ(n.leftCol(), 1);
    n.arrowRight(); // now the columns scroll
    EXPECT_EQ(n.leftCol(), 2);
    EXPECT_EQ(n.col(), 5);
    for (int i = 0; i < 3; ++i)
        n.arrowLeft();
    EXPECT_EQ(n.col(), 2);
    EXPECT_EQ(n.leftCol(), 2);
    n.arrowLeft(); // the current column is the first shown: scroll back
    EXPECT_EQ(n.leftCol(), 1);
    EXPECT_EQ(n.col(), 1);

    // Row selection: the arrows scroll and never move the current column.
    PlainGridCore r;
    r.setColCount(8);
    r.setGridWidth(200);
    r.setOptions(r.options() | GridOption::goRowSelect);
    r.setCol(1);
    r.setLeftCol(1);
    r.arrowRight();
    EXPECT_EQ(r.leftCol(), 2);
    EXPECT_EQ(r.col(), 1);
    r.arrowLeft();
    r.arrowLeft();
    EXPECT_EQ(r.leftCol(), 1);
    EXPECT_EQ(r.col(), 1);
}

TEST(PlainGrid, TheViewHandsArrowKeysToTheCoreAndShowsItsCells)
{
    TSupGrids grid;
    grid.resize(500, 200);
    grid.SetColCount(4);
    grid.SetRowCount(3);
    grid.SetCell(1, 1, QStringLiteral("甲"));
    grid.SetColWidth(3, -1);
    grid.show();
    EXPECT_TRUE(grid.isColumnHidden(3));
    EXPECT_EQ(grid.model()->data(grid.model()->index(1, 1)).toString(), "甲");
    grid.SetRow(1);
    grid.SetCol(1);
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_EQ(grid.currentIndex().column(), 2);
    bool asked = false;
    grid.onKeyDown = [&](QKeyEvent* e) {
        asked = e->key() == Qt::Key_Return;
        return asked;
    };
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_TRUE(asked);
}
