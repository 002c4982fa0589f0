// The customer data center offscreen against a real server, on both
// engines: the upper grid's amounts left to settle equal the settlement by
// bill's, the panels rank the customers by sales and gross margin within
// the ranking range and list their collections; the ranking range reaches
// both panels and their captions.
#include "statistics/StatisticsFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/statistics/TfrmClientDataC.h"

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

using namespace ledra;
using ledra::test::TestEngine;

namespace {

// Two customers get sales and one of them a receipt, all within one year, and the window's upper
// grid and its left panel are then read back by column kind. The upper grid follows the window's
// conditions and LoadSummary(), whereas the panel has conditions of its own and reloads when a
// mode is chosen. The ranking range is typed into the window's edit and reaches both panels
// through ApplyRows() or Refresh().
constexpr int kId = 78, kAmount = 385;

class CustomerCenterWindow : public test::StatisticsTest {
protected:
    // Copies the figures of one column by trimmed customer id, so the result stays as it was when
    // the grid reloads.
    static QMap<QString, double> amounts(const controls::GeneralGridModel& m, int kind)
    {
        QMap<QString, double> out;
        for (int r = 1; r <= m.DataRowCount(); ++r)
            out[m.GetDataCell(kId, r).trimmed()] = m.GetDataCell(kind, r).toDouble();
        return out;
    }
};

TEST_P(CustomerCenterWindow, TheCustomersOpenAmountsRankingsAndCollections)
{
    const QString first = QStringLiteral("0000000001"), second = QStringLiteral("0000000002");
    // Sale, cost and part paid: the first customer's margin is 500 - 300 = 200, the second's 200 -
    // 50 = 150.
    post({11, QStringLiteral("2045-02-01"), first, QString(), QString(), 500, 300, 100});
    post({11, QStringLiteral("2045-02-02"), second, QString(), QString(), 200, 50});
    post({4, QStringLiteral("2045-02-03"), second, QString(), QString(), 20});
    statistics::TfrmClientDataC window(dm());
    window.Conditions.set(btDateBegin, QStringLiteral("2045-01-01"));
    window.Conditions.set(btDateEnd, QStringLiteral("2045-12-31"));
    window.LoadSummary();
    const auto open = amounts(window.MainGrid->Model(), kAmount);
    for (const QString& customer : {first, second}) {
        const double balance = openOfBills(customer, QStringLiteral("2045-01-01"), QStringLiteral("2045-12-31"));
        // value() gives 0 for a missing key, so the row's presence is checked on its own.
        ASSERT_TRUE(open.contains(customer)) << customer.toStdString();
        EXPECT_NEAR(open.value(customer), balance, 1e-6) << customer.toStdString();
    }
    // The receipt of 20 is not set against the bill, which stays open in full.
    EXPECT_NEAR(open.value(second), 200, 1e-6) << "nothing settled of it";

    statistics::TfrmClientDataCView& panel = *window.leftPanel;
    EXPECT_EQ(panel.NumberNo(), 20);
    EXPECT_EQ(panel.pmuSelect->actions().at(2)->text(), QStringLiteral(" 销售金额在前20名的客户"));
    panel.Conditions.set(btDateBegin, QStringLiteral("2045-01-01"));
    panel.Conditions.set(btDateEnd, QStringLiteral("2045-12-31"));
    const auto& m = panel.MainGrid->Model();
    // mode, ranking range -> the customers listed with their figure
    struct Case {
        int mode;
        QList<std::pair<QString, double>> rows;
    };
    // With a range of 1 each ranking lists a single customer, so the highest and the lowest can be
    // told apart: modes 3 and 4 rank by sales, 5 and 6 by margin.
    window.edtRows->setText(QStringLiteral("1"));
    window.ApplyRows();
    EXPECT_EQ(window.rightPanel->NumberNo(), 1);
    const Case cases[] = {
        {3, {{first, 500}}},
        {4, {{second, 200}}},
        {5, {{first, 200}}},
        {6, {{second, 150}}},
    };
    for (const Case& c : cases) {
        panel.ChooseMode(c.mode);
        // Stops on a wrong row count, since the loop below indexes the expected rows by grid row.
        ASSERT_EQ(m.DataRowCount(), c.rows.size()) << c.mode;
        for (int r = 1; r <= m.DataRowCount(); ++r) {
            EXPECT_EQ(m.GetDataCell(kId, r).trimmed(), c.rows[r - 1].first) << c.mode;
            EXPECT_NEAR(m.GetDataCell(kAmount, r).toDouble(), c.rows[r - 1].second, 1e-6) << c.mode;
        }
    }
    EXPECT_EQ(panel.ToolButton1->text(), QStringLiteral("▼ 销售毛利在后1名的客户"));
    // The collections are not cut by the ranking range: it is still 1, yet both customers are
    // listed.
    panel.ChooseMode(2);
    const auto paid = amounts(m, kAmount);
    EXPECT_NEAR(paid.value(first), 100, 1e-6);
    EXPECT_NEAR(paid.value(second), 20, 1e-6);
    // The ranking range through the edit's button; an empty edit on refresh becomes 1.
    panel.ChooseMode(3);
    window.edtRows->setText(QStringLiteral("5"));
    window.ApplyRows();
    EXPECT_EQ(panel.ToolButton1->text(), QStringLiteral("▼ 销售金额在前5名的客户"));
    // A range larger than the number of customers with sales lists just those two. The chosen mode
    // stays, and its list and caption follow the new range.
    EXPECT_EQ(m.DataRowCount(), 2);
    window.edtRows->clear();
    window.Refresh();
    EXPECT_EQ(window.edtRows->text(), QStringLiteral("1"));
    EXPECT_EQ(panel.NumberNo(), 1);
    EXPECT_EQ(window.rightPanel->NumberNo(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, CustomerCenterWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
