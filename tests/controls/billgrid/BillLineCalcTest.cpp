// The bill-line calculation: editable kinds, what a typed cell recomputes in
// its line, refusals of bad input, and column totals.
#include "controls/billgrid/model/BillLineCalc.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using namespace ledra::billgrid;

namespace {

using Cells = std::map<int, QString>;

// Drives the line calculation on a bare row store, without a grid or a window. A test fills a line
// through line(), types one cell through type(), then compares the stored cells, the returned
// outcome, the totals events that were counted and the messages that were collected. Google Test
// builds a fresh fixture for each test and calls SetUp once. Tests that loop over cases call SetUp
// again themselves, which restores the configuration but not the state that earlier cases left
// behind.
class BillLine : public ::testing::Test {
protected:
    BillRows rows{4};
    // Built from rows, so rows has to stay declared above it: members are constructed in
    // declaration order.
    BillLineCalc calc{rows};
    // Counts the calls of CalcHejiEvent. SetUp does not reset it, so a test that measures one step
    // sets it to zero just before.
    int totals = 0;
    std::vector<QString> messages;

    // May run several times in one test. It leaves the cells, decimals, TaxAmountEditable, totals
    // and messages as they are, so a case that depends on one of them has to set it itself.
    void SetUp() override
    {
        rows.setShownKinds({2, 311, 361, 187, 188, 385, 396, 363, 387, 362, 386});
        // Both settings matter to the results below: with Vchtype 0 a typed number is stored
        // without recalculating the line, and with btNo an edit is refused.
        calc.Vchtype = 11;
        calc.BasicType = LineBasicType::btPtype;
        calc.CalcHejiEvent = [this] { ++totals; };
        calc.ShowMessage = [this](const QString& text, const QString&) { messages.push_back(text); };
    }
    // A picked product line (商品ID 13 set) with the given stored values.
    void line(int row, const Cells& cells)
    {
        // Blanks the line first so that no value of an earlier case enters a recalculation. The
        // link is skipped because it ties the row to its data; the clearing test expects it to
        // read 1 afterwards.
        for (int k = 1; k < kDataKindCount; ++k)
            if (k != kLinkKind)
                rows.setCell(k, row, QString());
        // Without this id an edit is refused and the column total of a bill skips the line. It is
        // written before the given cells, so a test can still replace it.
        rows.setCell(13, row, QStringLiteral("P%1").arg(row));
        for (const auto& [kind, text] : cells)
            rows.setCell(kind, row, text);
        // Brings the visible texts into step with the stored ones; the refusal tests compare what
        // the cell shows.
        rows.refreshRow(row);
    }
    EditOutcome type(int kind, const QString& text, int row = 1)
    {
        rows.setEditCell(kind, row);
        return calc.CellEdited(kind, row, text);
    }
    // Reads the stored text, so expectations are exact strings such as 18.9 and not numbers with a
    // tolerance.
    QString at(int kind, int row = 1) const { return rows.cell(kind, row); }
    void expectCells(const Cells& expected, int row = 1) const
    {
        for (const auto& [kind, text] : expected)
            EXPECT_EQ(at(kind, row), text) << "kind " << kind;
    }
    void twoDecimals()
    {
        // The unit prices 361, 362 and 363 and the discount 187 keep their own decimals, which is
        // why 11.055 can stand beside an amount of 22.11.
        for (int k : {385, 386, 387, 391, 396})
            calc.SetKindDigits(k, 2);
    }
    // q 2, price 10.5, discount 0.9, rate 17, recomputed by typing the quantity.
    void workedLine()
    {
        line(1, {{311, u"2"_qs}, {361, u"10.5"_qs}, {187, u"0.9"_qs}, {188, u"17"_qs}});
        // The typed quantity equals the stored one and the line is still recomputed. A failing
        // ASSERT returns from this helper only, not from the test that called it.
        ASSERT_EQ(type(311, u"2"_qs), EditOutcome::Recomputed);
    }
};

} // namespace

TEST_F(BillLine, QuantityRecomputesTheLineAtTheKindsDecimals)
{
    struct Case {
        bool twoDecimals;
        Cells expected;
    };
    // Traced: 2 × 10.5 = 21, × 0.9 = 18.9, / 2 = 9.45; tax 18.9 × 0.17 = 3.213, total 22.113, / 2
    // = 11.0565. With two decimals the total is 22.11 and 362 comes from that rounded total, 22.11
    // / 2 = 11.055. The unrounded case has to stay first, because SetUp does not take the decimals
    // back.
    const std::vector<Case> cases{
        {false,
         {{385, u"21"_qs},
          {396, u"18.9"_qs},
          {363, u"9.45"_qs},
          {387, u"22.113"_qs},
          {362, u"11.0565"_qs},
          {386, u"3.213"_qs},
          {188, u"17"_qs},
          {187, u"0.9"_qs}}},
        {true, {{385, u"21"_qs}, {396, u"18.9"_qs}, {387, u"22.11"_qs}, {362, u"11.055"_qs}, {386, u"3.21"_qs}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.twoDecimals);
        SetUp();
        if (c.twoDecimals)
            twoDecimals();
        totals = 0;
        workedLine();
        expectCells(c.expected);
        EXPECT_EQ(rows.visibleText(387, 1), at(387));
        // One edit rewrites several amounts but raises the totals event once for the whole line.
        EXPECT_EQ(totals, 1);
    }
}

TEST_F(BillLine, TypedKindsOnTheTwoDecimalLine)
{
    struct Case {
        int kind;
        const char16_t* text;
        bool taxEditable;
        EditOutcome outcome;
        Cells expected;
    };
    // Every case starts from the worked line with its total of 22.11. A typed total works
    // backwards: 23.4 / 1.17 = 20, tax 3.4, 20 / 0.9 = 22.22, price 22.22 / 2 = 11.11. A typed 362
    // reaches the price without that rounded amount: 10 / 0.9 = 11.1111. Typing 396 or 363 keeps
    // the price and moves the discount, 20 / 21 = 0.9524. The rate loses its fraction, so 13.5
    // becomes 13.
    const std::vector<Case> cases{
        {387,
         u"23.4",
         false,
         EditOutcome::Recomputed,
         {{386, u"3.4"_qs}, {396, u"20"_qs}, {362, u"11.7"_qs}, {363, u"10"_qs}, {385, u"22.22"_qs}, {361, u"11.11"_qs}}},
        {386,
         u"3.22",
         true,
         EditOutcome::Recomputed,
         {{386, u"3.22"_qs}, {387, u"22.11"_qs}, {188, u"17"_qs}, {385, u"21"_qs}, {361, u"10.5"_qs}}},
        {386,
         u"4",
         true,
         EditOutcome::Recomputed,
         {{386, u"4"_qs},
          {188, u"21"_qs},
          {387, u"22.9"_qs},
          {362, u"11.45"_qs},
          {363, u"9.45"_qs},
          {396, u"18.9"_qs},
          {385, u"21"_qs},
          {361, u"10.5"_qs}}},
        {386, u"4", false, EditOutcome::Kept, {{386, u"3.21"_qs}, {387, u"22.11"_qs}}},
        {188, u"13.5", false, EditOutcome::Recomputed, {{188, u"13"_qs}, {387, u"21.36"_qs}}},
        {361, u"10", false, EditOutcome::Recomputed, {{385, u"20"_qs}, {396, u"18"_qs}, {387, u"21.06"_qs}}},
        {385, u"30", false, EditOutcome::Recomputed, {{361, u"15"_qs}, {396, u"27"_qs}, {363, u"13.5"_qs}}},
        {396, u"20", false, EditOutcome::Recomputed, {{363, u"10"_qs}, {187, u"0.9524"_qs}, {385, u"21"_qs}}},
        {363, u"10", false, EditOutcome::Recomputed, {{396, u"20"_qs}, {187, u"0.9524"_qs}}},
        {362, u"11.7", false, EditOutcome::Recomputed, {{387, u"23.4"_qs}, {363, u"10"_qs}, {361, u"11.1111"_qs}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SetUp();
        twoDecimals();
        // Set per case because SetUp does not clear it. With it on, a tax of 4 gives 4 / 18.9 =
        // 21.16 percent, stored as 21, and a total of 22.9. A tax of 3.22 still gives 17 percent,
        // and the total stays at 22.11. With it off the typed tax is dropped.
        calc.TaxAmountEditable = c.taxEditable;
        workedLine();
        EXPECT_EQ(type(c.kind, QString::fromUtf16(c.text)), c.outcome);
        expectCells(c.expected);
    }
}

TEST_F(BillLine, EditsThatTheLineRefuses)
{
    struct Case {
        const char* what;
        Cells line; // 311 of the line is also its visible quantity
        int kind;
        const char16_t* text;
        EditOutcome outcome;
        Cells expected;
        QString message; // empty: no message
    };
    // A price or amount needs a quantity to work with, while a discount or rate is simply stored.
    // In the last case it is the product, 90000000000000 × 100000, that is too large: the quantity
    // stays 2 and 385 stays empty, so a failed recalculation leaves no partial result in the line.
    const std::vector<Case> cases{
        {"price without quantity", {{361, u"5"_qs}}, 361, u"12", EditOutcome::Refused, {{361, u"5"_qs}}, {}},
        {"amount without quantity", {{385, u"7"_qs}}, 385, u"12", EditOutcome::Refused, {{385, u"7"_qs}}, {}},
        {"discount without quantity", {}, 187, u"0.8", EditOutcome::Stored, {{187, u"0.8"_qs}}, {}},
        {"rate without quantity", {}, 188, u"13", EditOutcome::Stored, {{188, u"13"_qs}}, {}},
        {"negative quantity", {{311, u"2"_qs}, {361, u"3"_qs}}, 311, u"-2", EditOutcome::Refused, {{311, u"2"_qs}, {361, u"3"_qs}}, {}},
        {"text for a quantity", {{311, u"2"_qs}}, 311, u"abc", EditOutcome::Refused, {{311, u"2"_qs}}, {}},
        {"discounted price without price", {{311, u"2"_qs}}, 363, u"9", EditOutcome::Refused, {{363, u""_qs}}, u"请先录入单价！"_qs},
        {"discounted amount without price", {{311, u"2"_qs}}, 396, u"9", EditOutcome::Refused, {{396, u""_qs}}, u"请先录入单价！"_qs},
        {"quantity too large",
         {{311, u"2"_qs}, {361, u"3"_qs}},
         311,
         u"1e300",
         EditOutcome::Refused,
         {{311, u"2"_qs}, {385, u""_qs}},
         BillLineCalc::tooLargeMessage()},
        {"amount overflows",
         {{311, u"2"_qs}, {361, u"90000000000000"_qs}},
         311,
         u"100000",
         EditOutcome::Refused,
         {{311, u"2"_qs}, {385, u""_qs}},
         BillLineCalc::tooLargeMessage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // SetUp keeps the messages of earlier cases, which would spoil the comparison at the end
        // of the loop.
        messages.clear();
        line(1, c.line);
        // Taken after the line is filled and before the edit, since a refusal has to leave the
        // cell showing exactly this.
        const QString before = rows.visibleText(c.kind, 1);
        EXPECT_EQ(type(c.kind, QString::fromUtf16(c.text)), c.outcome);
        expectCells(c.expected);
        if (c.outcome == EditOutcome::Refused) {
            EXPECT_EQ(rows.visibleText(c.kind, 1), before);
        }
        if (!c.message.isEmpty())
            EXPECT_EQ(messages, std::vector<QString>{c.message});
        else
            EXPECT_TRUE(messages.empty());
    }
}

TEST_F(BillLine, NoPriceMessageSuppressedAndUnpickedLineRefused)
{
    // The switch silences the message about the missing price; the edit itself is still refused.
    calc.AllowZeroPrice = true;
    line(1, {{311, u"2"_qs}});
    EXPECT_EQ(type(363, u"9"_qs), EditOutcome::Refused);
    EXPECT_TRUE(messages.empty());

    rows.setCell(311, 2, u"2"_qs); // no product picked in row 2
    rows.refreshRow(2);
    EXPECT_EQ(type(311, u"3"_qs, 2), EditOutcome::Refused);
    EXPECT_EQ(rows.visibleText(311, 2), u"2"_qs);

    calc.BasicType = LineBasicType::btNo; // no key kind: every edit refused
    EXPECT_EQ(type(311, u"3"_qs), EditOutcome::Refused);
}

TEST_F(BillLine, TaxRuleRefusesADegenerateRate)
{
    // With the switch off the edit of 386 would be answered with Kept and would not reach the rate
    // check.
    calc.TaxAmountEditable = true;
    // No rate is given, so the tax stays empty and the total equals the amount of 20. A tax of -20
    // then means a rate of minus 100 percent.
    line(1, {{311, u"2"_qs}, {361, u"10"_qs}, {187, u"1"_qs}});
    ASSERT_EQ(type(311, u"2"_qs), EditOutcome::Recomputed);
    EXPECT_EQ(type(386, u"-20"_qs), EditOutcome::Refused); // 1 + rate would be 0
    expectCells({{386, u""_qs}, {387, u"20"_qs}, {385, u"20"_qs}});
    EXPECT_EQ(messages, std::vector<QString>{BillLineCalc::tooLargeMessage()});
}

TEST_F(BillLine, AuxiliaryQuantityFollowsTheUnitRatio)
{
    rows.setShownKinds({2, 311, 330, 361, 385});
    calc.AuxUnitLinked = true;
    // Adds 330 to the editable kinds and passes the answer for other kinds through unchanged.
    calc.CanModifyForFieldEvent = [](int kind, bool& can) { can = can || kind == 330; };
    EXPECT_TRUE(calc.CanModifyKind(330));
    struct Case {
        const char16_t* ratio;
        bool fromQty;
        int kind;
        const char16_t* text;
        Cells expected;
    };
    // Kind 11 holds the ratio: an auxiliary quantity of 2 at ratio 12 gives 24, and with
    // AuxFromQty a quantity of 36 gives 3 back. A ratio of 0 counts as 1, so 2 stays 2 instead of
    // wiping out the quantity.
    const std::vector<Case> cases{
        {u"12", false, 330, u"2", {{311, u"24"_qs}, {330, u"2"_qs}, {385, u"24"_qs}}},
        {u"12", true, 311, u"36", {{311, u"36"_qs}, {330, u"3"_qs}}},
        {u"0", false, 330, u"2", {{311, u"2"_qs}}},
        {u"12", false, 311, u"5", {{311, u"5"_qs}, {330, u"1"_qs}}}, // without AuxFromQty the aux stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        calc.AuxFromQty = c.fromQty;
        line(1, {{11, QString::fromUtf16(c.ratio)}, {311, u"1"_qs}, {330, u"1"_qs}, {361, u"1"_qs}});
        EXPECT_EQ(type(c.kind, QString::fromUtf16(c.text)), EditOutcome::Recomputed);
        expectCells(c.expected);
    }
}

TEST_F(BillLine, PriceAdjustmentBill)
{
    calc.Vchtype = 57;
    rows.setShownKinds({2, 311, 361, 368, 369, 421, 385});
    struct Case {
        int kind;
        const char16_t* text;
        Cells expected;
    };
    // The line has quantity 5 and old price 10. A new price of 12 gives a difference of (12 - 10)
    // × 5 = 10; a typed difference of 15 gives the price back as 10 + 15 / 5 = 13.
    const std::vector<Case> cases{
        {369, u"12", {{421, u"10"_qs}, {385, u"10"_qs}, {361, u"12"_qs}, {363, u"10"_qs}, {187, u""_qs}, {369, u"12"_qs}}},
        {421, u"15", {{369, u"13"_qs}, {421, u"15"_qs}, {385, u"15"_qs}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        line(1, {{311, u"5"_qs}, {368, u"10"_qs}});
        EXPECT_EQ(type(c.kind, QString::fromUtf16(c.text)), EditOutcome::Recomputed);
        expectCells(c.expected);
    }
    // A zero quantity keeps a price edit from dividing by it.
    line(2, {{361, u"4"_qs}});
    EXPECT_EQ(type(361, u"6"_qs, 2), EditOutcome::Refused);
    EXPECT_EQ(at(361, 2), u"4"_qs);
    line(2, {{368, u"10"_qs}, {421, u"3"_qs}, {396, u"2"_qs}});
    // The refusal comes before any write, so both the old difference and 396 survive.
    EXPECT_EQ(type(421, u"15"_qs, 2), EditOutcome::Refused);
    expectCells({{421, u"3"_qs}, {396, u"2"_qs}, {369, u""_qs}}, 2);
    // The adjustment kinds are not typed outside price adjustment bills.
    calc.Vchtype = 11;
    line(1, {{311, u"5"_qs}, {368, u"10"_qs}, {369, u""_qs}});
    EXPECT_EQ(type(369, u"12"_qs), EditOutcome::Refused);
    EXPECT_EQ(at(369), u""_qs);
}

TEST_F(BillLine, AmountAndTotalWithoutQuantityColumn)
{
    rows.setShownKinds({2, 385, 188, 387, 386});
    struct Case {
        int vchtype;
        int kind;
        const char16_t* text;
        EditOutcome outcome;
        Cells expected;
    };
    // The line starts at 50 with 6 percent tax. Under 160 an amount of 100 gives tax 6 and total
    // 106; under 165 a total of 106 is split back as 106 / 1.06 = 100. Under 11 a number typed
    // into 387 ends in 385, and 387 keeps its 53.
    const std::vector<Case> cases{
        {160, 385, u"100", EditOutcome::Recomputed, {{385, u"100"_qs}, {387, u"106"_qs}, {386, u"6"_qs}}},
        {165, 387, u"106", EditOutcome::Recomputed, {{385, u"100"_qs}, {386, u"6"_qs}, {188, u"6"_qs}}},
        {160, 188, u"10", EditOutcome::Recomputed, {{385, u"50"_qs}, {387, u"55"_qs}, {386, u"5"_qs}}},
        {160, 361, u"7", EditOutcome::Refused, {{385, u"50"_qs}}},
        {11, 387, u"7", EditOutcome::Recomputed, {{385, u"7"_qs}, {387, u"53"_qs}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vchtype);
        calc.Vchtype = c.vchtype;
        line(1, {{188, u"6"_qs}, {385, u"50"_qs}, {387, u"53"_qs}, {386, u"3"_qs}});
        EXPECT_EQ(type(c.kind, QString::fromUtf16(c.text)), c.outcome);
        expectCells(c.expected);
    }
}

TEST_F(BillLine, PlainGridTextsDatesAndClearing)
{
    calc.Vchtype = 0;
    rows.setShownKinds({2, 81, 311, 385});
    // No product id is set in this row, yet the edit is accepted, because Vchtype 0 asks for none.
    // The number is normalised on the way in, both stored and shown.
    EXPECT_EQ(type(311, u"12.50"_qs), EditOutcome::Stored);
    EXPECT_EQ(at(311), u"12.5"_qs);
    EXPECT_EQ(rows.visibleText(311, 1), u"12.5"_qs);
    EXPECT_EQ(totals, 1);

    // A date that does not exist empties the cell and reports the format, but the outcome is still
    // Stored. February 29 passes below because 2004 is a leap year.
    EXPECT_EQ(type(81, u"2004-02-30"_qs), EditOutcome::Stored);
    EXPECT_EQ(at(81), u""_qs);
    EXPECT_EQ(messages, std::vector<QString>{u"日期输入错误，正确格式应该是：2004-01-01"_qs});
    EXPECT_EQ(type(81, u"2004-02-29"_qs), EditOutcome::Stored);
    EXPECT_EQ(at(81), u"2004-02-29"_qs);

    // Clearing the product name empties the line but its link.
    calc.Vchtype = 11;
    line(1, {{311, u"2"_qs}, {385, u"4"_qs}, {2, u"Tea"_qs}});
    totals = 0;
    EXPECT_EQ(type(2, u""_qs), EditOutcome::Cleared);
    expectCells({{13, u""_qs}, {311, u""_qs}, {385, u""_qs}, {kLinkKind, u"1"_qs}});
    EXPECT_EQ(totals, 1);
}

TEST_F(BillLine, RecomputingLeavesOtherKindsAlone)
{
    // The source and executed quantities (339, 340) travel with copied rows
    // and are checked on saving; a line edit must not touch them.
    line(1, {{311, u"1"_qs}, {361, u"2"_qs}, {339, u"7"_qs}, {340, u"3"_qs}, {100, u"note"_qs}});
    EXPECT_EQ(type(311, u"4"_qs), EditOutcome::Recomputed);
    expectCells({{339, u"7"_qs}, {340, u"3"_qs}, {100, u"note"_qs}, {385, u"8"_qs}});

    // Recalculating the edit cell takes the text it shows.
    rows.setEditCell(311, 1);
    // Changes the visible text alone; the stored quantity is still 4 until the recalculation reads
    // the 5 and gets 5 × 2 = 10.
    rows.setVisibleText(311, 1, u"5"_qs);
    EXPECT_EQ(calc.RecalcCell(0, 0), EditOutcome::Recomputed);
    expectCells({{311, u"5"_qs}, {385, u"10"_qs}, {339, u"7"_qs}});
}

TEST_F(BillLine, ColumnTotals)
{
    line(1, {{385, u"0.1"_qs}});
    line(2, {{385, u"0.2"_qs}});
    rows.setCell(385, 3, u"5"_qs); // no product id
    // An exact comparison: 0.1 + 0.2 in plain doubles is not 0.3, so the total has to be rounded.
    EXPECT_EQ(calc.GetColumnTotal(385), 0.3);
    calc.Vchtype = 0;
    // Outside a bill the line without a product id counts too, adding its 5.
    EXPECT_EQ(calc.GetColumnTotal(385), 5.3);
}

TEST_F(BillLine, EditableKinds)
{
    for (int kind : {1, 2, 10, 26, 27, 46, 47, 54, 55, 81, 100, 187, 188, 311, 361, 362, 363, 385, 387, 396})
        EXPECT_TRUE(calc.CanModifyKind(kind)) << kind;
    for (int kind : {330, 369, 421, 386, 364, 13})
        EXPECT_FALSE(calc.CanModifyKind(kind)) << kind;
    calc.TaxAmountEditable = true;
    EXPECT_TRUE(calc.CanModifyKind(386));
    int asked = 0;
    // Inverts whatever answer it gets, so a call that should not have happened would show in the
    // result as well as in the count.
    calc.CanModifyForFieldEvent = [&](int, bool& can) {
        ++asked;
        can = !can;
    };
    EXPECT_FALSE(calc.CanModifyKind(311));
    calc.ReadOnly = true;
    // Read-only answers before the handler is asked; otherwise the inverted answer for 330 would
    // be true.
    EXPECT_FALSE(calc.CanModifyKind(330));
    EXPECT_EQ(asked, 1);
}
