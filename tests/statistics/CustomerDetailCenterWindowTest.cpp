// The customer detail center offscreen against a real server, on both
// engines: the card of the customer, and in its panels the receivable
// changes, the collections, the unsettled bills and the goods bought equal
// to what the partner ledger, the collection statistics and the settlement
// by bill hold for that customer; the related-reports menu from the server.
#include "statistics/StatisticsFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/statistics/TfrmClientDataCdetail.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

using namespace ledra;
using ledra::test::TestEngine;

namespace {

constexpr int kAmount = 385, kQty = 311, kName = 171, kInnerNo = 97;

class CustomerDetailCenterWindow : public test::StatisticsTest {
protected:
    double ledgerSum(const QString& customer, const QString& kinds)
    {
        return sqlValue(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM wl_mx WHERE Side = 'R' AND dcid = :p1 AND Date BETWEEN "
                                       ":p2 AND :p3 AND %1")
                            .arg(kinds),
                        {customer, QStringLiteral("2044-01-01"), QStringLiteral("2044-12-31")})
                   .toLongLong()
            / 10000.0;
    }
    static double columnSum(const controls::GeneralGridModel& m, int kind)
    {
        double sum = 0;
        for (int r = 1; r <= m.DataRowCount(); ++r)
            sum += m.GetDataCell(kind, r).toDouble();
        return sum;
    }
};

TEST_P(CustomerDetailCenterWindow, TheCustomersReceivableCollectionsOpenBillsAndGoods)
{
    const QString customer = QStringLiteral("0000000001"), goods = QStringLiteral("000000000100001");
    const qint64 sale = post({11, QStringLiteral("2044-03-01"), customer, QString(), QString(), 300, 120, 100});
    post({4, QStringLiteral("2044-03-05"), customer, QString(), QString(), 50});
    post({45, QStringLiteral("2044-03-09"), customer, QString(), QString(), 40, 16});
    statistics::TfrmClientDataCdetail window(dm(), customer);
    EXPECT_EQ(window.edtBtype->text(), sqlValue(QStringLiteral("SELECT wh_mc FROM ction WHERE dataid = :p1"), {customer}).toString());
    EXPECT_EQ(window.card[2]->text(), sqlValue(QStringLiteral("SELECT ACode FROM ction WHERE dataid = :p1"), {customer}).toString());
    EXPECT_FALSE(window.leftPanel->pmuLoad->actions().isEmpty()) << "the related reports";
    EXPECT_TRUE(window.leftPanel->pmuLoad->actions().at(2)->isSeparator());
    statistics::TfrmClientDataCViewDetail& panel = *window.leftPanel;
    panel.Conditions.set(btDateBegin, QStringLiteral("2044-01-01"));
    panel.Conditions.set(btDateEnd, QStringLiteral("2044-12-31"));
    const auto& m = panel.MainGrid->Model();
    // 1: the receivable's changes, bill by bill: 300 - 100 paid, -50, -40 + 0.
    panel.ChooseMode(1);
    EXPECT_EQ(panel.ToolButton1->text(), QStringLiteral("▼ 应收款变动情况"));
    ASSERT_EQ(m.DataRowCount(), 3) << messages.all().toStdString();
    EXPECT_NEAR(columnSum(m, kAmount), ledgerSum(customer, QStringLiteral("1 = 1")), 1e-6);
    EXPECT_NEAR(m.GetDataCell(kAmount, 1).toDouble(), 200, 1e-6);
    EXPECT_EQ(m.GetDataCell(kInnerNo, 1).toLongLong(), sale);
    // 2: the money collected: the part paid on the sale and the receipt.
    panel.ChooseMode(2);
    EXPECT_NEAR(columnSum(m, kAmount), -ledgerSum(customer, QStringLiteral("(Kind = 'G' OR (Kind = 'B' AND billstyle = 4))")), 1e-6);
    EXPECT_NEAR(columnSum(m, kAmount), 150, 1e-6);
    // 4: what is still open of its bills, as the settlement by bill has it.
    panel.ChooseMode(4);
    const double open = openOfBills(customer, QStringLiteral("2044-01-01"), QStringLiteral("2044-12-31"));
    EXPECT_NEAR(columnSum(m, kAmount), open, 1e-6);
    EXPECT_GT(m.DataRowCount(), 0);
    // 6: the goods it bought, most first: 1 sold and 1 returned, 300 - 40.
    panel.ChooseMode(6);
    ASSERT_EQ(m.DataRowCount(), 1);
    EXPECT_EQ(m.GetDataCell(kName, 1), sqlValue(QStringLiteral("SELECT wh_mc FROM gtion WHERE dataid = :p1"), {goods}).toString());
    EXPECT_NEAR(m.GetDataCell(kQty, 1).toDouble(), 0, 1e-6);
    EXPECT_NEAR(m.GetDataCell(kAmount, 1).toDouble(), 260, 1e-6);
    panel.MainGrid->SetCurrentRow(1);
    EXPECT_FALSE(panel.OpenRowBill()) << "a goods row names no bill";
    // The right panel keeps its own list and dates; another customer shows in both.
    EXPECT_EQ(window.rightPanel->listMode, QStringLiteral("1"));
    window.ShowCustomer(QStringLiteral("0000000002"));
    EXPECT_EQ(window.leftPanel->szBtypeID, QStringLiteral("0000000002"));
    EXPECT_EQ(window.leftPanel->listMode, QStringLiteral("6"));
    EXPECT_EQ(m.DataRowCount(), 0) << "the other customer bought nothing in 2044";
}

TEST_P(CustomerDetailCenterWindow, NoCustomerYetShowsNothing)
{
    statistics::TfrmClientDataCdetail window(dm(), QStringLiteral(" "));
    EXPECT_TRUE(window.edtBtype->text().isEmpty());
    EXPECT_TRUE(window.card[0]->text().isEmpty());
    EXPECT_EQ(window.leftPanel->MainGrid->Model().DataRowCount(), 0);
    window.PickCustomer = [](QString& id, QString& name) {
        id = QStringLiteral("0000000001");
        name = QStringLiteral("x");
        return true;
    };
    window.findChild<QToolButton*>(QStringLiteral("edtBtypeBtn"))->click();
    EXPECT_EQ(window.customer(), QStringLiteral("0000000001"));
    EXPECT_FALSE(window.card[0]->text().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, CustomerDetailCenterWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

} // namespace
