// The consignment windows offscreen against a real server holding the
// demonstration business, on both engines: goods shipped to a customer of
// the test's own (23), part settled (24) and part returned (29). The
// unsettled goods, the settlement by customer and the shipped-goods stock
// agree with each other and with the moves the posting engine wrote into
// the shipping store.
#include "receivables/ReceivablesFixture.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/bills/BillStorage.h"
#include "common/grid/ColumnKindCatalogue.h"
#include "modules/receivables/TfrmCommissionDetail.h"
#include "modules/receivables/TfrmCommissionQuery.h"
#include "modules/receivables/TfrmCommissionSummary.h"
#include "modules/receivables/TfrmPNotBalanceQuery.h"
#include "modules/receivables/TfrmPSaleBalanceQuery.h"
#include "modules/receivables/TfrmQryCommission.h"
#include "modules/receivables/TfrmQryUpdCommissionIni.h"

#include <QtCore/QScopeGuard>

#include <QtWidgets/QCheckBox>

using namespace ledra;
using ledra::test::ReceivablesTest;
using ledra::test::TestEngine;

namespace {

constexpr int kGoodsId = 78, kQty = 311, kCost = 391, kAmount = 385, kShipped = 418, kSettled = 419, kBalance = 420, kCostAmount = 421,
              kBroughtForward = 423;

class ConsignmentWindows : public ReceivablesTest {
protected:
    // A goods in stock in a real warehouse (batches off): its id and the warehouse.
    std::pair<QString, QString> stockedGoods()
    {
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT k.scid, k.ccid FROM sckgoods k JOIN gtion g ON g.dataid = k.scid "
                                      "WHERE k.qty >= 500000000 AND g.hz_pz = 0 AND k.ccid NOT LIKE '99999%' "
                                      "ORDER BY k.scid, k.ccid"));
        q.exec();
        return q.next() ? std::pair{q.text(0), q.text(1)} : std::pair<QString, QString>{};
    }
    // A bill of one row (qty of the goods at price, no tax) saved and posted
    // through the storage calls as the bill window saves it; its code.
    int postTrade(int billstyle, const QString& partner, const QString& goods, const QString& store, double qty, double price,
                  int sourceRow = 0)
    {
        bills::TBillTitleData title;
        title.Date = day(dm().login().LoginDate);
        title.Number = QStringLiteral("WST-%1-%2").arg(billstyle).arg(++m_numbers);
        title.billstyle = billstyle;
        title.dcid = partner;
        title.ccid = store;
        title.ZDR = dm().login().LoginOperatorId;
        title.dTotal = qty * price;
        bills::TBillDetailDatas rows;
        bills::TBillDetailData* r = rows.Add();
        r->billstyle = billstyle;
        r->Date = title.Date;
        r->dcid = partner;
        r->ccid = store;
        r->scid = goods;
        r->Red_Z = QStringLiteral("F");
        r->Unit = 1;
        r->UsedType = 1;
        r->Qty = qty;
        r->Price = r->agiPrice = r->HS_Price = price;
        r->Total = r->agiTotal = r->HS_Total = r->CJ_Total = qty * price;
        r->agi = 1;
        r->Sourcedj_jlid = sourceRow;
        controls::TParams out;
        return bills::SaveBill(bills::processBillOf(dm()), false, title, rows, nullptr, QVariantList{0, billstyle, QString(), QString()},
                               &out);
    }
    int firstRow(int dcode) { return sqlValue(QStringLiteral("SELECT MIN(dj_jlid) FROM dly WHERE dcode = :p1"), {dcode}).toInt(); }
    // The posting engine's moves of the goods with the customer in a business store: quantity and cost.
    std::pair<double, double> shippingStore(const QString& customer, const QString& goods,
                                            const QString& store = QStringLiteral("9999900001"))
    {
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT COALESCE(SUM(Qty), 0), COALESCE(SUM(cbTotal), 0) FROM kc_mx "
                                      "WHERE ccid = :p3 AND dcid = :p1 AND scid = :p2"));
        q.bind(QStringLiteral("p1"), customer);
        q.bind(QStringLiteral("p2"), goods);
        q.bind(QStringLiteral("p3"), store);
        q.exec();
        EXPECT_TRUE(q.next());
        return {double(q.integer(0)) / 1e8, double(q.integer(1)) / 1e4};
    }
    // The grid row whose id is `id` (0 none).
    static int rowOf(const controls::GeneralGridModel& m, const QString& id)
    {
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kGoodsId, r).trimmed() == id)
                return r;
        return 0;
    }
    static double cell(const controls::GeneralGridModel& m, int kind, int row) { return m.GetDataCell(kind, row).toDouble(); }

    int m_numbers = 0;
};

TEST_P(ConsignmentWindows, ShippedSettledAndReturnedGoodsAgreeWithTheShippingStore)
{
    const auto [goods, store] = stockedGoods();
    ASSERT_FALSE(goods.isEmpty());
    const QString customer = newCustomer(QStringLiteral("发货测试客户"));
    const int shipped = postTrade(23, customer, goods, store, 4, 10);
    ASSERT_GT(shipped, 0) << messages.all().toStdString();
    ASSERT_GT(postTrade(24, customer, goods, store, 1, 10, firstRow(shipped)), 0) << messages.all().toStdString();
    ASSERT_GT(postTrade(29, customer, goods, store, 1, 10), 0) << messages.all().toStdString();
    // Independently of the readers: the engine's moves leave 2 with the customer.
    const auto [storeQty, storeCost] = shippingStore(customer, goods);
    ASSERT_NEAR(storeQty, 2, 1e-6);
    ASSERT_GT(storeCost, 0);
    const QString begin = day(periodStart()), end = day(dm().login().LoginDate);

    // The unsettled goods: 2 left of the shipment, at price and at cost.
    receivables::TfrmPNotBalanceQuery unsettled(dm());
    unsettled.Conditions.set(btBtype, customer);
    unsettled.Conditions.set(btDateBegin, begin);
    unsettled.Conditions.set(btDateEnd, end);
    unsettled.SetBillKind(1);
    unsettled.SetBillKind(0);
    {
        const auto& m = unsettled.GrdMain->Model();
        ASSERT_EQ(m.DataRowCount(), 1) << messages.all().toStdString();
        EXPECT_EQ(m.GetDataCell(1, 1).trimmed(),
                  sqlValue(QStringLiteral("SELECT ACode FROM gtion WHERE dataid = :p1"), {goods}).toString());
        EXPECT_NEAR(cell(m, kQty, 1), 2, 1e-6);
        EXPECT_NEAR(cell(m, kAmount, 1), 20, 1e-6);
        EXPECT_NEAR(cell(m, kCost, 1), storeCost, 0.005);
        EXPECT_EQ(unsettled.Conditions.value(btLMode).toInt(), 0);
        EXPECT_EQ(unsettled.Conditions.value(btCustom01).toInt(), 0);
    }
    unsettled.SetBillKind(1);
    EXPECT_EQ(unsettled.GrdMain->Model().DataRowCount(), 0) << "nothing consigned out";

    // The settlement by customer, in the tree and in the list of all customers.
    receivables::TfrmPSaleBalanceQuery settlement(dm());
    settlement.Conditions.set(btDateBegin, begin);
    settlement.Conditions.set(btDateEnd, end);
    settlement.AskListRange = [] { return 1; };
    for (bool list : {false, true}) {
        if (list) {
            settlement.GrdMain->Model().SetCurrentRow(1);
            settlement.SwitchList();
            ASSERT_TRUE(settlement.listMode());
        } else {
            ASSERT_GE(settlement.RunQuery(), 0) << messages.all().toStdString();
        }
        const auto& m = settlement.GrdMain->Model();
        const int row = rowOf(m, customer);
        ASSERT_GT(row, 0) << (list ? "list" : "tree");
        EXPECT_NEAR(cell(m, kBroughtForward, row), 0, 1e-6);
        EXPECT_NEAR(cell(m, kShipped, row), 30, 1e-6) << "40 shipped, 10 returned";
        EXPECT_NEAR(cell(m, kSettled, row), 10, 1e-6);
        EXPECT_NEAR(cell(m, kBalance, row), 20, 1e-6) << "the unsettled amount";
        if (dm().IsCwEndStateIn())
            EXPECT_NEAR(cell(m, kCostAmount, row), storeCost, 0.005);
    }
    settlement.SwitchList();
    EXPECT_FALSE(settlement.listMode());

    // The shipped-goods stock (mode 4) of the customer: the store's figures.
    receivables::TfrmQryCommission stock(dm(), 4);
    stock.Query();
    stock.EndSetup();
    stock.SetPartner(customer);
    EXPECT_EQ(stock.Conditions.text(btBtype), customer);
    // Down the goods tree to the goods.
    for (int level = 0; level < 8; ++level) {
        const auto& m = stock.GrdMain->Model();
        ASSERT_GT(m.DataRowCount(), 0) << messages.all().toStdString();
        if (rowOf(m, goods) > 0)
            break;
        int into = 0;
        for (int r = 1; r <= m.DataRowCount() && into == 0; ++r)
            if (goods.startsWith(m.GetDataCell(kGoodsId, r).trimmed()))
                into = r;
        ASSERT_GT(into, 0);
        stock.GrdMain->Model().SetCurrentRow(into);
        ASSERT_TRUE(stock.WalkDown());
    }
    const auto& m = stock.GrdMain->Model();
    const int row = rowOf(m, goods);
    ASSERT_GT(row, 0);
    EXPECT_NEAR(cell(m, kQty, row), storeQty, 1e-6);
    EXPECT_NEAR(cell(m, kCost, row), storeCost, 0.005);
    EXPECT_NEAR(cell(m, kAmount, row), 20, 1e-6);
    // The list of all goods holds the same row.
    stock.AskListRange = [] { return 1; };
    receivables::TfrmQryCommissionList* list = receivables::ShowConsignmentStockList(dm(), 4, QStringLiteral("00000"), customer);
    ASSERT_NE(list, nullptr);
    const int listRow = rowOf(list->GrdMain->Model(), goods);
    ASSERT_GT(listRow, 0);
    EXPECT_NEAR(cell(list->GrdMain->Model(), kQty, listRow), storeQty, 1e-6);
    delete list;
    // Climbing back to the top and closing there.
    while (!stock.Tree().atTop())
        stock.LeaveLevel();
    EXPECT_EQ(stock.Conditions.text(btPtype), QStringLiteral("00000"));
}

// An opening of shipped goods entered for a customer before the books are
// opened: checked on the client, saved and listed; once the books are opened the server refuses it.
TEST_P(ConsignmentWindows, AnOpeningIsEnteredBeforeTheBooksAreOpenedAndRefusedAfter)
{
    const auto [goods, store] = stockedGoods();
    ASSERT_FALSE(goods.isEmpty());
    const QString goodsClass = sqlValue(QStringLiteral("SELECT Pid FROM gtion WHERE dataid = :p1"), {goods}).toString();
    const QString customer = newCustomer(QStringLiteral("期初发货客户"));
    const QString opened = db::readSysValue(*demo->db, QStringLiteral("iniover"), db::SysValueSide::Trade);
    auto setOpened = [&](const QString& value) { db::writeSysValue(*demo->db, QStringLiteral("iniover"), value, db::SysValueSide::Trade); };
    setOpened(QStringLiteral("0"));
    const auto cleanUp = qScopeGuard([&] {
        setOpened(opened);
        sql(QStringLiteral("DELETE FROM qsckgoods WHERE dcid = '%1'").arg(customer));
    });
    auto position = [&] {
        return sqlValue(QStringLiteral(
                            "SELECT COALESCE(SUM(Qty), 0) FROM qsckgoods WHERE ccid = '9999900001' AND dcid = :p1 AND scid = :p2"),
                        {customer, goods})
            .toLongLong();
    };

    receivables::TfrmQryUpdCommissionIni w(dm(), 4);
    w.RunQuery();
    w.EndSetup();
    EXPECT_FALSE(w.btnEdit->isHidden());
    QList<receivables::ConsignmentOpeningValues> typed;
    w.InputOpening = [&](int, receivables::ConsignmentOpeningValues& v) {
        if (typed.isEmpty())
            return false;
        v = typed.takeFirst();
        return true;
    };
    auto editGoods = [&] {
        const int row = rowOf(w.GrdMain->Model(), goods);
        EXPECT_GT(row, 0);
        w.GrdMain->Model().SetCurrentRow(row);
        messages.shown.clear();
        return w.EditCurrent();
    };
    w.Conditions.set(btParID, goodsClass);
    w.RunQuery();
    // No partner chosen yet.
    ASSERT_FALSE(editGoods());
    EXPECT_EQ(messages.last(), dm().GetServerMessage(2118));
    w.SetPartner(customer);

    // Refused on the client: a negative quantity, and goods shipped without cost or amount.
    struct Refused {
        receivables::ConsignmentOpeningValues values;
        QString message;
    };
    for (const Refused& r : {Refused{{-1, 0, 10, 5}, dm().GetServerMessage(2159)},
                             Refused{{3, 0, 36, 0}, QStringLiteral("期初的成本金额或结算金额不能小于等于零。")},
                             Refused{{3, 0, 0, 18}, QStringLiteral("期初的成本金额或结算金额不能小于等于零。")}}) {
        typed = {r.values};
        EXPECT_FALSE(editGoods());
        EXPECT_EQ(messages.last(), r.message);
    }
    EXPECT_EQ(position(), 0);

    typed = {{3, 0, 36, 18}};
    ASSERT_TRUE(editGoods()) << messages.all().toStdString();
    EXPECT_EQ(position(), 300000000);
    const int row = rowOf(w.GrdMain->Model(), goods);
    ASSERT_GT(row, 0);
    EXPECT_NEAR(cell(w.GrdMain->Model(), kQty, row), 3, 1e-6);
    EXPECT_NEAR(cell(w.GrdMain->Model(), 422, row), 36, 1e-6);
    EXPECT_NEAR(cell(w.GrdMain->Model(), kCost, row), 18, 1e-6);

    // The books opened: the window offers no change, and the server refuses one.
    setOpened(QStringLiteral("1"));
    typed = {{5, 0, 60, 30}};
    EXPECT_FALSE(editGoods());
    EXPECT_TRUE(messages.contains(dm().GetServerMessage(2162))) << messages.all().toStdString();
    EXPECT_EQ(position(), 300000000);
    receivables::TfrmQryUpdCommissionIni after(dm(), 4);
    after.RunQuery();
    EXPECT_TRUE(after.btnEdit->isHidden());
}

// Goods consigned out to a customer (25), part settled (26): the customer's
// consignment receivable in the tree and the list is what the consignment
// store holds; a customer without consignment shows only with the box unticked.
TEST_P(ConsignmentWindows, ConsignedOutGoodsShowByCustomerAsTheConsignmentStoreHoldsThem)
{
    const auto [goods, store] = stockedGoods();
    ASSERT_FALSE(goods.isEmpty());
    const QString customer = newCustomer(QStringLiteral("委托代销客户"));
    const QString idle = newCustomer(QStringLiteral("无委托客户"));
    const int consigned = postTrade(25, customer, goods, store, 4, 15);
    ASSERT_GT(consigned, 0) << messages.all().toStdString();
    ASSERT_GT(postTrade(26, customer, goods, store, 2, 15, firstRow(consigned)), 0) << messages.all().toStdString();
    const auto [qty, cost] = shippingStore(customer, goods, QStringLiteral("9999900002"));
    ASSERT_NEAR(qty, 2, 1e-6);

    receivables::TfrmCommissionQuery w(dm(), u'C');
    w.Query();
    w.EndSetup();
    for (bool list : {false, true}) {
        if (list)
            w.SwitchList();
        const auto& m = w.GrdMain->Model();
        const int row = rowOf(m, customer);
        ASSERT_GT(row, 0) << (list ? "list" : "tree");
        EXPECT_NEAR(cell(m, kShipped, row), 30, 1e-6) << "2 left at 15";
        EXPECT_NEAR(cell(m, kSettled, row), cost, 0.005);
        EXPECT_NEAR(cell(m, kQty, row), 2, 1e-6);
        EXPECT_EQ(rowOf(m, idle), 0);
        w.GCheckBox1->setChecked(false);
        EXPECT_GT(rowOf(m, idle), 0) << "shown without a new query";
        w.GCheckBox1->setChecked(true);
    }
    EXPECT_EQ(w.btnList->text(), QStringLiteral("分组"));
    // The period's summary by customer and by goods: 60 consigned, 30 settled, 30 left.
    const QString begin = day(periodStart()), end = day(dm().login().LoginDate);
    receivables::TfrmCommissionSummary byPartner(dm(), false, u'S', QChar());
    receivables::TfrmCommissionSummary byGoods(dm(), true, u'S', u'T');
    byGoods.Conditions.set(btCType, customer);
    byGoods.AskListRange = byPartner.AskListRange = [] { return 1; };
    for (receivables::TfrmCommissionSummary* summary : {&byPartner, &byGoods}) {
        summary->Conditions.set(btDateBegin, begin);
        summary->Conditions.set(btDateEnd, end);
        ASSERT_GE(summary->RunQuery(), 0) << messages.all().toStdString();
        summary->GrdMain->Model().SetCurrentRow(1);
        summary->SwitchList();
        ASSERT_TRUE(summary->listMode());
        const auto& m = summary->GrdMain->Model();
        const int row = rowOf(m, summary->byGoods() ? goods : customer);
        ASSERT_GT(row, 0);
        const int consignedKind = summary->byGoods() ? 420 : 419, settledKind = summary->byGoods() ? 422 : 420,
                  leftKind = summary->byGoods() ? 424 : 421;
        EXPECT_NEAR(cell(m, consignedKind, row), 60, 1e-6);
        EXPECT_NEAR(cell(m, settledKind, row), 30, 1e-6);
        EXPECT_NEAR(cell(m, leftKind, row), 30, 1e-6);
        if (!summary->byGoods())
            EXPECT_NEAR(cell(m, 422, row), 30, 1e-6) << "consigned less settled";
        else
            EXPECT_NEAR(cell(m, 334, row), 2, 1e-6) << "2 left";
        summary->SwitchList();
        EXPECT_FALSE(summary->listMode());
    }
    // The customer's detail list: the consignment and the settlement, the
    // unsettled part running down to the subtotal, then the grand total.
    // By goods ('T') the amounts take the other kinds: the same figures.
    receivables::TfrmCommissionDetail byCustomer(dm(), false, u'S'), ofGoods(dm(), true, u'T');
    ASSERT_GE(byCustomer.ShowFor(customer, QStringLiteral("00000"), begin, end), 0) << messages.all().toStdString();
    ASSERT_GE(ofGoods.ShowFor(customer, goods, begin, end), 0) << messages.all().toStdString();
    for (receivables::TfrmCommissionDetail* detail : {&byCustomer, &ofGoods}) {
        const auto& m = detail->GrdMain->Model();
        const int label = grid::KindOfCaption(u"字符串2");
        QStringList labels;
        int subtotal = 0, total = 0;
        for (int r = 1; r <= m.DataRowCount(); ++r) {
            const QString text = m.GetDataCell(label, r).trimmed();
            if (text == u"小计")
                subtotal = r;
            if (text == u"合计")
                total = r;
        }
        ASSERT_GT(subtotal, 0);
        ASSERT_GT(total, subtotal);
        const bool g = detail->byGoods();
        const int consignedQty = 331, settledQty = 332, leftQty = 333, consignedMoney = g ? 419 : 418, settledMoney = g ? 421 : 419,
                  leftMoney = g ? 422 : 420, leftUnit = g ? 372 : 370;
        EXPECT_NEAR(cell(m, consignedQty, subtotal), 4, 1e-6);
        EXPECT_NEAR(cell(m, consignedMoney, subtotal), 60, 1e-6);
        EXPECT_NEAR(cell(m, settledQty, subtotal), 2, 1e-6);
        EXPECT_NEAR(cell(m, settledMoney, subtotal), 30, 1e-6);
        EXPECT_NEAR(cell(m, leftQty, subtotal), 2, 1e-6) << "the last bill's running value";
        EXPECT_NEAR(cell(m, leftMoney, subtotal), 30, 1e-6);
        EXPECT_NEAR(cell(m, leftQty, subtotal - 1), 2, 1e-6);
        EXPECT_NEAR(cell(m, leftUnit, subtotal), 15, 1e-6) << "the unsettled unit price";
        EXPECT_EQ(m.GetDataCell(leftUnit, total).trimmed(), QString()) << "no unit price on the grand total";
        EXPECT_NEAR(cell(m, consignedQty, total), 4, 1e-6);
    }
    // The suppliers' side has no cost column and no such customer.
    receivables::TfrmCommissionQuery suppliers(dm(), u'S');
    suppliers.Query();
    EXPECT_EQ(rowOf(suppliers.GrdMain->Model(), customer), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, ConsignmentWindows, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
