// The voucher entry grid on the screen: its fixed size in both modes, the
// store shown in the cells, the keyboard paths of voucher entry (typing, the
// one-side warning, "=", space, Tab, Enter and Down with the line check), the
// in-place editor, mouse reports, foreign amounts and painting.
#include "controls/look/VtqBtnEdit.h"
#include "controls/voucher/NewAccountGrid2.h"
#include "controls/voucher/VtqVoucherEdit.h"

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QScrollBar>

#include <gtest/gtest.h>

using namespace ledra::controls;
using ledra::voucher::VoucherRangeError;

namespace {

struct GridFixture : testing::Test {
    TNewAccountGrid2 grid;
    QStringList messages;

    void SetUp() override
    {
        grid.ShowMessage = [this](const QString& text, const QString& caption) { messages << caption + QLatin1Char('|') + text; };
        grid.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    }

    // Line i gets account "100i 科目i" and the given amounts.
    void fill(std::initializer_list<std::pair<double, double>> amounts)
    {
        grid.SetAutoCalcTotal(false);
        grid.SetRowCount(int(amounts.size()));
        int row = 1;
        for (const auto& [debit, lend] : amounts) {
            grid.SetCells_SubjectCode(row, QStringLiteral("100%1").arg(row));
            grid.SetCells_Subject(row, QStringLiteral("科目%1").arg(row));
            grid.SetCells_Debit(row, debit);
            grid.SetCells_Lend(row, lend);
            ++row;
        }
        grid.SetAutoCalcTotal(true);
    }

    void click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2)); }
    void type(QWidget* w, const QString& keys) { QTest::keyClicks(w, keys); }
    QLineEdit* editorEdit() { return grid.editor()->InnerEdit(); }
};

QString rangeMessage(const std::function<void()>& call)
{
    try {
        call();
    } catch (const VoucherRangeError& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

} // namespace

TEST_F(GridFixture, FixedSizeAndStoreShownInTheCells)
{
    EXPECT_EQ(grid.size(), QSize(591, 293));
    grid.SetNewFormat(true);
    EXPECT_EQ(grid.height(), 335);
    grid.SetNewFormat(false);
    grid.SetOutMoney(true);
    EXPECT_EQ(grid.width(), 591);
    EXPECT_TRUE(grid.outMoneyCell(1)->isVisible());
    EXPECT_EQ(grid.outMoneyCell(1)->width(), 106);
    grid.SetOutMoney(false);
    grid.SetSubjectWidth(300);
    EXPECT_EQ(grid.SubjectWidth(), 300);
    EXPECT_EQ(grid.subjectMemo(1)->width(), 239);

    grid.SetRowCount(0);
    EXPECT_EQ(grid.RowCount(), 1);
    grid.SetRowCount(3);
    for (int line = 1; line <= 5; ++line) {
        EXPECT_EQ(grid.debitCell(line)->isEnabled(), line <= 3) << line;
        EXPECT_EQ(grid.abstractMemo(line)->isEnabled(), line <= 3) << line;
    }

    grid.SetCells_Debit(1, 12.346);
    EXPECT_EQ(grid.Cells(3, 1), QStringLiteral("12.35"));
    EXPECT_EQ(grid.debitCell(1)->Caption(), QStringLiteral("12.35"));
    EXPECT_DOUBLE_EQ(grid.debitTotalCell()->Value(), 12.35);
    EXPECT_DOUBLE_EQ(grid.Cells_Debit(0), 0.0);
    EXPECT_EQ(rangeMessage([&] { grid.SetCells_Abstract(0, QStringLiteral("x")); }), QStringLiteral("行数=0 不在有效范围。"));
    EXPECT_EQ(rangeMessage([&] { grid.Cells(22, 1); }), QStringLiteral("列数=22,行数=1 不在有效范围。"));
    // Amounts beyond the twelve cells are refused, not cut.
    EXPECT_FALSE(grid.SetCells_Lend(2, 12345678901.0));
    EXPECT_EQ(grid.Cells(4, 2), QString());

    grid.SetCells_SubjectCode(2, QStringLiteral("1001"));
    grid.SetCells_Subject(2, QStringLiteral("现金"));
    EXPECT_EQ(grid.memoText(2, 2), QStringLiteral("1001 现金"));
    grid.SetCells_Dept(2, QStringLiteral("总部"));
    EXPECT_EQ(grid.memoText(2, 2), QStringLiteral("1001 现金→总部"));

    // Without AutoCalcTotal the total cells wait; the totals read are current.
    grid.SetAutoCalcTotal(false);
    grid.SetCells_Debit(3, 7.65);
    EXPECT_DOUBLE_EQ(grid.debitTotalCell()->Value(), 12.35);
    EXPECT_DOUBLE_EQ(grid.DebitTotal(), 20.0);
    grid.SetAutoCalcTotal(true);
    EXPECT_DOUBLE_EQ(grid.debitTotalCell()->Value(), 20.0);
}

TEST_F(GridFixture, TheFirstLineShowsItsAccountWhenTheGridIsShown)
{
    // Fault: hiding the focused abstract memo for the editor passed the focus to the
    // account memo, which then took the editor and stayed hidden.
    TNewAccountGrid2 fresh;
    fresh.SetRowCount(2);
    fresh.SetCells_SubjectCode(1, QStringLiteral("1001"));
    fresh.SetCells_Subject(1, QStringLiteral("库存现金"));
    fresh.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
    EXPECT_FALSE(fresh.subjectMemo(1)->isHidden());
    EXPECT_TRUE(fresh.abstractMemo(1)->isHidden()); // the editor covers it
    EXPECT_EQ(fresh.editor()->geometry().topLeft(), fresh.abstractMemo(1)->geometry().topLeft());
    // The editor shows what the store gets while nothing is typed, and keeps what is typed.
    fresh.SetCells_Abstract(1, QStringLiteral("收款"));
    EXPECT_EQ(fresh.EditText(), QStringLiteral("收款"));
    fresh.editor()->InnerEdit()->end(false);
    QTest::keyClicks(fresh.editor()->InnerEdit(), QStringLiteral("x"));
    fresh.SetCells_Abstract(1, QStringLiteral("付款"));
    EXPECT_EQ(fresh.EditText(), QStringLiteral("收款x"));
}

TEST_F(GridFixture, TypedAmountsFollowTheOneSideRule)
{
    fill({{100, 0}, {0, 0}});
    click(grid.lendCell(1));
    EXPECT_EQ(grid.Col(), 4);
    type(grid.lendCell(1), QStringLiteral("5"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("提示|借方栏已经录有金额数据，\r\n不可再在贷方栏输入数据。"));
    EXPECT_DOUBLE_EQ(grid.Cells_Lend(1), 0.0);
    EXPECT_DOUBLE_EQ(grid.lendCell(1)->Value(), 0.0);
    type(grid.lendCell(1), QStringLiteral("0"));
    EXPECT_EQ(messages.size(), 1);

    // Typing into line 2 stores each step and the total follows.
    click(grid.lendCell(2));
    type(grid.lendCell(2), QStringLiteral("25"));
    EXPECT_EQ(grid.Cells(4, 2), QStringLiteral("25"));
    EXPECT_DOUBLE_EQ(grid.lendTotalCell()->Value(), 25.0);
    QTest::keyClick(grid.lendCell(2), Qt::Key_Minus);
    EXPECT_EQ(grid.Cells(4, 2), QStringLiteral("-25"));
    EXPECT_DOUBLE_EQ(grid.LendTotal(), -25.0);
}

TEST_F(GridFixture, EqualBalancesAndSpaceSwaps)
{
    // Debit total 500, credit total 200 with this line's 50: "=" on its
    // credit gives 500 - 150.
    fill({{500, 0}, {0, 150}, {0, 50}});
    click(grid.lendCell(3));
    QTest::keyClick(grid.lendCell(3), Qt::Key_Equal);
    EXPECT_DOUBLE_EQ(grid.Cells_Lend(3), 350.0);
    EXPECT_DOUBLE_EQ(grid.lendTotalCell()->Value(), 500.0);
    EXPECT_TRUE(grid.AutoCalcTotal());

    int selected = 0;
    grid.OnSelectCells = [&](TNewAccountGrid2*, int, int) { ++selected; };
    grid.SetCells_Lend(1, 0);
    grid.SetCells_Debit(1, 80);
    click(grid.debitCell(1));
    QTest::keyClick(grid.debitCell(1), Qt::Key_Space);
    EXPECT_DOUBLE_EQ(grid.Cells_Debit(1), 0.0);
    EXPECT_DOUBLE_EQ(grid.Cells_Lend(1), 80.0);
    EXPECT_EQ(grid.Col(), 4);
    EXPECT_TRUE(grid.lendCell(1)->hasFocus());
    EXPECT_GE(selected, 1);
}

TEST_F(GridFixture, ReadOnlyAndLockedLinesNeitherBalanceNorSwap)
{
    // Fault: space and "=" rewrote the amounts of a read-only voucher or a locked line.
    fill({{500, 0}, {0, 80}});
    click(grid.lendCell(2));
    grid.SetReadOnly(true);
    QTest::keyClick(grid.lendCell(2), Qt::Key_Space);
    QTest::keyClick(grid.lendCell(2), Qt::Key_Equal);
    grid.SwapDebitLendCurrent();
    grid.AutoBalanceCurrent();
    EXPECT_DOUBLE_EQ(grid.Cells_Lend(2), 80.0);
    EXPECT_DOUBLE_EQ(grid.Cells_Debit(2), 0.0);
    grid.SetReadOnly(false);
    grid.SetRowEditable(2, false);
    QTest::keyClick(grid.lendCell(2), Qt::Key_Equal);
    grid.SwapDebitLendCurrent();
    EXPECT_DOUBLE_EQ(grid.Cells_Lend(2), 80.0);
    grid.SetRowEditable(2, true);
    grid.AutoBalanceCurrent();
    EXPECT_DOUBLE_EQ(grid.Cells_Lend(2), 500.0);
}

TEST_F(GridFixture, StoredLineWithBothAmountsIsShownAsStored)
{
    // Fault: showing a stored line with both amounts raised the one-side warning and showed a credit of 0.
    fill({{100, 40}});
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(grid.debitCell(1)->Caption(), QStringLiteral("100.00"));
    EXPECT_EQ(grid.lendCell(1)->Caption(), QStringLiteral("40.00"));
    // Typing still keeps to one side.
    click(grid.lendCell(1));
    type(grid.lendCell(1), QStringLiteral("1"));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_DOUBLE_EQ(grid.Cells_Lend(1), 40.0);
}

TEST_F(GridFixture, TabEnterAndDownThroughTheLines)
{
    fill({{0, 0}, {0, 0}});
    grid.SetCells_SubjectCode(1, QString());
    grid.SetCells_Subject(1, QString());
    click(grid.abstractMemo(1));
    EXPECT_TRUE(grid.editor()->isVisible());
    EXPECT_TRUE(editorEdit()->hasFocus());
    // Tab: abstract, account, debit, credit, the next line's abstract.
    QTest::keyClick(editorEdit(), Qt::Key_Tab);
    EXPECT_EQ(grid.Col(), 2);
    QTest::keyClick(editorEdit(), Qt::Key_Tab);
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_TRUE(grid.debitCell(1)->hasFocus());
    EXPECT_FALSE(grid.editor()->isVisible());
    QTest::keyClick(grid.debitCell(1), Qt::Key_Tab);
    EXPECT_EQ(grid.Col(), 4);
    QTest::keyClick(grid.lendCell(1), Qt::Key_Tab);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);
    // Enter on the credit of the last line goes to its own abstract.
    click(grid.lendCell(2));
    QTest::keyClick(grid.lendCell(2), Qt::Key_Return);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 1);

    // Down on the last line: an empty account is refused with the warning...
    QTest::keyClick(editorEdit(), Qt::Key_Up);
    EXPECT_EQ(grid.Row(), 1);
    QTest::keyClick(editorEdit(), Qt::Key_Down);
    grid.SetCells_SubjectCode(2, QString());
    grid.SetCells_Subject(2, QString());
    QTest::keyClick(editorEdit(), Qt::Key_Down);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("提示|本行的数据无效，请重新输入! \r\n其中：会计科目和金额都不可为空。"));
    EXPECT_EQ(grid.RowCount(), 2);
    // ...with an account and an amount it adds a line and goes to its abstract.
    grid.SetCells_SubjectCode(2, QStringLiteral("1002"));
    grid.SetCells_Debit(2, 3);
    QTest::keyClick(editorEdit(), Qt::Key_Down);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_EQ(grid.Row(), 3);
    EXPECT_EQ(grid.Col(), 1);
    EXPECT_TRUE(grid.debitCell(3)->isEnabled());
    EXPECT_EQ(grid.editor()->y(), grid.abstractMemo(3)->y());

    // Down through a voucher longer than the view scrolls it.
    grid.SetRowCount(8);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(editorEdit(), Qt::Key_Down);
    EXPECT_EQ(grid.Row(), 8);
    EXPECT_EQ(grid.TopRow(), 4);
    EXPECT_EQ(grid.scrollBar()->value(), 8);
}

TEST_F(GridFixture, TheAccountTypedAfterTabReachesTheEditor)
{
    fill({{0, 0}});
    grid.SetCells_SubjectCode(1, QString());
    grid.SetCells_Subject(1, QString());
    click(grid.abstractMemo(1));
    type(editorEdit(), QStringLiteral("pay"));
    QTest::keyClick(editorEdit(), Qt::Key_Tab);
    ASSERT_EQ(grid.Col(), 2);
    type(QApplication::focusWidget(), QStringLiteral("1001"));
    EXPECT_EQ(editorEdit()->text(), QStringLiteral("1001"));
}

TEST_F(GridFixture, RemovingTheFocusedLineKeepsTheCurrentColumn)
{
    // Fault: disabling the focused amount cell of a line that went away handed
    // the focus to the grid, which moved the current cell to the abstract.
    fill({{1, 0}, {2, 0}, {3, 0}});
    click(grid.debitCell(3));
    grid.SetRowCount(2);
    EXPECT_EQ(grid.Row(), 2);
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_TRUE(grid.debitCell(2)->hasFocus());
    EXPECT_FALSE(grid.editor()->isVisible());
    grid.prcDeleteRow(2);
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.Col(), 3);
    EXPECT_TRUE(grid.debitCell(1)->hasFocus());
}

TEST_F(GridFixture, InsertedLineUnderTheEditorTakesWhatTheOwnerWrites)
{
    // Fault: after a line was inserted under the editor, the abstract the owner
    // then wrote into it was overwritten with the editor's empty text.
    fill({{1, 0}, {0, 1}});
    grid.SetCells_Abstract(1, QStringLiteral("收款"));
    click(grid.abstractMemo(1));
    grid.prcInsertRow(1);
    EXPECT_EQ(grid.EditText(), QString());
    grid.SetCells_Abstract(1, QStringLiteral("付款"));
    EXPECT_EQ(grid.EditText(), QStringLiteral("付款"));
    click(grid.debitCell(2));
    EXPECT_EQ(grid.Cells_Abstract(1), QStringLiteral("付款"));
    EXPECT_EQ(grid.Cells_Abstract(2), QStringLiteral("收款"));
}

TEST_F(GridFixture, RefusedNewLineKeepsTheTypedText)
{
    // Fault: Down on an invalid last line showed the warning and then reloaded the
    // editor from its cell, losing the abstract typed into it.
    click(grid.abstractMemo(1));
    editorEdit()->insert(QStringLiteral("收款"));
    QTest::keyClick(editorEdit(), Qt::Key_Down);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_EQ(grid.EditText(), QStringLiteral("收款"));
    EXPECT_TRUE(editorEdit()->hasFocus());
    click(grid.debitCell(1));
    EXPECT_EQ(grid.Cells_Abstract(1), QStringLiteral("收款"));
}

TEST_F(GridFixture, TypedAbstractIsKeptWithoutAnOwner)
{
    // Fault: an abstract typed in the editor was lost when the focus moved and no owner committed it.
    fill({{1, 0}, {0, 1}});
    click(grid.abstractMemo(1));
    editorEdit()->insert(QStringLiteral("收款")); // as an input method commits it
    click(grid.debitCell(2));
    EXPECT_EQ(grid.Cells_Abstract(1), QStringLiteral("收款"));
    EXPECT_EQ(grid.memoText(1, 1), QStringLiteral("收款"));
}

TEST_F(GridFixture, EditorGoesToItsOwnerAndFollowsReadOnly)
{
    fill({{1, 0}, {0, 1}});
    grid.SetCells_Abstract(1, QStringLiteral("收款"));
    click(grid.abstractMemo(1));
    EXPECT_EQ(grid.EditText(), QStringLiteral("收款"));

    // With an owner, its exit handler sees the row the text was typed in.
    int exitRow = 0;
    grid.OnButtonEditExit = [&](TVtqBtnEdit* editor) {
        exitRow = grid.Row();
        grid.SetCells_Abstract(grid.Row(), editor->Text());
    };
    click(grid.abstractMemo(2));
    editorEdit()->insert(QStringLiteral("付款"));
    QTest::keyClick(editorEdit(), Qt::Key_Up);
    EXPECT_EQ(exitRow, 2);
    EXPECT_EQ(grid.Cells_Abstract(2), QStringLiteral("付款"));
    EXPECT_EQ(grid.Row(), 1);
    EXPECT_EQ(grid.EditText(), QStringLiteral("收款"));

    // ReadOnly without ReadOnlySummary: the abstract still edits, the
    // account and the amounts do not.
    grid.SetReadOnly(true);
    EXPECT_FALSE(grid.editor()->ReadOnly());
    QTest::keyClick(editorEdit(), Qt::Key_Tab);
    EXPECT_EQ(grid.Col(), 2);
    EXPECT_TRUE(grid.editor()->ReadOnly());
    EXPECT_FALSE(grid.editor()->ButtonEnabled());
    click(grid.debitCell(1));
    type(grid.debitCell(1), QStringLiteral("9"));
    EXPECT_DOUBLE_EQ(grid.Cells_Debit(1), 1.0);
    grid.SetReadOnlySummary(true);
    click(grid.abstractMemo(1));
    EXPECT_TRUE(grid.editor()->ReadOnly());
    // A locked line is read-only whatever ReadOnly says.
    grid.SetReadOnly(false);
    grid.SetRowEditable(1, false);
    EXPECT_TRUE(grid.debitCell(1)->ReadOnly());
    EXPECT_FALSE(grid.debitCell(2)->ReadOnly());
}

TEST_F(GridFixture, MouseReportsRowAndColumn)
{
    fill({{1, 0}, {0, 1}});
    QList<QPair<int, int>> reports;
    grid.OnMouseDownEventSelf = [&](TNewAccountGrid2*, Qt::MouseButton, int row, int col) { reports << qMakePair(row, col); };
    // The debit column's header band, beside its caption and above its ruler.
    QTest::mouseClick(grid.debitColumn(), Qt::LeftButton, {}, QPoint(3, 3));
    QTest::mouseClick(grid.lendCell(2), Qt::LeftButton, {}, QPoint(50, 20));
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(5, 280));
    EXPECT_EQ(reports, (QList<QPair<int, int>>{{0, 3}, {2, 4}, {-1, -1}}));
}

TEST_F(GridFixture, ForeignAmountsConvertAndFollowTheSign)
{
    grid.SetOutMoney(true);
    grid.SetRowCount(3);
    for (int row = 1; row <= 3; ++row) {
        grid.SetOutKind(row, QStringLiteral("USD"));
        grid.SetOutRate(row, 8.27);
    }
    EXPECT_TRUE(grid.outMoneyCell(1)->AmountEnabled());
    EXPECT_EQ(grid.outMoneyCell(1)->OutKind(), QStringLiteral("USD"));
    TVtqVoucherEdit* foreign1 = grid.outMoneyCell(1)->AmountCell();
    click(foreign1);
    EXPECT_EQ(grid.Col(), 5);
    type(foreign1, QStringLiteral("100"));
    EXPECT_EQ(grid.Cells(21, 1), QStringLiteral("100"));
    EXPECT_EQ(grid.Cells(3, 1), QStringLiteral("827"));
    EXPECT_EQ(grid.debitCell(1)->Caption(), QStringLiteral("827.00"));
    EXPECT_DOUBLE_EQ(grid.debitTotalCell()->Value(), 827.0);

    // A line with a credit converts into the credit.
    grid.SetCells_Lend(2, 50);
    TVtqVoucherEdit* foreign2 = grid.outMoneyCell(2)->AmountCell();
    click(foreign2);
    type(foreign2, QStringLiteral("10"));
    EXPECT_EQ(grid.Cells(4, 2), QStringLiteral("82.7"));
    EXPECT_EQ(grid.Cells(3, 2), QString());
    EXPECT_DOUBLE_EQ(grid.lendTotalCell()->Value(), 82.7);

    // Quantity 4 and foreign amount 25: debit -100 makes them -4, 25 and -25.
    grid.SetQty(3, 4);
    grid.SetOutMoneyValue(3, 25);
    click(grid.debitCell(3));
    type(grid.debitCell(3), QStringLiteral("100"));
    QTest::keyClick(grid.debitCell(3), Qt::Key_Minus);
    EXPECT_DOUBLE_EQ(grid.GetQty(3), -4.0);
    EXPECT_DOUBLE_EQ(grid.GetPrice(3), 25.0);
    EXPECT_DOUBLE_EQ(grid.GetOutMoneyValue(3), -25.0);
    EXPECT_EQ(grid.outMoneyCell(3)->Caption(), QStringLiteral("-25.00"));
    // Typing 0 changes none of them.
    QTest::keyClick(grid.debitCell(3), Qt::Key_Delete);
    grid.SetCells_Debit(3, 0);
    click(grid.debitCell(3));
    type(grid.debitCell(3), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(grid.GetQty(3), -4.0);
    EXPECT_DOUBLE_EQ(grid.GetOutMoneyValue(3), -25.0);

    int rateRow = 0;
    grid.OnOutRateClick = [&](TNewAccountGrid2*, int row) { rateRow = row; };
    QTest::mouseClick(grid.outMoneyCell(2)->RateLabel(), Qt::LeftButton);
    EXPECT_EQ(rateRow, 2);
}

TEST_F(GridFixture, PaintsCaptionsTotalsAndTheRemarksBand)
{
    fill({{1234.5, 0}, {0, 1234.5}});
    QImage image(grid.size(), QImage::Format_RGB32);
    grid.render(&image);
    const auto darkIn = [&](const QRect& r) {
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                if (qGray(image.pixel(x, y)) < 100)
                    return true;
        return false;
    };
    EXPECT_TRUE(darkIn(QRect(20, 10, 70, 20)));                                     // 摘   要
    EXPECT_TRUE(darkIn(grid.debitTotalCell()->geometry().adjusted(60, 5, -3, -5))); // the total's digits
    // The abstract and account of a line the cursor is not on read as grey
    // text, not in the style's faint disabled colour.
    grid.SetCells_Abstract(1, QStringLiteral("收到货款"));
    image = QImage(grid.size(), QImage::Format_RGB32);
    grid.render(&image);
    const auto readableIn = [&](const QWidget* memo) {
        const QRect r = memo->geometry().adjusted(2, 2, -2, -2); // inside the cell's rules
        int darkest = 255;
        for (int x = r.left(); x <= r.right(); ++x)
            for (int y = r.top(); y <= r.bottom(); ++y)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        return darkest;
    };
    EXPECT_LT(readableIn(grid.abstractMemo(1)), 128);
    EXPECT_LT(readableIn(grid.subjectMemo(1)), 128);

    grid.SetNewFormat(true);
    grid.SetItem(1, QStringLiteral("项目甲"));
    EXPECT_EQ(grid.remarkLabel(TNewAccountGrid2::Item)->text(), QStringLiteral("项目甲"));
    image = QImage(grid.size(), QImage::Format_RGB32);
    grid.render(&image);
    // The band's rule under the total line.
    EXPECT_LT(qGray(image.pixel(150, 7 * 42 - 2)), 100);
}

TEST_F(GridFixture, PartnerCaptionStaysUntilTheCurrentLineChanges)
{
    // Fault: every store write refreshed the remarks band, so the partner caption
    // lost its default and any caption the window set before a line was chosen.
    TNewAccountGrid2 fresh;
    EXPECT_EQ(fresh.LabelBtypeCaption(), QStringLiteral("客  户"));
    fresh.SetLabelBtypeCaption(QStringLiteral("供应商"));
    fresh.SetRowCount(2);
    fresh.SetCells_Abstract(1, QStringLiteral("收款"));
    fresh.SetCells_Debit(1, 5);
    EXPECT_EQ(fresh.LabelBtypeCaption(), QStringLiteral("供应商"));
    // A line's own caption word comes with that line.
    fresh.SetRowBtypeCaption(2, QStringLiteral("客  户"));
    fresh.SetRow(2);
    EXPECT_EQ(fresh.LabelBtypeCaption(), QStringLiteral("客  户"));
}

TEST_F(GridFixture, LookColoursReachOnlyTheAmountCells)
{
    // Fault: the colour setters looked the amount cells up among the children by
    // a class without meta data, so every child widget (labels, the editor, the
    // band) was taken for an amount cell and written into: a crash.
    fill({{12.5, 0}, {0, 12.5}});
    const QString captionBefore = grid.remarkLabel(TNewAccountGrid2::Item)->text();
    grid.SetSpliterColor(Qt::red);
    grid.SetKiloBitColor(Qt::green);
    grid.SetDecimalColor(Qt::blue);
    grid.SetBorderColor(Qt::darkGray);
    grid.SetBKColor(Qt::yellow);
    EXPECT_EQ(grid.SpliterColor(), QColor(Qt::red));
    EXPECT_EQ(grid.KiloBitColor(), QColor(Qt::green));
    EXPECT_EQ(grid.DecimalColor(), QColor(Qt::blue));
    EXPECT_EQ(grid.debitTotalCell()->DecimalColor(), QColor(Qt::blue));
    EXPECT_EQ(grid.debitTotalCell()->BorderColor(), QColor(Qt::darkGray));
    EXPECT_EQ(grid.remarkLabel(TNewAccountGrid2::Item)->text(), captionBefore);
    QImage image(grid.size(), QImage::Format_RGB32);
    grid.render(&image); // still paints
}
