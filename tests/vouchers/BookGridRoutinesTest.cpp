// The account books' grid routines without a server: the print grid of
// each head mode, red amounts as negatives, zero cells blanked.
#include "controls/accountgrid/model/AccountGridModel.h"
#include "modules/vouchers/BookGridRoutines.h"

#include <gtest/gtest.h>

using namespace ledra;
using controls::AccountGridModel;
using controls::TAccountGridMode;
using vouchers::BookPrintGrid;

namespace {

// Fills the book columns that the print test reads back elsewhere: book column 8 is expected in
// print column 7, 11 in 10, 21 in 15, 23 in 1 and 1 in 3.
void detailRow(AccountGridModel& book, int r, const QString& debit, bool red)
{
    book.SetCell(1, r, QStringLiteral("记_%1").arg(r));
    book.SetCell(4, r, QStringLiteral("摘要%1").arg(r));
    book.SetCell(8, r, debit);
    // Column 11 holds "0" and column 21 "0.00" on purpose: both are zero as numbers, but only the
    // first text may be blanked.
    book.SetCell(11, r, QStringLiteral("0"));
    book.SetCell(21, r, QStringLiteral("0.00"));
    book.SetCell(23, r, QStringLiteral("03"));
    book.SetCell(24, r, QStringLiteral("15"));
    // Red is carried by the font alone; the cell text stays positive, so the minus sign has to
    // come from the copy.
    if (red)
        book.GetCellFont(8, r).color = controls::clRed;
}

} // namespace

TEST(BookGridRoutines, EachHeadModeGetsItsColumnsAndHeadings)
{
    // Each case gives the expected column count and probes one heading. agmCash appears twice: its
    // last column, 16 of 0 to 16, must have an empty heading.
    struct Case {
        TAccountGridMode mode;
        int columns;
        int column;
        QString heading;
    } cases[] = {
        {TAccountGridMode::agmDetail, 17, 7, QStringLiteral("借方金额")},
        {TAccountGridMode::agmDetailSub, 19, 4, QStringLiteral("部门编号")},
        {TAccountGridMode::agmCash, 17, 12, QStringLiteral("余额外币")},
        {TAccountGridMode::agmCash, 17, 16, QString()},
        {TAccountGridMode::agmDepZhongNoQty, 18, 13, QStringLiteral("余额方向")},
        {TAccountGridMode::agmDepZhongNoQty02, 18, 0, QStringLiteral("部门编号")},
        {TAccountGridMode::agmYueBiao, 24, 14, QStringLiteral("累借金额")},
        {TAccountGridMode::agmVoucherInk, 12, 10, QStringLiteral("出纳签字人")},
        {TAccountGridMode::agmVchOrderAccount, 11, 10, QStringLiteral("金额")},
        {TAccountGridMode::agmClassAccount, 16, 11, QStringLiteral("余额汇率")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        AccountGridModel book;
        book.SetHeadMode(c.mode);
        // The department headings are the book's own captions, so they are set before the copy.
        // agmDetailSub expects this one in column 4, agmDepZhongNoQty02 in column 0.
        book.SetDepUsercode(QStringLiteral("部门编号"));
        book.SetDepFullname(QStringLiteral("部门名称"));
        BookPrintGrid print;
        vouchers::CopyBookToPrintGrid(book, print);
        EXPECT_EQ(print.columnCount(), c.columns);
        EXPECT_EQ(print.rowCount(), 1); // no data rows: the heading row only
        EXPECT_EQ(print.cell(c.column, 0), c.heading);
    }
    // Modes without a print layout leave the print grid as it was.
    for (TAccountGridMode mode : {TAccountGridMode::agmQtyAndTotal, TAccountGridMode::agmBalanceTable}) {
        AccountGridModel book;
        book.SetHeadMode(mode);
        BookPrintGrid print;
        // Cells are addressed column first, so the marker sits in the last cell of a grid of 2
        // columns and 3 rows. A reset or a resize by the copy would show up in the checks below.
        print.reset(2, 3);
        print.setCell(1, 2, QStringLiteral("kept"));
        vouchers::CopyBookToPrintGrid(book, print);
        EXPECT_EQ(print.columnCount(), 2);
        EXPECT_EQ(print.cell(1, 2), QStringLiteral("kept"));
    }
}

// The order of the parts matters: the print copy is checked first, because the end of the test
// blanks and then clears the same book.
TEST(BookGridRoutines, RedAmountsPrintNegativeAndOnlyAnExactZeroIsBlanked)
{
    AccountGridModel book;
    book.SetHeadMode(TAccountGridMode::agmDetail);
    book.SetAccountYear(QStringLiteral("2026"));
    detailRow(book, 1, QStringLiteral("100.00"), true);
    detailRow(book, 2, QStringLiteral("100.00"), false);
    // Two data rows plus the heading row make the 3 print rows expected below.
    book.SetDataRowCount(2);
    BookPrintGrid print;
    vouchers::CopyBookToPrintGrid(book, print);
    ASSERT_EQ(print.rowCount(), 3);
    EXPECT_EQ(print.cell(0, 1), QStringLiteral("2026"));
    EXPECT_EQ(print.cell(1, 1), QStringLiteral("03"));
    EXPECT_EQ(print.cell(3, 1), QStringLiteral("记_1"));
    // The red amount comes out as "-100" without its decimals, while the black one in the next row
    // keeps its text "100.00".
    EXPECT_EQ(print.cell(7, 1), QStringLiteral("-100"));
    EXPECT_EQ(print.cell(7, 2), QStringLiteral("100.00"));
    EXPECT_TRUE(print.cell(10, 1).isEmpty());             // "0" blanked
    EXPECT_EQ(print.cell(15, 1), QStringLiteral("0.00")); // "0.00" kept

    // A multi-column ledger of three columns: twelve, the last three headed by the book's captions.
    AccountGridModel duo;
    duo.SetHeadMode(TAccountGridMode::agmDuoLan);
    duo.SetDuoLanCount(3);
    // The captions go into heading row 0 of book columns 50 to 52. With 12 print columns the last
    // three are 9 to 11, so k = 3 lands in column 11.
    for (int k = 1; k <= 3; ++k)
        duo.SetCell(49 + k, 0, QStringLiteral("栏%1").arg(k));
    BookPrintGrid duoPrint;
    vouchers::CopyBookToPrintGrid(duo, duoPrint);
    EXPECT_EQ(duoPrint.columnCount(), 12);
    EXPECT_EQ(duoPrint.cell(11, 0), QStringLiteral("栏3"));

    // Blanking and clearing the book itself.
    vouchers::BlankZeroBookCells(book);
    EXPECT_TRUE(book.GetCell(11, 1).isEmpty());
    EXPECT_EQ(book.GetCell(21, 1), QStringLiteral("0.00"));
    vouchers::ClearBookGrid(book);
    EXPECT_TRUE(book.GetCell(8, 1).isEmpty());
    // Clearing must reset the format as well as the text: detailRow made this cell red, and a
    // colour left behind would turn the next amount written here negative in print.
    EXPECT_EQ(*book.cellFont(8, 1)->color, controls::clBlack);
    EXPECT_EQ(*book.rowColor(2), controls::clWhite);
}
