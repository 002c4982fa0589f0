// Goods bills posted through ProcessBill with the packets the client sends,
// against a real server on both engines: moving-average costs, maintained
// stock and moves, last prices, reversal, drafts and refusals. After every
// case the balance check replays the posted bills and finds no difference.
#include "PostingFixture.h"

#include <QtCore/QThread>

#include <gtest/gtest.h>

#include <mutex>
#include <thread>

namespace {
// Adds nothing to the fixture; it gives the suite a name of its own, which the cases register
// under and the instantiation at the end binds to the engines. Stock and costs are compared as
// whole numbers, quantities and unit costs scaled by kQty and money by kMoney, so these
// expectations need no rounding tolerance.
class Posting : public PostingFixture {};
} // namespace

// Two purchases at different prices make the average differ from both: 50.00 + 70.00 over 20
// pieces is 6.00. The first sale takes part of the pool and the second exactly what is left, which
// are the two ways an issue gets its cost.
TEST_P(Posting, ASaleTakesItsShareOfTheAverageAndTheLastSaleTheRest)
{
    ASSERT_GT(buy(kP, 10, 5), 0);
    ASSERT_GT(buy(kP, 10, 7), 0);
    EXPECT_EQ(pool(kP), (Stock{20 * kQty, 120 * kMoney}));
    const int sale = sell(kP, 15);
    ASSERT_GT(sale, 0);
    // Bill rows are signed by the direction of the stock, so a sale of 15 is stored as -15 and its
    // cost is negative too.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT qty FROM dly WHERE dcode = :p1"), {sale}).toLongLong(), -15 * kQty);
    // 120.00 * 15 / 20 = 90.00. The pair holds the row's total cost first and its unit cost
    // second; the total is scaled as money, the unit cost like a quantity.
    EXPECT_EQ(rowCost(sale, kP), std::make_pair(-90 * kMoney, 6 * kQty));
    // The same remainder must show in three places: the pool of the goods, the warehouse row and
    // the sum of the recorded moves. A posting that updated just one or two of them would pass the
    // cost check above and fail here.
    EXPECT_EQ(pool(kP), (Stock{5 * kQty, 30 * kMoney}));
    EXPECT_EQ(warehouse(kP, kW1), (Stock{5 * kQty, 30 * kMoney}));
    EXPECT_EQ(moves(kP, kW1), (Stock{5 * kQty, 30 * kMoney}));
    const int last = sell(kP, 5);
    ASSERT_GT(last, 0);
    // The sale asks for the whole remaining quantity, so it takes the whole remaining total and
    // leaves no money on an empty pool.
    EXPECT_EQ(rowCost(last, kP).first, -30 * kMoney);
    EXPECT_EQ(pool(kP), (Stock{0, 0}));
    // The last purchase price, per supplier and of the goods.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT cbprice FROM Price WHERE scid = :p1 AND dcid = :p2"), {kP, kS1}).toLongLong(), 7 * kQty);
    // Both purchase prices hold the later 7.00 and not the average of 6.00: they follow the price
    // on the bill, not the cost of the stock.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT zjPrice FROM gtion WHERE dataid = :p1"), {kP}).toLongLong(), 7 * kQty);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT xsprice FROM Price WHERE scid = :p1 AND dcid = :p2"), {kP, kC1}).toLongLong(), 10 * kQty);
    // Posted bills carry their posting order; nothing stays half written.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 3 OR (Draft = 2 AND PostSeq = 0)")).toInt(), 0);
}

// Covers both settings of negative stock in turn. The first purchase and sale empty the pool but
// leave 6.00 behind as the last known average, which the later sale without stock depends on.
TEST_P(Posting, NegativeStockIsRefusedOrCostedFromTheLastAverage)
{
    ASSERT_GT(buy(kP, 10, 6), 0);
    ASSERT_GT(sell(kP, 10), 0);
    // Counted after the purchase and the sale, so that the comparison below sees nothing but the
    // refused bill.
    const qint64 bills = count("sd_lead");
    QVariant out;
    EXPECT_EQ(sell(kP, 1, 10, &out), -2251);
    // The refusal names the goods that was short in the returned packet, so a caller can point at
    // the row and not just show a code.
    EXPECT_EQ(packetValue(out, QStringLiteral("@szscido")).toString(), kP);
    EXPECT_EQ(count("sd_lead"), bills) << "a refused bill leaves no header";

    negativeStock(true);
    // The pool is (0, 0) here, so no average can be divided out of it; the cost of 6.00 has to
    // come from what was remembered when the stock ran out.
    const int sale = sell(kP, 1);
    ASSERT_GT(sale, 0);
    EXPECT_EQ(rowCost(sale, kP), std::make_pair(-6 * kMoney, 6 * kQty));
    // Quantity and total go below zero together, which keeps total / quantity at 6.00 for whatever
    // is posted next.
    EXPECT_EQ(pool(kP), (Stock{-1 * kQty, -6 * kMoney}));
    EXPECT_EQ(sell(kQ, 1, 10, &out), -6004) << "a never-stocked goods has no cost to take";
    EXPECT_EQ(packetValue(out, QStringLiteral("@szscido")).toString(), kQ);
    // The same sale of the same goods goes through once the row brings a cost of its own, 6.5
    // after the store fields. With no stock and no earlier average that cost is used as it stands:
    // 1 * 6.50 is 65000 in money units.
    const int priced = post(11, kC1, {{kQ, 1, 10, -1, kW1, {}, 6.5}});
    ASSERT_GT(priced, 0);
    EXPECT_EQ(pool(kQ), (Stock{-1 * kQty, -65000}));
}

// An issue larger than the stock is costed as a whole at the current average; it is not split into
// a part that is covered and a part that is not.
TEST_P(Posting, BelowZeroTheAverageOfWhatIsLeftPricesTheIssue)
{
    negativeStock(true);
    ASSERT_GT(buy(kP, 10, 6), 0);
    ASSERT_GT(sell(kP, 5), 0); // pool (5, 30.00)
    const int sale = sell(kP, 7);
    // 7 * 6.00 = 42.00 although the pool holds just 30.00, so the total ends at -12.00 for the 2
    // pieces missing. The rule that the last issue takes the rest must not apply here, since it
    // would leave -2 pieces at no value.
    EXPECT_EQ(rowCost(sale, kP).first, -42 * kMoney);
    EXPECT_EQ(pool(kP), (Stock{-2 * kQty, -12 * kMoney}));
    ASSERT_GT(buy(kP, 10, 7), 0);
    // The purchase is added to the negative balance without revaluing it: -12.00 + 70.00 = 58.00
    // over -2 + 10 = 8 pieces.
    EXPECT_EQ(pool(kP), (Stock{8 * kQty, 58 * kMoney}));
    const CallResult track = c->call(u"GetPriceTrack", {kS1, kP, kW1, QVariant()});
    ASSERT_TRUE(track.result.toBool());
    // The reported price is the new average, 58.00 / 8 = 7.25, and not the purchase price of 7.00.
    // It is read from the fourth argument, which the call fills in as a list.
    EXPECT_DOUBLE_EQ(track.args.at(3).toList().at(3).toDouble(), 7.25);
}

// Uses a total that three pieces cannot share evenly, so that a rounding error of one unit in the
// last place would show.
TEST_P(Posting, EveryCostIsRoundedOnceAndTheLastIssueEmptiesThePool)
{
    // The row's total of 10.00 counts, not 3 * 3.3333 = 9.9999; the two sales below add up to
    // 10.00 only because of that.
    ASSERT_GT(post(34, kS1, {{kP, 3, 3.3333, 10.0}}), 0);
    const int first = sell(kP, 1);
    // 100000 / 3 is rounded to 33333, and the unit cost is 3.3333, in step with the rounded
    // amount; it does not carry the further digits of 10 / 3.
    EXPECT_EQ(rowCost(first, kP), std::make_pair(qint64(-33333), qint64(333330000)));
    EXPECT_EQ(pool(kP), (Stock{2 * kQty, 66667}));
    const int second = sell(kP, 2);
    // Two pieces at the rounded unit cost would be 66666 and leave one unit of money on an empty
    // pool. Taking the rest gives 66667.
    EXPECT_EQ(rowCost(second, kP).first, -66667);
    EXPECT_EQ(pool(kP), (Stock{0, 0}));
}

// A transfer is one bill with two moves per row, one out of the first store and one into the
// second, at the same cost: 4 * 6.00 = 24.00. The moves cancel out in the pool, which is kept per
// goods and not per store.
TEST_P(Posting, ATransferMovesCostBetweenWarehousesAndLeavesThePool)
{
    ASSERT_GT(buy(kP, 10, 6), 0);
    ASSERT_GT(sell(kP, 5), 0); // pool (5, 30.00)
    const int transfer = post(17, QString(), {{kP, 4, 0, 0, kW1, kW2}});
    ASSERT_GT(transfer, 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT cbTotal FROM kc_mx WHERE dcode = :p1 AND ccid = :p2"), {transfer, kW1}).toLongLong(),
              -24 * kMoney);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Qty FROM kc_mx WHERE dcode = :p1 AND ccid = :p2"), {transfer, kW1}).toLongLong(),
              -4 * kQty);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT cbTotal FROM kc_mx WHERE dcode = :p1 AND ccid = :p2"), {transfer, kW2}).toLongLong(),
              24 * kMoney);
    EXPECT_EQ(pool(kP), (Stock{5 * kQty, 30 * kMoney}));
    EXPECT_EQ(warehouse(kP, kW1), (Stock{1 * kQty, 6 * kMoney}));
    EXPECT_EQ(warehouse(kP, kW2), (Stock{4 * kQty, 24 * kMoney}));
    // More than the warehouse holds is short even when the goods as a whole are not.
    QVariant out;
    // The pool still holds 5 pieces, but W1 has just 1 left after the transfer and 2 are asked
    // for. The packet names the store, because that is where the stock is short.
    EXPECT_EQ(post(17, QString(), {{kP, 2, 0, 0, kW1, kW2}}, QStringLiteral("2026-03-12"), &out), -2251);
    EXPECT_EQ(packetValue(out, QStringLiteral("@szccido")).toString(), kW1);
}

// Parts leave at their average cost and the product comes in at the sum of those costs, so the
// bill as a whole neither creates nor loses value. The last field of a row tells the two sides
// apart: 1 for a part, 2 for what is made.
TEST_P(Posting, AnAssemblyPassesTheCostOfItsPartsToWhatItMakes)
{
    ASSERT_GT(buy(kX, 10, 2), 0);
    ASSERT_GT(buy(kY, 10, 4), 0);
    const int assembly = post(16, QString(),
                              {{kX, 3, 2, 6, kW1, {}, 0, 1}, {kY, 1, 4, 4, kW1, {}, 0, 1}, {kZ, 1, 9.5, 9.5, kW1, {}, 0, 2}});
    ASSERT_GT(assembly, 0);
    // 3 * 2.00 + 1 * 4.00 = 10.00. The row for Z is entered at 9.50 on purpose, to show that the
    // entered price does not become its cost.
    EXPECT_EQ(rowCost(assembly, kZ).first, 10 * kMoney);
    // The moves of the parts are negative and that of the product positive, -6.00 - 4.00 + 10.00,
    // so the sum over the bill must be zero.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT SUM(cbTotal) FROM kc_mx WHERE dcode = :p1"), {assembly}).toLongLong(), 0);
    EXPECT_EQ(pool(kX), (Stock{7 * kQty, 14 * kMoney}));
    EXPECT_EQ(pool(kZ), (Stock{1 * kQty, 10 * kMoney}));
}

// A reversal is a bill of its own with the signs turned round; the original stays and is marked,
// and the mark is what keeps it from being reversed again.
TEST_P(Posting, AReversalMirrorsTheOriginalCostsOnce)
{
    ASSERT_GT(buy(kP, 10, 5), 0);
    ASSERT_GT(buy(kP, 10, 7), 0);
    const int sale = sell(kP, 15);
    ASSERT_GT(sale, 0);
    // A reversal sends no header and no rows, just the number of the bill to reverse with the
    // manager and the date, so quantities and costs must come from the posted bill.
    const CallResult red = c->call(u"ProcessBill",
                                   {pmRed, false, ownerData(QVariant(), {}, QVariantList{sale, 0, kManager, QStringLiteral("2026-03-20")}),
                                    QVariant()});
    const int reversal = red.result.toInt();
    ASSERT_GT(reversal, 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Red_Z FROM sd_lead WHERE dcode = :p1"), {reversal}).toString(), "T");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT qty FROM dly WHERE dcode = :p1"), {reversal}).toLongLong(), 15 * kQty);
    EXPECT_EQ(rowCost(reversal, kP).first, 90 * kMoney);
    EXPECT_EQ(pool(kP), (Stock{20 * kQty, 120 * kMoney}));
    // The original is marked on its header and on its rows. Both are checked, as a query reading
    // the rows alone must also be able to tell that they were reversed.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT RED_ndx FROM sd_lead WHERE dcode = :p1"), {sale}).toString(), "T");
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM dly WHERE dcode = :p1 AND RED_ndx <> 'T'"), {sale}).toInt(), 0);
    const CallResult again =
        c->call(u"ProcessBill",
                {pmRed, false, ownerData(QVariant(), {}, QVariantList{sale, 0, kManager, QStringLiteral("2026-03-20")}), QVariant()});
    // A second reversal would put the 15 pieces back twice, so it is refused with a code of its
    // own.
    EXPECT_EQ(again.result.toInt(), -8177);
}

// Goes from refused bills, which must leave neither a header nor an open transaction, to drafts,
// which are stored but have no effect on stock or costs until posted.
TEST_P(Posting, RefusalsKeepNothingAndDraftsAreReplacedInPlace)
{
    const qint64 bills = count("sd_lead");
    // A bill without rows is refused in both modes; being a draft does not excuse it.
    EXPECT_EQ(process(pmSave, ownerData(headPacket(34, QStringLiteral("2026-03-10"), kS1), {})).result.toInt(), -6053);
    EXPECT_EQ(process(pmDraft, ownerData(headPacket(34, QStringLiteral("2026-03-10"), kS1), {})).result.toInt(), -6053);
    // These modes are refused even with a valid header and row, so the code answers for the mode
    // and not for the contents.
    for (int mode : {int(pmAuditing), int(pmKeepAccount), 9})
        EXPECT_EQ(process(mode, ownerData(headPacket(34, QStringLiteral("2026-03-10"), kS1), {rowPacket(34, {}, kS1, {kP, 1, 5})}))
                      .result.toInt(),
                  -1001);
    EXPECT_EQ(count("sd_lead"), bills);
    // The session holds no transaction afterwards: its next bill commits.
    ASSERT_GT(buy(kP, 1, 5), 0);

    const QVariantList rows{rowPacket(11, QStringLiteral("2026-03-10"), kC1, {kP, 2, 10, -1, kW1, {}, 4.0})};
    const int draft = process(pmDraft, ownerData(headPacket(11, QStringLiteral("2026-03-10"), kC1), rows)).result.toInt();
    ASSERT_GT(draft, 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Draft FROM sd_lead WHERE dcode = :p1"), {draft}).toInt(), 1);
    // Another number of rows and another goods in front, so that rows left over from the first
    // draft, or merely overwritten by position, would be noticed.
    const QVariantList other{rowPacket(11, QStringLiteral("2026-03-10"), kC1, {kQ, 3, 10, -1, kW1, {}, 4.0}),
                             rowPacket(11, QStringLiteral("2026-03-10"), kC1, {kP, 1, 10, -1, kW1, {}, 4.0})};
    // The number of the draft to replace travels in the third list, followed by the bill type. The
    // bill keeps its number, and just the two new rows may remain.
    const int again = process(pmDraft,
                              ownerData(headPacket(11, QStringLiteral("2026-03-10"), kC1), other,
                                        QVariantList{draft, 11, QString(), QString()}))
                          .result.toInt();
    EXPECT_EQ(again, draft);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM cddraft WHERE dcode = :p1"), {draft}).toInt(), 2);
    // The rows brought a cost of 4.00, but a draft stores none.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM cddraft WHERE dcode = :p1 AND (cbtotal <> 0 OR cbprice <> 0)"), {draft})
                  .toInt(),
              0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM kc_mx WHERE dcode = :p1"), {draft}).toInt(), 0) << "a draft moves no stock";
    // A draft of another type cannot be replaced by this one.
    EXPECT_EQ(process(pmDraft,
                      ownerData(headPacket(34, QStringLiteral("2026-03-10"), kS1), {rowPacket(34, {}, kS1, {kP, 1, 5})},
                                QVariantList{draft, 34, QString(), QString()}))
                  .result.toInt(),
              -8114);
}

// Each case changes one thing in a purchase that is otherwise valid, so a refusal can be put down
// to that one thing.
TEST_P(Posting, MalformedPacketsAreRefusedAndChangeNothing)
{
    ASSERT_GT(buy(kP, 10, 5), 0);
    const QString date = QStringLiteral("2026-03-10");
    QVariantList shortHead = headPacket(34, date, kS1).toList();
    shortHead.removeLast();
    QVariantList badQty = rowPacket(34, date, kS1, {kP, 1, 5}).toList();
    badQty[25] = element(QStringLiteral("@Qty@"), QStringLiteral("many"), 6);
    QVariantList swapped = rowPacket(34, date, kS1, {kP, 1, 5}).toList();
    // Both elements stay intact and merely trade places. That this is refused shows that a
    // position must hold the element of the expected name.
    std::swap(swapped[25], swapped[26]);
    const QVariantList good{rowPacket(34, date, kS1, {kP, 1, 5})};
    // Two kinds of refusal are told apart: a packet that cannot be read makes the call itself fail
    // with a message, while a readable one that names a missing record or a wrong date returns a
    // negative code.
    struct Case {
        const char* what;
        QVariant owner;
        int code; // 0: the call fails with a message
    };
    const Case cases[] = {
        {"a header of 34 elements", ownerData(shortHead, good), 0},
        {"a quantity that is no number", ownerData(headPacket(34, date, kS1), {badQty}), 0},
        {"elements out of place", ownerData(headPacket(34, date, kS1), {swapped}), 0},
        {"a row that is no array", ownerData(headPacket(34, date, kS1), {QStringLiteral("row")}), 0},
        {"a packet of two elements", QVariantList{headPacket(34, date, kS1), QVariant(good)}, 0},
        {"an unknown bill type", ownerData(headPacket(999, date, kS1), {rowPacket(999, date, kS1, {kP, 1, 5})}), 0},
        {"a missing goods", ownerData(headPacket(34, date, kS1), {rowPacket(34, date, kS1, {QStringLiteral("099"), 1, 5})}), -6001},
        {"a missing warehouse", ownerData(headPacket(34, date, kS1), {rowPacket(34, date, kS1, {kP, 1, 5, -1, QStringLiteral("0999")})}),
         -6015},
        {"a missing partner", ownerData(headPacket(34, date, QStringLiteral("0999")), good), -6013},
        {"a date outside the year", ownerData(headPacket(34, QStringLiteral("2025-12-31"), kS1), good), -8173},
    };
    // The row counts would reveal an inserted row but not a changed amount, which is why the pool
    // is compared as well. Both are checked after each case, so the trace names the one that left
    // something behind.
    const qint64 before = count("sd_lead") + count("dly") + count("kc_mx") + count("sckgoods");
    const Stock pooled = pool(kP);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.code == 0) {
            const QString message = refusal(*c, u"ProcessBill", {pmSave, false, k.owner, QVariant()});
            EXPECT_TRUE(message.contains(QStringLiteral("单据处理时发生错误"))) << message.toStdString();
        } else {
            EXPECT_EQ(process(pmSave, k.owner).result.toInt(), k.code);
        }
        EXPECT_EQ(count("sd_lead") + count("dly") + count("kc_mx") + count("sckgoods"), before);
        EXPECT_EQ(pool(kP), pooled);
    }
}

// A goods' warehouse row is the first row of its key by id: a later empty
// row of the same key (as another cost method leaves one) is never moved.
TEST_P(Posting, TheFirstRowOfAWarehouseKeyIsTheOneMoved)
{
    // Leaves a warehouse row with 10 pieces at 50.00, which must remain the one in use after a
    // second row of the same key turns up.
    ASSERT_GT(buy(kP, 10, 5), 0);
    // The tail shared by the two lookups spells out the full key, empty partner, batch and date
    // included, so that MIN and MAX range over rows of that one key.
    const QString ofKey = QStringLiteral("FROM sckgoods WHERE scid = :p1 AND ccid = :p2 AND dcid = '' AND KC_SP_BH = '' AND KC_SC_RQ = ''");
    const qint64 first = db->scalar(QStringLiteral("SELECT MIN(ID) ") + ofKey, {kP, kW1}).toLongLong();
    db->exec(QStringLiteral("INSERT INTO sckgoods (scid, ccid, dcid, KC_SP_BH) VALUES (:p1, :p2, '', '')"), {kP, kW1});
    const qint64 later = db->scalar(QStringLiteral("SELECT MAX(ID) ") + ofKey, {kP, kW1}).toLongLong();
    ASSERT_GT(later, first);
    // The two bills list P and Q in opposite order, so finding the right warehouse row must not
    // depend on where the goods stands in the bill.
    ASSERT_GT(post(34, kS1, {{kP, 10, 7}, {kQ, 2, 3}}), 0);
    ASSERT_GT(post(11, kC1, {{kQ, 1, 9}, {kP, 4, 10}}, QStringLiteral("2026-03-11")), 0);
    auto row = [&](qint64 id) {
        return Stock{db->scalar(QStringLiteral("SELECT qty FROM sckgoods WHERE ID = :p1"), {id}).toLongLong(),
                     db->scalar(QStringLiteral("SELECT total FROM sckgoods WHERE ID = :p1"), {id}).toLongLong()};
    };
    // 50.00 + 70.00 is 120.00 for 20 pieces; the sale of 4 takes 24.00 and leaves 16 pieces at
    // 96.00, all on the older row.
    EXPECT_EQ(row(first), (Stock{16 * kQty, 96 * kMoney}));
    EXPECT_EQ(row(later), (Stock{0, 0}));
    // A move stores the id of its warehouse row in Orderid, so a move tied to the later row would
    // show even if the quantities came out right.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM kc_mx WHERE scid = :p1 AND Orderid <> :p2"), {kP, first}).toInt(), 0)
        << "every move of the goods names the first row";
    EXPECT_EQ(warehouse(kQ, kW1), (Stock{1 * kQty, 3 * kMoney}));
}

// One bill meets a goods on several rows: two rows of one warehouse row,
// another batch in the same store, the same batch in a second store. Each
// warehouse row takes exactly its own rows, and the pool all of them.
TEST_P(Posting, RowsOfOneGoodsMoveEachOfItsWarehouseRowsAndItsPoolOnce)
{
    db->exec(QStringLiteral("UPDATE gtion SET hz_pz = 1 WHERE dataid = :p1"), {kX}); // X keeps batches
    const QString b1 = QStringLiteral("B1"), b2 = QStringLiteral("B2");
    // The two rows of batch B1 in W1 are kept apart by other goods and another batch, so they must
    // be brought together by key and not because they follow each other.
    ASSERT_GT(post(34, kS1,
                   {{.goods = kX, .qty = 6, .price = 5, .store = kW1, .batch = b1},
                    {.goods = kQ, .qty = 2, .price = 3, .store = kW1},
                    {.goods = kX, .qty = 4, .price = 8, .store = kW1, .batch = b2},
                    {.goods = kX, .qty = 4, .price = 5, .store = kW1, .batch = b1},
                    {.goods = kX, .qty = 6, .price = 6, .store = kW2, .batch = b1}}),
              0);
    auto row = [&](const QString& store, const QString& batch) {
        const QString of = QStringLiteral(
            "FROM sckgoods WHERE scid = :p1 AND ccid = :p2 AND dcid = '' AND KC_SP_BH = :p3 AND KC_SC_RQ = ''");
        // Two rows of one key in the same bill must not each create a warehouse row; the sums read
        // below would then come from just one of them.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) ") + of, {kX, store, batch}).toInt(), 1) << "one warehouse row a key";
        return Stock{db->scalar(QStringLiteral("SELECT qty ") + of, {kX, store, batch}).toLongLong(),
                     db->scalar(QStringLiteral("SELECT total ") + of, {kX, store, batch}).toLongLong()};
    };
    // 6 * 5.00 + 4 * 5.00 = 50.00. With 32.00 for B2 and 36.00 in W2 the pool comes to 118.00 for
    // 20 pieces.
    EXPECT_EQ(row(kW1, b1), (Stock{10 * kQty, 50 * kMoney}));
    EXPECT_EQ(row(kW1, b2), (Stock{4 * kQty, 32 * kMoney}));
    EXPECT_EQ(row(kW2, b1), (Stock{6 * kQty, 36 * kMoney}));
    EXPECT_EQ(pool(kX), (Stock{20 * kQty, 118 * kMoney}));
    // Sold at the pool's average 5.90, two rows of one warehouse row among them.
    ASSERT_GT(post(11, kC1,
                   {{.goods = kX, .qty = 2, .price = 10, .store = kW1, .batch = b1},
                    {.goods = kX, .qty = 1, .price = 10, .store = kW1, .batch = b2},
                    {.goods = kX, .qty = 1, .price = 10, .store = kW1, .batch = b1},
                    {.goods = kX, .qty = 5, .price = 10, .store = kW2, .batch = b1}},
                   QStringLiteral("2026-03-11")),
              0);
    // Both sales from this row count, 3 * 5.90 = 17.70, which leaves 32.30. The batch was bought
    // at 5.00, but issues are costed at the average of the whole goods. Amounts are written in
    // hundredths to stay in whole numbers.
    EXPECT_EQ(row(kW1, b1), (Stock{7 * kQty, 5000 * kMoney / 100 - 1770 * kMoney / 100}));
    EXPECT_EQ(row(kW1, b2), (Stock{3 * kQty, 3200 * kMoney / 100 - 590 * kMoney / 100}));
    EXPECT_EQ(row(kW2, b1), (Stock{1 * kQty, 3600 * kMoney / 100 - 2950 * kMoney / 100}));
    // 9 pieces at 5.90 are 53.10, leaving 64.90, which is also the sum of the three warehouse
    // rows: 32.30 + 26.10 + 6.50.
    EXPECT_EQ(pool(kX), (Stock{11 * kQty, 11800 * kMoney / 100 - 5310 * kMoney / 100}));
    EXPECT_EQ(warehouse(kQ, kW1), (Stock{2 * kQty, 6 * kMoney}));
}

TEST_P(Posting, TheBalanceCheckFindsAndRepairsAChangedPool)
{
    ASSERT_GT(buy(kP, 10, 5), 0);
    ASSERT_GT(sell(kP, 4), 0);
    // Changes the stored total by 1.00 behind the server's back, with no bill to account for it,
    // so a replay of the bills must disagree with it.
    db->exec(QStringLiteral("UPDATE sckgoods_cb SET total = total + 10000 WHERE scid = :p1"), {kP});
    // Mode 0 reports the differences and mode 1 repairs them. The changed table and goods must be
    // the sole finding.
    const DataPacket found = openProc(*c, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 0}}));
    ASSERT_EQ(found.rowCount(), 1);
    EXPECT_EQ(column(found, QStringLiteral("TableName")), QStringList{QStringLiteral("sckgoods_cb")});
    EXPECT_EQ(column(found, QStringLiteral("KeyText")), QStringList{kP});
    EXPECT_EQ(execProc(*c, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 1}})).result.toInt(), 1);
    // The repaired total is the one the bills give, 50.00 - 20.00, and not the changed 31.00.
    EXPECT_EQ(pool(kP), (Stock{6 * kQty, 30 * kMoney}));
}

// Postings of two sessions at the same time: each one's costs follow from
// the pool the one before it left, in the posting order (the check replays
// the bills in that order and must find the same costs).
TEST_P(Posting, ConcurrentPostingsCostInTheirPostingOrder)
{
    // The opening stock lets the seller go first in a round: the 10 pieces are there whether or
    // not the purchase has been posted yet.
    ASSERT_GT(buy(kP, 10, 6), 0);
    // The server checks one log-in per address at a time: the sessions log
    // in one after the other, then post at once.
    std::mutex loggingIn;
    for (int round = 0; round < 5; ++round) {
        // Each thread writes its own variable, and both are read after the joins, so they need no
        // lock.
        int bought = 0, sold = 0;
        std::thread buyer([&] {
            // The lock lasts for the log-in alone and is released when the inner function returns.
            // Held any longer, it would make the two postings run one after the other and the case
            // would test nothing.
            auto s = [&] {
                std::lock_guard lock(loggingIn);
                return openSession(*server, kManager);
            }();
            bought = post(34, kS1, {{kP, 10, 10}}, QStringLiteral("2026-03-10"), nullptr, s.get());
        });
        std::thread seller([&] {
            auto s = [&] {
                std::lock_guard lock(loggingIn);
                return openSession(*server, kManager);
            }();
            sold = post(11, kC1, {{kP, 10, 12}}, QStringLiteral("2026-03-10"), nullptr, s.get());
        });
        buyer.join();
        seller.join();
        ASSERT_GT(bought, 0);
        ASSERT_GT(sold, 0);
    }
    EXPECT_EQ(pool(kP).qty, 10 * kQty);
    // The first purchase and two bills in each of five rounds make 11. A lower number would mean
    // that two bills share a place in the posting order.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(DISTINCT PostSeq) FROM sd_lead WHERE Draft = 2")).toInt(), 11);
}

// Two sessions selling the same goods at once: the sales are costed one
// after the other in their posting order, each from the pool the one
// before it left, exactly as if they had been entered one by one.
TEST_P(Posting, ConcurrentSalesOfOneGoodsCostOneAfterTheOther)
{
    ASSERT_GT(buy(kP, 10, 5), 0);
    ASSERT_GT(buy(kP, 10, 7), 0);
    ASSERT_GT(buy(kP, 10, 6.1), 0); // pool (30, 181.00): shares do not divide evenly
    std::mutex loggingIn;
    // Each thread gets a session and a result list of its own; sharing either would need a lock
    // around the postings.
    auto seller = [&](const QList<double>& quantities, QList<int>& bills) {
        auto s = [&] {
            std::lock_guard lock(loggingIn);
            return openSession(*server, kManager);
        }();
        for (double q : quantities)
            bills.append(post(11, kC1, {{kP, q, 12}}, QStringLiteral("2026-03-11"), nullptr, s.get()));
    };
    QList<int> first, second;
    std::thread a([&] { seller({1, 2, 3, 1, 2}, first); });
    std::thread b([&] { seller({3, 1, 2, 1, 1}, second); });
    a.join();
    b.join();
    for (int bill : first + second)
        ASSERT_GT(bill, 0);
    // The sales in posting order, costed by hand from the pool.
    auto nth = [&](const char* column, int i) {
        return db
            ->scalar(QStringLiteral("SELECT d.%1 FROM dly d JOIN sd_lead h ON h.dcode = d.dcode WHERE h.billstyle = 11 "
                                    "ORDER BY h.PostSeq LIMIT 1 OFFSET %2")
                         .arg(QLatin1StringView(column))
                         .arg(i))
            .toLongLong();
    };
    qint64 poolQty = 30 * kQty, poolTotal = 181 * kMoney;
    for (int i = 0; i < 10; ++i) {
        const qint64 q = -nth("qty", i);
        // Rounds the share half up in whole numbers. If the first sale is of 1 piece, it costs
        // 1810000 / 30 = 60333.33, so 60333, and the next one starts from 29 pieces and 1749667.
        // Each cost therefore depends on all sales before it.
        const qint64 cost = q == poolQty ? poolTotal : (2 * q * poolTotal + poolQty) / (2 * poolQty);
        EXPECT_EQ(-nth("cbtotal", i), cost) << "sale " << i << " in posting order";
        poolQty -= q;
        poolTotal -= cost;
    }
    EXPECT_EQ(pool(kP), (Stock{poolQty, poolTotal}));
}

// Two clerks post the same goods in turn, each on a session of its own. A
// session keeps what it read for its next bill across the other's commits
// for the goods the other did not post only: the other's goods are read
// again, and everything after a commit that was no posting (a goods
// record changed from outside).
TEST_P(Posting, TwoClerksPostingInTurnEachCostFromWhatTheOtherLeft)
{
    // Opened before the first posting, so both sessions are alive throughout and either may hold
    // figures that the other has since changed.
    auto other = openSession(*server, kManager);
    ASSERT_GT(buy(kP, 10, 5), 0);
    ASSERT_GT(buy(kQ, 10, 5), 0);
    ASSERT_GT(post(34, kS1, {{kP, 10, 7, -1, kW1}}, QStringLiteral("2026-03-10"), nullptr, other.get()), 0);
    // 50.00 + 70.00 = 120.00 for 20 pieces. A session still holding its own last figures would see
    // 10 pieces at 50.00 and could not cost this sale correctly.
    const int saleP = sell(kP, 20); // all of P at the average the other's purchase made
    ASSERT_GT(saleP, 0);
    EXPECT_EQ(rowCost(saleP, kP).first, -120 * kMoney);
    EXPECT_EQ(pool(kP), (Stock{0, 0}));
    // The other session has not touched Q so far, so what was read for it still holds: 4 * 5.00 =
    // 20.00.
    const int saleQ = sell(kQ, 4);
    ASSERT_GT(saleQ, 0);
    EXPECT_EQ(rowCost(saleQ, kQ).first, -20 * kMoney);
    ASSERT_GT(post(11, kC1, {{kQ, 3, 10}}, QStringLiteral("2026-03-11"), nullptr, other.get()), 0);
    // This time the other session did post Q, so the quantity kept from the sale of 4 is out of
    // date by 3.
    ASSERT_GT(sell(kQ, 3), 0);
    EXPECT_EQ(pool(kQ), (Stock{0, 0})) << "10 - 4 - 3 - 3";
    EXPECT_EQ(warehouse(kQ, kW1), (Stock{0, 0}));
    ASSERT_GT(buy(kX, 1, 5), 0);
    // Written directly to the goods record right after this session posted X, so the refusal below
    // needs a fresh read of the record.
    db->exec(QStringLiteral("UPDATE gtion SET deled = 1 WHERE dataid = :p1"), {kX});
    EXPECT_LT(buy(kX, 1, 5), 0) << "a deleted goods is refused";
}

// Runs each case once per engine and puts the engine's label into the test name, so a failure
// shows which database it belongs to.
INSTANTIATE_TEST_SUITE_P(Engines, Posting, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
