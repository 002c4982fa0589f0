// The employee performance offscreen against a real server, on both
// engines: sales, returns and collections of an employee give net sales,
// outstanding and the collection rate; the totals row's rate comes from the
// totals; the row of bills without an employee only at the top; the list of
// a class and back to the tree.
#include "statistics/StatisticsFixture.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/statistics/StatisticsRates.h"
#include "modules/statistics/TfrmEmployeeYJ.h"

using namespace ledra;
using ledra::test::TestEngine;

namespace {

constexpr int kId = 78, kSales = 418, kReturns = 419, kCollected = 420, kNet = 421, kOutstanding = 422, kRate = 171;

TEST(StatisticsRates, RowsRoundToFourDecimalsAndTheTotalsRowIsEmptyForNoNetSales)
{
    struct Case {
        double collected, net;
        const char *row, *total;
    };
    const Case cases[] = {{600, 900, "66.6667", "66.6667"},
                          {9000, 12000, "75", "75"},
                          {0, 0, "0", ""},
                          {5, 0, "0", ""},
                          {250000, 200, "125000", "125,000"},
                          // Regression: a whole summed to 5.55e-17 (0.1 + 0.2 - 0.3) is 0, no rate of it.
                          {0.3, 0.1 + 0.2 - 0.3, "0", ""},
                          {1, 3, "33.3333", "33.3333"}};
    for (const Case& c : cases) {
        EXPECT_EQ(statistics::percentText(c.collected, c.net), QString::fromLatin1(c.row)) << c.collected << "/" << c.net;
        EXPECT_EQ(statistics::totalPercentText(c.collected, c.net), QString::fromLatin1(c.total)) << c.collected << "/" << c.net;
    }
}

class EmployeePerformanceWindow : public test::StatisticsTest {};

TEST_P(EmployeePerformanceWindow, NetOutstandingAndRateOfAnEmployeeAndTheTotals)
{
    const QString date = QStringLiteral("2032-03-03");
    const QString clerk = employee(QStringLiteral("0000000910"), QStringLiteral("业绩职员"));
    const QString idle = employee(QStringLiteral("0000000911"), QStringLiteral("退货职员"));
    const QString customer = QStringLiteral("0000000003"), dept = QStringLiteral("0000000002");
    // Sales 1000 (400 paid on the bill), a return of 100, a receipt of 200.
    post({11, date, customer, clerk, dept, 1000, 700, 400});
    post({45, date, customer, clerk, dept, 100, 70});
    post({4, date, customer, clerk, dept, 200});
    // Sales 50 returned whole: net 0; a sale of no employee.
    post({11, date, customer, idle, dept, 50, 30});
    post({45, date, customer, idle, dept, 50, 30});
    post({11, date, customer, QString(), dept, 30, 20});
    statistics::TfrmEmployeeYJ window(dm());
    window.Conditions.set(btDateBegin, date);
    window.Conditions.set(btDateEnd, date);
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    auto rowOf = [&m](const QString& id) {
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kId, r).trimmed() == id)
                return r;
        return 0;
    };
    const int r = rowOf(clerk);
    ASSERT_GT(r, 0);
    EXPECT_NEAR(m.GetDataCell(kSales, r).toDouble(), 1000, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kReturns, r).toDouble(), 100, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kNet, r).toDouble(), 900, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kCollected, r).toDouble(), 600, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kOutstanding, r).toDouble(), 300, 1e-6);
    EXPECT_EQ(m.GetDataCell(kRate, r), QStringLiteral("66.6667"));
    const int none = rowOf(QStringLiteral("x"));
    ASSERT_GT(none, 0) << "the row of no employee at the top";
    EXPECT_NEAR(m.GetDataCell(kSales, none).toDouble(), 30, 1e-6);
    const int idleRow = rowOf(idle);
    ASSERT_GT(idleRow, 0);
    EXPECT_EQ(m.GetDataCell(kRate, idleRow), QStringLiteral("0"));
    // Totals: net 900 + 0 + 30, collected 600.
    ASSERT_GT(m.TotalRowIndex(), 0);
    EXPECT_EQ(m.ViewText(m.TotalRowIndex(), m.ViewColumnOfKind(kRate)), statistics::totalPercentText(600, 930));
    EXPECT_FALSE(window.tbtReturn->isEnabled());
    // The list of all employees keeps the row; a list of a leaf is refused.
    window.GrdMain->SetCurrentRow(r);
    window.ToggleList(2);
    EXPECT_EQ(window.displayMode(), QChar(u'T'));
    window.ToggleList(1);
    EXPECT_EQ(window.displayMode(), QChar(u'L'));
    EXPECT_FALSE(window.tbCondit->isEnabled());
    EXPECT_GT(rowOf(QStringLiteral("x")), 0);
    EXPECT_GT(rowOf(clerk), 0);
    window.ToggleList(0);
    EXPECT_EQ(window.displayMode(), QChar(u'T'));
    EXPECT_TRUE(window.tbCondit->isEnabled());
}

TEST_P(EmployeePerformanceWindow, TheRowOfNoEmployeeIsHiddenBelowTheTopAndTheTotalsRateIsEmptyForNoNetSales)
{
    const QString date = QStringLiteral("2032-04-04");
    const QString boss = employee(QStringLiteral("0000000920"), QStringLiteral("业绩主管"));
    sql(QStringLiteral("UPDATE etion SET child = 1 WHERE dataid = '%1'").arg(boss));
    const QString under = QStringLiteral("000000092000001");
    sql(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, ACode, wh_mc) VALUES ('%1', '%2', 2, 'T9201', '业绩下级')").arg(under, boss));
    const auto dropUnder = qScopeGuard([&] { sql(QStringLiteral("DELETE FROM etion WHERE dataid = '%1'").arg(under)); });
    post({11, date, QStringLiteral("0000000003"), under, QString(), 80, 50});
    post({45, date, QStringLiteral("0000000003"), under, QString(), 80, 50});
    post({11, date, QStringLiteral("0000000003"), QString(), QString(), 20, 10}); // no employee
    statistics::TfrmEmployeeYJ window(dm());
    window.Conditions.set(btDateBegin, date);
    window.Conditions.set(btDateEnd, date);
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    auto& m = window.GrdMain->Model();
    int r = 0;
    for (int i = 1; i <= m.DataRowCount(); ++i)
        if (m.GetDataCell(kId, i).trimmed() == boss)
            r = i;
    ASSERT_GT(r, 0);
    window.GrdMain->SetCurrentRow(r);
    // The class's ledger is refused with a message.
    window.OpenDetail(u'S');
    EXPECT_FALSE(messages.all().isEmpty());
    auto noEmployeeShown = [&m] {
        for (int i = 1; i <= m.RowCount(); ++i)
            if (m.GetCell(kId, i).trimmed() == u"x")
                return true;
        return false;
    };
    EXPECT_TRUE(noEmployeeShown());
    window.DrillDown();
    EXPECT_EQ(window.parentId(), boss);
    EXPECT_TRUE(window.tbtReturn->isEnabled());
    EXPECT_FALSE(noEmployeeShown());
    // Net 0 under the class: the totals row's rate is empty.
    ASSERT_GT(m.TotalRowIndex(), 0);
    EXPECT_EQ(m.ViewText(m.TotalRowIndex(), m.ViewColumnOfKind(kRate)), QString());
    window.Climb();
    EXPECT_EQ(window.parentId(), QStringLiteral("00000"));
    EXPECT_TRUE(noEmployeeShown());
}

INSTANTIATE_TEST_SUITE_P(Engines, EmployeePerformanceWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

} // namespace
