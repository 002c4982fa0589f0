// The account-book body: cell formats by data column, the rows a render
// shows, fonts and colours, and the data grid's bounds.
#include "controls/accountgrid/model/AccountCellFormat.h"
#include "controls/accountgrid/model/AccountGridModel.h"

#include <gtest/gtest.h>

using namespace ledra::controls;
using M = TAccountGridMode;

TEST(AccountCellFormat, ByDataColumn)
{
    struct Case {
        int dataCol;
        const char16_t* text;
        const char16_t* shown;
    };
    const Case cases[] = {
        {8, u"0", u""},        // a debit amount of 0 stays blank
        {17, u"0", u"0.00"},   // an opening amount shows its zero
        {21, u"", u"0.00"},    // blank balance counts as 0
        {19, u"0", u"0.0000"}, // balance quantity
        {48, u"0", u"0.0000"}, // exchange rate
        {8, u"-1234567.5", u"-1,234,567.50"},
        {7, u"0.5", u"0.5000"},
        {6, u"12.34567", u"12.3457"}, // unit price, 4 decimals
        {11, u"-0.125", u"-0.13"},    // half away from zero
        // Fault: an amount of 2.675 showed 2.67, rounded on the double below it.
        {8, u"2.675", u"2.68"},
        {17, u"-1.005", u"-1.01"},
        {9, u"12.50元", u"12.50"}, // the leading number counts
        {12, u"abc", u""},         // nothing readable: 0
        {22, u"abc", u"0.00"},
        {30, u"1234", u"1,234.00"}, // cumulative debit
        {29, u"1", u"1.0000"},
        {60, u"1000000", u"1,000,000.00"}, // analysis column
        {60, u"0", u""},
        {4, u"  1,000.5 摘要", u"  1,000.5 摘要"}, // text columns unchanged
        {1, u"007", u"007"},
        {44, u"12", u"12"}, // a column without meaning is text
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatAccountCell(QString::fromUtf16(c.text), c.dataCol), QString::fromUtf16(c.shown))
            << "column " << c.dataCol << " text " << QString::fromUtf16(c.text).toStdString();

    EXPECT_EQ(dataColumnAlign(8), AccountCellAlign::Right);
    EXPECT_EQ(dataColumnAlign(50), AccountCellAlign::Right);
    EXPECT_EQ(dataColumnAlign(23), AccountCellAlign::Center);
    EXPECT_EQ(dataColumnAlign(43), AccountCellAlign::Center);
    EXPECT_EQ(dataColumnAlign(13), AccountCellAlign::Left);
    EXPECT_EQ(dataColumnAlign(4), AccountCellAlign::Left);
}

namespace {

struct CashBook : ::testing::Test {
    AccountGridModel g;
    CashBook()
    {
        g.SetLayoutFile(QString());
        g.SetHeadMode(M::agmCash);
    }
    void fill(int rows)
    {
        for (int r = 1; r <= rows; ++r) {
            g.SetCell(4, r, u"摘要%1"_qs.arg(r));
            g.SetCell(8, r, QString::number(r * 100));
            g.SetCell(11, r, u"0"_qs);
            g.SetCell(21, r, u"0"_qs);
        }
        g.SetDataRowCount(rows);
    }
};

} // namespace

TEST_F(CashBook, BodyShowsTheDataFormattedByItsColumns)
{
    fill(3);
    g.ApplyHead();
    EXPECT_TRUE(g.HeadApplied());
    ASSERT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.bodyFixedRows(), 1);
    EXPECT_EQ(g.bodyText(3, 2), u"摘要2"_qs);
    EXPECT_EQ(g.bodyText(5, 3), u"300.00"_qs);
    EXPECT_EQ(g.bodyText(6, 1), QString());  // credit 0: blank
    EXPECT_EQ(g.bodyText(8, 1), u"0.00"_qs); // balance 0: shown
    EXPECT_EQ(g.bodyText(3, 0), QString());  // the fixed row lies under the head bar
    EXPECT_EQ(g.bodyAlign(5), AccountCellAlign::Right);
    EXPECT_EQ(g.bodyAlign(0), AccountCellAlign::Center);

    // The foreign-currency variant re-renders the same rows under its head.
    g.SetOutMoney(true);
    EXPECT_EQ(g.bodyDataCol(6), 8);
    EXPECT_EQ(g.bodyText(6, 3), u"300.00"_qs);
}

// Regression: the empty row between two accounts showed a zero balance;
// a row that holds nothing shows nothing, a row with a blank balance its 0.00.
TEST_F(CashBook, AnEmptyRowShowsNoZeroBalance)
{
    fill(3);
    for (int c = 0; c < AccountGridModel::kDataColumns; ++c)
        g.SetCell(c, 2, QString());
    g.SetCell(21, 3, QString());
    g.ApplyHead();
    EXPECT_EQ(g.bodyText(8, 1), u"0.00"_qs);
    EXPECT_EQ(g.bodyText(8, 3), u"0.00"_qs) << "a blank balance of a row with data counts as 0";
    for (int c = 0; c < g.bodyColCount(); ++c)
        EXPECT_EQ(g.bodyText(c, 2), QString()) << "column " << c;
}

TEST_F(CashBook, RowCountsOfARender)
{
    g.ApplyHead();
    EXPECT_EQ(g.RowCount(), 2); // no data: one empty row
    EXPECT_EQ(g.bodyText(3, 1), QString());

    fill(5);
    g.SetNeedRowCount(20);
    g.ApplyHead();
    EXPECT_EQ(g.RowCount(), 21);
    EXPECT_EQ(g.bodyText(3, 5), u"摘要5"_qs);
    // Rows past the data are empty even when the data grid holds more.
    g.SetCell(4, 6, u"stale"_qs);
    EXPECT_EQ(g.bodyText(3, 6), QString());

    g.SetNeedRowCount(2);
    g.ApplyHead();
    EXPECT_EQ(g.RowCount(), 6);

    // A new mode resets the body to ten rows until the next render.
    g.SetHeadMode(M::agmDetail);
    EXPECT_EQ(g.RowCount(), 10);
}

TEST_F(CashBook, BodyCellsTakeTheFontsOfTheirDataCells)
{
    fill(2);
    TAccountCellFont& f = g.GetCellFont(8, 2);
    f.bold = true;
    f.color = clRed;
    g.SetRowColor(1, rgbColor(255, 255, 0));
    g.ApplyHead();
    ASSERT_NE(g.bodyFont(5, 2), nullptr);
    EXPECT_TRUE(g.bodyFont(5, 2)->bold);
    EXPECT_EQ(*g.bodyFont(5, 2)->color, clRed);
    EXPECT_EQ(g.bodyFont(5, 1), nullptr);
    EXPECT_EQ(g.rowColor(1), rgbColor(255, 255, 0));
    EXPECT_FALSE(g.rowColor(2).has_value());
}

// A 200-column multi-column book writes data columns up to 249, beyond the
// 160 of the layout file: those cells must be kept, not dropped.
TEST_F(CashBook, WidestLedgerKeepsItsLastAnalysisColumns)
{
    g.SetHeadMode(M::agmDuoLan);
    g.SetDuoLanCount(200);
    g.SetCell(169, 1, u"7.25"_qs);
    g.SetCell(249, 1, u"12.5"_qs);
    g.SetDataRowCount(1);
    g.ApplyHead();
    EXPECT_EQ(g.bodyText(127, 1), u"7.25"_qs);
    EXPECT_EQ(g.bodyText(207, 1), u"12.50"_qs);

    // Outside the data grid: ignored, read back empty.
    g.SetCell(250, 1, u"x"_qs);
    g.SetCell(-1, 1, u"x"_qs);
    EXPECT_EQ(g.GetCell(250, 1), QString());
    EXPECT_EQ(g.GetCell(-1, 1), QString());
}
