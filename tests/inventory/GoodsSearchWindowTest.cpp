// The quick goods finder offscreen against a real server holding the
// demonstration business, on both engines: a goods' latest purchases,
// newest first, with its stock as the current totals give it; its ledger
// by letter; every command refused without a goods.
#include "bills/BillFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/TFrmQrygoodsSearch.h"
#include "session/AreaContext.h"

#include <QtCore/QScopeGuard>
#include <QtWidgets/QLabel>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

class GoodsSearchWindow : public BillTest {};

TEST_P(GoodsSearchWindow, ShowsAGoodsLatestPurchasesAndItsStock)
{
    const QString goods = sqlValue(QStringLiteral("SELECT MIN(scid) FROM kc_mx WHERE billstyle = 34")).toString();
    ASSERT_FALSE(goods.isEmpty());
    inventory::TFrmQrygoodsSearch window(dm());
    QList<client::TFunParams> ledgers;
    client::setAreaCodeDispatcher([&](int code, const client::TFunParams& p) {
        if (code == client::dcDetailLedger)
            ledgers.append(p);
    });
    const auto reset = qScopeGuard([] { client::setAreaCodeDispatcher({}); });
    // Without a goods every command refuses.
    window.openLedger(u'I');
    EXPECT_TRUE(ledgers.isEmpty());
    EXPECT_EQ(messages.last(), dm().GetServerMessage(2107));

    window.Conditions.set(btPtype, goods);
    ASSERT_GE(window.Query(), 0) << messages.all().toStdString();
    const auto& m = window.GrdMain->Model();
    const int purchases = sqlValue(QStringLiteral("SELECT COUNT(*) FROM kc_mx WHERE billstyle = 34 AND scid = :p1"), {goods}).toInt();
    EXPECT_EQ(m.DataRowCount(), std::min(purchases, 20));
    ASSERT_GT(m.DataRowCount(), 0);
    const QString newest = sqlValue(QStringLiteral(
                                        "SELECT h.Number FROM kc_mx m JOIN sd_lead h ON h.dcode = m.dcode WHERE m.billstyle = 34 "
                                        "AND m.scid = :p1 ORDER BY m.PostSeq DESC, m.dj_jlid DESC"),
                                    {goods})
                               .toString();
    EXPECT_EQ(m.GetDataCell(99, 1), newest);
    double qty = 0, total = 0;
    dm().GetCurTotal(QStringLiteral("gtion"), QString(), goods, QString(), QString(), QString(), QString(), qty, total);
    // The stock comes back as the procedure's decimal output into the quantity slot
    // (a decimal output once arrived as 0).
    EXPECT_NEAR(window.Conditions.value(btQty).toDouble(), qty, 1e-6);
    EXPECT_TRUE(window.LBLqty->text().endsWith(window.Conditions.text(btQty)));

    window.openLedger(u'P');
    ASSERT_EQ(ledgers.size(), 1);
    EXPECT_EQ(ledgers[0].Kind, QChar(u'P'));
    EXPECT_EQ(ledgers[0].Texts[0], dm().AccountIdByNo(8));
    EXPECT_EQ(ledgers[0].Texts[1], goods);
    EXPECT_EQ(ledgers[0].Texts[4], QStringLiteral("00000"));
}

INSTANTIATE_TEST_SUITE_P(Engines, GoodsSearchWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
