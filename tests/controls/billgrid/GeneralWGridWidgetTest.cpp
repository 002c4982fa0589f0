// The editable grid on screen (offscreen): Enter, typing and F3 on the
// visible grid, picks from the keyboard, commit on leaving the grid, the
// editor's veto and length, and heading double clicks.
#include "controls/billgrid/GeneralWGrid.h"
#include "controls/GridFixture.h"
#include "controls/grid/BtnEditGrid.h"
#include "controls/grid/ColForm.h"

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::billgrid;

namespace {

// Each test builds its own window, loads the same two goods lines and drives them with real key
// and mouse events. The window owns the grid and the second field. The temporary folder is
// declared first, so it is destroyed after the window and its grid.
struct WGridWidget {
    test::TempDir dir;
    QWidget window;
    TGeneralWGrid* grid = new TGeneralWGrid(&window);
    // Gives the focus somewhere to go inside the same window, so a test can leave the grid without
    // closing or deactivating anything.
    QLineEdit* other = new QLineEdit(&window);
    std::vector<QString> messages;
    std::vector<QString> filters;

    explicit WGridWidget(bool masked = false)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        layout->addWidget(other);
        window.resize(700, 320);
        GeneralWGridModel& m = grid->Model();
        m.SetLayoutFile(dir.file(u"xtconfig.dat"_qs));
        grid->ShowMessage = [this](const QString& text, const QString&) { messages.push_back(text); };
        m.SetVchtype(11);
        m.SetBasicType(LineBasicType::btPtype);
        if (masked)
            m.MaskKinds({361, 0, 0, 0, 0});
        // Plays the product picker: it notes the filter it was asked with, fills the line by kind
        // number (2 is the name, 361 the price) and sets modified to report that a pick took
        // place. The code cell receives the filter itself, so an empty filter leaves the code
        // empty.
        m.SelectBasicEvent = [this](const QString& filter, int, int row, bool& modified) {
            filters.push_back(filter);
            GeneralWGridModel& g = grid->Model();
            g.SetDataCell(13, row, u"P9"_qs);
            g.SetDataCell(1, row, filter);
            g.SetDataCell(2, row, u"咖啡"_qs);
            g.SetDataCell(361, row, u"5"_qs);
            modified = true;
        };
        // The order here fixes the column numbers used below: 0 is 行号, 1 the code, 2 the name, 3
        // the quantity, 4 the price, 5 the unit and 6 the amount. 单位 has no field in the loaded
        // data, and 商品ID is loaded without being shown.
        grid->FieldListAll() = {u"行号"_qs, u"商品编号"_qs, u"商品全名"_qs, u"数量"_qs, u"单价"_qs, u"单位"_qs, u"金额"_qs};
        grid->LoadFromDataSet(test::textPacket({u"商品ID"_qs, u"商品编号"_qs, u"商品全名"_qs, u"数量"_qs, u"单价"_qs, u"金额"_qs},
                                               {{u"P1"_qs, u"01"_qs, u"茶"_qs, u"2"_qs, u"10.5"_qs, u"21"_qs},
                                                {u"P2"_qs, u"02"_qs, u"糖"_qs, u"1"_qs, u"4"_qs, u"4"_qs}}));
        grid->ApplyFieldList();
        window.show();
        // Focus and key events need an exposed, active window; without both waits focusWidget()
        // could still be null when the first key is sent.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        view()->setFocus();
    }
    controls::TBtnEditGrid* view() { return grid->InnerGrid(); }
    GeneralWGridModel& model() { return grid->Model(); }
    // Model rows count from 1 because row 0 is the heading, while view rows count from 0:
    // select(3, 2) makes current().row() return 1. The argument order differs too: column or kind
    // first here and in GetCell, row first in ViewText.
    void select(int col, int row) { model().SetCurrentCell(col, row); }
    QModelIndex current() { return view()->currentIndex(); }
    // While an editor is open it holds the focus and must receive the key; the view is only the
    // fallback when nothing has the focus.
    void key(Qt::Key k)
    {
        QWidget* target = QApplication::focusWidget();
        QTest::keyClick(target ? target : view(), k);
    }
    // Each key goes where the focus is, as the first one opens the editor.
    void typeText(const QString& text)
    {
        for (QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
};

} // namespace

TEST(WGridWidget, EnterMovesToTheNextEditableCell)
{
    WGridWidget w;
    w.select(3, 1);
    EXPECT_EQ(w.current().column(), 3);
    w.key(Qt::Key_Return);
    EXPECT_EQ(w.current().column(), 4);
    // Enter steps from 4 to 6, because the unit column in between takes no typing.
    w.key(Qt::Key_Return);
    EXPECT_EQ(w.current().column(), 6) << "单位 cannot be typed";
    w.key(Qt::Key_Return);
    EXPECT_EQ(w.current().row(), 1) << "the row ends: column 1 of the next row";
    EXPECT_EQ(w.current().column(), 1);
    // Model row 2 is the last line, so Enter in its last column has no next row to go to.
    w.select(6, 2);
    w.key(Qt::Key_Return);
    EXPECT_EQ(w.current().row(), 1);
    EXPECT_EQ(w.current().column(), 6) << "the last row stays";
}

TEST(WGridWidget, TypingAQuantityAndEnterRecomputesTheLine)
{
    WGridWidget w;
    int totals = 0;
    std::vector<int> keys;
    w.model().CalcHejiEvent = [&] { ++totals; };
    // Records what the grid reports, to prove that the key which opens the editor is not reported
    // a second time when the editor receives it.
    w.model().OnKeyDown = [&](int key, Qt::KeyboardModifiers) { keys.push_back(key); };
    w.select(3, 1);
    w.typeText(u"3"_qs);
    ASSERT_NE(w.view()->CurrentEditor(), nullptr);
    w.key(Qt::Key_Return);
    // 3 × 10.5 = 31.5, where the loaded amount was 21. The stored value and the cell on screen are
    // both checked.
    EXPECT_EQ(w.model().GetCell(385, 1), u"31.5");
    EXPECT_EQ(w.grid->TableModel().index(0, 6).data().toString(), u"31.5");
    EXPECT_EQ(w.model().ViewText(1, 3), u"3");
    EXPECT_EQ(w.current().column(), 4);
    EXPECT_EQ(totals, 1);
    EXPECT_EQ(keys, (std::vector<int>{Qt::Key_3, Qt::Key_Return})) << "once per key, also the one that opens the editor";

    // Typing into a line without its product is undone.
    w.model().SetNeedRowCount(3);
    // Row 3 now exists but holds no product, so the 7 typed below must vanish from the stored
    // quantity as well as from the shown text.
    w.grid->ApplyFieldList();
    w.select(3, 3);
    w.typeText(u"7"_qs);
    w.key(Qt::Key_Tab);
    EXPECT_EQ(w.model().GetCell(311, 3), u"");
    EXPECT_EQ(w.model().ViewText(3, 3), u"");
}

TEST(WGridWidget, EnterOnTheCodeCellPicksWithTheTypedText)
{
    WGridWidget w;
    // RowCount() includes the heading row: it is 3 for two lines and 4 after the pick, when the
    // table model, which leaves the heading out, has 3 rows.
    const int rows = w.model().RowCount();
    w.select(1, 2);
    w.typeText(u"09"_qs);
    ASSERT_NE(w.view()->CurrentEditor(), nullptr);
    // The cell showed 02 before; the first key replaces that text instead of adding to it, so the
    // filter becomes 09.
    EXPECT_EQ(w.view()->CurrentEditor()->text(), u"09");
    w.key(Qt::Key_Return);
    ASSERT_EQ(w.filters, std::vector<QString>{u"09"_qs});
    EXPECT_EQ(w.model().RowCount(), rows + 1) << "an empty line follows the picked one";
    EXPECT_EQ(w.model().ViewText(2, 2), u"咖啡");
    EXPECT_EQ(w.current().column(), 3) << "the name column is skipped";
    EXPECT_EQ(w.grid->TableModel().rowCount(), rows);
}

// Regression: the picker is a window of its own; what the user typed right
// after it closed was lost until the cell was clicked again.
TEST(WGridWidget, TypingRightAfterThePickerClosesGoesIntoTheGrid)
{
    WGridWidget w;
    // The fixture's handler is copied before it is replaced, so the wrapper can still fill the
    // line once its dialog has closed.
    auto pick = w.model().SelectBasicEvent;
    w.model().SelectBasicEvent = [&](const QString& filter, int kind, int row, bool& modified) {
        QDialog picker(&w.window);
        auto* find = new QLineEdit(&picker);
        // exec() blocks, so the closing steps are queued beforehand and run inside the dialog's
        // own event loop.
        QTimer::singleShot(0, &picker, [&] {
            find->setFocus();
            QTest::keyClick(find, Qt::Key_Return);
            picker.accept();
        });
        picker.exec();
        pick(filter, kind, row, modified);
    };
    // The first round picks by typing and Enter, the second through the cell button; both must
    // hand the focus back to the grid.
    for (bool button : {false, true}) {
        w.grid->FieldListAll()[1] = button ? u"商品编号;SHOWBUTTON"_qs : u"商品编号"_qs;
        w.grid->ApplyFieldList();
        w.select(1, 2);
        if (button) {
            ASSERT_NE(w.view()->CurrentEditor(), nullptr);
            w.view()->CurrentEditor()->Button()->click();
        } else {
            w.typeText(u"09"_qs);
            w.key(Qt::Key_Return);
        }
        // Lets pending activation and focus events from the closed dialog arrive before the focus
        // is checked.
        QApplication::processEvents();
        EXPECT_EQ(w.current().column(), 3) << button;
        EXPECT_TRUE(w.grid->Focused()) << button;
        w.typeText(u"4"_qs);
        ASSERT_NE(w.view()->CurrentEditor(), nullptr) << button;
        EXPECT_EQ(w.view()->CurrentEditor()->text(), u"4") << button;
        w.key(Qt::Key_Return);
        EXPECT_EQ(w.model().ViewText(2, 3), u"4") << button;
    }
}

TEST(WGridWidget, TheCellButtonPicksWithAnEmptyFilter)
{
    WGridWidget w;
    w.grid->FieldListAll()[1] = u"商品编号;SHOWBUTTON"_qs;
    w.grid->ApplyFieldList();
    w.select(1, 2);
    controls::TBtnInplaceEdit* editor = w.view()->CurrentEditor();
    ASSERT_NE(editor, nullptr) << "the button's column opens its editor";
    ASSERT_TRUE(editor->ButtonEnabled());
    editor->Button()->click();
    // The cell shows 02, yet the button asks with an empty filter: only typed text narrows the
    // pick.
    ASSERT_EQ(w.filters, std::vector<QString>{QString()});
    EXPECT_EQ(w.model().ViewText(2, 2), u"咖啡");
    EXPECT_EQ(w.current().column(), 3);
}

TEST(WGridWidget, LeavingTheGridCommitsAndF3FindsTheNext)
{
    WGridWidget w;
    int exits = 0;
    QObject::connect(w.grid, &TGeneralWGrid::OnExit, [&] { ++exits; });
    w.select(4, 2);
    w.typeText(u"6"_qs);
    // No Enter is pressed: losing the focus alone must commit the 6, giving 6 × 1 = 6 for the
    // amount.
    w.other->setFocus();
    EXPECT_EQ(w.model().GetCell(385, 2), u"6");
    EXPECT_EQ(exits, 1);

    w.view()->setFocus();
    w.model().Locate(2, u"糖"_qs, LocateDirection::Down, 1);
    EXPECT_EQ(w.current().row(), 1);
    // F3 goes on downwards from the line just found. 糖 occurs once, so the search ends with the
    // message.
    w.key(Qt::Key_F3);
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_EQ(w.messages[0], u"没有找到满足条件的记录！");
}

TEST(WGridWidget, MaskedPriceTakesNoTypingAndTheEditorIsLimited)
{
    WGridWidget w(true);
    w.select(4, 1);
    w.typeText(u"9"_qs);
    EXPECT_EQ(w.view()->CurrentEditor(), nullptr);
    // Masking changes only what is shown; the stored price remains 10.5 and can still be used in
    // calculations.
    EXPECT_EQ(w.grid->TableModel().index(0, 4).data().toString(), u"****");
    EXPECT_EQ(w.model().GetCell(361, 1), u"10.5");

    w.model().SetLimitMaxLength(true);
    w.select(3, 1);
    w.typeText(u"1"_qs);
    ASSERT_NE(w.view()->CurrentEditor(), nullptr);
    EXPECT_EQ(w.view()->CurrentEditor()->maxLength(), 18);
}

TEST(WGridWidget, HeadingDoubleClickSortsUnlessClosed)
{
    WGridWidget w;
    int dbl = 0;
    w.model().OnDblClick = [&] { ++dbl; };
    QHeaderView* header = w.view()->horizontalHeader();
    // Aims 10 pixels inside the section's left edge, at half the heading's height, in viewport
    // coordinates as mouseDClick expects.
    auto at = [&](int col) { return QPoint(header->sectionViewportPosition(col) + 10, header->height() / 2); };
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, at(3));
    EXPECT_EQ(w.model().GetCell(2, 1), u"糖") << "ascending by quantity";
    EXPECT_EQ(w.view()->SortMarkColumn(), 3);
    EXPECT_EQ(dbl, 1);
    // Once sorting is closed the order stays as it was, and OnDblClick is not raised either, so
    // the count remains 1.
    w.model().SetCloseSort(true);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, at(3));
    EXPECT_EQ(w.model().GetCell(2, 1), u"糖");
    EXPECT_EQ(dbl, 1);
}

TEST(WGridWidget, SetupAndLocateGoThroughTheDialog)
{
    WGridWidget w;
    int shown = 0;
    // Takes the place of the modal run: the handler operates the dialog's controls directly and
    // returns at once. Both commands use the same dialog class, so the current panel tells which
    // one was opened.
    w.grid->ExecDialog = [&](controls::Tcolform& d) {
        ++shown;
        if (d.CurrentPanel() == controls::Tcolform::Panel::Columns) {
            EXPECT_EQ(d.windowTitle(), u"列调整");
            d.Gridcol->setCurrentCell(5, 0); // 单位
            d.btnchange->click();
            d.BitBtn1->click();
        } else {
            EXPECT_EQ(d.windowTitle(), u"定位");
            d.cbxlocate->setCurrentIndex(2);
            d.editlocate->setText(u"糖"_qs);
            d.bbFind->click();
        }
        return 1;
    };
    w.grid->ShowColumnSetup();
    EXPECT_FALSE(w.model().VisibleOrder().contains(u"单位"));
    EXPECT_EQ(w.grid->TableModel().columnCount(), 6);
    w.grid->ShowLocateDialog();
    EXPECT_EQ(w.current().row(), 1);

    // With a double heading the column setup is refused before any dialog opens, so shown stays at
    // 2 and only the message appears.
    w.grid->SetHeadVisible(true);
    w.grid->ShowColumnSetup();
    EXPECT_EQ(shown, 2);
    ASSERT_EQ(w.messages.size(), 1u);
    EXPECT_EQ(w.messages[0], u"使用了双表头，不能使用列调整功能！");
}

TEST(WGridWidget, DoubleClickOnAProductCellPicksUnlessReadOnly)
{
    WGridWidget w;
    const QPoint cell = w.view()->visualRect(w.grid->TableModel().index(0, 2)).center();
    QTest::mouseClick(w.view()->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(w.view()->viewport(), Qt::LeftButton, {}, cell);
    // Exactly one request, with an empty filter: the single click before the double click asks for
    // nothing.
    EXPECT_EQ(w.filters, std::vector<QString>{QString()});
    w.model().SetReadOnly(true);
    QTest::mouseClick(w.view()->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(w.view()->viewport(), Qt::LeftButton, {}, cell);
    EXPECT_EQ(w.filters.size(), 1u);
}

TEST(WGridWidget, TheFormCommitsTheTextStillInTheEditor)
{
    // A form committing the edit cell (RecalcCell (0, 0), ApplyEditText)
    // while the editor was open recomputed the line from the old text.
    WGridWidget w;
    w.select(3, 1);
    w.typeText(u"3"_qs);
    ASSERT_NE(w.view()->CurrentEditor(), nullptr);
    // The editor is still open here. Its text must be taken over first: 3 × 10.5 = 31.5, whereas
    // the old quantity 2 would give 21.
    EXPECT_EQ(w.grid->RecalcCell(0, 0), EditOutcome::Recomputed);
    EXPECT_EQ(w.model().GetCell(385, 1), u"31.5");

    w.select(3, 2);
    w.typeText(u"5"_qs);
    // Names the cell by kind (311, the quantity) instead of by column; 5 × 4 = 20.
    EXPECT_EQ(w.grid->ApplyEditText(311, 2), EditOutcome::Recomputed);
    EXPECT_EQ(w.model().GetCell(385, 2), u"20");
}

TEST(WGridWidget, TheEndOfAnEditNamesTheEditedCell)
{
    // Tab out of an editor reported the end of the edit for the cell the
    // cursor moved on to.
    WGridWidget w;
    std::vector<std::pair<int, int>> edits;
    std::vector<std::pair<int, int>> kinds;
    QObject::connect(w.grid, &TGeneralWGrid::OnAfterEdit, [&](int col, int row) { edits.push_back({col, row}); });
    // The two signals name the same cell differently: OnAfterEdit by column (4),
    // OnAfterCellEditEvent by kind (361).
    QObject::connect(w.grid, &TGeneralWGrid::OnAfterCellEditEvent, [&](int kind, int row) { kinds.push_back({kind, row}); });
    w.select(4, 2);
    w.typeText(u"6"_qs);
    w.key(Qt::Key_Tab);
    // Tab stops on the unit column, which Enter skips. The signals must still name column 4, where
    // the typing took place.
    EXPECT_EQ(w.current().column(), 5);
    EXPECT_EQ(edits, (std::vector<std::pair<int, int>>{{4, 2}}));
    EXPECT_EQ(kinds, (std::vector<std::pair<int, int>>{{361, 2}}));
    EXPECT_EQ(w.model().GetCell(385, 2), u"6");
}
