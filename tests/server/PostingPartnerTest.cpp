// Partner balances moved by posted bills and the settlement of open bills,
// with the packets and procedure calls the client sends.
#include "PostingFixture.h"

#include "db/procedures/posting/BillProcessing.h"

#include <cmath>
#include <mutex>
#include <thread>

namespace {

const QString kCash = QStringLiteral("0000100001"); // the money rows' account

// Each helper posts, settles or reads through the session of the base fixture. Two result
// conventions run through the tests: posting, reversing and deleting give a positive bill number,
// settling gives 0, and a refusal of either is a negative code. Amounts read from the tables are
// integers scaled by kMoney, while amounts in packets are compared as decimal text.
class PostingPartner : public PostingFixture {
protected:
    // A sale to C1: 10 of P at 100.00 (1,000.00), 17 % tax 170.00, 300.00 received on the bill.
    int taxedSale(double received = 300)
    {
        // The tax is handed over rather than worked out here, so rate and amount must agree: 10 x
        // 100.00 x 17 % = 170.00, which makes the bill 1,170.00.
        Line goods{kP, 10, 100};
        goods.taxRate = 17;
        goods.taxAmount = 170;
        QList<Line> lines{goods};
        // With 0 the money row is left out altogether, so the whole 1,170.00 stays open.
        if (received > 0) {
            // A money row has no product, quantity or price; its amount is the fourth value, and
            // the account and usedType 2 take the place of the product.
            Line money{QString(), 0, 0, received};
            money.account = kCash;
            money.usedType = 2;
            lines.append(money);
        }
        // The date matters to the balance-as-of-a-date test, which expects the sale to count from
        // 2026-03-11 and not on the day before.
        return post(11, kC1, lines, QStringLiteral("2026-03-11"));
    }
    // A receipt (4) or payment (66) of amount from the partner, posted as the client posts it.
    int money(int billstyle, const QString& partner, double amount, const QString& date = QStringLiteral("2026-03-12"))
    {
        // The amount is positive for a receipt and a payment alike; the bill type alone decides
        // which side of the partner it lowers.
        Line row{QString(), 0, 0, amount};
        row.account = kCash;
        row.usedType = 2;
        return post(billstyle, partner, {row}, date);
    }
    // "Suc_Save_Mflow_Gather;1" as the settlement grid stores one row.
    int settle(const QString& partner, qint64 settled, qint64 settling, double amount, int type, ServerConnection* s = nullptr)
    {
        // The settled bill goes in @ndCode and the settling one in @ndcoded, stored as dcode and
        // dcoded; passing the same bill twice addresses the row for what was received or paid on
        // the bill itself. Type 1 goes with the receivable and 2 with the payable, where payments
        // send negative amounts. Without a session of its own the call uses the fixture's
        // connection, so a test with threads has to pass one for each thread.
        return execProc(s ? *s : *c, QStringLiteral("Suc_Save_Mflow_Gather;1"),
                        pairs({{QStringLiteral("@szdcID"), partner},
                               {QStringLiteral("@ndCode"), settled},
                               {QStringLiteral("@ndcoded"), settling},
                               {QStringLiteral("@dTotal"), amount},
                               {QStringLiteral("@nType"), type},
                               {QStringLiteral("@nMode"), 1}}))
            .result.toInt();
    }
    qint64 receivable(const QString& partner)
    {
        // This is the balance kept on the partner's row, not a sum over the ledger, so a test that
        // compares both notices when they part.
        return db->scalar(QStringLiteral("SELECT SKTOTAL FROM ction WHERE dataid = :p1"), {partner}).toLongLong();
    }
    qint64 payable(const QString& partner)
    {
        return db->scalar(QStringLiteral("SELECT FKTOTAL FROM ction WHERE dataid = :p1"), {partner}).toLongLong();
    }
    // Side is R for the receivable or P for the payable. Kind B holds the bill's amount and G the
    // money received or paid on it, with the opposite sign. No rows give 0, the same as rows that
    // cancel out.
    qint64 ledger(int dcode, const char* side, const char* kind)
    {
        return db
            ->scalar(QStringLiteral("SELECT COALESCE(SUM(Amount), 0) FROM wl_mx WHERE dcode = :p1 AND Side = :p2 AND Kind = :p3"),
                     {dcode, QString::fromLatin1(side), QString::fromLatin1(kind)})
            .toLongLong();
    }
    static QString money4(const DataPacket& p, qsizetype row, const QString& field)
    {
        // Normalizing drops trailing zeros, so the expected text is "1170" however many decimals
        // the packet carries.
        return p.value(row, p.fieldIndex(field)).value<Decimal>().normalized().toString();
    }
    // The sale of taxedSale() and a receipt of 500.00 settling it: {sale, receipt}.
    std::pair<int, int> saleSettledByAReceipt()
    {
        // The ASSERT macros need a function returning void, so this one can only use EXPECT and
        // carries on after a failure. Callers therefore check HasFailure() before they use the two
        // numbers.
        EXPECT_GT(buy(kP, 20, 5), 0);
        const int sale = taxedSale();
        EXPECT_GT(sale, 0);
        const int receipt = money(4, kC1, 500);
        EXPECT_GT(receipt, 0);
        // This leaves 1,170 - 300 - 500 = 370.00 of the sale open.
        EXPECT_EQ(settle(kC1, sale, receipt, 500, 1), 0);
        return {sale, receipt};
    }
    DataPacket openBills(const QString& partner)
    {
        return openProc(*c, QStringLiteral("Suc_HQ_DWWJS"), pairs({{QStringLiteral("@szdcid"), partner}}));
    }
};

TEST_P(PostingPartner, ASaleMovesTheReceivableAndBooksWhatWasReceivedOnIt)
{
    // Buying 20 at 5.00 gives the sale its stock. It also leaves 100.00 payable to kS1, which
    // tests looking at that supplier have to count in.
    ASSERT_GT(buy(kP, 20, 5), 0);
    const int sale = taxedSale();
    ASSERT_GT(sale, 0);
    // 1,170.00 less the 300.00 received. The two ledger rows checked next, 1,170 and -300, add up
    // to the same 870.
    EXPECT_EQ(receivable(kC1), 870 * kMoney);
    EXPECT_EQ(ledger(sale, "R", "B"), 1170 * kMoney);
    EXPECT_EQ(ledger(sale, "R", "G"), -300 * kMoney);
    // Money received on the bill itself is stored as a settlement of the bill by itself, so dcode
    // and dcoded are equal.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT total FROM Mflow_Gather WHERE dcode = :p1 AND dcoded = :p1"), {sale}).toLongLong(),
              300 * kMoney);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT nType FROM Mflow_Gather WHERE dcode = :p1 AND dcoded = :p1"), {sale}).toInt(), 1);
    // The client's own call for the part received after the post changes nothing.
    EXPECT_EQ(settle(kC1, sale, sale, 300, 1), 0);
    // Still one row and an unchanged receivable: the repeated call neither adds a second 300.00
    // nor moves the balance again.
    EXPECT_EQ(count("Mflow_Gather"), 1);
    EXPECT_EQ(receivable(kC1), 870 * kMoney);

    DataPacket open = openBills(kC1);
    ASSERT_EQ(open.rowCount(), 1);
    EXPECT_EQ(money4(open, 0, QStringLiteral("VchTotal")), QStringLiteral("1170"));
    EXPECT_EQ(money4(open, 0, QStringLiteral("BalanceTotal")), QStringLiteral("870"));

    // A receipt of 500.00 allocated to the sale.
    const int receipt = money(4, kC1, 500);
    ASSERT_GT(receipt, 0);
    EXPECT_EQ(execProc(*c, QStringLiteral("Suc_JC_Mflow_Gather;1"), pairs({{QStringLiteral("@ndcoded"), receipt}})).result.toInt(), -1)
        << "nothing settled yet";
    // Blank partner, settled bill -1 and amount 0 form the clearing call. It succeeds even though
    // this receipt has nothing stored yet.
    EXPECT_EQ(settle(QString(), -1, receipt, 0, 0), 0) << "the client clears the receipt's settlement first";
    EXPECT_EQ(settle(kC1, sale, receipt, 500, 1), 0);
    // 870 - 500. Posting the receipt moves the receivable; settling only says which bill the money
    // belongs to, as the refused settlement of the second receipt shows further down.
    EXPECT_EQ(receivable(kC1), 370 * kMoney);
    EXPECT_EQ(execProc(*c, QStringLiteral("Suc_JC_Mflow_Gather;1"), pairs({{QStringLiteral("@ndcoded"), receipt}})).result.toInt(), 0);
    open = openBills(kC1);
    ASSERT_EQ(open.rowCount(), 1) << "a receipt settles bills; it is not an open bill itself";
    EXPECT_EQ(money4(open, 0, QStringLiteral("BalanceTotal")), QStringLiteral("370"));
    // The query starts from the settling bill: it lists what the receipt in @zdy1 settles, one row
    // for the sale here.
    const DataPacket settled = openProc(*c, QStringLiteral("Suc_HQ_GZJS"),
                                        pairs({{QStringLiteral("@zdy1"), receipt}, {QStringLiteral("@zdy2"), 0}}));
    ASSERT_EQ(settled.rowCount(), 1);
    EXPECT_EQ(money4(settled, 0, QStringLiteral("VchTotal")), QStringLiteral("1170"));
    EXPECT_EQ(money4(settled, 0, QStringLiteral("zdy2")), QStringLiteral("300")) << "what the sale had received before";
    EXPECT_EQ(money4(settled, 0, QStringLiteral("JieTotal")), QStringLiteral("500"));

    // Another receipt allocating 400.00 to what is open of 370.00.
    const int second = money(4, kC1, 400);
    ASSERT_GT(second, 0);
    // The amount is refused as a whole, not cut down to the 370.00 that would fit.
    EXPECT_EQ(settle(kC1, sale, second, 400, 1), -6042);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Mflow_Gather WHERE dcoded = :p1"), {second}).toInt(), 0)
        << "nothing of it is stored";
    EXPECT_EQ(settle(kC1, sale, second, -10, 1), -6044) << "a credit item cannot be raised by a debit";
    // An unknown bill gives the same code on either side, as the settled bill here and as the
    // settling one in the next call.
    EXPECT_EQ(settle(kC1, 999999, second, 10, 1), -6052);
    EXPECT_EQ(settle(kC1, sale, 999999, 10, 1), -6052);
    // 370 - 400 = -30. The second receipt counts in full from its posting, although none of its
    // settlements was accepted.
    EXPECT_EQ(receivable(kC1), -30 * kMoney) << "both receipts lower the receivable";
}

// A receipt of 2,000 settled 2,500 (only the settled bill's open amount
// was checked): what a receipt or payment settles of other bills, in all,
// stays within its own amount; nothing beyond it is stored.
TEST_P(PostingPartner, ASettlementLargerThanItsReceiptOrPaymentIsRefused)
{
    ASSERT_GT(buy(kP, 20, 5), 0);
    // Together the two sales take exactly the 20 pieces bought. With 1,170.00 open on each, a
    // refusal of a smaller amount below can only come from the receipt's own limit.
    const int first = taxedSale(0), second = taxedSale(0); // 1,170.00 open each
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    const int receipt = money(4, kC1, 1000);
    ASSERT_GT(receipt, 0);
    EXPECT_EQ(settle(kC1, first, receipt, 1170, 1), -6042) << "within the sale's open amount, beyond the receipt";
    EXPECT_EQ(settle(kC1, first, receipt, 600, 1), 0);
    EXPECT_EQ(settle(kC1, second, receipt, 400.01, 1), -6042) << "600 + 400.01 is more than the 1,000 received";
    EXPECT_EQ(settle(kC1, 0, receipt, 400.01, 1), -6042) << "a row without a bill counts as well";
    // 600 + 400 uses the receipt up to the last cent, which is still allowed; the limit refuses
    // only what goes beyond it.
    EXPECT_EQ(settle(kC1, second, receipt, 400, 1), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT SUM(total) FROM Mflow_Gather WHERE dcoded = :p1"), {receipt}).toLongLong(), 1000 * kMoney);
    EXPECT_EQ(settle(QString(), -1, receipt, 0, 0), 0) << "cleared, the receipt settles anew";
    // This also proves that the clearing removed the earlier rows: with its 400.00 still stored,
    // the second sale would have only 770.00 open and the receipt only its last 0.00 to give.
    EXPECT_EQ(settle(kC1, second, receipt, 1000, 1), 0);

    // A credit item settled in full first (as the window allocates) leaves
    // room for as much more of the open bills: the net counts.
    const int back = post(13, kC1, {Line{kP, 2, 100}}); // a return: a credit item of 200.00
    ASSERT_GT(back, 0);
    const int small = money(4, kC1, 100);
    ASSERT_GT(small, 0);
    EXPECT_EQ(settle(kC1, back, small, -200, 1), 0) << "beyond the receipt's 100.00, the other way";
    // The net is now -200 + 300 = 100.00, exactly the receipt. One cent more on the same pair of
    // bills counts on top of the 300.00 already stored and is refused.
    EXPECT_EQ(settle(kC1, first, small, 300, 1), 0);
    EXPECT_EQ(settle(kC1, first, small, 0.01, 1), -6042);

    // A payment travels negated.
    const int purchase = post(34, kS1, {Line{kP, 10, 100}});
    ASSERT_GT(purchase, 0);
    const int payment = money(66, kS1, 300);
    ASSERT_GT(payment, 0);
    // The limit compares sizes, not signs: 400.00 would fit the 1,000.00 open on the purchase but
    // not the payment of 300.00.
    EXPECT_EQ(settle(kS1, purchase, payment, -400, 2), -6042);
    EXPECT_EQ(settle(kS1, purchase, payment, -300, 2), 0);
    EXPECT_EQ(payable(kS1), 800 * kMoney) << "the goods bought first, 100.00, and this purchase less the payment";
}

TEST_P(PostingPartner, PurchasesAndPaymentsMoveThePayable)
{
    Line goods{kP, 10, 100};
    Line paid{QString(), 0, 0, 300};
    paid.account = kCash;
    paid.usedType = 2;
    // No goods are bought beforehand in this test, so the payable starts from 0 and this purchase
    // is the supplier's one open bill later on.
    const int purchase = post(34, kS1, {goods, paid});
    ASSERT_GT(purchase, 0);
    EXPECT_EQ(payable(kS1), 700 * kMoney);
    EXPECT_EQ(ledger(purchase, "P", "B"), 1000 * kMoney);
    EXPECT_EQ(ledger(purchase, "P", "G"), -300 * kMoney);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT total FROM Mflow_Gather WHERE dcode = :p1 AND dcoded = :p1"), {purchase}).toLongLong(),
              -300 * kMoney)
        << "as the client sends the part paid on a purchase: negated";
    EXPECT_EQ(settle(kS1, purchase, purchase, -300, 2), 0);
    // As on a sale, repeating the client's call for the part already paid adds no second row.
    EXPECT_EQ(count("Mflow_Gather"), 1);

    const int payment = money(66, kS1, 400);
    ASSERT_GT(payment, 0);
    // 700 - 400, before anything is settled: the posting alone lowers the payable.
    EXPECT_EQ(payable(kS1), 300 * kMoney);
    // The payment's grid stores its amounts negated.
    EXPECT_EQ(settle(kS1, purchase, payment, -800, 2), -6042);
    // The refused -800 was beyond both the 700.00 open and the payment's 400.00; -400 fits both
    // and leaves 300.00 open on the purchase.
    EXPECT_EQ(settle(kS1, purchase, payment, -400, 2), 0);
    const DataPacket open = openBills(kS1);
    ASSERT_EQ(open.rowCount(), 1);
    EXPECT_EQ(money4(open, 0, QStringLiteral("BalanceTotal")), QStringLiteral("300"));

    // A purchase return of 2 with 50.00 refunded: the payable falls by 200.00 less the refund.
    Line back{kP, 2, 100};
    Line refund{QString(), 0, 0, 50};
    refund.account = kCash;
    refund.usedType = 2;
    const int ret = post(6, kS1, {back, refund});
    ASSERT_GT(ret, 0);
    // 300 - 200 + 50 = 150. The refund raises the payable again because the supplier has given
    // back part of what the return was worth, so both ledger signs are the reverse of a purchase.
    EXPECT_EQ(payable(kS1), 150 * kMoney);
    EXPECT_EQ(ledger(ret, "P", "B"), -200 * kMoney);
    EXPECT_EQ(ledger(ret, "P", "G"), 50 * kMoney);
}

TEST_P(PostingPartner, ReversalsAndDeletesTakeThePartnerSideBack)
{
    const auto [sale, receipt] = saleSettledByAReceipt();
    // Stops here if a step inside the helper failed, since the numbers below would otherwise be
    // checked against bills that were never posted.
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(reverse(sale), -8150) << "a bill other bills settled is not reversed";
    // A delete is held to the same rule as a reversal. When it succeeds it answers with the number
    // of the deleted bill, as the next delete shows.
    EXPECT_EQ(deleteBill(sale, 11).result.toInt(), -8150);

    // The receipt goes with its settlement; then the sale can be reversed.
    EXPECT_EQ(deleteBill(receipt, 4).result.toInt(), receipt);
    EXPECT_EQ(count("Mflow_Gather"), 1) << "the sale's own row stays";
    // 370 + 500: deleting the receipt takes back both its settlement row and its move of the
    // receivable.
    EXPECT_EQ(receivable(kC1), 870 * kMoney);
    const int red = reverse(sale);
    ASSERT_GT(red, 0);
    // The reversal mirrors both ledger rows of the sale, -1,170 and +300, so the remaining 870.00
    // falls to 0.
    EXPECT_EQ(receivable(kC1), 0);
    EXPECT_EQ(ledger(red, "R", "B"), -1170 * kMoney);
    EXPECT_EQ(ledger(red, "R", "G"), 300 * kMoney);

    // A deleted sale leaves nothing behind on the partner.
    const int other = taxedSale(100);
    ASSERT_GT(other, 0);
    // The partner starts from 0 again after the reversal, so this is 1,170 - 100 of the new sale
    // alone.
    EXPECT_EQ(receivable(kC1), 1070 * kMoney);
    EXPECT_EQ(deleteBill(other, 11).result.toInt(), other);
    EXPECT_EQ(receivable(kC1), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM wl_mx WHERE dcode = :p1"), {other}).toInt(), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Mflow_Gather WHERE dcoded = :p1"), {other}).toInt(), 0);
}

// A change of a posted sale may not leave more received on it than its new
// amount, through either call that changes it; the refused change leaves
// the bill, the partner and the stock as they were. (The balance check of
// the fixture's TearDown finds a bill settled beyond its amount.)
TEST_P(PostingPartner, AChangeBelowWhatWasReceivedOnTheSaleIsRefused)
{
    // The 20 pieces last for both rounds of the loop: the first sale ends at 9 after its change,
    // and the second takes 10 more.
    ASSERT_GT(buy(kP, 20, 5), 0);
    const QString date = QStringLiteral("2026-03-11");
    // 9 of P at 100.00, 17 % tax: 1,053.00, and what was received on it.
    auto changedTo9 = [&](double received) {
        // 9 x 100.00 = 900.00, and 17 % of that is 153.00, together 1,053.00. Only the money
        // received varies between the refused and the accepted change.
        Line goods{kP, 9, 100};
        goods.taxRate = 17;
        goods.taxAmount = 153;
        Line money{QString(), 0, 0, received};
        money.account = kCash;
        money.usedType = 2;
        return QVariantList{rowPacket(11, date, kC1, goods), rowPacket(11, date, kC1, money)};
    };
    // Both calls get the same packet and must behave alike. The second round starts with the first
    // sale still posted, so it compares with values read beforehand instead of fixed ones.
    for (const QString method : {QStringLiteral("ModifyBill"), QStringLiteral("ProcessBill")}) {
        SCOPED_TRACE(method.toStdString() + " pmUpdate");
        const int sale = taxedSale(1170); // paid in full
        ASSERT_GT(sale, 0);
        // Read after the sale is posted. Being paid in full, the sale adds nothing here, and it
        // still adds nothing when both amount and money become 1,053.00.
        const qint64 receivableBefore = receivable(kC1);
        const qint64 stockBefore = pool(kP).qty;
        // The last list in the packet names the bill being changed: its number, type, user and
        // date. The head and rows before it are the complete new content, not a difference.
        auto change = [&](double received) {
            return c
                ->call(method,
                       {pmUpdate, false, ownerData(headPacket(11, date, kC1), changedTo9(received), QVariantList{sale, 11, kManager, date}),
                        QVariant()})
                .result.toInt();
        };
        // 1,170.00 received against a new amount of 1,053.00.
        EXPECT_EQ(change(1170), -8179);
        // Goods leaving the stock are stored with a negative quantity, so the untouched sale reads
        // -10.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT SUM(qty) FROM dly WHERE dcode = :p1 AND scid <> ''"), {sale}).toLongLong(), -10 * kQty)
            << "nothing changed";
        EXPECT_EQ(ledger(sale, "R", "B"), 1170 * kMoney);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT total FROM Mflow_Gather WHERE dcode = :p1"), {sale}).toLongLong(), 1170 * kMoney);
        EXPECT_EQ(receivable(kC1), receivableBefore);
        EXPECT_EQ(pool(kP).qty, stockBefore);
        // The text for a refusal is stored under the code without its sign.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT messages FROM B_Mesglb WHERE mesgno = 8179")).toString(),
                  QStringLiteral("单据已结算的金额超过了修改后的单据金额，不能修改！"));

        // Within the new amount the change goes through.
        EXPECT_EQ(change(1053), sale);
        EXPECT_EQ(ledger(sale, "R", "B"), 1053 * kMoney);
        // The bill's own settlement row follows the change; an old 1,170.00 left beside or in
        // place of it would settle more than the bill is worth.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT total FROM Mflow_Gather WHERE dcode = :p1"), {sale}).toLongLong(), 1053 * kMoney);
        EXPECT_EQ(receivable(kC1), receivableBefore);
        // Selling 9 instead of 10 puts one piece back into stock.
        EXPECT_EQ(pool(kP).qty, stockBefore + kQty);
    }
}

TEST_P(PostingPartner, TheBalanceCheckFindsAndRepairsAChangedReceivable)
{
    ASSERT_GT(buy(kP, 20, 5), 0);
    ASSERT_GT(taxedSale(), 0);
    // Adds the smallest unit the column can hold, without a ledger row to explain it, so even the
    // tiniest difference has to be found.
    db->exec(QStringLiteral("UPDATE ction SET SKTOTAL = SKTOTAL + 1 WHERE dataid = :p1"), {kC1});
    EXPECT_EQ(rebuildDifferences(), 1);
    // With @lMode 1 the procedure also repairs; it answers with the number of differences it met,
    // and the receivable returns to 1,170 - 300 = 870.00.
    EXPECT_EQ(execProc(*c, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 1}})).result.toInt(), 1);
    EXPECT_EQ(receivable(kC1), 870 * kMoney);
}

TEST_P(PostingPartner, TwoSessionsSettlingTheSameBillOneWinsTheOtherStoresNothing)
{
    ASSERT_GT(buy(kP, 20, 5), 0);
    const int sale = taxedSale();
    ASSERT_GT(sale, 0);
    // 870.00 is open on the sale, so either receipt of 500.00 fits alone but not both, which would
    // need 1,000.00. The second to settle must see what the first stored.
    const int first = money(4, kC1, 500);
    const int second = money(4, kC1, 500);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    // Only the logins take turns. The lock ends with the inner lambda, so the two settlements
    // themselves can run at the same time.
    std::mutex loggingIn;
    // Each thread writes its own element, and they are read only after both joins, so the results
    // need no lock.
    int results[2] = {0, 0};
    auto settler = [&](int receipt, int& result) {
        auto s = [&] {
            std::lock_guard lock(loggingIn);
            return openSession(*server, kManager);
        }();
        // The thread passes its own session; falling back to the shared connection would have two
        // threads using it at once.
        result = settle(kC1, sale, receipt, 500, 1, s.get());
    };
    std::thread a([&] { settler(first, results[0]); });
    std::thread b([&] { settler(second, results[1]); });
    a.join();
    b.join();
    // Either thread may win, so the results are compared by size: the refusal is the smaller, the
    // success the larger.
    EXPECT_EQ(std::min(results[0], results[1]), -6042);
    EXPECT_EQ(std::max(results[0], results[1]), 0);
    // Leaving out rows where both numbers are equal skips the 300.00 the sale received on itself,
    // so what is counted is the winner's single row.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Mflow_Gather WHERE dcode = :p1 AND dcoded <> :p1"), {sale}).toInt(), 1);
    EXPECT_EQ(money4(openBills(kC1), 0, QStringLiteral("BalanceTotal")), QStringLiteral("370"));
}

TEST_P(PostingPartner, OverdueReceivablesAreTheOpenSalesPastTheirReceiptDate)
{
    ASSERT_GT(buy(kP, 20, 5), 0);
    const int sale = taxedSale(); // 1,170.00, 300.00 received on it
    ASSERT_GT(sale, 0);
    ASSERT_GT(taxedSale(0), 0); // no receipt date: never overdue
    // The receipt date is written straight into the bill's head, since the posting helper sets
    // none.
    db->exec(QStringLiteral("UPDATE sd_lead SET DJSJ_RQ = '2026-03-20' WHERE dcode = :p1"), {sale});
    const int receipt = money(4, kC1, 370);
    ASSERT_GT(receipt, 0);
    ASSERT_EQ(settle(kC1, sale, receipt, 370, 1), 0);
    auto overdue = [&](const char* partner, const char* endDate) {
        return openProc(*c, QStringLiteral("Suc_BB_CQYSK;1"),
                        pairs({{QStringLiteral("@cMode"), QStringLiteral("V")},
                               {QStringLiteral("@szdcID"), QString::fromLatin1(partner)},
                               {QStringLiteral("@szEndDate"), QString::fromLatin1(endDate)},
                               {QStringLiteral("@Oper_ID"), QString()}}));
    };
    const DataPacket rows = overdue("00000", "2026-03-21");
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(money4(rows, 0, QStringLiteral("TOTAL")), QStringLiteral("1170"));
    // In this list SKTOTAL is what remains open of the one bill, 1,170 - 300 - 370 = 500, not the
    // partner's balance the column of that name holds in ction.
    EXPECT_EQ(money4(rows, 0, QStringLiteral("SKTOTAL")), QStringLiteral("500")) << "less the 300.00 on the bill and the 370.00 receipt";
    EXPECT_EQ(rows.value(0, rows.fieldIndex(u"dCODE")).toLongLong(), sale);
    // A sale is listed only when its receipt date lies before the end date, so 2026-03-20 gives
    // nothing and 2026-03-21 gives the row.
    EXPECT_EQ(overdue("00000", "2026-03-20").rowCount(), 0) << "due on the day is not yet overdue";
    EXPECT_EQ(overdue("00001", "2026-03-21").rowCount(), 1) << "the customer's class";
    // Another partner number gets no rows, so the partner filter is really applied.
    EXPECT_EQ(overdue("0000100009", "2026-03-21").rowCount(), 0);
    // Clearing the sale's receipt date takes it off the list.
    EXPECT_EQ(c->call(u"ForceCloseExpireAr", {sale}).result, QVariant(true));
    EXPECT_EQ(overdue("00000", "2026-03-21").rowCount(), 0);
    EXPECT_EQ(money4(openBills(kC1), 0, QStringLiteral("BalanceTotal")), QStringLiteral("500")) << "still open, only no longer overdue";
}

TEST_P(PostingPartner, AReversedReceiptReleasesWhatItSettled)
{
    const auto [sale, receipt] = saleSettledByAReceipt();
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(receivable(kC1), 370 * kMoney);

    const int red = reverse(receipt);
    ASSERT_GT(red, 0);
    // 370 + 500: the reversal gives back what the receipt took off.
    EXPECT_EQ(receivable(kC1), 870 * kMoney);
    EXPECT_EQ(ledger(red, "R", "B"), 500 * kMoney);
    // The pair is marked in two places: Red_Z on the head of the reversal, RED_ndx on the row of
    // the receipt it reverses.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Red_Z FROM sd_lead WHERE dcode = :p1"), {red}).toString(), QStringLiteral("T"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT RED_ndx FROM dly WHERE dcode = :p1"), {receipt}).toString(), QStringLiteral("T"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT total FROM dly WHERE dcode = :p1"), {red}).toLongLong(), -500 * kMoney);
    DataPacket open = openBills(kC1);
    ASSERT_EQ(open.rowCount(), 1);
    EXPECT_EQ(money4(open, 0, QStringLiteral("BalanceTotal")), QStringLiteral("870")) << "the sale is open again";
    const DataPacket released = openProc(*c, QStringLiteral("Suc_HQ_GZJS"),
                                         pairs({{QStringLiteral("@zdy1"), red}, {QStringLiteral("@zdy2"), 0}}));
    ASSERT_EQ(released.rowCount(), 1);
    // The reversal carries a settlement of its own over -500.00. It offsets the receipt's 500.00,
    // which is why the sale shows 870.00 open again.
    EXPECT_EQ(money4(released, 0, QStringLiteral("JieTotal")), QStringLiteral("-500"));

    EXPECT_EQ(reverse(receipt), -8177);
    EXPECT_EQ(deleteBill(receipt, 4).result.toInt(), -8177) << "one half of a reversed pair stays with the other";
    // Unlike in the delete test, where a live receipt blocked it with -8150, the settlements by
    // other bills now add up to zero and the sale can be reversed.
    const int saleRed = reverse(sale);
    EXPECT_GT(saleRed, 0) << "what the reversed receipt settled no longer holds the sale";
    EXPECT_EQ(receivable(kC1), 0);

    // A payment likewise.
    const int purchase = post(34, kS1, {{kP, 10, 100}});
    ASSERT_GT(purchase, 0);
    const int payment = money(66, kS1, 400);
    ASSERT_GT(payment, 0);
    ASSERT_EQ(settle(kS1, purchase, payment, -400, 2), 0);
    ASSERT_EQ(payable(kS1), (100 + 1000 - 400) * kMoney);
    ASSERT_GT(reverse(payment), 0);
    EXPECT_EQ(payable(kS1), 1100 * kMoney);
    open = openBills(kS1);
    // The goods bought by the helper at the start are an open bill of kS1 too, with 100.00; the
    // purchase of 1,000.00 is the second row.
    ASSERT_EQ(open.rowCount(), 2);
    EXPECT_EQ(money4(open, 1, QStringLiteral("BalanceTotal")), QStringLiteral("1000"));
}

TEST_P(PostingPartner, AdjustmentsLowerTheReceivableOrPayableAndSettleOpenBills)
{
    const QString discounts = QStringLiteral("0000500001"); // the adjustment rows' account
    auto adjustment = [&](int billstyle, const QString& partner, double amount) {
        Line row{QString(), 0, 0, amount};
        row.account = discounts;
        row.usedType = 2;
        return post(billstyle, partner, {row}, QStringLiteral("2026-03-12"));
    };
    ASSERT_GT(buy(kP, 20, 5), 0);
    const int sale = taxedSale();
    ASSERT_GT(sale, 0);
    const int lower = adjustment(98, kC1, 70);
    ASSERT_GT(lower, 0);
    // 870 - 70. The adjustment books its amount as kind B, as a bill of its own, and moves the
    // receivable on posting like a receipt.
    EXPECT_EQ(receivable(kC1), 800 * kMoney);
    EXPECT_EQ(ledger(lower, "R", "B"), -70 * kMoney);
    // 900.00 is beyond both the 870.00 open on the sale and the adjustment's own 70.00.
    EXPECT_EQ(settle(kC1, sale, lower, 900, 1), -6042);
    ASSERT_EQ(settle(kC1, sale, lower, 70, 1), 0);
    DataPacket open = openBills(kC1);
    ASSERT_EQ(open.rowCount(), 1) << "an adjustment settles bills; it is no open bill itself";
    EXPECT_EQ(money4(open, 0, QStringLiteral("BalanceTotal")), QStringLiteral("800"));

    const int purchase = post(34, kS1, {{kP, 10, 100}});
    ASSERT_GT(purchase, 0);
    const int payableDown = adjustment(99, kS1, 100);
    ASSERT_GT(payableDown, 0);
    EXPECT_EQ(payable(kS1), (1000 + 100 - 100) * kMoney) << "the first purchase of 100.00 and this one, less the adjustment";
    // Settlements on the payable side are negative for an adjustment as well as for a payment.
    ASSERT_EQ(settle(kS1, purchase, payableDown, -100, 2), 0);
    open = openBills(kS1);
    ASSERT_EQ(open.rowCount(), 2);
    EXPECT_EQ(money4(open, 1, QStringLiteral("BalanceTotal")), QStringLiteral("900"));

    // Deleted and reversed, each takes its side and its settlement back.
    EXPECT_EQ(deleteBill(lower, 98).result.toInt(), lower);
    EXPECT_EQ(receivable(kC1), 870 * kMoney);
    EXPECT_EQ(money4(openBills(kC1), 0, QStringLiteral("BalanceTotal")), QStringLiteral("870"));
    ASSERT_GT(reverse(payableDown), 0);
    // 1,000 + 100: the reversal lifts the payable again and, as the next check shows, reopens the
    // purchase in full.
    EXPECT_EQ(payable(kS1), 1100 * kMoney);
    EXPECT_EQ(money4(openBills(kS1), 1, QStringLiteral("BalanceTotal")), QStringLiteral("1000"));
}

// A posted receipt, payment or adjustment changed through either call, on
// the server and by the procedure on a connection of its own, under the
// moving average and under cost layers: the bill takes its new amount, its
// partner side and its prepared voucher follow, and a goods row in the
// change is refused with a message.
TEST_P(PostingPartner, AChangedReceiptOrPaymentTakesItsNewAmountThroughEitherCall)
{
    struct Kind {
        int billstyle;
        QString partner;
    };
    const Kind kinds[] = {{4, kC1}, {66, kS1}, {98, kC1}, {99, kS1}};
    const QString date = QStringLiteral("2026-03-12");
    auto moneyRow = [&](int billstyle, const QString& partner, double amount) {
        Line row{QString(), 0, 0, amount};
        row.account = kCash;
        row.usedType = 2;
        return rowPacket(billstyle, date, partner, row);
    };
    // Subtracting the payable lets one figure serve customers and suppliers. Its direction
    // differs: a receipt of 100.00 moves it by -100, a payment by +100, because the payable falls.
    auto balance = [&](const QString& partner) { return receivable(partner) - payable(partner); };
    // Sums the prepared voucher lines through the head that names the bill as its origin, giving 0
    // when there are none.
    auto queued = [&](int dcode) {
        return db
            ->scalar(QStringLiteral("SELECT COALESCE(SUM(q.JF_Ttotal), 0) FROM pz_qsd q JOIN pz_qsd_lead e ON e.qdcode = q.qdcode "
                                    "WHERE e.Origindcode = :p1"),
                     {dcode})
            .toLongLong();
    };
    // The change's answer: {result, refusal text}.
    const db::CallerInfo manager{kManager, true, true, {}};
    // Both ways of running the change report alike: a thrown refusal, whether from the server or
    // from reading the packet, becomes result 0 with its text, so one set of checks covers them.
    auto change = [&](bool onServer, bool modifyBill, const QVariant& packet) -> std::pair<int, QString> {
        try {
            if (onServer)
                return {c->call(modifyBill ? u"ModifyBill" : u"ProcessBill", {pmUpdate, false, packet, QVariant()}).result.toInt(), {}};
            // Runs the transaction directly on the test's own database connection, with the
            // caller's rights given by hand instead of by a login.
            const db::BillOutcome o = modifyBill ? db::modifyBillTransaction(db->c(), manager, pmUpdate, packet)
                                                 : db::processBillTransaction(db->c(), manager, pmUpdate, false, packet);
            return {o.result, {}};
        } catch (const ServerError& e) {
            return {0, e.message()};
        } catch (const bills::BillPacketError& e) {
            return {0, e.message()};
        }
    };
    for (const char* costMode : {"0", "3"}) {
        setValue(QStringLiteral("usesamecostmode"), QString::fromLatin1(costMode));
        for (const Kind& k : kinds) {
            for (const bool onServer : {true, false}) {
                for (const bool modifyBill : {true, false}) {
                    SCOPED_TRACE(testing::Message()
                                 << "cost mode " << costMode << ", bill type " << k.billstyle << ", "
                                 << (modifyBill ? "ModifyBill" : "ProcessBill") << (onServer ? " on the server" : " in process"));
                    // Bills from earlier combinations stay posted and the partners repeat, so only
                    // differences from this point are meaningful.
                    const qint64 before = balance(k.partner);
                    const int dcode = money(k.billstyle, k.partner, 100, date);
                    ASSERT_GT(dcode, 0);
                    const qint64 moved = balance(k.partner) - before;
                    // With no move at all, the comparison with five halves of it would hold for 0
                    // and prove nothing.
                    ASSERT_NE(moved, 0);
                    const qint64 queuedBefore = queued(dcode);
                    const QVariant info = QVariantList{dcode, k.billstyle, kManager, date};
                    const auto [result, error] = change(onServer, modifyBill,
                                                        ownerData(headPacket(k.billstyle, date, k.partner),
                                                                  {moneyRow(k.billstyle, k.partner, 250)}, info));
                    ASSERT_EQ(error, QString());
                    ASSERT_EQ(result, dcode);
                    // 250 / 100 = 5 / 2. Multiplying first keeps the integer arithmetic exact: a
                    // receipt's -100 becomes -250.
                    EXPECT_EQ(balance(k.partner) - before, moved * 5 / 2) << "the partner side follows the new amount";
                    // The new row takes the place of the old one; a change that added it would
                    // leave two.
                    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM dly WHERE dcode = :p1"), {dcode}).toInt(), 1);
                    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Draft FROM sd_lead WHERE dcode = :p1"), {dcode}).toInt(), 2);
                    EXPECT_EQ(queued(dcode), queuedBefore * 5 / 2) << "the prepared voucher follows the new amount";

                    // A goods row has no place on these bills.
                    const auto [goodsResult, goodsError] = change(onServer, modifyBill,
                                                                  ownerData(headPacket(k.billstyle, date, k.partner),
                                                                            {rowPacket(k.billstyle, date, k.partner, {kP, 1, 5})}, info));
                    EXPECT_EQ(goodsResult, 0);
                    // Only the end of the text is compared, so whatever precedes it may differ. It
                    // says that the packet is wrong because receipts and payments cannot have
                    // goods rows.
                    EXPECT_TRUE(goodsError.endsWith(QStringLiteral("单据数据包不正确：收款单和付款单不能有商品行。")))
                        << goodsError.toStdString();
                    EXPECT_EQ(balance(k.partner) - before, moved * 5 / 2) << "the refused change changes nothing";
                }
            }
        }
    }
}

TEST_P(PostingPartner, ThePartnerBalanceAsOfADateIsTheSnapshotOrOpeningPlusTheMovesSince)
{
    // The two entries below tie these accounts to the receivable (9) and the payable (10), so the
    // query can be asked by entry number, by account or by an account beneath one.
    const QString receivableAccount = QStringLiteral("0000100003"), payableAccount = QStringLiteral("0000200001");
    db->exec(QStringLiteral("UPDATE Pz_KMDB SET acid = :p1 WHERE dbxm_no = 9"), {receivableAccount});
    db->exec(QStringLiteral("UPDATE Pz_KMDB SET acid = :p1 WHERE dbxm_no = 10"), {payableAccount});
    // C1 opens with 100.00 receivable.
    db->exec(QStringLiteral("UPDATE ction SET SKTotal00 = :p1, SKTOTAL = :p1 WHERE dataid = :p2"), {100 * kMoney, kC1});
    Line goods{kP, 20, 5};
    Line paid{QString(), 0, 0, 40};
    paid.account = kCash;
    paid.usedType = 2;
    ASSERT_GT(post(34, kS1, {goods, paid}), 0); // payable 100.00 - 40.00 on 2026-03-10
    ASSERT_GT(taxedSale(), 0);                  // receivable + 870.00 on 2026-03-11
    // An empty date asks for the balance now, an empty account for both sides together.
    auto balance = [&](const char* key, const QString& account, const QString& partner, const QString& date) {
        const CallResult r = execProc(*c, QStringLiteral("Suc_HQ_Curtotal;1"),
                                      pairs({{QStringLiteral("@szselect"), QString::fromLatin1(key)},
                                             {QStringLiteral("@szacid"), account},
                                             {QStringLiteral("@szscid"), QString()},
                                             {QStringLiteral("@szdcid"), partner},
                                             {QStringLiteral("@szzcid"), QString()},
                                             {QStringLiteral("@szccid"), QString()},
                                             {QStringLiteral("@szEndDate"), date},
                                             {QStringLiteral("@dQty"), 0},
                                             {QStringLiteral("@dTotal"), 0}}));
        EXPECT_EQ(r.result.toInt(), 0);
        // The total comes back in the returned parameters, not as the call's result, which only
        // reports success. Rounding after scaling keeps a double just below a whole unit from
        // losing that unit.
        return qint64(std::llround(packetValue(r.args.at(2), QStringLiteral("@dTotal")).toDouble() * kMoney));
    };
    struct Case {
        const char* what;
        QString account, partner, date;
        qint64 total;
    };
    // The opening of 100.00 plus the sale's 870.00 gives 970.00; the purchase gives 100 - 40 =
    // 60.00, shown negative as a credit. The class "00001" takes in both partners, hence 970 - 60
    // = 910.00.
    const Case cases[] = {
        {"the day before the sale: the opening", QStringLiteral("9"), kC1, QStringLiteral("2026-03-10"), 100 * kMoney},
        {"at the sale date", QStringLiteral("9"), kC1, QStringLiteral("2026-03-11"), 970 * kMoney},
        {"now: the maintained side", QStringLiteral("9"), kC1, QString(), 970 * kMoney},
        {"an account under the receivable", receivableAccount + QStringLiteral("00001"), kC1, QString(), 970 * kMoney},
        {"the payable as a credit", payableAccount, kS1, QStringLiteral("2026-03-31"), -60 * kMoney},
        {"no account: receivable less payable of the class", QString(), QStringLiteral("00001"), QStringLiteral("2026-03-31"),
         910 * kMoney},
        {"an account of neither", QStringLiteral("0000300001"), kC1, QString(), 0},
    };
    for (const Case& k : cases)
        EXPECT_EQ(balance("ction", k.account, k.partner, k.date), k.total) << k.what;

    // A closed period's snapshot counts instead of the opening and the moves up to it.
    db->exec(QStringLiteral("INSERT INTO wl_qm (Period, dcid, Side, Amount) VALUES (2, :p1, 'R', :p2)"), {kC1, 250 * kMoney});
    EXPECT_EQ(balance("ction", QStringLiteral("9"), kC1, QStringLiteral("2026-03-10")), 250 * kMoney);
    // 250 + 870 = 1,120: moves after the closed period are added to the snapshot, and the opening
    // of 100.00 no longer counts.
    EXPECT_EQ(balance("ction", QStringLiteral("9"), kC1, QStringLiteral("2026-03-11")), 1120 * kMoney);
    EXPECT_EQ(balance("ction", QStringLiteral("9"), kC1, QString()), 970 * kMoney) << "now is the maintained side";
    // The snapshot was made up for these checks and matches no posted bill, so it is removed
    // before the test ends.
    db->exec(QStringLiteral("DELETE FROM wl_qm"));
}

// Each test runs once on SQLite and once on PostgreSQL, so the SQL written in the tests has to be
// valid in both.
INSTANTIATE_TEST_SUITE_P(Engines, PostingPartner, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

} // namespace
