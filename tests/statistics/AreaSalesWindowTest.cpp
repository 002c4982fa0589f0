// The area sales report offscreen against a real server, on both engines:
// a region sums the sales of its customers and of the regions under it, a
// region's customers list their own, a region without sales is refused,
// the margin masked without the cost right.
#include "statistics/StatisticsFixture.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "forms/FormsFixture.h"
#include "modules/statistics/TfrmAreaSaleStatusQuery.h"
#include "session/AreaContext.h"

#include <QtCore/QScopeGuard>

using namespace ledra;
using ledra::test::TestEngine;

namespace {

// These are column kinds and not screen positions. GetDataCell() takes them directly, while
// ViewText() needs the position found by ViewColumnOfKind().
constexpr int kId = 78, kSold = 401, kCost = 391, kProfit = 393;

// Moves existing customers into regions of the test's own and undoes this afterwards, so that the
// next test finds the customers where they were.
class AreaSalesWindow : public test::StatisticsTest {
protected:
    // Cleaning up here also works when a failed ASSERT has ended the test early. The base class is
    // still whole at this point, so sql() can be used. The prefix 99977 matches both regions the
    // test inserts.
    ~AreaSalesWindow() override
    {
        if (!demo)
            return;
        sql(QStringLiteral("DELETE FROM DQ_LX WHERE dataid LIKE '99977%'"));
        for (const auto& [customer, area] : m_areas)
            sql(QStringLiteral("UPDATE ction SET areacid = '%1' WHERE dataid = '%2'").arg(area, customer));
    }
    // Place a customer once per test: the noted regions are put back in the order they were noted.
    void placeIn(const QString& customer, const QString& area)
    {
        // The old region has to be read before the update, or the new one would be noted as the
        // one to restore.
        m_areas.append({customer, sqlValue(QStringLiteral("SELECT areacid FROM ction WHERE dataid = :p1"), {customer}).toString()});
        sql(QStringLiteral("UPDATE ction SET areacid = '%1' WHERE dataid = '%2'").arg(area, customer));
    }
    // Data rows count from 1, which leaves 0 free to mean that no row has this id.
    static int rowOf(const controls::GeneralGridModel& m, const QString& id)
    {
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kId, r).trimmed() == id)
                return r;
        return 0;
    }

private:
    QList<std::pair<QString, QString>> m_areas;
};

TEST_P(AreaSalesWindow, RegionsSumTheirCustomersAndListThem)
{
    const QString north = QStringLiteral("99977"), city = QStringLiteral("9997700001");
    // The city's Pid is the north region's id, and its own id begins with it, so the city lies
    // under north.
    sql(QStringLiteral("INSERT INTO DQ_LX (dataid, Pid, Lel, child, ACode, wh_mc) VALUES ('%1', '00000', 1, 1, 'N', '北区'), "
                       "('%2', '%1', 2, 0, 'N1', '北城')")
            .arg(north, city));
    placeIn(QStringLiteral("0000000001"), north);
    placeIn(QStringLiteral("0000000002"), city);
    const QString day = QStringLiteral("2048-03-03");
    // North has to show 100 + 40 = 140 sold and (100 - 60) + (40 - 10) = 70 profit; the city shows
    // its own 40.
    post({11, day, QStringLiteral("0000000001"), QString(), QString(), 100, 60});
    post({11, day, QStringLiteral("0000000002"), QString(), QString(), 40, 10});
    statistics::TfrmAreaSaleStatusQuery window(dm());
    window.Conditions.set(btDateBegin, day);
    window.Conditions.set(btDateEnd, day);
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    const int r = rowOf(m, north), c = rowOf(m, city);
    ASSERT_GT(r, 0);
    ASSERT_GT(c, 0);
    EXPECT_NEAR(m.GetDataCell(kSold, r).toDouble(), 140, 1e-6) << "with the region under it";
    EXPECT_NEAR(m.GetDataCell(kProfit, r).toDouble(), 70, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kSold, c).toDouble(), 40, 1e-6);
    // The customers of the north region: its own, then with the regions under it.
    window.GrdMain->SetCurrentRow(r);
    ASSERT_TRUE(window.ShowCustomers());
    EXPECT_EQ(window.mode(), u'L');
    EXPECT_EQ(window.GetTitle(), QStringLiteral("客户销售汇总表"));
    ASSERT_EQ(m.DataRowCount(), 1);
    EXPECT_EQ(m.GetDataCell(kId, 1).trimmed(), QStringLiteral("0000000001"));
    EXPECT_NEAR(m.GetDataCell(kCost, 1).toDouble(), 60, 1e-6);
    // Stands in for the question to the user. Answer 1 includes the regions under north, so the
    // city's customer joins and the list goes from one row to two.
    window.AskOption = [] { return 1; };
    ASSERT_TRUE(window.ChooseOption());
    EXPECT_EQ(m.DataRowCount(), 2);
    window.ShowAreas();
    EXPECT_EQ(window.mode(), u'G');
    // A region with nothing sold on a day is refused.
    window.Conditions.set(btDateBegin, QStringLiteral("2048-03-04"));
    window.Conditions.set(btDateEnd, QStringLiteral("2048-03-04"));
    ASSERT_GE(window.Query(), 0);
    // North is still listed on a day without sales, so the refusal comes from ShowCustomers() and
    // can name the region.
    window.GrdMain->SetCurrentRow(rowOf(m, north));
    EXPECT_FALSE(window.ShowCustomers());
    EXPECT_EQ(messages.last(), QStringLiteral("地区：北区 没有销售数据，请选择其它地区！"));
    // The margin without the cost right.
    window.Conditions.set(btDateBegin, day);
    window.Conditions.set(btDateEnd, day);
    test::PriceRights rights(dm(), /*cost*/ false, /*sale*/ true);
    // The columns are set and the query is run again after the right is gone. The mask is looked
    // for in the displayed text, not in the cell's data.
    window.SetColumns(statistics::areaSalesColumns(u'G'));
    ASSERT_GE(window.Query(), 0);
    EXPECT_EQ(m.ViewText(rowOf(m, north), m.ViewColumnOfKind(kProfit)), QStringLiteral("****"));
}

// 销售汇总表 opens the stock tracking's sales summary by customer over the window's dates.
TEST_P(AreaSalesWindow, TheSalesSummaryButtonOpensTheCustomersSummaryOfTheDates)
{
    QString routine;
    QVariantList args;
    // Catches the call the button makes and notes its name and arguments, so the test can check
    // them without opening another window.
    client::setAreaRoutineRunner([&](const QString& r, const QVariantList& a, const QString&) {
        routine = r;
        args = a;
        return QVariant();
    });
    // The runner holds references to the locals above and is set outside this test, so it has to
    // be removed before they go, even when an ASSERT returns early. Declared after them, the guard
    // runs first.
    const auto reset = qScopeGuard([] { client::setAreaRoutineRunner({}); });
    statistics::TfrmAreaSaleStatusQuery window(dm());
    window.Conditions.set(btDateBegin, QStringLiteral("2048-03-01"));
    window.Conditions.set(btDateEnd, QStringLiteral("2048-03-31"));
    auto* button = window.findChild<controls::TGSpeedBtn*>(QStringLiteral("btnPtype"));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(routine, QStringLiteral("OpenSaleArrangeMentPostFiltered"));
    // The end date is handed over before the begin date.
    EXPECT_EQ(args, (QVariantList{QStringLiteral("B"), QStringLiteral("2048-03-31"), QStringLiteral("2048-03-01")}));
}

INSTANTIATE_TEST_SUITE_P(Engines, AreaSalesWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
