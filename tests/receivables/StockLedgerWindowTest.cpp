// The stock detail ledger offscreen against a real server holding the
// demonstration business, on both engines: a goods of its own bought and
// sold in one store over two trade periods, the ledger from the middle of
// the first (brought forward, each bill row as income or outgo, the
// period and year totals, the balance run upward from the closing stock),
// its closing stock equal to the maintained stock row, the same after the
// first period is closed; the quantities' ledger, the masked costs and
// the windowless rules of the rows.
#include "receivables/ClerkSession.h"
#include "receivables/ReceivablesFixture.h"

#include "common/misc/StockLedgerSides.h"
#include "controls/grid/GeneralGrid.h"
#include "db/procedures/posting/ResultFields.h"
#include "modules/receivables/StockLedger.h"
#include "modules/receivables/TfrmMemoNew.h"
#include "forms/conditions/TfrmCondBox.h"

#include <QtCore/QTimer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QApplication>

#include <algorithm>

using namespace ledra;
using ledra::test::ReceivablesTest;
using ledra::test::TestEngine;

namespace {

constexpr int kSummary = 91, kInQty = 331, kInPrice = 172, kInTotal = 418, kOutQty = 332, kOutPrice = 173, kOutTotal = 419,
              kBalanceQty = 333, kBalancePrice = 174, kBalanceTotal = 420, kDcode = 97;

class StockLedgerWindow : public ReceivablesTest {
protected:
    void SetUp() override
    {
        ReceivablesTest::SetUp();
        if (demo)
            option110 = dm().SysOption(110);
    }
    void TearDown() override
    {
        if (demo)
            dm().tables().setSysOption(110, option110);
        ReceivablesTest::TearDown();
    }
    // A goods without batches that no move or stock row names, and a real store.
    std::pair<QString, QString> freshGoodsAndStore()
    {
        const QString goods = sqlValue(QStringLiteral("SELECT MIN(dataid) FROM gtion WHERE child = 0 AND deled = 0 AND hz_pz = 0 "
                                                      "AND Pid <> '00000' AND dataid NOT IN (SELECT scid FROM kc_mx) "
                                                      "AND dataid NOT IN (SELECT scid FROM sckgoods)"))
                                  .toString();
        const QString store =
            sqlValue(QStringLiteral("SELECT MIN(dataid) FROM stion WHERE child = 0 AND deled = 0 AND dataid NOT LIKE '99999%'")).toString();
        return {goods, store};
    }
    // A purchase (34) or sale (11) of `qty` of the goods at `price` in the
    // store, posted through the bill window as a user posts it; its code.
    int postGoods(int billstyle, const QString& partner, const QString& goods, const QString& store, double qty, double price,
                  const QDate& date)
    {
        bills::TfrmBillParent* w = bills::NewBill(dm(), billstyle);
        windows.append(w);
        if (!w)
            return 0;
        bills::BillDocument& doc = w->document();
        doc.setHeadValue(bills::hfBillDate, day(date));
        doc.setHeadValue(bills::hfPartner, partner);
        doc.setHeadValue(bills::hfWarehouse, store);
        auto& grid = doc.mainGrid();
        grid.SetCell(doc.formLayout().main.key.idKind, 1, goods);
        grid.SetCell(311, 1, QString::number(qty, 'f', 2));
        for (int kind : {361, 363, 362})
            grid.SetCell(kind, 1, QString::number(price, 'f', 2));
        grid.SetCell(187, 1, QStringLiteral("1"));
        grid.SetCell(188, 1, QStringLiteral("0"));
        for (int kind : {385, 396, 387})
            grid.SetCell(kind, 1, QString::number(qty * price, 'f', 2));
        doc.state().noteChange();
        EXPECT_TRUE(w->SaveCurrentBill()) << messages.all().toStdString();
        return w->billStatus() == bills::bsPosted ? w->dcode() : 0;
    }
    // The cost a posted bill moved the goods' stock by, in money.
    double costOf(int dcode)
    {
        return sqlValue(QStringLiteral("SELECT SUM(cbTotal) FROM kc_mx WHERE dcode = :p1"), {dcode}).toLongLong() / 1e4;
    }
    // The grid's rows as "summary|in qty|in total|out qty|out total|balance qty|balance total" (blank cells empty).
    static QStringList rowsOf(const controls::GeneralGridModel& m)
    {
        QStringList out;
        auto num = [](const QString& t) { return t.trimmed().isEmpty() ? QString() : QString::number(t.toDouble(), 'f', 2); };
        for (int r = 1; r <= m.DataRowCount(); ++r) {
            QStringList cells{m.GetDataCell(kSummary, r).trimmed()};
            for (int kind : {kInQty, kInTotal, kOutQty, kOutTotal, kBalanceQty, kBalanceTotal})
                cells.append(num(m.GetDataCell(kind, r)));
            out.append(cells.join(u'|'));
        }
        return out;
    }
    static QString money(double v) { return QString::number(v, 'f', 2); }

    bool option110 = false;
};

TEST_P(StockLedgerWindow, AGoodsTwoMonthsRunFromTheClosingStockBeforeAndAfterThePeriodClose)
{
    const QDate first = periodStart();
    ASSERT_TRUE(first.isValid());
    ASSERT_LT(first.month(), 12) << "the fixture's books open before December: a second period follows";
    const QDate second = first.addMonths(1);
    const auto [goods, store] = freshGoodsAndStore();
    ASSERT_FALSE(goods.isEmpty());
    ASSERT_FALSE(store.isEmpty());
    const QString partner = newCustomer(QStringLiteral("库存明细账往来单位"));
    // 10 bought at 5.00 on the 3rd, 4 sold on the 10th; in the next month 6
    // bought at 8.00 and 2 sold.
    const int buyA = postGoods(34, partner, goods, store, 10, 5, first.addDays(2));
    const int sellA = postGoods(11, partner, goods, store, 4, 9, first.addDays(9));
    const int buyB = postGoods(34, partner, goods, store, 6, 8, second.addDays(3));
    const int sellB = postGoods(11, partner, goods, store, 2, 12, second.addDays(11));
    for (int bill : {buyA, sellA, buyB, sellB})
        ASSERT_GT(bill, 0);
    const double costA = -costOf(sellA), costB = -costOf(sellB);
    ASSERT_GT(costA, 0);
    ASSERT_GT(costB, 0);
    const QString from = day(first.addDays(4)), to = day(second.addMonths(1).addDays(-1));
    // The maintained stock row, which nothing of the ledger reads.
    const double stockQty =
        sqlValue(QStringLiteral("SELECT qty FROM sckgoods WHERE scid = :p1 AND ccid = :p2"), {goods, store}).toLongLong() / 1e8;
    const double stockTotal =
        sqlValue(QStringLiteral("SELECT total FROM sckgoods WHERE scid = :p1 AND ccid = :p2"), {goods, store}).toLongLong() / 1e4;
    ASSERT_NEAR(stockQty, 10, 1e-9);
    ASSERT_NEAR(stockTotal, 50 + 48 - costA - costB, 0.005);

    dm().tables().setSysOption(110, true);
    const double afterA = 50 - costA, afterBuyB = afterA + 48;
    const QStringList expected = {
        QStringLiteral("上期结存|||||10.00|") + money(50),
        QStringLiteral("|||4.00|") + money(costA) + QStringLiteral("|6.00|") + money(afterA),
        QStringLiteral("本期合计|0.00|0.00|4.00|") + money(costA) + QStringLiteral("|6.00|") + money(afterA),
        QStringLiteral("本年累计|10.00|50.00|4.00|") + money(costA) + QStringLiteral("|6.00|") + money(afterA),
        QStringLiteral("|6.00|48.00|||12.00|") + money(afterBuyB),
        QStringLiteral("|||2.00|") + money(costB) + QStringLiteral("|10.00|") + money(stockTotal),
        QStringLiteral("本期合计|6.00|48.00|2.00|") + money(costB) + QStringLiteral("|10.00|") + money(stockTotal),
        QStringLiteral("本年累计|16.00|98.00|6.00|") + money(costA + costB) + QStringLiteral("|10.00|") + money(stockTotal),
    };
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        receivables::TfrmMemoNew w(dm(), QStringLiteral("0"));
        w.Conditions.set(btPtype, goods);
        w.Conditions.set(btKtype, store);
        w.Conditions.set(btDateBegin, from);
        w.Conditions.set(btDateEnd, to);
        ASSERT_EQ(w.RunLedger(), 3) << messages.all().toStdString();
        const auto& m = w.GrdMain->Model();
        QStringList rows = rowsOf(m);
        // The bills' own summaries.
        for (int r : {1, 4, 5})
            rows[r] = QStringLiteral("|") + rows[r].section(u'|', 1);
        EXPECT_EQ(rows, expected) << rows.join(u"  ").toStdString();
        ASSERT_EQ(m.DataRowCount(), 8);
        EXPECT_EQ(m.GetDataCell(kDcode, 2).toInt(), sellA);
        EXPECT_EQ(m.GetDataCell(kDcode, 5).toInt(), buyB);
        EXPECT_EQ(m.GetDataCell(kDcode, 6).toInt(), sellB);
        // The unit prices: the purchase's own, the balance's, none on a total row.
        EXPECT_NEAR(m.GetDataCell(kInPrice, 5).toDouble(), 8, 1e-9);
        EXPECT_NEAR(m.GetDataCell(kOutPrice, 2).toDouble(), costA / 4, 1e-4);
        EXPECT_NEAR(m.GetDataCell(kBalancePrice, 1).toDouble(), 5, 1e-9);
        EXPECT_TRUE(m.GetDataCell(kBalancePrice, 3).trimmed().isEmpty());
        // The last row's balance is the maintained stock.
        EXPECT_NEAR(m.GetDataCell(kBalanceQty, 8).toDouble(), stockQty, 1e-9);
        EXPECT_NEAR(m.GetDataCell(kBalanceTotal, 8).toDouble(), stockTotal, 0.005);
    };
    check("open");

    // The first period closed: the closing stock comes from its snapshot and the moves since.
    ASSERT_TRUE(closeTradePeriod(second.addDays(-1))) << messages.all().toStdString();
    ASSERT_GT(sqlValue(QStringLiteral("SELECT COUNT(*) FROM kc_qm WHERE scid = :p1"), {goods}).toInt(), 0);
    check("closed");
    // What the close kept of the first period's moves: the purchase's 10 in, the sale's 4 out.
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT SUM(Qty) FROM kc_qm_bd WHERE scid = :p1 AND ccid = :p2 AND Side = 1"), {goods, store})
                  .toLongLong(),
              1000000000);
    EXPECT_EQ(sqlValue(QStringLiteral("SELECT SUM(Qty) FROM kc_qm_bd WHERE scid = :p1 AND ccid = :p2 AND Side = 0"), {goods, store})
                  .toLongLong(),
              -400000000);
    // From the second period's first day: the year before it is the closed
    // first period's kept income and outgo (the moves before it where the
    // year began before the books).
    {
        receivables::TfrmMemoNew w(dm(), QStringLiteral("0"));
        w.Conditions.set(btPtype, goods);
        w.Conditions.set(btKtype, store);
        w.Conditions.set(btDateBegin, day(second));
        w.Conditions.set(btDateEnd, to);
        ASSERT_EQ(w.RunLedger(), 2) << messages.all().toStdString();
        QStringList rows = rowsOf(w.GrdMain->Model());
        for (int r : {1, 2})
            rows[r] = QStringLiteral("|") + rows[r].section(u'|', 1);
        EXPECT_EQ(rows,
                  (QStringList{QStringLiteral("上期结存|||||6.00|") + money(afterA), expected[4], expected[5], expected[6], expected[7]}))
            << rows.join(u"  ").toStdString();
    }

    // Quantities only, from the second period: no amounts, the same quantities.
    receivables::TfrmMemoNew q(dm(), QStringLiteral("5"));
    EXPECT_TRUE(q.quantitiesOnly());
    q.Conditions.set(btPtype, goods);
    q.Conditions.set(btKtype, store);
    q.Conditions.set(btDateBegin, day(second));
    q.Conditions.set(btDateEnd, to);
    ASSERT_EQ(q.RunLedger(), 2);
    const QStringList quantities = rowsOf(q.GrdMain->Model());
    ASSERT_EQ(quantities.size(), 5) << quantities.join(u"  ").toStdString();
    EXPECT_EQ(quantities[0].section(u'|', 5, 5), QStringLiteral("6.00"));
    EXPECT_EQ(quantities[4].section(u'|', 0, 4), QStringLiteral("本年累计|16.00|98.00|6.00|") + money(costA + costB));
    EXPECT_FALSE(q.GrdMain->FieldListAll().join(u',').contains(u"金额"));
}

// Without the cost right the amounts and unit prices show "****"; without
// option 110 the total rows show amounts only.
TEST_P(StockLedgerWindow, CostsAreMaskedWithoutTheRightAndTotalQuantitiesFollowTheOption)
{
    const QDate first = dm().login().LoginDate;
    const auto [goods, store] = freshGoodsAndStore();
    ASSERT_FALSE(goods.isEmpty());
    const QString partner = newCustomer(QStringLiteral("库存明细账屏蔽"));
    ASSERT_GT(postGoods(34, partner, goods, store, 3, 7, first), 0);
    dm().tables().setSysOption(110, false);
    test::PriceRights rights(dm(), /*cost*/ false, /*sale*/ true);
    receivables::TfrmMemoNew w(dm(), QStringLiteral("0"));
    w.Conditions.set(btPtype, goods);
    w.Conditions.set(btKtype, store);
    w.Conditions.set(btDateBegin, day(first));
    w.Conditions.set(btDateEnd, day(first));
    ASSERT_EQ(w.RunLedger(), 1);
    const auto& m = w.GrdMain->Model();
    ASSERT_EQ(m.DataRowCount(), 4);
    for (int kind : {kInTotal, kInPrice, kBalanceTotal, kBalancePrice})
        EXPECT_EQ(m.ViewText(2, m.ViewColumnOfKind(kind)), QStringLiteral("****")) << kind;
    EXPECT_EQ(m.ViewText(2, m.ViewColumnOfKind(kInQty)).toDouble(), 3);
    EXPECT_TRUE(m.GetDataCell(kInQty, 3).trimmed().isEmpty());
    EXPECT_TRUE(m.GetDataCell(kBalanceQty, 3).trimmed().isEmpty());
    EXPECT_NEAR(m.GetDataCell(kBalanceQty, 2).toDouble(), 3, 1e-9);
}

// The entry asks the conditions of its mode: cancelled, no window stays;
// with OK the ledger of the goods and store it was given runs.
TEST_P(StockLedgerWindow, TheEntryAsksItsConditionsThenRunsOrCloses)
{
    const QDate today = dm().login().LoginDate;
    const auto [goods, store] = freshGoodsAndStore();
    ASSERT_FALSE(goods.isEmpty());
    ASSERT_GT(postGoods(34, newCustomer(QStringLiteral("库存明细账入口")), goods, store, 2, 4, today), 0);
    auto answer = [](bool ok) {
        QTimer::singleShot(0, [ok] {
            if (auto* box = qobject_cast<forms::TfrmCondBox*>(QApplication::activeModalWidget()))
                ok ? box->btnOKClick() : box->btnCancelClick();
        });
    };
    auto openLedgers = [] {
        QList<receivables::TfrmMemoNew*> out;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* l = qobject_cast<receivables::TfrmMemoNew*>(w); l && !l->isHidden())
                out.append(l);
        return out;
    };
    answer(false);
    receivables::ShowStockDetailLedger(dm(), QStringLiteral("0"), goods, store, day(today), day(today));
    QCoreApplication::processEvents();
    EXPECT_TRUE(openLedgers().isEmpty());
    answer(true);
    receivables::ShowStockDetailLedger(dm(), QStringLiteral("5"), goods, store, day(today), day(today));
    const QList<receivables::TfrmMemoNew*> shown = openLedgers();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0]->quantitiesOnly());
    EXPECT_EQ(shown[0]->rows().size(), 4);
    EXPECT_NEAR(shown[0]->GrdMain->Model().GetDataCell(kBalanceQty, 2).toDouble(), 2, 1e-9);
    EXPECT_EQ(shown[0]->rows().back().balanceQty.normalized().toString(), QStringLiteral("2"));
    delete shown[0];
}

// "显示红冲单据": two purchases, the second cancelled by a red reversal.
// Ticked (as the entry leaves it) every row is shown, the cancelled
// purchase marked; unticked the cancelled purchase's row leaves the
// view, the reversing bill and the balances stay as booked; ticked again
// it is back.
TEST_P(StockLedgerWindow, TheRedReversalBoxShowsOrHidesTheCancelledBills)
{
    const QDate today = dm().login().LoginDate;
    const auto [goods, store] = freshGoodsAndStore();
    ASSERT_FALSE(goods.isEmpty());
    const QString supplier = newCustomer(QStringLiteral("红冲明细账供应商"));
    const int kept = postGoods(34, supplier, goods, store, 2, 4, today);
    const int cancelled = postGoods(34, supplier, goods, store, 3, 5, today);
    ASSERT_GT(kept, 0);
    ASSERT_GT(cancelled, 0);
    messages.answers = {forms::mrOk, forms::mrOk, forms::mrOk};
    ASSERT_TRUE(windows.last()->RedReverse()) << messages.all().toStdString();
    ASSERT_EQ(sqlValue(QStringLiteral("SELECT RED_ndx FROM sd_lead WHERE dcode = :p1"), {cancelled}).toString(), QStringLiteral("T"));

    receivables::TfrmMemoNew w(dm(), QStringLiteral("0"));
    w.Conditions.set(btPtype, goods);
    w.Conditions.set(btKtype, store);
    w.Conditions.set(btDateBegin, day(today));
    w.Conditions.set(btDateEnd, day(today));
    ASSERT_GE(w.RunLedger(), 0) << messages.all().toStdString();
    ASSERT_TRUE(w.chkFilter);
    w.resize(1200, 600);
    w.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(w.chkFilter->isVisible());
    EXPECT_TRUE(w.chkFilter->isChecked());
    const controls::TGeneralGrid& grid = *w.GrdMain;
    // The bills of the view's rows in order, and the stock after the last.
    auto shownBills = [&] {
        QList<int> out;
        for (int r = 1; r < grid.Model().RowCount(); ++r)
            if (const int d = grid.GetCell(kDcode, r).toInt(); d != 0)
                out.append(d);
        return out;
    };
    const QList<int> all = shownBills();
    ASSERT_EQ(all.size(), 3) << "two purchases and the reversal";
    EXPECT_TRUE(all.contains(kept));
    EXPECT_TRUE(all.contains(cancelled));
    const int reversal = all.last();
    EXPECT_NE(reversal, kept);
    EXPECT_NE(reversal, cancelled);
    const auto found = std::find_if(w.rows().begin(), w.rows().end(), [&](const auto& r) { return r.dcode == cancelled; });
    ASSERT_NE(found, w.rows().end());
    const int cancelledRow = int(found - w.rows().begin()) + 1;
    EXPECT_EQ(w.GrdMain->Model().GetDataCell(164, cancelledRow), QStringLiteral("T")) << "marked as cancelled";
    EXPECT_EQ(w.rows().back().balanceQty.normalized().toString(), QStringLiteral("2"))
        << "the reversal took the cancelled purchase's stock out again";
    const QString keptBalance = w.GrdMain->Model().GetDataCell(kBalanceQty, cancelledRow - 1);

    w.chkFilter->setChecked(false);
    EXPECT_EQ(shownBills(), (QList<int>{kept, reversal}));
    EXPECT_EQ(w.GrdMain->Model().GetDataCell(kBalanceQty, cancelledRow - 1), keptBalance);
    w.chkFilter->setChecked(true);
    EXPECT_EQ(shownBills(), all);
}

// On the server too: without right 1519 the moves' costs and the year's
// amounts answer 0, the quantities stay; with it the amounts come.
TEST_P(StockLedgerWindow, TheServerMasksTheCostsWithoutTheCostRight)
{
    const QDate today = dm().login().LoginDate;
    const auto [goods, store] = freshGoodsAndStore();
    ASSERT_FALSE(goods.isEmpty());
    ASSERT_GT(postGoods(34, newCustomer(QStringLiteral("库存明细账权限")), goods, store, 2, 4, today), 0);
    const QString tomorrow = day(today.addDays(1));
    const QList<std::pair<QString, QVariant>> rowsAsked = {{QStringLiteral("@cMode"), QStringLiteral("0")},
                                                           {QStringLiteral("@szscId"), goods},
                                                           {QStringLiteral("@szccId"), store},
                                                           {QStringLiteral("@szbeginDate"), day(today)},
                                                           {QStringLiteral("@szendDate"), day(today)}};
    const QList<std::pair<QString, QVariant>> yearAsked = {{QStringLiteral("@szscId"), goods},
                                                           {QStringLiteral("@szccId"), store},
                                                           {QStringLiteral("@szbeginDate"), tomorrow}};
    ASSERT_EQ(today.addDays(1).year(), today.year()) << "the fixture's log-in date is not the last of its year";
    const auto number = [](const QVariant& v) {
        return v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().toString().toDouble() : v.toString().toDouble();
    };
    for (const bool costRight : {false, true}) {
        SCOPED_TRACE(costRight);
        auto clerk = test::clerkSession(*demo->client->server, GetParam(), costRight ? QList<int>{1519} : QList<int>{});
        ASSERT_TRUE(clerk);
        const DataPacket rows = test::procedureRows(*clerk, QStringLiteral("Suc_memoNew"), rowsAsked);
        ASSERT_EQ(rows.rowCount(), 1);
        EXPECT_EQ(number(rows.value(0, rows.fieldIndex(QStringLiteral("QTY")))), 2);
        EXPECT_EQ(number(rows.value(0, rows.fieldIndex(QStringLiteral("TOTAL")))), costRight ? 8 : 0);
        const auto output = [&](const char* name) {
            return number(test::procedureOutput(*clerk, QStringLiteral("Suc_QC_kcdata"), yearAsked, QString::fromLatin1(name)));
        };
        EXPECT_GE(output("@inQty"), 2);
        if (costRight)
            EXPECT_GE(output("@inTotal"), 8);
        else
            EXPECT_EQ(output("@inTotal"), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, StockLedgerWindow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), ledra::test::engineName);

// The side of a move and the rows' sums, without a server.
TEST(StockLedgerRows, EachMoveStandsOnItsSideAndThePeriodsCloseWithTheirTotals)
{
    struct Case {
        int billstyle, sign;
        bool reversal, income;
    };
    const Case cases[] = {{34, 1, false, true},  {6, -1, false, true},   {11, -1, false, false}, {45, 1, false, false},
                          {16, 1, false, true},  {16, -1, false, false}, {21, -1, true, true},   {21, 1, true, false},
                          {21, 0, false, false}, {57, 0, false, true},   {14, 1, false, true},   {9, -1, false, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ledra::isStockIncome(c.billstyle, c.sign, c.reversal), c.income) << c.billstyle << " " << c.sign << " " << c.reversal;

    using db::fields::dec;
    using db::fields::num;
    using db::fields::str;
    DataPacket bills({num("period"), str("Red_Z", 1), str("Red_ndx", 1), str("date", 10), str("number", 60), str("Notes", 250),
                      num("billstyle"), dec("QTY", 8), dec("TOTAL", 4), num("dcode")});
    auto d = [](const char* t) { return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(t))); };
    bills.appendRow({3, "F", "F", "2026-03-02", "A1", "", 57, d("0"), d("12.5"), 1});
    bills.appendRow({3, "F", "F", "2026-03-04", "A2", "", 16, d("-2"), d("-9"), 2});
    bills.appendRow({4, "T", "F", "2026-04-01", "A3", "", 21, d("-1"), d("-4"), 3});
    receivables::StockYearStart before;
    before.inQty = Decimal(10, 0).rescaled(8);
    before.inTotal = Decimal(40, 0).rescaled(4);
    for (bool quantitiesOnly : {false, true}) {
        SCOPED_TRACE(quantitiesOnly);
        QList<receivables::StockLedgerRow> rows = receivables::stockLedgerRows(bills, quantitiesOnly, before, {});
        receivables::fillStockBalances(rows, Decimal(9, 0), Decimal(40, 0));
        QStringList shown;
        for (const auto& r : rows)
            shown.append(QStringLiteral("%1 %2/%3 %4/%5 = %6/%7")
                             .arg(r.summary, r.inQty.normalized().toString(), r.inTotal.normalized().toString(),
                                  r.outQty.normalized().toString(), r.outTotal.normalized().toString(),
                                  r.balanceQty.normalized().toString(), r.balanceTotal.normalized().toString()));
        // A price adjustment is income without a quantity; an assembly taking
        // stock is outgo; a reversed transfer out is income, negative.
        const QStringList expected = quantitiesOnly
            ? QStringList{QStringLiteral("上期结存 0/0 0/0 = 12/53"), QStringLiteral(" 0/0 2/9 = 10/44"),
                          QStringLiteral("本期合计 0/0 2/9 = 10/44"), QStringLiteral("本年累计 10/40 2/9 = 10/44"),
                          QStringLiteral(" -1/-4 0/0 = 9/40"),        QStringLiteral("本期合计 -1/-4 0/0 = 9/40"),
                          QStringLiteral("本年累计 9/36 2/9 = 9/40")}
            : QStringList{QStringLiteral("上期结存 0/0 0/0 = 12/40.5"),
                          QStringLiteral(" 0/12.5 0/0 = 12/53"),
                          QStringLiteral(" 0/0 2/9 = 10/44"),
                          QStringLiteral("本期合计 0/12.5 2/9 = 10/44"),
                          QStringLiteral("本年累计 10/52.5 2/9 = 10/44"),
                          QStringLiteral(" -1/-4 0/0 = 9/40"),
                          QStringLiteral("本期合计 -1/-4 0/0 = 9/40"),
                          QStringLiteral("本年累计 9/48.5 2/9 = 9/40")};
        EXPECT_EQ(shown, expected) << shown.join(u"  ").toStdString();
        EXPECT_EQ(rows.first().kind, receivables::StockLedgerRow::BroughtForward);
        EXPECT_EQ(rows.back().kind, receivables::StockLedgerRow::YearTotal);
    }
}

} // namespace
