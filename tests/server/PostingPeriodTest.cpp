// The trade period close under the moving average: the cost carry-forward
// voucher, the residue adjustment, the close with its snapshots and the
// reopen, with the calls the period windows make.
#include "LedgerFixture.h"
#include "PostingAccountsFixture.h"

#include "db/engine/SqlQuery.h"

#include <map>

namespace {

class PostingPeriod : public PostingAccountsFixture {
protected:
    void SetUp() override
    {
        PostingAccountsFixture::SetUp();
        if (c)
            db->setSysValue(QStringLiteral("JxcPeriod"), QStringLiteral("3"));
    }
    int carryForward()
    {
        return call("Pz_pzcbjz;1",
                    {{QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")},
                     {QStringLiteral("@MS_zt"), 1},
                     {QStringLiteral("@szOperator"), kManager}});
    }
    int undoCarryForward() { return call("Suc_FJZSY_one;1", {}); }
    int close() { return call("Jb_Jxcjz;1", {}); }
    int reopen(int mode)
    {
        return call("Jb_FJZ;1",
                    {{QStringLiteral("@cMode"), mode},
                     {QStringLiteral("@szEndDate"), QStringLiteral("2026-04-02")},
                     {QStringLiteral("@szOperator"), kManager}});
    }
    int call(const char* name, const QList<std::pair<QString, QVariant>>& inputs)
    {
        QVariantList list;
        for (const auto& [n, v] : inputs)
            list.append(QVariant(QVariantList{n, v}));
        return execProc(*c, QString::fromLatin1(name), inputs.isEmpty() ? QVariant() : QVariant(list)).result.toInt();
    }
    // The cost carry-forward vouchers: (account, debit, credit) of their lines.
    QList<std::tuple<QString, qint64, qint64>> carryLines()
    {
        QList<std::tuple<QString, qint64, qint64>> out;
        db::SqlQuery q(db->c(),
                       QStringLiteral("SELECT l.acid, l.JF_TTotal, l.DF_TTotal FROM Pz_sd l JOIN Pz_sd_lead h ON h.dcode = l.dcode "
                                      "WHERE h.SrcKind = 'K' ORDER BY l.LineNo"));
        q.exec();
        while (q.next())
            out.append({q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toLongLong()});
        return out;
    }
    // "Suc_HQ_Curtotal" as the detail ledgers call it: (quantity, amount) in stored units.
    std::pair<qint64, qint64> curTotal(const char* key, const QString& account, const QString& goods, const QString& partner,
                                       const QString& store, const QString& date, const QString& employee = {})
    {
        const CallResult r = execProc(*c, QStringLiteral("Suc_HQ_Curtotal;1"),
                                      pairs({{QStringLiteral("@szselect"), QString::fromLatin1(key)},
                                             {QStringLiteral("@szacid"), account},
                                             {QStringLiteral("@szscid"), goods},
                                             {QStringLiteral("@szdcid"), partner},
                                             {QStringLiteral("@szzcid"), employee},
                                             {QStringLiteral("@szccid"), store},
                                             {QStringLiteral("@szEndDate"), date},
                                             {QStringLiteral("@dQty"), 0},
                                             {QStringLiteral("@dTotal"), 0}}));
        EXPECT_EQ(r.result.toInt(), 0) << key;
        return {std::llround(packetValue(r.args.at(2), QStringLiteral("@dQty")).toDouble() * kQty),
                std::llround(packetValue(r.args.at(2), QStringLiteral("@dTotal")).toDouble() * kMoney)};
    }
    qint64 amountOf(const char* key, const QString& date, const QString& partner = kC1)
    {
        return curTotal(key, {}, {}, partner, {}, date).second;
    }
    qint64 physicalOf(const QString& goods, const QString& date) { return curTotal("FactGoods", {}, goods, {}, kW1, date).first; }
    int startWarehouseStock() { return call("xt_kzbegin", {{QStringLiteral("@lMode"), -1}}); }
    // The 15-unit sale of WP1: 10 @ 5.00 and 10 @ 7.00 bought, 15 sold (cost 90.00).
    int buyTwiceSellFifteen()
    {
        EXPECT_GT(buy(kP, 10, 5), 0);
        EXPECT_GT(buy(kP, 10, 7), 0);
        const int sale = sell(kP, 15);
        EXPECT_EQ(rowCost(sale, kP).first, -90 * kMoney);
        return sale;
    }
};

} // namespace

// The costs keep their four places (13.33 over 4 units: one costs 3.3325,
// the pool keeps 9.9975); the voucher that carries them is in fen.
TEST_P(PostingPeriod, TheCarryForwardVoucherIsInFenWhileTheStockKeepsFourPlaces)
{
    ASSERT_GT(buy(kP, 3, 3.33), 0);
    ASSERT_GT(buy(kP, 1, 3.34), 0);
    const int sale = sell(kP, 1);
    ASSERT_GT(sale, 0);
    EXPECT_EQ(rowCost(sale, kP).first, -33325);
    ASSERT_EQ(carryForward(), 0);
    using L = std::tuple<QString, qint64, qint64>;
    EXPECT_EQ(carryLines(), (QList<L>{{kCostOfSales, 33300, 0}, {kStock, 0, 33300}}));
    EXPECT_EQ(pool(kP), (Stock{3 * kQty, 99975}));
}

TEST_P(PostingPeriod, TheCarryForwardBooksTheCostOfSalesAndTheCloseMovesThePeriodOn)
{
    buyTwiceSellFifteen();
    ASSERT_EQ(carryForward(), 0);
    using L = std::tuple<QString, qint64, qint64>;
    EXPECT_EQ(carryLines(), (QList<L>{{kCostOfSales, 90 * kMoney, 0}, {kStock, 0, 90 * kMoney}}));
    EXPECT_EQ(scalar(QStringLiteral(
                  "SELECT COUNT(*) FROM Pz_sd_lead WHERE SrcKind = 'K' AND MS_zt = 1 AND Period = 3 AND Date = '2026-03-31'")),
              1);
    EXPECT_EQ(sysValue("EndState"), "in");
    EXPECT_EQ(carryForward(), -9208) << "carried forward already";
    EXPECT_EQ(buy(kP, 1, 5), -8172) << "no posting while the carry-forward is under way";
    EXPECT_EQ(openProc(*c, QStringLiteral("Suc_JZSYView"),
                       pairs({{QStringLiteral("@billstyle"), 11}, {QStringLiteral("@szPeriod"), QStringLiteral("3")}}))
                  .rowCount(),
              1);

    ASSERT_EQ(close(), 0);
    EXPECT_EQ(sysValue("JxcPeriod"), "4");
    EXPECT_EQ(sysValue("EndState"), "out");
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Qty) FROM kc_qm WHERE Period = 3 AND scid = :p1 AND ccid = :p2"), {kP, kW1}), 5 * kQty);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(cbTotal) FROM kc_qm WHERE Period = 3 AND scid = :p1 AND ccid = :p2"), {kP, kW1}),
              30 * kMoney);
    EXPECT_EQ(scalar(QStringLiteral("SELECT cbTotal FROM kc_cb_qm WHERE Period = 3 AND scid = :p1"), {kP}), 30 * kMoney);
    EXPECT_EQ(sell(kP, 1), -8171) << "a sale dated in the closed period 3";
    EXPECT_EQ(close(), -1) << "period 4 is not carried forward";

    // A bill in period 4 keeps the period from being reopened.
    const int april = post(34, kS1, {{kP, 2, 6}}, QStringLiteral("2026-04-02"));
    ASSERT_GT(april, 0);
    EXPECT_EQ(reopen(1), -9201);
    EXPECT_EQ(sysValue("JxcPeriod"), "4");
    EXPECT_EQ(sysValue("EndState"), "out");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM kc_cb_qm WHERE Period = 3")), 1) << "the snapshot of 3 stays";

    // Without it the period goes back and its carry-forward is undone with it.
    ASSERT_EQ(deleteBill(april, 34).result.toInt(), april);
    ASSERT_EQ(reopen(1), 0);
    EXPECT_EQ(sysValue("JxcPeriod"), "3");
    EXPECT_EQ(sysValue("EndState"), "out");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM kc_qm WHERE Period = 3")), 0);
    EXPECT_EQ(carryLines().size(), 0);
    EXPECT_GT(sell(kP, 1), 0) << "period 3 takes bills again";
}

// An estimate receipt whose entry went into a voucher of a month since
// closed turns into a purchase in the open month: the purchase and the
// estimate's reversal are dated there, the reversal queues the estimate's
// lines negated and the closed month's voucher stays as it was; a turn
// dated in the closed month is refused and keeps nothing.
TEST_P(PostingPeriod, AnEstimateInAClosedMonthsVoucherTurnsInTheOpenMonth)
{
    const QString estimated = useEstimatedPayable();
    const int estimate = post(161, kS1, {{kP, 10, 5}});
    ASSERT_GT(estimate, 0);
    const CallResult taken = execProc(*c, QStringLiteral("Pz_Qc_MergVoucher001;1"),
                                      pairs({{QStringLiteral("@zdy1"), QStringLiteral("0")},
                                             {QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")},
                                             {QStringLiteral("@MS_zt"), 1},
                                             {QStringLiteral("@dcode"), estimate},
                                             {QStringLiteral("@billstyle"), 161},
                                             {QStringLiteral("@zdy2"), 0},
                                             {QStringLiteral("@szOperator"), kManager},
                                             {QStringLiteral("@zdy3"), 0}}));
    ASSERT_EQ(taken.result.toInt(), 0);
    const qint64 voucher = packetValue(taken.args.at(2), QStringLiteral("@zdy3")).toLongLong();
    ASSERT_GT(voucher, 0);
    const QString linesOfVoucher = QStringLiteral("SELECT acid, JF_TTotal, DF_TTotal FROM Pz_sd WHERE dcode = :p1 ORDER BY LineNo");
    const QList<Posting> booked{{kStock, 50 * kMoney, 0}, {estimated, 0, 50 * kMoney}};
    ASSERT_EQ(read(linesOfVoucher, voucher), booked);
    ASSERT_EQ(carryForward(), 0);
    ASSERT_EQ(close(), 0);

    EXPECT_EQ(turnEstimate(estimate, QStringLiteral("2026-03-31")).first, -8171) << "dated in the closed month";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE dcode <> :p1"), {estimate}), 0) << "the refusal keeps nothing";

    const auto [code, purchase] = turnEstimate(estimate, QStringLiteral("2026-04-02"));
    ASSERT_EQ(code, 0);
    ASSERT_GT(purchase, 0);
    const qint64 red = scalar(QStringLiteral("SELECT dcode FROM sd_lead WHERE billstyle = 161 AND Red_Z = 'T' AND Sourcedcode = :p1"),
                              {estimate});
    ASSERT_GT(red, 0);
    for (const qint64 dcode : {qint64(purchase), red}) {
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Date FROM sd_lead WHERE dcode = :p1"), {dcode}).toString(),
                  QStringLiteral("2026-04-02"));
        EXPECT_EQ(scalar(QStringLiteral("SELECT Period FROM sd_lead WHERE dcode = :p1"), {dcode}), 4);
    }
    EXPECT_EQ(queue(red), (QList<Posting>{{kStock, -50 * kMoney, 0}, {estimated, 0, -50 * kMoney}}));
    EXPECT_EQ(queue(purchase), (QList<Posting>{{kStock, 50 * kMoney, 0}, {kPayable, 0, 50 * kMoney}}));
    EXPECT_EQ(read(linesOfVoucher, voucher), booked) << "the closed month's voucher is untouched";
    EXPECT_EQ(pool(kP), (Stock{10 * kQty, 50 * kMoney}));
}

TEST_P(PostingPeriod, TheCarryForwardClearsTheResidueOfNegativeStockAndItsUndoBringsItBack)
{
    negativeStock(true);
    ASSERT_GT(post(34, kS1, {{kP, 3, 0, 10}}), 0); // 3 for 10.00
    ASSERT_GT(sell(kP, 4), 0);                     // 13.3333, pool (-1, -3.3333)
    ASSERT_GT(post(34, kS1, {{kP, 1, 4.3333}}), 0);
    ASSERT_EQ(pool(kP), (Stock{0, 1 * kMoney})) << "the residue";

    ASSERT_EQ(carryForward(), 0);
    EXPECT_EQ(pool(kP), (Stock{0, 0}));
    EXPECT_EQ(warehouse(kP, kW1), (Stock{0, 0}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT d.total FROM dly d JOIN sd_lead h ON h.dcode = d.dcode WHERE h.billstyle = 57 AND h.ZY = :p1"),
                     {QStringLiteral("期末库存金额调整单")}),
              -1 * kMoney);
    using L = std::tuple<QString, qint64, qint64>;
    EXPECT_EQ(carryLines(), (QList<L>{{kCostOfSales, 143300, 0}, {kStock, 0, 143300}}))
        << "the sale's 13.3333 and the residue's 1.00, in fen";
    EXPECT_EQ(rebuildDifferences(), 0);

    ASSERT_EQ(undoCarryForward(), 0);
    EXPECT_EQ(carryLines().size(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE billstyle = 57")), 0);
    EXPECT_EQ(pool(kP), (Stock{0, 1 * kMoney}));
    EXPECT_EQ(sysValue("EndState"), "out");
    EXPECT_EQ(undoCarryForward(), -9209) << "nothing to undo";
}

TEST_P(PostingPeriod, AnAuditedCarryVoucherKeepsThePeriodClosed)
{
    buyTwiceSellFifteen();
    ASSERT_EQ(carryForward(), 0);
    ASSERT_EQ(close(), 0);
    db->exec(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = :p1 WHERE SrcKind = 'K'"), {kManager});
    EXPECT_EQ(reopen(1), -9202);
    EXPECT_EQ(sysValue("JxcPeriod"), "4");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM kc_cb_qm WHERE Period = 3")), 1);
    db->exec(QStringLiteral("UPDATE Pz_sd_lead SET CHECKE = '' WHERE SrcKind = 'K'"));
    // Reopened without the undo, the period stays carried forward.
    ASSERT_EQ(reopen(0), 0);
    EXPECT_EQ(sysValue("EndState"), "in");
    EXPECT_EQ(reopen(0), -9201) << "period 3 holds bills";
    ASSERT_EQ(undoCarryForward(), 0);
}

// The as-of answers after a close read the period's snapshots: every
// partner side (receivable, shipped, consigned out and in) and the physical
// stock are in them, and the reopen takes them all away.
TEST_P(PostingPeriod, TheCloseSnapshotsEveryPartnerSideAndThePhysicalStock)
{
    // Openings of C1: shipped 50.00, consigned out 30.00, consigned in 20.00
    // (kept as opening the books copies them into the current sides).
    db->exec(QStringLiteral(
                 "UPDATE ction SET FC_SPJ00 = :p2, FC_SPJ = :p2, WTJS = :p3, WTTOTAL = :p3, TTJS = :p4, TTTOTAL = :p4 WHERE dataid = :p1"),
             {kC1, 50 * kMoney, 30 * kMoney, 20 * kMoney});
    // The fixture's books closed periods 1 and 2 before these openings were
    // written in: their snapshots hold them too, as they would have.
    for (const int p : {1, 2})
        db->exec(
            QStringLiteral(
                "INSERT INTO wl_qm (Period, dcid, Side, Amount) VALUES (:p1, :p2, 'F', :p3), (:p1, :p2, 'W', :p4), (:p1, :p2, 'T', :p5)"),
            {p, kC1, 50 * kMoney, 30 * kMoney, 20 * kMoney});
    db->exec(QStringLiteral("INSERT INTO Qsw_kc (scid, ccid, Qty) VALUES (:p1, :p2, :p3)"), {kP, kW1, 5 * kQty});
    ASSERT_EQ(startWarehouseStock(), 0);
    EXPECT_EQ(physicalOf(kP, QString()), 5 * kQty) << "the warehouse start's opening is stock";
    ASSERT_GT(post(46, QString(), {{kP, 2, 0}}), 0); // 2026-03-10
    const int sale = buyTwiceSellFifteen();          // receivable +150.00
    const qint64 receivable = scalar(QStringLiteral("SELECT SKTOTAL FROM ction WHERE dataid = :p1"), {kC1});
    ASSERT_GT(receivable, 0);
    ASSERT_EQ(carryForward(), 0);
    ASSERT_EQ(close(), 0);

    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM wl_qm WHERE Period = 3 AND dcid = :p1"), {kC1}), 4) << "R, F, W and T";
    EXPECT_EQ(scalar(QStringLiteral("SELECT Qty FROM sw_qm WHERE Period = 3 AND scid = :p1"), {kP}), 7 * kQty);
    struct Case {
        const char* key;
        QString date;
        qint64 total;
    };
    const QString april = QStringLiteral("2026-04-15"), march = QStringLiteral("2026-03-05");
    const Case cases[] = {
        {"send", april, 50 * kMoney}, {"wststock", april, 30 * kMoney}, {"rewststock", april, 20 * kMoney},
        {"ction", april, receivable}, {"send", march, 50 * kMoney},     {"ction", march, 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(amountOf(k.key, k.date), k.total) << k.key << " at " << k.date.toStdString();
    EXPECT_EQ(physicalOf(kP, april), 7 * kQty);
    EXPECT_EQ(physicalOf(kP, march), 5 * kQty) << "before the warehouse bill of 2026-03-10";
    EXPECT_EQ(physicalOf(kP, QString()), 7 * kQty);

    // The answers come from the snapshot: a changed snapshot shows in them.
    db->exec(QStringLiteral("UPDATE wl_qm SET Amount = Amount + 10000 WHERE Period = 3 AND Side = 'W'"));
    db->exec(QStringLiteral("UPDATE sw_qm SET Qty = Qty + 100000000 WHERE Period = 3"));
    EXPECT_EQ(amountOf("wststock", april), 31 * kMoney);
    EXPECT_EQ(physicalOf(kP, april), 8 * kQty);
    db->exec(QStringLiteral("UPDATE wl_qm SET Amount = Amount - 10000 WHERE Period = 3 AND Side = 'W'"));
    db->exec(QStringLiteral("UPDATE sw_qm SET Qty = Qty - 100000000 WHERE Period = 3"));

    // The reopen drops every snapshot of the period; the answers stay.
    ASSERT_EQ(reopen(1), 0);
    for (const char* table : {"kc_qm", "kc_cb_qm", "wl_qm", "sw_qm"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Period = 3").arg(QLatin1StringView(table))), 0) << table;
    for (const Case& k : cases)
        EXPECT_EQ(amountOf(k.key, k.date), k.total) << k.key << " at " << k.date.toStdString() << " after the reopen";
    EXPECT_EQ(physicalOf(kP, april), 7 * kQty);
    EXPECT_GT(sale, 0);
}

// Warehouse stock started after a close: the closed periods hold its
// opening, so the as-of answers of later dates count it.
TEST_P(PostingPeriod, WarehouseStockStartedAfterACloseCountsItsOpeningAsOfLaterDates)
{
    buyTwiceSellFifteen();
    ASSERT_EQ(carryForward(), 0);
    ASSERT_EQ(close(), 0);
    db->exec(QStringLiteral("INSERT INTO Qsw_kc (scid, ccid, Qty) VALUES (:p1, :p2, :p3)"), {kP, kW1, 5 * kQty});
    EXPECT_EQ(physicalOf(kP, QString()), 0) << "not started";
    ASSERT_EQ(startWarehouseStock(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Qty FROM sw_qm WHERE Period = 3 AND scid = :p1"), {kP}), 5 * kQty);
    ASSERT_GT(post(47, QString(), {{kP, 1, 0}}, QStringLiteral("2026-04-10")), 0);
    EXPECT_EQ(physicalOf(kP, QStringLiteral("2026-04-09")), 5 * kQty);
    EXPECT_EQ(physicalOf(kP, QStringLiteral("2026-04-10")), 4 * kQty);
    EXPECT_EQ(physicalOf(kP, QString()), 4 * kQty);
    EXPECT_EQ(call("xt_kzbegin", {{QStringLiteral("@lMode"), -2}}), 3) << "a warehouse bill keeps it started";
}

// The system rebuild takes the trade period back to the opening period:
// no snapshot of a period closed before it is left.
TEST_P(PostingPeriod, TheSystemRebuildLeavesNoSnapshotOfTheClosedPeriods)
{
    db->exec(QStringLiteral("INSERT INTO Qsw_kc (scid, ccid, Qty) VALUES (:p1, :p2, :p3)"), {kP, kW1, 5 * kQty});
    ASSERT_EQ(startWarehouseStock(), 0);
    buyTwiceSellFifteen();
    ASSERT_GT(post(46, QString(), {{kP, 2, 0}}), 0); // a warehouse bill: it goes with the other bills
    ASSERT_EQ(carryForward(), 0);
    ASSERT_EQ(close(), 0);
    ASSERT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sw_qm WHERE Period = 3")), 1);
    ASSERT_EQ(undoCarryForward(), -9209);
    const QString keep = QStringLiteral("-1"), clear = QStringLiteral("0");
    ASSERT_EQ(call("X_XTCJ",
                   {{QStringLiteral("@PeriodBegin"), keep},
                    {QStringLiteral("@zdy1"), keep},
                    {QStringLiteral("@zdy2"), keep},
                    {QStringLiteral("@zdy3"), keep},
                    {QStringLiteral("@zdy4"), clear},
                    {QStringLiteral("@zdy5"), clear},
                    {QStringLiteral("@Oper_ID"), kManager}}),
              0);
    for (const char* table : {"kc_cb_qm", "wl_qm", "sw_qm"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Period >= 1").arg(QLatin1StringView(table))), 0) << table;
    EXPECT_EQ(physicalOf(kP, QStringLiteral("2026-04-15")), 5 * kQty);
    EXPECT_EQ(physicalOf(kP, QString()), 5 * kQty) << "the warehouse start's opening, the bill's move gone";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sw_mx")), 0);
    EXPECT_EQ(sysValue("factstocks"), "1") << "the warehouse stock stays started";
}

// The system rebuild's choices for the warehouse stock's openings (kind 44:
// 0 keep, -1 clear) and the cashier (kind 45: 0 keep, -1 the current books,
// 1 their openings too), each as the window sends it.
TEST_P(PostingPeriod, TheSystemRebuildClearsTheWarehouseOpeningsAndTheCashierAsChosen)
{
    db->exec(QStringLiteral("INSERT INTO Qsw_kc (scid, ccid, Qty) VALUES (:p1, :p2, :p3)"), {kP, kW1, 5 * kQty});
    ASSERT_EQ(startWarehouseStock(), 0);
    struct Case {
        const char *warehouse, *cashier;
        qint64 openingStock, cashierLines, openingItems, cashierOpenings, cheques;
        const char *started, *settled;
    };
    const Case cases[] = {
        {"0", "0", 5, 1, 1, 1, 1, "1", "2026-03-05"},
        {"0", "-1", 5, 0, 1, 1, 0, "1", ""},
        {"0", "1", 5, 0, 0, 0, 0, "0", ""},
        {"-1", "0", 0, 1, 1, 1, 1, "1", "2026-03-05"},
    };
    for (const Case& k : cases) {
        const std::string what = std::string("kinds 44 ") + k.warehouse + ", 45 " + k.cashier;
        for (const char* table : {"CAR_Cash_RJZ", "CAR_QC", "CAR_Jcgl"})
            db->exec(QStringLiteral("DELETE FROM %1").arg(QLatin1StringView(table)));
        db->exec(QStringLiteral("INSERT INTO CAR_QC (Type, acid, Balance) VALUES (0, :p1, 1000000)"), {kCashAccount});
        for (int period : {0, 3})
            db->exec(QStringLiteral("INSERT INTO CAR_Cash_RJZ (acid, KH_RQ, Period, JF_TTotal) VALUES (:p1, :p2, :p3, 10000)"),
                     {kCashAccount, period == 0 ? QStringLiteral("2025-12-30") : QStringLiteral("2026-03-02"), period});
        db->exec(QStringLiteral("INSERT INTO CAR_Jcgl (bankid, jc_sl, b_rq) VALUES (:p1, '001', '2026-03-01 10:00:00')"), {kCashAccount});
        setValue(QStringLiteral("RPOpenMonth"), QStringLiteral("1"));
        setValue(QStringLiteral("RPInitOver"), QStringLiteral("1"));
        setValue(QStringLiteral("RPSettleDate"), QStringLiteral("2026-03-05"));
        if (scalar(QStringLiteral("SELECT COUNT(*) FROM Qsw_kc")) == 0)
            db->exec(QStringLiteral("INSERT INTO Qsw_kc (scid, ccid, Qty) VALUES (:p1, :p2, :p3)"), {kP, kW1, 5 * kQty});

        const QString keep = QStringLiteral("-1");
        ASSERT_EQ(call("X_XTCJ",
                       {{QStringLiteral("@PeriodBegin"), keep},
                        {QStringLiteral("@zdy1"), keep},
                        {QStringLiteral("@zdy2"), keep},
                        {QStringLiteral("@zdy3"), keep},
                        {QStringLiteral("@zdy4"), QString::fromLatin1(k.warehouse)},
                        {QStringLiteral("@zdy5"), QString::fromLatin1(k.cashier)},
                        {QStringLiteral("@Oper_ID"), kManager}}),
                  0)
            << what;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COALESCE(SUM(Qty), 0) FROM Qsw_kc")), k.openingStock * kQty) << what;
        EXPECT_EQ(physicalOf(kP, QString()), k.openingStock * kQty) << what << ": the warehouse stock starts from its openings";
        EXPECT_EQ(sysValue("factstocks"), "1") << what;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CAR_Cash_RJZ WHERE Period <> 0")), k.cashierLines) << what;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CAR_Cash_RJZ WHERE Period = 0")), k.openingItems) << what;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CAR_QC")), k.cashierOpenings) << what;
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM CAR_Jcgl")), k.cheques) << what;
        EXPECT_EQ(sysValue("RPInitOver"), QString::fromLatin1(k.started)) << what;
        EXPECT_EQ(sysValue("RPSettleDate"), QString::fromLatin1(k.settled)) << what;
    }
}

// The account keys answer the account's balance in the books (the cost
// voucher of the carry-forward here), as of a date or now.
TEST_P(PostingPeriod, TheAccountKeysAnswerTheBalanceInTheBooks)
{
    buyTwiceSellFifteen();
    ASSERT_EQ(carryForward(), 0); // Dr cost of sales 90.00 / Cr stock 90.00, dated 2026-03-31
    struct Case {
        const char* key;
        QString account, date;
        qint64 total;
    };
    const Case cases[] = {
        {"atypece_v", kCostOfSales, QStringLiteral("2026-03-31"), 90 * kMoney},
        {"atypece_v", kCostOfSales, QStringLiteral("2026-03-30"), 0},
        {"atypece_v", kCostOfSales, QString(), 90 * kMoney},
        {"atypece_v", kStock, QStringLiteral("2026-04-30"), -90 * kMoney},
        {"atypece_v", kCostOfSales.left(5), QStringLiteral("2026-12-31"), 90 * kMoney},
        {"ation_pz_w", kCostOfSales, QStringLiteral("2026-03-31"), 90 * kMoney},
    };
    for (const Case& k : cases)
        EXPECT_EQ(curTotal(k.key, k.account, {}, {}, {}, k.date).second, k.total)
            << k.key << " " << k.account.toStdString() << " " << k.date.toStdString();
}

// The cost voucher sums the period's cost by costing class and business
// purpose: a line per account, not a pair per goods.
TEST_P(PostingPeriod, TheCarryVoucherHasALinePerAccountNotAPairPerGoods)
{
    for (const QString& g : {kP, kQ, kX})
        ASSERT_GT(buy(g, 10, 5), 0);
    ASSERT_GT(post(11, kC1, {{kP, 2, 9}, {kQ, 3, 9}}, QStringLiteral("2026-03-11")), 0); // cost 25.00
    const int loss = post(9, QString(), {{kX, 4, 0}}, QStringLiteral("2026-03-12"));     // cost 20.00
    ASSERT_GT(loss, 0);
    ASSERT_GT(post(9, QString(), {{kQ, 1, 0}}, QStringLiteral("2026-03-13")), 0); // cost 5.00, no purpose
    // The loss names a business purpose whose account takes its cost.
    db->exec(QStringLiteral("INSERT INTO Xb_OType (billstyle, wh_mc, acid) VALUES (9, :p1, :p2)"),
             {QStringLiteral("盘亏"), kCostDifference});
    db->exec(QStringLiteral("UPDATE sd_lead SET IF_DJSH = :p1 WHERE dcode = :p2"), {QStringLiteral("盘亏"), loss});
    ASSERT_EQ(carryForward(), 0);
    using L = std::tuple<QString, qint64, qint64>;
    EXPECT_EQ(carryLines(), (QList<L>{{kCostOfSales, 30 * kMoney, 0}, {kCostDifference, 20 * kMoney, 0}, {kStock, 0, 50 * kMoney}}));
}

// Consignment out, its return and its settlement: the carry voucher moves
// the cost out to the consigned-out goods, the return's back to the stock,
// and the settlement's from the consigned-out goods to the cost of sales.
TEST_P(PostingPeriod, TheCarryVoucherBringsAConsignmentReturnBackToTheStock)
{
    db->exec(QStringLiteral("UPDATE Pz_KMDB SET acid = :p1 WHERE dbxm_no = 4"), {kCostDifference}); // the consigned-out goods
    ASSERT_GT(buy(kX, 10, 6), 0);
    ASSERT_GT(post(25, kC1, {{kX, 4, 10}}), 0);                               // cost 24.00
    ASSERT_GT(post(30, kC1, {{kX, 1, 10}}, QStringLiteral("2026-03-11")), 0); // 6.00 back
    ASSERT_GT(post(26, kC1, {{kX, 2, 10}}, QStringLiteral("2026-03-12")), 0); // 12.00 sold
    ASSERT_EQ(carryForward(), 0);
    std::map<QString, qint64> net;
    for (const auto& [acid, debit, credit] : carryLines())
        net[acid] += debit - credit;
    EXPECT_EQ(net, (std::map<QString, qint64>{{kCostDifference, 6 * kMoney}, {kCostOfSales, 12 * kMoney}, {kStock, -18 * kMoney}}));
}

// Stock of all goods as of a date after a close: the snapshot plus the
// moves since, read through the bills of the later periods, agrees with the
// sums of the single goods (read through their moves) and with the stock now.
TEST_P(PostingPeriod, StockOfAllGoodsAsOfADateIsTheSnapshotPlusTheMovesSince)
{
    ASSERT_GT(buy(kP, 10, 5), 0);
    ASSERT_EQ(carryForward(), 0);
    ASSERT_EQ(close(), 0);
    ASSERT_GT(post(34, kS1, {{kP, 2, 6}}, QStringLiteral("2026-04-02")), 0);
    ASSERT_GT(post(34, kS1, {{kQ, 3, 4}}, QStringLiteral("2026-04-20")), 0);
    auto all = [&](const QString& date) { return curTotal("gtion", {}, {}, {}, {}, date); };
    auto goods = [&](const QString& g, const QString& date) { return curTotal("gtion", {}, g, {}, {}, date); };
    const QString march = QStringLiteral("2026-03-31"), early = QStringLiteral("2026-04-10"), late = QStringLiteral("2026-04-30");
    EXPECT_EQ(all(early).first - all(march).first, 2 * kQty);
    EXPECT_EQ(all(late).first - all(early).first, 3 * kQty);
    EXPECT_EQ(all(late).second - all(early).second, 12 * kMoney);
    EXPECT_EQ(all(late), all(QString())) << "no move after the last date";
    for (const QString& d : {march, early, late}) {
        const auto p = goods(kP, d), q = goods(kQ, d);
        EXPECT_GE(all(d).first, p.first + q.first) << d.toStdString();
    }
    EXPECT_EQ(goods(kP, late).first - goods(kP, march).first, 2 * kQty);
}

INSTANTIATE_TEST_SUITE_P(Engines, PostingPeriod, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
