// The purchase statistics offscreen against a real server holding the
// demonstration business, on both engines: each class of the top level and
// each goods under it shows the live purchases summed here from the posted
// rows, the average price is amount over quantity; the list of a class, the
// latest prices of a goods, the refusals on the wrong kind of row, and the
// amounts masked without the cost right.
#include "statistics/StatisticsFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "forms/FormsFixture.h"
#include "modules/statistics/TfrmPurchaseStat.h"

#include <QtWidgets/QCheckBox>

using namespace ledra;
using ledra::test::TestEngine;

namespace {

constexpr int kId = 78, kQty = 313, kAmount = 402, kAverage = 366, kTaxed = 387;

class PurchaseStatWindow : public test::StatisticsTest {
protected:
    // Quantity and amount of the live purchase rows of the goods under the prefix.
    std::pair<double, double> purchased(const QString& prefix)
    {
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT SUM(d.qty), SUM(d.agitotal) FROM dly d JOIN sd_lead h ON h.dcode = d.dcode "
                                      "WHERE h.Draft = 2 AND h.RED_ndx = 'F' AND h.Red_Z = 'F' AND d.billstyle IN (6, 28, 34) "
                                      "AND d.scid LIKE :p1"));
        q.bind(QStringLiteral("p1"), prefix + u'%').exec();
        q.next();
        return {q.value(0).toLongLong() / 1e8, q.value(1).toLongLong() / 1e4};
    }
};

TEST_P(PurchaseStatWindow, ClassesAndGoodsShowTheirPurchases)
{
    statistics::TfrmPurchaseStat window(dm());
    window.Conditions.set(btDateBegin, QStringLiteral("2000-01-01"));
    window.Conditions.set(btDateEnd, QStringLiteral("2099-12-31"));
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    ASSERT_GT(m.DataRowCount(), 0);
    int bought = 0;
    for (int r = 1; r <= m.DataRowCount(); ++r) {
        const auto [qty, amount] = purchased(m.GetDataCell(kId, r).trimmed());
        EXPECT_NEAR(m.GetDataCell(kQty, r).toDouble(), qty, 1e-6) << r;
        EXPECT_NEAR(m.GetDataCell(kAmount, r).toDouble(), amount, 1e-6) << r;
        if (qty != 0) {
            bought = r;
            EXPECT_NEAR(m.GetDataCell(kAverage, r).toDouble(), amount / qty, 1e-4) << r;
        }
    }
    ASSERT_GT(bought, 0);
    // A goods of the class: the price dialog; the class itself refused there.
    window.GrdMain->SetCurrentRow(bought);
    EXPECT_EQ(window.ShowPrices(), nullptr);
    EXPECT_TRUE(messages.all().contains(QStringLiteral("不能对一类商品进行价格分析！")));
    ASSERT_TRUE(window.WalkDown());
    int goodsRow = 0;
    for (int r = 1; r <= m.DataRowCount(); ++r)
        if (m.GetDataCell(kQty, r).toDouble() != 0)
            goodsRow = r;
    ASSERT_GT(goodsRow, 0);
    const QString goods = m.GetDataCell(kId, goodsRow).trimmed();
    const auto [qty, amount] = purchased(goods);
    EXPECT_NEAR(m.GetDataCell(kQty, goodsRow).toDouble(), qty, 1e-6);
    window.GrdMain->SetCurrentRow(goodsRow);
    EXPECT_EQ(window.ShowList(2), nullptr) << "a goods row is no class";
    statistics::TfrmPurchaseStatPrice* prices = window.ShowPrices();
    ASSERT_NE(prices, nullptr);
    const auto closePrices = qScopeGuard([&] { delete prices; });
    EXPECT_GT(prices->GrdMain->Model().DataRowCount(), 0);
    // The list of every goods: the goods with its own purchases.
    statistics::TfrmPurchaseStatList* list = window.ShowList(1);
    ASSERT_NE(list, nullptr);
    const auto closeList = qScopeGuard([&] { delete list; });
    const auto& l = list->GrdMain->Model();
    bool seen = false;
    for (int r = 1; r <= l.DataRowCount(); ++r)
        if (l.GetDataCell(kId, r).trimmed() == goods) {
            seen = true;
            EXPECT_NEAR(l.GetDataCell(kAmount, r).toDouble(), amount, 1e-6);
        }
    EXPECT_TRUE(seen);
    // 退出 one level down climbs to the top.
    window.CloseOrClimb();
    EXPECT_TRUE(window.Tree().atTop());
}

TEST_P(PurchaseStatWindow, TheAmountsAreMaskedWithoutTheCostRight)
{
    test::PriceRights rights(dm(), /*cost*/ false, /*sale*/ true);
    statistics::TfrmPurchaseStat window(dm());
    window.Conditions.set(btDateBegin, QStringLiteral("2000-01-01"));
    window.Conditions.set(btDateEnd, QStringLiteral("2099-12-31"));
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    ASSERT_GT(m.DataRowCount(), 0);
    for (int kind : {kAverage, kAmount, 386, kTaxed, 362})
        EXPECT_EQ(m.ViewText(1, m.ViewColumnOfKind(kind)), QStringLiteral("****")) << kind;
    EXPECT_NE(m.ViewText(1, m.ViewColumnOfKind(kQty)), QStringLiteral("****"));
}

// The box "统计暂估入库单 " (kept hidden by the window): ticked, the
// statistics and the list opened from it count the goods received at an
// estimated price (161) beside the purchases; unticked they do not.
TEST_P(PurchaseStatWindow, TheEstimatedStockInBoxCountsTheEstimates)
{
    const QStringList goods = untouchedGoods(1);
    ASSERT_EQ(goods.size(), 1);
    postPurchase(QStringLiteral("2098-03-02"), QStringLiteral("0000000001"), goods[0], 2, 10, 10, 11.7);
    const qint64 estimate = postPurchase(QStringLiteral("2098-03-03"), QStringLiteral("0000000001"), goods[0], 3, 4, 4, 4.68);
    for (const char* table : {"sd_lead", "dly", "kc_mx"})
        sql(QStringLiteral("UPDATE %1 SET billstyle = 161 WHERE dcode = %2").arg(QLatin1StringView(table)).arg(estimate));
    statistics::TfrmPurchaseStat window(dm());
    window.Conditions.set(btDateBegin, QStringLiteral("2098-01-01"));
    window.Conditions.set(btDateEnd, QStringLiteral("2098-12-31"));
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    EXPECT_FALSE(window.CheckBox->isChecked());
    EXPECT_FALSE(window.CheckBox->isVisible());
    const QString top = goods[0].left(10);
    auto figures = [&](const forms::TfrmQueryWindow& w, const QString& id) {
        const auto& m = w.GrdMain->Model();
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kId, r).trimmed() == id)
                return QStringList{QString::number(m.GetDataCell(kQty, r).toDouble()),
                                   QString::number(m.GetDataCell(kAmount, r).toDouble())};
        return QStringList{};
    };
    EXPECT_EQ(figures(window, top), (QStringList{"2", "20"}));
    window.CheckBox->setChecked(true);
    EXPECT_EQ(figures(window, top), (QStringList{"5", "32"})) << "ticking queries again with the estimates";
    statistics::TfrmPurchaseStatList* list = window.ShowList(1);
    ASSERT_NE(list, nullptr);
    const auto closeList = qScopeGuard([&] { delete list; });
    EXPECT_EQ(figures(*list, goods[0]), (QStringList{"5", "32"}));
    window.CheckBox->setChecked(false);
    EXPECT_EQ(figures(window, top), (QStringList{"2", "20"}));
}

INSTANTIATE_TEST_SUITE_P(Engines, PurchaseStatWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
