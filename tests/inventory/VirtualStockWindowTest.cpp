// The virtual stock table offscreen against a real server holding the
// demonstration business, on both engines: a goods row shows its book
// stock, what stored open orders still bring in and take out, and the
// virtual stock they make; completed and stopped orders count nothing;
// a class row is the sum of its goods.
#include "bills/BillFixture.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/TfrmGoodsStocks_xl.h"

#include <QtCore/QScopeGuard>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

constexpr int kId = 78, kQty = 311, kIn = 331, kOut = 332, kVirtual = 333;

class VirtualStockWindow : public BillTest {};

TEST_P(VirtualStockWindow, ShowsStockPlusOpenPurchaseOrdersLessOpenSalesOrders)
{
    const QString goods = sqlValue(QStringLiteral("SELECT MIN(scid) FROM sckgoods WHERE qty > 0 AND ccid NOT LIKE '99999%'")).toString();
    ASSERT_FALSE(goods.isEmpty());
    const QString store = sqlValue(QStringLiteral("SELECT MIN(ccid) FROM sckgoods WHERE scid = :p1 AND qty > 0"), {goods}).toString();
    const QString parent = sqlValue(QStringLiteral("SELECT Pid FROM gtion WHERE dataid = :p1"), {goods}).toString();
    // Stored orders behind the server's back: {type, ORDEROVER, USEROVER, qty, executed}.
    struct Order {
        int type, over, stopped;
        qint64 qty, executed;
    };
    const Order orders[] = {{150, 0, 0, 5, 0}, {151, 0, 0, 3, 2}, {150, 1, 0, 7, 0}, {151, 0, 1, 9, 0}};
    QList<qint64> made;
    for (const Order& o : orders) {
        sql(QStringLiteral("INSERT INTO sd_leadorder (Date, Number, billstyle, Draft, ccid, ORDEROVER, USEROVER) VALUES ('2026-01-05', "
                           "'QK-TEST', %1, 2, '%2', %3, %4)")
                .arg(o.type)
                .arg(store)
                .arg(o.over)
                .arg(o.stopped));
        const qint64 id = sqlValue(QStringLiteral("SELECT MAX(dcode) FROM sd_leadorder")).toLongLong();
        made.append(id);
        sql(QStringLiteral("INSERT INTO cddraftorder (dcode, billstyle, scid, ccid, qty, toqty) VALUES (%1, %2, '%3', '%4', %5, %6)")
                .arg(id)
                .arg(o.type)
                .arg(goods, store)
                .arg(o.qty * 100000000)
                .arg(o.executed * 100000000));
    }
    const auto cleanUp = qScopeGuard([&] {
        for (qint64 id : made) {
            sql(QStringLiteral("DELETE FROM cddraftorder WHERE dcode = %1").arg(id));
            sql(QStringLiteral("DELETE FROM sd_leadorder WHERE dcode = %1").arg(id));
        }
    });

    inventory::TfrmGoodsStocks_xl window(dm());
    window.Conditions.set(btPtype, parent);
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    double qty = 0, total = 0;
    dm().GetCurTotal(QStringLiteral("gtion"), QString(), goods, QString(), QString(), QString(), QString(), qty, total);
    bool seen = false;
    double stockSum = 0, virtualSum = 0;
    for (int r = 1; r <= m.DataRowCount(); ++r) {
        stockSum += m.GetDataCell(kQty, r).toDouble();
        virtualSum += m.GetDataCell(kVirtual, r).toDouble();
        if (m.GetDataCell(kId, r).trimmed() != goods)
            continue;
        seen = true;
        EXPECT_NEAR(m.GetDataCell(kQty, r).toDouble(), qty, 1e-6);
        EXPECT_NEAR(m.GetDataCell(kIn, r).toDouble(), 5, 1e-6);
        EXPECT_NEAR(m.GetDataCell(kOut, r).toDouble(), 1, 1e-6);
        EXPECT_NEAR(m.GetDataCell(kVirtual, r).toDouble(), qty + 5 - 1, 1e-6);
    }
    ASSERT_TRUE(seen);
    EXPECT_TRUE(window.tbtReturn->isEnabled());
    // One level up: the class row holds the sums of its goods.
    window.WalkUp();
    for (int r = 1; r <= m.DataRowCount(); ++r)
        if (m.GetDataCell(kId, r).trimmed() == parent) {
            EXPECT_NEAR(m.GetDataCell(kQty, r).toDouble(), stockSum, 1e-6);
            EXPECT_NEAR(m.GetDataCell(kVirtual, r).toDouble(), virtualSum, 1e-6);
        }
}

INSTANTIATE_TEST_SUITE_P(Engines, VirtualStockWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
