// The off-book stock query and the quick partner finder offscreen against
// a real server holding the demonstration business, on both engines: the
// off-book rows are the goods held in the consignment stores; the partner
// finder lists the partner's latest posted bills, newest first, and its
// receivable or payable, and masks the amounts without the cost right.
#include "bills/BillFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/TfrmExtQryGoodsstocks.h"
#include "modules/inventory/TfrmQryBTypeInfo.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QLabel>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

constexpr int kQty = 311, kAmount = 385;

class OffBookAndPartnerWindow : public BillTest {};

TEST_P(OffBookAndPartnerWindow, OffBookStockIsWhatTheConsignmentStoresHold)
{
    const QString goods = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM gtion WHERE child = 0 AND dataid <> '00000'")).toString();
    const QString partner = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM ction WHERE child = 0 AND dataid <> '00000'")).toString();
    const double before = sqlValue(QStringLiteral("SELECT COALESCE(SUM(qty), 0) FROM sckgoods WHERE scid = :p1 AND ccid LIKE '99999000%'"),
                                   {goods})
                              .toDouble()
        / 1e8;
    // 2 shipped and 3 consigned out, behind the server's back; a real warehouse's stock is not off-book.
    sql(QStringLiteral("INSERT INTO sckgoods (scid, ccid, dcid, qty, price, total) VALUES ('%1', '9999900001', '%2', 200000000, 0, 0)")
            .arg(goods, partner));
    sql(QStringLiteral("INSERT INTO sckgoods (scid, ccid, dcid, qty, price, total) VALUES ('%1', '9999900002', '%2', 300000000, 0, 0)")
            .arg(goods, partner));
    const auto cleanUp = qScopeGuard([&] {
        sql(QStringLiteral("DELETE FROM sckgoods WHERE scid = '%1' AND dcid = '%2' AND ccid IN ('9999900001', '9999900002') AND qty IN "
                           "(200000000, 300000000)")
                .arg(goods, partner));
    });

    inventory::TfrmExtQryGoodsstocks window(dm());
    for (int kind : {btPtype, btEtype, btDtype, btKtype})
        window.Conditions.set(kind, QStringLiteral("00000"));
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    const QString code = sqlValue(QStringLiteral("SELECT ACode FROM gtion WHERE dataid = :p1"), {goods}).toString();
    bool seen = false;
    for (int r = 1; r <= m.DataRowCount(); ++r)
        if (m.GetDataCell(m.KindOfCaption(u"商品编号"), r).trimmed() == code) {
            seen = true;
            EXPECT_NEAR(m.GetDataCell(kQty, r).toDouble(), before + 5, 1e-6);
        }
    EXPECT_TRUE(seen) << "the goods' row";
    // The quantity is the last visible column.
    EXPECT_EQ(m.VisibleKind(m.ColCount() - 1), kQty);

    // The goods narrow the query to that goods.
    window.Conditions.set(btPtype, goods);
    ASSERT_GE(window.Query(), 0);
    EXPECT_EQ(m.DataRowCount(), 1);
}

// Regression: the employee and department of the dialog narrowed nothing.
// Shipped 2 by one employee's bill and 3 by another's of a department: the
// employee's off-book stock is 2, the department's 3, all of them 5.
TEST_P(OffBookAndPartnerWindow, TheEmployeeAndDepartmentNarrowToTheMovesOfTheirBills)
{
    const QStringList fresh = untouchedGoods(1);
    ASSERT_EQ(fresh.size(), 1);
    const QString goods = fresh[0];
    const QString partner = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM ction WHERE child = 0 AND dataid <> '00000'")).toString();
    const QString one = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM etion WHERE child = 0 AND dataid <> '00000'")).toString();
    const QString other = sqlValue(QStringLiteral("SELECT MAX(dataid) FROM etion WHERE child = 0 AND dataid <> '00000'")).toString();
    const QString department =
        sqlValue(QStringLiteral("SELECT MIN(dataid) FROM department WHERE child = 0 AND dataid <> '00000'")).toString();
    ASSERT_NE(one, other);
    ASSERT_FALSE(department.isEmpty());
    const struct {
        const QString* employee;
        QString department;
        int qty;
    } moves[] = {{&one, QString(), 2}, {&other, department, 3}};
    int bill = 990401;
    for (const auto& m : moves) {
        sql(QStringLiteral(
                "INSERT INTO kc_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, dcid, Orderid, Qty, "
                "cbTotal, zcid, proctid) VALUES (%1, 1, %1, %1, 23, '2026-03-05', 3, '%2', '9999900001', '%3', 0, %4, 0, '%5', '%6')")
                .arg(bill++)
                .arg(goods, partner)
                .arg(qint64(m.qty) * 100000000)
                .arg(*m.employee, m.department));
    }
    sql(QStringLiteral("INSERT INTO sckgoods (scid, ccid, dcid, qty, price, total) VALUES ('%1', '9999900001', '%2', 500000000, 0, 0)")
            .arg(goods, partner));
    const auto cleanUp = qScopeGuard([&] { forgetGoodsStock({goods}); });

    inventory::TfrmExtQryGoodsstocks window(dm());
    const auto& m = window.GrdMain->Model();
    const struct {
        QString employee, department;
        double qty;
    } cases[] = {{QStringLiteral("00000"), QStringLiteral("00000"), 5},
                 {one, QStringLiteral("00000"), 2},
                 {other, QStringLiteral("00000"), 3},
                 {QStringLiteral("00000"), department, 3},
                 {one, department, 0}};
    for (const auto& c : cases) {
        window.Conditions.set(btPtype, goods);
        window.Conditions.set(btKtype, QStringLiteral("00000"));
        window.Conditions.set(btEtype, c.employee);
        window.Conditions.set(btDtype, c.department);
        ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
        if (c.qty == 0) {
            EXPECT_EQ(m.DataRowCount(), 0) << c.employee.toStdString();
            continue;
        }
        ASSERT_EQ(m.DataRowCount(), 1) << c.employee.toStdString() << " " << c.department.toStdString();
        EXPECT_NEAR(m.GetDataCell(kQty, 1).toDouble(), c.qty, 1e-6) << c.employee.toStdString() << " " << c.department.toStdString();
    }
}

TEST_P(OffBookAndPartnerWindow, ThePartnerFinderListsItsLatestPostedBillsAndItsBalance)
{
    // The partner with the most posted bills.
    const QString partner = sqlValue(QStringLiteral("SELECT dcid FROM sd_lead WHERE Draft = 2 AND dcid <> '' GROUP BY dcid "
                                                    "ORDER BY COUNT(*) DESC, dcid LIMIT 1"))
                                .toString();
    ASSERT_FALSE(partner.isEmpty());
    const int posted = sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 2 AND dcid = :p1"), {partner}).toInt();

    inventory::TfrmQryBTypeInfo window(dm());
    ASSERT_GE(window.ShowPartner(partner), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    const int kDate = m.KindOfCaption(u"日期"), kBill = m.KindOfCaption(u"单内编"), kAmountKind = m.KindOfCaption(u"金额");
    EXPECT_EQ(m.DataRowCount(), std::min(posted, 12));
    // Newest first, each row a posted bill of the partner with its amount.
    for (int r = 1; r <= m.DataRowCount(); ++r) {
        if (r > 1)
            EXPECT_GE(m.GetDataCell(kDate, r - 1), m.GetDataCell(kDate, r));
        const qint64 bill = m.GetDataCell(kBill, r).toLongLong();
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT dcid FROM sd_lead WHERE dcode = :p1 AND Draft = 2"), {bill}).toString(), partner) << bill;
        EXPECT_NEAR(m.GetDataCell(kAmountKind, r).toDouble(),
                    sqlValue(QStringLiteral("SELECT DJJE FROM sd_lead WHERE dcode = :p1"), {bill}).toDouble() / 1e4, 1e-4)
            << bill;
    }
    // The balance beside the caption of its side, as the current totals answer it.
    const bool customer = dm().GetUnitIsClient(partner) == 1;
    EXPECT_EQ(window.IsCustomer(), customer);
    EXPECT_TRUE(window.lbArAp->text().startsWith(dm().GetLibString(customer ? 1529 : 1530)));
    const qint64 side =
        sqlValue(QStringLiteral("SELECT %1 FROM ction WHERE dataid = :p1").arg(customer ? "SKTOTAL" : "FKTOTAL"), {partner}).toLongLong();
    EXPECT_NEAR(window.Conditions.value(btCustom01).toDouble(), side / 1e4, 1e-4);

    {
        test::PriceRights rights(dm(), /*cost*/ false, /*sale*/ true);
        inventory::TfrmQryBTypeInfo masked(dm());
        ASSERT_GE(masked.ShowPartner(partner), 0);
        const auto& mm = masked.GrdMain->Model();
        ASSERT_GE(mm.DataRowCount(), 1);
        EXPECT_EQ(mm.ViewText(1, mm.ViewColumnOfKind(kAmount)), QStringLiteral("****"));
    }
    // A class or an unknown partner is refused with the procedure's text.
    inventory::TfrmQryBTypeInfo none(dm());
    EXPECT_LT(none.ShowPartner(QStringLiteral("0000099999")), 0);
    EXPECT_TRUE(messages.contains(u"不是明细单位")) << messages.all().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, OffBookAndPartnerWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

} // namespace
