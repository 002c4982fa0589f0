// The small pickers of a bill row against a real server: the unit, the
// preset prices in their shown order, the stock batches of a store and the
// stores below it with their cost, the history-price button.
#include "basedata/BaseDataFixture.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/base/core/Conditions.h"
#include "modules/basedata/GoodsPickers.h"

using namespace ledra;
using namespace ledra::basedata;

namespace {

// Gives each test the same product 0000079001 and the same stock rows. Old rows are deleted before
// inserting, so a repeated run against the same database starts from an identical state.
class GoodsPickers : public test::BaseDataTest {
protected:
    void SetUp() override
    {
        BaseDataTest::SetUp();
        sql(u"DELETE FROM gtion WHERE dataid = '0000079001'"_qs);
        // Rates and prices are stored as integers with eight implied decimals: 600000000 is read
        // back as 6 and 500000000 as 5. The empty unit_mc2 is what the unit test later reads as a
        // missing second unit.
        sql(u"INSERT INTO gtion (dataid, Pid, Lel, ACode, wh_mc, unit_mc1, unit_mc2, Unit_pec1, ysPrice1, ysPrice4, ysPrice5, GoodsProp) "
            "VALUES ('0000079001', '00000', 1, 'GP01', '小拣选件', '个', '', 600000000, 100000000, 400000000, 500000000, '00001')"_qs);
        // Batch B1 goes to the child store 000010000100001, B0 to 0000100001 itself and BX to the
        // separate store 0000100002, so a query for 0000100001 has to find two of the three.
        sql(u"DELETE FROM sckgoods WHERE scid = '0000079001'"_qs);
        // Two batches in a store below 0000100001, one in another store.
        sql(u"INSERT INTO sckgoods (scid, ccid, qty, price, total, KC_SP_BH, KC_SC_RQ) VALUES "
            "('0000079001', '000010000100001', 300000000, 250000000, 75000, 'B1', '2027-01-31'), "
            "('0000079001', '0000100001', 100000000, 200000000, 20000, 'B0', '2026-12-31'), "
            "('0000079001', '0000100002', 100000000, 900000000, 90000, 'BX', '2027-06-30')"_qs);
    }
};

} // namespace

TEST_F(GoodsPickers, TheUnitPickerShowsTwoRowsAndAnswersTheChosenOne)
{
    forms::TConditions c;
    // btCustom01 carries the product id in and the chosen unit's name out, so the id is gone after
    // a successful pick.
    c.set(btCustom01, u"0000079001"_qs);
    int rows = 0;
    test::whenModal<TfrmRowPicker>([&](TfrmRowPicker& w) {
        rows = w.rowCount();
        // Grid rows count from 1, so this is the second unit, the one with rate 6.
        w.MainGrid->SetCurrentRow(2);
        w.btnSelected->click();
    });
    ASSERT_TRUE(SelectGoodsUnit(dm(), c));
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(c.text(btCustom01), QString()); // no auxiliary unit
    EXPECT_EQ(c.integer(btCustom02), 2);
    EXPECT_EQ(c.text(btCustom03), u"6");
    forms::TConditions unknown;
    unknown.set(btCustom01, u"0000079999"_qs);
    // No handler is installed here because an unknown product is expected to fail without opening
    // a window.
    EXPECT_FALSE(SelectGoodsUnit(dm(), unknown));
}

TEST_F(GoodsPickers, PresetPricesComeInTheirOrderWithTheCrosswiseColumns)
{
    QStringList shown;
    bool historyButton = false;
    test::whenModal<TfrmRowPicker>([&](TfrmRowPicker& w) {
        for (int r = 1; r <= w.rowCount(); ++r)
            shown << w.cell(u"字符串"_qs, r) + u'=' + w.cell(u"单价"_qs, r);
        historyButton = !w.btnHisPrice->isHidden();
        // Row 4 is shown[3], so the returned price must be 5.
        w.MainGrid->SetCurrentRow(4);
        w.btnSelected->click();
    });
    double price = 0;
    ASSERT_TRUE(SelectPresetPrice(dm(), price, u"0000079001"_qs, 11, u'P', u"00000"_qs));
    EXPECT_EQ(shown.value(0), u"一级批发价=1");
    // Row 4 shows ysPrice5 and row 6 shows ysPrice4: the column's number does not follow the
    // row's, and sorting the columns by number would mislabel prices.
    EXPECT_EQ(shown.value(3), u"四级批发价=5");
    EXPECT_EQ(shown.value(5), u"参考零售价=4");
    EXPECT_DOUBLE_EQ(price, 5);
    EXPECT_TRUE(historyButton); // the manager sees cost
    EXPECT_TRUE(historyPricesAreCost(34));
    // 11 is also the number passed to SelectPresetPrice above; for it the history prices do not
    // count as cost.
    EXPECT_FALSE(historyPricesAreCost(11));
}

TEST_F(GoodsPickers, BatchesOfTheStoreAndTheStoresBelowItAnswerTheirCost)
{
    forms::TConditions c;
    c.set(btPtype, u"0000079001"_qs);
    c.set(btKtype, u"0000100001"_qs);
    int rows = 0;
    test::whenModal<TfrmRowPicker>([&](TfrmRowPicker& w) {
        rows = w.rowCount();
        w.MainGrid->SetCurrentRow(2);
        w.btnSelected->click();
    });
    ASSERT_TRUE(SelectBatchPrice(dm(), c, u'S'));
    // BX is left out because its store is not below the requested one. Row 2 being B1 also fixes
    // the order, with B0 first.
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(c.text(btBlockNo), u"B1");
    EXPECT_EQ(c.text(btProDate), u"2027-01-31");
    // The stored 250000000 divided by 100000000 gives 2.5.
    EXPECT_DOUBLE_EQ(c.text(btPrice).toDouble(), 2.5);
    // Mode 'G' only shows.
    bool selectShown = true;
    test::whenModal<TfrmRowPicker>([&](TfrmRowPicker& w) {
        selectShown = !w.btnSelected->isHidden();
        w.btnCancel->click();
    });
    EXPECT_FALSE(SelectBatchPrice(dm(), c, u'G'));
    // selectShown started as true, so this also fails if the handler did not run.
    EXPECT_FALSE(selectShown);
}
