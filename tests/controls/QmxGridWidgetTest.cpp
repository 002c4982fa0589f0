// The string grid and the two-part grid on screen (offscreen): where the
// mouse is and where the arrow keys go, the sorted column's colour and
// mark, the account columns' raised lines, the settings and events the
// two-part grid passes through, and the shared cell routines on every grid.
#include "GridFixture.h"

#include "common/misc/CellGridRoutines.h"
#include "controls/grid/GeneralGrid.h"
#include "controls/grid/QmxGrid.h"
#include "controls/grid/model/QmxGridGeometry.h"
#include "controls/plain/TSupGrids.h"

#include <QtTest/QSignalSpy>
#include <QtTest/QTest>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

#include <functional>

using namespace ledra;
using namespace ledra::controls;

namespace {

// A 40-pixel fixed column and five of 64 in a grid 200 pixels wide.
QmxColumnsView sixColumns(int leftCol, int gridWidth = 200)
{
    QmxColumnsView v;
    // Each column is followed by its 1-pixel line, so at leftCol 1 column 1 starts at 41, column 2
    // at 106, column 3 at 171 and column 4 at 236, past the 200 of the default grid. The
    // expectations of both geometry tests can be worked out from these starts.
    v.widths = {40, 64, 64, 64, 64, 64};
    v.fixedCols = 1;
    v.leftCol = leftCol;
    v.lineWidth = 1;
    v.gridWidth = gridWidth;
    v.rendered = 6;
    return v;
}

// Four data columns (行号, 名称, 数量, 金额) and three rows, rendered.
struct DoubleGrid {
    // Declared before the grid and so destroyed after it: the directory of the layout file is
    // still there while the grid goes.
    test::TempDir dir;
    TQmxDoubleGrid g;

    DoubleGrid()
    {
        // Set before the columns, so that the grid works with a layout file in this fixture's own
        // directory and not with one left elsewhere.
        g.Body().Model().SetLayoutFile(dir.file(u"xtconfig.dat"_qs));
        g.resize(500, 200);
        g.SetAllColCount(4);
        g.SetVisibleColCount(4);
        g.SetFieldName({u"行号##行号"_qs, u"名称##name"_qs, u"数量@@NUM,Y##qty"_qs, u"金额@@numy##total"_qs});
        const QStringList rows[] = {{u"1"_qs, u"乙"_qs, u"2"_qs, u"15"_qs},
                                    {u"2"_qs, u"甲"_qs, u"10"_qs, u"50"_qs},
                                    {u"3"_qs, u"丙"_qs, u"1"_qs, u"7"_qs}};
        // Row 0 holds the headings, so data row r goes to grid row r + 1. The total of 4 set
        // afterwards counts the heading row too.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                g.SetCell(c, r + 1, rows[r][c]);
        g.SetTotalRowCount(4);
        g.show();
        // EXPECT and not ASSERT, because the fatal form returns from the function and cannot be
        // used in a constructor. The tests read positions and pixels, which need a window that is
        // really shown, hence the wait before ApplyColumns.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&g));
        g.ApplyColumns();
    }
    TQmxGrid& body() { return g.Body(); }
    QHeaderView* header() { return body().horizontalHeader(); }
    // Ten pixels in from the left and half-way down keeps clear of the sizing edge and the top
    // edge, where the mouse column reads -1.
    QPoint headerPoint(int col) { return QPoint(header()->sectionViewportPosition(col) + 10, header()->height() / 2); }
    // Takes grid rows, counted with the headings as row 0, while the Qt model counts data rows
    // only: grid row 1 is model row 0. Columns have the same index in both.
    QPoint cellPoint(int row, int col) { return body().visualRect(body().model()->index(row - 1, col)).center(); }
};

} // namespace

TEST(QmxGridGeometry, MouseColumnSkipsSizingEdgesAndScrolledColumns)
{
    struct Case {
        int leftCol, x, y;
        int col;
    };
    // The heading row is 20 high, so y 0 and y 20 both miss it. Column 0 is 40 wide: x 38 still
    // hits, its last pixel 39 does not. At leftCol 3, column 3 follows the fixed column directly
    // and starts at 41, so x 50 falls into it. The last column ends before 366, so x 400 hits
    // nothing.
    const Case cases[] = {
        {1, 5, 0, -1},                                                  // on the top edge: not in the heading row
        {1, 5, 20, -1},                                                 // below it
        {1, 1, 5, 0},    {1, 38, 5, 0},  {1, 39, 5, -1},                // the sizing edge of column 0
        {1, 42, 5, 1},   {1, 103, 5, 1}, {1, 107, 5, 2}, {3, 50, 5, 3}, // columns 1 and 2 are scrolled away
        {1, 400, 5, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qmxMouseColumn(sixColumns(c.leftCol), c.x, c.y, 20), c.col) << c.leftCol << " " << c.x << "," << c.y;
}

TEST(QmxGridGeometry, ArrowKeysScrollAndMoveByTheRules)
{
    // Column 3 starts at 171 and is cut off at 200, yet it does not count as hidden; column 4,
    // starting at 236, is the first that does. At a width of 1000 all six columns fit, and nothing
    // is left to scroll to.
    EXPECT_EQ(qmxFirstHiddenColumn(sixColumns(1)), 4);
    EXPECT_TRUE(qmxMoreColumnsRight(sixColumns(1)));
    EXPECT_FALSE(qmxMoreColumnsRight(sixColumns(1, 1000)));
    struct Case {
        const char* what;
        QmxColumnsView view;
        bool right, rowSelect;
        int col;
        int leftAfter, colAfter;
    };
    // Without row selection a scroll takes the current column along, so LeftCol 1 and column 1
    // both become 2; with it only LeftCol changes. Both values stop at 1, the first column after
    // the fixed one, and never reach 0.
    const Case cases[] = {
        {"right scrolls while columns are hidden", sixColumns(1), true, false, 1, 2, 2},
        {"right with row selection only scrolls", sixColumns(1), true, true, 1, 2, 1},
        {"right on the last column that fits", sixColumns(1, 1000), true, false, 5, 1, 5},
        {"right moves while nothing is hidden", sixColumns(1, 1000), true, false, 2, 1, 3},
        {"left at LeftCol scrolls back and moves", sixColumns(2), false, false, 2, 1, 1},
        {"left at the first scrollable column", sixColumns(1), false, false, 1, 1, 1},
        {"left right of LeftCol only moves", sixColumns(1), false, false, 3, 1, 2},
        {"left with row selection only scrolls", sixColumns(3), false, true, 3, 2, 3},
        {"left with row selection stops at the fixed columns", sixColumns(1), false, true, 1, 1, 1},
    };
    for (const Case& c : cases) {
        // The last argument is the number of columns: with 6 of them column 5 is the last, and the
        // right arrow leaves it where it is.
        const QmxArrowMove m = qmxArrowKey(c.view, c.right, c.rowSelect, c.col, 6);
        EXPECT_EQ(m.leftCol, c.leftAfter) << c.what;
        EXPECT_EQ(m.col, c.colAfter) << c.what;
    }
}

TEST(QmxGridWidget, SortedHeadingTakesSortColorAndTheMark)
{
    DoubleGrid w;
    QAbstractItemModel* m = w.body().model();
    EXPECT_EQ(w.body().VisibleSortMark(), nullptr);
    EXPECT_EQ(w.body().SortColor(), QColor(0, 128, 128)) << "clTeal";

    // Double-clicking heading 0 never sorts; heading 2 sorts ascending, then descending.
    QTest::mouseDClick(w.header()->viewport(), Qt::LeftButton, {}, w.headerPoint(0));
    EXPECT_EQ(w.body().Model().SortColumn(), -1);
    QTest::mouseDClick(w.header()->viewport(), Qt::LeftButton, {}, w.headerPoint(2));
    // Fatal, because the cell, colour and mark checks that follow mean something only while column
    // 2 is the sorted one.
    ASSERT_EQ(w.body().Model().SortColumn(), 2);
    EXPECT_EQ(w.g.GetCell(1, 1), u"丙");
    EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(0, 128, 128));
    EXPECT_NE(m->headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(0, 128, 128));
    // VisibleSortMark returns null while no mark is shown, so the ASSERT has to stand before the
    // first use of the pointer.
    const QLabel* mark = w.body().VisibleSortMark();
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->pixmap().toImage(), w.body().SortGlyphDown().toImage()) << "ascending shows the down glyph";
    // The mark is placed from the right edge of the sorted section, 16 pixels in, and not from its
    // left edge; the resize further down depends on that.
    EXPECT_EQ(mark->x(), w.header()->sectionViewportPosition(2) + w.header()->sectionSize(2) - 16);
    EXPECT_EQ(mark->y(), 5);

    QTest::mouseDClick(w.header()->viewport(), Qt::LeftButton, {}, w.headerPoint(2));
    // The descending order tells numbers from text: as numbers 10 (甲) comes first, as text "2" (乙)
    // would. The ascending order cannot tell them apart, since 1 (丙) leads either way.
    EXPECT_EQ(w.g.GetCell(1, 1), u"甲");
    ASSERT_NE(w.body().VisibleSortMark(), nullptr);
    EXPECT_EQ(w.body().VisibleSortMark()->pixmap().toImage(), w.body().SortGlyphUp().toImage());
    // Nothing is sorted or rendered in between, so the resize alone has to move the mark.
    w.header()->resizeSection(2, 120);
    EXPECT_EQ(w.body().VisibleSortMark()->x(), w.header()->sectionViewportPosition(2) + 120 - 16) << "the mark follows the edge";

    // The new colour must show on the heading that is already sorted, without another sort or
    // ApplyColumns.
    w.body().SetSortColor(QColor(255, 0, 0));
    EXPECT_EQ(m->headerData(2, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    w.body().Model().SetCloseSort(true);
    QTest::mouseDClick(w.header()->viewport(), Qt::LeftButton, {}, w.headerPoint(1));
    EXPECT_EQ(w.body().Model().SortColumn(), 2) << "CloseSort keeps the order";

    w.g.ApplyColumns();
    EXPECT_EQ(w.body().VisibleSortMark(), nullptr) << "rendering again hides the mark";
}

TEST(QmxGridWidget, CurMouseColOnlyOverTheHeadings)
{
    DoubleGrid w;
    EXPECT_EQ(w.body().CurMouseCol(), -1);
    QTest::mouseMove(w.header()->viewport(), w.headerPoint(3));
    EXPECT_EQ(w.body().CurMouseCol(), 3);
    // The last pixel of section 1, the same edge rule as x 39 for the 40-pixel column in the
    // geometry test.
    const int edge = w.header()->sectionViewportPosition(1) + w.header()->sectionSize(1) - 1;
    QTest::mouseMove(w.header()->viewport(), QPoint(edge, w.header()->height() / 2));
    EXPECT_EQ(w.body().CurMouseCol(), -1) << "the sizing edge";
    QTest::mouseMove(w.body().viewport(), w.cellPoint(1, 2));
    EXPECT_EQ(w.body().CurMouseCol(), -1) << "over the cells";
}

TEST(QmxGridWidget, ArrowKeysScrollTheBody)
{
    DoubleGrid w;
    // At 150 pixels the four columns no longer fit. The first key press needs that, because the
    // right arrow raises LeftCol only while columns are hidden.
    w.g.resize(150, 200);
    w.g.ApplyColumns();
    // Model cell (0, 1) is grid row 1, column 1: the first column after the fixed one, where the
    // left arrow has to stop again at the end.
    w.body().setCurrentIndex(w.body().model()->index(0, 1));
    EXPECT_EQ(w.g.GetLeftCol(), 1);
    QTest::keyClick(&w.body(), Qt::Key_Right);
    EXPECT_EQ(w.g.GetLeftCol(), 2) << "columns to the right are hidden";
    EXPECT_EQ(w.g.GetCol(), 2);
    QTest::keyClick(&w.body(), Qt::Key_Left);
    EXPECT_EQ(w.g.GetLeftCol(), 1);
    EXPECT_EQ(w.g.GetCol(), 1);
    QTest::keyClick(&w.body(), Qt::Key_Left);
    EXPECT_EQ(w.g.GetCol(), 1) << "never into the fixed column";
}

TEST(QmxGridWidget, AccountColumnsGetRaisedLines)
{
    DoubleGrid w;
    TQmxGrid& b = w.body();
    // The red ground makes the white line visible to the test; on a white row the check one pixel
    // left of the black line would pass with nothing drawn.
    b.Model().SetRowColor(1, clRed);
    // Reads the pixel at the right edge of a column, half-way down the first data row and so away
    // from the horizontal lines; a negative dx moves it left. It grabs the viewport anew on each
    // call, so a reading shows the settings of that moment.
    const auto pixelAt = [&](int col, int dx) {
        const QImage img = b.viewport()->grab().toImage();
        const int x = b.columnViewportPosition(col) + b.columnWidth(col) - 1 + dx;
        return img.pixelColor(x, b.rowViewportPosition(0) + b.rowHeight(0) / 2);
    };
    EXPECT_NE(pixelAt(0, 0), QColor(Qt::black));
    b.SetFixLineAccount(true);
    EXPECT_EQ(pixelAt(0, 0), QColor(Qt::black));
    EXPECT_EQ(pixelAt(0, -1), QColor(Qt::white)) << "white left of black on the red row";
    EXPECT_EQ(pixelAt(2, 0), QColor(Qt::black)) << "three account columns";
    EXPECT_EQ(pixelAt(3, 0) == QColor(Qt::black), false);
    // The bottom pixel row of the first data row. The x of 10 used with it lies inside column 0,
    // away from the vertical line at its right edge.
    const int y = b.rowViewportPosition(0) + b.rowHeight(0) - 1;
    const QImage img = b.viewport()->grab().toImage();
    EXPECT_EQ(img.pixelColor(10, y), QColor(Qt::black)) << "black under each row";
    EXPECT_EQ(img.pixelColor(10, y - 1), QColor(Qt::white));

    // The mode alone takes the raised columns from three to two, with no ApplyColumns: the line
    // after column 1 stays and the one after column 2 goes.
    b.SetHeadMode(TAccountGridMode::agmDepZhong);
    EXPECT_EQ(b.FixLineColumns(), 2);
    EXPECT_EQ(pixelAt(1, 0), QColor(Qt::black));
    EXPECT_NE(pixelAt(2, 0), QColor(Qt::black));
}

TEST(QmxDoubleGrid, PassesTheBodysEventsWithItselfAsSender)
{
    // The records outlive the grid: it may still lose focus while it goes.
    QList<QObject*> clicks, dbl, enter, exits, keys, cells;
    QList<int> keyCodes;
    QList<QPoint> selected;
    DoubleGrid w;
    // Connected only once the fixture is built, so the events of filling and showing the grid are
    // not recorded. The check of the first selected cell relies on this.
    QObject::connect(&w.g, &TQmxDoubleGrid::OnClick, [&](QObject* s) { clicks.append(s); });
    QObject::connect(&w.g, &TQmxDoubleGrid::OnDblClick, [&](QObject* s) { dbl.append(s); });
    QObject::connect(&w.g, &TQmxDoubleGrid::OnEnter, [&](QObject* s) { enter.append(s); });
    QObject::connect(&w.g, &TQmxDoubleGrid::OnExit, [&](QObject* s) { exits.append(s); });
    QObject::connect(&w.g, &TQmxDoubleGrid::OnKeyDown, [&](QObject* s, int key, Qt::KeyboardModifiers) {
        keys.append(s);
        keyCodes.append(key);
    });
    QObject::connect(&w.g, &TQmxDoubleGrid::OnSelectCell, [&](QObject* s, int col, int row) {
        cells.append(s);
        // Column as x and row as y, so (1, 2) in the checks is column 1, grid row 2.
        selected.append(QPoint(col, row));
    });

    QTest::mouseClick(w.body().viewport(), Qt::LeftButton, {}, w.cellPoint(2, 1));
    QTest::mouseDClick(w.body().viewport(), Qt::LeftButton, {}, w.cellPoint(2, 1));
    // Sent directly to the body, so that OnEnter and OnExit do not depend on the window system
    // handing over the focus.
    QFocusEvent in(QEvent::FocusIn);
    QCoreApplication::sendEvent(&w.body(), &in);
    QFocusEvent out(QEvent::FocusOut);
    QCoreApplication::sendEvent(&w.body(), &out);
    QTest::keyClick(&w.body(), Qt::Key_Down);

    // An empty list must end the test, since a loop over nothing would pass. It also covers
    // selected.last() below, which needs an entry: selected is filled together with cells.
    for (const QList<QObject*>* list : {&clicks, &dbl, &enter, &exits, &keys, &cells}) {
        ASSERT_FALSE(list->isEmpty());
        for (QObject* s : *list)
            EXPECT_EQ(s, &w.g);
    }
    EXPECT_EQ(keyCodes.value(0), int(Qt::Key_Down));
    EXPECT_EQ(selected.value(0), QPoint(1, 2));
    EXPECT_EQ(selected.last(), QPoint(1, 3)) << "the key moved the current cell";
    EXPECT_EQ(w.g.GetRow(), 3);
    EXPECT_EQ(w.g.GetCol(), 1);
    QObject::disconnect(&w.g, nullptr, nullptr, nullptr);
}

TEST(QmxDoubleGrid, SettingsAndReadersReachTheBody)
{
    DoubleGrid w;
    // Two grid columns for each of the four, plus one, make 9. The row count of 4 is the heading
    // row and three rows of data.
    EXPECT_EQ(w.g.GetColCount(), 2 * 4 + 1);
    EXPECT_EQ(w.g.GetRowCount(), 4);

    w.g.SetDefaultRowHeight(26);
    EXPECT_EQ(w.body().verticalHeader()->defaultSectionSize(), 26);
    EXPECT_EQ(w.g.HeadBar().verticalHeader()->defaultSectionSize(), 26);
    w.g.SetHeadVisible(true);
    // The height of 26 plus one pixel gives 27, so the body must have moved after the height was
    // changed.
    EXPECT_EQ(w.body().geometry().top(), 27) << "the parts are laid out by the new height";

    w.g.SetColWidth(2, 90);
    EXPECT_EQ(w.g.GetColWidth(2), 90);
    EXPECT_EQ(w.body().Model().Column(2).width, 90) << "stored into the column record";

    w.g.SetRowColor(2, clRed);
    EXPECT_EQ(w.body().model()->data(w.body().model()->index(1, 1), Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    w.body().Model().SetRowFont(1, clRed);
    EXPECT_EQ(w.g.GetRowFont(1), clRed);

    EXPECT_EQ(w.g.Options(),
              GridOptions(GridOption::goFixedVertLine | GridOption::goFixedHorzLine | GridOption::goVertLine | GridOption::goHorzLine
                          | GridOption::goRangeSelect | GridOption::goColSizing));
    // Replaces the whole set instead of adding to it: goColSizing was on by default and is now
    // off, which is why the header section turns Fixed.
    w.g.SetOptions(GridOption::goVertLine | GridOption::goRowSelect);
    EXPECT_EQ(w.body().Options(), GridOptions(GridOption::goVertLine | GridOption::goRowSelect));
    EXPECT_EQ(w.body().selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(w.body().horizontalHeader()->sectionResizeMode(1), QHeaderView::Fixed) << "no column sizing";
    // A QTableView can only switch its lines on or off, so width 0 has to turn showGrid off, while
    // the number is still kept for reading back.
    w.g.SetGridLineWidth(0);
    EXPECT_FALSE(w.body().showGrid());
    EXPECT_EQ(w.g.GridLineWidth(), 0);
    w.g.SetDefaultColWidth(80);
    EXPECT_EQ(w.g.DefaultColWidth(), 80);
    w.g.SetFixedRows(1);
    EXPECT_EQ(w.g.FixedRows(), 1);

    w.g.SetOptions(GridOption::goRangeSelect);
    w.body().selectionModel()->select(QItemSelection(w.body().model()->index(0, 1), w.body().model()->index(1, 2)),
                                      QItemSelectionModel::ClearAndSelect);
    // Both corners belong to the QRect, with the column as x and the grid row as y. Model rows 0
    // and 1 come back as grid rows 1 and 2; the columns stay 1 and 2.
    EXPECT_EQ(w.g.GetSelection(), QRect(QPoint(1, 1), QPoint(2, 2)));
}

TEST(CellGridRoutines, ServeEveryGridOfTheProgram)
{
    // The same three rows of (key, text) in each grid, row 0 the headings.
    test::TempDir dir;
    TQmxGrid qmx;
    qmx.Model().SetLayoutFile(dir.file(u"xtconfig.dat"_qs));
    qmx.Model().SetAllColCount(3);
    qmx.Model().SetVisibleColCount(3);
    const QStringList rows[] = {{u"0"_qs, u"编号"_qs, u"名称"_qs},
                                {u"1"_qs, u" A1 "_qs, u"甲"_qs},
                                {u"2"_qs, u"B2"_qs, u"乙"_qs},
                                {u"3"_qs, u"A1"_qs, u"丙"_qs}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            qmx.Model().SetDataCell(c, r, rows[r][c]);
    qmx.Model().SetTotalRowCount(4);
    qmx.Model().RenderColumns();

    TSupGrids sup;
    sup.SetColCount(3);
    sup.SetRowCount(4);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            sup.SetCell(c, r, rows[r][c]);

    TGeneralGrid general;
    // A second file name, so that this grid and the string grid above do not share a layout.
    general.Model().SetLayoutFile(dir.file(u"xtconfig2.dat"_qs));
    // Three columns are listed but the packet has two fields. With the row number in column 0, the
    // code falls into column 1 and the name into column 2, as in the other two grids.
    general.FieldListAll() = {u"行号"_qs, u"商品编号"_qs, u"商品全名"_qs};
    general.LoadFromDataSet(
        test::textPacket({u"商品编号"_qs, u"商品全名"_qs}, {{u" A1 "_qs, u"甲"_qs}, {u"B2"_qs, u"乙"_qs}, {u"A1"_qs, u"丙"_qs}}));
    general.ApplyFieldList();

    struct Grid {
        const char* name;
        // A reference, so the loop changes the three grids themselves through their common
        // interface and not copies of them.
        CellGrid& grid;
    };
    for (const Grid& g : {Grid{"TQmxGrid", qmx}, Grid{"TSupGrids", sup}, Grid{"TGeneralGrid", general}}) {
        CellGrid& cg = g.grid;
        EXPECT_EQ(cg.cell(2, 2), u"乙") << g.name;
        // A1 stands in row 1 with blanks around it and in row 3 without. The first match wins, so
        // the answer is 1; the search by two columns needs 丙 as well and gets to row 3.
        EXPECT_EQ(FindGridRow(cg, 1, u"A1"), 1) << g.name << ": trimmed on both sides";
        EXPECT_EQ(FindGridRowBy2(cg, 1, 2, u"A1", u"丙"), 3) << g.name;
        EXPECT_EQ(FindGridRow(cg, 1, u"C3"), -1) << g.name;
        // The matching row is emptied, not removed: its code in column 1 goes as well, but A1
        // keeps its place in row 3. The searches come first because this changes the grid.
        ClearGridRowsMatching(cg, 2, u"乙");
        EXPECT_EQ(cg.cell(1, 2), QString()) << g.name;
        EXPECT_EQ(cg.cell(1, 3), u"A1") << g.name;
        cg.setCell(2, 3, u"丁"_qs);
        EXPECT_EQ(cg.cell(2, 3), u"丁") << g.name;
        ClearGridCells(cg);
        EXPECT_EQ(FindGridRow(cg, 1, u"A1"), -1) << g.name;
        EXPECT_EQ(cg.cell(1, 1), QString()) << g.name;
    }
}
