// The account-book grid on screen (offscreen): it paints head and rows,
// widens a narrow grouped column when painting, and routes keys, mouse and
// scrolling to the model.
#include "controls/accountgrid/AccountGridBar.h"
#include "controls/accountgrid/AccountGridBody.h"
#include "controls/accountgrid/AccountGridNew.h"

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

using namespace ledra::controls;
using M = TAccountGridMode;

namespace {

// Pixels that differ from white inside the rectangle.
int inkIn(const QImage& image, const QRect& r)
{
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                ++ink;
    return ink;
}

struct ShownGrid : ::testing::Test {
    TAccountGridNew grid;
    ShownGrid()
    {
        grid.Model().SetLayoutFile(QString());
        grid.resize(800, 400);
        for (int r = 1; r <= 200; ++r) {
            grid.SetCell(23, r, u"1"_qs);
            grid.SetCell(4, r, u"摘要%1"_qs.arg(r));
            grid.SetCell(8, r, QString::number(r * 10));
        }
        grid.SetDataRowCount(200);
        grid.SetHeadMode(M::agmCash);
        grid.ApplyHead();
        grid.show();
    }
};

} // namespace

TEST_F(ShownGrid, PaintsTheHeadAndTheVisibleRows)
{
    const QImage shot = grid.grab().toImage();
    // The head's captions and the first rows' texts leave ink.
    EXPECT_GT(inkIn(shot, QRect(110, 2, 80, 36)), 20);  // 摘要 caption
    EXPECT_GT(inkIn(shot, QRect(112, 44, 80, 18)), 20); // first row's summary
    EXPECT_GT(inkIn(shot, QRect(370, 44, 88, 18)), 10); // first row's debit, right aligned
    // An empty body paints no text.
    TAccountGridNew empty;
    empty.Model().SetLayoutFile(QString());
    empty.resize(800, 400);
    empty.SetHeadMode(M::agmCash);
    empty.ApplyHead();
    const QImage blank = empty.grab().toImage();
    EXPECT_EQ(inkIn(blank, QRect(112, 44, 80, 18)), 0);
}

TEST_F(ShownGrid, PaintWidensANarrowGroupedColumn)
{
    grid.Model().SetOutMoneyStr(u"欧元外币金额"_qs); // 12 bytes: 60 pixels
    grid.Model().SetHeadMode(M::agmYueBiao);
    grid.SetOutMoney(true);
    ASSERT_EQ(grid.Model().headColWidth(3), 60);
    grid.Model().SetOutMoneyStr(u"欧元外币金额值"_qs); // 70 pixels
    grid.SetOutMoney(true);
    grid.grab();
    EXPECT_EQ(grid.Model().headColWidth(3), 70);
    EXPECT_EQ(grid.Model().bodyColWidth(3), 70);
}

TEST_F(ShownGrid, KeysMoveTheCurrentRowUnlessRefused)
{
    TAccountGridd* body = grid.BodyGrid();
    body->setFocus();
    grid.SetRow(1);
    QTest::keyClick(body, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 2);
    QTest::keyClick(body, Qt::Key_PageDown);
    EXPECT_GT(grid.Row(), 10);
    EXPECT_GT(grid.Model().bodyTopRow(), 1); // scrolled to keep it in view

    body->OnSelectCell = [](int, int row, bool& can) { can = row != 3; };
    grid.SetRow(2);
    QTest::keyClick(body, Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 2);
    QTest::keyClick(body, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(grid.Row(), 200);
}

TEST_F(ShownGrid, ScrollingTheBodyScrollsTheHeadBar)
{
    grid.resize(400, 300);
    TAccountGridd* body = grid.BodyGrid();
    ASSERT_GT(body->horizontalScrollBar()->maximum(), 3);
    body->horizontalScrollBar()->setValue(5);
    EXPECT_EQ(grid.Model().bodyLeftCol(), 5);
    EXPECT_EQ(grid.Model().headLeftCol(), 4);
    body->verticalScrollBar()->setValue(50);
    EXPECT_EQ(grid.Model().bodyTopRow(), 50);
}

TEST_F(ShownGrid, DraggingAHeadBarBoundaryResizesTheBodyColumn)
{
    TAccountGridBarNew* bar = grid.HeadBar();
    // 摘要 (head column 2) starts at 107 and is 170 wide.
    const int right = bar->columnLeft(2) + 170;
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(right, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(right + 30, 10), bar->mapToGlobal(QPointF(right + 30, 10)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(bar, &move);
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(right + 30, 10));
    EXPECT_EQ(grid.Model().headColWidth(2), 200);
    EXPECT_EQ(grid.Model().bodyColWidth(3), 200);
}

TEST(AccountGridWidget, RowHeightPlacesTheFixedRowUnderTheHeadBar)
{
    TAccountGridNew grid;
    grid.resize(600, 200);
    grid.SetDefaultRowHeight(24);
    EXPECT_EQ(grid.BodyGrid()->geometry().top(), 42 - 24);
    EXPECT_EQ(grid.HeadBar()->geometry().bottom() + 1, 42);
}

// A window that asks for row select (the detail ledger) got a single
// highlighted cell and arrow keys that walked the columns.
TEST_F(ShownGrid, RowSelectHighlightsTheWholeRowAndArrowsScroll)
{
    grid.resize(400, 300);
    grid.Model().SetOptions(grid.Model().Options() | GridOption::goRowSelect);
    TAccountGridd* body = grid.BodyGrid();
    body->setFocus();
    grid.SetRow(3);
    const QColor highlight = body->palette().color(QPalette::Highlight);
    const QImage shot = body->viewport()->grab().toImage();
    for (int col : {3, 4, 5}) {
        const QRect r = body->cellRect(col, 3);
        ASSERT_FALSE(r.isEmpty()) << col;
        EXPECT_EQ(QColor(shot.pixel(r.left() + 1, r.top() + 1)), highlight) << col;
    }
    const int col = grid.Model().Col();
    QTest::keyClick(body, Qt::Key_Right);
    EXPECT_EQ(grid.Model().Col(), col);
    EXPECT_EQ(grid.Model().bodyLeftCol(), 4);
    QTest::keyClick(body, Qt::Key_Left);
    EXPECT_EQ(grid.Model().bodyLeftCol(), 3);
    EXPECT_EQ(grid.Model().Row(), 3);
}
