/*
 * Pins down, with fixed inputs and outputs, a set of free helper functions: control class lookup,
 * picker kinds, amount and account texts, code increments and date serials, plus two small bounded
 * stacks. The grid routines work through the CellGrid interface, so an in-memory TestGrid stands
 * in for a real grid and records which rows get cleared. The cases share no state, but within a
 * stack or grid case the steps build on each other and their order matters. Many expectations
 * cover the edges: blank or unreadable text, zero, empty stacks and unknown commands.
 */
#include "common/format/DateText.h"
#include "common/misc/AccountTexts.h"
#include "common/misc/CellGridRoutines.h"
#include "common/misc/ControlClasses.h"
#include "common/misc/DateHelpers.h"
#include "common/misc/PositionStacks.h"

#include <gtest/gtest.h>

#include <map>

namespace ledra {
namespace {

TEST(ControlClassesTest, ClassTableIsLookedUpWithoutCase)
{
    // The positions below depend on this size: the empty name is found at 22, the last entry, so
    // an empty class name is a hit while an unknown one gives -1.
    ASSERT_EQ(ControlClassNames().size(), 23);
    EXPECT_EQ(controlClassIndex(u"TLabelLabel"), 0);
    EXPECT_EQ(controlClassIndex(u"tlabelbtnedit"), 3);
    EXPECT_EQ(controlClassIndex(u"TSUPGRIDS"), 19);
    EXPECT_EQ(controlClassIndex(u"TPageControl"), 21);
    EXPECT_EQ(controlClassIndex(u""), 22);
    EXPECT_EQ(controlClassIndex(u"TEdit"), -1);
}

TEST(ControlClassesTest, PickerKindsMapBothWays)
{
    // condition kind -> picker kind, as listed; every other kind gives 1
    const std::map<int, int> listed{{1, 0},    {2, 1},    {3, 2},    {5, 3},    {4, 4},    {6, 5},    {7, 11},
                                    {79, 11},  {128, 11}, {8, 10},   {23, 10},  {9, 13},   {12, 16},  {19, 9},
                                    {22, 23},  {100, 17}, {101, 7},  {102, 6},  {103, 15}, {104, 14}, {106, 18},
                                    {107, 12}, {108, 8},  {110, 19}, {111, 20}, {112, 21}, {125, 22}, {148, 24}};
    // The range runs past both ends of the listed kinds, 1 to 148, so negative and unlisted values
    // are checked against the fallback 1 as well.
    for (int kind = -2; kind < 160; ++kind) {
        const auto it = listed.find(kind);
        EXPECT_EQ(BasicTypeToPickerKind(kind), it == listed.end() ? 1 : it->second) << kind;
    }
    // Indexed by picker kind. Several condition kinds can share one picker, so only the way picker
    // to condition and back is lossless: 7, 79 and 128 all give picker 11, but 11 gives back only
    // 7.
    const int back[] = {1, 2, 3, 5, 4, 6, 102, 101, 108, 19, 8, 7, 107, 9, 104, 103, 12, 100, 106, 110, 111, 112, 125, 22, 148};
    for (int picker = 0; picker < 25; ++picker) {
        EXPECT_EQ(PickerKindToBasicType(picker), back[picker]) << picker;
        // For example 2 + 128 = 130 is cut to 2 again and gives 3, like picker 2 itself.
        EXPECT_EQ(PickerKindToBasicType(picker + 128), back[picker]) << "only the low 7 bits count";
        EXPECT_EQ(BasicTypeToPickerKind(back[picker]), picker);
    }
    // The table ends at 24. From 25 up to 127, the largest value seven bits can hold, the fallback
    // is 2, which maps to picker 1, the fallback of the other direction.
    EXPECT_EQ(PickerKindToBasicType(25), 2);
    EXPECT_EQ(PickerKindToBasicType(127), 2);
}

TEST(PositionStacksTest, GridPositionStackHoldsFivePositions)
{
    GridPosStack stack;
    GridPosition pos;
    // Pushes {10, 1} up to {60, 6}. The stack is full after {50, 5}; the sixth push is dropped
    // without an error, and the oldest entry is not pushed out.
    for (int i = 1; i <= 6; ++i) {
        pos = {i * 10, i};
        stack.run(u"push", pos);
    }
    EXPECT_EQ(stack.size(), 5); // the sixth push changed nothing
    pos = {};
    // Commands are matched without case, and the second argument works both ways: push reads it,
    // pop overwrites it. It is reset first so that the value seen below can only come from the
    // stack.
    stack.run(u"Pop", pos);
    EXPECT_EQ(pos, (GridPosition{50, 5}));
    // INIT empties the stack but leaves the caller's position alone, which is why {50, 5} is still
    // there after the pop that follows.
    stack.run(u"INIT", pos);
    EXPECT_EQ(stack.size(), 0);
    stack.run(u"POP", pos); // empty: nothing changes
    EXPECT_EQ(pos, (GridPosition{50, 5}));
    // An unknown command throws, unlike a push on a full stack or a pop on an empty one, which do
    // nothing.
    EXPECT_THROW(stack.run(u"PEEK", pos), StackCommandError);
}

TEST(PositionStacksTest, TextStackKeepsTwentyFiveBytes)
{
    TextStack stack;
    // These 31 characters take one byte each, so the push keeps the first 25, ending in 4.
    QString text = QStringLiteral("0123456789012345678901234567890");
    stack.run(u"PUSH", text);
    // At two bytes a character, twelve take 24 bytes; the one byte left cannot hold half a
    // character, so the text is cut to 24 bytes, not 25.
    text = QStringLiteral("一二三四五六七八九十一二三"); // 26 bytes: the 13th character does not fit
    stack.run(u"push", text);
    QString popped;
    stack.run(u"POP", popped);
    EXPECT_EQ(popped, u"一二三四五六七八九十一二");
    stack.run(u"POP", popped);
    EXPECT_EQ(popped, u"0123456789012345678901234");
    // The stack is empty by now, so the text of the pop before stays in the variable.
    stack.run(u"POP", popped);
    EXPECT_EQ(popped, u"0123456789012345678901234");
    try {
        // An empty command counts as unknown. FAIL is reached only if nothing was thrown.
        stack.run(u"", popped);
        FAIL() << "no error";
    } catch (const StackCommandError& e) {
        EXPECT_STREQ(e.what(), "参数错误。");
    }
}

TEST(AccountTextsTest, AmountTexts)
{
    EXPECT_EQ(FormatAmountText(1234567.891), u"1,234,567.89");
    EXPECT_EQ(FormatAmountText(-0.5), u"-0.50");
    // Only an exact zero gives an empty text. The check comes before rounding: -0.001 is not zero,
    // so it is shown, rounded to two places and with its sign kept.
    EXPECT_EQ(FormatAmountText(0), u"");
    EXPECT_EQ(FormatAmountText(-0.001), u"-0.00");
    EXPECT_EQ(TrimOrDefault(u"  x ", QStringLiteral("d")), u"x");
    EXPECT_EQ(TrimOrDefault(u"   ", QStringLiteral("d")), u"d");
    // Tabs are trimmed like spaces here, so a text of blanks and tabs falls back to the default.
    EXPECT_EQ(TrimOrDefault(u" \t", QStringLiteral("d")), u"d");
}

TEST(AccountTextsTest, BalanceAndDirectionTexts)
{
    struct Case {
        const char16_t* direction;
        int kind;
        double balance;
        double second;
        const char* expected;
    };
    // Kind 0 gives the side: a negative balance turns it round (d with -5 reads 贷) and zero reads
    // 平. Kind 1 gives the balance without sign, to at most four places. Kind 2 gives the second
    // amount without sign, but is empty when the balance is zero, whatever the second amount is.
    // The unknown kind 3 gives an empty text.
    const Case cases[] = {
        {u"D", 1, -12.5, 0, "12.5"}, {u"d", 0, 5, 0, "借"},       {u"D", 0, -5, 0, "贷"},
        {u"c", 0, 5, 0, "贷"},       {u"c", 0, -5, 0, "借"},      {u"D", 0, 0, 9, "平"},
        {u"D", 1, 0, 9, ""},         {u"D", 2, 0, 9, ""},         {u"c", 1, 3.14159, 0, "3.1416"},
        {u"c", 1, -3.5, 0, "3.5"},   {u"D", 2, 1, -7.25, "7.25"}, {u"", 2, -1, 7.25, "7.25"},
        {u"D", 3, 1, 1, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BalanceText(c.direction, c.kind, c.balance, c.second), QString::fromUtf8(c.expected))
            << QString::fromUtf16(c.direction).toStdString() << c.kind << " " << c.balance;
    }
    EXPECT_TRUE(IsDebitDir(u"d"));
    // The direction is compared as a whole, so a text that merely starts with d is not a debit.
    EXPECT_FALSE(IsDebitDir(u"dd"));
    EXPECT_EQ(DirText(u"D"), u"借");
    // There is no error text for an unknown direction: x falls to the credit side.
    EXPECT_EQ(DirText(u"x"), u"贷");
}

TEST(AccountTextsTest, RatioText)
{
    // A divisor this close to zero counts as zero and gives an empty text instead of a huge
    // number. A tiny dividend, as in the last case, gives 0.
    EXPECT_EQ(RatioText(1, 0.0000001), u"");
    EXPECT_EQ(RatioText(1, 3), u"0.3333");
    // The sign is dropped: -1 / 4 reads 0.25.
    EXPECT_EQ(RatioText(-1, 4), u"0.25");
    EXPECT_EQ(RatioText(0.0000001, 4), u"0");
}

TEST(AccountTextsTest, AccountIdTests)
{
    EXPECT_TRUE(IsOneText(u" 1"));
    // The text is not compared as a whole: a leading blank or zero and trailing letters still
    // leave a 1, but a minus sign does not.
    EXPECT_TRUE(IsOneText(u"01x"));
    EXPECT_FALSE(IsOneText(u"-1"));
    EXPECT_TRUE(IsClass1Or4Account(u"0000100002"));
    EXPECT_TRUE(IsClass1Or4Account(u"00004"));
    // The leading five characters decide. 00001 at the end of the id does not count, and the four
    // characters of 0001 are too short to match.
    EXPECT_FALSE(IsClass1Or4Account(u"0000200001"));
    EXPECT_FALSE(IsClass1Or4Account(u"0001"));
}

TEST(AccountTextsTest, ExpenseAccountsAreComparedAsWholeIds)
{
    // regression: "00004" counted as an expense account because it occurs inside the list text
    struct Case {
        const char16_t* id;
        bool expense;
    };
    // The empty id counts as an expense account. An id below a listed one also counts, as
    // 000040000800003 lies below 0000400008, but a shorter parent such as 00004 or 000040000 does
    // not.
    for (const Case& c : {Case{u"", true}, Case{u"0000400006", true}, Case{u"0000400007", true}, Case{u"0000400008", true},
                          Case{u"000040000800003", true}, Case{u"00004", false}, Case{u"0000400009", false}, Case{u"000040000", false},
                          Case{u"0006,00004", false}, Case{u"0000400006,0000400007", true}}) {
        EXPECT_EQ(IsExpenseAccountId(c.id), c.expense) << QString::fromUtf16(c.id).toStdString();
    }
}

TEST(AccountTextsTest, IncCodeTextCarriesNines)
{
    struct Case {
        const char16_t* code;
        const char* next; // nullptr: refused
    };
    // The carry moves left through trailing nines: A19 becomes A20 and 0099 becomes 0100 at the
    // same length, while 99 grows to 100. A9 is refused because the carry reaches a letter; an
    // empty code, or one whose last character is no digit, is refused too.
    for (const Case& c : {Case{u"9", "10"}, Case{u"5", "6"}, Case{u"99", "100"}, Case{u"A19", "A20"}, Case{u"AB3", "AB4"},
                          Case{u"0099", "0100"}, Case{u"A9", nullptr}, Case{u"", nullptr}, Case{u"x", nullptr}, Case{u"12a", nullptr}}) {
        const Converted<QString> r = IncCodeText(c.code);
        if (c.next) {
            EXPECT_EQ(r.value, QString::fromUtf8(c.next)) << QString::fromUtf16(c.code).toStdString();
        } else {
            EXPECT_FALSE(r.ok()) << QString::fromUtf16(c.code).toStdString();
        }
    }
    // The error names the character that could not take the carry, here the A to the left of the
    // 9.
    EXPECT_EQ(IncCodeText(u"A9").error, u"'A' is not a valid integer value");
}

// A plain in-memory grid, cells by (column, row).
class TestGrid : public CellGrid {
public:
    explicit TestGrid(QList<QStringList> rows)
        : m_rows(std::move(rows))
    {
    }
    int rowCount() const override { return int(m_rows.size()); }
    // The width comes from the first row, so the rows are expected to be as long as the heading.
    int columnCount() const override { return m_rows.isEmpty() ? 0 : int(m_rows[0].size()); }
    // A column beyond a short row reads as an empty text; the row itself must exist.
    QString cell(int column, int row) const override { return m_rows[row].value(column); }
    // Unlike reading, writing needs an existing column, because the index operator does not extend
    // the list.
    void setCell(int column, int row, const QString& text) override { m_rows[row][column] = text; }
    void clearRow(int row) override
    {
        for (QString& cell : m_rows[row])
            cell.clear();
        // Records the calls in order, so a case can tell which rows a routine cleared, and how
        // often, even when they were already empty.
        m_cleared.append(row);
    }
    QList<QStringList> m_rows;
    // Rows handed to clearRow, in call order and with repeats; nothing resets it between two steps
    // of a case.
    QList<int> m_cleared;
};

TEST(CellGridRoutinesTest, FindRows)
{
    const TestGrid grid({{"编号", "名称"}, {" 001 ", "螺丝 "}, {"002", "螺丝"}, {"001", "螺母"}});
    EXPECT_EQ(FindGridRow(grid, 0, u"001"), 1);
    EXPECT_EQ(FindGridRow(grid, 0, u"  编号"), 0); // the heading counts
    EXPECT_EQ(FindGridRow(grid, 0, u"003"), -1);
    // Row 1 holds 螺丝 with a trailing blank and still matches, so the cells are trimmed in both
    // columns. Of the two search texts only the first is trimmed.
    EXPECT_EQ(FindGridRowBy2(grid, 0, 1, u" 001", u"螺丝"), 1);
    EXPECT_EQ(FindGridRowBy2(grid, 0, 1, u"001", u"螺母"), 3);
    EXPECT_EQ(FindGridRowBy2(grid, 0, 1, u"001", u" 螺母"), -1); // the second text is not trimmed
}

TEST(CellGridRoutinesTest, ClearRowsAndCells)
{
    TestGrid grid({{"h", "x"}, {"a", "1"}, {"b", "2"}, {"a", "3"}});
    ClearGridRowsMatching(grid, 0, u"a");
    EXPECT_EQ(grid.m_cleared, (QList<int>{1, 3}));
    // Clears every row below the heading, and returns false here even though it cleared some. The
    // record goes on from the step before: 1, 3, then 1, 2, 3.
    EXPECT_FALSE(ClearGridRows(grid));
    EXPECT_EQ(grid.m_cleared, (QList<int>{1, 3, 1, 2, 3}));
    TestGrid cells({{"h", "x"}, {"a", "1"}});
    ClearGridCells(cells);
    // The heading row keeps its texts; only the cells below it are emptied.
    EXPECT_EQ(cells.m_rows, (QList<QStringList>{{"h", "x"}, {"", ""}}));
}

TEST(CellGridRoutinesTest, AmountColumnsAndZeroCells)
{
    // Column 0 mixes a number, a blank, a text that is no number and an amount already formatted;
    // the other columns hold zeros, a near zero and texts.
    TestGrid grid({{"金额", "数量", "备注"}, {"1234567.891", "0", "0"}, {" ", "0.00001", "x"}, {"…", "2.5", ""}, {"1,234.50", "abc", "0"}});
    FormatGridAmounts(grid, {0});
    EXPECT_EQ(grid.m_rows[0][0], u"金额");
    EXPECT_EQ(grid.m_rows[1][0], u"1,234,567.89");
    EXPECT_EQ(grid.m_rows[2][0], u" ");
    EXPECT_EQ(grid.m_rows[3][0], u"…");
    EXPECT_EQ(grid.m_rows[4][0], u"1,234.50"); // formatting twice keeps the value
    // Only columns 1 and 2 are emptied; the blank in column 0 would read as zero too, but stays.
    // 0.00001 is close enough to zero to be emptied, 2.5 is not.
    ClearZeroCells(grid, 1, 2);
    EXPECT_EQ(grid.m_rows[0][1], u"数量");
    EXPECT_EQ(grid.m_rows[1], (QStringList{"1,234,567.89", "", ""}));
    EXPECT_EQ(grid.m_rows[2], (QStringList{" ", "", ""})); // a text reads 0 as well
    EXPECT_EQ(grid.m_rows[3], (QStringList{"…", "2.5", ""}));
    EXPECT_EQ(grid.m_rows[4], (QStringList{"1,234.50", "", ""}));
}

TEST(DateHelpersTest, DayCountsAndDates)
{
    // The later date comes first and both ends count: 5 - 1 + 1 = 5. Equal dates still give 0, not
    // 1, and so do dates in the wrong order.
    EXPECT_EQ(DayCountBetween(u"2004-03-05", u"2004-03-01"), 5);
    EXPECT_EQ(DayCountBetween(u"2004-03-01", u"2004-03-01"), 0);
    EXPECT_EQ(DayCountBetween(u"2004-03-01", u"2004-03-05"), 0);
    EXPECT_EQ(DayCountBetween(u"2005-01-01", u"2004-01-01"), 367);
    // A month without its leading zero makes the date unreadable, and the result is 0 rather than
    // an error.
    EXPECT_EQ(DayCountBetween(u"2004-3-05", u"2004-03-01"), 0);
    EXPECT_EQ(DayCountBetween(u"2031-01-02", u"2030-12-31"), 3); // no year limit
    EXPECT_TRUE(IsBadDateText(u"2004-02-30"));
    EXPECT_FALSE(IsBadDateText(u"2004-02-29"));

    const int login = DateStrToSerial(u"2004-06-30").value;
    // A blank text stands for the date passed as second argument; a date that does not exist fails
    // instead of falling back to it.
    EXPECT_EQ(DateTextToDate(u"  ", login).value, login);
    // Serials count days from 1899-12-30, so 2004-01-01 is 37987.
    EXPECT_EQ(DateTextToDate(u"2004-01-01", login).value, 37987);
    EXPECT_FALSE(DateTextToDate(u"2004-02-30", login).ok());

    // The input has dashes, the result slashes, so the result is not in the form it was given.
    EXPECT_EQ(PrevDayText(u"2004-03-01").value, u"2004/02/29");
    EXPECT_EQ(PrevDayText(u"2000-01-01").value, u"1999/12/31");
    EXPECT_FALSE(PrevDayText(u"").ok());
    // The day before the first day of year 1 cannot be written as a date text, so this fails like
    // the empty text.
    EXPECT_FALSE(PrevDayText(u"0001-01-01").ok());
}

} // namespace
} // namespace ledra
