// The stock warning query offscreen against a real server holding the
// demonstration business, on both engines: a lower limit above the stock
// warns, its shortfall becomes a draft purchase bill in the warehouse,
// and a row whose limit lies below its stock stays out of the draft.
#include "bills/BillFixture.h"

#include "controls/edits/Buttons.h"
#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/StockWarnings.h"
#include "modules/inventory/TfrmQrystocksWarn.h"

#include <QtCore/QScopeGuard>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

class StockWarnWindow : public BillTest {};

TEST_P(StockWarnWindow, ALowerLimitAboveTheStockMakesAPurchaseDraftOfTheShortfall)
{
    // Two goods held in a store (the query read to its end: no snapshot stays open).
    QList<QVariantList> stocked;
    db::SqlQuery held(*demo->db,
                      QStringLiteral("SELECT scid, ccid, qty FROM sckgoods WHERE qty > 0 AND ccid NOT LIKE '99999%' ORDER BY scid"));
    held.exec();
    while (held.next())
        stocked.append({held.value(0), held.value(1), held.value(2)});
    ASSERT_GE(stocked.size(), 2);
    const QString goods = stocked[0][0].toString(), store = stocked[0][1].toString();
    const qint64 stock = stocked[0][2].toLongLong();
    QString other;
    for (const QVariantList& r : stocked)
        if (r[1].toString() == store && r[0].toString() != goods && r[2].toLongLong() > 100000000)
            other = r[0].toString();
    ASSERT_FALSE(other.isEmpty()) << "a second goods of more than 1 in the store";
    // The first goods lacks 7 to its lower limit; the other's limit, over
    // its upper one, lies below its stock.
    sql(QStringLiteral("DELETE FROM Xb_spwar"));
    sql(QStringLiteral("INSERT INTO Xb_spwar (scid, ccid, w_up, w_down) VALUES ('%1', '%2', 0, %3)")
            .arg(goods, store)
            .arg(stock + 700000000));
    sql(QStringLiteral("INSERT INTO Xb_spwar (scid, ccid, w_up, w_down) VALUES ('%1', '%2', 1, 100000000)").arg(other, store));
    const auto cleanUp = qScopeGuard([this] { sql(QStringLiteral("DELETE FROM Xb_spwar")); });

    inventory::TfrmQrystocksWarn window(dm(), 0);
    window.Conditions.set(btKtype, store);
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    window.EndSetup();
    const auto& m = window.GrdMain->Model();
    ASSERT_EQ(m.DataRowCount(), 2) << "both goods are beyond a limit";
    EXPECT_TRUE(window.tbtnToDraft->isEnabled());

    const int draftsBefore = sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 1 AND billstyle = 34")).toInt();
    ASSERT_TRUE(window.btnToDraftClick(0)) << messages.all().toStdString();
    const int draft = sqlValue(QStringLiteral("SELECT MAX(dcode) FROM sd_lead WHERE Draft = 1 AND billstyle = 34")).toInt();
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 1 AND billstyle = 34")).toInt(), draftsBefore + 1);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT ccid FROM sd_lead WHERE dcode = :p1"), {draft}).toString(), store);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT COUNT(*) FROM cddraft WHERE dcode = :p1 AND scid <> ''"), {draft}).toInt(), 1);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT scid FROM cddraft WHERE dcode = :p1 AND scid <> ''"), {draft}).toString(), goods);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT qty FROM cddraft WHERE dcode = :p1 AND scid <> ''"), {draft}).toLongLong(), 700000000);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT tax FROM cddraft WHERE dcode = :p1 AND scid <> ''"), {draft}).toLongLong(), 1700000000);

    // Every draft quantity 0 or below: refused.
    for (int r = 1; r < m.RowCount(); ++r)
        window.GrdMain->SetCell(333, r, QStringLiteral("0"));
    messages.shown.clear();
    EXPECT_FALSE(window.btnToDraftClick(0));
    EXPECT_TRUE(messages.contains(u"生成草稿数小于或等于0，不能生成草稿！")) << messages.all().toStdString();
}

TEST(StockWarnDrafts, TakeTheRowsAboveZeroInAnEmptyWarehouseForAll)
{
    bills::TBillTitleData title;
    bills::TBillDetailDatas rows;
    inventory::fillWarnDraft({QStringLiteral("2026-03-01"), inventory::warnDraftBillType(1), 3, QStringLiteral("00000"),
                              QStringLiteral("0000000001"), 0},
                             {{QStringLiteral("A"), 2.0004}, {QStringLiteral("B"), -1}, {QString(), 5}, {QStringLiteral("C"), 0.0004}},
                             title, rows);
    EXPECT_EQ(title.billstyle, 150);
    EXPECT_EQ(title.ccid, QString());
    ASSERT_EQ(rows.Count(), 1);
    EXPECT_EQ(rows.Items(0)->scid, QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(rows.Items(0)->Qty, 2.0);
    EXPECT_DOUBLE_EQ(rows.Items(0)->Tax, 17);
    EXPECT_EQ(rows.Items(0)->ccid, QString());
}

INSTANTIATE_TEST_SUITE_P(Engines, StockWarnWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
