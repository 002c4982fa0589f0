// What a posting looks up before it writes (the settings, the period, the
// bill type's right and audit order, the operator, the partner, the store
// and the goods), read in the bill's own transaction or kept from the
// session's last bill while nothing was written since: a change made between
// two bills of one session, by another connection or by the session itself,
// decides the second bill.
#include "PostingFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

class PostingLookups : public PostingFixture {};

const QString kClerk = QStringLiteral("0000000009");
constexpr int kPurchaseFunction = 1091; // B_fuclb's entry of the purchase bill (type 34)

TEST_P(PostingLookups, AChangeBetweenTwoBillsOfASessionDecidesTheSecond)
{
    db->addOperator(kClerk, QStringLiteral("009"), QStringLiteral("Clerk"), QStringLiteral("clerk-Pass 9"));
    db->grant(kClerk, kPurchaseFunction);
    auto clerk = openSession(*server, kClerk, QStringLiteral("clerk-Pass 9"));
    auto clerkBuys = [&] { return post(34, kS1, {{kP, 1, 5}}, QStringLiteral("2026-03-10"), nullptr, clerk.get()); };
    ASSERT_GT(clerkBuys(), 0);

    auto sql = [&](const char* text, const QVariantList& values = {}) {
        return [this, text, values] { db->exec(QString::fromUtf8(text), values); };
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        int expected; // 1: posted
        std::function<void()> undo;
    };
    const Case cases[] = {
        {"the right taken from the clerk's group", sql("UPDATE B_yhpz SET limitno = 0 WHERE limitno = 1091"), -8044,
         sql("UPDATE B_yhpz SET limitno = 1091 WHERE limitno = 0")},
        {"the clerk made manager without the right",
         [&] {
             sql("UPDATE B_yhpz SET limitno = 0 WHERE limitno = 1091")();
             sql("UPDATE B_ZYqx SET ISMANAGER = 1 WHERE zcid = :p1", {kClerk})();
         },
         1,
         [&] {
             sql("UPDATE B_ZYqx SET ISMANAGER = 0 WHERE zcid = :p1", {kClerk})();
             sql("UPDATE B_yhpz SET limitno = 1091 WHERE limitno = 0")();
         }},
        {"the type's name with spaces around it still names its function",
         [&] {
             sql("UPDATE Xb_billstyle SET Name = ' 进货单 ' WHERE billstyle = 34")();
             sql("UPDATE B_yhpz SET limitno = 0 WHERE limitno = 1091")();
         },
         -8044,
         [&] {
             sql("UPDATE Xb_billstyle SET Name = '进货单' WHERE billstyle = 34")();
             sql("UPDATE B_yhpz SET limitno = 1091 WHERE limitno = 0")();
         }},
        {"the type renamed to a caption no function has, the right taken: no right to check",
         [&] {
             sql("UPDATE Xb_billstyle SET Name = '进货单X' WHERE billstyle = 34")();
             sql("UPDATE B_yhpz SET limitno = 0 WHERE limitno = 1091")();
         },
         1,
         [&] {
             sql("UPDATE Xb_billstyle SET Name = '进货单' WHERE billstyle = 34")();
             sql("UPDATE B_yhpz SET limitno = 1091 WHERE limitno = 0")();
         }},
        {"the type renamed to the sale's caption", sql("UPDATE Xb_billstyle SET Name = '销售单' WHERE billstyle = 34"), -8044,
         sql("UPDATE Xb_billstyle SET Name = '进货单' WHERE billstyle = 34")},
        {"the partner deleted", sql("UPDATE ction SET deled = 1 WHERE dataid = :p1", {kS1}), -6013,
         sql("UPDATE ction SET deled = 0 WHERE dataid = :p1", {kS1})},
        {"the partner made a class", sql("UPDATE ction SET child = 1 WHERE dataid = :p1", {kS1}), -6013,
         sql("UPDATE ction SET child = 0 WHERE dataid = :p1", {kS1})},
        {"the store deleted", sql("UPDATE stion SET deled = 1 WHERE dataid = :p1", {kW1}), -6015,
         sql("UPDATE stion SET deled = 0 WHERE dataid = :p1", {kW1})},
        {"the goods deleted", sql("UPDATE gtion SET deled = 1 WHERE dataid = :p1", {kP}), -6001,
         sql("UPDATE gtion SET deled = 0 WHERE dataid = :p1", {kP})},
        {"the goods made a class", sql("UPDATE gtion SET child = 1 WHERE dataid = :p1", {kP}), -6003,
         sql("UPDATE gtion SET child = 0 WHERE dataid = :p1", {kP})},
        {"the books closed again", sql("UPDATE Xb_xtdata_cw SET SubValue = '0' WHERE lower(SubName) = 'iniover'"), -8170,
         sql("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE lower(SubName) = 'iniover'")},
        {"the trade side's own spelling of the value", sql("INSERT INTO SysData (SubName, SubValue) VALUES ('IniOver', '0')"), -8170,
         sql("DELETE FROM SysData WHERE SubName = 'IniOver'")},
        {"a period calendar without the bill's date",
         sql("INSERT INTO B_Month_jc (period, StartDate, EndDate) VALUES (1, '2026-01-01', '2026-01-31')"), -8173,
         sql("DELETE FROM B_Month_jc")},
        {"the carry-forward under way", sql("UPDATE Xb_xtdata_cw SET SubValue = 'in' WHERE lower(SubName) = 'endstate'"), -8172,
         sql("UPDATE Xb_xtdata_cw SET SubValue = 'out' WHERE lower(SubName) = 'endstate'")},
        {"the type put under audit from 0",
         [&] {
             sql("UPDATE Xb_billstyle SET AudtgOrder = 1 WHERE billstyle = 34")();
             sql("INSERT INTO J_djaudlel (Billstyle, AuditlelID, AuditLeveal, AuditlelName, AuditlelTotal) VALUES (34, 1, 1, 'L1', 0)")();
             sql("INSERT INTO J_djaudaesor (Billstyle, AuditlelID, AESORID) VALUES (34, 1, :p1)", {kManager})();
         },
         -8196, sql("UPDATE Xb_billstyle SET AudtgOrder = 0 WHERE billstyle = 34")},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        k.change();
        const int changed = clerkBuys();
        if (k.expected == 1)
            EXPECT_GT(changed, 0);
        else
            EXPECT_EQ(changed, k.expected);
        k.undo();
        EXPECT_GT(clerkBuys(), 0) << "the change undone is seen as well";
    }

    // The posting session's own change of a setting between two of its bills.
    setValue(QStringLiteral("iniover"), QStringLiteral("0"));
    EXPECT_EQ(post(34, kS1, {{kP, 1, 5}}), -8170);
    setValue(QStringLiteral("iniover"), QStringLiteral("1"));
    EXPECT_GT(post(34, kS1, {{kP, 1, 5}}), 0);
}

// A session keeps its last bill's reads for its next one (the goods' last
// purchase prices among them) while nothing else was written: a bill that
// its transaction took back leaves nothing of them behind.
TEST_P(PostingLookups, ABillRolledBackLeavesNoReadsForTheNext)
{
    auto lastPurchasePrice = [&] { return db->scalar(QStringLiteral("SELECT zjPrice FROM gtion WHERE dataid = :p1"), {kP}).toLongLong(); };
    ASSERT_GT(buy(kP, 1, 5), 0);
    ASSERT_EQ(lastPurchasePrice(), 5 * kQty);
    ASSERT_EQ(c->call(u"BeginTrans").result, QVariant(qlonglong(1)));
    ASSERT_GT(buy(kP, 1, 7), 0);
    ASSERT_EQ(c->call(u"RollBackTrans").result, QVariant(qlonglong(0)));
    ASSERT_EQ(lastPurchasePrice(), 5 * kQty);
    ASSERT_GT(buy(kP, 1, 7), 0);
    EXPECT_EQ(lastPurchasePrice(), 7 * kQty) << "the price of the bill taken back was taken for the stored one";
}

// The pools and warehouse rows a session's bill left are its next bill's
// stock while nothing else was written: whatever was written in between, by
// another session or by this one, the next sale is costed from the stored
// pool and leaves the stored rows equal to the moves.
TEST_P(PostingLookups, TheStockASessionKeepsForItsNextBillIsTheStoredOne)
{
    auto other = openSession(*server, kManager);
    const int early = buy(kP, 4, 9);
    ASSERT_GT(early, 0);
    const int late = buy(kP, 4, 9);
    ASSERT_GT(late, 0);
    ASSERT_GT(buy(kP, 40, 5), 0);
    struct Case {
        const char* what;
        std::function<void()> between;
    };
    const Case cases[] = {
        {"another session's purchase",
         [&] {
             ASSERT_GT(post(34, kS1, {{kP, 2, 8}}, QStringLiteral("2026-03-10"), nullptr, other.get()), 0);
         }},
        {"another session's sale",
         [&] {
             ASSERT_GT(post(11, kC1, {{kP, 3, 10}}, QStringLiteral("2026-03-11"), nullptr, other.get()), 0);
         }},
        {"a purchase the session rolled back",
         [&] {
             ASSERT_EQ(c->call(u"BeginTrans").result, QVariant(qlonglong(1)));
             ASSERT_GT(buy(kP, 5, 13), 0);
             ASSERT_EQ(c->call(u"RollBackTrans").result, QVariant(qlonglong(0)));
         }},
        {"a sale the session rolled back",
         [&] {
             ASSERT_EQ(c->call(u"BeginTrans").result, QVariant(qlonglong(1)));
             ASSERT_GT(sell(kP, 6), 0);
             ASSERT_EQ(c->call(u"RollBackTrans").result, QVariant(qlonglong(0)));
         }},
        {"the session's delete of a purchase", [&] { ASSERT_EQ(deleteBill(early, 34).result.toInt(), early); }},
        {"the session's reversal of a purchase", [&] { ASSERT_GT(reverse(late), 0); }},
        {"a purchase into the other warehouse", [&] { ASSERT_GT(buy(kP, 3, 11, kW2), 0); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_GT(sell(kP, 1), 0); // the session's last bill keeps the stock rows it wrote
        k.between();
        const Stock was = pool(kP);
        ASSERT_GT(was.qty, kQty);
        const int sale = sell(kP, 1);
        ASSERT_GT(sale, 0);
        const qint64 cost = std::llround(double(was.total) * double(kQty) / double(was.qty));
        EXPECT_EQ(std::abs(rowCost(sale, kP).first), cost) << "the sale was costed from another pool than the stored one";
        EXPECT_EQ(pool(kP), (Stock{was.qty - kQty, was.total - cost}));
        const Stock w1 = moves(kP, kW1), w2 = moves(kP, kW2);
        EXPECT_EQ(warehouse(kP, kW1), w1);
        EXPECT_EQ(pool(kP), (Stock{w1.qty + w2.qty, w1.total + w2.total}));
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, PostingLookups, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

} // namespace
