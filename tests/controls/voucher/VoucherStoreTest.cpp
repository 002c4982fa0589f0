// The voucher entry grid without its window: number texts, the row store with
// its accessors and range errors, lines and view, totals, the amount rules of
// a line and the fixed geometry.
#include "controls/voucher/model/VoucherLayout.h"
#include "controls/voucher/model/VoucherStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

using namespace ledra;
using namespace ledra::voucher;

namespace {

QString rangeMessage(const std::function<void()>& call)
{
    try {
        call();
    } catch (const VoucherRangeError& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

// A store of n lines whose line i holds abstract "Li", account code "100i",
// the given debit and credit amounts.
VoucherStore filled(const std::vector<std::pair<double, double>>& amounts)
{
    VoucherStore s;
    s.setAutoCalcTotal(false);
    s.setRowCount(int(amounts.size()));
    for (int i = 1; i <= int(amounts.size()); ++i) {
        s.setCellsAbstract(i, QStringLiteral("L%1").arg(i));
        s.setCellsSubjectCode(i, QStringLiteral("100%1").arg(i));
        s.setCellsDebit(i, amounts[std::size_t(i - 1)].first);
        s.setCellsLend(i, amounts[std::size_t(i - 1)].second);
    }
    s.setAutoCalcTotal(true);
    return s;
}

// Shows store row top on visible line 1 and makes visible line `line` current.
void view(VoucherStore& s, int top, int line)
{
    s.setTopRow(top);
    s.setRow(top + line - 1);
    s.setCurrentLine(line);
}

} // namespace

TEST(VoucherNumbers, CleanStrToFloatAndRoundedTexts)
{
    const struct {
        const char16_t* text;
        double value;
    } reads[] = {
        {u"1 234.5", 1234.5}, {u"12.5元", 12.5}, {u"abc", 0},    {u"E5", 0}, {u"-", 0},   {u"", 0},
        {u"  ", 0},           {u"-3.25", -3.25}, {u"1e3", 1000}, {u".", 0},  {u"1e+", 0}, {u"inf", 0},
    };
    for (const auto& c : reads)
        EXPECT_DOUBLE_EQ(CleanStrToFloat(QStringView(c.text)), c.value) << QString::fromUtf16(c.text).toStdString();

    const struct {
        double value;
        const char* two;
        const char* four;
        const char* six;
    } texts[] = {
        {3, "3", "3", "3"},
        {1.239, "1.24", "1.239", "1.239"},
        {12.499999, "12.5", "12.5", "12.499999"},
        {12.346, "12.35", "12.346", "12.346"},
        {8.2712345, "8.27", "8.2712", "8.271235"},
        {-0.001, "0", "-0.001", "-0.001"},
        {0.125, "0.13", "0.125", "0.125"},
    };
    for (const auto& c : texts) {
        EXPECT_EQ(RoundTo2Text(c.value), QLatin1String(c.two)) << c.value;
        EXPECT_EQ(RoundTo4Text(c.value), QLatin1String(c.four)) << c.value;
        EXPECT_EQ(RoundTo6Text(c.value), QLatin1String(c.six)) << c.value;
    }
}

TEST(VoucherStore, AccessorsAndRangeErrors)
{
    VoucherStore s;
    s.setRowCount(0);
    EXPECT_EQ(s.rowCount(), 1);

    EXPECT_TRUE(s.setCellsDebit(1, 12.346));
    EXPECT_EQ(s.cells(kColDebit, 1), u"12.35");
    EXPECT_DOUBLE_EQ(s.cellsDebit(1), 12.35);
    EXPECT_EQ(s.cellsDebit(0), 0.0);
    EXPECT_EQ(s.cellsAbstract(2), QString());
    EXPECT_EQ(s.GetQty(5), 0.0);

    s.SetQty(1, 1.234567);
    s.SetPrice(1, 2.5);
    s.SetOutRate(1, 8.2712345);
    EXPECT_TRUE(s.SetOutMoneyValue(1, 99.999));
    EXPECT_EQ(s.cells(kColQty, 1), u"1.2346");
    EXPECT_EQ(s.cells(kColPrice, 1), u"2.5");
    EXPECT_EQ(s.cells(kColOutRate, 1), u"8.271235");
    EXPECT_EQ(s.cells(kColOutMoney, 1), u"100");

    // Each text setter writes its own column.
    const struct {
        void (VoucherStore::*set)(int, const QString&);
        int col;
    } columns[] = {
        {&VoucherStore::setCellsAbstract, 1},
        {&VoucherStore::setCellsSubject, 2},
        {&VoucherStore::setCellsSubjectCode, 5},
        {&VoucherStore::setCellsDept, 6},
        {&VoucherStore::SetTicketNo, 10},
        {&VoucherStore::SetTicketDate, 11},
        {&VoucherStore::SetItem, 12},
        {&VoucherStore::SetUnit, 13},
        {&VoucherStore::SetPerson, 14},
        {&VoucherStore::SetClient, 15},
        {&VoucherStore::SetYeWu, 16},
        {&VoucherStore::SetDepartment, 17},
        {&VoucherStore::SetRowBtypeCaption, 18},
        {&VoucherStore::SetOutKind, 19},
    };
    for (const auto& c : columns) {
        (s.*c.set)(1, QStringLiteral(" 甲%1 ").arg(c.col));
        EXPECT_EQ(s.cells(c.col, 1), QStringLiteral(" 甲%1 ").arg(c.col));
        EXPECT_EQ(rangeMessage([&] { (s.*c.set)(0, QString()); }), u"行数=0 不在有效范围。") << c.col;
    }

    EXPECT_EQ(rangeMessage([&] { s.cells(22, 1); }), u"列数=22,行数=1 不在有效范围。");
    EXPECT_EQ(rangeMessage([&] { s.cells(1, 2); }), u"列数=1,行数=2 不在有效范围。");
    EXPECT_EQ(rangeMessage([&] { s.GetRowEditable(2); }), u"行数=2 不在有效范围。");
    EXPECT_EQ(rangeMessage([&] { s.setCellsDebit(3, 1); }), u"行数=3 不在有效范围。");
    EXPECT_EQ(rangeMessage([&] { s.prcInsertRow(2); }), u"行数=2 不在有效范围。");

    // Column 7: "0" locks, anything else (or empty) leaves the line editable.
    EXPECT_TRUE(s.GetRowEditable(1));
    s.SetRowEditable(1, false);
    EXPECT_EQ(s.cells(kColEditable, 1), u"0");
    EXPECT_FALSE(s.GetRowEditable(1));
    s.SetRowEditable(1, true);
    EXPECT_EQ(s.cells(kColEditable, 1), u"1");
}

TEST(VoucherStore, AmountsBeyondTwelveDigitsAreRefused)
{
    VoucherStore s;
    s.setCellsDebit(1, 5);
    const struct {
        double value;
        bool stored;
        const char* text;
    } cases[] = {
        {9999999999.99, true, "9999999999.99"},
        {-9999999999.99, true, "-9999999999.99"},
        {9999999999.995, false, "5"},
        {12345678901.0, false, "5"},
        {1e300, false, "5"},
        {std::nan(""), false, "5"},
    };
    for (const auto& c : cases) {
        s.setCellsDebit(1, 5);
        EXPECT_EQ(s.setCellsDebit(1, c.value), c.stored) << c.value;
        EXPECT_EQ(s.cells(kColDebit, 1), QLatin1String(c.text)) << c.value;
        EXPECT_EQ(s.changeAmount(1, kColDebit, c.value), c.stored ? AmountChange::Stored : AmountChange::TooLarge);
        EXPECT_EQ(s.SetOutMoneyValue(1, c.value), c.stored) << c.value;
    }
}

TEST(VoucherStore, SubjectDisplayAndRemarks)
{
    VoucherStore s;
    s.setCellsSubjectCode(1, QStringLiteral("1001"));
    s.setCellsSubject(1, QStringLiteral("现金"));
    EXPECT_EQ(s.subjectDisplay(1), u"1001 现金");
    s.setCellsDept(1, QStringLiteral("总部"));
    EXPECT_EQ(s.subjectDisplay(1), u"1001 现金→总部");

    s.setRowCount(2);
    s.SetQty(2, 3.5);
    s.SetUnit(2, QStringLiteral("吨"));
    s.SetPrice(2, 12.25);
    s.SetTicketNo(2, QStringLiteral("P-7"));
    s.SetTicketDate(2, QStringLiteral("2006-03-01"));
    s.SetItem(2, QStringLiteral("工程甲"));
    s.SetDepartment(2, QStringLiteral("财务部"));
    s.SetPerson(2, QStringLiteral("张三"));
    s.SetClient(2, QStringLiteral("华东公司"));
    s.SetYeWu(2, QStringLiteral("李四"));
    s.SetRowBtypeCaption(2, QStringLiteral("供应商"));
    EXPECT_EQ(s.remarks().quantity, u" "); // row 1 is current
    s.setRow(2);
    const VoucherRemarks r = s.remarks();
    const std::pair<QString, const char16_t*> shown[] = {
        {r.quantity, u"3.5 吨"}, {r.price, u"12.25"},           {r.ticketNo, u"P-7"}, {r.ticketDate, u"2006-03-01"},
        {r.item, u"工程甲"},     {r.department, u"财务部"},     {r.person, u"张三"},  {r.partner, u"华东公司"},
        {r.salesman, u"李四"},   {r.partnerCaption, u"供应商"},
    };
    for (const auto& [text, want] : shown)
        EXPECT_EQ(text, QStringView(want));
}

TEST(VoucherStore, TotalsBalanceToTheCent)
{
    VoucherStore s;
    s.setRowCount(10);
    // Ten times 0.1 as doubles drifts; the totals do not.
    for (int i = 1; i <= 10; ++i)
        s.setCellsDebit(i, 0.1);
    s.setCellsLend(1, 1.0);
    EXPECT_EQ(s.debitTotalExact(), Decimal(100, 2));
    EXPECT_EQ(s.debitTotalExact(), s.lendTotalExact());
    EXPECT_EQ(s.DebitTotal(), 1.0);
    EXPECT_EQ(s.shownDebitTotal(), Decimal(100, 2));

    // Without AutoCalcTotal the total cells wait, the totals read do not.
    s.setAutoCalcTotal(false);
    s.setCellsDebit(1, 10.1);
    s.setCellsLend(2, 2.5);
    EXPECT_EQ(s.shownDebitTotal(), Decimal(100, 2));
    EXPECT_EQ(s.shownLendTotal(), Decimal(100, 2));
    EXPECT_DOUBLE_EQ(s.DebitTotal(), 11.0);
    EXPECT_DOUBLE_EQ(s.LendTotal(), 3.5);
    s.setAutoCalcTotal(true);
    EXPECT_EQ(s.shownDebitTotal(), Decimal(1100, 2));
    EXPECT_EQ(s.shownLendTotal(), Decimal(350, 2));

    // Blank cells and cleared amounts count nothing.
    s.setCellsDebit(1, 0);
    EXPECT_EQ(s.shownDebitTotal(), Decimal(90, 2));

    // Fault: a smaller RowCount left the shown totals counting the lines it dropped.
    s.setRowCount(5);
    EXPECT_EQ(s.shownDebitTotal(), Decimal(40, 2));
    EXPECT_EQ(s.shownLendTotal(), Decimal(350, 2));
}

TEST(VoucherStore, RowCountKeepsTheCurrentLineVisible)
{
    const struct {
        int rows, topRow, line;
        int newCount;
        int wantTop, wantRow, wantLine;
    } cases[] = {
        {1, 1, 1, 0, 1, 1, 1},   {1, 1, 1, 3, 1, 1, 1}, {10, 4, 5, 6, 4, 6, 3}, // row 8 on line 5 -> row 6 on line 3
        {10, 6, 3, 4, 4, 4, 1},                                                 // row 8 -> row 4 above the view: the view follows
        {10, 6, 3, 12, 6, 8, 3},                                                // growing keeps everything
    };
    for (const auto& c : cases) {
        VoucherStore s = filled(std::vector<std::pair<double, double>>(std::size_t(c.rows), {1, 0}));
        view(s, c.topRow, c.line);
        s.setRowCount(c.newCount);
        EXPECT_EQ(s.rowCount(), std::max(1, c.newCount));
        EXPECT_EQ(s.topRow(), c.wantTop) << c.newCount;
        EXPECT_EQ(s.row(), c.wantRow) << c.newCount;
        EXPECT_EQ(s.currentLine(), c.wantLine) << c.newCount;
        EXPECT_EQ(s.cellsAbstract(1), u"L1");
        EXPECT_EQ(s.scrollMaximum(), s.rowCount() + 1);
    }

    // Visible lines show store rows from TopRow; those beyond the rows are disabled.
    VoucherStore s;
    s.setRowCount(3);
    const bool enabled[] = {true, true, true, false, false};
    for (int v = 1; v <= 5; ++v)
        EXPECT_EQ(s.isLineEnabled(v), enabled[v - 1]) << v;
}

TEST(VoucherStore, InsertAndDeleteLines)
{
    // Insert before line 2 of three: lines 2 and 3 move down, line 2 is empty, totals stay.
    VoucherStore s = filled({{100, 0}, {0, 60}, {0, 40}});
    s.prcInsertRow(2);
    EXPECT_EQ(s.rowCount(), 4);
    const char16_t* abstracts[] = {u"L1", u"", u"L2", u"L3"};
    for (int r = 1; r <= 4; ++r)
        EXPECT_EQ(s.cellsAbstract(r), QStringView(abstracts[r - 1])) << r;
    for (int c = 1; c <= VoucherStore::kColumns; ++c)
        EXPECT_TRUE(s.cells(c, 2).isEmpty()) << c;
    EXPECT_EQ(s.shownLendTotal(), Decimal(10000, 2));

    // Deleting a line moves the rest up and the totals follow.
    s.prcDeleteRow(3);
    EXPECT_EQ(s.rowCount(), 3);
    EXPECT_EQ(s.cellsAbstract(3), u"L3");
    EXPECT_EQ(s.shownLendTotal(), Decimal(4000, 2));
    EXPECT_EQ(rangeMessage([&] { s.prcDeleteRow(4); }), u"行数=4 不在有效范围。");

    // A one-line voucher is emptied, not removed, whatever row is named.
    VoucherStore one = filled({{5, 0}});
    one.prcDeleteRow(1);
    EXPECT_EQ(one.rowCount(), 1);
    EXPECT_EQ(one.cellsAbstract(1), QString());
    EXPECT_EQ(one.shownDebitTotal(), Decimal(0, 2));

    // The current row follows a deletion at or above it.
    const struct {
        int topRow, line, deleted;
        int wantTop, wantRow;
    } moves[] = {
        {1, 3, 2, 1, 2}, // above the current row
        {1, 3, 3, 1, 2}, // the current row itself
        {1, 3, 5, 1, 3}, // below it, still visible
        {3, 1, 2, 2, 2}, // above the view: the view follows
        {1, 1, 1, 1, 1}, // row 1 stays row 1
        {4, 5, 8, 4, 7}, // the last row, current on line 5: the view stays
    };
    for (const auto& m : moves) {
        VoucherStore v = filled(std::vector<std::pair<double, double>>(8, {1, 0}));
        view(v, m.topRow, m.line);
        v.prcDeleteRow(m.deleted);
        EXPECT_EQ(v.topRow(), m.wantTop) << m.deleted;
        EXPECT_EQ(v.row(), m.wantRow) << m.deleted;
        EXPECT_EQ(v.shownDebitTotal(), Decimal(700, 2));
    }
}

TEST(VoucherStore, OneSideRuleBalanceAndSwap)
{
    VoucherStore s = filled({{100, 0}, {0, 0}});
    const struct {
        int row, col;
        double value;
        AmountChange result;
        double debit, lend;
    } changes[] = {
        {1, kColLend, 30, AmountChange::LendConflict, 100, 0}, {1, kColLend, 0, AmountChange::Stored, 100, 0},
        {1, kColDebit, 80, AmountChange::Stored, 80, 0},       {2, kColLend, 50, AmountChange::Stored, 0, 50},
        {2, kColDebit, 1, AmountChange::DebitConflict, 0, 50},
    };
    for (const auto& c : changes) {
        EXPECT_EQ(s.changeAmount(c.row, c.col, c.value), c.result) << c.row << " " << c.col << " " << c.value;
        EXPECT_DOUBLE_EQ(s.cellsDebit(c.row), c.debit);
        EXPECT_DOUBLE_EQ(s.cellsLend(c.row), c.lend);
    }
    EXPECT_EQ(VoucherStore::lendConflictText(), u"借方栏已经录有金额数据，\r\n不可再在贷方栏输入数据。");
    EXPECT_EQ(VoucherStore::debitConflictText(), u"贷方栏已经录有金额数据，\r\n不可再在借方栏输入数据。");

    // "=" on a credit with debit total 500 and credit total 200 (this line's 50 included).
    VoucherStore b = filled({{500, 0}, {0, 150}, {0, 50}});
    EXPECT_EQ(b.balanceAmount(3, kColLend), AmountChange::Stored);
    EXPECT_DOUBLE_EQ(b.cellsLend(3), 350);
    EXPECT_EQ(b.shownLendTotal(), Decimal(50000, 2));
    EXPECT_TRUE(b.autoCalcTotal());
    b.setAutoCalcTotal(false);
    b.balanceAmount(1, kColDebit);
    EXPECT_FALSE(b.autoCalcTotal());
    EXPECT_DOUBLE_EQ(b.cellsDebit(1), 500);

    // Space on a debit of 80: credit 80, debit 0, Col on the credit.
    VoucherStore w = filled({{80, 0}});
    w.setCol(kColDebit);
    w.swapAmounts(1, kColDebit);
    EXPECT_DOUBLE_EQ(w.cellsDebit(1), 0);
    EXPECT_DOUBLE_EQ(w.cellsLend(1), 80);
    EXPECT_EQ(w.col(), kColLend);
    EXPECT_EQ(w.shownLendTotal(), Decimal(8000, 2));
}

TEST(VoucherStore, ForeignAmountsAndLineFollowUp)
{
    // Currency USD at 8.27: a typed foreign amount becomes the local debit,
    // or the credit when the line already holds one.
    const struct {
        double lend, typed;
        double wantDebit, wantLend;
        const char* wantForeign;
    } conversions[] = {
        {0, 100, 827, 0, "100"},
        {50, 10, 0, 82.7, "10"},
    };
    for (const auto& c : conversions) {
        VoucherStore s = filled({{0, c.lend}});
        s.SetOutKind(1, QStringLiteral("USD"));
        s.SetOutRate(1, 8.27);
        EXPECT_TRUE(s.changeOutMoney(1, c.typed));
        EXPECT_EQ(s.cells(kColOutMoney, 1), QLatin1String(c.wantForeign));
        EXPECT_DOUBLE_EQ(s.cellsDebit(1), c.wantDebit);
        EXPECT_DOUBLE_EQ(s.cellsLend(1), c.wantLend);
        EXPECT_DOUBLE_EQ(s.shownDebitTotal().toDouble() + s.shownLendTotal().toDouble(), c.wantDebit + c.wantLend);
    }

    // Without a currency the foreign amount is kept and nothing converted.
    VoucherStore plain = filled({{0, 0}});
    EXPECT_TRUE(plain.changeOutMoney(1, 25));
    EXPECT_EQ(plain.cells(kColOutMoney, 1), u"25");
    EXPECT_EQ(plain.cellsDebit(1), 0.0);
    // A conversion beyond the digit cells changes nothing.
    plain.SetOutKind(1, QStringLiteral("JPY"));
    plain.SetOutRate(1, 1000);
    EXPECT_FALSE(plain.changeOutMoney(1, 1e8));
    EXPECT_EQ(plain.cells(kColOutMoney, 1), u"25");

    // Quantity 4 and foreign amount 25: a debit of -100 makes them -4, 25 and -25;
    // a debit of 0 leaves them; with FreshQtyOutMoney off nothing follows.
    const struct {
        bool fresh;
        double debit;
        const char *qty, *price, *foreign;
    } follow[] = {
        {true, -100, "-4", "25", "-25"},
        {true, 0, "4", "3", "25"},
        {true, 60, "4", "15", "25"},
        {false, -100, "4", "3", "25"},
    };
    for (const auto& f : follow) {
        VoucherStore s = filled({{0, 0}});
        s.setFreshQtyOutMoney(f.fresh);
        s.SetOutKind(1, QStringLiteral("USD"));
        s.SetQty(1, 4);
        s.SetPrice(1, 3);
        s.SetOutMoneyValue(1, 25);
        EXPECT_EQ(s.changeAmount(1, kColDebit, f.debit), AmountChange::Stored);
        EXPECT_EQ(s.cells(kColQty, 1), QLatin1String(f.qty)) << f.debit;
        EXPECT_EQ(s.cells(kColPrice, 1), QLatin1String(f.price)) << f.debit;
        EXPECT_EQ(s.cells(kColOutMoney, 1), QLatin1String(f.foreign)) << f.debit;
    }
}

TEST(VoucherStore, LineCheckAppendAndReadOnly)
{
    VoucherStore s;
    EXPECT_FALSE(s.checkRow(1));
    EXPECT_FALSE(s.appendRow());
    s.setCellsSubjectCode(1, QStringLiteral("1001"));
    EXPECT_FALSE(s.checkRow(1)); // an account but no amount
    s.setCellsDebit(1, 10);
    EXPECT_TRUE(s.checkRow(1));
    EXPECT_FALSE(s.checkRow(2));
    EXPECT_EQ(VoucherStore::invalidLineText(), u"本行的数据无效，请重新输入! \r\n其中：会计科目和金额都不可为空。");

    // Appending from line 1 to 7: the view scrolls once the current line is 5.
    for (int n = 2; n <= 7; ++n) {
        ASSERT_TRUE(s.appendRow()) << n;
        EXPECT_EQ(s.rowCount(), n);
        EXPECT_EQ(s.row(), n);
        EXPECT_EQ(s.currentLine(), std::min(n, 5));
        EXPECT_EQ(s.topRow(), std::max(1, n - 4));
        s.setCellsSubjectCode(n, QStringLiteral("1002"));
        s.setCellsLend(n, 1);
    }

    // Read-only states: the abstract follows ReadOnlySummary only.
    const struct {
        bool readOnly, summary, locked;
        int col;
        bool editor, amounts;
    } states[] = {
        {false, false, false, 2, false, false}, {true, false, false, 1, false, true}, {true, false, false, 2, true, true},
        {false, true, false, 1, true, false},   {false, false, true, 2, true, true},  {false, false, true, 1, false, true},
    };
    for (const auto& st : states) {
        s.setReadOnly(st.readOnly);
        s.setReadOnlySummary(st.summary);
        s.SetRowEditable(s.row(), !st.locked);
        s.setCol(st.col);
        EXPECT_EQ(s.editorReadOnly(), st.editor) << st.readOnly << st.summary << st.locked << st.col;
        EXPECT_EQ(s.amountsReadOnly(s.row()), st.amounts) << st.readOnly << st.summary << st.locked << st.col;
    }
    // A read-only editor adds no line.
    s.setReadOnly(true);
    s.setCol(kColSubject);
    EXPECT_FALSE(s.appendRow());
    EXPECT_EQ(s.rowCount(), 7);
}

TEST(VoucherStore, Moves)
{
    // Seven valid lines, view on rows 1..5.
    VoucherStore s = filled({{1, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 0}});
    for (int r = 1; r <= 7; ++r)
        s.setCellsSubject(r, QStringLiteral("现金"));
    enum Move { Next, Up, Down };
    const struct {
        int top, line, col;
        Move move;
        int wantTop, wantRow, wantCol;
    } cases[] = {
        {1, 1, 1, Next, 1, 1, 2}, {1, 1, 3, Next, 1, 1, 4}, {1, 2, 4, Next, 1, 3, 1}, // credit to the next line's abstract
        {1, 5, 4, Next, 2, 6, 1},                                                     // on line 5 the view scrolls
        {3, 5, 4, Next, 3, 7, 1},                                                     // last line: its own abstract
        {1, 3, 2, Up, 1, 2, 2},   {2, 1, 3, Up, 1, 1, 3},                             // top line scrolls up
        {1, 1, 3, Up, 1, 1, 3},                                                       // nothing above row 1
        {1, 2, 2, Down, 1, 3, 2}, {1, 5, 3, Down, 2, 6, 3},
    };
    const char* names[] = {"next", "up", "down"};
    for (const auto& c : cases) {
        view(s, c.top, c.line);
        s.setCol(c.col);
        c.move == Next ? s.moveNext() : c.move == Up ? s.moveUp() : s.moveDown();
        EXPECT_EQ(s.topRow(), c.wantTop) << names[c.move] << " from " << c.top << "/" << c.line << "/" << c.col;
        EXPECT_EQ(s.row(), c.wantRow) << names[c.move] << " from " << c.top << "/" << c.line << "/" << c.col;
        EXPECT_EQ(s.col(), c.wantCol) << names[c.move] << " from " << c.top << "/" << c.line << "/" << c.col;
        EXPECT_EQ(s.row() - s.topRow() + 1, s.currentLine());
    }

    // Down on the last, valid line adds one; on an invalid one it does not.
    view(s, 3, 5);
    EXPECT_TRUE(s.moveDown());
    EXPECT_EQ(s.rowCount(), 8);
    EXPECT_EQ(s.row(), 8);
    EXPECT_EQ(s.topRow(), 4);
    EXPECT_FALSE(s.moveDown());
    EXPECT_EQ(s.rowCount(), 8);

    // The scroll bar's thumb.
    const struct {
        int position;
        int wantTop, wantRow;
    } scrolls[] = {{2, 2, 2}, {7, 3, 7}, {20, 4, 8}, {5, 4, 5}};
    view(s, 4, 2);
    for (const auto& c : scrolls) {
        s.scrollTo(c.position);
        EXPECT_EQ(s.topRow(), c.wantTop) << c.position;
        EXPECT_EQ(s.row(), c.wantRow) << c.position;
        EXPECT_EQ(s.scrollPosition(), s.row()) << c.position;
    }
}

TEST(VoucherLayout, FixedGeometryInBothModes)
{
    const struct {
        bool outMoney, newFormat;
        int width, height, subject, money, currency, debitX, totalLeftWidth;
    } modes[] = {
        {false, false, 591, 293, 241, 110, 0, 352, 353},
        {false, true, 591, 335, 241, 110, 0, 352, 70},
        {true, false, 591, 293, 146, 105, 105, 362, 258},
        {true, true, 591, 335, 146, 105, 105, 362, 70},
    };
    for (const auto& m : modes) {
        const VoucherLayout l = VoucherLayout::compute(m.outMoney, m.newFormat);
        EXPECT_EQ(l.totalWidth, m.width);
        EXPECT_EQ(l.totalHeight, m.height);
        EXPECT_EQ(l.subjectWidth, m.subject);
        EXPECT_EQ(l.moneyWidth, m.money);
        EXPECT_EQ(l.currencyWidth, m.currency);
        EXPECT_EQ(l.debitCell(1).x(), m.debitX);
        EXPECT_EQ(l.totalLeft.width(), m.totalLeftWidth);
        EXPECT_EQ(l.currencyCaption.isEmpty(), !m.outMoney);
        // Line 5's cells end where the total line begins.
        EXPECT_EQ(l.debitCell(5).bottom() + 1, l.debitTotal.top() + 1);
        EXPECT_EQ(l.lendCell(3).x(), l.debitCell(3).x() + l.moneyWidth + 1);
    }
    EXPECT_EQ(VoucherLayout::remarkLabel(VoucherLayout::Person), QPoint(440, 298));
    EXPECT_EQ(VoucherLayout::remarkLabel(VoucherLayout::TicketDate), QPoint(40, 275));
    const VoucherLayout l = VoucherLayout::compute(false, false);
    EXPECT_EQ(l.abstractCaption(QSize(40, 16)), QPoint(36, 13));
    EXPECT_EQ(l.totalCaption(QSize(40, 16), QSize(40, 16)), QPoint(36, 265));
}

TEST(VoucherStore, ScrollingMoveKeepsTheCurrentLineOnRow)
{
    // Fault: Up, Down or the thumb from a foreign-currency cell scrolled the view
    // onto a line without a currency and left the current visible line behind Row,
    // so that the next Enter went to another line's debit.
    VoucherStore s = filled({{1, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 0}, {0, 1}, {1, 0}});
    s.SetOutKind(3, QStringLiteral("USD"));
    s.SetOutKind(6, QStringLiteral("USD"));
    enum Move { Up, Down, Thumb };
    const struct {
        int top, line;
        Move move;
    } cases[] = {{3, 1, Up}, {2, 5, Down}, {1, 3, Thumb}};
    for (const auto& c : cases) {
        view(s, c.top, c.line);
        ASSERT_TRUE(s.focusCell(c.line, 5)) << c.move;
        const int row = s.row();
        c.move == Up ? s.moveUp() : c.move == Down ? s.moveDown() : s.scrollTo(7);
        EXPECT_NE(s.topRow(), c.top) << c.move;
        EXPECT_EQ(s.row(), c.move == Thumb ? 7 : row) << c.move;
        EXPECT_EQ(s.row() - s.topRow() + 1, s.currentLine()) << c.move;
        EXPECT_EQ(s.scrollPosition(), s.row()) << c.move;
        const int before = s.row();
        s.moveNext();
        EXPECT_EQ(s.row(), before) << c.move;
    }
}

TEST(VoucherStore, SwapOfAStoredTwoSidedLineKeepsBothAmounts)
{
    // Fault: space on a stored line holding both a debit and a credit ran the swap
    // through the one-side rule, whose last step was refused: one amount was lost.
    for (const int col : {kColDebit, kColLend}) {
        VoucherStore s = filled({{100, 40}, {0, 60}});
        s.swapAmounts(1, col);
        EXPECT_DOUBLE_EQ(s.cellsDebit(1), 40.0) << col;
        EXPECT_DOUBLE_EQ(s.cellsLend(1), 100.0) << col;
        EXPECT_EQ(s.col(), col == kColDebit ? kColLend : kColDebit);
        EXPECT_DOUBLE_EQ(s.DebitTotal(), 40.0) << col;
        EXPECT_DOUBLE_EQ(s.LendTotal(), 160.0) << col;
    }
}
