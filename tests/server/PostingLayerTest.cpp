// Cost layers (FIFO, LIFO, specific identification) with batches, serials,
// physical stock, shipments and fee allocation, posted with the packets
// the client sends; after every test the balance check finds nothing.
#include "PostingFixture.h"

namespace {

// Posts bills through a running server under layered costing and compares what they leave in the
// cost layers, the goods pool, the partners' sides, the serials and the physical stock with
// figures worked out by hand. The base fixture opens the account set; SetUp here adds the cost
// mode and the batch and serial goods. Tests then post with post, postWith or buyBatch and read
// the tables directly. The base's TearDown runs the balance check afterwards, so a test that
// damages rows must put them back before it ends. PostingSerialsAverage reuses these helpers under
// the moving average.
class PostingLayers : public PostingFixture {
protected:
    void SetUp() override
    {
        PostingFixture::SetUp();
        // A skip inside the base's SetUp leaves only that function, so this one still runs. The
        // session is then null, and so is db, through which the writes below go.
        if (!c)
            return;
        // Replaces the 0 that the base has just written, so it must come after the base's SetUp.
        // Mode 3 is the one where bills name their layers; the tests below switch to 1 for FIFO
        // and 2 for LIFO.
        setValue(QStringLiteral("usesamecostmode"), QStringLiteral("3"));
        // X, Y and Z are left as the base inserted them, so the tests use them wherever a bill
        // should need neither a batch nor a serial.
        db->exec(QStringLiteral("UPDATE gtion SET hz_pz = 1 WHERE dataid = :p1"), {kP}); // P keeps batches
        db->exec(QStringLiteral("UPDATE gtion SET hz_pz = 2 WHERE dataid = :p1"), {kQ}); // Q keeps serials
    }

    // Posts a bill with second rows (batch lines, serials, fee items).
    int postWith(int billstyle, const QString& partner, const QList<Line>& lines, const QList<SecondLine>& second,
                 const QString& date = QStringLiteral("2026-03-10"), const QString& store = kW1)
    {
        // The second rows travel in a list of their own beside the bill rows, tied to them by
        // goods rather than by position: a sale of 15 P can carry one row of 15 and two batch
        // lines of 10 and 5.
        QVariantList rows, seconds;
        for (const Line& l : lines)
            rows.append(rowPacket(billstyle, date, partner, l));
        for (const SecondLine& l : second)
            seconds.append(secondRowPacket(billstyle, partner, l));
        // The owner has five parts: head, rows, second rows, the bill it replaces and a text.
        // Without second rows the third part is a null value, not an empty list. The zeros in the
        // fourth part mean a new bill; a change or a draft saved again puts its dcode there. The
        // qualified headPacket is called because the three-argument helper of the fixture header
        // pins the head's store to W1.
        const QVariant owner = QVariantList{test::headPacket(billstyle, date, partner, store), rows,
                                            seconds.isEmpty() ? QVariant() : QVariant(seconds), QVariantList{0, 0, QString(), QString()},
                                            QStringLiteral("e")};
        // A positive result is the dcode of the new bill and a negative one the refusal code, so
        // tests compare with 0 for success and with the exact code for a refusal.
        return process(pmSave, owner).result.toInt();
    }
    // Here the batch is given on the bill row itself and no second rows are sent. This is the
    // short form for a row that lies in one batch; a row spread over several batches needs
    // postWith.
    int buyBatch(const QString& batch, double qty, double price)
    {
        Line l{kP, qty, price};
        l.batch = batch;
        return post(34, kS1, {l});
    }
    // Sums over the rows of the batch in one store, so a batch bought at two costs comes back as
    // one figure. COALESCE turns no rows into (0, 0); a spent layer therefore looks the same here
    // as a missing one, and layers is the helper that tells them apart.
    Stock layer(const QString& goods, const QString& batch, const QString& store = kW1)
    {
        return {db->scalar(QStringLiteral("SELECT COALESCE(SUM(qty), 0) FROM sckgoods WHERE scid = :p1 AND KC_SP_BH = :p2 AND ccid = :p3"),
                           {goods, batch, store})
                    .toLongLong(),
                db->scalar(QStringLiteral(
                               "SELECT COALESCE(SUM(total), 0) FROM sckgoods WHERE scid = :p1 AND KC_SP_BH = :p2 AND ccid = :p3"),
                           {goods, batch, store})
                    .toLongLong()};
    }
    // The layers of a goods in a store, oldest first.
    QList<Stock> layers(const QString& goods, const QString& store = kW1)
    {
        // The rows are counted first and then fetched one by one, because scalar reads a single
        // value. Sorting by ID gives a fixed order in which a layer made earlier comes first.
        // Spent layers are counted too and appear as (0, 0), so expected lists must include them.
        const qint64 n =
            db->scalar(QStringLiteral("SELECT COUNT(*) FROM sckgoods WHERE scid = :p1 AND ccid = :p2"), {goods, store}).toLongLong();
        QList<Stock> out;
        for (qint64 i = 0; i < n; ++i) {
            // The offset is an integer formatted into the text, while goods and store stay bound.
            // The same tail serves both queries, so the quantity and the total come from the same
            // row as long as nothing posts in between.
            const QString at = QStringLiteral(" FROM sckgoods WHERE scid = :p1 AND ccid = :p2 ORDER BY ID LIMIT 1 OFFSET %1").arg(i);
            out.append({db->scalar(QStringLiteral("SELECT qty") + at, {goods, store}).toLongLong(),
                        db->scalar(QStringLiteral("SELECT total") + at, {goods, store}).toLongLong()});
        }
        return out;
    }
    // Reads one balance column of a partner at money scale 4, so 400000 is 40.00. A column name
    // can't be bound as a parameter and is put into the SQL text, which is why callers pass
    // literals.
    qint64 side(const QString& partner, const char* column)
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM ction WHERE dataid = :p1").arg(QLatin1StringView(column)), {partner}).toLongLong();
    }
    // Counts the serials of a goods in the book stock over its stores. Serials of the physical
    // stock are kept in sw_kc_xlh and are not seen here.
    qint64 serials(const QString& goods)
    {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM xb_xlhno WHERE scid = :p1"), {goods}).toLongLong();
    }

    // The cost is signed as the sale's row stores it, so an issue is negative, and the list left
    // is in layer order, oldest first, with spent layers as (0, 0).
    void takeAcrossTwoLayers(const char* mode, const QString& goods, qint64 cost, const QList<Stock>& left);
    // The cost here is text with four decimals, as the balance check prints it, not a scaled
    // integer.
    void expectTheReplayFindsLayersTakenAgainstTheMethod(const char* mode, const QString& goods, bool oldestFirst, const char* cost);

    // Every row of batch goods into or out of a real store names its batch,
    // whatever the cost mode: without one it is refused and moves nothing.
    void expectBatchRequired()
    {
        // The opening stock and the rows below share the unit cost 5.00. That makes the final pool
        // the same under layers and under the moving average, so both suites can call this helper
        // with one expected figure.
        ASSERT_GT(buyBatch(QStringLiteral("B1"), 10, 5), 0);
        const struct {
            const char* what;
            int billstyle;
            QString partner;
            Line row;
        } cases[] = {
            {"a purchase", 34, kS1, {kP, 2, 5}},
            {"a sale", 11, kC1, {kP, 1, 10}},
            {"a gain", 14, QString(), {kP, 1, 0, -1, QString(), QString(), 5}},
            {"a transfer", 17, QString(), {kP, 1, 0, 0, kW1, kW2}},
        };
        // Each kind is tried first without and then with the batch, on the same row otherwise. The
        // refusal can then come only from the missing batch, and the bill that follows shows that
        // the row itself was postable.
        for (const auto& k : cases) {
            EXPECT_EQ(post(k.billstyle, k.partner, {k.row}), -8071) << k.what;
            Line withBatch = k.row;
            withBatch.batch = QStringLiteral("B1");
            EXPECT_GT(post(k.billstyle, k.partner, {withBatch}), 0) << k.what << " with its batch";
        }
        // The pool spans the warehouses, so the transfer from W1 to W2 adds nothing to it. Twelve
        // units at 5.00 are 60.00, stored as 600000.
        EXPECT_EQ(pool(kP), (Stock{12 * kQty, 600000})) << "10 + 2 - 1 + 1 (the refusals moved nothing)";
    }
};

TEST_P(PostingLayers, BatchLinesNameTheLayersAnIssueTakes)
{
    // Two batches at different costs make the choice of layer visible in money: 10 at 5.00 is
    // 500000 and 10 at 7.00 is 700000 at scale 4.
    ASSERT_GT(buyBatch(QStringLiteral("B1"), 10, 5), 0);
    ASSERT_GT(buyBatch(QStringLiteral("B2"), 10, 7), 0);
    EXPECT_EQ(layer(kP, QStringLiteral("B1")), (Stock{10 * kQty, 500000}));
    EXPECT_EQ(layer(kP, QStringLiteral("B2")), (Stock{10 * kQty, 700000}));

    // The second rows decide the layers, not their age: all of B2 and half of B1 are taken, which
    // costs 10 × 7.00 + 5 × 5.00 = 95.00. The row's cost is stored negative because the goods
    // leave.
    const int sale = postWith(11, kC1, {{kP, 15, 10}}, {{kP, 10, QStringLiteral("B2")}, {kP, 5, QStringLiteral("B1")}});
    ASSERT_GT(sale, 0);
    EXPECT_EQ(rowCost(sale, kP).first, -950000);
    EXPECT_EQ(layer(kP, QStringLiteral("B1")), (Stock{5 * kQty, 250000}));
    EXPECT_EQ(layer(kP, QStringLiteral("B2")), (Stock{0, 0})) << "a spent layer keeps its row at (0, 0)";
    EXPECT_EQ(pool(kP), (Stock{5 * kQty, 250000}));

    // Three refusals with separate causes. The first asks for 6 where 5 are left, the second names
    // no batch at all, and in the third B1 could cover the row, but the line of 4 does not add up
    // to the row's 5. The first and third share the code -6012.
    EXPECT_EQ(postWith(11, kC1, {{kP, 6, 10}}, {{kP, 6, QStringLiteral("B1")}}), -6012) << "B1 holds 5";
    EXPECT_EQ(post(11, kC1, {{kP, 1, 10}}), -8071) << "a batch goods row without a batch";
    EXPECT_EQ(postWith(11, kC1, {{kP, 5, 10}}, {{kP, 4, QStringLiteral("B1")}}), -6012) << "lines short of the row";
    EXPECT_EQ(layer(kP, QStringLiteral("B1")), (Stock{5 * kQty, 250000})) << "refusals change nothing";
}

TEST_P(PostingLayers, ABatchGoodsRowWithoutABatchIsRefused)
{
    // The same helper runs again in PostingSerialsAverage, so a change to its bills must hold for
    // both cost modes.
    expectBatchRequired();
}

// A repair writes what the openings and moves give only when that is a
// layer: damaged moves that would make one below zero, or hold value
// without stock, are named and the layer is left as it is.
TEST_P(PostingLayers, ARepairNeverWritesALayerBelowZero)
{
    // A receipt of 10 and a sale of 4 leave 6 units worth 30.00. These are the values that the
    // damaged moves below must not overwrite.
    ASSERT_GT(buyBatch(QStringLiteral("B1"), 10, 5), 0);
    ASSERT_GT(postWith(11, kC1, {{kP, 4, 10}}, {{kP, 4, QStringLiteral("B1")}}), 0);
    // The computed text is the sum of the remaining moves. With the receipt emptied only the sale
    // is left, -4 units and -20.00. With just its cost emptied the quantity is still 10 - 4 = 6,
    // but the value is 0 - 20.00, which is below zero as well.
    const struct {
        const char* what;
        const char* damage;
        const char* computed;
    } cases[] = {
        {"the receipt's move lost", "UPDATE kc_mx SET Qty = 0, cbTotal = 0 WHERE billstyle = 34", "-4.00000000/-20.0000"},
        {"the receipt's cost lost", "UPDATE kc_mx SET cbTotal = 0 WHERE billstyle = 34", "6.00000000/-20.0000"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // The update selects by bill kind alone. That reaches exactly one row here because the
        // test posts a single purchase; a second one would be damaged and mended along with it.
        db->exec(QString::fromLatin1(k.damage));
        // Mode 1 asks the procedure to repair, whereas rebuildDifferences passes 0 and merely
        // compares. The repair mode matters, since a comparison would leave the layer alone in any
        // case.
        const DataPacket answer = openProc(*c, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 1}}));
        bool named = false;
        // The answer may hold further differences caused by the same damage, so the loop looks for
        // one row with the right table, computed value and remark instead of expecting a row
        // count.
        for (qsizetype r = 0; r < answer.rowCount(); ++r)
            named = named
                || (answer.value(r, 0).toString() == u"sckgoods" && answer.value(r, 2).toString() == QLatin1StringView(k.computed)
                    && answer.value(r, 3).toString().contains(u"not repaired"));
        EXPECT_TRUE(named) << balanceCheckReport(answer);
        EXPECT_EQ(layer(kP, QStringLiteral("B1")), (Stock{6 * kQty, 300000})) << "the layer is not written";
        EXPECT_EQ(pool(kP), (Stock{6 * kQty, 300000}));
        // Puts back 10 units at scale 8 and 50.00 at scale 4. Both cases need this: the next one
        // starts from sound moves, and the balance check in TearDown would otherwise report the
        // damage.
        db->exec(QStringLiteral("UPDATE kc_mx SET Qty = 1000000000, cbTotal = 500000 WHERE billstyle = 34"));
        EXPECT_EQ(rebuildDifferences(), 0) << "the moves mended, nothing is left to repair";
    }
}

TEST_P(PostingLayers, DeletingAConsumedReceiptIsRefusedUntilTheIssueIsReversed)
{
    // B1 is there so that something remains after B2 is used up; the last pool figure then shows
    // that deleting B2 touched no other layer.
    ASSERT_GT(buyBatch(QStringLiteral("B1"), 10, 5), 0);
    const int b2 = buyBatch(QStringLiteral("B2"), 10, 7);
    const int sale = postWith(11, kC1, {{kP, 15, 10}}, {{kP, 10, QStringLiteral("B2")}, {kP, 5, QStringLiteral("B1")}});
    ASSERT_GT(sale, 0);
    // Deleting and reversing are separate paths with their own refusal codes, -8079 and -8095.
    // Both must fail while the sale holds the ten units of B2.
    EXPECT_EQ(deleteBill(b2, 34).result.toInt(), -8079);
    EXPECT_EQ(reverse(b2), -8095) << "the layer no longer holds what the receipt brought in";
    EXPECT_EQ(layer(kP, QStringLiteral("B2")), (Stock{0, 0}));
    // The reversal is a new bill with its own dcode and the opposite sign: the sale's -95.00
    // becomes +95.00. It refills the two layers at the costs they gave up, after which B2 again
    // holds what its receipt brought.
    const int red = reverse(sale);
    ASSERT_GT(red, 0);
    EXPECT_EQ(rowCost(red, kP).first, 950000) << "the reversal mirrors the layers' costs";
    EXPECT_EQ(layer(kP, QStringLiteral("B2")), (Stock{10 * kQty, 700000}));
    // A successful delete answers with the dcode of the deleted bill, not with 0.
    EXPECT_EQ(deleteBill(b2, 34).result.toInt(), b2);
    EXPECT_EQ(layer(kP, QStringLiteral("B2")), (Stock{0, 0}));
    EXPECT_EQ(pool(kP), (Stock{10 * kQty, 500000}));
}

TEST_P(PostingLayers, SerialsFollowTheBookStock)
{
    // This setting goes with the serial checks of book bills. Where a test leaves it alone, as the
    // reader test further down does, units of Q are received without serials.
    db->exec(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 64"));
    // A second line is given as goods, quantity, batch, date and serial. The two empty texts leave
    // batch and date out, and the quantity is 1 because a serial stands for one unit.
    auto serial = [](const char* sn) { return SecondLine{kQ, 1, QString(), QString(), QString::fromLatin1(sn)}; };
    ASSERT_GT(postWith(34, kS1, {{kQ, 2, 5}}, {serial("SN1"), serial("SN2")}), 0);
    EXPECT_EQ(serials(kQ), 2);
    EXPECT_GT(postWith(11, kC1, {{kQ, 1, 10}}, {serial("SN1")}), 0);
    EXPECT_EQ(serials(kQ), 1);
    // Four ways to break the serial rules: issuing one that is not in stock, receiving one that
    // already is, naming one twice in the same bill, and naming fewer than the row has units. The
    // last uses the same code as batch lines that fall short of their row.
    EXPECT_EQ(postWith(11, kC1, {{kQ, 1, 10}}, {serial("SN3")}), -6016);
    EXPECT_EQ(postWith(34, kS1, {{kQ, 1, 5}}, {serial("SN2")}), -6022);
    EXPECT_EQ(postWith(34, kS1, {{kQ, 2, 5}}, {serial("SN4"), serial("SN4")}), -6023);
    EXPECT_EQ(postWith(34, kS1, {{kQ, 2, 5}}, {serial("SN5")}), -6012) << "one serial per unit";
    EXPECT_EQ(serials(kQ), 1);
    // D_djxlh holds the serial lines of the bills. Two from the purchase and one from the sale
    // make three; the four refused bills must leave none behind.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM D_djxlh")).toLongLong(), 3);
}

// A receipt whose layer still holds its quantity but one of whose serials
// was issued cannot be deleted (-8081) or reversed (-8094); the issue's
// reversal brings the serial back and the receipt may go.
TEST_P(PostingLayers, AReceiptWithAnIssuedSerialStays)
{
    db->exec(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 64"));
    auto serial = [](const char* sn) { return SecondLine{kQ, 1, QString(), QString(), QString::fromLatin1(sn)}; };
    const int first = postWith(34, kS1, {{kQ, 2, 5}}, {serial("SN1"), serial("SN2")});
    ASSERT_GT(first, 0);
    // The third unit matters. After the sale the layer holds 2, as many as the first receipt
    // brought in, so a check of quantity alone would let that receipt go and the refusals below
    // must come from the serial.
    ASSERT_GT(postWith(34, kS1, {{kQ, 1, 5}}, {serial("SN3")}), 0); // the same layer: 3 units
    const int sale = postWith(11, kC1, {{kQ, 1, 10}}, {serial("SN1")});
    ASSERT_GT(sale, 0);
    EXPECT_EQ(deleteBill(first, 34).result.toInt(), -8081);
    EXPECT_EQ(reverse(first), -8094);
    EXPECT_EQ(serials(kQ), 2) << "refusals change nothing";
    EXPECT_EQ(pool(kQ), (Stock{2 * kQty, 100000}));
    // The sale has to be reversed before the receipt can be deleted. SN1 is then back in stock,
    // the delete takes SN1 and SN2 out, and SN3 of the second receipt stays as the one unit worth
    // 5.00.
    ASSERT_GT(reverse(sale), 0);
    EXPECT_EQ(serials(kQ), 3);
    EXPECT_EQ(deleteBill(first, 34).result.toInt(), first);
    EXPECT_EQ(serials(kQ), 1);
    EXPECT_EQ(pool(kQ), (Stock{1 * kQty, 50000}));
}

TEST_P(PostingLayers, WarehouseBillsMovePhysicalStockOnly)
{
    // Kinds 46 and 47 receive into and issue from the physical stock. Before the warehouse stock
    // has been started they are refused, so the tests of these bills run xt_kzbegin first.
    EXPECT_EQ(post(46, QString(), {{kX, 5, 0}}), -8182) << "physical stock not started";
    ASSERT_EQ(execProc(*c, QStringLiteral("xt_kzbegin"), pairs({{QStringLiteral("@lMode"), -1}})).result.toInt(),
              0); // warehouse stock started
    ASSERT_GT(post(46, QString(), {{kX, 5, 0}}), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Qty FROM sw_kc WHERE scid = :p1 AND ccid = :p2"), {kX, kW1}).toLongLong(), 5 * kQty);
    // The query sums without COALESCE, so with no book rows it yields null, which reads as 0. The
    // expectation therefore holds whether there is no row or an empty one.
    EXPECT_EQ(warehouse(kX, kW1), (Stock{0, 0})) << "book stock unchanged";
    // The physical stock has its own shortage code, -6024, where the book stock answers -6012. The
    // refused 6 must not be taken, as the final 5 - 2 = 3 shows.
    EXPECT_EQ(post(47, QString(), {{kX, 6, 0}}), -6024);
    EXPECT_GT(post(47, QString(), {{kX, 2, 0}}), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Qty FROM sw_kc WHERE scid = :p1 AND ccid = :p2"), {kX, kW1}).toLongLong(), 3 * kQty);
}

// A warehouse bill's reversal moves the physical stock back; its moves
// name the reversal's own rows.
TEST_P(PostingLayers, AWarehouseBillsReversalNamesItsOwnRows)
{
    ASSERT_EQ(execProc(*c, QStringLiteral("xt_kzbegin"), pairs({{QStringLiteral("@lMode"), -1}})).result.toInt(), 0);
    // Two goods with different quantities are used so that a reversal which mixed up its rows
    // would show in the stock or in the join below.
    ASSERT_GT(post(46, QString(), {{kX, 5, 0}, {kY, 3, 0}}), 0);
    const int out = post(47, QString(), {{kX, 2, 0}, {kY, 1, 0}});
    ASSERT_GT(out, 0);
    const int red = reverse(out);
    ASSERT_GT(red, 0);
    auto physical = [&](const QString& goods) {
        return db->scalar(QStringLiteral("SELECT Qty FROM sw_kc WHERE scid = :p1 AND ccid = :p2"), {goods, kW1}).toLongLong();
    };
    EXPECT_EQ(physical(kX), 5 * kQty);
    EXPECT_EQ(physical(kY), 3 * kQty);
    // Counts the moves of one bill that join, by row id and goods, to the rows of another. Asked
    // with the reversal twice it must find both moves; asked with the original issue it must find
    // none.
    auto movesNaming = [&](int bill, int rowsOf) {
        return db
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM sw_mx m JOIN dly d ON d.dj_jlid = m.dj_jlid AND d.scid = m.scid "
                                    "WHERE m.dcode = :p1 AND d.dcode = :p2"),
                     {bill, rowsOf})
            .toLongLong();
    };
    EXPECT_EQ(movesNaming(red, red), 2);
    EXPECT_EQ(movesNaming(red, out), 0);
    // The issue took 2 + 1 units, so the moves of its reversal add up to +3 at quantity scale 8.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT SUM(Qty) FROM sw_mx WHERE dcode = :p1"), {red}).toLongLong(), 3 * kQty);

    // The statistics of the warehouse bills: bill by bill, or per goods.
    auto statistics = [&](int billstyle, const char* mode, const QString& goods) {
        const DataPacket p = openProc(*c, QStringLiteral("Suc_BB_swkccx"),
                                      pairs({{QStringLiteral("@szscid"), goods},
                                             {QStringLiteral("@szdcid"), QStringLiteral("00000")},
                                             {QStringLiteral("@szzcid"), QStringLiteral("00000")},
                                             {QStringLiteral("@szDdataid"), QStringLiteral("00000")},
                                             {QStringLiteral("@billstyle"), billstyle},
                                             {QStringLiteral("@szBeginDate"), QStringLiteral("2026-03-01")},
                                             {QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")},
                                             {QStringLiteral("@cMode"), QString::fromLatin1(mode)},
                                             {QStringLiteral("@lMode"), 0},
                                             {QStringLiteral("@Oper_ID"), kManager}}));
        // The report is reduced to texts of key and quantity. Mode V is keyed by the bill and mode
        // P by the goods, so the first letter of the mode picks the column. Normalizing drops
        // trailing zeros, which lets the texts be compared directly.
        QStringList out;
        for (int row = 0; row < p.rowCount(); ++row)
            out.append(p.value(row, p.fieldIndex(mode[0] == 'V' ? u"dCode" : u"scid")).toString() + u' '
                       + p.value(row, p.fieldIndex(u"Qty")).value<Decimal>().normalized().toString());
        return out;
    };
    // The statistics of issues count an issue as positive, so the issue shows 3 and its reversal
    // -3, unlike the moves, where the signs are the other way round.
    EXPECT_EQ(statistics(47, "V", QStringLiteral("00000")),
              (QStringList{QStringLiteral("%1 3").arg(out), QStringLiteral("%1 -3").arg(red)}));
    EXPECT_EQ(statistics(46, "P", QStringLiteral("00000")), (QStringList{kX + QStringLiteral(" 5"), kY + QStringLiteral(" 3")}));
    // For X the 2 issued and the 2 taken back cancel out. The goods still appears with 0 and is
    // not dropped from the list.
    EXPECT_EQ(statistics(47, "P", kX), (QStringList{kX + QStringLiteral(" 0")})) << "the reversal takes its bill's quantity back";
}

// dly keeps no index by goods: a goods' rows are found through its moves,
// and the rows that make none (a warehouse bill's rows, an issue of
// quantity 0 under cost layers) through an index of their own. The use
// check that guards deleting a goods and the history prices find both.
TEST_P(PostingLayers, GoodsRowsWithoutMovesAreStillFound)
{
    ASSERT_EQ(execProc(*c, QStringLiteral("xt_kzbegin"), pairs({{QStringLiteral("@lMode"), -1}})).result.toInt(), 0);
    ASSERT_GT(post(46, QString(), {{kX, 5, 0}}), 0);
    ASSERT_GT(buy(kY, 4, 3), 0);
    // Z is sold with quantity 0, which under cost layers makes no move, while Y in the same bill
    // does. X has just the warehouse receipt. The two count checks that follow establish this
    // before the readers are tried.
    ASSERT_GT(post(11, kC1, {{kZ, 0, 4}, {kY, 1, 5}}, QStringLiteral("2026-03-11")), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM kc_mx WHERE scid = :p1 OR scid = :p2"), {kX, kZ}).toLongLong(), 0)
        << "neither row made a move";
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM sckgoods WHERE scid = :p1 OR scid = :p2"), {kX, kZ}).toLongLong(), 0)
        << "nor a stock row that would mark the goods as used";

    // The procedure explains in its message why a goods is in use; an empty message means it is
    // free. P, which no bill here has touched, is the counter-case to the three posted goods.
    auto use = [&](const QString& goods) {
        const CallResult r = execProc(*c, QStringLiteral("B_ifused;1"),
                                      pairs({{QStringLiteral("@Prm_dataid"), goods},
                                             {QStringLiteral("@Prm_TableName"), QStringLiteral("gtion")},
                                             {QStringLiteral("@Prm_Used"), 0}}));
        return packetValue(r.args.at(2), QStringLiteral("@prm_ErrorMsg")).toString();
    };
    for (const QString& goods : {kX, kY, kZ})
        EXPECT_TRUE(use(goods).contains(QStringLiteral("已过账的单据"))) << goods.toStdString() << ": " << use(goods).toStdString();
    EXPECT_EQ(use(kP), QString());

    // The number of price rows found for one bill kind and goods. Each posted pair gives one row,
    // and X under kind 11 gives none, so the kind is matched as well as the goods.
    auto history = [&](int billstyle, const QString& goods) {
        return column(openProc(*c, QStringLiteral("Suc_HQ_hisprice1"),
                               pairs({{QStringLiteral("@billstyle"), billstyle},
                                      {QStringLiteral("@szscid"), goods},
                                      {QStringLiteral("@szdcid"), QStringLiteral("00000")}})),
                      QStringLiteral("agiPRICE"))
            .size();
    };
    EXPECT_EQ(history(46, kX), 1);
    EXPECT_EQ(history(11, kZ), 1);
    EXPECT_EQ(history(11, kY), 1);
    EXPECT_EQ(history(34, kY), 1);
    EXPECT_EQ(history(11, kX), 0);
}

// The warehouse start opens the physical stock with its serials; the
// warehouse bills move the serials of serial goods as book bills do.
TEST_P(PostingLayers, SerialsOfWarehouseStockFollowTheWarehouseBills)
{
    // This is the setting for the serials of warehouse bills; the book bills go by conid 64. The
    // test leaves that one alone and checks at the end that the book serials stay empty.
    db->exec(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 65"));
    db->exec(QStringLiteral("INSERT INTO Qsw_kc (scid, ccid, Qty) VALUES (:p1, :p2, :p3)"), {kQ, kW1, 2 * kQty});
    // The id of the opening row is read back because the opening serials refer to it, not to goods
    // and store.
    const qint64 opening = db->scalar(QStringLiteral("SELECT swkcid FROM Qsw_kc WHERE scid = :p1"), {kQ}).toLongLong();
    db->exec(QStringLiteral("INSERT INTO Qsw_kc_xlh (swkcid, scid, XULIE) VALUES (:p1, :p2, 'SN1')"), {opening, kQ});
    auto start = [&] { return execProc(*c, QStringLiteral("xt_kzbegin"), pairs({{QStringLiteral("@lMode"), -1}})).result.toInt(); };
    // The start compares the opening quantity of 2 with its serials. With SN1 alone it answers 10
    // and starts nothing, which the refused receipt confirms; once SN2 is added the same call
    // answers 0.
    EXPECT_EQ(start(), 10) << "two in the opening, one serial";
    EXPECT_EQ(post(46, QString(), {{kQ, 1, 0}}), -8182) << "not started";
    db->exec(QStringLiteral("INSERT INTO Qsw_kc_xlh (swkcid, scid, XULIE) VALUES (:p1, :p2, 'SN2')"), {opening, kQ});
    ASSERT_EQ(start(), 0);
    auto serial = [](const char* sn) { return SecondLine{kQ, 1, QString(), QString(), QString::fromLatin1(sn)}; };
    // Finds the store through the stock row that the serial hangs on. The inner query is wrapped
    // so that a serial not in stock gives an empty text.
    auto storeOf = [&](const char* sn) {
        return db
            ->scalar(QStringLiteral("SELECT COALESCE((SELECT k.ccid FROM sw_kc_xlh x JOIN sw_kc k ON k.swkcid = x.swkcid "
                                    "WHERE x.scid = :p1 AND x.XULIE = :p2), '')"),
                     {kQ, QString::fromLatin1(sn)})
            .toString();
    };
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Qty FROM sw_kc WHERE scid = :p1 AND ccid = :p2"), {kQ, kW1}).toLongLong(), 2 * kQty);
    EXPECT_EQ(storeOf("SN1"), kW1);

    ASSERT_GT(postWith(46, QString(), {{kQ, 1, 0}}, {serial("SN3")}), 0);
    EXPECT_EQ(storeOf("SN3"), kW1);
    // The physical stock uses the same refusal codes as the book bills: -6022 for a serial already
    // there, -6012 for too few serials and -6016 for one that is not there.
    EXPECT_EQ(postWith(46, QString(), {{kQ, 1, 0}}, {serial("SN1")}), -6022);
    EXPECT_EQ(postWith(46, QString(), {{kQ, 2, 0}}, {serial("SN5")}), -6012) << "one serial per unit";
    EXPECT_EQ(postWith(47, QString(), {{kQ, 1, 0}}, {serial("SN4")}), -6016);
    const int out = postWith(47, QString(), {{kQ, 1, 0}}, {serial("SN1")});
    ASSERT_GT(out, 0);
    EXPECT_EQ(storeOf("SN1"), QString());
    // The transfer moves SN2 itself, not just a quantity: its serial row must afterwards hang on
    // the stock of W2.
    ASSERT_GT(postWith(48, QString(), {{kQ, 1, 0, -1, kW1, kW2}}, {serial("SN2")}), 0);
    EXPECT_EQ(storeOf("SN2"), kW2);
    ASSERT_GT(reverse(out), 0);
    EXPECT_EQ(storeOf("SN1"), kW1) << "the reversal brings the serial back";
    // SN1 is back through the reversal, SN2 lies in W2 and SN3 was received, which makes three.
    // The refused bills must have left neither SN4 nor SN5.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM sw_kc_xlh")).toLongLong(), 3);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM xb_xlhno")).toLongLong(), 0) << "book stock untouched";
}

// The warehouse change table: the goods tree by number, the physical moves
// of the range and after it, and the physical stock now.
TEST_P(PostingLayers, TheWarehouseChangeTableNumbersTheGoodsAndTheirPhysicalMoves)
{
    ASSERT_EQ(execProc(*c, QStringLiteral("xt_kzbegin"), pairs({{QStringLiteral("@lMode"), -1}})).result.toInt(), 0);
    // The dates are set around the range of 12 to 31 March: X receives 5 before it, issues 2
    // within it and receives 1 after it. Y's 7 fall inside the range and would show up if the
    // goods were mixed.
    ASSERT_GT(post(46, QString(), {{kX, 5, 0}}, QStringLiteral("2026-03-10")), 0);
    ASSERT_GT(post(47, QString(), {{kX, 2, 0}}, QStringLiteral("2026-03-15")), 0);
    ASSERT_GT(post(46, QString(), {{kX, 1, 0}}, QStringLiteral("2026-04-05")), 0);
    ASSERT_GT(post(46, QString(), {{kY, 7, 0}}, QStringLiteral("2026-03-20"), nullptr), 0);
    auto run = [&](const char* procedure, int mode) {
        return openProc(*c, QString::fromLatin1(procedure),
                        pairs({{QStringLiteral("@szccid"), kW1},
                               {QStringLiteral("@szBeginDate"), QStringLiteral("2026-03-12")},
                               {QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")},
                               {QStringLiteral("@lMode"), mode},
                               {QStringLiteral("@Oper_ID"), kManager}}));
    };
    // The tree is read first because the other tables identify a goods by the REC number given
    // here, not by its dataid. Without X's number their rows could not be told apart.
    const DataPacket tree = run("Suc_BB_KC_Bdbase", 1);
    int recX = 0;
    for (int row = 0; row < tree.rowCount(); ++row)
        if (tree.value(row, tree.fieldIndex(u"dataid")).toString() == kX)
            recX = tree.value(row, tree.fieldIndex(u"REC")).toInt();
    ASSERT_GT(recX, 0);
    // Received (+) and issued (-) of X by its number.
    auto ofX = [&](const DataPacket& p) {
        // Collects the quantities under X's number and sorts them as text, so the result does not
        // depend on the order of the report's rows. In text order -2 comes before 0.
        QStringList out;
        for (int row = 0; row < p.rowCount(); ++row)
            if (p.value(row, p.fieldIndex(u"REC")).toInt() == recX)
                out.append(p.value(row, p.fieldIndex(u"QTY")).value<Decimal>().normalized().toString());
        std::sort(out.begin(), out.end());
        return out.join(u' ');
    };
    EXPECT_EQ(ofX(run("Suc_BB_KC_swstion", 1)), QStringLiteral("-2 0")) << "nothing received, 2 issued in the range";
    EXPECT_EQ(ofX(run("Suc_BB_KC_swstion", 2)), QStringLiteral("1")) << "received after the range";
    // Physical stock now is 5 - 2 + 1 = 4. Taking off the 1 received after the range gives the 3
    // at its end, which is why the readers return the later moves separately.
    EXPECT_EQ(ofX(run("Suc_BB_KC_swsckgoods", 2)), QStringLiteral("4")) << "the stock now: 3 at the end of the range";
}

TEST_P(PostingLayers, ShipmentAndItsSettlementGoThroughTheShippedStore)
{
    ASSERT_GT(buy(kX, 10, 6), 0);
    const int shipment = post(23, kC1, {{kX, 4, 10}});
    ASSERT_GT(shipment, 0);
    // The shipment takes 4 units at their cost of 6.00 out of W1, leaving 6 units and 36.00. They
    // reappear at the same cost in the store 9999900001, and the layer there carries the customer.
    EXPECT_EQ(moves(kX, kW1), (Stock{6 * kQty, 360000}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT SUM(Qty) FROM kc_mx WHERE dcode = :p1 AND ccid = :p2"), {shipment, kW1}).toLongLong(),
              -4 * kQty);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT SUM(cbTotal) FROM kc_mx WHERE dcode = :p1 AND ccid = :p2"), {shipment, kW1}).toLongLong(),
              -240000);
    EXPECT_EQ(layers(kX, QStringLiteral("9999900001")), (QList<Stock>{{4 * kQty, 240000}}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT dcid FROM sckgoods WHERE scid = :p1 AND ccid = :p2"), {kX, QStringLiteral("9999900001")})
                  .toString(),
              kC1);
    EXPECT_EQ(pool(kX), (Stock{6 * kQty, 360000})) << "the shipped store is outside the pool";
    // The customer's side is kept at the selling price, 4 × 10.00 = 40.00, while the layer holds
    // the cost of 24.00. The two figures are not meant to agree.
    EXPECT_EQ(side(kC1, "FC_SPJ"), 400000);

    const qint64 deliveryRow = db->scalar(QStringLiteral("SELECT dj_jlid FROM dly WHERE dcode = :p1"), {shipment}).toLongLong();
    // The settlement names the delivery row it settles through sourceRow. Three units at 10.00 are
    // 30.00, and 17 percent tax adds 5.10, so 35.10 goes over to the receivable and comes off the
    // shipped side.
    Line settled{kX, 3, 10};
    settled.taxRate = 17;
    settled.taxAmount = 5.10;
    settled.sourceRow = deliveryRow;
    const int settlement = post(24, kC1, {settled});
    ASSERT_GT(settlement, 0);
    EXPECT_EQ(side(kC1, "SKTOTAL"), 351000);
    EXPECT_EQ(side(kC1, "FC_SPJ"), 400000 - 351000);
    EXPECT_EQ(layers(kX, QStringLiteral("9999900001")), (QList<Stock>{{1 * kQty, 60000}}));
    // The settlement takes its cost from the shipped layer: 3 × 6.00 = 18.00, which leaves one
    // unit at 6.00 there.
    EXPECT_EQ(rowCost(settlement, kX).first, -180000);
    // The link table records how much of the delivery row this settlement took, which is how later
    // settlements can know what is still open.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Qty FROM J_Fhjs_dj WHERE jsdcode = :p1 AND dj_jlid = :p2"), {settlement, deliveryRow})
                  .toLongLong(),
              3 * kQty);
}

TEST_P(PostingLayers, FeeAllocationRaisesTheLayerOfItsTargetRow)
{
    // The row id of the purchase is what ties the fee to a layer. The payable is read after the
    // purchase, so the difference checked further down is the fee alone.
    const int purchase = buy(kX, 10, 5);
    const qint64 target = db->scalar(QStringLiteral("SELECT dj_jlid FROM dly WHERE dcode = :p1"), {purchase}).toLongLong();
    const qint64 payableBefore = side(kS1, "FKTOTAL");
    // The share has no quantity or price, just an amount of 10.00 and the target row. The second
    // line carries the fee itself and names no goods.
    Line share{kX, 0, 0, 10};
    share.sourceRow = target;
    share.usedType = 7;
    SecondLine item{QString(), 0};
    item.total = 10;
    item.feeItem = 1;
    const int fee = postWith(160, kS1, {share}, {item});
    ASSERT_GT(fee, 0);
    // The fee raises value, not quantity: 50.00 + 10.00 over 10 units gives a unit cost of 6.00,
    // stored as 600000000 at price scale 8. The pool rises by the same amount.
    EXPECT_EQ(layers(kX), (QList<Stock>{{10 * kQty, 600000}}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT price FROM sckgoods WHERE scid = :p1"), {kX}).toLongLong(), 600000000);
    EXPECT_EQ(side(kS1, "FKTOTAL") - payableBefore, 100000);
    EXPECT_EQ(pool(kX), (Stock{10 * kQty, 600000}));

    // The fee is now 12.00 while the share still allocates 10.00. The two totals must match, so
    // the bill is refused.
    item.total = 12;
    EXPECT_EQ(postWith(160, kS1, {share}, {item}), -6102) << "the shares must make up the fees";
}

// A fee bill kept as a draft keeps its fee items; posting the draft
// allocates them (the shares must make them up) and the posted bill keeps
// them as a fee bill posted at once does.
TEST_P(PostingLayers, AFeeDraftKeepsItsFeeItemsAndPostsThem)
{
    ASSERT_GT(buy(kX, 10, 5), 0);
    const int purchase = buy(kX, 10, 7);
    const qint64 target = db->scalar(QStringLiteral("SELECT dj_jlid FROM dly WHERE dcode = :p1"), {purchase}).toLongLong();
    Line share{kX, 0, 0, 10};
    share.sourceRow = target; // the second purchase's layer, not the oldest
    share.usedType = 7;
    // The second argument is the dcode of the draft to overwrite, or 0 for a new one. It goes into
    // the fourth part of the owner, the place where postWith sends zeros.
    auto draftWith = [&](double fee, qint64 replacing) {
        SecondLine item{QString(), 0};
        item.total = fee;
        item.feeItem = 3;
        const QVariant owner = QVariantList{test::headPacket(160, QStringLiteral("2026-03-10"), kS1, kW1),
                                            QVariantList{rowPacket(160, QStringLiteral("2026-03-10"), kS1, share)},
                                            QVariantList{secondRowPacket(160, kS1, item)},
                                            QVariantList{replacing, 160, QString(), QString()}, QStringLiteral("e")};
        return process(pmDraft, owner).result.toInt();
    };
    // Posts a stored draft by its dcode. The rows and fee items are not sent again, so what gets
    // posted can only be what the draft has kept.
    auto postDraft = [&](int draft) {
        return execProc(*c, QStringLiteral("dbo.Suc_MainVChgz;1"),
                        pairs({{QStringLiteral("@ndcode"), draft},
                               {QStringLiteral("@szcddraftName"), QString()},
                               {QStringLiteral("@szBakSerialName"), QString()}}))
            .result.toInt();
    };
    // The count covers the bill's items of every kind while the sum takes just item 3. A leftover
    // or wrongly numbered item thus shows up in one of the two.
    auto feeItems = [&](int dcode) {
        return std::pair(db->scalar(QStringLiteral("SELECT COUNT(*) FROM J_FYtoMx WHERE dcode = :p1"), {dcode}).toLongLong(),
                         db->scalar(QStringLiteral("SELECT COALESCE(SUM(total), 0) FROM J_FYtoMx WHERE dcode = :p1 AND feeitem_id = 3"),
                                    {dcode})
                             .toLongLong());
    };

    // The draft is deliberately out of balance, 12.00 in fees against a share of 10.00. Saving
    // accepts this; the check comes when the draft is posted, and that attempt must leave both
    // layers as they were.
    const int draft = draftWith(12, 0);
    ASSERT_GT(draft, 0);
    EXPECT_EQ(feeItems(draft), std::pair(qint64(1), qint64(120000)));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM F_xlh WHERE dcode = :p1"), {draft}).toLongLong(), 0)
        << "a fee item is no serial line";
    EXPECT_EQ(postDraft(draft), -6102) << "the share of 10.00 does not make up the draft's fees of 12.00";
    EXPECT_EQ(layers(kX), (QList<Stock>{{10 * kQty, 500000}, {10 * kQty, 700000}}));

    ASSERT_EQ(draftWith(10, draft), draft) << "the draft replaced in place";
    EXPECT_EQ(feeItems(draft), std::pair(qint64(1), qint64(100000))) << "its fee items replaced with its rows";
    const qint64 payableBefore = side(kS1, "FKTOTAL");
    // Posting makes a bill with its own fee items beside the draft's. The second layer goes from
    // 70.00 to 80.00, and the older one at 50.00 stays, so the target row decides and not the age.
    const int posted = postDraft(draft);
    ASSERT_GT(posted, 0);
    EXPECT_EQ(layers(kX), (QList<Stock>{{10 * kQty, 500000}, {10 * kQty, 800000}})) << "the fee raised its target's layer";
    EXPECT_EQ(side(kS1, "FKTOTAL") - payableBefore, 100000);
    EXPECT_EQ(feeItems(posted), std::pair(qint64(1), qint64(100000)));
    EXPECT_EQ(feeItems(draft), std::pair(qint64(1), qint64(100000))) << "the draft stays as it was";
}

// Three layers 10 @ 5.00, 10 @ 6.00, 10 @ 7.00; a sale of 15 takes the
// oldest (FIFO) or the newest (LIFO) first, across two layers.
// Each method on a set of its own (the method is the set's, chosen before
// its books open): the balance check replays the bills by it.
void PostingLayers::takeAcrossTwoLayers(const char* mode, const QString& goods, qint64 cost, const QList<Stock>& left)
{
    // The mode is written before the first bill of the test, since the final check replays these
    // bills by the mode then in force. The ASSERT macros leave this helper, not the calling test,
    // so a caller must put nothing after it that relies on success.
    setValue(QStringLiteral("usesamecostmode"), QString::fromLatin1(mode));
    ASSERT_GT(buy(goods, 10, 5), 0);
    ASSERT_GT(buy(goods, 10, 6), 0);
    ASSERT_GT(buy(goods, 10, 7), 0);
    const int sale = sell(goods, 15);
    ASSERT_GT(sale, 0);
    EXPECT_EQ(rowCost(sale, goods).first, cost);
    EXPECT_EQ(layers(goods), left);
    EXPECT_EQ(rebuildDifferences(), 0);
}

TEST_P(PostingLayers, FifoTakesAcrossTwoLayers)
{
    // Ten units of the oldest layer at 5.00 and five of the middle one at 6.00 cost 50.00 + 30.00
    // = 80.00. The newest layer is untouched.
    takeAcrossTwoLayers("1", kY, -800000, {{0, 0}, {5 * kQty, 300000}, {10 * kQty, 700000}});
}

TEST_P(PostingLayers, LifoTakesAcrossTwoLayers)
{
    // Ten units of the newest layer at 7.00 and five of the middle one at 6.00 cost 70.00 + 30.00
    // = 100.00. The spent layer is last in the list because the order is by age, not by use.
    takeAcrossTwoLayers("2", kZ, -1000000, {{10 * kQty, 500000}, {5 * kQty, 300000}, {0, 0}});
}

// The balance check replays the layers. Three layers at 5, 6 and 7; a sale
// of 15 whose moves took 10 of the layer the method takes last and then 5
// of the middle one, every stored stock value agreeing with those moves so
// that the invariants hold: as if the sale had named the first layer's unit
// cost, the method takes the rest from its own first layer, not from the
// middle one. The replay finds the sale's moves, its row's cost as the
// method makes it, the layers.
void PostingLayers::expectTheReplayFindsLayersTakenAgainstTheMethod(const char* mode, const QString& goods, bool oldestFirst,
                                                                    const char* cost)
{
    setValue(QStringLiteral("usesamecostmode"), QString::fromLatin1(mode));
    for (const int price : {5, 6, 7})
        ASSERT_GT(buy(goods, 10, price), 0);
    const int sale = sell(goods, 15);
    ASSERT_GT(sale, 0);
    // The sale is checked before anything is altered, so a difference found later can be put down
    // to the altered rows.
    EXPECT_EQ(rebuildDifferences(), 0) << "as posted";
    QList<qint64> ids;
    for (int i = 0; i < 3; ++i)
        ids.append(db->scalar(QStringLiteral("SELECT ID FROM sckgoods WHERE scid = :p1 ORDER BY ID LIMIT 1 OFFSET %1").arg(i), {goods})
                       .toLongLong());
    // M the layer the method takes first, N the one it takes last.
    const qint64 m = oldestFirst ? ids[0] : ids[2], n = oldestFirst ? ids[2] : ids[0];
    // The prices follow the purchase order: the oldest layer cost 5 and the newest 7. The middle
    // one at 6 gives its five units under either method and is not rewritten.
    const qint64 pm = oldestFirst ? 5 : 7, pn = oldestFirst ? 7 : 5;
    // Moves the sale's first ten units onto another layer and rewrites what depends on that: the
    // move, both layers, the row's cost and the pool. For FIFO with the newest layer taken, the
    // move becomes -70.00, the row -(70 + 30) = -100.00, the oldest layer is full again at 50.00
    // and the pool is 15 units at 30 + 50 = 80.00. The constant 30 is the middle layer's five
    // units at 6.00, both as sold and as left.
    const auto takeFirst = [&](qint64 layer, qint64 price, qint64 from) {
        // Orderid names the layer a move took from. Matching it together with the bill changes
        // that one move and leaves the move on the middle layer alone.
        db->exec(QStringLiteral("UPDATE kc_mx SET Orderid = :p1, cbTotal = :p2 WHERE dcode = :p3 AND Orderid = :p4"),
                 {layer, -10 * price * 10000, sale, from});
        // A spent layer keeps its row with quantity, total and price at zero, so the rewritten
        // state must have that form too.
        db->exec(QStringLiteral("UPDATE sckgoods SET qty = 0, total = 0, price = 0 WHERE ID = :p1"), {layer});
        const qint64 kept = layer == m ? n : m, keptPrice = layer == m ? pn : pm;
        db->exec(QStringLiteral("UPDATE sckgoods SET qty = :p1, total = :p2, price = :p3 WHERE ID = :p4"),
                 {10 * kQty, 10 * keptPrice * 10000, keptPrice * kQty, kept});
        db->exec(QStringLiteral("UPDATE dly SET cbtotal = :p1 WHERE dcode = :p2 AND scid = :p3"),
                 {-(10 * price + 30) * 10000, sale, goods});
        db->exec(QStringLiteral("UPDATE sckgoods_cb SET qty = :p1, total = :p2 WHERE scid = :p3"),
                 {15 * kQty, (30 + 10 * keptPrice) * 10000, goods});
    };
    takeFirst(n, pn, m);
    // Mode 0 reports without writing. The test needs the rows of the report, not just their
    // number, to see what kind of difference was found.
    const DataPacket answer = openProc(*c, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 0}}));
    bool moveFound = false, rowFound = false, layerFound = false;
    for (qsizetype r = 0; r < answer.rowCount(); ++r) {
        const QString table = answer.value(r, 0).toString(), key = answer.value(r, 1).toString();
        const bool replayed = key.contains(u"replayed");
        // Differences without the word replayed come from the plain sums. The stock tables must
        // not appear among them, or the rewritten rows would contradict each other and the test
        // would prove nothing about the replay.
        if (!replayed)
            EXPECT_TRUE(table != u"kc_mx" && table != u"sckgoods" && table != u"sckgoods_cb")
                << "the stock's invariants hold: " << balanceCheckReport(answer);
        moveFound = moveFound || (replayed && table == u"kc_mx" && key.startsWith(QStringLiteral("dcode %1 ").arg(sale)));
        // For the bill row the report must also state the cost that the replay arrives at, so the
        // comparison is with the exact text and not just with the table's name.
        rowFound = rowFound || (replayed && table == u"dly" && answer.value(r, 3).toString() == QLatin1StringView(cost));
        layerFound = layerFound || (replayed && table == u"sckgoods");
    }
    EXPECT_TRUE(moveFound && rowFound && layerFound) << balanceCheckReport(answer);

    // As the method took them again: nothing left to find.
    takeFirst(m, pm, n);
    // The second call swaps the two layers back to the state the sale itself had made. Besides
    // proving that the swap was the cause, this leaves the books in order for the check in
    // TearDown.
    EXPECT_EQ(rebuildDifferences(), 0) << balanceCheckReport(*c);
}

TEST_P(PostingLayers, TheBalanceCheckReplaysFifo)
{
    // Ten units from the layer at 7.00 and the remaining five from FIFO's own first layer at 5.00
    // give 70.00 + 25.00 = 95.00, whereas the altered row holds 100.00.
    expectTheReplayFindsLayersTakenAgainstTheMethod("1", kY, true, "-95.0000");
}

TEST_P(PostingLayers, TheBalanceCheckReplaysLifo)
{
    // With LIFO the ten units come from the layer at 5.00 and the other five from the newest at
    // 7.00, so 50.00 + 35.00 = 85.00 is expected against the altered row's 80.00.
    expectTheReplayFindsLayersTakenAgainstTheMethod("2", kZ, false, "-85.0000");
}

// The stock price adjustment and the estimate receipt belong to the moving
// average: under every layered method they are refused (-8181) and leave
// no bill and no move, the layers as they were.
TEST_P(PostingLayers, PriceAdjustmentsAndEstimatesAreRefusedUnderLayers)
{
    // One layer is enough here. With nothing to choose from, the methods agree on it, so switching
    // the mode in the loop does not upset the check that follows.
    ASSERT_GT(buy(kY, 10, 5), 0);
    for (const char* mode : {"1", "2", "3"}) {
        SCOPED_TRACE(mode);
        setValue(QStringLiteral("usesamecostmode"), QString::fromLatin1(mode));
        EXPECT_EQ(post(57, QString(), {{kY, 0, 0, 1}}), -8181) << "a price adjustment";
        EXPECT_EQ(post(161, kS1, {{kY, 2, 4}}), -8181) << "an estimate receipt";
        EXPECT_EQ(layers(kY), (QList<Stock>{{10 * kQty, 500000}}));
        // A refused bill must not leave a head either. The count is taken inside the loop, so a
        // leftover is reported under the mode that made it.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE billstyle IN (57, 161)")).toLongLong(), 0);
    }
    EXPECT_EQ(rebuildDifferences(), 0);
}

// A transfer takes the layers of its own store and adds to the layer of the
// same batch and cost in the other store; a sale takes from its store only.
TEST_P(PostingLayers, TransfersAndSalesMoveTheLayersOfTheirOwnStores)
{
    // The same batch is bought at the same cost in W2 beforehand, so the transfer meets a matching
    // layer there. It grows from 3 to 7 units, 7 × 5.00 = 35.00, and no second layer appears.
    Line batch{kP, 3, 5, -1, kW2};
    batch.batch = QStringLiteral("B1");
    ASSERT_GT(buyBatch(QStringLiteral("B1"), 10, 5), 0);
    ASSERT_GT(post(34, kS1, {batch}), 0);
    Line moved{kP, 4, 0, 0, kW1, kW2};
    moved.batch = QStringLiteral("B1");
    ASSERT_GT(post(17, QString(), {moved}), 0);
    EXPECT_EQ(layers(kP, kW1), (QList<Stock>{{6 * kQty, 300000}}));
    EXPECT_EQ(layers(kP, kW2), (QList<Stock>{{7 * kQty, 350000}})) << "the batch's layer of the same cost grows";

    // The method changes to FIFO in the middle of the test. P has a single layer in each store, so
    // its earlier bills come out the same when they are replayed under the new mode.
    setValue(QStringLiteral("usesamecostmode"), QStringLiteral("1"));
    ASSERT_GT(buy(kY, 10, 5), 0);
    ASSERT_GT(buy(kY, 10, 6, kW2), 0);
    ASSERT_GT(post(17, QString(), {{kY, 4, 0, 0, kW1, kW2}}), 0); // the oldest layer of W1, at 5
    // W2's own purchase at 6.00 comes first and the transferred units at 5.00 second: they form a
    // new layer in W2, although the layer they left in W1 is the older one.
    EXPECT_EQ(layers(kY, kW2), (QList<Stock>{{10 * kQty, 600000}, {4 * kQty, 200000}}));
    // Twelve units need both layers of W2: 10 × 6.00 + 2 × 5.00 = 70.00. A sale that ignored the
    // store would have begun with the units at 5.00 in W1.
    const int sale = post(11, kC1, {{kY, 12, 10, -1, kW2}}, QStringLiteral("2026-03-11"));
    ASSERT_GT(sale, 0);
    EXPECT_EQ(rowCost(sale, kY).first, -700000) << "10 at 6, then 2 at 5, both of W2";
    EXPECT_EQ(layers(kY, kW1), (QList<Stock>{{6 * kQty, 300000}})) << "the older layer of W1 stays";
    EXPECT_EQ(layers(kY, kW2), (QList<Stock>{{0, 0}, {2 * kQty, 100000}}));
}

// Bills of a goods posted before and of one posted for the first time:
// the known goods' pool is read with its layers of the bill's store, the
// new goods' pool is made first, and either way each layer is taken once:
// an assembly of a new goods cannot take more of a part than it holds.
TEST_P(PostingLayers, ABillOfAKnownAndANewGoodsTakesEachLayerOnce)
{
    ASSERT_GT(buy(kY, 10, 5), 0);
    ASSERT_GT(buy(kY, 10, 6, kW2), 0);
    // Y has a pool and a layer from before and X has neither. Y's five units at 5.00 join the
    // existing layer, 50.00 + 25.00 = 75.00, and X starts with 60.00.
    ASSERT_GT(post(34, kS1, {{kY, 5, 5}, {kX, 10, 6}}), 0);
    EXPECT_EQ(layers(kY), (QList<Stock>{{15 * kQty, 750000}}));
    EXPECT_EQ(layers(kX), (QList<Stock>{{10 * kQty, 600000}}));
    // The last value of a row marks it as a part (1) or as the product (2). The parts ask for 20
    // of Y: both stores together hold 25, but W1 just 15, so the limit is the store's layers and
    // not the pool.
    EXPECT_EQ(post(16, QString(), {{kY, 20, 5, 100, kW1, {}, 0, 1}, {kZ, 1, 100, 100, kW1, {}, 0, 2}}), -6012) << "W1 holds 15 of Y";
    // Five of Y at 5.00 are used up and one Z worth 25.00 is made. W1 then holds ten of Y, exactly
    // what the next sale takes.
    ASSERT_GT(post(16, QString(), {{kY, 5, 5, 25, kW1, {}, 0, 1}, {kZ, 1, 25, 25, kW1, {}, 0, 2}}), 0);
    EXPECT_EQ(layers(kZ), (QList<Stock>{{1 * kQty, 250000}}));
    const int sale = post(11, kC1, {{kY, 10, 10}, {kX, 4, 10}}, QStringLiteral("2026-03-11"));
    ASSERT_GT(sale, 0);
    EXPECT_EQ(rowCost(sale, kY).first, -500000);
    EXPECT_EQ(rowCost(sale, kX).first, -240000);
    EXPECT_EQ(layers(kY), (QList<Stock>{{0, 0}}));
    EXPECT_EQ(layers(kY, kW2), (QList<Stock>{{10 * kQty, 600000}}));
    // What is left of Y lies in W2 at 6.00, so the pool equals that one layer: the 15 units
    // received in W1 went out as 5 parts and 10 sold.
    EXPECT_EQ(pool(kY), (Stock{10 * kQty, 600000}));
    EXPECT_EQ(pool(kX), (Stock{6 * kQty, 360000}));
}

TEST_P(PostingLayers, ABillInAClosedPeriodAddsToTheSnapshots)
{
    // Period 4 becomes the open one, so a bill dated in March belongs to the closed period 3. The
    // purchase must then be added to the snapshot of period 3, and period 2, which lies before it,
    // gets no row.
    db->setSysValue(QStringLiteral("JxcPeriod"), QStringLiteral("4"));
    const int purchase = buy(kX, 10, 5);
    ASSERT_GT(purchase, 0) << "modes 1-3 post into a closed trade period";
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT cbTotal FROM kc_cb_qm WHERE Period = 3 AND scid = :p1"), {kX}).toLongLong(), 500000);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM kc_cb_qm WHERE Period = 2 AND scid = :p1"), {kX}).toLongLong(), 0);
    // The snapshot keeps the supplier's payable at the end of the period, here the purchase's
    // 50.00. The table read next holds just what was added in the period.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Amount FROM wl_qm WHERE Period = 3 AND dcid = :p1 AND Side = 'P'"), {kS1}).toLongLong(),
              500000);
    // What it raised the supplier's payable by belongs to its own period only.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Added FROM wl_qm_ys WHERE Period = 3 AND dcid = :p1"), {kS1}).toLongLong(), 500000);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM wl_qm_ys WHERE Period <> 3 AND dcid = :p1"), {kS1}).toLongLong(), 0);
    // The helper dates the reversal 2026-03-20, which falls in closed period 3, so it is refused
    // although the purchase itself was accepted there.
    EXPECT_EQ(reverse(purchase), -8171) << "a reversal is dated in the open trade period";
}

TEST_P(PostingLayers, ReadersOfBatchesSerialsAndShipments)
{
    ASSERT_GT(buyBatch(QStringLiteral("B1"), 10, 5), 0);
    ASSERT_GT(buyBatch(QStringLiteral("B2"), 4, 7), 0);
    // Asks for the batches or serials of a goods in stock. The store may be a warehouse, a class
    // above several warehouses, or 00000 for the whole tree.
    auto inStock = [&](const QString& goods, const QString& store) {
        return openProc(*c, QStringLiteral("Suc_spbh_xlh"),
                        pairs({{QStringLiteral("@szscID"), goods},
                               {QStringLiteral("@szccID"), store},
                               {QStringLiteral("@cMode"), QStringLiteral("1")},
                               {QStringLiteral("@ID"), 0}}));
    };
    DataPacket batches = inStock(kP, QStringLiteral("00000"));
    ASSERT_EQ(batches.rowCount(), 2);
    EXPECT_EQ(batches.value(0, batches.fieldIndex(u"KC_SP_BH")).toString(), QStringLiteral("B1"));
    EXPECT_EQ(batches.value(1, batches.fieldIndex(u"Qty")).value<Decimal>().normalized().toString(), QStringLiteral("4"));
    EXPECT_EQ(inStock(kP, kW2).rowCount(), 0);
    // A class of stores lists the batches of the stores under it, store by store.
    Line there{kP, 2, 6, -1, kW2};
    there.batch = QStringLiteral("B3");
    ASSERT_GT(post(34, kS1, {there}), 0);
    // Both the class above W1 and W2 and the root must list three rows. B3 comes last because W2
    // follows W1 in the store order.
    for (const QString& store : {QStringLiteral("00001"), QStringLiteral("00000")}) {
        const DataPacket all = inStock(kP, store);
        ASSERT_EQ(all.rowCount(), 3) << qPrintable(store);
        EXPECT_EQ(all.value(2, all.fieldIndex(u"KC_SP_BH")).toString(), QStringLiteral("B3")) << qPrintable(store);
    }
    EXPECT_EQ(inStock(kP, kW2).rowCount(), 1);

    // Serials: the adjustment adds one, refuses a duplicate and lists the difference.
    auto adjust = [&](const char* mode, int lMode, const QString& serial, qint64 id = 0) {
        // One procedure serves several actions chosen by cMode: A adds a serial, R reads the
        // state, and M moves stock into another batch, as the regrouping test does. The outcome
        // comes back in the out values @lMode and @DiffQty, which the helper below picks out.
        return execProc(*c, QStringLiteral("Suc_xlh_tz"),
                        pairs({{QStringLiteral("@ID"), id},
                               {QStringLiteral("@cMode"), QString::fromLatin1(mode)},
                               {QStringLiteral("@lMode"), lMode},
                               {QStringLiteral("@szscID"), kQ},
                               {QStringLiteral("@szccID"), kW1},
                               {QStringLiteral("@szSC_RQ"), QStringLiteral("  ")},
                               {QStringLiteral("@KC_SP_BH"), QStringLiteral("  ")},
                               {QStringLiteral("@dQty"), 1},
                               {QStringLiteral("@xlh_no"), serial},
                               {QStringLiteral("@Qty"), 0},
                               {QStringLiteral("@DiffQty"), 0},
                               {QStringLiteral("@szzcID"), kManager}}));
    };
    auto out = [](const CallResult& r, const char* name) { return packetValue(r.args.at(2), QString::fromLatin1(name)); };
    ASSERT_GT(post(34, kS1, {{kQ, 2, 5}}), 0); // two units without serials
    EXPECT_EQ(out(adjust("A", 2, QStringLiteral("SN7")), "@lMode").toInt(), 2);
    EXPECT_EQ(out(adjust("A", 2, QStringLiteral("SN7")), "@lMode").toInt(), -1);
    // The stock has two units and so far one serial, SN7, so the difference reads -1. Adding SN8
    // closes it, and the list then shows two rows.
    const CallResult load = adjust("R", 0, QStringLiteral("  "));
    EXPECT_EQ(out(load, "@lMode").toInt(), 2);
    EXPECT_DOUBLE_EQ(out(load, "@DiffQty").toDouble(), -1.0);
    EXPECT_EQ(out(adjust("A", 2, QStringLiteral("SN8")), "@lMode").toInt(), 2);
    EXPECT_EQ(inStock(kQ, kW1).rowCount(), 2);

    // Shipments: open amounts and the lines another settlement took.
    ASSERT_GT(buy(kX, 10, 6), 0);
    // Two rows of the same goods go into one shipment. This lets the lines below show that
    // settling the first row leaves the second untouched.
    const int shipment = post(23, kC1, {{kX, 4, 10}, {kX, 2, 10}});
    ASSERT_GT(shipment, 0);
    const DataPacket kept = inStock(kX, QStringLiteral("00000"));
    ASSERT_EQ(kept.rowCount(), 1) << "the goods shipped lie in no store of the book stock";
    EXPECT_EQ(kept.value(0, kept.fieldIndex(u"Qty")).value<Decimal>().normalized().toString(), QStringLiteral("4"));
    // The smallest row id is taken as the first line, the one with 4 units.
    const qint64 first = db->scalar(QStringLiteral("SELECT MIN(dj_jlid) FROM dly WHERE dcode = :p1"), {shipment}).toLongLong();
    Line settled{kX, 3, 10};
    settled.sourceRow = first;
    const int settlement = post(24, kC1, {settled});
    ASSERT_GT(settlement, 0);
    // The shipment was 6 × 10.00 = 60.00 and the settlement took 3 × 10.00, so 30.00 of it is
    // still open.
    const DataPacket open = openProc(*c, QStringLiteral("sy_GetSendBalance"),
                                     pairs({{QStringLiteral("@szdcid"), kC1}, {QStringLiteral("@zdy1"), 4}, {QStringLiteral("@zdy2"), 0}}));
    ASSERT_EQ(open.rowCount(), 1);
    EXPECT_EQ(open.value(0, open.fieldIndex(u"HS_Total")).value<Decimal>().normalized().toString(), QStringLiteral("60"));
    EXPECT_EQ(open.value(0, open.fieldIndex(u"BalanceTotal")).value<Decimal>().normalized().toString(), QStringLiteral("30"));
    auto lines = [&](qint64 shown) {
        return openProc(*c, QStringLiteral("Suc_HQ_djSendDetail"),
                        pairs({{QStringLiteral("@dcode"), shipment},
                               {QStringLiteral("@cMode"), QStringLiteral("ALL")},
                               {QStringLiteral("@zdy1"), shown}}));
    };
    // "used qty amount" of each line.
    auto offered = [&](qint64 shown) {
        // The argument is the settlement from whose side the lines are shown, or 0 for a new one.
        // A settlement being shown must not have its own quantity counted against it, or its lines
        // would look used up by itself.
        const DataPacket p = lines(shown);
        QStringList out;
        for (int row = 0; row < p.rowCount(); ++row)
            out.append(p.value(row, p.fieldIndex(u"used")).toString() + u' '
                       + p.value(row, p.fieldIndex(u"qty")).value<Decimal>().normalized().toString() + u' '
                       + p.value(row, p.fieldIndex(u"total")).value<Decimal>().normalized().toString());
        return out;
    };
    EXPECT_EQ(offered(0), (QStringList{QStringLiteral("F 1 10"), QStringLiteral("F 2 20")}))
        << "3 of the first line's 4 are settled: the rest is offered";
    EXPECT_EQ(offered(settlement), (QStringList{QStringLiteral("F 4 40"), QStringLiteral("F 2 20")}))
        << "its own lines are not used elsewhere";
    Line rest{kX, 1, 10};
    rest.sourceRow = first;
    ASSERT_GT(post(24, kC1, {rest}), 0);
    // The first line is settled by 3 + 1 = 4 units. A used line is marked T and shows its full 4
    // units and 40.00, not a remainder of 0.
    EXPECT_EQ(offered(0), (QStringList{QStringLiteral("T 4 40"), QStringLiteral("F 2 20")})) << "settled whole";
}

TEST_P(PostingLayers, RegroupingStockIntoABatchKeepsItsCost)
{
    ASSERT_GT(buyBatch(QStringLiteral("B1"), 10, 5), 0);
    // The regrouping works on one stock row, so its ID is looked up. The goods has a single layer
    // here, which makes the query without a batch unambiguous.
    const qint64 id = db->scalar(QStringLiteral("SELECT ID FROM sckgoods WHERE scid = :p1"), {kP}).toLongLong();
    const CallResult r = execProc(*c, QStringLiteral("Suc_xlh_tz"),
                                  pairs({{QStringLiteral("@ID"), id},
                                         {QStringLiteral("@cMode"), QStringLiteral("M")},
                                         {QStringLiteral("@lMode"), 1},
                                         {QStringLiteral("@szscID"), kP},
                                         {QStringLiteral("@szccID"), kW1},
                                         {QStringLiteral("@szSC_RQ"), QStringLiteral("2027-01-31")},
                                         {QStringLiteral("@KC_SP_BH"), QStringLiteral("B9")},
                                         {QStringLiteral("@dQty"), 4},
                                         {QStringLiteral("@xlh_no"), QString()},
                                         {QStringLiteral("@Qty"), 0},
                                         {QStringLiteral("@DiffQty"), 0},
                                         {QStringLiteral("@szzcID"), kManager}}));
    EXPECT_EQ(r.result.toInt(), 0);
    // Four of the ten units move to B9 and keep their unit cost: 30.00 stays in B1 and 20.00 goes
    // to B9. The pool must not change, since nothing came in or went out.
    EXPECT_EQ(layer(kP, QStringLiteral("B1")), (Stock{6 * kQty, 300000}));
    EXPECT_EQ(layer(kP, QStringLiteral("B9")), (Stock{4 * kQty, 200000}));
    EXPECT_EQ(pool(kP), (Stock{10 * kQty, 500000}));
    // The new layer carries a date besides its batch, and the batch line of the sale gives both.
    // Four units at 5.00 cost 20.00, which shows that the regrouped stock can be issued at its old
    // cost.
    const int sale = postWith(11, kC1, {{kP, 4, 10}}, {{kP, 4, QStringLiteral("B9"), QStringLiteral("2027-01-31")}});
    ASSERT_GT(sale, 0);
    EXPECT_EQ(rowCost(sale, kP).first, -200000);
}

// ModifyBill under cost layers: the old rows come off their layers (a
// receipt already issued answers -8079) and the new ones post at the
// bill's own posting order; nothing later is re-costed.
TEST_P(PostingLayers, AChangeTakesTheOldRowsBackAndPostsTheNewOnes)
{
    ASSERT_GT(buyBatch(QStringLiteral("B1"), 10, 5), 0);
    const int b2 = buyBatch(QStringLiteral("B2"), 10, 7);
    const int sale = postWith(11, kC1, {{kP, 15, 10}}, {{kP, 10, QStringLiteral("B2")}, {kP, 5, QStringLiteral("B1")}});
    ASSERT_GT(sale, 0);
    // The posting order is remembered so that it can be compared after the change: the changed
    // bill must keep its place among the bills.
    const qint64 seq = db->scalar(QStringLiteral("SELECT PostSeq FROM sd_lead WHERE dcode = :p1"), {sale}).toLongLong();
    auto change = [&](int dcode, int billstyle, const QString& partner, const Line& row, const QList<SecondLine>& second) {
        const QVariantList seconds = [&] {
            QVariantList out;
            for (const SecondLine& l : second)
                out.append(secondRowPacket(billstyle, partner, l));
            return out;
        }();
        // Unlike a new bill, the fourth part names the bill being changed, with its kind, the
        // operator and a date. The new row and its second rows are sent in full.
        const QVariant owner = QVariantList{test::headPacket(billstyle, QStringLiteral("2026-03-10"), partner, kW1),
                                            QVariantList{rowPacket(billstyle, QStringLiteral("2026-03-10"), partner, row)},
                                            seconds.isEmpty() ? QVariant() : QVariant(seconds),
                                            QVariantList{dcode, billstyle, kManager, QStringLiteral("2026-03-10")}, QStringLiteral("e")};
        return c->call(u"ModifyBill", {pmUpdate, false, owner, QVariant()}).result.toInt();
    };
    Line bigger{kP, 12, 7};
    bigger.batch = QStringLiteral("B2");
    EXPECT_EQ(change(b2, 34, kS1, bigger, {}), -8079) << "B2 was issued";
    // B2 is empty at this point, yet the new lines ask for ten of it again. This works because the
    // old rows give their units back first. The new cost is 10 × 7.00 + 2 × 5.00 = 80.00, and B1
    // ends with 8 units at 40.00.
    EXPECT_EQ(change(sale, 11, kC1, {kP, 12, 10}, {{kP, 10, QStringLiteral("B2")}, {kP, 2, QStringLiteral("B1")}}), sale);
    EXPECT_EQ(rowCost(sale, kP).first, -800000);
    EXPECT_EQ(layer(kP, QStringLiteral("B1")), (Stock{8 * kQty, 400000}));
    EXPECT_EQ(layer(kP, QStringLiteral("B2")), (Stock{0, 0}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT PostSeq FROM sd_lead WHERE dcode = :p1"), {sale}).toLongLong(), seq);
    // The receivable is that of the new row, 12 × 10.00 = 120.00. The 150.00 of the old row must
    // be gone rather than added to.
    EXPECT_EQ(side(kC1, "SKTOTAL"), 1200000);
}

// A change that marks some rows keeps the batch lines and serials of the
// rows it leaves unmarked: the packet carries only the second rows of the
// rows it changes.
TEST_P(PostingLayers, AChangeKeepsTheSecondRowsOfItsUnmarkedRows)
{
    db->exec(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 64"));
    auto serial = [](const char* sn) { return SecondLine{kQ, 1, QString(), QString(), QString::fromLatin1(sn)}; };
    ASSERT_GT(postWith(34, kS1, {{kQ, 2, 5}}, {serial("SN1"), serial("SN2")}), 0);
    ASSERT_GT(buyBatch(QStringLiteral("B1"), 10, 5), 0);
    // One sale holds a serial row and a batch row, and its second rows are mixed in one list. The
    // changes below send one row at a time and must leave the other with its second rows.
    const int sale = postWith(11, kC1, {{kQ, 1, 10}, {kP, 5, 10}}, {serial("SN1"), {kP, 5, QStringLiteral("B1")}});
    ASSERT_GT(sale, 0);
    // The row is looked up anew at each call, so the second change uses the ids as the first one
    // left them.
    auto rowId = [&](const QString& goods) {
        return db->scalar(QStringLiteral("SELECT dj_jlid FROM dly WHERE dcode = :p1 AND scid = :p2"), {sale, goods}).toLongLong();
    };
    // Adds two fields to an ordinary row: the id of the row it replaces and the mark M for a
    // changed row. Just this row and its second rows are sent, so whatever the sale keeps of its
    // other row must come from the server.
    auto changeOne = [&](const Line& l, const QList<SecondLine>& second) {
        QVariantList row = rowPacket(11, QStringLiteral("2026-03-10"), kC1, l).toList();
        row.append(QVariant(QVariantList{QStringLiteral("@originaldj_jlid@"), rowId(l.goods), 3, 1}));
        row.append(QVariant(QVariantList{QStringLiteral("@symbol@"), QStringLiteral("M"), 1, 1}));
        QVariantList seconds;
        for (const SecondLine& s : second)
            seconds.append(secondRowPacket(11, kC1, s));
        const QVariant owner = QVariantList{test::headPacket(11, QStringLiteral("2026-03-10"), kC1, kW1), QVariantList{row},
                                            QVariant(seconds), QVariantList{sale, 11, kManager, QStringLiteral("2026-03-10")},
                                            QStringLiteral("e")};
        return c->call(u"ModifyBill", {pmUpdate, false, owner, QVariant()}).result.toInt();
    };
    // Turns the stored second rows into texts of goods, serial or batch, and quantity at scale 8.
    // They are sorted by goods, so P's batch line comes before Q's serial whatever order they were
    // written in.
    auto linesOfSale = [&] {
        QStringList out;
        const QString at = QStringLiteral(" FROM D_djxlh WHERE dcode = :p1 ORDER BY scid, xlh_no, QTY LIMIT 1 OFFSET %1");
        const qint64 n = db->scalar(QStringLiteral("SELECT COUNT(*) FROM D_djxlh WHERE dcode = :p1"), {sale}).toLongLong();
        for (qint64 i = 0; i < n; ++i)
            out.append(db->scalar(QStringLiteral("SELECT scid || ':' || xlh_no || KC_SP_BH || ':' || CAST(QTY AS VARCHAR(30))") + at.arg(i),
                                  {sale})
                           .toString());
        return out;
    };
    auto inStock = [&](const char* sn) {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM xb_xlhno WHERE scid = :p1 AND xlh_no = :p2"), {kQ, QString::fromLatin1(sn)})
            .toLongLong();
    };

    // The batch row changes; the serial row stays as it was, with its serial issued.
    Line fewer{kP, 4, 10};
    fewer.batch = QStringLiteral("B1");
    ASSERT_EQ(changeOne(fewer, {{kP, 4, QStringLiteral("B1")}}), sale);
    // SN1 would be back in stock if the change had returned the serials of the whole bill and
    // reissued those in the packet alone. The batch row goes from 5 to 4 units, so B1 rises to 6.
    EXPECT_EQ(inStock("SN1"), 0) << "the unmarked row's serial stays issued";
    EXPECT_EQ(inStock("SN2"), 1);
    EXPECT_EQ(layer(kP, QStringLiteral("B1")), (Stock{6 * kQty, 300000}));
    EXPECT_EQ(rowCost(sale, kQ).first, -50000);
    EXPECT_EQ(linesOfSale(), (QStringList{kP + QStringLiteral(":B1:400000000"), kQ + QStringLiteral(":SN1:100000000")}));

    // The serial row changes; the batch row keeps its batch line.
    ASSERT_EQ(changeOne({kQ, 1, 10}, {serial("SN2")}), sale);
    // Now the roles are reversed: the serials change places while B1 keeps its 6 units and P's row
    // its cost of 4 × 5.00 = 20.00.
    EXPECT_EQ(inStock("SN1"), 1);
    EXPECT_EQ(inStock("SN2"), 0);
    EXPECT_EQ(layer(kP, QStringLiteral("B1")), (Stock{6 * kQty, 300000}));
    EXPECT_EQ(rowCost(sale, kP).first, -200000);
    EXPECT_EQ(linesOfSale(), (QStringList{kP + QStringLiteral(":B1:400000000"), kQ + QStringLiteral(":SN2:100000000")}));
}

// Under the moving average a bill's serials follow its changes and its
// delete as under cost layers: the old rows' serials go back, the new rows'
// move, and a receipt whose serial was issued stays.
class PostingSerialsAverage : public PostingLayers {
protected:
    void SetUp() override
    {
        // Runs the layered setup first because it marks P as batch goods and Q as serial goods;
        // the cost mode is then set back to 0. In the other order mode 3 would win.
        PostingLayers::SetUp();
        // Has to be asked again here: the return in the parent's SetUp ended that function and not
        // this one.
        if (!c)
            return;
        setValue(QStringLiteral("usesamecostmode"), QStringLiteral("0"));
        db->exec(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 64"));
    }
    static SecondLine serial(const char* sn) { return SecondLine{kQ, 1, QString(), QString(), QString::fromLatin1(sn)}; }
    qint64 inStock(const char* sn)
    {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM xb_xlhno WHERE scid = :p1 AND xlh_no = :p2"), {kQ, QString::fromLatin1(sn)})
            .toLongLong();
    }
};

TEST_P(PostingSerialsAverage, ABatchGoodsRowWithoutABatchIsRefusedAsUnderLayers)
{
    // This covers the rule that the batch is required by the goods and not by the cost mode, with
    // the same bills and the same final pool as under layers.
    expectBatchRequired();
}

TEST_P(PostingSerialsAverage, SerialsFollowAChangeAndADelete)
{
    const int purchase = postWith(34, kS1, {{kQ, 2, 5}}, {serial("SN1"), serial("SN2")});
    ASSERT_GT(purchase, 0);
    const int sale = postWith(11, kC1, {{kQ, 1, 10}}, {serial("SN1")});
    ASSERT_GT(sale, 0);
    ASSERT_EQ(inStock("SN1"), 0);

    // The sale's row changed to the other serial.
    QVariantList row = rowPacket(11, QStringLiteral("2026-03-10"), kC1, {kQ, 1, 10}).toList();
    row.append(QVariant(QVariantList{QStringLiteral("@originaldj_jlid@"),
                                     db->scalar(QStringLiteral("SELECT dj_jlid FROM dly WHERE dcode = :p1"), {sale}).toLongLong(), 3, 1}));
    // The mark M together with the original row id makes this a change of the existing row.
    // Quantity and price stay the same, so the serial is the one thing that differs.
    row.append(QVariant(QVariantList{QStringLiteral("@symbol@"), QStringLiteral("M"), 1, 1}));
    const QVariant owner = QVariantList{test::headPacket(11, QStringLiteral("2026-03-10"), kC1, kW1), QVariantList{row},
                                        QVariant(QVariantList{secondRowPacket(11, kC1, serial("SN2"))}),
                                        QVariantList{sale, 11, kManager, QStringLiteral("2026-03-10")}, QStringLiteral("e")};
    ASSERT_EQ(c->call(u"ModifyBill", {pmUpdate, false, owner, QVariant()}).result.toInt(), sale);
    EXPECT_EQ(inStock("SN1"), 1) << "the old row's serial is back";
    EXPECT_EQ(inStock("SN2"), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT xlh_no FROM D_djxlh WHERE dcode = :p1"), {sale}).toString(), "SN2");

    // The purchase is blocked by SN2 now, although it was SN1 that the sale first issued. Once the
    // sale is deleted both serials are in stock and the purchase can go.
    EXPECT_EQ(deleteBill(purchase, 34).result.toInt(), -8081) << "its serial SN2 is issued";
    EXPECT_EQ(inStock("SN1"), 1) << "the refusal changes nothing";
    EXPECT_EQ(deleteBill(sale, 11).result.toInt(), sale);
    EXPECT_EQ(inStock("SN2"), 1);
    EXPECT_EQ(deleteBill(purchase, 34).result.toInt(), purchase);
    EXPECT_EQ(serials(kQ), 0) << "a deleted receipt takes its serials out of stock";
}

// A red reversal moves the serials back as a delete does: the issue's
// reversal brings its serial into stock again, and a receipt's takes its
// serials out (refused while one of them is issued).
TEST_P(PostingSerialsAverage, SerialsFollowARedReversal)
{
    const int purchase = postWith(34, kS1, {{kQ, 2, 5}}, {serial("SN1"), serial("SN2")});
    ASSERT_GT(purchase, 0);
    // SN3 keeps the quantity at 2 after the sale, enough to cover the first purchase. The refusal
    // must therefore come from the issued serial and not from a shortage.
    ASSERT_GT(postWith(34, kS1, {{kQ, 1, 5}}, {serial("SN3")}), 0);
    const int sale = postWith(11, kC1, {{kQ, 1, 10}}, {serial("SN1")});
    ASSERT_GT(sale, 0);
    EXPECT_EQ(reverse(purchase), -8094) << "the stock holds two, but its serial SN1 is issued";
    EXPECT_EQ(inStock("SN2"), 1) << "the refusal changes nothing";
    EXPECT_EQ(pool(kQ), (Stock{2 * kQty, 100000}));
    ASSERT_GT(reverse(sale), 0);
    EXPECT_EQ(inStock("SN1"), 1) << "the sale's reversal brings its serial back";
    ASSERT_GT(reverse(purchase), 0);
    EXPECT_EQ(inStock("SN1") + inStock("SN2"), 0) << "the receipt's reversal takes its serials out of stock";
    // What is left is SN3 with its one unit at 5.00; the reversal must take the serials of its own
    // receipt and no other.
    EXPECT_EQ(serials(kQ), 1);
    EXPECT_EQ(pool(kQ), (Stock{1 * kQty, 50000}));
}

// Tests written for the parent suite do not run for a derived one, and a suite with TEST_P tests
// needs an instantiation of its own. This one runs its tests on both engines and puts the engine's
// label into the test name.
INSTANTIATE_TEST_SUITE_P(Engines, PostingSerialsAverage, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

TEST_P(PostingLayers, StockBalanceTableListsOneLevelWithItsValues)
{
    ASSERT_GT(buyBatch(QStringLiteral("B1"), 10, 5), 0);
    ASSERT_GT(buyBatch(QStringLiteral("B2"), 4, 7), 0);
    ASSERT_GT(buy(kX, 10, 6, kW2), 0);
    // The shipment leaves from W2, so X drops to 6 units worth 36.00. The 4 shipped units lie in
    // the shipped store, and the table must not count them.
    ASSERT_GT(post(23, kC1, {{kX, 4, 10, -1, kW2}}), 0); // shipped goods are no warehouse stock
    // Prices are stored at scale 8, so this is 9.00. It is written directly because no bill in the
    // test sets a wholesale price.
    db->exec(QStringLiteral("UPDATE gtion SET ysPrice1 = 900000000 WHERE dataid = :p1"), {kP});
    auto balance = [&](const QString& store) {
        return openProc(*c, QStringLiteral("Suc_BB_KC_splb"),
                        pairs({{QStringLiteral("@szscid"), QStringLiteral("0000100001")},
                               {QStringLiteral("@szccid"), store},
                               {QStringLiteral("@szPeriod"), QString()},
                               {QStringLiteral("@Oper_ID"), kManager},
                               {QStringLiteral("@PriceMode"), 1}}));
    };
    auto cell = [](const DataPacket& p, int row, const char* field) {
        return p.value(row, p.fieldIndex(QString::fromLatin1(field))).value<Decimal>().normalized().toString();
    };
    const DataPacket all = balance(QStringLiteral("00000"));
    ASSERT_EQ(all.rowCount(), 5);
    EXPECT_EQ(all.value(0, all.fieldIndex(u"dataid")).toString(), kP);
    // P is listed once for its two batches: 10 + 4 units worth 50.00 + 28.00 = 78.00. The cost
    // price is 78 / 14, cut to eight decimals as 5.57142857.
    EXPECT_EQ(cell(all, 0, "Qty"), QStringLiteral("14"));
    EXPECT_EQ(cell(all, 0, "TOTAL"), QStringLiteral("78"));
    EXPECT_EQ(cell(all, 0, "CBPrice"), QStringLiteral("5.57142857"));
    EXPECT_EQ(cell(all, 0, "TOTAL2"), QStringLiteral("126")) << "14 at the first wholesale price 9.00";
    EXPECT_EQ(all.value(0, all.fieldIndex(u"hz_pz")).toString(), QStringLiteral("1"));
    EXPECT_EQ(cell(all, 2, "Qty"), QStringLiteral("6"));
    EXPECT_EQ(cell(all, 2, "TOTAL"), QStringLiteral("36"));
    const DataPacket w1 = balance(kW1);
    EXPECT_EQ(cell(w1, 0, "Qty"), QStringLiteral("14"));
    // X lies in W2 alone. Asked for W1 the table still lists it, with 0, so the row positions stay
    // the same for both stores.
    EXPECT_EQ(cell(w1, 2, "Qty"), QStringLiteral("0"));
}

TEST_P(PostingLayers, APriceAdjustmentOfConsignedGoodsMovesTheirPositionAndSide)
{
    ASSERT_GT(buy(kX, 10, 6), 0);
    // Consigned goods lie in the store 9999900002 at their cost, 4 × 6.00 = 24.00, while the
    // customer's side holds the selling value of 40.00.
    ASSERT_GT(post(25, kC1, {{kX, 4, 10}}), 0);
    EXPECT_EQ(layers(kX, QStringLiteral("9999900002")), (QList<Stock>{{4 * kQty, 240000}}));
    EXPECT_EQ(side(kC1, "WTTOTAL"), 400000);
    // The row has no quantity, just an amount of 2.00. It is added to both figures, giving 26.00
    // in the layer and 42.00 on the side; the pool stays at 36.00.
    const int adjustment = post(50, kC1, {{kX, 0, 0, 2}});
    ASSERT_GT(adjustment, 0);
    EXPECT_EQ(layers(kX, QStringLiteral("9999900002")), (QList<Stock>{{4 * kQty, 260000}}));
    EXPECT_EQ(side(kC1, "WTTOTAL"), 420000);
    EXPECT_EQ(pool(kX), (Stock{6 * kQty, 360000})) << "the position is outside the pool";
    // Kind 52 is the same adjustment for shipped goods. The customer has goods on consignment but
    // none shipped, so there is no position to adjust.
    EXPECT_EQ(post(52, kC1, {{kX, 0, 0, 2}}), -6101) << "nothing shipped to the customer";
    ASSERT_GT(reverse(adjustment), 0);
    EXPECT_EQ(side(kC1, "WTTOTAL"), 400000);
    EXPECT_EQ(layers(kX, QStringLiteral("9999900002")), (QList<Stock>{{4 * kQty, 240000}}));
}

// Consignment in: the goods come into the warehouse (and the pool) and into
// the supplier's position; its settlement takes the position and raises
// the payable, its return takes both.
TEST_P(PostingLayers, ConsignedInGoodsAreSettledAndReturnedThroughTheSuppliersPosition)
{
    const QString position = QStringLiteral("9999900003");
    // One bill makes two layers of 5 × 4.00 = 20.00, one in the warehouse and one in the
    // supplier's position. The pool counts the goods once, since the position lies outside it.
    ASSERT_GT(post(27, kS1, {{kX, 5, 4}}), 0);
    EXPECT_EQ(layers(kX), (QList<Stock>{{5 * kQty, 200000}}));
    EXPECT_EQ(layers(kX, position), (QList<Stock>{{5 * kQty, 200000}}));
    EXPECT_EQ(pool(kX), (Stock{5 * kQty, 200000}));
    EXPECT_EQ(side(kS1, "TTTOTAL"), 200000);
    // The sale takes two units out of the warehouse at 4.00. The position still has five
    // afterwards, because it is the settlement that reduces it.
    const int sale = sell(kX, 2);
    ASSERT_GT(sale, 0);
    EXPECT_EQ(rowCost(sale, kX).first, -80000);
    const qint64 payable = side(kS1, "FKTOTAL");
    // Settling two units takes 8.00 from the position and adds the same to the payable. The
    // payable is read just before, so the difference is this bill's alone.
    ASSERT_GT(post(28, kS1, {{kX, 2, 4}}), 0);
    EXPECT_EQ(layers(kX, position), (QList<Stock>{{3 * kQty, 120000}}));
    EXPECT_EQ(side(kS1, "TTTOTAL"), 120000);
    EXPECT_EQ(side(kS1, "FKTOTAL") - payable, 80000);
    // The position holds 5 - 2 = 3 units, so returning 4 is refused. Returning 3 empties both the
    // position and the warehouse, where the sale had already taken two.
    EXPECT_EQ(post(31, kS1, {{kX, 4, 4}}), -6012) << "three are left";
    ASSERT_GT(post(31, kS1, {{kX, 3, 4}}), 0);
    EXPECT_EQ(layers(kX, position), (QList<Stock>{{0, 0}}));
    EXPECT_EQ(layers(kX), (QList<Stock>{{0, 0}}));
    EXPECT_EQ(side(kS1, "TTTOTAL"), 0);
}

TEST_P(PostingLayers, AShipmentReturnBringsTheGoodsBackAtTheirCost)
{
    ASSERT_GT(buy(kX, 10, 6), 0);
    ASSERT_GT(post(23, kC1, {{kX, 4, 10}}), 0);
    // One of the four shipped units comes back. It leaves the shipped layer at 6.00, raises the
    // pool from 36.00 to 42.00 and lowers the customer's side by its selling price of 10.00.
    ASSERT_GT(post(29, kC1, {{kX, 1, 10}}), 0);
    EXPECT_EQ(layers(kX, QStringLiteral("9999900001")), (QList<Stock>{{3 * kQty, 180000}}));
    EXPECT_EQ(pool(kX), (Stock{7 * kQty, 420000}));
    EXPECT_EQ(side(kC1, "FC_SPJ"), 300000);
}

INSTANTIATE_TEST_SUITE_P(Engines, PostingLayers, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

// Production bills under the moving average: an issue at the pool's cost,
// its return at the issue's unit cost, a receipt at the given cost.
class PostingProduction : public PostingFixture {};

TEST_P(PostingProduction, IssuesReturnsAndReceiptsOfProduction)
{
    // This suite builds on the base fixture directly, so the cost mode stays 0 and P is not marked
    // as batch goods. That is why its rows name no batch here.
    ASSERT_GT(buy(kP, 10, 5), 0);
    const int issue = post(166, QString(), {{kP, 3, 0}});
    ASSERT_GT(issue, 0);
    EXPECT_EQ(rowCost(issue, kP).first, -150000);
    // The return has to name the issue's row, because its cost is taken from there. The purchase
    // posted in between moves the pool's average away from 5.00, so a return at the current
    // average would show.
    const qint64 issued = db->scalar(QStringLiteral("SELECT dj_jlid FROM dly WHERE dcode = :p1"), {issue}).toLongLong();
    ASSERT_GT(buy(kP, 10, 8), 0); // the average moves to 6.8235...
    Line back{kP, 1, 0};
    back.sourceRow = issued;
    const int ret = post(167, QString(), {back});
    ASSERT_GT(ret, 0);
    EXPECT_EQ(rowCost(ret, kP).first, 50000) << "at the issue's unit cost";
    // The receipt gives its unit cost itself, as cbPrice and not as a price. Two units at 10.00
    // make Q's pool 20.00.
    Line made{kQ, 2, 0};
    made.cbPrice = 10;
    const int receipt = post(162, QString(), {made});
    ASSERT_GT(receipt, 0);
    EXPECT_EQ(pool(kQ), (Stock{2 * kQty, 200000}));
    // In units this is 10 - 3 + 10 + 1 = 18. The return adds one unit at 5.00, so P's pool ends at
    // 120.00.
    EXPECT_EQ(pool(kP), (Stock{18 * kQty, 1200000})); // 50.00 - 15.00 + 80.00 + 5.00
}

INSTANTIATE_TEST_SUITE_P(Engines, PostingProduction, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

} // namespace
