// The purchase advice offscreen against a real server holding the
// demonstration business, on both engines: 300 sold over 30 days with 7
// safety days, 20 in stock and 15 on order give a daily sale of 10, a
// safety stock of 70 and 35 to order; a second goods of another supplier
// with a stock below 0 shows 0; the confirmed quantities become two drafts,
// one per supplier, with the rows' figures (the tax that of the amount);
// a begin after the end is refused.
#include "bills/BillFixture.h"

#include "controls/grid/GeneralGrid.h"
#include "modules/inventory/TfrmAdviseMain.h"
#include "modules/inventory/TfrmDayProvideRptSet.h"

#include <QtCore/QScopeGuard>

#include <QtWidgets/QLabel>

using namespace ledra;
using ledra::test::BillTest;
using ledra::test::TestEngine;

namespace {

// Quantities and prices are stored as whole numbers scaled by 100000000, amounts by 10000. The
// factors are 64-bit because 200 units already make 20000000000, beyond a 32-bit integer.
constexpr qint64 kUnit = 100000000, kMoney = 10000;
constexpr int kGoodsIdKind = 13, kDaily = 337, kSafety = 338, kAdvised = 319, kStock = 331, kOnOrder = 332;
const QString kBegin = QStringLiteral("2026-03-01"), kEnd = QStringLiteral("2026-03-30");

// goods[i] and suppliers[i] belong together by index, and the tests' figures rest on the rows
// SetUp writes. SetUp also changes existing goods records, so it keeps their old supplier and
// safety days in saved for TearDown to put back.
class PurchaseAdviceWindow : public BillTest {
protected:
    void SetUp() override
    {
        BillTest::SetUp();
        // A skip in the base SetUp returns only from that method, so it has to be checked here
        // before the database is used.
        if (IsSkipped())
            return;
        goods = untouchedGoods(2);
        ASSERT_EQ(goods.size(), 2);
        db::SqlQuery s(*demo->db,
                       QStringLiteral("SELECT dataid FROM ction WHERE child = 0 AND deled = 0 AND dataid <> '00000' ORDER BY dataid"));
        s.exec();
        while (s.next() && suppliers.size() < 2)
            suppliers.append(s.value(0).toString());
        ASSERT_EQ(suppliers.size(), 2);
        store = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM stion WHERE child = 0 AND dataid <> '00000'")).toString();
        for (int i = 0; i < 2; ++i) {
            // Read before the update below overwrites them; the position in saved matches that in
            // goods.
            saved.append({sqlValue(QStringLiteral("SELECT dcid FROM gtion WHERE dataid = :p1"), {goods[i]}).toString(),
                          sqlValue(QStringLiteral("SELECT AQ_DAY FROM gtion WHERE dataid = :p1"), {goods[i]}).toInt()});
            sql(QStringLiteral("UPDATE gtion SET dcid = '%1', AQ_DAY = 7 WHERE dataid = '%2'").arg(suppliers[i], goods[i]));
        }
        // 300 and 60 sold in the range (and 10 of the first returned, 10 more sold), 40 sold before it.
        const struct {
            int g, style;
            const char* date;
            // Signed as stock movements: sales are negative, a return positive. In the range the
            // first goods sums to -200 - 110 + 10 = -300, a daily sale of 10; the -40 of February
            // falls outside it. The second goods has -60, a daily sale of 2.
            int qty;
        } moves[] = {{0, 11, "2026-03-05", -200},
                     {0, 11, "2026-03-20", -110},
                     {0, 45, "2026-03-21", 10},
                     {0, 11, "2026-02-20", -40},
                     {1, 11, "2026-03-10", -60}};
        int bill = 990201;
        for (const auto& m : moves)
            sql(QStringLiteral(
                    "INSERT INTO kc_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, Orderid, Qty, cbTotal) "
                    "VALUES (%1, 1, %1, %1, %2, '%3', 3, '%4', '%5', 0, %6, 0)")
                    .arg(bill++)
                    .arg(m.style)
                    .arg(QString::fromLatin1(m.date), goods[m.g], store)
                    .arg(m.qty * kUnit));
        sql(QStringLiteral("INSERT INTO sckgoods (scid, ccid, qty, price, total) VALUES ('%1', '%2', %3, 0, 0)")
                .arg(goods[0], store)
                .arg(20 * kUnit));
        // A stock of -3, which the window has to show as 0 and keep out of the advised quantity.
        sql(QStringLiteral("INSERT INTO sckgoods (scid, ccid, qty, price, total) VALUES ('%1', '%2', %3, 0, 0)")
                .arg(goods[1], store)
                .arg(-3 * kUnit));
    }
    // Also runs after SetUp stopped early, when goods can be longer than saved, hence the size
    // check. The deletes take all movements and stock rows of the goods, not just the added ones.
    // The base TearDown comes last because these statements still need the database.
    void TearDown() override
    {
        for (int i = 0; i < goods.size(); ++i) {
            sql(QStringLiteral("DELETE FROM kc_mx WHERE scid = '%1'").arg(goods[i]));
            sql(QStringLiteral("DELETE FROM sckgoods WHERE scid = '%1'").arg(goods[i]));
            if (i < saved.size())
                sql(QStringLiteral("UPDATE gtion SET dcid = '%1', AQ_DAY = %2 WHERE dataid = '%3'")
                        .arg(saved[i].first)
                        .arg(saved[i].second)
                        .arg(goods[i]));
        }
        BillTest::TearDown();
    }
    // Returns -1 when the goods is not listed. A new query can move or drop the row, so look it up
    // again afterwards.
    int rowOf(inventory::TfrmAdviseMain& w, const QString& g)
    {
        for (int r = 1; r <= w.GrdMain->Model().DataRowCount(); ++r)
            if (w.Cell(kGoodsIdKind, r).trimmed() == g)
                return r;
        return -1;
    }

    QStringList goods, suppliers;
    QString store;
    QList<std::pair<QString, int>> saved;
};

TEST_P(PurchaseAdviceWindow, SalesOf300Over30DaysWith7SafetyDaysAdvise35AndTwoSuppliersMakeTwoDrafts)
{
    ASSERT_GT(storedOrder(150, QStringLiteral("JYDD-01"), goods[0], 15, 10, suppliers[0], store), 0) << messages.all().toStdString();
    inventory::TfrmAdviseMain w(dm());
    w.Conditions.set(btDateBegin, kBegin);
    w.Conditions.set(btDateEnd, kEnd);
    ASSERT_GE(w.Query(), 0) << messages.all().toStdString();
    // Both end days count: 1 to 30 March is 30 days, the divisor of the daily sale.
    EXPECT_EQ(w.LabelDayNum->text(), u"天    数 30 天 ");
    const int a = rowOf(w, goods[0]), b = rowOf(w, goods[1]);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    EXPECT_DOUBLE_EQ(w.Cell(kDaily, a).toDouble(), 10);
    EXPECT_DOUBLE_EQ(w.Cell(kSafety, a).toDouble(), 70);
    EXPECT_DOUBLE_EQ(w.Cell(kStock, a).toDouble(), 20);
    EXPECT_DOUBLE_EQ(w.Cell(kOnOrder, a).toDouble(), 15);
    // Safety stock 70 less 20 in stock less 15 on order.
    EXPECT_DOUBLE_EQ(w.Cell(kAdvised, a).toDouble(), 35);
    EXPECT_DOUBLE_EQ(w.Cell(kStock, b).toDouble(), 0) << "a stock below 0 shows 0";
    // 60 sold over 30 days is 2 a day, times 7 safety days is 14. The stock of -3 counts as 0;
    // deducting it would give 17.
    EXPECT_DOUBLE_EQ(w.Cell(kAdvised, b).toDouble(), 14);

    // The confirmed quantities: -5 becomes 0, then 35 and 14; two suppliers, two drafts of purchase bills.
    w.SetConfirmed(a, QStringLiteral("-5"));
    EXPECT_EQ(w.Cell(311, a), u"0");
    w.SetConfirmed(a, QStringLiteral("35"));
    w.SetConfirmed(b, QStringLiteral("14"));
    // These callbacks answer in place of dialogs and must be set before CreateAdviceDrafts. The
    // answer 1 leads to purchase bills, found below under billstyle 34.
    w.askStore = [&] { return store; };
    w.askDraftKind = [] { return 1; };
    QString question;
    w.confirm = [&](const QString& q) {
        question = q;
        return true;
    };
    messages.shown.clear();
    ASSERT_EQ(w.CreateAdviceDrafts(), 2) << messages.all().toStdString();
    EXPECT_TRUE(question.startsWith(u"表格中有2家供应商，系统将尝试生成2张进货单草稿。")) << question.toStdString();
    EXPECT_TRUE(messages.contains(u"总共有2张草稿成功生成，请检查。"));
    EXPECT_EQ(w.Conditions.text(btKtype), u"00000") << "the warehouse condition comes back";
    for (int i = 0; i < 2; ++i) {
        // The highest dcode picks one draft per supplier. With no draft MAX gives null, which
        // reads as 0 and fails the assertion below.
        const int draft = sqlValue(QStringLiteral("SELECT MAX(dcode) FROM sd_lead WHERE Draft = 1 AND billstyle = 34 AND dcid = :p1"),
                                   {suppliers[i]})
                              .toInt();
        ASSERT_GT(draft, 0) << i;
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT ZY FROM sd_lead WHERE dcode = :p1"), {draft}).toString(), u"进货建议表生成的进货单草稿");
        EXPECT_EQ(sqlValue(QStringLiteral("SELECT ccid FROM sd_lead WHERE dcode = :p1"), {draft}).toString(), store);
        db::SqlQuery r(*demo->db,
                       QStringLiteral("SELECT scid, qty, price, total, HS_total, CJ_total FROM cddraft WHERE dcode = :p1 AND scid <> ''"));
        r.bind(QStringLiteral("p1"), draft);
        r.exec();
        ASSERT_TRUE(r.next());
        EXPECT_EQ(r.value(0).toString(), goods[i]);
        EXPECT_EQ(r.value(1).toLongLong(), (i == 0 ? 35 : 14) * kUnit);
        // The price is taken from the draft itself, so the checks test how the figures fit
        // together: an amount of 100 needs a tax of 17 and a total with tax of 117.
        const double price = r.value(2).toDouble() / kUnit, total = r.value(3).toDouble() / kMoney;
        EXPECT_NEAR(total, price * (i == 0 ? 35 : 14), 0.01);
        EXPECT_NEAR(r.value(4).toDouble() / kMoney, total * 0.17, 0.01) << "the tax of the amount";
        EXPECT_NEAR(r.value(5).toDouble() / kMoney, total * 1.17, 0.01);
        EXPECT_FALSE(r.next());
    }
}

TEST_P(PurchaseAdviceWindow, ABeginAfterTheEndIsRefusedAndNothingIsRead)
{
    inventory::TfrmAdviseMain w(dm());
    w.Conditions.set(btDateBegin, kEnd);
    w.Conditions.set(btDateEnd, kBegin);
    messages.shown.clear();
    EXPECT_LT(w.Query(), 0);
    EXPECT_TRUE(messages.contains(u"开始日期不能大于结束日期！")) << messages.all().toStdString();
    EXPECT_EQ(w.GrdMain->Model().DataRowCount(), 0);
}

// The sales the advice counts are the bill types of its set: after the
// question, a loss bill of 30 ticked in "单据配置" (自定义2) raises the daily
// sale from 10 to 11; a cancelled question changes nothing.
TEST_P(PurchaseAdviceWindow, TheDailySaleCountsTheBillTypesOfTheReportSet)
{
    // Runs on leaving the test, also after a failed ASSERT_. The ticks are stored in the database
    // and would otherwise change the daily sale in other tests.
    const auto restore = qScopeGuard([&] {
        sql(QStringLiteral(
            "UPDATE J_billstyle_day SET visible = CASE WHEN billstyle IN (11, 45) THEN 1 ELSE 0 END WHERE dataid = '00002'"));
    });
    // A loss of 30 in the range, left out until type 9 is ticked: then (300 + 30) / 30 = 11.
    // TearDown removes it with the goods' other movements.
    sql(QStringLiteral("INSERT INTO kc_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, Orderid, Qty, cbTotal) "
                       "VALUES (990299, 1, 990299, 990299, 9, '2026-03-12', 3, '%1', '%2', 0, %3, 0)")
            .arg(goods[0], store)
            .arg(-30 * kUnit));
    inventory::TfrmAdviseMain w(dm());
    w.Conditions.set(btDateBegin, kBegin);
    w.Conditions.set(btDateEnd, kEnd);
    QStringList asked;
    bool answer = false;
    w.confirm = [&](const QString& q) {
        asked.append(q);
        return answer;
    };
    int opened = 0;
    int toggled = 9;
    // Works the real dialog class in place of a user. Toggle takes a row, not a bill type, hence
    // RowOf. A failed ASSERT_ here leaves only the lambda, not the test.
    w.editBillTypes = [&] {
        ++opened;
        inventory::TfrmDayProvideRptSet d(dm(), u'M', inventory::report::kPurchaseAdvice);
        ASSERT_EQ(d.Types.RowOf(161), -1);
        ASSERT_TRUE(d.Types.Toggle(d.Types.RowOf(toggled)));
    };
    ASSERT_GE(w.Query(), 0) << messages.all().toStdString();
    ASSERT_GT(rowOf(w, goods[0]), 0);
    EXPECT_DOUBLE_EQ(w.Cell(kDaily, rowOf(w, goods[0])).toDouble(), 10);
    EXPECT_FALSE(w.btnBillFilterClick());
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front(), u"单据配置功能将会调整“日销量”列的数据，你确定要使用吗？");
    answer = true;
    // The window queries again by itself after the dialog; the test makes no Query call before
    // reading the new figures.
    EXPECT_TRUE(w.btnBillFilterClick());
    EXPECT_EQ(opened, 1);
    ASSERT_GT(rowOf(w, goods[0]), 0);
    EXPECT_DOUBLE_EQ(w.Cell(kDaily, rowOf(w, goods[0])).toDouble(), 11);
    EXPECT_DOUBLE_EQ(w.Cell(kSafety, rowOf(w, goods[0])).toDouble(), 77);
    ASSERT_GT(rowOf(w, goods[1]), 0);
    // The sales left out: the second goods, which only sold, is no longer advised; the first keeps its loss less its return.
    toggled = 11;
    // Toggling 11 clears its tick and leaves types 9 and 45: 30 lost less 10 returned is 20, over
    // 30 days about 0.6667. The tolerance is needed because that fraction has no exact decimal
    // form.
    EXPECT_TRUE(w.btnBillFilterClick());
    EXPECT_EQ(rowOf(w, goods[1]), -1);
    ASSERT_GT(rowOf(w, goods[0]), 0);
    EXPECT_NEAR(w.Cell(kDaily, rowOf(w, goods[0])).toDouble(), 20.0 / 30, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Engines, PurchaseAdviceWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

} // namespace
