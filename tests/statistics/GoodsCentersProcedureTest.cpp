// The goods data center's lists against a real server, on both engines:
// each list's figures for a goods equal what its bills and the stock hold,
// read here by plain SQL or by the readers of the other windows.
#include "statistics/StatisticsFixture.h"

#include "receivables/ClerkSession.h"

using namespace ledra;
using ledra::test::TestEngine;

namespace {

// Calls the two list procedures of the server directly, without a window, and compares the
// returned packets with the posted bills. The helpers figures and business each run one procedure
// for the year 2052 and hand back its rows; cell and rowOf read them. A mode string picks the
// list, and the two procedures number their lists separately. The last test instead sends the
// calls over clerks' own connections, where the rights of the session decide what comes back. The
// fixed figures rely on the year holding no other business of this goods.
const QString kGoods = QStringLiteral("000000000100001");
const QString kBegin = QStringLiteral("2052-01-01"), kEnd = QStringLiteral("2052-12-31");

class GoodsCentersProcedure : public test::StatisticsTest {
protected:
    // Returns one list over all goods; rows is passed as @Rows and sets how long a ranking may be.
    // A failing call is reported with EXPECT_GE because ASSERT macros cannot be used in a function
    // that returns a value.
    DataPacket figures(const QString& mode, int rows = 20)
    {
        client::ClientDataSet out(QStringLiteral("goods"));
        EXPECT_GE(dm().OpenProcData(QStringLiteral("suc_datazx_goods"),
                                    {QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate"), QStringLiteral("@Rows"),
                                     QStringLiteral("@cMode")},
                                    {kBegin, kEnd, rows, mode}, out),
                  0)
            << mode.toStdString() << messages.all().toStdString();
        return out.data();
    }
    // Returns one goods' business. The same mode means something else here than in figures: "5" is
    // the margin ranking there and the receipts by warehouse here.
    DataPacket business(const QString& mode, const QString& goods)
    {
        client::ClientDataSet out(QStringLiteral("goodsmx"));
        EXPECT_GE(dm().OpenProcData(QStringLiteral("suc_datazx_mx"),
                                    {QStringLiteral("@cMode"), QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate"),
                                     QStringLiteral("@szdataid")},
                                    {mode, kBegin, kEnd, goods}, out),
                  0)
            << mode.toStdString() << messages.all().toStdString();
        return out.data();
    }
    // Amounts may arrive as Decimal or as a plain number depending on the field, so both are
    // brought to double for EXPECT_NEAR.
    static double cell(const DataPacket& p, qsizetype row, QStringView field)
    {
        const QVariant v = p.value(row, p.fieldIndex(field));
        return v.canConvert<Decimal>() ? v.value<Decimal>().toDouble() : v.toDouble();
    }
    // Rows count from 0 and -1 means the goods is not listed, so callers must test for a negative
    // result before they read a cell.
    static qsizetype rowOf(const DataPacket& p, const QString& goods)
    {
        for (qsizetype r = 0; r < p.rowCount(); ++r)
            if (p.value(r, p.fieldIndex(u"dataid")).toString() == goods)
                return r;
        return -1;
    }
};

TEST_P(GoodsCentersProcedure, TheGoodsStockSalesPurchasesAndMovesEqualTheirBills)
{
    // Two pieces at 8 without tax and 9 with tax give the 16 and 18 that the purchase ranking is
    // checked for below.
    postPurchase(QStringLiteral("2052-03-03"), QStringLiteral("0000000002"), kGoods, 2, 8, 8, 9);
    postGoodsSale(QStringLiteral("2052-03-04"), QStringLiteral("0000000001"), kGoods, 3, 30);

    // The stock: the book stock of every real store.
    const DataPacket stock = figures(QStringLiteral("0"));
    const qsizetype s = rowOf(stock, kGoods);
    ASSERT_GE(s, 0);
    // The expected stock is read from the table instead of being worked out from the two bills,
    // because stock is not bound to the year. The stored integer is divided by 1e8 to get pieces.
    EXPECT_NEAR(cell(stock, s, u"Qty"),
                sqlValue(QStringLiteral("SELECT SUM(qty) FROM sckgoods WHERE scid = :p1 AND ccid NOT LIKE '99999%'"), {kGoods}).toLongLong()
                    / 1e8,
                1e-6);
    EXPECT_EQ(stock.value(s, stock.fieldIndex(u"wh_mc")).toString(),
              sqlValue(QStringLiteral("SELECT wh_mc FROM gtion WHERE dataid = :p1"), {kGoods}).toString());

    // The rankings: the goods sold and bought most in the year, with tax where it was stored.
    struct Ranked {
        const char* mode;
        const char* field;
        double value;
    };
    // Mode 5 expects a margin of 30 on sales of 30, so no cost is deducted for this sale. Mode 7
    // tells the amount without tax (Total) from the one with tax (CJ_total).
    for (const Ranked& k : {Ranked{"3", "Qty", 3}, Ranked{"3", "Total", 30}, Ranked{"3", "CJ_Total", 30}, Ranked{"5", "total", 30},
                            Ranked{"5", "销售毛利", 30}, Ranked{"7", "Qty", 2}, Ranked{"7", "Total", 16}, Ranked{"7", "CJ_total", 18}}) {
        // With one row asked for, the goods must be the very first of the ranking, not merely
        // somewhere in it.
        const DataPacket top = figures(QString::fromLatin1(k.mode), 1);
        ASSERT_EQ(top.rowCount(), 1) << k.mode;
        EXPECT_EQ(top.value(0, top.fieldIndex(u"dataid")).toString(), kGoods) << k.mode;
        EXPECT_NEAR(cell(top, 0, QString::fromUtf8(k.field)), k.value, 1e-6) << k.mode << " " << k.field;
    }
    // The bottom of a ranking is its other end.
    const DataPacket all = figures(QStringLiteral("3"), 1000), bottom = figures(QStringLiteral("4"), 1);
    ASSERT_EQ(bottom.rowCount(), 1);
    // The full ranking is fetched with a limit of 1000, so its last row is the true bottom only
    // while fewer goods than that are ranked.
    EXPECT_EQ(bottom.value(0, bottom.fieldIndex(u"dataid")), all.value(all.rowCount() - 1, all.fieldIndex(u"dataid")));

    // Received and issued: the stock moves of the year (the purchase's receipt).
    const DataPacket moves = figures(QStringLiteral("9"));
    const qsizetype mv = rowOf(moves, kGoods);
    ASSERT_GE(mv, 0);
    // Only positive moves count as received, and both ends of the date range are included.
    EXPECT_NEAR(cell(moves, mv, u"IQty"),
                sqlValue(QStringLiteral("SELECT SUM(Qty) FROM kc_mx WHERE scid = :p1 AND Qty > 0 AND Date >= :p2 AND Date <= :p3"),
                         {kGoods, kBegin, kEnd})
                        .toLongLong()
                    / 1e8,
                1e-6);
    // The fixed number guards against the list and the SQL agreeing on a wrong or empty sum.
    EXPECT_NEAR(cell(moves, mv, u"IQty"), 2, 1e-6);
    // No other stock-in or stock-out was posted in the year.
    EXPECT_LT(rowOf(figures(QStringLiteral("11")), kGoods), 0);

    // One goods' business: the sale and the purchase bill by bill, the receipt by warehouse and by bill type.
    const DataPacket sold = business(QStringLiteral("3"), kGoods);
    // One row per bill: the single sale of the year gives a single row.
    ASSERT_EQ(sold.rowCount(), 1);
    EXPECT_NEAR(cell(sold, 0, u"Qty"), 3, 1e-6);
    EXPECT_EQ(sold.value(0, sold.fieldIndex(u"bwh_mc")).toString(),
              sqlValue(QStringLiteral("SELECT wh_mc FROM ction WHERE dataid = '0000000001'")).toString());
    const DataPacket bought = business(QStringLiteral("4"), kGoods);
    ASSERT_EQ(bought.rowCount(), 1);
    EXPECT_NEAR(cell(bought, 0, u"Qty"), 2, 1e-6);
    // 34 is the bill type of the purchase; the list by bill type further down is compared with the
    // name of the same type.
    EXPECT_EQ(bought.value(0, bought.fieldIndex(u"billstyle")).toInt(), 34);
    const DataPacket byStore = business(QStringLiteral("5"), kGoods), byType = business(QStringLiteral("6"), kGoods);
    ASSERT_EQ(byStore.rowCount(), 1);
    ASSERT_EQ(byType.rowCount(), 1);
    // The quantity is 2, so the sale of 3 pieces is not set off against the receipt.
    EXPECT_NEAR(cell(byStore, 0, u"Qty"), 2, 1e-6);
    EXPECT_EQ(byStore.value(0, byStore.fieldIndex(u"wh_mc")).toString(),
              sqlValue(QStringLiteral("SELECT wh_mc FROM stion WHERE dataid = '0000000001'")).toString());
    EXPECT_EQ(byType.value(0, byType.fieldIndex(u"wh_mc")).toString(),
              sqlValue(QStringLiteral("SELECT Name FROM Xb_billstyle WHERE billstyle = 34")).toString());
    // No goods picked yet: every list is empty.
    for (const char* mode : {"1", "2", "3", "4", "5", "6", "7"})
        EXPECT_EQ(business(QString::fromLatin1(mode), QString()).rowCount(), 0) << mode;
}

// The modes used here, "12" for the goods lists and "8" for one goods' business, lie just past the
// highest ones the first test asks for. Each must raise an error rather than return an empty list.
TEST_P(GoodsCentersProcedure, AnUnknownListIsRefusedAndTheServerGoesOn)
{
    client::ClientDataSet out(QStringLiteral("goods"));
    EXPECT_ANY_THROW(
        dm().OpenProcData(QStringLiteral("suc_datazx_goods"),
                          {QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate"), QStringLiteral("@Rows"), QStringLiteral("@cMode")},
                          {kBegin, kEnd, 20, QStringLiteral("12")}, out));
    EXPECT_ANY_THROW(dm().OpenProcData(QStringLiteral("suc_datazx_mx"),
                                       {QStringLiteral("@cMode"), QStringLiteral("@szBeginDate"), QStringLiteral("@szEndDate"),
                                        QStringLiteral("@szdataid")},
                                       {QStringLiteral("8"), kBegin, kEnd, kGoods}, out));
    // A valid list asked for on the same connection shows that the two refusals left it usable.
    EXPECT_GE(figures(QStringLiteral("0")).rowCount(), 1);
}

TEST_P(GoodsCentersProcedure, TheStocksValueAndTheMarginAreMaskedWithoutTheCostRight)
{
    // The margin and sales lists need a sale in the year, otherwise the goods would be missing
    // from them and nothing could be compared.
    postGoodsSale(QStringLiteral("2052-03-04"), QStringLiteral("0000000001"), kGoods, 3, 30);
    // A list's figure of the goods as a clerk's session receives it.
    auto figureOf = [&](ServerConnection& c, const QString& mode, QStringView field) {
        // The raw call takes its inputs as a list of name and value pairs, unlike OpenProcData
        // with its two parallel lists.
        const QVariant inputs = QVariantList{QVariantList{QStringLiteral("@szBeginDate"), kBegin},
                                             QVariantList{QStringLiteral("@szEndDate"), kEnd}, QVariantList{QStringLiteral("@Rows"), 1000},
                                             QVariantList{QStringLiteral("@cMode"), mode}};
        // Two calls in this order: OpenProc runs the procedure with its inputs, then AS_GetRecords
        // fetches the rows from the pv_sp_Open provider of the same connection.
        c.call(u"OpenProc", {QStringLiteral("suc_datazx_goods"), inputs});
        const DataPacket rows = c.call(u"AS_GetRecords",
                                       {QStringLiteral("pv_sp_Open"), -1, QVariant(), 0, QString(), QVariant(), QVariant()})
                                    .result.value<DataPacket>();
        const qsizetype r = rowOf(rows, kGoods);
        // A missing goods gives -1, which keeps it apart from a masked figure, which arrives as 0.
        return r < 0 ? -1.0 : cell(rows, r, field);
    };
    // mode, field, whether it is cost
    struct Case {
        const char* mode;
        const char16_t* field;
        bool cost;
    };
    // Cost figures are paired with open figures of the same list, so the test also notices masking
    // that covers too much: in mode 0 the value must go and the quantity must stay.
    const Case cases[] = {{"0", u"Total", true},
                          {"0", u"Qty", false},
                          {"5", u"销售毛利", true},
                          {"5", u"total", false},
                          {"3", u"Total", false}};
    // The rights are read at the call, so each session is asked before the next.
    std::vector<double> plainFigures, costlyFigures;
    auto plain = test::clerkSession(*demo->client->server, GetParam());
    ASSERT_TRUE(plain);
    for (const Case& k : cases)
        plainFigures.push_back(figureOf(*plain, QString::fromLatin1(k.mode), k.field));
    // The number 1519 is the only difference between the two sessions, so any difference in the
    // figures comes from this right.
    auto costly = test::clerkSession(*demo->client->server, GetParam(), {1519});
    ASSERT_TRUE(costly);
    for (const Case& k : cases)
        costlyFigures.push_back(figureOf(*costly, QString::fromLatin1(k.mode), k.field));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& k = cases[i];
        const std::string what = std::string(k.mode) + " " + QString::fromUtf16(k.field).toStdString();
        // This check comes first because the -1 of an unlisted goods would pass the test for not
        // being zero.
        ASSERT_GE(costlyFigures[i], 0) << what << ": the goods is listed";
        // The figure must not be zero for the clerk with the right; otherwise the 0 of the clerk
        // without it would prove nothing.
        EXPECT_NE(costlyFigures[i], 0) << what;
        // Masked cost comes back as 0 in the packet itself, so the hiding is done on the server
        // and not only in the grid. Open figures must be identical in both sessions.
        if (k.cost)
            EXPECT_EQ(plainFigures[i], 0) << what;
        else
            EXPECT_DOUBLE_EQ(plainFigures[i], costlyFigures[i]) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, GoodsCentersProcedure, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         ledra::test::engineName);

} // namespace
