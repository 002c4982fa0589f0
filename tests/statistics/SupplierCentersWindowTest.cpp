// The supplier data center and detail center offscreen against a real
// server, on both engines: a supplier's payable changes, payments and goods
// bought equal the partner ledger's and the purchases'; the upper grid's
// amounts to settle equal the settlement by bill's; the panels rank the
// suppliers by purchases and list their payments.
#include "statistics/StatisticsFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/statistics/TfrmClientDataC.h"
#include "modules/statistics/TfrmClientDataCdetail.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>

using namespace ledra;
using ledra::test::TestEngine;

namespace {

constexpr int kId = 78, kAmount = 385, kAmount1 = 418, kQty = 311;

class SupplierCentersWindow : public test::StatisticsTest {
protected:
    // A purchase of 2 at 8 (9 with tax) and a payment of 10, with their payable rows.
    void postBusiness(const QString& supplier, const QString& day)
    {
        const qint64 purchase = postPurchase(day, supplier, QStringLiteral("000000000100001"), 2, 8, 8, 9);
        // Ledger amounts are whole numbers in ten-thousandths: 2 at 9 with tax is 18, stored as
        // 180000. The payment of 10 lowers the payable and so goes in as -100000.
        sql(QStringLiteral("INSERT INTO wl_mx (dcode, billstyle, Date, Period, dcid, Side, Kind, Amount) VALUES (%1, 34, '%2', 1, '%3', "
                           "'P', 'B', 180000)")
                .arg(purchase)
                .arg(day, supplier));
        const qint64 payment = post({66, day, supplier, QString(), QString(), 10});
        sql(QStringLiteral("INSERT INTO wl_mx (dcode, billstyle, Date, Period, dcid, Side, Kind, Amount) VALUES (%1, 66, '%2', 1, '%3', "
                           "'P', 'B', -100000)")
                .arg(payment)
                .arg(day, supplier));
    }
    // Rows count from 1, and a cell whose text is not a number adds 0, so an empty grid sums to 0.
    static double columnSum(const controls::GeneralGridModel& m, int kind)
    {
        double sum = 0;
        for (int r = 1; r <= m.DataRowCount(); ++r)
            sum += m.GetDataCell(kind, r).toDouble();
        return sum;
    }
};

TEST_P(SupplierCentersWindow, ASuppliersPayableChangesPaymentsAndGoods)
{
    const QString supplier = QStringLiteral("0000000002"), day = QStringLiteral("2051-04-04");
    postBusiness(supplier, day);
    // The last argument, false, selects the suppliers' side; the title checked next confirms it.
    statistics::TfrmClientDataCdetail window(dm(), supplier, false);
    EXPECT_EQ(window.GetTitle(), QStringLiteral("供应商明细数据中心"));
    EXPECT_EQ(window.edtBtype->text(), sqlValue(QStringLiteral("SELECT wh_mc FROM ction WHERE dataid = :p1"), {supplier}).toString());
    EXPECT_FALSE(window.leftPanel->pmuLoad->actions().isEmpty());
    statistics::TfrmClientDataCViewDetail& panel = *window.leftPanel;
    // The range has to be set before ChooseMode(), whose rows are checked straight after the call.
    // The year 2051 keeps the demonstration business out of the counts.
    panel.Conditions.set(btDateBegin, QStringLiteral("2051-01-01"));
    panel.Conditions.set(btDateEnd, QStringLiteral("2051-12-31"));
    const auto& m = panel.MainGrid->Model();
    panel.ChooseMode(1);
    ASSERT_EQ(m.DataRowCount(), 2) << messages.all().toStdString();
    // The sum is checked twice: against the ledger itself, scaled back by 10000, and against the
    // worked figure below. The first would still pass if the posting helper wrote wrong amounts,
    // the second would not.
    EXPECT_NEAR(columnSum(m, kAmount),
                sqlValue(QStringLiteral("SELECT SUM(Amount) FROM wl_mx WHERE Side = 'P' AND dcid = :p1 AND Date = :p2"), {supplier, day})
                        .toLongLong()
                    / 10000.0,
                1e-6);
    EXPECT_NEAR(columnSum(m, kAmount), 8, 1e-6) << "18 bought less 10 paid";
    panel.ChooseMode(2);
    // Only the payment remains, shown as a positive 10 although its ledger row is negative.
    ASSERT_EQ(m.DataRowCount(), 1);
    EXPECT_NEAR(m.GetDataCell(kAmount, 1).toDouble(), 10, 1e-6);
    panel.ChooseMode(5);
    ASSERT_EQ(m.DataRowCount(), 1);
    EXPECT_NEAR(m.GetDataCell(kQty, 1).toDouble(), 2, 1e-6);
    // Goods bought are valued without tax, 2 * 8 = 16, while the payable change for the same
    // purchase was 18 with tax.
    EXPECT_NEAR(m.GetDataCell(kAmount, 1).toDouble(), 16, 1e-6);
}

TEST_P(SupplierCentersWindow, TheSuppliersOpenAmountsRankingsAndPayments)
{
    const QString supplier = QStringLiteral("0000000002"), day = QStringLiteral("2051-05-05");
    postBusiness(supplier, day);
    statistics::TfrmClientDataC window(dm(), false);
    EXPECT_EQ(window.GetTitle(), QStringLiteral("供应商数据中心"));
    window.Conditions.set(btDateBegin, QStringLiteral("2051-01-01"));
    window.Conditions.set(btDateEnd, QStringLiteral("2051-12-31"));
    window.LoadSummary();
    const auto& top = window.MainGrid->Model();
    // Rows start at 1, so 0 can stand for a supplier that was not found.
    int row = 0;
    for (int r = 1; r <= top.DataRowCount(); ++r)
        if (top.GetDataCell(kId, r).trimmed() == supplier)
            row = r;
    ASSERT_GT(row, 0);
    // The expected amount is computed by the settlement procedure and not written as a number,
    // since it depends on how that procedure matches the payment to the purchase. Both sides need
    // the same range, and false asks for suppliers instead of customers.
    const double open = openOfBills(supplier, QStringLiteral("2051-01-01"), QStringLiteral("2051-12-31"), false);
    EXPECT_NEAR(top.GetDataCell(kAmount1, row).toDouble(), open, 1e-6);
    statistics::TfrmClientDataCView& panel = *window.leftPanel;
    EXPECT_EQ(panel.pmuSelect->actions().size(), 4);
    // The panel gets its range through its own Conditions, after the window's summary has been
    // loaded.
    panel.Conditions.set(btDateBegin, QStringLiteral("2051-01-01"));
    panel.Conditions.set(btDateEnd, QStringLiteral("2051-12-31"));
    // The number of ranked suppliers also appears in the menu: the third entry, index 2, must now
    // name the first 1 supplier.
    panel.SetNumberNo(1);
    EXPECT_EQ(panel.pmuSelect->actions().at(2)->text(), QStringLiteral("采购金额在前1名的供应商"));
    const auto& m = panel.MainGrid->Model();
    panel.ChooseMode(3);
    // With the ranking cut to one row, the supplier must come first by purchases, again valued
    // without tax at 2 * 8 = 16.
    ASSERT_EQ(m.DataRowCount(), 1);
    EXPECT_EQ(m.GetDataCell(kId, 1).trimmed(), supplier);
    EXPECT_NEAR(m.GetDataCell(kAmount, 1).toDouble(), 16, 1e-6);
    panel.ChooseMode(2);
    // Mode 2 lists the payment alone, so the purchase must not add a second row.
    ASSERT_EQ(m.DataRowCount(), 1);
    EXPECT_NEAR(m.GetDataCell(kAmount, 1).toDouble(), 10, 1e-6);
    // The suppliers' edit button fills an empty range with 1.
    window.edtRows->clear();
    // The box has just been cleared, so the 1 read back can only come from this call.
    window.ApplyRows();
    EXPECT_EQ(window.edtRows->text(), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(Engines, SupplierCentersWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

} // namespace
