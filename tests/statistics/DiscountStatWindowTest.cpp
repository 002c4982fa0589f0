// The sales discount statistics offscreen against a real server, on both
// engines: per goods the amount before and after discount, the discount,
// the stored cost and the profit of the posted sales less returns; the
// customer narrowing; profit and cost masked without the cost right.
#include "statistics/StatisticsFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "forms/FormsFixture.h"
#include "modules/statistics/TfrmGoodAgioTotal.h"

using namespace ledra;
using ledra::test::TestEngine;

namespace {

constexpr int kId = 78, kQty = 311, kList = 385, kAfter = 396, kDiscount = 420, kCost = 391, kProfit = 393;

class DiscountStatWindow : public test::StatisticsTest {};

TEST_P(DiscountStatWindow, BeforeAndAfterDiscountCostAndProfitPerGoods)
{
    const QString day = QStringLiteral("2046-01-10"), customer = QStringLiteral("0000000001"), goods = QStringLiteral("000000000100001");
    const qint64 sale = post({11, day, customer, QString(), QString(), 80, 30});
    sql(QStringLiteral("UPDATE dly SET total = -1000000 WHERE dcode = %1").arg(sale)); // 100 before discount
    const qint64 back = post({45, day, customer, QString(), QString(), 8, 3});
    sql(QStringLiteral("UPDATE dly SET total = 100000 WHERE dcode = %1").arg(back)); // 10 before discount
    statistics::TfrmGoodAgioTotal window(dm());
    window.Conditions.set(btDateBegin, day);
    window.Conditions.set(btDateEnd, day);
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    ASSERT_EQ(m.DataRowCount(), 1);
    EXPECT_EQ(m.GetDataCell(kId, 1).trimmed(), goods);
    // kind, value: sold 1 and returned 1; 100 - 10 before, 80 - 8 after discount; cost 30 - 3.
    const std::pair<int, double> cells[] = {{kQty, 0}, {kList, 90}, {kAfter, 72}, {kDiscount, 18}, {kCost, 27}, {kProfit, 45}};
    for (const auto& [kind, value] : cells)
        EXPECT_NEAR(m.GetDataCell(kind, 1).toDouble(), value, 1e-6) << kind;
    // Another customer bought nothing that day.
    window.Conditions.set(btCType, QStringLiteral("0000000002"));
    ASSERT_GE(window.Query(), 0);
    EXPECT_EQ(m.DataRowCount(), 0);
    EXPECT_EQ(window.Conditions.text(btBtype), QStringLiteral("0000000002")) << "the customer travels as the partner";
    // Without the cost right.
    window.Conditions.set(btCType, QStringLiteral("00000"));
    test::PriceRights rights(dm(), /*cost*/ false, /*sale*/ true);
    window.SetColumns(statistics::discountColumns(dm()));
    ASSERT_GE(window.Query(), 0);
    for (int kind : {kCost, kProfit})
        EXPECT_EQ(m.ViewText(1, m.ViewColumnOfKind(kind)), QStringLiteral("****")) << kind;
    EXPECT_NE(m.ViewText(1, m.ViewColumnOfKind(kAfter)), QStringLiteral("****"));
}

INSTANTIATE_TEST_SUITE_P(Engines, DiscountStatWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
