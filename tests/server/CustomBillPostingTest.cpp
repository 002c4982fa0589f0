// A custom bill type, added as the custom bill list adds it, with its
// voucher pattern, entered and posted as the bill window sends it: its rows
// on the items' accounts against the pattern's main account, its prepared
// voucher made into a voucher, the operator's right on the type checked on
// the server, and the type kept while a bill uses it (101).
#include "PostingAccountsFixture.h"

namespace {

const QString kClerk = QStringLiteral("0000000007");
const QString kPassword = QStringLiteral("pw 1234");
constexpr int kRightMissing = -8044;

class CustomBillPosting : public PostingAccountsFixture {
protected:
    void SetUp() override
    {
        PostingAccountsFixture::SetUp();
        if (IsSkipped())
            return;
        db->addOperator(kClerk, QStringLiteral("007"), QStringLiteral("录入员"), kPassword);
        clerk = openSession(*server, kClerk, kPassword);
    }
    int saveType(const char* mode, int billstyle, const QString& name = {})
    {
        return execProc(*c, QStringLiteral("Suc_Savext_dj_zdy"),
                        pairs({{QStringLiteral("@cMode"), QString::fromLatin1(mode)},
                               {QStringLiteral("@billstyle"), billstyle},
                               {QStringLiteral("@zdy1"), QString()},
                               {QStringLiteral("@zdy2"), name},
                               {QStringLiteral("@zdy3"), QStringLiteral("QTRK")},
                               {QStringLiteral("@zdy4"), QString()},
                               {QStringLiteral("@zdy5"), QString()}}))
            .result.toInt();
    }
    // The pattern as the voucher-pattern dialog stores it: the direction and
    // main account on the type, the main row, then the items.
    void pattern(int billstyle, const char* direction, const QString& main, const QStringList& items)
    {
        const QString d = QString::fromLatin1(direction);
        const QString other = d == u"D" ? QStringLiteral("L") : QStringLiteral("D");
        db->exec(QStringLiteral("UPDATE Xb_billstyle SET ZDR_name2 = :p1, ZDR_name3 = :p2 WHERE billstyle = :p3"), {d, main, billstyle});
        db->exec(QStringLiteral("INSERT INTO xt_dj_zdy (billstyle, aCode, wh_mc, acid, direct) VALUES (:p1, '', '', :p2, :p3)"),
                 {billstyle, main, d});
        int n = 0;
        for (const QString& acid : items) {
            ++n;
            db->exec(QStringLiteral("INSERT INTO xt_dj_zdy (billstyle, aCode, wh_mc, acid, direct) VALUES (:p1, :p2, :p3, :p4, :p5)"),
                     {billstyle, QStringLiteral("X%1").arg(n), QStringLiteral("项目%1").arg(n), acid, other});
        }
    }
    // A bill of item rows with their amounts, as the window sends it (each
    // row's account from the item picked), by the session given.
    int enter(int billstyle, const QList<std::pair<QString, double>>& items, ServerConnection* s = nullptr, QString* error = nullptr)
    {
        QList<Line> lines;
        for (const auto& [acid, amount] : items) {
            Line l = amount < 0 ? Line{QString(), 1, amount} : Line{QString(), 0, 0, amount};
            l.account = acid;
            lines.append(l);
        }
        try {
            return post(billstyle, QString(), lines, QStringLiteral("2026-03-12"), nullptr, s);
        } catch (const ServerError& e) {
            if (error)
                *error = e.message();
            return 0;
        }
    }
    // "Pz_Qc_MergVoucher001;1" as the voucher-import window calls it for one bill.
    std::pair<int, qint64> makeVoucher(int dcode, int billstyle)
    {
        const CallResult r = execProc(*c, QStringLiteral("Pz_Qc_MergVoucher001;1"),
                                      pairs({{QStringLiteral("@zdy1"), QStringLiteral("0")},
                                             {QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")},
                                             {QStringLiteral("@MS_zt"), 1},
                                             {QStringLiteral("@dcode"), dcode},
                                             {QStringLiteral("@billstyle"), billstyle},
                                             {QStringLiteral("@zdy2"), 0},
                                             {QStringLiteral("@szOperator"), kManager},
                                             {QStringLiteral("@zdy3"), 0}}));
        return {r.result.toInt(), packetValue(r.args.at(2), QStringLiteral("@zdy3")).toLongLong()};
    }
    std::unique_ptr<ServerConnection> clerk;
};

} // namespace

// Both directions of the pattern: the items take the side opposite to the
// main account, which balances the bill whatever money row the client sent;
// the prepared voucher holds the same lines, the voucher made from it too;
// no stock moves; the type in use is not deleted (101) until its bills go.
TEST_P(CustomBillPosting, ACustomBillPostsItsItemsAgainstTheMainAccountAndIsVouchered)
{
    struct Case {
        const char* direction;
        bool mainDebited;
    };
    for (const Case& k : {Case{"D", true}, Case{"L", false}}) {
        SCOPED_TRACE(k.direction);
        const int type = saveType("A", 0, QStringLiteral("其他入库单(自定义)"));
        ASSERT_GT(type, 1000);
        pattern(type, k.direction, kCashAccount, {kIncome, kCostOfSales});

        // The client's money row on another account is replaced by the main row.
        Line foreign{QString(), 0, 0, 99};
        foreign.account = kPayable;
        foreign.usedType = 2;
        Line a{QString(), 0, 0, 30}, b{QString(), 0, 0, 20};
        a.account = kIncome;
        b.account = kCostOfSales;
        const int bill = post(type, QString(), {a, b, foreign}, QStringLiteral("2026-03-12"));
        ASSERT_GT(bill, 0);
        const qint64 m = k.mainDebited ? 1 : 0;
        const QList<Posting> expected{{kIncome, (1 - m) * 30 * kMoney, m * 30 * kMoney},
                                      {kCostOfSales, (1 - m) * 20 * kMoney, m * 20 * kMoney},
                                      {kCashAccount, m * 50 * kMoney, (1 - m) * 50 * kMoney}};
        EXPECT_EQ(rows(bill), expected);
        EXPECT_EQ(queue(bill), expected);
        EXPECT_EQ(scalar(QStringLiteral("SELECT billstyle FROM sd_lead WHERE dcode = :p1"), {bill}), type) << "the type's own number";
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM kc_mx WHERE dcode = :p1"), {bill}), 0);

        EXPECT_EQ(saveType("D", type), 101);
        const auto [code, voucher] = makeVoucher(bill, type);
        ASSERT_EQ(code, 0);
        ASSERT_GT(voucher, 0);
        EXPECT_EQ(read(QStringLiteral("SELECT acid, JF_TTotal, DF_TTotal FROM Pz_sd WHERE dcode = :p1 ORDER BY acid"), voucher),
                  (QList<Posting>{{kCashAccount, m * 50 * kMoney, (1 - m) * 50 * kMoney},
                                  {kIncome, (1 - m) * 30 * kMoney, m * 30 * kMoney},
                                  {kCostOfSales, (1 - m) * 20 * kMoney, m * 20 * kMoney}}));
        EXPECT_EQ(scalar(QStringLiteral("SELECT VchState FROM sd_lead WHERE dcode = :p1"), {bill}), 2);
    }
    EXPECT_EQ(count("kc_mx"), 0);
}

// A row off the pattern, a type without a pattern and a bill of no item rows
// are refused and leave nothing; a negative amount goes to the other side.
TEST_P(CustomBillPosting, RowsOffThePatternAreRefused)
{
    const int type = saveType("A", 0, QStringLiteral("其他入库单(自定义)"));
    const int bare = saveType("A", 0, QStringLiteral("未配置"));
    pattern(type, "L", kCashAccount, {kIncome});
    struct Case {
        int billstyle;
        QList<std::pair<QString, double>> items;
        const char* error;
    };
    const Case cases[] = {{type, {{kCostOfSales, 10}}, "不是自定义单据"},
                          {type, {{kCashAccount, 10}}, "不是自定义单据"},
                          {bare, {{kIncome, 10}}, "还没有设置凭证科目"}};
    for (const Case& k : cases) {
        QString error;
        EXPECT_EQ(enter(k.billstyle, k.items, nullptr, &error), 0);
        EXPECT_TRUE(error.contains(QString::fromUtf8(k.error))) << error.toStdString();
    }
    EXPECT_EQ(count("sd_lead"), 0);
    EXPECT_EQ(count("pz_qsd"), 0);

    const int bill = enter(type, {{kIncome, 30}, {kIncome, -5}});
    ASSERT_GT(bill, 0);
    const QList<Posting> posted{{kIncome, 30 * kMoney, 0}, {kIncome, 0, 5 * kMoney}, {kCashAccount, 0, 25 * kMoney}};
    EXPECT_EQ(rows(bill), posted);

    // The queue nets the lines of one account. Reversed in red, the bill
    // queues the same lines negated; another one is deleted with its entry.
    EXPECT_EQ(queue(bill), (QList<Posting>{{kIncome, 25 * kMoney, 0}, {kCashAccount, 0, 25 * kMoney}}));
    const int red = reverse(bill);
    ASSERT_GT(red, 0);
    QList<Posting> negated;
    for (const Posting& p : queue(bill))
        negated.append({p.acid, -p.debit, -p.credit});
    EXPECT_EQ(queue(red), negated);
    const int again = enter(type, {{kIncome, 12}});
    ASSERT_GT(again, 0);
    EXPECT_EQ(deleteBill(again, type).result.toInt(), again);
    EXPECT_EQ(queue(again), QList<Posting>{});
}

// An operator enters a custom type only with the right on it, checked on
// the server; the right withdrawn, he is refused again.
TEST_P(CustomBillPosting, OnlyAnOperatorWithTheRightOnTheTypeEntersIt)
{
    const int type = saveType("A", 0, QStringLiteral("其他入库单(自定义)"));
    pattern(type, "L", kCashAccount, {kIncome});
    EXPECT_EQ(enter(type, {{kIncome, 10}}, clerk.get()), kRightMissing);
    EXPECT_EQ(count("sd_lead"), 0);

    auto grant = [&](const char* mode) {
        execProc(*c, QStringLiteral("Suc_set_djrts;1"),
                 pairs({{QStringLiteral("@cmode"), QString::fromLatin1(mode)},
                        {QStringLiteral("@oper_id"), kClerk},
                        {QStringLiteral("@billstyle"), type}}));
    };
    grant("A");
    EXPECT_GT(enter(type, {{kIncome, 10}}, clerk.get()), 0);
    grant("D");
    EXPECT_EQ(enter(type, {{kIncome, 10}}, clerk.get()), kRightMissing);
    EXPECT_EQ(count("sd_lead"), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, CustomBillPosting, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
