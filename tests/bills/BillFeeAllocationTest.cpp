// The purchase-fee allocation of the bill window against a real server on
// both engines: a fee spread by amount and by quantity over three goods of
// a posted purchase taken by 选单, the goods' stock costs after the fee bill is posted,
// the basis kept with the bill, a change of basis clearing the shares, and
// a fee that reaches no goods refused with nothing stored.
#include "BillFixture.h"

#include "controls/billgrid/model/GeneralWGridModel.h"
#include "modules/bills/BillLayout.h"
#include "modules/bills/TfrmBillParent.h"
#include "modules/bills/TfrmGetBillByVchType.h"
#include "session/ClientDataSet.h"
#include "common/format/NumberRead.h"
#include "basedata/BaseDataFixture.h"
#include "controls/billgrid/GeneralWGrid.h"
#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "session/ClientTables.h"
#include "modules/bills/BillChecks.h"

#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

using namespace ledra;
using namespace ledra::bills;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

const QString kStore = QStringLiteral("0000000003");
const QString kSupplier = QStringLiteral("0000000007");

struct Goods {
    double qty, price;
    double secondUnitRatio = 0; // entered in the second unit of this many base units
};

class BillFeeAllocation : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        if (IsSkipped())
            return;
        option21 = dm().SysOption(21);
        dm().tables().setSysOption(21, false); // the saved bill stays on screen
        sql(u"DELETE FROM J_Fyzu_lx"_qs);
        sql(u"INSERT INTO J_Fyzu_lx (acode, wh_mc, isTax) VALUES ('F01', '运费', 1)"_qs);
        freight = sqlValue(u"SELECT dataid FROM J_Fyzu_lx WHERE acode = 'F01'"_qs).toString();
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        for (const QPointer<TfrmBillParent>& w : windows)
            delete w.data();
        dm().tables().setSysOption(21, option21);
        sql(u"DELETE FROM J_Fyzu_lx"_qs);
    }
    TfrmBillParent* newBill(int billstyle)
    {
        TfrmBillParent* w = NewBill(dm(), billstyle);
        windows.append(w);
        return w;
    }

    // Posts a purchase of the goods into the store through the window; its code.
    int purchase(const QStringList& goods, const std::vector<Goods>& lines)
    {
        TfrmBillParent* w = newBill(34);
        BillDocument& doc = w->document();
        doc.setHeadValue(hfPartner, kSupplier);
        doc.setHeadValue(hfWarehouse, kStore);
        auto& grid = doc.mainGrid();
        for (int i = 0; i < int(lines.size()); ++i) {
            const int row = i + 1;
            const QString price = QString::number(lines[i].price, 'f', 2), amount = QString::number(lines[i].qty * lines[i].price, 'f', 2);
            grid.SetCell(doc.formLayout().main.key.idKind, row, goods[i]);
            if (lines[i].secondUnitRatio > 0) {
                grid.SetCell(442, row, u"2"_qs);
                grid.SetCell(11, row, QString::number(lines[i].secondUnitRatio));
                grid.SetCell(158, row, u"0"_qs);
            }
            grid.SetCell(311, row, QString::number(lines[i].qty));
            for (int kind : {361, 363, 362})
                grid.SetCell(kind, row, price);
            grid.SetCell(187, row, QStringLiteral("1"));
            grid.SetCell(188, row, QStringLiteral("0"));
            for (int kind : {385, 396, 387})
                grid.SetCell(kind, row, amount);
        }
        doc.state().noteChange();
        EXPECT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
        EXPECT_EQ(w->billStatus(), bsPosted);
        return w->dcode();
    }
    qint64 purchaseRow(int dcode, const QString& goods)
    {
        return sqlValue(u"SELECT dj_jlid FROM dly WHERE dcode = :p1 AND scid = :p2"_qs, {dcode, goods}).toLongLong();
    }
    // The stock cost of the goods in the store, in cents.
    qint64 stockCents(const QString& goods)
    {
        return sqlValue(u"SELECT COALESCE(SUM(total), 0) FROM sckgoods WHERE scid = :p1 AND ccid = :p2"_qs, {goods, kStore}).toLongLong()
            / 100;
    }
    int feeBills() { return sqlValue(u"SELECT COUNT(*) FROM sd_lead WHERE billstyle = 160"_qs).toInt(); }

    // A new fee bill of 11.00 freight holding 1.00 deducted tax (10.00 to allocate).
    TfrmBillParent* feeBill()
    {
        TfrmBillParent* w = newBill(160);
        BillDocument& doc = w->document();
        doc.setHeadValue(hfPartner, kSupplier);
        doc.setHeadValue(hfWarehouse, kStore);
        auto& fees = doc.mainGrid();
        fees.SetCell(56, 1, freight);
        fees.SetCell(54, 1, u"F01"_qs);
        fees.SetCell(55, 1, u"运费"_qs);
        fees.SetCell(175, 1, u"1"_qs);
        fees.SetCell(385, 1, u"11.00"_qs);
        fees.SetCell(386, 1, u"1.00"_qs);
        fees.RefreshRow(1);
        doc.state().noteChange();
        return w;
    }

    // 选单 of the fee bill choosing the purchase `bill` in the picker.
    static bool takeGoodsOf(TfrmBillParent& w, int bill)
    {
        test::whenModal<TfrmGetBillByVchType>([bill](TfrmGetBillByVchType& p) {
            for (int r = 1; r <= p.rowCount(); ++r)
                if (p.cell(u"单内编"_qs, r).toInt() == bill)
                    p.MainGrid->SetCurrentRow(r);
            p.btnSelected->click();
        });
        return w.LoadFromOther();
    }

    bool option21 = false;
    QString freight;
    QList<QPointer<TfrmBillParent>> windows;
};

} // namespace

TEST_P(BillFeeAllocation, AFeeSpreadByAmountOrQuantityRaisesTheCostOfThePurchasedGoods)
{
    // Three goods bought for 30.00 each (3 at 10, 6 at 5, 10 at 3).
    const std::vector<Goods> bought = {{3, 10}, {6, 5}, {10, 3}};
    const struct {
        const char* basis;
        bool byQuantity;
        qint64 fee[3], tax[3]; // in cents, worked by hand
    } cases[] = {
        // 1:1:1 of 10.00 and 1.00, the last share taking the rounding.
        {"amount", false, {333, 333, 334}, {33, 33, 34}},
        // 3:6:10 of 19: 1.58, 3.16 and the rest 5.26; tax 0.16, 0.32, 0.52.
        {"quantity", true, {158, 316, 526}, {16, 32, 52}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.basis);
        const QStringList goods = untouchedGoods(3);
        ASSERT_EQ(goods.size(), 3);
        const int bill = purchase(goods, bought);
        ASSERT_GT(bill, 0);
        for (const QString& g : goods)
            ASSERT_EQ(stockCents(g), 3000);

        TfrmBillParent* w = feeBill();
        ASSERT_TRUE(w->pnlFeeAllot->isVisibleTo(w));
        BillDocument& doc = w->document();
        auto& rows = doc.otherGrid();
        // 选单: the purchase from the picker, its goods rows into the second grid.
        ASSERT_TRUE(w->acLoadFromOther->isVisible());
        QList<int> listed;
        test::whenModal<TfrmGetBillByVchType>([&listed, bill](TfrmGetBillByVchType& p) {
            for (int r = 1; r <= p.rowCount(); ++r) {
                listed.append(p.cell(u"单内编"_qs, r).toInt());
                if (listed.last() == bill)
                    p.MainGrid->SetCurrentRow(r);
            }
            (listed.contains(bill) ? p.btnSelected : p.btnCancel)->click();
        });
        const bool taken = w->LoadFromOther();
        ASSERT_TRUE(listed.contains(bill)) << listed.size() << " listed; " << messages.all().toStdString();
        ASSERT_TRUE(taken) << messages.all().toStdString();
        for (int i = 0; i < 3; ++i) {
            const int r = i + 1;
            EXPECT_EQ(rows.GetCell(doc.formLayout().other.key.idKind, r), goods[i]) << r;
            EXPECT_EQ(rows.GetDataCell(172, r), QString::number(bill)) << r;
            EXPECT_EQ(rows.GetDataCell(173, r), QString::number(purchaseRow(bill, goods[i]))) << r;
            EXPECT_EQ(StrToFloat4(rows.GetCell(311, r)), bought[size_t(i)].qty) << r;
            EXPECT_EQ(StrToFloat4(rows.GetCell(385, r)), 30.0) << r;
            EXPECT_EQ(StrToFloat4(rows.GetCell(391, r)), 30.0) << r;
        }
        (c.byQuantity ? w->rdoQtyScale : w->rdoTotalScale)->click();
        w->btnFeeAllot->click();
        for (int i = 0; i < 3; ++i) {
            const int r = i + 1;
            EXPECT_EQ(rows.GetCell(419, r), QString::number(c.fee[i] / 100.0, 'f', 2)) << r;
            EXPECT_EQ(rows.GetCell(386, r), QString::number(c.tax[i] / 100.0, 'f', 2)) << r;
            EXPECT_EQ(rows.GetCell(420, r), QString::number((3000 + c.fee[i]) / 100.0, 'f', 2)) << r;
            EXPECT_EQ(rows.GetCell(363, r), QString::number((3000 + c.fee[i]) / 100.0 / bought[size_t(i)].qty, 'f', 2)) << r;
        }
        // The other basis clears the shares; back and allocate again.
        (c.byQuantity ? w->rdoTotalScale : w->rdoQtyScale)->click();
        for (int r = 1; r <= 3; ++r)
            EXPECT_TRUE(rows.GetCell(419, r).isEmpty()) << r;
        (c.byQuantity ? w->rdoQtyScale : w->rdoTotalScale)->click();
        w->btnFeeAllot->click();

        messages.shown.clear();
        ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
        ASSERT_EQ(w->billStatus(), bsPosted);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(stockCents(goods[i]), 3000 + c.fee[i]) << goods[i].toStdString();
        EXPECT_EQ(sqlValue(u"SELECT BZ FROM sd_lead WHERE dcode = :p1"_qs, {w->dcode()}).toInt(), c.byQuantity ? 1 : 0);
        EXPECT_EQ(sqlValue(u"SELECT SUM(total) FROM J_Dj_fy WHERE dcode = :p1"_qs, {w->dcode()}).toLongLong(), 100000);
    }
}

TEST_P(BillFeeAllocation, AFeeThatReachesNoGoodsIsRefusedAndNothingIsStored)
{
    const int before = feeBills();
    TfrmBillParent* w = feeBill();
    w->btnFeeAllot->click(); // no goods rows: nothing to write
    messages.shown.clear();
    EXPECT_FALSE(w->SaveCurrentBill());
    EXPECT_EQ(messages.last(), serverMessage(dm(), 6125, {10.0, 0.0})) << messages.all().toStdString();
    EXPECT_EQ(feeBills(), before);
}

// A row bought in the second unit comes into the goods grid in that unit
// and weighs by quantity in base units: 2 boxes of 12 weigh as 24 pieces.
TEST_P(BillFeeAllocation, ARowInTheSecondUnitWeighsInBaseUnits)
{
    const QStringList goods = untouchedGoods(2);
    ASSERT_EQ(goods.size(), 2);
    sql(QStringLiteral("UPDATE gtion SET Unit_pec1 = 1200000000 WHERE dataid = '%1'").arg(goods[0]));
    const int bill = purchase(goods, {{2, 12, 12}, {24, 1}}); // 24.00 each
    ASSERT_GT(bill, 0);
    ASSERT_EQ(sqlValue(u"SELECT qty FROM dly WHERE dcode = :p1 AND scid = :p2"_qs, {bill, goods[0]}).toLongLong(), 24 * 100000000LL);
    TfrmBillParent* w = feeBill();
    auto& rows = w->document().otherGrid();
    ASSERT_TRUE(takeGoodsOf(*w, bill)) << messages.all().toStdString();
    EXPECT_EQ(StrToFloat4(rows.GetCell(311, 1)), 2.0);
    EXPECT_EQ(rows.GetCell(158, 1), u"0");
    EXPECT_EQ(StrToFloat4(rows.GetCell(11, 1)), 12.0);
    EXPECT_EQ(StrToFloat4(rows.GetCell(361, 1)), 12.0) << "the price of a box";
    EXPECT_EQ(StrToFloat4(rows.GetCell(311, 2)), 24.0);
    EXPECT_EQ(rows.GetCell(158, 2), u"1");
    w->rdoQtyScale->click();
    w->btnFeeAllot->click();
    EXPECT_EQ(rows.GetCell(419, 1), u"5.00");
    EXPECT_EQ(rows.GetCell(419, 2), u"5.00");
    ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    EXPECT_EQ(stockCents(goods[0]), 2900);
    EXPECT_EQ(stockCents(goods[1]), 2900);
    sql(QStringLiteral("UPDATE gtion SET Unit_pec1 = 100000000 WHERE dataid = '%1'").arg(goods[0]));
}

// A posted fee bill opened again shows its fee row as typed (11.00 with 1.00
// deducted tax) and its goods with their shares; changed from the window to
// 21.00 and allocated again, the goods' stock costs take the new shares in
// place of the old, and the bill shows the change when opened once more.
TEST_P(BillFeeAllocation, AStoredFeeBillIsShownAsEnteredAndChangedFromTheWindow)
{
    const QStringList goods = untouchedGoods(3);
    ASSERT_EQ(goods.size(), 3);
    const std::vector<Goods> bought = {{3, 10}, {6, 5}, {10, 3}};
    const int bill = purchase(goods, bought);
    ASSERT_GT(bill, 0);
    TfrmBillParent* w = feeBill();
    ASSERT_TRUE(takeGoodsOf(*w, bill)) << messages.all().toStdString();
    w->rdoQtyScale->click();
    w->btnFeeAllot->click();
    ASSERT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
    int fee = w->dcode();

    // The fee row of the main grid and the goods rows with their shares (3:6:10 of 10.00).
    auto reopen = [&] {
        TfrmBillParent* shown = OpenBill(dm(), fee, false, false);
        windows.append(shown);
        return shown;
    };
    auto check = [&](TfrmBillParent& shown, double amount, const std::vector<QString>& shares) {
        const BillDocument& doc = shown.document();
        const auto& fees = doc.mainGrid();
        EXPECT_EQ(fees.GetDataCell(56, 1), freight);
        EXPECT_EQ(fees.GetCell(54, 1), u"F01");
        EXPECT_EQ(fees.GetCell(55, 1), u"运费");
        EXPECT_EQ(StrToFloat4(fees.GetCell(385, 1)), amount);
        EXPECT_EQ(StrToFloat4(fees.GetCell(386, 1)), 1.0);
        EXPECT_EQ(fees.GetDataCell(175, 1), u"1");
        EXPECT_TRUE(fees.GetDataCell(56, 2).isEmpty());
        const auto& rows = doc.otherGrid();
        for (int i = 0; i < 3; ++i) {
            const int r = i + 1;
            SCOPED_TRACE(r);
            EXPECT_EQ(rows.GetCell(doc.formLayout().other.key.idKind, r), goods[i]);
            EXPECT_EQ(rows.GetDataCell(172, r), QString::number(bill));
            EXPECT_EQ(rows.GetDataCell(173, r), QString::number(purchaseRow(bill, goods[i])));
            EXPECT_EQ(StrToFloat4(rows.GetCell(311, r)), bought[size_t(i)].qty);
            EXPECT_EQ(StrToFloat4(rows.GetCell(418, r)), 30.0);
            EXPECT_EQ(StrToFloat4(rows.GetCell(391, r)), 30.0);
            EXPECT_EQ(rows.GetCell(419, r), shares[size_t(i)]);
            EXPECT_NEAR(StrToFloat4(rows.GetCell(420, r)), 30.0 + StrToFloat4(shares[size_t(i)]), 1e-6);
        }
        EXPECT_TRUE(rows.GetCell(doc.formLayout().other.key.idKind, 4).isEmpty());
        EXPECT_TRUE(shown.rdoQtyScale->isChecked());
    };
    TfrmBillParent* shown = reopen();
    ASSERT_TRUE(shown);
    check(*shown, 11, {u"1.58"_qs, u"3.16"_qs, u"5.26"_qs});
    EXPECT_EQ(stockCents(goods[2]), 3000 + 526);

    // Changed: 21.00 with the same tax leaves 20.00 to allocate, 3:6:10 again.
    ASSERT_TRUE(shown->BeginModify()) << messages.all().toStdString();
    shown->document().mainGrid().SetCell(385, 1, u"21.00"_qs);
    shown->btnFeeAllot->click();
    EXPECT_EQ(shown->document().otherGrid().GetCell(419, 3), u"10.52");
    ASSERT_TRUE(shown->SaveCurrentBill()) << messages.all().toStdString();
    const qint64 expected[] = {3000 + 316, 3000 + 632, 3000 + 1052};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(stockCents(goods[i]), expected[i]) << goods[i].toStdString();
    const int changed = shown->dcode();
    EXPECT_EQ(sqlValue(u"SELECT SUM(total) FROM J_Dj_fy WHERE dcode = :p1"_qs, {changed}).toLongLong(), 200000);
    fee = changed;
    TfrmBillParent* again = reopen();
    ASSERT_TRUE(again);
    check(*again, 21, {u"3.16"_qs, u"6.32"_qs, u"10.52"_qs});
}

// The goods list of 选单 holds only the goods rows of a posted bill of the
// mode's type; another mode is refused.
TEST_P(BillFeeAllocation, TheGoodsListHoldsOnlyAPostedBillOfTheModesType)
{
    const QStringList goods = untouchedGoods(2);
    ASSERT_EQ(goods.size(), 2);
    const int bill = purchase(goods, {{2, 4}, {5, 1}});
    ASSERT_GT(bill, 0);
    const int sale = storedBill(11, 2);
    ASSERT_GT(sale, 0);
    const struct {
        int mode, dcode;
        int rows; // -1: refused
    } cases[] = {{1, bill, 2}, {2, bill, 0}, {1, sale, 0}, {1, -bill, 0}, {3, bill, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " bill " << c.dcode);
        client::ClientDataSet rows;
        messages.shown.clear();
        auto open = [&] {
            return dm().OpenProcData(u"p_jxc_GetFeeAllotGoodsDetail;1"_qs, {u"@nMode"_qs, u"@vchcode"_qs}, {c.mode, c.dcode}, rows);
        };
        if (c.rows < 0) {
            try {
                open();
                ADD_FAILURE() << "not refused";
            } catch (const std::exception& e) {
                EXPECT_TRUE(QString::fromUtf8(e.what()).contains(u"@nMode")) << e.what();
            }
            continue;
        }
        const int code = open();
        ASSERT_TRUE(rows.active()) << code << messages.all().toStdString();
        EXPECT_EQ(rows.recordCount(), c.rows);
        for (rows.first(); !rows.eof(); rows.next()) {
            EXPECT_EQ(rows.fieldByName(u"Vchcode").asInteger(), bill);
            EXPECT_EQ(rows.fieldByName(u"DlyOrder").asInteger(), purchaseRow(bill, rows.fieldByName(u"scid").asString()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, BillFeeAllocation, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);
