// The collection statistics offscreen against a real server, on both
// engines: by customer the money collected equals the receipts and the
// parts paid on the bills in the partners' ledger; by employee the zero
// filter leaves out the employees that collected nothing, and a leaf
// employee lists its collections per customer.
#include "statistics/StatisticsFixture.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/bills/TfrmBillConfig.h"
#include "modules/statistics/TfrmSaleBackTotalQuery.h"

#include <QtCore/QScopeGuard>

#include <QtWidgets/QCheckBox>

using namespace ledra;
using ledra::test::TestEngine;

namespace {

// Each test posts a few bills on a day of its own, reads from the ledger what they collected, then
// opens the statistics windows for that day and compares their grids with it. The bills, employees
// and messages come from the shared fixture, while collected() supplies the expected sums without
// going through a window. The ids and amounts are read from the grid models by the two column
// kinds declared here, with data rows counted from 1. Bills have to be posted before a window is
// queried, and a window's dates set before its query.
constexpr int kId = 78, kAmount = 385;

class CollectionStatWindow : public test::StatisticsTest {
protected:
    // The collections of each customer in the partners' ledger.
    std::map<QString, double> collected(const QString& begin, const QString& end)
    {
        // A customer without a collection in the range gets no entry at all, so callers either use
        // at(), which throws for it, or treat a missing key as 0.
        std::map<QString, double> out;
        // Money received is negative in the ledger, hence the minus sign, and a refund lowers the
        // result. Amounts are whole ten-thousandths: a stored sum of -2000000 comes back as 200.
        // Both dates are included.
        db::SqlQuery q(*demo->db,
                       QStringLiteral("SELECT dcid, -SUM(Amount) FROM wl_mx WHERE Side = 'R' AND Date BETWEEN :p1 AND :p2 AND "
                                      "(Kind = 'G' OR (Kind = 'B' AND billstyle = 4)) GROUP BY dcid"));
        q.bind(QStringLiteral("p1"), begin).bind(QStringLiteral("p2"), end).exec();
        while (q.next())
            out[q.text(0)] = q.value(1).toLongLong() / 10000.0;
        return out;
    }
};

TEST_P(CollectionStatWindow, CustomersEmployeesAndTheListOfOneEmployee)
{
    const QString date = QStringLiteral("2034-07-07");
    const QString clerk = employee(QStringLiteral("0000000930"), QStringLiteral("回款职员"));
    // The last figure is the part paid on the bill: 120 here plus the receipt of 80 makes 200 for
    // the first customer, and 45.5 less the 5 refunded makes 40.5 for the second.
    post({11, date, QStringLiteral("0000000001"), clerk, QString(), 500, 300, 120});
    post({4, date, QStringLiteral("0000000001"), clerk, QString(), 80});
    post({4, date, QStringLiteral("0000000002"), clerk, QString(), 45.5});
    post({45, date, QStringLiteral("0000000002"), clerk, QString(), 20, 10, 5}); // 5 refunded
    const auto sums = collected(date, date);
    ASSERT_NEAR(sums.at(QStringLiteral("0000000001")), 200, 1e-6);
    ASSERT_NEAR(sums.at(QStringLiteral("0000000002")), 40.5, 1e-6);
    statistics::TfrmSaleBackTotalQuery byCustomer(dm(), u'B');
    byCustomer.Conditions.set(btDateBegin, date);
    byCustomer.Conditions.set(btDateEnd, date);
    ASSERT_GE(byCustomer.Query(), 0) << messages.all().toStdString();
    EXPECT_FALSE(byCustomer.btnView->isVisible());
    const auto& m = byCustomer.GrdMain->Model();
    for (int r = 1; r <= m.DataRowCount(); ++r) {
        // A customer missing from the ledger's sums must show 0, so every row of the grid is
        // checked and not just the two customers with bills.
        const auto it = sums.find(m.GetDataCell(kId, r).trimmed());
        EXPECT_NEAR(m.GetDataCell(kAmount, r).toDouble(), it == sums.end() ? 0 : it->second, 1e-6) << r;
    }
    statistics::TfrmSaleBackTotalQuery byEmployee(dm(), u'E');
    byEmployee.Conditions.set(btDateBegin, date);
    byEmployee.Conditions.set(btDateEnd, date);
    ASSERT_GE(byEmployee.Query(), 0) << messages.all().toStdString();
    const auto& e = byEmployee.GrdMain->Model();
    // More than one row before the filter proves that the filter has something to leave out.
    EXPECT_GT(e.DataRowCount(), 1);
    // No second query follows: ticking the box must itself bring the model, which e still refers
    // to, down to the matching rows.
    byEmployee.chkFilterZero->setChecked(true);
    ASSERT_EQ(e.DataRowCount(), 1) << "only the employee who collected";
    EXPECT_EQ(e.GetDataCell(kId, 1).trimmed(), clerk);
    // Both customers together: 200 + 40.5.
    EXPECT_NEAR(e.GetDataCell(kAmount, 1).toDouble(), 240.5, 1e-6);
    byEmployee.GrdMain->SetCurrentRow(1);
    statistics::TfrmListEHKByCustom* list = byEmployee.OpenEmployeeCustomers();
    ASSERT_NE(list, nullptr);
    // The list belongs to the test. The guard deletes it even when a later assertion returns
    // early, and before byEmployee, which was declared earlier, goes away.
    const auto closeList = qScopeGuard([&] { delete list; });
    const auto& l = list->GrdMain->Model();
    ASSERT_EQ(l.DataRowCount(), 2);
    EXPECT_NEAR(l.GetDataCell(kAmount, 1).toDouble(), 200, 1e-6);
    EXPECT_NEAR(l.GetDataCell(kAmount, 2).toDouble(), 40.5, 1e-6);
}

TEST_P(CollectionStatWindow, OneCustomersPaymentsPerEmployeeAddUpToWhatItPaid)
{
    const QString date = QStringLiteral("2034-07-08"), customer = QStringLiteral("0000000001");
    const QString first = employee(QStringLiteral("0000000931"), QStringLiteral("收款甲"));
    const QString second = employee(QStringLiteral("0000000932"), QStringLiteral("收款乙"));
    post({11, date, customer, first, QString(), 300, 100, 90});
    post({4, date, customer, first, QString(), 10});
    post({4, date, customer, second, QString(), 33.25});
    // The customer's total is 90 + 10 by the first employee, 33.25 by the second and 7 by nobody,
    // 140.25 in all; the 1000 of the other customer must not show up.
    post({4, date, customer, QString(), QString(), 7});                     // taken without an employee
    post({4, date, QStringLiteral("0000000002"), second, QString(), 1000}); // another customer's
    const double paid = collected(date, date).at(customer);
    ASSERT_NEAR(paid, 140.25, 1e-6);
    statistics::TfrmListCHKByEmployee* list = statistics::ShowCustomerCollectionsByEmployee(dm(), customer, date, date);
    ASSERT_NE(list, nullptr);
    const auto closeList = qScopeGuard([&] { delete list; });
    EXPECT_EQ(list->GetTitle(), QStringLiteral("按职员查看"));
    const auto& l = list->GrdMain->Model();
    // employee id, amount
    const std::pair<QString, double> expected[] = {{first, 100}, {second, 33.25}, {QStringLiteral("x"), 7}};
    // The loop indexes expected by row, so a different row count has to stop the test here. Money
    // taken without an employee has a row of its own, last and under the id "x".
    ASSERT_EQ(l.DataRowCount(), 3) << messages.all().toStdString();
    double sum = 0;
    for (int r = 1; r <= l.DataRowCount(); ++r) {
        EXPECT_EQ(l.GetDataCell(kId, r).trimmed(), expected[r - 1].first) << r;
        EXPECT_NEAR(l.GetDataCell(kAmount, r).toDouble(), expected[r - 1].second, 1e-6) << r;
        sum += l.GetDataCell(kAmount, r).toDouble();
    }
    EXPECT_NEAR(sum, paid, 1e-6);
}

// 单据配置 of the statistics: the receipts unticked, a customer's money
// collected is only what was paid on his sales.
TEST_P(CollectionStatWindow, OnlyTheChosenBillTypesCount)
{
    const QString op = dm().login().LoginOperatorId;
    // Set up before the dialog is confirmed, so the operator's rows in this table are removed even
    // if an assertion fails and cannot affect later tests.
    auto undo = qScopeGuard([&] { sql(QStringLiteral("DELETE FROM czypz WHERE operid = '%1'").arg(op)); });
    const QString date = QStringLiteral("2034-08-08");
    const QString customer = QStringLiteral("0000000001");
    post({11, date, customer, QString(), QString(), 500, 300, 120});
    post({4, date, customer, QString(), QString(), 80});
    // Opens a new window on each call, so the second reading does not depend on anything the first
    // window kept. A customer without a row counts as 0. The query is checked with EXPECT because
    // ASSERT returns no value and would not compile in a lambda that returns a double.
    const auto collectedBy = [&] {
        statistics::TfrmSaleBackTotalQuery window(dm(), u'B');
        window.Conditions.set(btDateBegin, date);
        window.Conditions.set(btDateEnd, date);
        EXPECT_GE(window.Query(), 0) << messages.all().toStdString();
        const auto& m = window.GrdMain->Model();
        for (int r = 1; r <= m.DataRowCount(); ++r)
            if (m.GetDataCell(kId, r).trimmed() == customer)
                return m.GetDataCell(kAmount, r).toDouble();
        return 0.0;
    };
    EXPECT_NEAR(collectedBy(), 200, 1e-6) << "the template: every type";
    bills::TfrmBillConfig dialog(dm(), 1);
    // toggle() flips a row, so this unticks the receipts only because all types start out ticked,
    // which the 200 just read confirms.
    for (int r = 0; r < dialog.choice().rows.size(); ++r)
        if (dialog.choice().rows.at(r).billstyle == 4)
            dialog.toggle(r);
    dialog.confirm();
    ASSERT_TRUE(dialog.changed());
    // Only the 120 paid on the sale remains of the 200; the receipt of 80 drops out.
    EXPECT_NEAR(collectedBy(), 120, 1e-6) << "without the receipts";
}

INSTANTIATE_TEST_SUITE_P(Engines, CollectionStatWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
