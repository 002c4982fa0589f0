// The warehouse sales distribution offscreen against a real server, on
// both engines: the sales of each warehouse of a group side by side, the
// consignment settlements, the group's total as their sum and the total of
// every store; the header groups from the group's warehouses; the tree walk.
#include "statistics/StatisticsFixture.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/statistics/TfrmGetSaleLay.h"
#include "modules/statistics/WarehouseSalesColumns.h"

using namespace ledra;
using ledra::test::TestEngine;

namespace {

constexpr int kId = 78;

TEST(WarehouseSalesColumns, ThreeWarehousesMakeSixteenFieldsAndTheGroupTotalIsTheirSum)
{
    QStringList fields;
    for (int i = 0; i < 16; ++i)
        fields << QStringLiteral("f%1").arg(i);
    // Four names go in with one repeated, which leaves three warehouses. Each has a quantity and
    // an amount, as do the consignment, the group total and the total of every store: six pairs,
    // or 12 columns.
    const forms::QueryColumns c = statistics::warehouseSalesColumns(fields,
                                                                    {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("甲"),
                                                                     QStringLiteral("丙")},
                                                                    QStringLiteral("数量"), QStringLiteral("金额"));
    EXPECT_EQ(c.headings,
              QStringList({QString(), QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("代销"),
                           QStringLiteral("当前仓库合计"), QStringLiteral("全部仓库总计")}))
        << "a name given twice is listed once";
    EXPECT_EQ(c.bindings.size(), 16);
    // Three leading columns come before the 12 of the pairs, so 15 are shown against 16 bindings,
    // and the first pair starts at index 3.
    EXPECT_EQ(c.shown.size(), 3 + 12);
    EXPECT_EQ(c.shown.at(3), QStringLiteral("数量1;数量#1"));
    EXPECT_EQ(c.shown.last(), QStringLiteral("金额6;金额#6"));
    // With three warehouses the consignment is pair 4 and the group total pair 5. Pair 6, the
    // total of every store, is not in this list because it can't be summed from the columns of one
    // group.
    EXPECT_EQ(c.computed, QStringList({QStringLiteral("数量5;数量1+数量2+数量3+数量4"), QStringLiteral("金额5;金额1+金额2+金额3+金额4")}))
        << "the group's pair sums the warehouses and the consignment, never itself";
    EXPECT_EQ(statistics::warehouseSalesCaptions().size(), 50);
}

class WarehouseSalesWindow : public test::StatisticsTest {
protected:
    // This body runs before the base destructor removes the bills, and it runs even when an
    // assertion has ended the test early. The group's members are deleted before the group itself.
    ~WarehouseSalesWindow() override
    {
        if (demo && m_group > 0) {
            sql(QStringLiteral("DELETE FROM Xb_ckzumx WHERE zu_ID = %1").arg(m_group));
            sql(QStringLiteral("DELETE FROM Xb_ckzu WHERE zu_ID = %1").arg(m_group));
        }
    }
    // It stays 0 until the test has inserted its group, which keeps the destructor from deleting
    // anything before then.
    qint64 m_group = 0;
};

TEST_P(WarehouseSalesWindow, TheSalesOfEachWarehouseConsignmentAndTotals)
{
    const QString day = QStringLiteral("2047-05-05"), customer = QStringLiteral("0000000001"), goods = QStringLiteral("000000000100001");
    const QString first = QStringLiteral("0000000001");
    // The second warehouse is the next store without children after the first, excluding the root,
    // so it always differs from the first. If there is none, MIN gives null, the string is empty
    // and the test stops.
    const QString second = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM stion WHERE child = 0 AND dataid <> '00000' AND dataid > :p1"),
                                    {first})
                               .toString();
    ASSERT_FALSE(second.isEmpty());
    sql(QStringLiteral("INSERT INTO Xb_ckzu (cMode, zu_name) VALUES ('G', '销售分布测试')"));
    m_group = sqlValue(QStringLiteral("SELECT MAX(zu_ID) FROM Xb_ckzu")).toLongLong();
    sql(QStringLiteral("INSERT INTO Xb_ckzumx (zu_ID, dataid) VALUES (%1, '%2'), (%1, '%3')").arg(m_group).arg(first, second));
    post({11, day, customer, QString(), QString(), 100, 40});
    // post() puts each goods row in the store 0000000001, so this sale is moved to the second
    // warehouse by the UPDATE below.
    const qint64 other = post({11, day, customer, QString(), QString(), 50, 20});
    sql(QStringLiteral("UPDATE dly SET ccid = '%1' WHERE dcode = %2").arg(second).arg(other));
    // The settlement of style 26 is also stored in the first warehouse, yet it has to be counted
    // under consignment: the first warehouse must show 100, not 130.
    post({26, day, customer, QString(), QString(), 30, 10});
    statistics::TfrmGetSaleLay window(dm(), QString::number(m_group));
    // Begin and end are the same day, so the range has to include both ends to find any sale.
    window.Conditions.set(btDateBegin, day);
    window.Conditions.set(btDateEnd, day);
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    EXPECT_FALSE(window.GBitbtn1->isEnabled()) << "at the top";
    const auto& m = window.GrdMain->Model();
    // Walk down to the goods.
    for (int level = 0; level < 5; ++level) {
        int row = 0;
        // The row wanted is the one whose id begins the goods code. Empty ids have to be excluded
        // because startsWith() is true for an empty string, and a row without an id would then
        // match.
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (goods.startsWith(m.GetDataCell(kId, r).trimmed()) && !m.GetDataCell(kId, r).trimmed().isEmpty())
                row = r;
        ASSERT_GT(row, 0) << level;
        if (m.GetDataCell(kId, row).trimmed() == goods) {
            // pair kinds: 数量1/金额1 .. 数量5/金额5
            const std::tuple<int, int, double, double> pairs[] = {{331, 418, 1, 100},
                                                                  {332, 419, 1, 50},
                                                                  {333, 420, 1, 30},
                                                                  {334, 421, 3, 180},
                                                                  {335, 422, 3, 180}};
            for (const auto& [q, a, qty, amount] : pairs) {
                EXPECT_NEAR(m.GetDataCell(q, row).toDouble(), qty, 1e-6) << q;
                EXPECT_NEAR(m.GetDataCell(a, row).toDouble(), amount, 1e-6) << a;
            }
            // One blank heading, the two warehouses, then consignment, group total and overall
            // total.
            EXPECT_EQ(window.description().columns.headings.size(), 1 + 2 + 3);
            // Success leaves from here; running out of levels falls through to the failure after
            // the loop.
            return;
        }
        // WalkDown() descends from the current row, so the matching row is selected first.
        window.GrdMain->SetCurrentRow(row);
        ASSERT_TRUE(window.WalkDown());
        EXPECT_TRUE(window.GBitbtn1->isEnabled());
    }
    FAIL() << "the goods was not reached";
}

INSTANTIATE_TEST_SUITE_P(Engines, WarehouseSalesWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
