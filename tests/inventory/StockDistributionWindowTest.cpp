// The stock distribution, its part list, the goods distribution and the
// goods holders offscreen against a real server holding the demonstration
// business, on both engines: the columns are made from the warehouses of
// the group (a heading per warehouse and the total's), each warehouse's
// quantity and cost amount equal the current totals ("Suc_HQ_Curtotal;1")
// of the goods in that warehouse, the total pair is their sum, a class row
// is the sum of its goods, and the amounts show "****" without the cost
// right.
#include "bills/BillFixture.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/StockDistribution.h"
#include "modules/inventory/TfrmGoodsStockState.h"
#include "modules/inventory/TfrmPDistribute.h"

#include <QtCore/QScopeGuard>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

constexpr int kId = 78;
constexpr int kQty1 = 331, kQty2 = 332, kQty3 = 333, kAmount1 = 418, kAmount2 = 419, kAmount3 = 420;

class StockDistributionWindow : public BillTest {
protected:
    // A group of the two lowest stores holding `goods`; removed at the end.
    void SetUp() override
    {
        BillTest::SetUp();
        if (IsSkipped())
            return;
        goods = sqlValue(QStringLiteral("SELECT MIN(scid) FROM sckgoods WHERE qty > 0 AND ccid NOT LIKE '99999%' AND scid IN "
                                        "(SELECT scid FROM sckgoods WHERE qty > 0 AND ccid NOT LIKE '99999%' GROUP BY scid "
                                        "HAVING COUNT(DISTINCT ccid) >= 2)"))
                    .toString();
        if (goods.isEmpty()) {
            // One goods in a second store behind the server's back.
            goods = sqlValue(QStringLiteral("SELECT MIN(scid) FROM sckgoods WHERE qty > 0 AND ccid NOT LIKE '99999%'")).toString();
            const QString other = sqlValue(QStringLiteral(
                                               "SELECT MIN(dataid) FROM stion WHERE child = 0 AND dataid <> '00000' AND dataid NOT IN "
                                               "(SELECT ccid FROM sckgoods WHERE scid = :p1)"),
                                           {goods})
                                      .toString();
            sql(QStringLiteral(
                    "INSERT INTO sckgoods (scid, ccid, dcid, qty, price, total) VALUES ('%1', '%2', '', 300000000, 200000000, 60000)")
                    .arg(goods, other));
            added = other;
        }
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT DISTINCT ccid FROM sckgoods WHERE scid = :g AND qty > 0 AND ccid NOT LIKE '99999%' "
                                      "ORDER BY ccid"));
        q.bind(QStringLiteral("g"), goods).exec();
        while (q.next() && stores.size() < 2)
            stores.append(q.value(0).toString());
        sql(QStringLiteral("INSERT INTO Xb_ckzu (cMode, zu_name, Oper_ID) VALUES ('G', '分布测试', '')"));
        group = sqlValue(QStringLiteral("SELECT MAX(zu_ID) FROM Xb_ckzu")).toString();
        for (const QString& s : stores)
            sql(QStringLiteral("INSERT INTO Xb_ckzumx (zu_ID, dataid) VALUES (%1, '%2')").arg(group, s));
        parent = sqlValue(QStringLiteral("SELECT Pid FROM gtion WHERE dataid = :p1"), {goods}).toString();
    }
    void TearDown() override
    {
        if (!group.isEmpty()) {
            sql(QStringLiteral("DELETE FROM Xb_ckzumx WHERE zu_ID = %1").arg(group));
            sql(QStringLiteral("DELETE FROM Xb_ckzu WHERE zu_ID = %1").arg(group));
        }
        if (!added.isEmpty())
            sql(QStringLiteral("DELETE FROM sckgoods WHERE scid = '%1' AND ccid = '%2'").arg(goods, added));
        BillTest::TearDown();
    }
    std::pair<double, double> current(const QString& store)
    {
        double qty = 0, total = 0;
        dm().GetCurTotal(QStringLiteral("gtion"), QString(), goods, QString(), QString(), store, QString(), qty, total);
        return {qty, total};
    }
    int rowOf(const controls::GeneralGridModel& m, const QString& id)
    {
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kId, r).trimmed() == id)
                return r;
        return -1;
    }

    QString goods, parent, group, added;
    QStringList stores;
};

TEST_P(StockDistributionWindow, EachWarehouseOfTheGroupHoldsTheGoodsCurrentStockAndTheTotalIsTheirSum)
{
    ASSERT_EQ(stores.size(), 2);
    inventory::TfrmGoodsStockState window(dm(), group);
    window.Conditions.set(btParID, parent);
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    auto& m = window.GrdMain->Model();

    // Headings: the fixed columns, one per warehouse by name, the total.
    ASSERT_EQ(m.HeadColCount(), 4);
    EXPECT_EQ(m.HeadGroups()[1].caption, sqlValue(QStringLiteral("SELECT wh_mc FROM stion WHERE dataid = :p1"), {stores[0]}).toString());
    EXPECT_EQ(m.HeadGroups()[3].caption, dm().GetLibString(1266));

    const int r = rowOf(m, goods);
    ASSERT_GT(r, 0);
    const auto [q1, a1] = current(stores[0]);
    const auto [q2, a2] = current(stores[1]);
    EXPECT_NEAR(m.GetDataCell(kQty1, r).toDouble(), q1, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kAmount1, r).toDouble(), a1, 1e-2);
    EXPECT_NEAR(m.GetDataCell(kQty2, r).toDouble(), q2, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kAmount2, r).toDouble(), a2, 1e-2);
    EXPECT_NEAR(m.GetDataCell(kQty3, r).toDouble(), q1 + q2, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kAmount3, r).toDouble(), a1 + a2, 1e-2);
    EXPECT_TRUE(window.tbtReturn->isEnabled());

    // One level up: the class row holds the sums of its goods.
    double level1 = 0, level3 = 0;
    for (int i = 1; i <= m.DataRowCount(); ++i) {
        level1 += m.GetDataCell(kQty1, i).toDouble();
        level3 += m.GetDataCell(kAmount3, i).toDouble();
    }
    ASSERT_TRUE(window.WalkUp());
    const int c = rowOf(m, parent);
    ASSERT_GT(c, 0);
    EXPECT_NEAR(m.GetDataCell(kQty1, c).toDouble(), level1, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kAmount3, c).toDouble(), level3, 1e-2);

    // The part list of the class: its goods flat, the same figures.
    inventory::TfrmGoodsStockState list(dm(), group, parent);
    ASSERT_GT(list.Query(), 0) << messages.all().toStdString();
    const auto& lm = list.GrdMain->Model();
    const int lr = rowOf(lm, goods);
    ASSERT_GT(lr, 0);
    EXPECT_NEAR(lm.GetDataCell(kQty3, lr).toDouble(), q1 + q2, 1e-6);
    EXPECT_EQ(lm.HeadColCount(), 4);

    // A part list of "this class" asked on a goods row names the rule and opens nothing.
    window.Conditions.set(btParID, parent);
    ASSERT_GE(window.Query(), 0);
    window.GrdMain->SetCurrentRow(rowOf(m, goods));
    messages.shown.clear();
    window.btnListClick(1);
    EXPECT_EQ(messages.last(), dm().GetServerMessage(2247));
    EXPECT_FALSE(messages.last().isEmpty());
}

TEST_P(StockDistributionWindow, AmountsShowStarsWithoutTheCostRightAndAnUnknownGroupIsRefused)
{
    {
        test::PriceRights rights(dm(), /*cost*/ false, /*sale*/ true);
        inventory::TfrmGoodsStockState window(dm(), group);
        window.Conditions.set(btParID, parent);
        ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
        const auto& m = window.GrdMain->Model();
        const int r = rowOf(m, goods);
        ASSERT_GT(r, 0);
        EXPECT_EQ(m.ViewText(r, m.ViewColumnOfKind(kAmount1)), QStringLiteral("****"));
        EXPECT_EQ(m.ViewText(r, m.ViewColumnOfKind(kAmount3)), QStringLiteral("****"));
        EXPECT_NE(m.ViewText(r, m.ViewColumnOfKind(kQty1)), QStringLiteral("****"));
    }
    inventory::TfrmGoodsStockState unknown(dm(), QStringLiteral("987654"));
    EXPECT_LT(unknown.Query(), 0);
    EXPECT_TRUE(messages.contains(u"没有这个仓库组")) << messages.all().toStdString();
}

TEST_P(StockDistributionWindow, TheGoodsDistributionAndItsHoldersAnswerTheMaintainedStock)
{
    inventory::TfrmPDistribute dialog(dm(), goods, QStringLiteral("1"));
    ASSERT_GE(dialog.Query(), 0) << messages.all().toStdString();
    const auto& m = dialog.GrdMain->Model();
    double sum = 0;
    for (int r = 1; r <= m.DataRowCount(); ++r)
        sum += m.GetDataCell(311, r).toDouble();
    // Every real warehouse's stock of the goods (a plain sum of its positions).
    const double all =
        sqlValue(QStringLiteral("SELECT SUM(qty) FROM sckgoods WHERE scid = :p1 AND ccid NOT LIKE '99999%'"), {goods}).toDouble();
    EXPECT_NEAR(sum, all / 1e8, 1e-6);

    // A partner holding the goods consigned out, written behind the server's back.
    const QString partner = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM ction WHERE child = 0 AND dataid <> '00000'")).toString();
    sql(QStringLiteral(
            "INSERT INTO sckgoods (scid, ccid, dcid, qty, price, total) VALUES ('%1', '9999900002', '%2', 400000000, 100000000, 40000)")
            .arg(goods, partner));
    const auto cleanUp = qScopeGuard(
        [&] { sql(QStringLiteral("DELETE FROM sckgoods WHERE ccid = '9999900002' AND dcid = '%1'").arg(partner)); });
    inventory::TfrmQryGoodsInStocks holders(dm(), QStringLiteral("1"), goods);
    ASSERT_GE(holders.Query(), 0) << messages.all().toStdString();
    EXPECT_EQ(holders.description().title, QStringLiteral("委托库存分布"));
    const auto& h = holders.GrdMain->Model();
    ASSERT_GE(h.DataRowCount(), 1);
    bool seen = false;
    for (int r = 1; r <= h.DataRowCount(); ++r)
        if (h.GetDataCell(311, r).toDouble() >= 4 - 1e-6)
            seen = true;
    EXPECT_TRUE(seen) << "the partner's 4 consigned out";
}

// The column builder without a window: a result with more than 46 fields
// shows only the first 46; the unit cost column where the cost is kept per
// warehouse.
TEST(StockDistributionColumns, BuildsPairsHeadingsSumsAndMasksFromTheFields)
{
    const inventory::DistributionTexts texts{QStringLiteral("数量"), QStringLiteral("金额"), QStringLiteral("合计")};
    QStringList fields{QStringLiteral("child"), QStringLiteral("dataid"), QStringLiteral("ACode"), QStringLiteral("wh_mc")};
    for (int i = 1; i <= 3; ++i)
        fields << QStringLiteral("Qty%1").arg(i) << QStringLiteral("Total%1").arg(i);
    fields << QStringLiteral("Qty") << QStringLiteral("Total");
    const auto c = inventory::distributionColumns(fields, {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")}, false, texts);
    EXPECT_EQ(c.headings,
              (QStringList{QString(), QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("合计")}));
    EXPECT_EQ(c.bindings.first(), QStringLiteral("儿子数;child"));
    EXPECT_EQ(c.bindings.last(), QStringLiteral("金额4;Total"));
    EXPECT_TRUE(c.computed.contains(QStringLiteral("数量4;数量1+数量2+数量3")));
    EXPECT_TRUE(c.computed.contains(QStringLiteral("金额4;金额1+金额2+金额3")));
    EXPECT_TRUE(c.computed.contains(QStringLiteral("单价;金额4/数量4")));
    EXPECT_TRUE(c.shown.contains(QStringLiteral("单价;单位成本#4")));
    EXPECT_TRUE(c.shown.contains(QStringLiteral("金额2;金额#2")));
    for (int kind : {418, 419, 420, 421, 361})
        EXPECT_TRUE(c.costKinds.contains(kind)) << kind;
    QStringList many = fields.mid(0, 4);
    for (int i = 0; i < 30; ++i)
        many << QStringLiteral("Qty%1").arg(i) << QStringLiteral("Total%1").arg(i);
    EXPECT_EQ(inventory::distributionColumns(many, {}, true, texts).bindings.size(), 46);
    EXPECT_FALSE(inventory::distributionColumns(fields, {}, true, texts).shown.contains(QStringLiteral("单价;单位成本#4")));
}

INSTANTIATE_TEST_SUITE_P(Engines, StockDistributionWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

} // namespace
