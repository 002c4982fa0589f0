// The opening batches of a goods ("Suc_initKC_SP_BH") become stock rows of
// their batches when the books are opened, beside the store's opening
// without a batch, under the moving average and under cost layers.
#include "PostingFixture.h"

#include "db/engine/SqlQuery.h"

namespace {

// Drives one round of opening stock: batch() enters a line, openBooks() turns the lines into
// stock, stockRows() reads the result. Lines have to be entered before the books open, because
// batch() is refused afterwards.
class BatchOpeningStock : public PostingFixture {
protected:
    void SetUp() override
    {
        PostingFixture::SetUp();
        if (!c)
            return;
        setValue(QStringLiteral("iniover"), QStringLiteral("0"));
        db->exec(QStringLiteral("UPDATE gtion SET hz_pz = 1 WHERE dataid = :p1"), {kX});
    }
    // Returns the procedure's code: 0 when the line is taken, negative when it is refused. Only
    // the "D" call in the test passes a line id; the "A" calls leave it at 0.
    int batch(const char* mode, const char* number, const char* expiry, double qty, double price, double total, qint64 line = 0)
    {
        QVariantList list;
        // Each name and value pair is wrapped in a QVariant of its own, since appending a bare
        // QVariantList would join its elements to the outer list and lose the pairing.
        for (const auto& [n, v] : QList<std::pair<QString, QVariant>>{{QStringLiteral("@szccID"), kW1},
                                                                      {QStringLiteral("@szscID"), kX},
                                                                      {QStringLiteral("@Goods_RQ"), QString::fromLatin1(expiry)},
                                                                      {QStringLiteral("@KC_SP_BH"), QString::fromLatin1(number)},
                                                                      {QStringLiteral("@Qty"), qty},
                                                                      {QStringLiteral("@Price"), price},
                                                                      {QStringLiteral("@Total"), total},
                                                                      {QStringLiteral("@Orderid"), line},
                                                                      {QStringLiteral("@cMode"), QString::fromLatin1(mode)}})
            list.append(QVariant(QVariantList{n, v}));
        return execProc(*c, QStringLiteral("Suc_initKC_SP_BH"), QVariant(list)).result.toInt();
    }
    int openBooks()
    {
        return execProc(*c, QStringLiteral("xt_kzbegin"), QVariant(QVariantList{QVariant(QVariantList{QStringLiteral("@lMode"), 1})}))
            .result.toInt();
    }
    // Gives "batch expiry quantity amount" per row, in whole units: the stored integers are
    // divided by kQty and kMoney, so a fraction would be cut off. An empty expiry leaves two
    // spaces in a row, as in "B1  4 20".
    QStringList stockRows()
    {
        QStringList out;
        db::SqlQuery q(db->c(),
                       QStringLiteral("SELECT KC_SP_BH, KC_SC_RQ, qty, total FROM sckgoods WHERE scid = :g AND ccid = :s "
                                      "AND qty <> 0 ORDER BY KC_SP_BH, ID"));
        q.bind(QStringLiteral("g"), kX).bind(QStringLiteral("s"), kW1).exec();
        while (q.next())
            out.append(QStringLiteral("%1 %2 %3 %4")
                           .arg(q.value(0).toString(), q.value(1).toString())
                           .arg(q.value(2).toLongLong() / kQty)
                           .arg(q.value(3).toLongLong() / kMoney));
        return out;
    }
};

} // namespace

TEST_P(BatchOpeningStock, EachOpeningBatchBecomesAStockRowOfItsBatch)
{
    for (const char* mode : {"0", "1"}) {
        SCOPED_TRACE(mode);
        // Both passes share one database. The first leaves the books open, so without this reset
        // the second would get -2162 from its first batch().
        setValue(QStringLiteral("iniover"), QStringLiteral("0"));
        setValue(QStringLiteral("usesamecostmode"), QString::fromLatin1(mode));
        // The first pass's lines must go too, or adding B1 again would be refused as a duplicate
        // with -2256.
        db->exec(QStringLiteral("DELETE FROM qsckgoods"));
        ASSERT_EQ(batch("A", "B1", "2027-06-30", 4, 5, 20), 0);
        ASSERT_EQ(batch("A", "B2", "2027-09-30", 6, 7, 0), 0) << "an amount of 0 is the quantity at the price";
        struct Refusal {
            const char* mode;
            const char* number;
            double qty;
            qint64 line;
            int code;
        };
        // These need B1 from above: a repeated batch, an empty number, a zero quantity and an
        // unknown line each have their own code. The exact row list below also shows that no
        // refused line reached the stock.
        for (const Refusal& r : {Refusal{"A", "B1", 1, 0, -2256}, Refusal{"A", "", 1, 0, -2234}, Refusal{"A", "B3", 0, 0, -2233},
                                 Refusal{"D", "", 0, 999999, -2235}})
            EXPECT_EQ(batch(r.mode, r.number, "2027-06-30", r.qty, 1, 0, r.line), r.code) << r.mode << " " << r.number;
        ASSERT_EQ(openBooks(), 0);
        // B2 was entered with amount 0, so its expected 42 is 6 at 7.
        const bool layers = QString::fromLatin1(mode) == u"1";
        // The moving average keeps one row per batch and no expiry date; cost layers keep both.
        EXPECT_EQ(stockRows(),
                  (QStringList{QStringLiteral("B1 %1 4 20").arg(layers ? QStringLiteral("2027-06-30") : QString()),
                               QStringLiteral("B2 %1 6 42").arg(layers ? QStringLiteral("2027-09-30") : QString())}));
        EXPECT_EQ(batch("A", "B4", "", 1, 1, 1), -2162) << "the books are open";
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, BatchOpeningStock, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
