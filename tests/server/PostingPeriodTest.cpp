// The trade period close under the moving average: the cost carry-forward
// voucher, the residue adjustment, the close with its snapshots and the
// reopen, with the calls the period windows make.
#include "LedgerFixture.h"
#include "PostingAccountsFixture.h"

#include "db/engine/SqlQuery.h"

namespace {

class PostingPeriod : public PostingAccountsFixture {
protected:
    void SetUp() override
    {
        PostingAccountsFixture::SetUp();
        if (c)
            setValue(QStringLiteral("JxcPeriod"), QStringLiteral("3"));
    }
    int carryForward() { return call("Pz_pzcbjz;1", {{QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")}, {QStringLiteral("@MS_zt"), 1},
                                                       {QStringLiteral("@szOperator"), kManager}}); }
    int undoCarryForward() { return call("Suc_FJZSY_one;1", {}); }
    int close() { return call("Jb_Jxcjz;1", {}); }
    int reopen(int mode)
    {
        return call("Jb_FJZ;1", {{QStringLiteral("@cMode"), mode}, {QStringLiteral("@szEndDate"), QStringLiteral("2026-04-02")},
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
        db::SqlQuery q(db->c(), QStringLiteral("SELECT l.acid, l.JF_TTotal, l.DF_TTotal FROM Pz_sd l JOIN Pz_sd_lead h ON h.dcode = l.dcode "
                                               "WHERE h.SrcKind = 'K' ORDER BY l.LineNo"));
        q.exec();
        while (q.next())
            out.append({q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toLongLong()});
        return out;
    }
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

TEST_P(PostingPeriod, TheCarryForwardBooksTheCostOfSalesAndTheCloseMovesThePeriodOn)
{
    buyTwiceSellFifteen();
    ASSERT_EQ(carryForward(), 0);
    using L = std::tuple<QString, qint64, qint64>;
    EXPECT_EQ(carryLines(), (QList<L>{{kCostOfSales, 90 * kMoney, 0}, {kStock, 0, 90 * kMoney}}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE SrcKind = 'K' AND MS_zt = 1 AND Period = 3 AND Date = '2026-03-31'")), 1);
    EXPECT_EQ(sysValue("EndState"), "in");
    EXPECT_EQ(carryForward(), -9208) << "carried forward already";
    EXPECT_EQ(buy(kP, 1, 5), -8172) << "no posting while the carry-forward is under way";
    EXPECT_EQ(openProc(*c, QStringLiteral("Suc_JZSYView"), pairs({{QStringLiteral("@billstyle"), 11}, {QStringLiteral("@szPeriod"), QStringLiteral("3")}}))
                  .rowCount(),
              1);

    ASSERT_EQ(close(), 0);
    EXPECT_EQ(sysValue("JxcPeriod"), "4");
    EXPECT_EQ(sysValue("EndState"), "out");
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Qty) FROM kc_qm WHERE Period = 3 AND scid = :p1 AND ccid = :p2"), {kP, kW1}), 5 * kQty);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(cbTotal) FROM kc_qm WHERE Period = 3 AND scid = :p1 AND ccid = :p2"), {kP, kW1}), 30 * kMoney);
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
    EXPECT_EQ(carryLines(), (QList<L>{{kCostOfSales, 143333, 0}, {kStock, 0, 143333}})) << "the sale's 13.3333 and the residue's 1.00";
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

INSTANTIATE_TEST_SUITE_P(Engines, PostingPeriod, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
