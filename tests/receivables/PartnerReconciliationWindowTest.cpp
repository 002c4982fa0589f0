// The partner statement offscreen against a real server holding the
// demonstration business, on both engines: a customer's bills over two
// trade periods with the month rows and the total, the balance run upward
// from the closing receivable, another order without month rows, and the
// reconciliation group stored on the server (with its right only).
#include "receivables/ClerkSession.h"
#include "receivables/ReceivablesFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/receivables/TfrmWLDZ.h"

using namespace ledra;
using ledra::test::ReceivablesTest;
using ledra::test::TestEngine;

namespace {

constexpr int kNumber = 99, kDcode = 97, kAmount1 = 418, kAmount2 = 419, kGroup = 331, kBalance = 421, kQty = 311, kDetail = 171;

class PartnerReconciliationWindow : public ReceivablesTest {
protected:
    // The rows as "number|金额1|金额2|balance|group" (numbers to two places, blank when empty).
    static QStringList rowsOf(const controls::GeneralGridModel& m, const QHash<int, QString>& names)
    {
        QStringList out;
        auto num = [](const QString& t) { return t.trimmed().isEmpty() ? QString() : QString::number(t.toDouble(), 'f', 2); };
        for (int r = 1; r <= m.DataRowCount(); ++r) {
            const int dcode = m.GetDataCell(kDcode, r).toInt();
            out.append((dcode ? names.value(dcode) : m.GetDataCell(kNumber, r)) + u'|' + num(m.GetDataCell(kAmount1, r)) + u'|'
                       + num(m.GetDataCell(kAmount2, r)) + u'|' + num(m.GetDataCell(kBalance, r)) + u'|'
                       + m.GetDataCell(kGroup, r).trimmed());
        }
        return out;
    }
};

TEST_P(PartnerReconciliationWindow, ACustomersStatementWithMonthRowsTotalsAndAStoredGroup)
{
    const QDate first = periodStart();
    ASSERT_TRUE(first.isValid());
    ASSERT_LT(first.month(), 12) << "the fixture's books open before December: a second period follows";
    const QDate second = first.addMonths(1);
    const QString customer = newCustomer(QStringLiteral("对账测试客户"));
    const int saleA = postSale(customer, 100, first.addDays(4));
    const int saleB = postSale(customer, 50, first.addDays(19));
    ASSERT_GT(saleA, 0);
    ASSERT_GT(saleB, 0);
    const int receipt = postReceipt(customer, second.addDays(4), {{saleA, 100}, {saleB, 20}});
    ASSERT_GT(receipt, 0);
    const int saleC = postSale(customer, 30, second.addDays(9));
    ASSERT_GT(saleC, 0);
    const QHash<int, QString> names{{saleA, QStringLiteral("A")},
                                    {saleB, QStringLiteral("B")},
                                    {receipt, QStringLiteral("R")},
                                    {saleC, QStringLiteral("C")}};
    const QString p1 = QString::number(sqlValue(QStringLiteral("SELECT Period FROM sd_lead WHERE dcode = :p1"), {saleA}).toInt());
    const QString p2 = QString::number(sqlValue(QStringLiteral("SELECT Period FROM sd_lead WHERE dcode = :p1"), {saleC}).toInt());

    receivables::TfrmWLDZ w(dm(), u'C', customer);
    w.Conditions.set(btDateBegin, day(first));
    w.Conditions.set(btDateEnd, day(second.addMonths(1).addDays(-1)));
    ASSERT_EQ(w.RunStatement(), 4) << messages.all().toStdString();
    const auto& m = w.GrdMain->Model();
    EXPECT_EQ(rowsOf(m, names),
              (QStringList{QStringLiteral("A|100.00|0.00|100.00|0"), QStringLiteral("B|50.00|0.00|150.00|0"),
                           p1 + QStringLiteral("月|150.00|0.00|150.00|"), QStringLiteral("R|0.00|120.00|30.00|0"),
                           QStringLiteral("C|30.00|0.00|60.00|0"), p2 + QStringLiteral("月|30.00|120.00|60.00|"),
                           QStringLiteral("合计|180.00|120.00|60.00|")}));
    EXPECT_TRUE(w.lblOpening->text().endsWith(u"0")) << w.lblOpening->text().toStdString();
    // Regression: a sale's one unit read -1 (stock's sign) and the summary
    // stood under "单据类型"; the sale counts 1 and the column names the type.
    for (int r = 1; r <= m.DataRowCount(); ++r) {
        const int dcode = m.GetDataCell(kDcode, r).toInt();
        if (dcode == 0)
            continue;
        const QString type = sqlValue(QStringLiteral("SELECT b.Name FROM sd_lead h JOIN Xb_billstyle b ON b.billstyle = h.billstyle "
                                                     "WHERE h.dcode = :p1"),
                                      {dcode})
                                 .toString()
                                 .trimmed();
        EXPECT_EQ(m.GetDataCell(kDetail, r).trimmed(), type) << names.value(dcode).toStdString();
        if (dcode == saleA)
            EXPECT_DOUBLE_EQ(m.GetDataCell(kQty, r).toDouble(), 1);
    }
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT b.Name FROM sd_lead h JOIN Xb_billstyle b ON b.billstyle = h.billstyle WHERE h.dcode = :p1"),
                       {saleA})
                  .toString()
                  .trimmed(),
              QStringLiteral("销售单"));

    // By bill number: no month rows, the total only.
    w.SetSortMode(3);
    ASSERT_EQ(m.DataRowCount(), 5);
    EXPECT_EQ(m.GetDataCell(kNumber, 5), QStringLiteral("合计"));

    // The receipt's row into group 7: stored on the server, shown after the new run, kept for the next statement.
    w.SetSortMode(1);
    int receiptRow = 0;
    for (int r = 1; r <= m.DataRowCount(); ++r)
        if (m.GetDataCell(kDcode, r).toInt() == receipt)
            receiptRow = r;
    ASSERT_GT(receiptRow, 0);
    w.GrdMain->Model().SetCurrentRow(receiptRow);
    ASSERT_EQ(m.DataRowOf(m.GetCurrentRow()), receiptRow);
    ASSERT_TRUE(w.SetGroup(7, false)) << messages.all().toStdString();
    EXPECT_EQ(m.GetDataCell(kGroup, receiptRow).trimmed(), QStringLiteral("7"));
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT ZU FROM Wldz_zu WHERE Side = 'R' AND dcode = :p1"), {receipt}).toInt(), 7);
    receivables::TfrmWLDZ again(dm(), u'C', customer);
    again.Conditions.set(btDateBegin, day(second));
    again.Conditions.set(btDateEnd, day(second.addMonths(1).addDays(-1)));
    ASSERT_EQ(again.RunStatement(), 2);
    EXPECT_EQ(again.GrdMain->Model().GetDataCell(kGroup, 1).trimmed(), QStringLiteral("7"));

    // Another operator: refused without the receivables' right, which changes nothing; stored with it.
    const QList<std::pair<QString, QVariant>> inputs = {{QStringLiteral("@ldj_jlid"), saleC},
                                                        {QStringLiteral("@lZU_id"), 9},
                                                        {QStringLiteral("@cTableTag"), QStringLiteral("wl_R")}};
    auto clerk = test::clerkSession(*demo->client->server, GetParam());
    ASSERT_TRUE(clerk);
    EXPECT_FALSE(test::runProcedure(*clerk, QStringLiteral("Suc_ysyf_savewldzzuid"), inputs).first.isEmpty());
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM Wldz_zu WHERE dcode = :p1"), {saleC}).toInt(), 0);
    clerk = test::clerkSession(*demo->client->server, GetParam(), {3253});
    ASSERT_TRUE(clerk);
    const auto granted = test::runProcedure(*clerk, QStringLiteral("Suc_savewldzzuid"), inputs);
    EXPECT_TRUE(granted.first.isEmpty()) << granted.first.toStdString();
    EXPECT_EQ(granted.second, 0);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT ZU FROM Wldz_zu WHERE dcode = :p1"), {saleC}).toInt(), 9);
    // A group out of range, a bill not on that side: refused.
    EXPECT_EQ(test::runProcedure(*clerk, QStringLiteral("Suc_savewldzzuid"), {inputs[0], {QStringLiteral("@lZU_id"), 0}, inputs[2]}).second,
              -2);
    EXPECT_EQ(dm().ExecProc(QStringLiteral("Suc_savewldzzuid;1"),
                            {QStringLiteral("@ldj_jlid"), QStringLiteral("@lZU_id"), QStringLiteral("@cTableTag")},
                            {saleC, 9, QStringLiteral("wl_P")}),
              -1);
}

// A sale of two goods rows is listed by its rows, each with its unit,
// quantity, price and goods, its amount its share of the bill's move (the
// rows add up to the bill); a group set for this row only stays with the
// row, one set for the bill reaches every row of it.
TEST_P(PartnerReconciliationWindow, ABillIsListedByItsGoodsRowsAndGroupedByRowOrByBill)
{
    const QDate first = periodStart();
    ASSERT_TRUE(first.isValid());
    const QString customer = newCustomer(QStringLiteral("对账明细客户"));
    const int sale = postSaleOfRows(customer, {30, 70}, first.addDays(2));
    ASSERT_GT(sale, 0) << messages.all().toStdString();
    const int receipt = postReceipt(customer, first.addDays(3), {{sale, 40}});
    ASSERT_GT(receipt, 0) << messages.all().toStdString();
    const QString unit =
        sqlValue(QStringLiteral("SELECT g.unit_mc1 FROM dly d JOIN gtion g ON g.dataid = d.scid WHERE d.dcode = :p1 AND d.scid <> ''"),
                 {sale})
            .toString();

    receivables::TfrmWLDZ w(dm(), u'C', customer);
    w.Conditions.set(btDateBegin, day(first));
    w.Conditions.set(btDateEnd, day(first.addDays(27)));
    ASSERT_EQ(w.RunStatement(), 3) << messages.all().toStdString();
    const auto& m = w.GrdMain->Model();
    constexpr int kUnit = 6, kQty = 311, kPrice = 361, kDetail = 171;
    auto num = [&](int kind, int r) { return QString::number(m.GetDataCell(kind, r).toDouble(), 'f', 2); };
    QStringList rows;
    for (int r = 1; r <= 3; ++r)
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                    .arg(m.GetDataCell(kDcode, r).toInt() == sale ? u"S"_qs : u"R"_qs, m.GetDataCell(kUnit, r).trimmed(), num(kQty, r),
                         num(kPrice, r), m.GetDataCell(kDetail, r).trimmed(), num(kAmount1, r), num(kBalance, r));
    EXPECT_EQ(rows,
              (QStringList{u"S|"_qs + unit + u"|1.00|30.00|销售单|30.00|30.00"_qs, u"S|"_qs + unit + u"|1.00|70.00|销售单|70.00|100.00"_qs,
                           u"R||0.00|0.00|收款单|0.00|60.00"_qs}));
    EXPECT_EQ(m.GetDataCell(kNumber, 4),
              QStringLiteral("%1月").arg(sqlValue(u"SELECT Period FROM sd_lead WHERE dcode = :p1"_qs, {sale}).toInt()));
    EXPECT_EQ(num(kAmount1, 5), u"100.00"_qs) << "the total row: the bill's move";

    auto groups = [&] {
        QStringList out;
        for (int r = 1; r <= 3; ++r)
            out << m.GetDataCell(kGroup, r).trimmed();
        return out;
    };
    w.GrdMain->Model().SetCurrentRow(2);
    ASSERT_TRUE(w.SetGroup(5, true)) << messages.all().toStdString();
    EXPECT_EQ(groups(), (QStringList{u"0"_qs, u"5"_qs, u"0"_qs})) << "this row only";
    w.GrdMain->Model().SetCurrentRow(1);
    ASSERT_TRUE(w.SetGroup(8, false)) << messages.all().toStdString();
    EXPECT_EQ(groups(), (QStringList{u"8"_qs, u"8"_qs, u"0"_qs})) << "every row of the bill";
    EXPECT_EQ(sqlValue(u"SELECT COUNT(*) FROM Wldz_zu_mx WHERE Side = 'R' AND ZU = 8"_qs).toInt(), 2);
}

// A supplier of the demonstration business: 金额1 is what raised the
// payable, 金额2 what lowered it, and the balance runs to the payable at
// the end date from the one before the first row.
TEST_P(PartnerReconciliationWindow, ASuppliersStatementRunsItsPayable)
{
    const QString supplier = sqlValue(QStringLiteral("SELECT dcid FROM wl_mx WHERE Side = 'P' AND Kind <> 'O' GROUP BY dcid "
                                                     "ORDER BY COUNT(*) DESC, dcid LIMIT 1"))
                                 .toString();
    if (supplier.isEmpty())
        GTEST_SKIP() << "the demonstration business has no supplier bills";
    const QString from = day(periodStart()), to = day(dm().login().LoginDate);
    receivables::TfrmWLDZ w(dm(), u'S', supplier);
    w.Conditions.set(btDateBegin, from);
    w.Conditions.set(btDateEnd, to);
    ASSERT_GT(w.RunStatement(), 0) << messages.all().toStdString();
    const auto& m = w.GrdMain->Model();
    const int total = m.DataRowCount();
    ASSERT_EQ(m.GetDataCell(kNumber, total), QStringLiteral("合计"));
    double qty = 0, payable = 0;
    dm().GetCurTotal(QStringLiteral("ction"), dm().AccountIdByNo(10), QString(), supplier, QString(), QString(), to, qty, payable);
    EXPECT_NEAR(m.GetDataCell(kBalance, total).toDouble(), -payable, 1e-6);
    const double raised = sqlValue(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM wl_mx WHERE Side = 'P' AND dcid = :p1 AND "
                                                  "Kind <> 'O' AND Date >= :p2 AND Date <= :p3"),
                                   {supplier, from, to})
                              .toDouble()
        / 10000;
    EXPECT_NEAR(m.GetDataCell(kAmount1, total).toDouble() - m.GetDataCell(kAmount2, total).toDouble(), raised, 1e-6);
    EXPECT_NEAR(m.GetRunningEnd(kBalance), -payable - raised, 1e-6) << "the payable before the first row";
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Engines, PartnerReconciliationWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);
