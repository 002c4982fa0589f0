// The bills of account rows (other payments and receipts, cash expenses,
// bank deposits and withdrawals, collections and payments on behalf of
// others, outsourcing payments) and the opening production issues, posted,
// reversed and deleted as the client sends them: their debits and credits,
// the partner sides of their rows on the receivable and payable, the
// prepared voucher and no stock.
#include "PostingAccountsFixture.h"

namespace {

const QString kBank = QStringLiteral("0000100005");

class PostingAccountBills : public PostingAccountsFixture {
protected:
    void SetUp() override
    {
        PostingAccountsFixture::SetUp();
        if (c)
            db->exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction) "
                                    "VALUES (:p1, '00001', 2, 0, '1002', '银行存款', '银行存款', 'd')"),
                     {kBank});
    }
    // A bill of the type: grid rows on the accounts with their amounts, then
    // the header's money row on `money` with the grid total, as the window
    // builds them.
    int accountBill(int billstyle, const QString& partner, const QList<std::pair<QString, double>>& grid, const QString& money,
                    QVariant* out = nullptr)
    {
        // The packet helper takes a negative amount as a price of one unit.
        auto row = [](const QString& acid, double amount, int usedType) {
            Line l = amount < 0 ? Line{QString(), 1, amount} : Line{QString(), 0, 0, amount};
            l.account = acid;
            l.usedType = usedType;
            return l;
        };
        QList<Line> lines;
        double total = 0;
        for (const auto& [acid, amount] : grid) {
            lines.append(row(acid, amount, 1));
            total += amount;
        }
        if (!money.isEmpty())
            lines.append(row(money, total, 2));
        return post(billstyle, partner, lines, QStringLiteral("2026-03-12"), out);
    }
    qint64 side(const char* column, const QString& partner)
    {
        return scalar(QStringLiteral("SELECT %1 FROM ction WHERE dataid = :p1").arg(QLatin1StringView(column)), {partner});
    }
};

} // namespace

// Every type of account rows posts its rows on their accounts against the
// header's money row, in the direction of the type, queues them as one
// balanced entry and moves no stock; the reversal books the same lines
// negated and a delete takes the bill away.
TEST_P(PostingAccountBills, EveryTypeOfAccountRowsPostsItsRowsAgainstItsMoneyRow)
{
    struct Case {
        int billstyle;
        bool paysOut; // the money row is credited
    };
    const Case cases[] = {{3, true}, {35, true}, {36, true}, {101, true}, {164, true}, {77, false}, {93, false}, {100, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.billstyle);
        const QString money = k.billstyle == 77 ? kBank : kCashAccount;
        const int bill = accountBill(k.billstyle, QString(), {{kCostOfSales, 30}, {kIncome, 20}}, money);
        ASSERT_GT(bill, 0);
        const qint64 grid = k.paysOut ? 1 : 0;
        const QList<Posting> expected{{kCostOfSales, grid * 30 * kMoney, (1 - grid) * 30 * kMoney},
                                      {kIncome, grid * 20 * kMoney, (1 - grid) * 20 * kMoney},
                                      {money, (1 - grid) * 50 * kMoney, grid * 50 * kMoney}};
        EXPECT_EQ(rows(bill), expected);
        EXPECT_EQ(queue(bill), expected);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Draft FROM sd_lead WHERE dcode = :p1"), {bill}), 2);
        EXPECT_EQ(scalar(QStringLiteral("SELECT VchState FROM sd_lead WHERE dcode = :p1"), {bill}), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM kc_mx WHERE dcode = :p1"), {bill}), 0);

        const int red = reverse(bill);
        ASSERT_GT(red, 0);
        QList<Posting> negated;
        for (const Posting& p : expected)
            negated.append({p.acid, -p.debit, -p.credit});
        EXPECT_EQ(queue(red), negated);
        EXPECT_EQ(reverse(bill), -8177);

        const int again = accountBill(k.billstyle, QString(), {{kCostOfSales, 12.5}}, money);
        ASSERT_GT(again, 0);
        EXPECT_EQ(deleteBill(again, k.billstyle).result.toInt(), again);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE dcode = :p1"), {again}), 0);
        EXPECT_EQ(queue(again), QList<Posting>{});
    }
    EXPECT_EQ(count("kc_mx"), 0);
}

// Rows on the receivable move the partner's R by debit - credit, rows on
// the payable its P by credit - debit; the reversal and the delete take the
// side back. A negative amount posts on the other side.
TEST_P(PostingAccountBills, RowsOnTheReceivableOrPayableMoveThePartnersSides)
{
    // An other payment of 100.00 to the supplier on the payable: P down.
    const int payment = accountBill(36, kS1, {{kPayable, 100}}, kCashAccount);
    ASSERT_GT(payment, 0);
    EXPECT_EQ(side("FKTOTAL", kS1), -100 * kMoney);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Amount) FROM wl_mx WHERE dcode = :p1 AND Side = 'P'"), {payment}), -100 * kMoney);

    // An other receipt from the customer: 80.00 on the receivable (R down)
    // and a correction of -5.00 on the payable (debited: P down by 5.00 more).
    const int receipt = accountBill(93, kC1, {{kReceivable, 80}, {kPayable, -5}}, kCashAccount);
    ASSERT_GT(receipt, 0);
    EXPECT_EQ(rows(receipt), (QList<Posting>{{kReceivable, 0, 80 * kMoney}, {kPayable, 5 * kMoney, 0}, {kCashAccount, 75 * kMoney, 0}}));
    EXPECT_EQ(side("SKTOTAL", kC1), -80 * kMoney);
    EXPECT_EQ(side("FKTOTAL", kC1), -5 * kMoney);

    ASSERT_GT(reverse(receipt), 0);
    EXPECT_EQ(side("SKTOTAL", kC1), 0);
    EXPECT_EQ(side("FKTOTAL", kC1), 0);
    EXPECT_EQ(deleteBill(payment, 36).result.toInt(), payment);
    EXPECT_EQ(side("FKTOTAL", kS1), 0);
}

// The adjustments lower the partner's receivable (98) or payable (99) by
// their rows and queue those rows against the receivable or payable
// account, so that the books' side moves with the partner's; the reversal
// queues them negated.
TEST_P(PostingAccountBills, AdjustmentsQueueTheirRowsAgainstTheReceivableOrPayable)
{
    struct Case {
        int billstyle;
        QString partner, side, rowAccount;
        double amount;
        QList<Posting> expected;
    };
    const Case cases[] = {
        {98, kC1, QStringLiteral("SKTOTAL"), kCostOfSales, 70, {{kCostOfSales, 70 * kMoney, 0}, {kReceivable, 0, 70 * kMoney}}},
        {99, kS1, QStringLiteral("FKTOTAL"), kIncome, 40, {{kPayable, 40 * kMoney, 0}, {kIncome, 0, 40 * kMoney}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.billstyle);
        Line row{QString(), 0, 0, k.amount};
        row.account = k.rowAccount;
        row.usedType = 2;
        const int bill = post(k.billstyle, k.partner, {row}, QStringLiteral("2026-03-12"));
        ASSERT_GT(bill, 0);
        EXPECT_EQ(side(k.side.toLatin1().constData(), k.partner), -qint64(k.amount) * kMoney);
        EXPECT_EQ(queue(bill), k.expected);
        const int red = reverse(bill);
        ASSERT_GT(red, 0);
        QList<Posting> negated;
        for (const Posting& p : k.expected)
            negated.append({p.acid, -p.debit, -p.credit});
        EXPECT_EQ(queue(red), negated);
        EXPECT_EQ(side(k.side.toLatin1().constData(), k.partner), 0);
    }
}

// A bill whose debits and credits differ, and one on the receivable
// without a partner, are refused and leave nothing.
TEST_P(PostingAccountBills, AnUnbalancedBillOrOneOnTheReceivableWithoutPartnerIsRefused)
{
    Line grid{QString(), 0, 0, 30};
    grid.account = kCostOfSales;
    Line money{QString(), 0, 0, 20};
    money.account = kCashAccount;
    money.usedType = 2;
    QVariantList packet{rowPacket(35, QStringLiteral("2026-03-12"), QString(), grid),
                        rowPacket(35, QStringLiteral("2026-03-12"), QString(), money)};
    QString error;
    try {
        process(pmSave, ownerData(headPacket(35, QStringLiteral("2026-03-12"), QString()), packet));
    } catch (const ServerError& e) {
        error = e.message();
    }
    EXPECT_TRUE(error.contains(QStringLiteral("借方合计不等于贷方合计"))) << error.toStdString();

    EXPECT_EQ(accountBill(93, QString(), {{kReceivable, 10}}, kCashAccount), -6013);
    EXPECT_EQ(count("sd_lead"), 0);
    EXPECT_EQ(count("dly"), 0);
    EXPECT_EQ(count("pz_qsd"), 0);
}

// The opening production issues are kept with Draft 8 and their rows in
// cddraft: no stock, no partner, no voucher; stored again in place, never
// reversed and deleted as drafts are.
TEST_P(PostingAccountBills, OpeningIssuesAreKeptWithoutStockEffect)
{
    ASSERT_GT(buy(kP, 10, 5), 0);
    for (const int billstyle : {170, 171}) {
        SCOPED_TRACE(billstyle);
        const int issue = post(billstyle, QString(), {{kP, 4, 5}});
        ASSERT_GT(issue, 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Draft FROM sd_lead WHERE dcode = :p1"), {issue}), 8);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM cddraft WHERE dcode = :p1"), {issue}), 1);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM dly WHERE dcode = :p1"), {issue}), 0);
        EXPECT_EQ(pool(kP), (Stock{10 * kQty, 50 * kMoney}));

        const QVariantList other{rowPacket(billstyle, QStringLiteral("2026-03-10"), QString(), {kP, 2, 5}),
                                 rowPacket(billstyle, QStringLiteral("2026-03-10"), QString(), {kQ, 1, 5})};
        const int again = process(pmSave,
                                  ownerData(headPacket(billstyle, QStringLiteral("2026-03-10"), QString()), other,
                                            QVariantList{issue, billstyle, QString(), QString()}))
                              .result.toInt();
        EXPECT_EQ(again, issue);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM cddraft WHERE dcode = :p1"), {issue}), 2);
        EXPECT_EQ(reverse(issue), -8183) << "a kept opening issue has nothing to reverse";
        EXPECT_EQ(execProc(*c, QStringLiteral("suc_deledsd_lead"), pairs({{QStringLiteral("@dcode"), issue}})).result.toInt(), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE dcode = :p1"), {issue}), 0);
    }
    EXPECT_EQ(count("pz_qsd_lead"), 1) << "only the purchase is queued";
}

// A posted bill of account rows changed (ProcessBill pmUpdate): its rows get
// their debit and credit anew, the partner side and the prepared voucher
// follow the new amounts.
TEST_P(PostingAccountBills, AChangedBillOfAccountRowsTakesItsNewAmounts)
{
    const int payment = accountBill(36, kS1, {{kPayable, 100}}, kCashAccount);
    ASSERT_GT(payment, 0);
    Line grid{QString(), 0, 0, 40};
    grid.account = kPayable;
    Line money{QString(), 0, 0, 40};
    money.account = kCashAccount;
    money.usedType = 2;
    const QVariant info = QVariantList{payment, 36, kManager, QStringLiteral("2026-03-12")};
    const CallResult r = process(pmUpdate,
                                 ownerData(headPacket(36, QStringLiteral("2026-03-12"), kS1),
                                           {rowPacket(36, QStringLiteral("2026-03-12"), kS1, grid),
                                            rowPacket(36, QStringLiteral("2026-03-12"), kS1, money)},
                                           info));
    ASSERT_EQ(r.result.toInt(), payment);
    EXPECT_EQ(side("FKTOTAL", kS1), -40 * kMoney);
    const QList<Posting> expected{{kPayable, 40 * kMoney, 0}, {kCashAccount, 0, 40 * kMoney}};
    EXPECT_EQ(rows(payment), expected);
    EXPECT_EQ(queue(payment), expected);
}

INSTANTIATE_TEST_SUITE_P(Engines, PostingAccountBills, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
