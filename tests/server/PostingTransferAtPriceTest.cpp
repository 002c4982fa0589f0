// Transfers at price (21): under the moving average the goods arrive at the
// cost they left at and the bill books nothing; under cost layers the row's
// total comes in, spread over the layers the row took by quantity (the last
// part taking the rest), and the difference to the cost that left is booked
// on the stock against the cost account, either way.
#include "PostingAccountsFixture.h"

namespace {

class TransferAtPrice : public PostingAccountsFixture {
protected:
    // 15 of X from W1 to W2 at 121.00 in all, then 5 of them back at 25.00.
    int transfer(double qty, double total, const QString& from, const QString& to)
    {
        return post(21, QString(), {{kX, qty, total / qty, total, from, to}}, QStringLiteral("2026-03-12"));
    }
    QList<Stock> layersOf(const QString& goods, const QString& store)
    {
        db::SqlQuery q(db->c(), QStringLiteral("SELECT qty, total FROM sckgoods WHERE scid = :p1 AND ccid = :p2 AND qty > 0 ORDER BY ID"));
        q.bind(QStringLiteral("p1"), goods).bind(QStringLiteral("p2"), store).exec();
        QList<Stock> out;
        while (q.next())
            out.append({q.integer(0), q.integer(1)});
        return out;
    }
};

} // namespace

TEST_P(TransferAtPrice, TheDifferenceToTheCostThatLeftIsBookedUnderLayersOnly)
{
    // X bought 10 @ 6.00 and 10 @ 7.00 into W1.
    const struct {
        const char* method;
        const char* costMode;
        qint64 outCost;       // of the 15 that leave W1
        QList<Stock> atW2;    // the layers the 15 make in W2
        qint64 backCost;      // of the 5 that go back
        bool booksDifference; // of both transfers
    } cases[] = {
        {"the moving average", "0", 975000, {{15 * kQty, 975000}}, 325000, false},
        // 121.00 by quantity: 10 / 15 of it 80.6667, the last 5 the rest, 40.3333.
        // The 5 back: from the older layer at its unit cost 8.06667 (40.3334), or all of the newer.
        {"first in, first out", "1", 950000, {{10 * kQty, 806667}, {5 * kQty, 403333}}, 403334, true},
        {"last in, first out", "2", 1000000, {{10 * kQty, 806667}, {5 * kQty, 403333}}, 403333, true},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.method);
        TearDown();
        SetUp();
        setValue(QStringLiteral("usesamecostmode"), QString::fromLatin1(k.costMode));
        ASSERT_GT(buy(kX, 10, 6), 0);
        ASSERT_GT(buy(kX, 10, 7), 0);
        const int there = transfer(15, 121, kW1, kW2);
        ASSERT_GT(there, 0);
        EXPECT_EQ(rowCost(there, kX).first, -k.outCost);
        EXPECT_EQ(layersOf(kX, kW2), k.atW2);
        const int back = transfer(5, 25, kW2, kW1);
        ASSERT_GT(back, 0);
        const qint64 above = 1210000 - k.outCost, below = 250000 - k.backCost;
        EXPECT_EQ(queue(there), k.booksDifference ? (QList<Posting>{{kStock, above, 0}, {kCostOfSales, 0, above}}) : QList<Posting>{})
            << "priced above the cost that left";
        EXPECT_EQ(queue(back), k.booksDifference ? (QList<Posting>{{kStock, 0, -below}, {kCostOfSales, -below, 0}}) : QList<Posting>{})
            << "priced below it";
        EXPECT_EQ(pool(kX), (Stock{20 * kQty, 1300000 + (k.booksDifference ? above + below : 0)}));
        // A row without a price moves at cost and books nothing.
        const int atCost = post(21, QString(), {{kX, 1, 0, 0, kW1, kW2}}, QStringLiteral("2026-03-13"));
        ASSERT_GT(atCost, 0);
        EXPECT_EQ(queue(atCost), QList<Posting>{});
        EXPECT_EQ(pool(kX), (Stock{20 * kQty, 1300000 + (k.booksDifference ? above + below : 0)}));
        EXPECT_EQ(rebuildDifferences(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, TransferAtPrice, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
