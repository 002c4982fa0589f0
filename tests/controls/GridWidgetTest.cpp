// The grids on screen (offscreen): the table over the list grid, header
// double-clicks, keys, widths saved from the view, the dialog, the double
// header, the in-place editor's button and the two-part grid's head bar.
#include "GridFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "controls/grid/QmxGrid.h"

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::controls;

namespace {

struct GridWidget {
    // The folder is declared before the grid so that it is destroyed after it; the grid keeps its
    // layout file there until the end.
    test::TempDir dir;
    TGeneralGrid grid;
    QStringList messages;

    GridWidget()
    {
        grid.Model().SetLayoutFile(dir.file(u"xtconfig.dat"_qs));
        // Messages are collected in a list instead of being shown, so no box blocks the run and a
        // test can compare the texts.
        grid.ShowMessage = [this](const QString& text, const QString&) { messages.append(text); };
        grid.resize(600, 300);
        grid.Model().SetNoteFileName(u"frmWidget.grid"_qs);
        grid.FieldListAll() = {u"行号"_qs, u"商品全名"_qs, u"数量"_qs, u"金额"_qs, u"是否"_qs};
        grid.LoadFromDataSet(
            test::textPacket({u"商品全名"_qs, u"数量"_qs, u"金额"_qs}, {{u"乙"_qs, u"2"_qs, u"10"_qs}, {u"甲"_qs, u"1"_qs, u"20"_qs}}));
        grid.Model().SetNeedTotalRow(true);
        grid.ApplyFieldList();
        grid.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }
    QHeaderView* header() { return grid.InnerGrid()->horizontalHeader(); }
    // Ten pixels in from the left edge keeps the click inside the section and off the border,
    // where Qt would take it as a grab of the resize handle.
    QPoint headerPoint(int col) { return QPoint(header()->sectionViewportPosition(col) + 10, header()->height() / 2); }
    // View rows count the header as row 0, while the Qt model starts with the first data row. That
    // is why 1 is taken off the row.
    QPoint cellPoint(int row, int col) { return grid.InnerGrid()->visualRect(grid.TableModel().index(row - 1, col)).center(); }
};

} // namespace

TEST(GeneralGridWidget, ShowsTheViewOfTheModel)
{
    GridWidget w;
    GeneralGridTableModel& t = w.grid.TableModel();
    // The header isn't a row of the Qt model, so there are two data rows and the total row. The
    // total sits at index 2 and shows 10+20 = 30.
    EXPECT_EQ(t.rowCount(), 3);
    EXPECT_EQ(t.columnCount(), 5);
    EXPECT_EQ(t.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), u"商品全名");
    EXPECT_EQ(t.data(t.index(0, 1), Qt::DisplayRole).toString(), u"乙");
    EXPECT_EQ(t.data(t.index(2, 3), Qt::DisplayRole).toString(), u"30");
    EXPECT_EQ(t.data(t.index(0, 3), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(w.header()->sectionSize(1), 120) << "the kind's default width";
    EXPECT_EQ(w.header()->sectionSize(0), 40);
}

// Regression: headings were cut at the kinds' pixel widths (预设售价1 read
// "预设售价"): a shown column is at least as wide as its caption.
TEST(GeneralGridWidget, EveryShownColumnIsAsWideAsItsCaption)
{
    GridWidget w;
    // 12 pixels is narrower than the four characters of 商品全名, so the render has to widen the
    // column again instead of taking the width as given.
    w.grid.Model().ColumnWidthChanged(1, 12);
    w.grid.Model().RenderView();
    // The caption is measured with the header's own font, which may differ from the one in the
    // cells. Hidden and zero-width sections are skipped below, since they show no text.
    const QFontMetrics fm = w.header()->fontMetrics();
    for (int c = 0; c < w.grid.TableModel().columnCount(); ++c) {
        const QString caption = w.grid.TableModel().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        if (!w.header()->isSectionHidden(c) && w.header()->sectionSize(c) > 0)
            EXPECT_GT(w.header()->sectionSize(c), fm.horizontalAdvance(caption)) << caption.toStdString();
    }
}

// Regression: a stock list cut its names, unit prices and amounts
// ("5.299507…", "13497.…"): a column is as wide as the texts it shows.
TEST(GeneralGridWidget, EveryShownColumnIsAsWideAsItsTexts)
{
    GridWidget w;
    const QString longName = u"长尾夹（大号，黑色，每盒十二只装）"_qs;
    w.grid.LoadFromDataSet(test::textPacket({u"商品全名"_qs, u"数量"_qs, u"金额"_qs},
                                            {{longName, u"5.299507"_qs, u"1234567890.12"_qs}, {u"甲"_qs, u"1"_qs, u"20"_qs}}));
    w.grid.ApplyFieldList();
    const QFontMetrics fm = w.grid.InnerGrid()->fontMetrics();
    const GeneralGridTableModel& t = w.grid.TableModel();
    // The loop runs over the total row too: its sums can be longer than any single cell and have
    // to fit as well.
    for (int c = 0; c < t.columnCount(); ++c)
        for (int r = 0; r < t.rowCount(); ++r) {
            const QString text = t.data(t.index(r, c), Qt::DisplayRole).toString();
            if (!w.header()->isSectionHidden(c) && w.header()->sectionSize(c) > 0)
                EXPECT_GT(w.header()->sectionSize(c), fm.horizontalAdvance(text)) << text.toStdString();
        }
}

TEST(GeneralGridWidget, HeaderDoubleClickSortsButNeverColumnZero)
{
    GridWidget w;
    // The data starts as 2 and 1, so ascending order puts data row 2 first. The second
    // double-click on the same header turns the order round and brings data row 1 back to the top.
    QTest::mouseDClick(w.header()->viewport(), Qt::LeftButton, {}, w.headerPoint(2));
    EXPECT_EQ(w.grid.Model().SortedColumn(), 2);
    EXPECT_EQ(w.grid.Model().DataRowOf(1), 2) << "ascending by 数量";
    QTest::mouseDClick(w.header()->viewport(), Qt::LeftButton, {}, w.headerPoint(2));
    EXPECT_EQ(w.grid.Model().DataRowOf(1), 1) << "then descending";
    EXPECT_EQ(w.grid.InnerGrid()->SortMarkColumn(), 2);
    // The view is rendered afresh before column 0 is tried, so the earlier sort by column 2 can't
    // be mistaken for the result. The row number column leaves no sorted column, reported as -1.
    w.grid.Model().RenderView();
    QTest::mouseDClick(w.header()->viewport(), Qt::LeftButton, {}, w.headerPoint(0));
    EXPECT_EQ(w.grid.Model().SortedColumn(), -1);

    int clicked = -1;
    w.grid.Model().SetCloseSort(true);
    w.grid.Model().DblClickColEvent = [&clicked](int kind, int) { clicked = kind; };
    QTest::mouseDClick(w.header()->viewport(), Qt::LeftButton, {}, w.headerPoint(2));
    EXPECT_EQ(w.grid.Model().SortedColumn(), -1) << "CloseSort: no sorting";
    EXPECT_NE(clicked, -1) << "the double-click event instead";
}

TEST(GeneralGridWidget, CellDoubleClickFlipsBooleansWhenAllowedAndF3LocatesNext)
{
    GridWidget w;
    w.grid.Model().OnChangeYesNoFieldEvent = [](int, bool& allow) { allow = true; };
    int kind = -1;
    int row = -1;
    w.grid.Model().DblClickColEvent = [&](int k, int r) {
        kind = k;
        row = r;
    };
    // The plain click makes the cell current before the double-click arrives, and the mouse is
    // then placed on the same spot. The 是否 cell is empty at first, which counts as false, so the
    // flip stores T.
    QTest::mouseClick(w.grid.InnerGrid()->viewport(), Qt::LeftButton, {}, w.cellPoint(2, 4));
    QTest::mouseMove(w.grid.InnerGrid()->viewport(), w.cellPoint(2, 4));
    QTest::mouseDClick(w.grid.InnerGrid()->viewport(), Qt::LeftButton, {}, w.cellPoint(2, 4));
    EXPECT_EQ(w.grid.Model().GetDataCell(158, 2), u"T");
    EXPECT_EQ(kind, 158);
    EXPECT_EQ(row, 2);

    // 乙 occurs once, in the first row. F3 repeats the search from there, finds no further match
    // and reports it once; the list comparison would also fail on a second message.
    w.grid.Model().Locate(1, 1, u"乙"_qs, GeneralGridModel::kAscending);
    EXPECT_EQ(w.grid.InnerGrid()->currentIndex().row(), 0);
    QTest::keyClick(w.grid.InnerGrid(), Qt::Key_F3);
    EXPECT_EQ(w.messages, QStringList{u"没有找到满足条件的记录!"_qs});
}

TEST(GeneralGridWidget, ResizedColumnsAreSaved)
{
    GridWidget w;
    w.header()->resizeSection(1, 222);
    // Saving doesn't happen inside the resize call, so the test waits up to two seconds for the
    // layout file to appear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(w.grid.Model().LayoutFile()); }, 2000));
    EXPECT_EQ(w.grid.Model().ViewColumnWidth(1), 222);
    // A second model stands for the next start of the program. It has to get the same layout file
    // and the same note name before ApplyFieldList, which reads the saved widths.
    GeneralGridModel again;
    again.SetLayoutFile(w.grid.Model().LayoutFile());
    again.SetNoteFileName(u"frmWidget.grid"_qs);
    again.FieldListAll() = w.grid.FieldListAll();
    again.ApplyFieldList();
    EXPECT_EQ(again.ViewColumnWidth(1), 222);
}

TEST(GeneralGridWidget, DialogsDriveTheModel)
{
    GridWidget w;
    // The dialog is handed to this function instead of being run, so the test can press its
    // buttons without a modal loop waiting for a user. The checks inside also prove which panel
    // was opened.
    w.grid.ExecDialog = [](Tcolform& d) {
        EXPECT_TRUE(d.PanelCol->isVisibleTo(&d));
        EXPECT_FALSE(d.PanelFilter->isVisibleTo(&d));
        EXPECT_EQ(d.windowTitle(), u"列调整");
        d.Gridcol->setCurrentCell(2, 1); // 数量
        d.btnchange->click();
        d.BitBtn1->click();
        return 1;
    };
    w.grid.ShowColumnSetup();
    EXPECT_EQ(w.grid.Model().VisibleOrder(), (QStringList{u"行号"_qs, u"商品全名"_qs, u"金额"_qs, u"是否"_qs}));

    w.grid.ExecDialog = [](Tcolform& d) {
        // The first dialog has hidden 数量, so the visible columns are 行号, 商品全名, 金额 and 是否. Without
        // the row number three are left, and index 1 is 金额; it would be 数量 if the first step
        // hadn't worked.
        EXPECT_EQ(d.cbxfilter->count(), 3) << "no row-number column";
        d.cbxfilter->setCurrentIndex(1); // 金额
        EXPECT_FALSE(d.editfilter->isVisibleTo(&d));
        EXPECT_TRUE(d.Panelqty->isVisibleTo(&d));
        // A numeric column swaps the text field for the quantity panel. Of the amounts 10 and 20,
        // the limit 15 leaves only the 20, which is the row of 甲.
        d.Editx->setText(u"15"_qs);
        d.bbfilter->click();
        return 1;
    };
    w.grid.ShowFilterDialog();
    EXPECT_EQ(w.grid.TableModel().rowCount(), 2) << "one row and the total row";

    w.grid.ExecDialog = [](Tcolform& d) {
        d.bbFind->click(); // an empty text keeps the dialog
        EXPECT_EQ(d.ResultText, u"CANCEL");
        d.editlocate->setText(u"甲"_qs);
        d.cbxlocate->setCurrentIndex(1);
        d.bbFind->click();
        return 1;
    };
    w.grid.ShowLocateDialog();
    // The filter is still on, so 甲 is in view row 1 although it is data row 2.
    EXPECT_EQ(w.grid.Model().GetCurrentRow(), 1);
    EXPECT_TRUE(w.messages.isEmpty());
}

TEST(GeneralGridWidget, DoubleHeaderDoublesTheHeaderHeight)
{
    GridWidget w;
    // The single height has to be measured before the second header line is switched on, as the
    // later checks compare against it.
    const int single = w.header()->sizeHint().height();
    // The unmarked columns 0 and 1 form the first group and get the empty heading, so their
    // captions take the full height. The two #1 columns share the second heading.
    w.grid.Model().FieldColToCol() = {u""_qs, u"数据"_qs};
    w.grid.FieldListAll() = {u"行号"_qs, u"商品全名"_qs, u"数量#1"_qs, u"金额#1"_qs};
    w.grid.SetHeadVisible(true);
    w.grid.ApplyFieldList();
    EXPECT_EQ(w.grid.InnerGrid()->HeadColCount(), 2);
    EXPECT_EQ(w.header()->sizeHint().height(), 2 * single);
    EXPECT_EQ(w.grid.InnerGrid()->HeadRowHeight(), 2 * single);
    EXPECT_EQ(w.grid.InnerGrid()->FullHeightCols(), (QSet<int>{0, 1})) << "the group without caption";
    // repaint() draws at once instead of queueing, so the double header's painting code runs
    // inside the test even though no pixels are compared.
    w.grid.InnerGrid()->viewport()->repaint();
}

TEST(BtnInplaceEdit, ButtonSitsSquareAtTheRightAndNeedsFocus)
{
    TBtnEditGrid grid;
    grid.resize(300, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    TBtnInplaceEdit edit(&grid, &grid);
    edit.resize(100, 20);
    grid.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid.GridHasFocus(); }, 1000));
    edit.SetButtonEnabled(true);
    // The button is a square of the editor's height less one pixel above and below, 20-2 = 18, and
    // it ends at the right edge: 100-18 = 82.
    EXPECT_EQ(edit.Button()->geometry(), QRect(82, 1, 18, 18));
    EXPECT_TRUE(edit.Button()->isVisibleTo(&edit));
    grid.clearFocus();
    // A second window takes the focus, and the test waits until the grid has really lost it, since
    // focus changes between windows arrive later as events.
    QWidget other;
    other.show();
    other.activateWindow();
    other.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid.GridHasFocus(); }, 1000));
    // The button's visibility is worked out again here; enabling it alone isn't enough while the
    // grid has no focus.
    edit.BoundsChanged();
    EXPECT_FALSE(edit.Button()->isVisibleTo(&edit)) << "hidden while the grid has no focus";
    edit.SetButtonEnabled(false);
    EXPECT_FALSE(edit.Button()->isVisibleTo(&edit));
}

TEST(QmxDoubleGrid, HeadBarFollowsTheBody)
{
    test::TempDir dir;
    TQmxDoubleGrid g;
    g.Body().Model().SetLayoutFile(dir.file(u"xtconfig.dat"_qs));
    g.resize(500, 200);
    g.SetAllColCount(5);
    g.SetVisibleColCount(5);
    g.SetFieldName({u"行号##行号"_qs, u"收入数@@numy##a"_qs, u"收入额@@numy##b"_qs, u"发出数@@numy##c"_qs, u"发出额@@numy##d"_qs});
    g.SetHeadVisible(true);
    g.SetBarColCount(2);
    // The part before the # lists the body columns that lie under one head cell, counted from 0.
    // Column 0 belongs to no heading here.
    g.SetColToCol({u"1,2#收入"_qs, u"3,4#发出"_qs});
    g.SetCell(0, 1, u"1"_qs);
    g.SetCell(1, 1, u"10"_qs);
    g.SetTotalRowCount(2);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    g.ApplyColumns();
    EXPECT_EQ(g.HeadBar().item(0, 0)->text(), u"收入");
    EXPECT_EQ(g.HeadBar().item(0, 1)->text(), u"发出");
    // Two body columns of 64 pixels and the grid line between them make 129. After column 1 is
    // resized below, the head follows by itself with 100+1+64 = 165.
    EXPECT_EQ(g.HeadBar().columnWidth(0), 64 + 1 + 64);
    g.Body().horizontalHeader()->resizeSection(1, 100);
    EXPECT_EQ(g.HeadBar().columnWidth(0), 100 + 1 + 64);
    // Behind the two head cells there is one more very wide column, which isn't tied to any body
    // column.
    EXPECT_EQ(g.HeadBar().columnWidth(2), 1000);
    // The body starts one default row height plus one pixel down, which leaves the room above it
    // for the head bar.
    EXPECT_EQ(g.Body().geometry().top(), g.Body().verticalHeader()->defaultSectionSize() + 1);
    EXPECT_EQ(g.GetCell(1, 1), u"10");
}
