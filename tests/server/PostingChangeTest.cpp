// Changing posted bills through ModifyBill pmUpdate with the rows the bill
// window marks, the re-cost of the later bills and the lock counter.
#include "PostingFixture.h"

#include <functional>
#include <mutex>

namespace {

// Posts purchases and sales through the server's procedures, changes them with a marked or a whole
// packet, and reads the outcome back from the stored tables. The tests follow one path: post
// bills, send the change, then compare the changed bill, the bills posted after it and the goods'
// pool. Expected values are in stored units: money of 97.50 is 975000, and a quantity or unit
// price of 6.50 is 650000000. Cost leaving the stock is negative. Calls answer with a bill code
// above zero or a negative refusal code, so the tests check the sign before they use a code.
class PostingChange : public PostingFixture {
protected:
    // A stored row as the change packet sends it: the row, its stored id and its mark.
    static QVariant markedRow(int billstyle, const QString& date, const QString& partner, const Line& l, qint64 original,
                              const char* symbol)
    {
        // Starts from the same row a new bill would send. The two fields appended below are what
        // turn it into a change of a stored row.
        QVariantList row = rowPacket(billstyle, date, partner, l).toList();
        // The id has to be the stored row's present one, so callers ask rowOf right before each
        // change.
        row.append(QVariant(QVariantList{QStringLiteral("@originaldj_jlid@"), original, 3, 1}));
        // "M" gives the stored row the values sent here; "D" drops it from the bill, and the
        // values sent with it then do not matter.
        row.append(QVariant(QVariantList{QStringLiteral("@symbol@"), QString::fromLatin1(symbol), 1, 1}));
        return row;
    }
    // Answers the bill's own code when the change is taken, otherwise a negative refusal. Passing
    // s sends the change from another session, which matters because the lock counter is compared
    // per session.
    CallResult modify(int dcode, int billstyle, const QString& partner, const QString& date, const QVariantList& rows,
                      ServerConnection* s = nullptr)
    {
        // The last list names the bill to change by code and style; the head and the rows carry
        // its new content.
        return (s ? *s : *c)
            .call(u"ModifyBill",
                  {pmUpdate, false, ownerData(headPacket(billstyle, date, partner), rows, QVariantList{dcode, billstyle, kManager, date}),
                   QVariant()});
    }
    // The lowest row id of the bill, which for a bill of one row is that row. A change writes the
    // rows anew under higher ids, so an id kept from before a change no longer names a row of the
    // bill.
    qint64 rowOf(int dcode) { return db->scalar(QStringLiteral("SELECT MIN(dj_jlid) FROM dly WHERE dcode = :p1"), {dcode}).toLongLong(); }
    // Asks for the bill's lock counter. "U" also notes the number as the one this session's later
    // change is held against; "S" reads it without renewing that note, as the refusal after an "S"
    // read in the two-session test shows.
    int lockValue(ServerConnection& s, const char* mode, int dcode, int billstyle)
    {
        const CallResult r = execProc(s, QStringLiteral("Suc_Djgxzt;1"),
                                      pairs({{QStringLiteral("@cMode"), QString::fromLatin1(mode)},
                                             {QStringLiteral("@ndcode"), dcode},
                                             {QStringLiteral("@nbillstyle"), billstyle},
                                             {QStringLiteral("@nLockValue"), 0}}));
        // The counter is an output parameter: it is sent as 0 and read from the pairs the call
        // hands back, not from the call's result.
        return packetValue(r.args.at(2), QStringLiteral("@nLockValue")).toInt();
    }
    // Purchases of 10 @ 5.00 and 10 @ 7.00 and a sale of 15: {first purchase, sale}.
    std::pair<int, int> twoPurchasesAndASale()
    {
        // EXPECT and not ASSERT, because a function that returns a value cannot use gtest's fatal
        // checks. A failed post therefore does not stop here, and callers check HasFailure()
        // before they use the codes.
        const int first = buy(kP, 10, 5);
        EXPECT_GT(first, 0);
        EXPECT_GT(buy(kP, 10, 7), 0);
        // The pool is 20 for 120.00 at this point, so the sale costs 15 x 6.00 = 90.00 and leaves
        // 5 for 30.00.
        const int sale = sell(kP, 15);
        EXPECT_GT(sale, 0);
        return {first, sale};
    }
    // Tells whether a sale was costed again since this was last asked. Asking clears the mark, so
    // a second call in a row answers 0. The style is fixed to 11, so it takes sales only.
    int recostedSinceLoad(int dcode)
    {
        return execProc(*c, QStringLiteral("Suc_ifback;1"),
                        pairs({{QStringLiteral("@ndcode"), dcode}, {QStringLiteral("@nbillstyle"), 11}}))
            .result.toInt();
    }
};

// The sale is taken back out before it is costed anew: the pool is again 20 for 120.00, 12 of it
// cost 72.00, and 8 for 48.00 stay. Had the change been costed on what the first posting left, the
// pool could not have covered it.
TEST_P(PostingChange, ASaleChangedTo12TakesItsNewShareOfThePool)
{
    ASSERT_GT(buy(kP, 10, 5), 0);
    ASSERT_GT(buy(kP, 10, 7), 0);
    const int sale = sell(kP, 15);
    ASSERT_GT(sale, 0);
    const QString date = QStringLiteral("2026-03-11");
    const CallResult r = modify(sale, 11, kC1, date, {markedRow(11, date, kC1, {kP, 12, 10}, rowOf(sale), "M")});
    ASSERT_EQ(r.result.toInt(), sale);
    EXPECT_EQ(rowCost(sale, kP).first, -72 * kMoney);
    EXPECT_EQ(pool(kP), (Stock{8 * kQty, 48 * kMoney}));
    EXPECT_EQ(warehouse(kP, kW1), (Stock{8 * kQty, 48 * kMoney}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT qty FROM dly WHERE dcode = :p1"), {sale}).toLongLong(), -12 * kQty);
    // 12 at 10.00. The amount of the sale's first version has to leave the receivable, or the two
    // would add up.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT SKTOTAL FROM ction WHERE dataid = :p1"), {kC1}).toLongLong(), 120 * kMoney)
        << "the partner's receivable follows the changed amount";

    // Marking the only row 'D' leaves the bill without rows.
    const CallResult gone = modify(sale, 11, kC1, date, {markedRow(11, date, kC1, {kP, 12, 10}, rowOf(sale), "D")});
    // The row id is asked for again in this packet, since the change above replaced the row.
    EXPECT_EQ(gone.result.toInt(), -6053) << "a change that leaves no row is refused";
    EXPECT_EQ(pool(kP), (Stock{8 * kQty, 48 * kMoney})) << "and changes nothing";
}

TEST_P(PostingChange, AChangedPurchasePriceReCostsTheLaterSale)
{
    const auto [first, sale] = twoPurchasesAndASale();
    ASSERT_FALSE(HasFailure());
    // Asked before the change, so that the 1 further down can only come from the change.
    EXPECT_EQ(recostedSinceLoad(sale), 0);
    const QString date = QStringLiteral("2026-03-10");
    const CallResult r = modify(first, 34, kS1, date, {markedRow(34, date, kS1, {kP, 10, 6}, rowOf(first), "M")});
    ASSERT_EQ(r.result.toInt(), first);
    // The pool before the sale becomes 10 x 6.00 + 10 x 7.00 = 130.00 for 20, or 6.50 each. The
    // sale takes 15 of it for 97.50 and leaves 5 for 32.50.
    EXPECT_EQ(rowCost(sale, kP).first, -975000) << "15 of (20, 130.00): 97.50";
    EXPECT_EQ(pool(kP), (Stock{5 * kQty, 325000}));
    // The first purchase was posted before the other bills, so its place is the lowest PostSeq
    // among them. With a new place behind the sale, its new price could not reach the sale's cost.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT PostSeq FROM sd_lead WHERE dcode = :p1"), {first}).toLongLong(),
              db->scalar(QStringLiteral("SELECT MIN(PostSeq) FROM sd_lead WHERE Draft = 2")).toLongLong())
        << "the changed bill keeps its place in the posting order";
    // Unit prices are stored at the quantity's scale, not at the money scale.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT price FROM dly WHERE dcode = :p1"), {first}).toLongLong(), 6 * kQty);
    EXPECT_EQ(recostedSinceLoad(sale), 1) << "the sale was costed again";
    EXPECT_EQ(recostedSinceLoad(sale), 0) << "and the mark is cleared once asked";
}

// The last purchase keeps its price through a change, under the moving
// average (the re-cost's refresh sets the prices from the rows left) and
// under cost layers (the changed rows post as a new bill, which leaves a
// price that stays as it is, then the refresh): the goods' and supplier's
// last prices are the changed bill's.
TEST_P(PostingChange, ALastPurchaseChangedAtTheSamePriceKeepsItAsTheLastPrice)
{
    // Each cost method on a set of its own (a set's method is chosen before
    // its books open; the balance check replays the bills by it).
    for (const auto& [mode, goods] : {std::pair{"0", kQ}, std::pair{"3", kX}}) {
        // Names the cost method in the message of a failed check, since both rounds run the same
        // lines.
        SCOPED_TRACE(mode);
        // The first round uses the set that gtest's own SetUp opened. The second closes it and
        // opens another, which gtest's final TearDown closes, so each SetUp keeps its TearDown.
        if (goods != kQ) {
            TearDown();
            SetUp();
        }
        // Has to come before the first purchase of the set, which is already costed by the method.
        setValue(QStringLiteral("usesamecostmode"), QString::fromLatin1(mode));
        ASSERT_GT(buy(goods, 10, 5), 0);
        const int last = buy(goods, 10, 7);
        ASSERT_GT(last, 0);
        const QString date = QStringLiteral("2026-03-10");
        ASSERT_EQ(modify(last, 34, kS1, date, {markedRow(34, date, kS1, {goods, 8, 7}, rowOf(last), "M")}).result.toInt(), last);
        // The last price is kept twice, on the goods and on the pair of goods and supplier.
        // Falling back to the purchase before would show 5.00 in either place.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT zjPrice FROM gtion WHERE dataid = :p1"), {goods}).toLongLong(), 7 * kQty);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT cbprice FROM Price WHERE scid = :p1 AND dcid = :p2"), {goods, kS1}).toLongLong(),
                  7 * kQty);
        // A sum of 8 shows that the old row is gone: 10 left beside the new 8 would give 18.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT SUM(qty) FROM dly WHERE dcode = :p1"), {last}).toLongLong(), 8 * kQty);
    }
}

// A reversal sets the last prices from the latest live row by posting
// order: a changed earlier bill keeps its place (its rows are written anew,
// with the highest row ids), and a sale of nothing under cost layers
// (a row without a move) still counts.
TEST_P(PostingChange, AReversalTakesTheLastPricesFromTheLatestLiveRowByPostingOrder)
{
    const QString date = QStringLiteral("2026-03-10");
    // Binds the goods alone, or goods and partner when a partner is given, so the statement passed
    // in must have as many parameters.
    auto price = [&](const char* sql, const QString& goods, const QString& partner = QString()) {
        return db->scalar(QString::fromLatin1(sql), partner.isEmpty() ? QVariantList{goods} : QVariantList{goods, partner}).toLongLong();
    };
    const int first = buy(kP, 10, 5);
    ASSERT_GT(first, 0);
    ASSERT_GT(buy(kP, 10, 7), 0);
    const int last = buy(kP, 10, 9);
    ASSERT_GT(last, 0);
    // Sets the trap for the look-up: the first purchase now owns the highest row id while it is
    // still the earliest in posting order.
    ASSERT_EQ(modify(first, 34, kS1, date, {markedRow(34, date, kS1, {kP, 10, 6}, rowOf(first), "M")}).result.toInt(), first);
    EXPECT_EQ(price("SELECT cbprice FROM Price WHERE scid = :p1 AND dcid = :p2", kP, kS1), 9 * kQty) << "the change is no later bill";
    ASSERT_GT(reverse(last), 0);
    // With the 9.00 purchase reversed, the latest live bill by posting order is the second, at
    // 7.00. Going by row id would find the changed first bill and give 6.00.
    EXPECT_EQ(price("SELECT cbprice FROM Price WHERE scid = :p1 AND dcid = :p2", kP, kS1), 7 * kQty);
    EXPECT_EQ(price("SELECT zjPrice FROM gtion WHERE dataid = :p1", kP), 7 * kQty);

    // Cost layers on a set of their own (a set's method is chosen before its books open).
    TearDown();
    SetUp();
    // Set on the fresh books before their first bill, as the cost method has to be.
    setValue(QStringLiteral("usesamecostmode"), QStringLiteral("3"));
    ASSERT_GT(buy(kX, 10, 5), 0);
    ASSERT_GT(sell(kX, 2, 10), 0);
    const int nothing = sell(kX, 0, 11);
    ASSERT_GT(nothing, 0);
    // Secures the case itself: the sale of nothing left no stock move, so a look-up that walks the
    // moves alone would pass over it.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM kc_mx WHERE dcode = :p1"), {nothing}).toLongLong(), 0);
    const int lastSale = sell(kX, 1, 12);
    ASSERT_GT(lastSale, 0);
    ASSERT_GT(reverse(lastSale), 0);
    // The sales were at 10.00, 11.00 and 12.00. Reversing the last one has to give 11.00, the
    // price of the sale of nothing, and not 10.00 from the last sale that moved goods.
    EXPECT_EQ(price("SELECT xsprice FROM Price WHERE scid = :p1 AND dcid = :p2", kX, kC1), 11 * kQty);
    ASSERT_GT(reverse(nothing), 0);
    EXPECT_EQ(price("SELECT xsprice FROM Price WHERE scid = :p1 AND dcid = :p2", kX, kC1), 10 * kQty);
}

// A reversal reads a partner's last price back from that partner's own rows
// however deep in the goods' history they lie (beyond the newest moves the
// refresh walks first), and a partner new to the goods is left with none.
TEST_P(PostingChange, AReversalFindsThePartnersLastPriceBehindOtherPartnersPurchases)
{
    // Two suppliers without any history, so their last prices can only come from the purchases
    // posted in this test.
    const QString early = QStringLiteral("0000100003"), fresh = QStringLiteral("0000100004");
    for (const QString& p : {early, fresh})
        db->exec(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, Name) VALUES (:p1, '00001', 2, :p2)"), {p, p.right(1)});
    auto cbprice = [&](const QString& partner) {
        return db->scalar(QStringLiteral("SELECT cbprice FROM Price WHERE scid = :p1 AND dcid = :p2"), {kP, partner}).toLongLong();
    };
    // The row the look-up must find again at the end, behind the other supplier's purchases posted
    // next.
    ASSERT_GT(post(34, early, {{kP, 1, 4}}), 0);
    for (int i = 0; i < 45; ++i)
        ASSERT_GT(buy(kP, 1, 5), 0);
    // Moves this supplier's last price to 6.00, so that reversing the bill has to go back to 4.00
    // and cannot pass by leaving the price untouched.
    const int again = post(34, early, {{kP, 1, 6}});
    ASSERT_GT(again, 0);
    ASSERT_EQ(cbprice(early), 6 * kQty);
    ASSERT_GT(reverse(again), 0);
    EXPECT_EQ(cbprice(early), 4 * kQty) << "its purchase behind the other supplier's 45";
    const int once = post(34, fresh, {{kP, 1, 8}});
    ASSERT_GT(once, 0);
    ASSERT_GT(reverse(once), 0);
    // A null price also reads as 0 here, so the check does not tell a cleared price from one that
    // is absent.
    EXPECT_EQ(cbprice(fresh), 0) << "no live purchase of the goods from it";
    // The purchases at 6.00 and 8.00 are both reversed, which leaves the 45 at 5.00 as the latest
    // live ones of the goods.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT zjPrice FROM gtion WHERE dataid = :p1"), {kP}).toLongLong(), 5 * kQty);
}

// A long history is rewritten in several grouped statements (the last one
// padded): every later sale takes the new price once, its lock counter
// moves by exactly one, and a bill whose cost stays as it was is left alone.
TEST_P(PostingChange, ARecostOverManyLaterBillsMarksEachChangedBillOnce)
{
    // 100 are bought so that the 70 single sales below never run the pool short, at the old price
    // or the new.
    const int first = buy(kP, 100, 5);
    ASSERT_GT(first, 0);
    // Other goods, bought and sold amid the same history, to show that the rewrite is limited to
    // the goods whose cost changed.
    const int other = buy(kQ, 10, 3);
    ASSERT_GT(other, 0);
    QList<int> sales;
    // The count is what spreads the rewrite over several statements. With only a few sales one
    // statement would do, and neither the grouping nor the padding would be exercised.
    for (int i = 0; i < 70; ++i) {
        sales.append(sell(kP, 1));
        ASSERT_GT(sales.back(), 0);
    }
    const int otherSale = sell(kQ, 2);
    ASSERT_GT(otherSale, 0);
    const int laterBuy = buy(kP, 5, 8);
    ASSERT_GT(laterBuy, 0);
    const QString lockSql = QStringLiteral("SELECT GXZT FROM sd_lead WHERE dcode = :p1");
    QList<qint64> locks;
    // Read after all the bills are posted and right before the change, so any difference found
    // later belongs to the change.
    for (const int sale : sales)
        locks.append(db->scalar(lockSql, {sale}).toLongLong());
    const qint64 otherLock = db->scalar(lockSql, {otherSale}).toLongLong();
    const qint64 laterBuyLock = db->scalar(lockSql, {laterBuy}).toLongLong();

    const QString date = QStringLiteral("2026-03-10");
    ASSERT_EQ(modify(first, 34, kS1, date, {markedRow(34, date, kS1, {kP, 100, 6}, rowOf(first), "M")}).result.toInt(), first);
    for (int i = 0; i < sales.size(); ++i) {
        EXPECT_EQ(rowCost(sales[i], kP).first, -6 * kMoney) << "sale " << i;
        // Exactly one step: a bill met twice, in two groups or as padding, would move its counter
        // by two.
        EXPECT_EQ(db->scalar(lockSql, {sales[i]}).toLongLong(), locks[i] + 1) << "sale " << i;
        // Reads the column itself; asking through the procedure would clear the mark.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Recosted FROM sd_lead WHERE dcode = :p1"), {sales[i]}).toInt(), 1) << "sale " << i;
    }
    // The cost is stored on the stock move as well as on the bill's row, and the two have to agree
    // after the rewrite.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT cbtotal FROM kc_mx WHERE dcode = :p1"), {sales.back()}).toLongLong(), -6 * kMoney);
    // This happens to equal the new cost of the other goods' sales, so the unchanged counter and
    // mark below are what prove that the bill was left alone.
    EXPECT_EQ(rowCost(otherSale, kQ).first, -6 * kMoney) << "2 of Q at 3.00 as before";
    EXPECT_EQ(db->scalar(lockSql, {otherSale}).toLongLong(), otherLock) << "a bill of another goods is not touched";
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Recosted FROM sd_lead WHERE dcode = :p1"), {otherSale}).toInt(), 0);
    // It follows the changed bill and is of the same goods, but its cost is its own 5 x 8.00, so
    // there is nothing to rewrite on it.
    EXPECT_EQ(db->scalar(lockSql, {laterBuy}).toLongLong(), laterBuyLock) << "a later purchase keeps its cost and its counter";
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Recosted FROM sd_lead WHERE dcode = :p1"), {laterBuy}).toInt(), 0);
    // After the change 100 cost 600.00; the sales take 70 for 420.00 and leave 30 for 180.00, and
    // the later purchase adds 5 for 40.00.
    EXPECT_EQ(pool(kP), (Stock{35 * kQty, 220 * kMoney}));
}

TEST_P(PostingChange, AReversalReCostedByABackdatedChangeTakesItsNewUnitCost)
{
    const auto [first, sale] = twoPurchasesAndASale();
    ASSERT_FALSE(HasFailure());
    const int red = reverse(sale);
    ASSERT_GT(red, 0);
    // The pair is cost and unit cost. The cost is positive because the goods come back in, while
    // the unit cost has no sign.
    EXPECT_EQ(rowCost(red, kP), (std::pair<qint64, qint64>{90 * kMoney, 6 * kQty})) << "15 of (20, 120.00) back";

    const QString date = QStringLiteral("2026-03-10");
    ASSERT_EQ(modify(first, 34, kS1, date, {markedRow(34, date, kS1, {kP, 10, 6}, rowOf(first), "M")}).result.toInt(), first);
    EXPECT_EQ(rowCost(sale, kP), (std::pair<qint64, qint64>{-975000, 650000000})) << "15 of (20, 130.00): 97.50 at 6.50";
    // The reversal has to follow the sale's new cost. Had it kept its 90.00, the 7.50 by which the
    // sale's cost rose would be missing from the pool although all 20 are back.
    EXPECT_EQ(rowCost(red, kP), (std::pair<qint64, qint64>{975000, 650000000})) << "the reversal: the sale's cost back, at its unit cost";
}

TEST_P(PostingChange, AChangeAfterAnotherSessionChangedTheBillIsRefused)
{
    ASSERT_GT(buy(kP, 10, 5), 0);
    const int sale = sell(kP, 4);
    ASSERT_GT(sale, 0);
    const QString date = QStringLiteral("2026-03-11");
    // The same operator in a second session: the refusal goes by what each session has seen, not
    // by who is signed in.
    std::unique_ptr<ServerConnection> other = openSession(*server, kManager);
    const int taken = lockValue(*c, "U", sale, 11);
    // Opening the bill in a second session does not move the counter, so both now hold the same
    // number.
    EXPECT_EQ(lockValue(*other, "U", sale, 11), taken);
    ASSERT_EQ(modify(sale, 11, kC1, date, {markedRow(11, date, kC1, {kP, 3, 10}, rowOf(sale), "M")}, other.get()).result.toInt(), sale);
    // The other session's change has moved the counter past the number this session noted.
    EXPECT_GT(lockValue(*c, "S", sale, 11), taken);
    EXPECT_EQ(modify(sale, 11, kC1, date, {markedRow(11, date, kC1, {kP, 2, 10}, rowOf(sale), "M")}).result.toInt(), -9777);
    // 3 is what the other session stored; the refused change would have made it 2.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT qty FROM dly WHERE dcode = :p1"), {sale}).toLongLong(), -3 * kQty) << "nothing changed";
    EXPECT_EQ(pool(kP), (Stock{7 * kQty, 35 * kMoney}));
}

TEST_P(PostingChange, TheChangeCheckNamesWhatStandsInTheWay)
{
    ASSERT_GT(buy(kP, 10, 5), 0);
    const int sale = sell(kP, 4);
    ASSERT_GT(sale, 0);
    // Runs the check alone, without a change: 0 means the bill may be changed, and a negative code
    // names the obstacle.
    auto check = [&](int dcode) {
        return execProc(*c, QStringLiteral("Suc_JC_djif_mod;1"), pairs({{QStringLiteral("@ndcode"), dcode}})).result.toInt();
    };
    EXPECT_EQ(check(sale), 0);
    EXPECT_EQ(check(999999), -6052);
    // Settled by a receipt.
    Line row{QString(), 0, 0, 10};
    // A row without goods: it carries an amount of 10.00 on an account.
    row.account = QStringLiteral("0000100001");
    row.usedType = 2;
    const int receipt = post(4, kC1, {row}, QStringLiteral("2026-03-12"));
    ASSERT_GT(receipt, 0);
    // Ties the receipt's 10.00 to the sale. The receipt by itself would not block the change; this
    // link does.
    ASSERT_EQ(execProc(*c, QStringLiteral("Suc_Save_Mflow_Gather;1"),
                       pairs({{QStringLiteral("@szdcID"), kC1},
                              {QStringLiteral("@ndCode"), sale},
                              {QStringLiteral("@ndcoded"), receipt},
                              {QStringLiteral("@dTotal"), 10.0},
                              {QStringLiteral("@nType"), 1},
                              {QStringLiteral("@nMode"), 1}}))
                  .result.toInt(),
              0);
    EXPECT_EQ(check(sale), -8176);
    const QString date = QStringLiteral("2026-03-11");
    // The change makes the same check itself and answers the same code, so a caller that skipped
    // the check is still refused.
    EXPECT_EQ(modify(sale, 11, kC1, date, {markedRow(11, date, kC1, {kP, 3, 10}, rowOf(sale), "M")}).result.toInt(), -8176);
    // Reversed.
    const int other = sell(kP, 1);
    ASSERT_GT(reverse(other), 0);
    EXPECT_EQ(check(other), -8177);
}

TEST_P(PostingChange, AReturnTakesFromItsSourceRowAtTheSourceCost)
{
    ASSERT_GT(buy(kP, 10, 5), 0);
    ASSERT_GT(buy(kP, 10, 7), 0);
    const int sale = sell(kP, 15);
    ASSERT_GT(sale, 0);
    const qint64 source = rowOf(sale);
    Line back{kP, 2, 10};
    // Ties the return to the sale's row. This is what gives it the sale's unit cost and lets it
    // count against what the row has left.
    back.sourceRow = source;
    const int ret = post(45, kC1, {back}, QStringLiteral("2026-03-12"));
    ASSERT_GT(ret, 0);
    // What was taken is stored with the sign of the row it was taken from. A sale's quantity is
    // negative, so 2 returned reads as -2.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ToQty FROM dly WHERE dj_jlid = :p1"), {source}).toLongLong(), -2 * kQty);
    EXPECT_EQ(rowCost(ret, kP).first, 12 * kMoney) << "6.00 each, the sale's unit cost";
    // The signs are stripped before subtracting: 15 sold less 2 returned leaves 13.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ABS(qty) - ABS(ToQty) FROM sd_sale WHERE dcode = :p1 AND qty <> ToQty"), {sale})
                  .toLongLong(),
              13 * kQty)
        << "the source-line list shows 13 still open";
    // One more than the 13 still open, so the whole return is refused rather than cut down to fit.
    back.qty = 14;
    EXPECT_EQ(post(45, kC1, {back}, QStringLiteral("2026-03-12")), -6028);
    EXPECT_EQ(deleteBill(sale, 11).result.toInt(), -8178) << "a sale a return took from stays";
    ASSERT_GT(reverse(ret), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ToQty FROM dly WHERE dj_jlid = :p1"), {source}).toLongLong(), 0)
        << "the reversed return gives it back";
    // The reversal freed the 2 again, so all 15 can come back. Then qty equals ToQty and the row
    // drops out of the list of open source rows.
    back.qty = 15;
    EXPECT_GT(post(45, kC1, {back}, QStringLiteral("2026-03-12")), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM sd_sale WHERE dcode = :p1 AND qty <> ToQty"), {sale}).toInt(), 0);
}

// Option 98: the warehouse-in and -out bills are made from purchases and
// sales, and their rows take from the rows they name as returns do.
TEST_P(PostingChange, UnderOption98WarehouseBillsTakeFromThePurchaseAndSaleRowsTheyName)
{
    ASSERT_EQ(execProc(*c, QStringLiteral("xt_kzbegin"), pairs({{QStringLiteral("@lMode"), -1}})).result.toInt(), 0);
    const int purchase = buy(kP, 10, 5);
    const int sale = sell(kP, 4);
    ASSERT_GT(sale, 0);
    const qint64 bought = rowOf(purchase), sold = rowOf(sale);
    const QString date = QStringLiteral("2026-03-12");
    // Rows with no price or amount: just a quantity, the warehouse and the row they take from.
    auto rowTaking = [&](qint64 source, double qty) {
        Line l{kP, qty, 0, 0, kW1};
        l.sourceRow = source;
        return l;
    };
    auto toQty = [&](qint64 row) { return db->scalar(QStringLiteral("SELECT ToQty FROM dly WHERE dj_jlid = :p1"), {row}).toLongLong(); };
    // Without the option a warehouse bill naming a row takes nothing from it.
    const int unlinked = post(46, kS1, {rowTaking(bought, 3)}, date);
    ASSERT_GT(unlinked, 0);
    EXPECT_EQ(toQty(bought), 0);
    ASSERT_GT(reverse(unlinked), 0);
    // Written straight to the table on a running server; the next bill posted over the same
    // connection already follows it.
    db->exec(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 98"));
    const int in = post(46, kS1, {rowTaking(bought, 6)}, date);
    ASSERT_GT(in, 0);
    const int out = post(47, kC1, {rowTaking(sold, 3)}, date);
    ASSERT_GT(out, 0);
    // Asks for 9 although just 4 of the purchase's 10 are open. It fits because the bill's own 6
    // are given back before the new quantity is taken.
    const QVariant changed = ownerData(headPacket(46, date, kS1), {rowPacket(46, date, kS1, rowTaking(bought, 9))},
                                       QVariantList{in, 46, kManager, date});
    // Each step: the bill it makes or changes (> 0) or its refusal, and the
    // purchase's and the sale's ToQty after it (in units, signed as the row).
    const struct {
        const char* what;
        // Held as a function so that it runs when the loop reaches it: each step builds on what
        // the steps before it left, and their order cannot be changed.
        std::function<int()> step;
        bool refused;
        qint64 purchaseTaken, saleTaken;
    } steps[] = {
        {"what the first warehouse bills took", [] { return 1; }, false, 6, -3},
        {"more than the purchase has left", [&] { return post(46, kS1, {rowTaking(bought, 5)}, date); }, true, 6, -3},
        {"more than the sale has left", [&] { return post(47, kC1, {rowTaking(sold, 2)}, date); }, true, 6, -3},
        {"the warehouse-out deleted", [&] { return deleteBill(out, 47).result.toInt(); }, false, 6, 0},
        {"the warehouse-in changed to 9", [&] { return process(pmUpdate, changed).result.toInt(); }, false, 9, 0},
        {"the warehouse-in reversed", [&] { return reverse(in); }, false, 0, 0},
        {"the whole purchase taken again", [&] { return post(46, kS1, {rowTaking(bought, 10)}, date); }, false, 10, 0},
    };
    for (const auto& s : steps) {
        const int r = s.step();
        if (s.refused)
            EXPECT_EQ(r, -6028) << s.what;
        else
            EXPECT_GT(r, 0) << s.what;
        // Both rows are checked after each step, so a refusal that had already taken something, or
        // a step that touched the wrong row, would show.
        EXPECT_EQ(toQty(bought), s.purchaseTaken * kQty) << s.what;
        EXPECT_EQ(toQty(sold), s.saleTaken * kQty) << s.what;
    }
}

TEST_P(PostingChange, UpdatingAPostedBillReplacesAllItsRowsInPlace)
{
    const auto [first, sale] = twoPurchasesAndASale();
    ASSERT_FALSE(HasFailure());
    const QString date = QStringLiteral("2026-03-10");
    // ProcessBill pmUpdate sends the whole bill again: its rows replace the stored ones.
    const QVariant packet = ownerData(headPacket(34, date, kS1),
                                      {rowPacket(34, date, kS1, {kP, 10, 6}), rowPacket(34, date, kS1, {kQ, 2, 3})},
                                      QVariantList{first, 34, kManager, date});
    // These rows carry neither a stored id nor a mark, so the server cannot match them one by one
    // and puts them in place of all the old ones.
    const CallResult r = process(pmUpdate, packet);
    ASSERT_EQ(r.result.toInt(), first);
    // The two rows just sent. A third would mean that the old row had been kept.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM dly WHERE dcode = :p1"), {first}).toInt(), 2);
    EXPECT_EQ(rowCost(sale, kP).first, -975000) << "15 of (20, 130.00): 97.50";
    EXPECT_EQ(pool(kP), (Stock{5 * kQty, 325000}));
    EXPECT_EQ(pool(kQ), (Stock{2 * kQty, 6 * kMoney}));
    // 10 x 6.00 and 2 x 3.00 from the changed bill, plus 10 x 7.00 from the second purchase; the
    // changed bill's first 50.00 is gone.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT FKTOTAL FROM ction WHERE dataid = :p1"), {kS1}).toLongLong(), (60 + 6 + 70) * kMoney);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE billstyle = 34")).toInt(), 2)
        << "changed in place, not posted anew";

    // A bill that is not posted is not updated.
    EXPECT_EQ(process(pmUpdate,
                      ownerData(headPacket(34, date, kS1), {rowPacket(34, date, kS1, {kP, 1, 1})},
                                QVariantList{999999, 34, kManager, date}))
                  .result.toInt(),
              -8114);
}

TEST_P(PostingChange, AnEstimateReceiptTurnsIntoAPurchaseAndIsReversed)
{
    const int estimate = post(161, kS1, {{kP, 10, 5}});
    ASSERT_GT(estimate, 0);
    EXPECT_EQ(pool(kP), (Stock{10 * kQty, 50 * kMoney}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT FKTOTAL FROM ction WHERE dataid = :p1"), {kS1}).toLongLong(), 0)
        << "an estimate owes nothing yet";
    // Empties the pool. Taking the estimate's 10 out before the purchase brings its own 10 in
    // would now leave the stock short.
    ASSERT_GT(sell(kP, 10), 0); // all of it sold before the invoice came
    EXPECT_EQ(reverse(estimate), -8183) << "an estimate is reversed only by its turn into a purchase";
    auto turn = [&](int dcode) { return turnEstimate(dcode); };
    // The answer is a pair: a result code, 0 when it went well, and the code of the purchase that
    // was made.
    const auto [code, purchase] = turn(estimate);
    ASSERT_EQ(code, 0);
    ASSERT_GT(purchase, 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT billstyle FROM sd_lead WHERE dcode = :p1"), {purchase}).toInt(), 34);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Number FROM sd_lead WHERE dcode = :p1"), {purchase}).toString(), QStringLiteral("JH-0001"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Date FROM sd_lead WHERE dcode = :p1"), {purchase}).toString(),
              QStringLiteral("2026-03-15"));
    // The estimate stays stored, marked as reversed, and its reversal is a bill of the same style
    // that points back to it. So three bills remain where there was one.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT RED_ndx FROM sd_lead WHERE dcode = :p1"), {estimate}).toString(), QStringLiteral("T"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE billstyle = 161 AND Red_Z = 'T' AND Sourcedcode = :p1"),
                         {estimate})
                  .toInt(),
              1);
    EXPECT_EQ(pool(kP), (Stock{0, 0})) << "the purchase's goods in, the estimate's out at its own cost: never short in between";
    // The debt arises with the purchase, 10 x 5.00; the estimate had left the payable at 0.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT FKTOTAL FROM ction WHERE dataid = :p1"), {kS1}).toLongLong(), 50 * kMoney);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT cbprice FROM Price WHERE scid = :p1 AND dcid = :p2"), {kP, kS1}).toLongLong(), 5 * kQty);

    // The same code the change check gives for a reversed bill, since the turn reversed the
    // estimate.
    EXPECT_EQ(turn(estimate).first, -8177) << "turned once only";
    EXPECT_EQ(turn(purchase).first, -8183) << "only an estimate turns";
    EXPECT_EQ(turn(999999).first, -6052);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE billstyle = 34")).toInt(), 1) << "refusals keep nothing";
}

// Runs each test once per engine. gtest builds the test names from the label, so the labels must
// differ and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, PostingChange, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

} // namespace
