// The goods shipment query offscreen against a real server, on both
// engines: what the customers hold on shipment before and in the range,
// shipped less returned, walked down the goods tree and back, and listed
// flat; the consignments apart.
#include "statistics/StatisticsFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/statistics/TfrmGoodsSendQuery.h"

using namespace ledra;
using ledra::test::TestEngine;

namespace {

constexpr int kId = 78, kBeforeQty = 331, kBefore = 418, kQty = 311, kAmount = 385;

class ShipmentQueryWindow : public test::StatisticsTest {
protected:
    static int rowOf(const controls::GeneralGridModel& m, const QString& id)
    {
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kId, r).trimmed() == id)
                return r;
        return 0;
    }
};

TEST_P(ShipmentQueryWindow, ShippedBeforeAndInTheRangeLevelByLevelAndFlat)
{
    const QString customer = QStringLiteral("0000000001"), goods = QStringLiteral("000000000100001"),
                  shipped = QStringLiteral("9999900001");
    postStoreRow(23, QStringLiteral("2050-01-05"), customer, goods, shipped, 1, 20);
    postStoreRow(23, QStringLiteral("2050-02-05"), customer, goods, shipped, 2, 50);
    postStoreRow(29, QStringLiteral("2050-02-06"), customer, goods, shipped, -1, -25);
    postStoreRow(25, QStringLiteral("2050-02-07"), customer, goods, QStringLiteral("9999900002"), 4, 80); // a consignment
    statistics::TfrmGoodsSendQuery window(dm());
    window.Conditions.set(btDateBegin, QStringLiteral("2050-02-01"));
    window.Conditions.set(btDateEnd, QStringLiteral("2050-02-28"));
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    // Down the goods tree to the goods, 5 characters a level.
    int level = 5;
    while (rowOf(m, goods) == 0) {
        int row = 0;
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (!m.GetDataCell(kId, r).trimmed().isEmpty() && goods.startsWith(m.GetDataCell(kId, r).trimmed()))
                row = r;
        ASSERT_GT(row, 0) << window.level();
        window.GrdMain->SetCurrentRow(row);
        const QString id = window.CurrentId();
        ASSERT_TRUE(window.Down());
        level += 5;
        EXPECT_EQ(window.level(), level);
        EXPECT_EQ(window.parentClass(), id);
    }
    const int r = rowOf(m, goods);
    // before: 1 for 20; in the range: 2 less 1 returned, 50 - 25; the consignment apart.
    const std::pair<int, double> cells[] = {{kBeforeQty, 1}, {kBefore, 20}, {kQty, 1}, {kAmount, 25}};
    for (const auto& [kind, value] : cells)
        EXPECT_NEAR(m.GetDataCell(kind, r).toDouble(), value, 1e-6) << kind;
    // Back up to the top, one level at a time.
    while (window.level() > 5) {
        const QString parent = window.parentClass();
        window.CloseOrClimb();
        EXPECT_EQ(window.parentClass(), parent.left(parent.size() - 5));
    }
    EXPECT_GT(rowOf(m, goods.left(10)), 0) << "the top again";
    // Flat: every goods with shipments, then the consignments alone.
    window.GrdMain->SetCurrentRow(1);
    window.AskListRange = [] { return 1; };
    window.ToggleList();
    EXPECT_TRUE(window.listMode());
    EXPECT_EQ(window.level(), 100);
    ASSERT_GT(rowOf(m, goods), 0);
    window.Conditions.set(btLMode, 1);
    ASSERT_GE(window.Query(), 0);
    ASSERT_GT(rowOf(m, goods), 0);
    EXPECT_NEAR(m.GetDataCell(kQty, rowOf(m, goods)).toDouble(), 4, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kAmount, rowOf(m, goods)).toDouble(), 80, 1e-6);
    window.ToggleList();
    EXPECT_FALSE(window.listMode());
    EXPECT_EQ(window.level(), 5);
    // The goods of the current class, flat.
    window.Conditions.set(btLMode, 0);
    window.AskListRange = [] { return 2; };
    window.GrdMain->SetCurrentRow(rowOf(m, goods.left(10)));
    window.ToggleList();
    ASSERT_TRUE(window.listMode());
    EXPECT_EQ(window.parentClass(), goods.left(10));
    EXPECT_GT(rowOf(m, goods), 0);
}

INSTANTIATE_TEST_SUITE_P(Engines, ShipmentQueryWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
