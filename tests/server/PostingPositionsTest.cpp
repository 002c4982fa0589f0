// Shipments, consignment out and in, their settlements and returns, the
// price adjustments of a partner's position and fee allocation under the
// moving average: the store's side at the pool's average, the partner's
// position in the virtual store at its own average cost, outside the pool.
// After every test the balance check finds nothing.
#include "PostingFixture.h"

namespace {

// These ids stand in the ccid column of sckgoods, where a real warehouse's id stands too, so a
// partner's position is an ordinary stock row told apart by its store id and its dcid.
const QString kShipped = QStringLiteral("9999900001");
const QString kConsignedOut = QStringLiteral("9999900002");
const QString kConsignedIn = QStringLiteral("9999900003");

// Amounts in the expectations are stored units with four decimal places, so 240000 is 24.00, while
// quantities are scaled by kQty. Cost and price run side by side in these tests: position() and
// rowCost() give cost, side() gives the partner's totals at price.
class PostingPositions : public PostingFixture {
protected:
    // Adds up the rows of one goods, store and partner, since batches can split them. COALESCE
    // turns the sum over no rows into 0, so a position that was never opened and one that was
    // emptied both read (0, 0).
    Stock position(const QString& goods, const QString& store, const QString& partner)
    {
        const QString where = QStringLiteral(" FROM sckgoods WHERE scid = :p1 AND ccid = :p2 AND dcid = :p3");
        return {db->scalar(QStringLiteral("SELECT COALESCE(SUM(qty), 0)") + where, {goods, store, partner}).toLongLong(),
                db->scalar(QStringLiteral("SELECT COALESCE(SUM(total), 0)") + where, {goods, store, partner}).toLongLong()};
    }
    // The column name is spliced into the statement because SQL can't bind an identifier; only the
    // partner is bound. Pass literals such as "FC_SPJ" here, not data.
    qint64 side(const QString& partner, const char* column)
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM ction WHERE dataid = :p1").arg(QLatin1StringView(column)), {partner}).toLongLong();
    }
    // Gives the lowest row number of the bill, which is what settled() and feeShare() need as
    // their source row. That is enough here because the bills it is asked about carry a single
    // goods line.
    qint64 firstRow(int dcode)
    {
        return db->scalar(QStringLiteral("SELECT MIN(dj_jlid) FROM dly WHERE dcode = :p1"), {dcode}).toLongLong();
    }
    // A settlement row of qty at price with 17 % tax, naming the row it settles.
    static Line settled(const QString& goods, double qty, double price, qint64 source)
    {
        // The tax is worked out here and sent with the row: 3 at 10.00 give 30.00 plus 5.10, so a
        // settlement moves 35.10, and 3 at 15.00 move 52.65.
        Line l{goods, qty, price};
        // The rate is given in percent and again as the factor 0.17 in the next line; change both
        // together or the row contradicts itself.
        l.taxRate = 17;
        l.taxAmount = qty * price * 0.17;
        l.sourceRow = source;
        return l;
    }
    // The fee share of a target row.
    static Line feeShare(const QString& goods, double amount, qint64 target)
    {
        // A share has no quantity or price of its own, only an amount. The source row decides
        // which stock takes that amount.
        Line l{goods, 0, 0, amount};
        l.sourceRow = target;
        l.usedType = 7;
        return l;
    }
    // A price adjustment of the partner's position by a signed amount.
    int adjust(int billstyle, const QString& partner, double amount)
    {
        // Elsewhere in this file a fourth value of -1 in a Line leaves the total to quantity and
        // price, so a signed amount is not passed that way. The packet is built with zero amounts
        // and the amount is then written into it.
        const QString date = QStringLiteral("2026-03-10");
        QVariantList row = rowPacket(billstyle, date, partner, {kX, 0, 0, 0}).toList();
        for (QVariant& element : row) {
            QVariantList e = element.toList();
            // Both amount elements have to carry the adjustment; overwriting one alone would leave
            // the other at the zero it was built with.
            if (e.value(0).toString() == u"@Total@" || e.value(0).toString() == u"@agiTotal@")
                e[1] = amount;
            // toList() returned a copy, so the edited pair must be assigned back or the packet
            // would keep its zero.
            element = e;
        }
        return process(pmSave, ownerData(headPacket(billstyle, date, partner), QVariantList{QVariant(row)})).result.toInt();
    }
    int postFee(const Line& share, double fee)
    {
        // The fee itself goes in as a second-list item without goods, apart from the share in the
        // row list. Passing different amounts for the two is how a test provokes the refusal
        // -6102.
        SecondLine item{QString(), 0};
        item.total = fee;
        item.feeItem = 1;
        const QVariant owner = QVariantList{test::headPacket(160, QStringLiteral("2026-03-10"), kS1, kW1),
                                            QVariantList{rowPacket(160, QStringLiteral("2026-03-10"), kS1, share)},
                                            QVariantList{secondRowPacket(160, kS1, item)}, QVariantList{0, 0, QString(), QString()},
                                            QStringLiteral("e")};
        return process(pmSave, owner).result.toInt();
    }
};

TEST_P(PostingPositions, AShipmentMovesTheAverageCostIntoTheCustomersPosition)
{
    // Ten at 6.00 set the average to 6.00, so the shipment of 4 costs 24.00 and leaves (6, 36.00)
    // in the warehouse.
    ASSERT_GT(buy(kX, 10, 6), 0);
    const int shipment = post(23, kC1, {{kX, 4, 10}});
    ASSERT_GT(shipment, 0);
    EXPECT_EQ(rowCost(shipment, kX).first, -240000);
    EXPECT_EQ(warehouse(kX, kW1), (Stock{6 * kQty, 360000}));
    EXPECT_EQ(position(kX, kShipped, kC1), (Stock{4 * kQty, 240000}));
    EXPECT_EQ(pool(kX), (Stock{6 * kQty, 360000})) << "the position is outside the pool";
    // The customer's side counts at the selling price, 4 at 10.00, while the position above holds
    // the cost of 24.00.
    EXPECT_EQ(side(kC1, "FC_SPJ"), 400000);

    const int settlement = post(24, kC1, {settled(kX, 3, 10, firstRow(shipment))});
    ASSERT_GT(settlement, 0);
    EXPECT_EQ(rowCost(settlement, kX).first, -180000) << "3 of the position's (4, 24.00)";
    EXPECT_EQ(position(kX, kShipped, kC1), (Stock{1 * kQty, 60000}));
    // The receivable takes 30.00 plus 17 % tax.
    EXPECT_EQ(side(kC1, "SKTOTAL"), 351000);
    // The same 35.10, tax included, comes off the shipped side. That leaves 4.90 although the one
    // unit still out was shipped at 10.00, so this side is not quantity times price.
    EXPECT_EQ(side(kC1, "FC_SPJ"), 400000 - 351000);
    // The settled quantity is also recorded under the settlement's own code, next to the change in
    // the position.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Qty FROM J_Fhjs_dj WHERE jsdcode = :p1"), {settlement}).toLongLong(), 3 * kQty);

    EXPECT_EQ(post(24, kC1, {settled(kX, 2, 10, firstRow(shipment))}), -6027) << "one is left with the customer";
    // A return names no source row, yet it is held to the position just as the settlement is: two
    // are asked for and one is there.
    EXPECT_EQ(post(29, kC1, {{kX, 2, 10}}), -6027);
    const int back = post(29, kC1, {{kX, 1, 10}});
    ASSERT_GT(back, 0);
    // The last unit carries the remaining 6.00 back, so warehouse and pool go from (6, 36.00) to
    // (7, 42.00).
    EXPECT_EQ(rowCost(back, kX).first, -60000);
    EXPECT_EQ(position(kX, kShipped, kC1), (Stock{0, 0}));
    EXPECT_EQ(warehouse(kX, kW1), (Stock{7 * kQty, 420000}));
    EXPECT_EQ(pool(kX), (Stock{7 * kQty, 420000}));
    // Four of (7, 42.00) cost 24.00 again and leave (3, 18.00) in the pool.
    ASSERT_GT(post(23, kC1, {{kX, 4, 10}}), 0);
    EXPECT_EQ(position(kX, kShipped, kC1), (Stock{4 * kQty, 240000})) << "the emptied position starts again";
    EXPECT_EQ(pool(kX), (Stock{3 * kQty, 180000}));
}

// Changing the purchase before the shipment costs the shipment, the
// position and its settlement again.
TEST_P(PostingPositions, ARecostReachesThePositionAndItsSettlement)
{
    const int purchase = buy(kX, 10, 6);
    ASSERT_GT(purchase, 0);
    const int shipment = post(23, kC1, {{kX, 4, 10}});
    ASSERT_GT(shipment, 0);
    const int settlement = post(24, kC1, {settled(kX, 3, 10, firstRow(shipment))});
    ASSERT_GT(settlement, 0);

    const QString date = QStringLiteral("2026-03-10");
    // The last argument names the bill being replaced by its code, kind, operator and date. The
    // update keeps the code, which is why the result is compared with the purchase itself.
    const QVariant packet = ownerData(headPacket(34, date, kS1), {rowPacket(34, date, kS1, {kX, 10, 8})},
                                      QVariantList{purchase, 34, kManager, date});
    ASSERT_EQ(process(pmUpdate, packet).result.toInt(), purchase);
    // At 8.00 instead of 6.00 the shipment costs 32.00 and the settlement 24.00, three quarters of
    // it. One unit at 8.00 stays in the position and (6, 48.00) in the pool.
    EXPECT_EQ(rowCost(shipment, kX).first, -320000);
    EXPECT_EQ(rowCost(settlement, kX).first, -240000);
    EXPECT_EQ(position(kX, kShipped, kC1), (Stock{1 * kQty, 80000}));
    EXPECT_EQ(pool(kX), (Stock{6 * kQty, 480000}));
    EXPECT_EQ(warehouse(kX, kW1), (Stock{6 * kQty, 480000}));
}

TEST_P(PostingPositions, AShipmentsReversalTakesThePositionBack)
{
    ASSERT_GT(buy(kX, 10, 6), 0);
    const int shipment = post(23, kC1, {{kX, 4, 10}});
    ASSERT_GT(shipment, 0);
    ASSERT_GT(post(24, kC1, {settled(kX, 3, 10, firstRow(shipment))}), 0);
    EXPECT_EQ(reverse(shipment), -8090) << "three of the four were settled";
    // The second shipment takes 12.00 out of the pool's (6, 36.00) and raises the position from
    // (1, 6.00) to (3, 18.00). Its reversal must undo exactly that and leave the unsettled unit of
    // the first shipment alone.
    const int partial = post(23, kC1, {{kX, 2, 10}});
    ASSERT_GT(partial, 0);
    ASSERT_GT(reverse(partial), 0);
    EXPECT_EQ(position(kX, kShipped, kC1), (Stock{1 * kQty, 60000}));
    EXPECT_EQ(pool(kX), (Stock{6 * kQty, 360000}));
    // The reversed shipment's 20.00 cancels out, so only the first shipment less its settlement is
    // left: 4.90.
    EXPECT_EQ(side(kC1, "FC_SPJ"), 400000 - 351000);
}

TEST_P(PostingPositions, ConsignedOutGoodsAreSettledReturnedAndRepriced)
{
    // Two purchase prices give an average of 10.50 that matches neither, so a cost taken from a
    // single purchase would show up: 4 units cost 42.00, not 40.00 or 44.00.
    ASSERT_GT(buy(kX, 3, 10), 0); // 30.00
    ASSERT_GT(buy(kX, 3, 11), 0); // (6, 63.00)
    const int consigned = post(25, kC1, {{kX, 4, 15}});
    ASSERT_GT(consigned, 0);
    EXPECT_EQ(rowCost(consigned, kX).first, -420000) << "4 of (6, 63.00)";
    EXPECT_EQ(position(kX, kConsignedOut, kC1), (Stock{4 * kQty, 420000}));
    EXPECT_EQ(side(kC1, "WTTOTAL"), 600000);

    // The 2.00 raises the position from 42.00 to 44.00 and the price side from 60.00 to 62.00
    // without moving any quantity, so the customer's units now cost 11.00 each.
    const int repriced = post(50, kC1, {{kX, 0, 0, 2}});
    ASSERT_GT(repriced, 0);
    EXPECT_EQ(position(kX, kConsignedOut, kC1), (Stock{4 * kQty, 440000}));
    EXPECT_EQ(side(kC1, "WTTOTAL"), 620000);
    EXPECT_EQ(pool(kX), (Stock{2 * kQty, 210000})) << "the adjustment stays in the position";

    const int sold = post(26, kC1, {settled(kX, 3, 15, firstRow(consigned))});
    ASSERT_GT(sold, 0);
    EXPECT_EQ(rowCost(sold, kX).first, -330000) << "3 of (4, 44.00)";
    // Three at 15.00 plus 17 % tax.
    EXPECT_EQ(side(kC1, "SKTOTAL"), 526500);
    const int returned = post(30, kC1, {{kX, 1, 15}});
    ASSERT_GT(returned, 0);
    EXPECT_EQ(rowCost(returned, kX).first, -110000) << "the last one takes the position's whole value";
    EXPECT_EQ(position(kX, kConsignedOut, kC1), (Stock{0, 0}));
    // The return comes back at the position's 11.00 and not at the pool's 10.50, so the pool goes
    // from (2, 21.00) to (3, 32.00).
    EXPECT_EQ(pool(kX), (Stock{3 * kQty, 320000}));
    EXPECT_EQ(post(50, kC1, {{kX, 0, 0, 2}}), -6101) << "nothing is left with the customer";
    EXPECT_EQ(post(52, kC1, {{kX, 0, 0, 2}}), -6101) << "nothing was shipped";
}

TEST_P(PostingPositions, APositionsValueNeverGoesBelowZero)
{
    ASSERT_GT(buy(kX, 10, 6), 0);
    ASSERT_GT(post(23, kC1, {{kX, 2, 10}}), 0); // (2, 12.00)
    // The position is worth 12.00, so a cut of 13.00 would leave -1.00. It is refused, and the
    // next cut starts from the full 12.00.
    EXPECT_EQ(adjust(52, kC1, -13), -6100);
    const int cut = adjust(52, kC1, -2);
    ASSERT_GT(cut, 0);
    EXPECT_EQ(position(kX, kShipped, kC1), (Stock{2 * kQty, 100000}));
    EXPECT_EQ(side(kC1, "FC_SPJ"), 180000);
    // The reversal gives the 2.00 back to both sides, cost from 10.00 to 12.00 and price from
    // 18.00 to 20.00.
    ASSERT_GT(reverse(cut), 0);
    EXPECT_EQ(position(kX, kShipped, kC1), (Stock{2 * kQty, 120000}));
    EXPECT_EQ(side(kC1, "FC_SPJ"), 200000);
}

TEST_P(PostingPositions, ConsignedInGoodsComeIntoThePoolAndTheSuppliersPosition)
{
    // Unlike a shipment, goods consigned in are counted twice over: in the pool, from which they
    // can be sold, and in the supplier's position, which records what is still owed or returnable.
    const int consigned = post(27, kS1, {{kX, 5, 4}});
    ASSERT_GT(consigned, 0);
    EXPECT_EQ(rowCost(consigned, kX).first, 200000);
    EXPECT_EQ(pool(kX), (Stock{5 * kQty, 200000}));
    EXPECT_EQ(position(kX, kConsignedIn, kS1), (Stock{5 * kQty, 200000}));
    EXPECT_EQ(side(kS1, "TTTOTAL"), 200000);
    // The sale draws on the pool only; the supplier's position stays at 5 until it is settled or
    // the goods go back.
    EXPECT_EQ(rowCost(sell(kX, 2), kX).first, -80000);

    const qint64 payable = side(kS1, "FKTOTAL");
    // Settling 2 at 4.00 turns 8.00 of the position into a payable. The pool doesn't move, because
    // the goods came into it with the consignment.
    const int settlement = post(28, kS1, {{kX, 2, 4}});
    ASSERT_GT(settlement, 0);
    EXPECT_EQ(rowCost(settlement, kX).first, -80000);
    EXPECT_EQ(position(kX, kConsignedIn, kS1), (Stock{3 * kQty, 120000}));
    EXPECT_EQ(side(kS1, "TTTOTAL"), 120000);
    EXPECT_EQ(side(kS1, "FKTOTAL") - payable, 80000);

    // Two limits are tested in turn. The pool holds 3 after the sale, so 4 fail on stock first;
    // one more bought unit brings the stock to 4, and the same return then gets as far as the
    // position's limit of 3.
    EXPECT_EQ(post(31, kS1, {{kX, 4, 4}}), -2251) << "three are in the store";
    ASSERT_GT(buy(kX, 1, 4), 0);
    EXPECT_EQ(post(31, kS1, {{kX, 4, 4}}), -6027) << "the supplier's position holds three";
    const int back = post(31, kS1, {{kX, 3, 4}});
    ASSERT_GT(back, 0);
    EXPECT_EQ(rowCost(back, kX).first, -120000);
    EXPECT_EQ(position(kX, kConsignedIn, kS1), (Stock{0, 0}));
    EXPECT_EQ(pool(kX), (Stock{1 * kQty, 40000}));
    EXPECT_EQ(side(kS1, "TTTOTAL"), 0);
}

// A purchase deleted before consigned-in goods of the same goods: the
// later consignment in, its settlement and its return are costed again on
// the stock without the purchase, as when posted on it.
TEST_P(PostingPositions, ADeleteBeforeConsignedInGoodsCostsThemAgain)
{
    // Each case has a goods of its own, so the stock and positions left by one case can't reach
    // the averages of the next.
    struct Case {
        const QString goods; // a goods of its own
        struct Later {
            int billstyle;
            double qty; // at 4.00
            QString store = kW1;
        };
        std::vector<Later> later;
        Stock pool, position;
    };
    // Without the deleted purchase, 10 at 6.00 and 5 at 4.00 make (15, 80.00). A settlement (28)
    // lowers only the position. A return (31) of 3 takes 16.00 from the pool at its average of
    // 5.3333 but 12.00 from the position at 4.00, leaving (12, 64.00) and (2, 8.00).
    const Case cases[] = {
        {kP, {{27, 5}}, {15 * kQty, 800000}, {5 * kQty, 200000}},
        {kQ, {{27, 5}, {28, 2}}, {15 * kQty, 800000}, {3 * kQty, 120000}},
        {kX, {{27, 5}, {31, 3}}, {12 * kQty, 640000}, {2 * kQty, 80000}},
        {kY, {{27, 5}, {28, 2}, {31, 3}}, {12 * kQty, 640000}, {0, 0}},
        // In one store, returned out of the other.
        {kZ, {{27, 5, kW2}, {31, 3, kW1}}, {12 * kQty, 640000}, {2 * kQty, 80000}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.later.size());
        ASSERT_GT(buy(k.goods, 10, 6), 0); // (10, 60.00)
        const int purchase = buy(k.goods, 4, 5);
        ASSERT_GT(purchase, 0);
        // The bills go in as listed, because a settlement or return needs the position that the
        // consignment before it opens.
        for (const auto& l : k.later)
            ASSERT_GT(post(l.billstyle, kS1, {{k.goods, l.qty, 4, -1, l.store}}), 0) << l.billstyle;
        EXPECT_EQ(deleteBill(purchase, 34).result.toInt(), purchase);
        EXPECT_EQ(pool(k.goods), k.pool);
        EXPECT_EQ(position(k.goods, kConsignedIn, kS1), k.position);
    }
}

// A fee allocated onto a purchase row raises the stock that row brought
// in; its delete costs the later sale again.
TEST_P(PostingPositions, AFeeRaisesTheAverageOfItsTargetsStock)
{
    ASSERT_GT(buy(kX, 4, 5, kW2), 0);
    const int purchase = buy(kX, 10, 5);
    ASSERT_GT(purchase, 0);
    // Read after the purchase, so the differences below show the fee alone.
    const qint64 payable = side(kS1, "FKTOTAL");
    const int fee = postFee(feeShare(kX, 10, firstRow(purchase)), 10);
    ASSERT_GT(fee, 0);
    // The purchase brought in 50.00 and the share adds 10.00 without any quantity. The pool
    // becomes (14, 80.00) with the 20.00 in the other warehouse.
    EXPECT_EQ(warehouse(kX, kW1), (Stock{10 * kQty, 600000}));
    EXPECT_EQ(warehouse(kX, kW2), (Stock{4 * kQty, 200000})) << "the target's warehouse, not the bill's";
    EXPECT_EQ(pool(kX), (Stock{14 * kQty, 800000}));
    EXPECT_EQ(side(kS1, "FKTOTAL") - payable, 100000);
    EXPECT_EQ(postFee(feeShare(kX, 10, firstRow(purchase)), 12), -6102) << "the shares must make up the fees";

    const int sale = sell(kX, 7);
    ASSERT_GT(sale, 0);
    EXPECT_EQ(rowCost(sale, kX).first, -400000) << "7 of (14, 80.00)";
    // Deleting the fee takes its 10.00 out of the average under the sale, whose cost falls from
    // 40.00 to 35.00, and the payable returns to its earlier value.
    ASSERT_EQ(deleteBill(fee, 160).result.toInt(), fee);
    EXPECT_EQ(rowCost(sale, kX).first, -350000) << "7 of (14, 70.00)";
    EXPECT_EQ(pool(kX), (Stock{7 * kQty, 350000}));
    EXPECT_EQ(side(kS1, "FKTOTAL"), payable);
}

// The stock count's look-up of one goods: its stock rows in the store with
// the goods' names and units; the cost only with the cost-view right.
TEST_P(PostingPositions, OneGoodsStockRowsInAStore)
{
    db->exec(QStringLiteral("UPDATE gtion SET ACode = 'X-1', unit_mc1 = 'pc', hz_pz = 1 WHERE dataid = :p1"), {kX});
    // Two batches of one goods at different prices in the same bill must stay two stock rows, each
    // with its own value: 4 at 5.00 and 6 at 6.00.
    Line b1{kX, 4, 5};
    b1.batch = QStringLiteral("B1");
    Line b2{kX, 6, 6};
    b2.batch = QStringLiteral("B2");
    ASSERT_GT(post(34, kS1, {b1, b2}), 0);
    Line inW2{kX, 2, 7, -1, kW2};
    inW2.batch = QStringLiteral("B3"); // batch goods come in with their batch
    ASSERT_GT(post(34, kS1, {inW2}), 0);
    auto look = [&](ServerConnection& s, const QString& goods, const QString& store) {
        return openProc(s, QStringLiteral("Suc_BB_onesp;1"),
                        pairs({{QStringLiteral("@szdataid"), goods}, {QStringLiteral("@szccID"), store}}));
    };
    auto cell = [](const DataPacket& p, int row, const char* field) { return p.value(row, p.fieldIndex(QString::fromLatin1(field))); };
    const DataPacket w1 = look(*c, kX, kW1);
    ASSERT_EQ(w1.rowCount(), 2);
    EXPECT_EQ(cell(w1, 0, "KC_SP_BH").toString(), QStringLiteral("B1"));
    // normalized() drops trailing zeros, so the text compared doesn't depend on the scale in which
    // an engine returns the number.
    EXPECT_EQ(cell(w1, 0, "Qty").value<Decimal>().normalized().toString(), QStringLiteral("4"));
    EXPECT_EQ(cell(w1, 1, "Total").value<Decimal>().normalized().toString(), QStringLiteral("36"));
    EXPECT_EQ(cell(w1, 1, "ACode").toString(), QStringLiteral("X-1"));
    EXPECT_EQ(cell(w1, 1, "unit_mc1").toString(), QStringLiteral("pc"));
    EXPECT_EQ(cell(w1, 1, "hz_pz").toInt(), 1);
    // Orderid is the ID of the stock row itself, and it is 0 in the row made up for a goods
    // without stock below.
    EXPECT_EQ(cell(w1, 0, "Orderid").toLongLong(),
              db->scalar(QStringLiteral("SELECT ID FROM sckgoods WHERE scid = :p1 AND ccid = :p2 AND KC_SP_BH = 'B1'"), {kX, kW1})
                  .toLongLong());
    const DataPacket none = look(*c, kY, kW1);
    ASSERT_EQ(none.rowCount(), 1) << "a goods without stock there can still be counted";
    EXPECT_EQ(cell(none, 0, "Orderid").toLongLong(), 0);
    EXPECT_EQ(cell(none, 0, "dataid").toString(), kY);
    // A goods that doesn't exist is an error with a negative result, unlike a known goods without
    // stock, which gives one empty row.
    EXPECT_LT(execProc(*c, QStringLiteral("Suc_BB_onesp;1"),
                       pairs({{QStringLiteral("@szdataid"), QStringLiteral("nosuch")}, {QStringLiteral("@szccID"), kW1}}))
                  .result.toInt(),
              0);

    // The new operator is given no rights here, so the look-up must still show the quantity while
    // its cost reads as zero.
    const QString clerk = QStringLiteral("0000000002");
    db->addOperator(clerk, QStringLiteral("002"), QStringLiteral("Clerk"), QStringLiteral("pw 2"));
    auto session = openSession(*server, clerk, QStringLiteral("pw 2"));
    const DataPacket masked = look(*session, kX, kW2);
    ASSERT_EQ(masked.rowCount(), 1);
    EXPECT_EQ(cell(masked, 0, "Qty").value<Decimal>().normalized().toString(), QStringLiteral("2"));
    EXPECT_TRUE(cell(masked, 0, "Total").value<Decimal>().isZero()) << "cost without the cost-view right";
}

// The settlement query of shipped goods: per customer the shipped goods at
// price over the period, what settlements took, what is left and its cost.
TEST_P(PostingPositions, ShippedGoodsSettlementPerCustomer)
{
    ASSERT_GT(buy(kX, 10, 6), 0);
    const int shipment = post(23, kC1, {{kX, 4, 10}});
    ASSERT_GT(shipment, 0);
    ASSERT_GT(post(24, kC1, {settled(kX, 3, 10, firstRow(shipment))}, QStringLiteral("2026-03-12")), 0);
    // The query lambda captures this by reference, so assigning the clerk further down changes the
    // operator sent by the calls after it.
    QString caller = kManager;
    auto query = [&](ServerConnection& s, const char* mode, const QString& parent, const char* begin) {
        return openProc(s, QStringLiteral("Suc_BB_fhjscx"),
                        pairs({{QStringLiteral("@cMode"), QString::fromLatin1(mode)},
                               {QStringLiteral("@lMode"), 1},
                               {QStringLiteral("@szdcid"), parent},
                               {QStringLiteral("@Oper_ID"), caller},
                               {QStringLiteral("@szBeginDate"), QString::fromLatin1(begin)},
                               {QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")}}));
    };
    // Joins the six amounts of one partner in the order of the field list: two opening figures,
    // shipped, settled, left, and the cost of what is left. Rows of other partners are skipped,
    // and a partner not listed gives an empty text.
    auto amounts = [](const DataPacket& p, const QString& partner) {
        QStringList out;
        for (int row = 0; row < p.rowCount(); ++row)
            if (p.value(row, p.fieldIndex(u"dcid")).toString() == partner)
                for (const char* f : {"QICHUTOTAL", "LastRemainIng", "CJ_TOTAL", "JSTOTAL", "BALANCETOTAL", "CBTOTAL"})
                    out.append(p.value(row, p.fieldIndex(QString::fromLatin1(f))).value<Decimal>().normalized().toString());
        return out.join(u' ');
    };
    // Shipped 40 less settled 35.1 leaves 4.9 at price. The last figure is the cost of the one
    // remaining unit, 6.
    const DataPacket march = query(*c, "L", QStringLiteral("00000"), "2026-03-01");
    EXPECT_EQ(amounts(march, kC1), QStringLiteral("0 0 40 35.1 4.9 6"));
    EXPECT_EQ(amounts(march, kS1), QStringLiteral("0 0 0 0 0 0")) << "the list names every partner";
    // Starting on the 11th moves the 40 from the shipped column to the one carried in from before;
    // the balance must come out the same.
    EXPECT_EQ(amounts(query(*c, "L", QString(), "2026-03-11"), kC1), QStringLiteral("0 40 0 35.1 4.9 6"))
        << "the shipment came before the period";
    const DataPacket tree = query(*c, "B", QStringLiteral("00001"), "2026-03-01");
    EXPECT_EQ(tree.rowCount(), 2);
    EXPECT_EQ(amounts(tree, kC1), QStringLiteral("0 0 40 35.1 4.9 6"));

    const QString clerk = QStringLiteral("0000000002");
    db->addOperator(clerk, QStringLiteral("002"), QStringLiteral("Clerk"), QStringLiteral("pw 2"));
    auto session = openSession(*server, clerk, QStringLiteral("pw 2"));
    caller = clerk;
    // Only the cost is blanked; the amounts at price are the same as the manager's.
    EXPECT_EQ(amounts(query(*session, "L", QStringLiteral("00000"), "2026-03-01"), kC1), QStringLiteral("0 0 40 35.1 4.9 0"))
        << "the cost without the cost-view right";
}

// The detail ledger of a customer's shipped goods: the moves of the
// position over the period and the position at its end.
TEST_P(PostingPositions, TheShippedGoodsLedgerListsThePositionsMoves)
{
    ASSERT_GT(buy(kX, 10, 6), 0);
    const int shipment = post(23, kC1, {{kX, 4, 10}});
    ASSERT_GT(shipment, 0);
    const int settlement = post(24, kC1, {settled(kX, 3, 10, firstRow(shipment))}, QStringLiteral("2026-03-12"));
    ASSERT_GT(settlement, 0);
    // Asks for the position at the end of a day. The three zeros sent are output parameters, whose
    // values are read back from the returned arguments as quantity, cost and amount at price.
    auto position = [&](ServerConnection& s, const char* end) {
        const CallResult r = execProc(s, QStringLiteral("Suc_memo_StWtFhJC"),
                                      pairs({{QStringLiteral("@scid"), kX},
                                             {QStringLiteral("@dcid"), kC1},
                                             {QStringLiteral("@ccid"), kShipped},
                                             {QStringLiteral("@szEndDate"), QString::fromLatin1(end)},
                                             {QStringLiteral("@QueryType"), 4},
                                             {QStringLiteral("@JCQtyCount"), 0},
                                             {QStringLiteral("@JCcbTotal"), 0},
                                             {QStringLiteral("@JCagiTotal"), 0}}));
        EXPECT_EQ(r.result.toInt(), 0);
        QStringList out;
        for (const char* name : {"@JCQtyCount", "@JCcbTotal", "@JCagiTotal"})
            out.append(
                QString::number(packetValue(r.args.at(2), QString::fromLatin1(name)).toDouble())); // outputs travel as floating point
        return out.join(u' ');
    };
    EXPECT_EQ(position(*c, "2026-03-31"), QStringLiteral("1 6 4.9"));
    // The settlement is dated the 12th, so the day before still shows the whole shipment: 4 units,
    // cost 24, price 40.
    EXPECT_EQ(position(*c, "2026-03-11"), QStringLiteral("4 24 40")) << "before the settlement";

    QString caller = kManager;
    auto ledger = [&](ServerConnection& s) {
        return openProc(s, QStringLiteral("Suc_memo_ZQYW"),
                        pairs({{QStringLiteral("@cMode"), QStringLiteral("4")},
                               {QStringLiteral("@billstyle"), 0},
                               {QStringLiteral("@szscid"), kX},
                               {QStringLiteral("@szdcid"), kC1},
                               {QStringLiteral("@szccid"), kShipped},
                               {QStringLiteral("@szBeginDate"), QStringLiteral("2026-03-01")},
                               {QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")},
                               {QStringLiteral("@Oper_ID"), caller}}));
    };
    auto rowsOf = [](const DataPacket& p) {
        QStringList out;
        for (int row = 0; row < p.rowCount(); ++row) {
            // The bill's code comes first in each line, so the expected texts are filled in with
            // the codes the server gave out.
            QStringList cells{p.value(row, p.fieldIndex(u"dcode")).toString(), p.value(row, p.fieldIndex(u"billstyle")).toString()};
            for (const char* f : {"QTY", "TOTAL", "cbTOTAL"})
                cells.append(p.value(row, p.fieldIndex(QString::fromLatin1(f))).value<Decimal>().normalized().toString());
            out.append(cells.join(u' '));
        }
        return out;
    };
    // Moves out of the position are negative. The two rows add up to the position asked for above:
    // 4 - 3 = 1 unit, 40 - 35.1 = 4.9 at price and 24 - 18 = 6 at cost.
    EXPECT_EQ(rowsOf(ledger(*c)),
              (QStringList{QStringLiteral("%1 23 4 40 24").arg(shipment), QStringLiteral("%1 24 -3 -35.1 -18").arg(settlement)}));

    const QString clerk = QStringLiteral("0000000002");
    db->addOperator(clerk, QStringLiteral("002"), QStringLiteral("Clerk"), QStringLiteral("pw 2"));
    auto session = openSession(*server, clerk, QStringLiteral("pw 2"));
    caller = clerk;
    EXPECT_EQ(position(*session, "2026-03-31"), QStringLiteral("1 0 4.9")) << "the cost without the cost-view right";
    EXPECT_EQ(rowsOf(ledger(*session)).value(0), QStringLiteral("%1 23 4 40 0").arg(shipment));
}

// Each TEST_P above runs once per engine listed here. The label becomes part of the test's name,
// so it has to be unique and may hold only characters GoogleTest accepts in names.
INSTANTIATE_TEST_SUITE_P(Engines, PostingPositions, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

} // namespace
