// The opening stock as the opening windows enter it: by goods and store,
// by batch and serial number, the weighted-average twin and the partners'
// consignment positions; opening the books turns them into book stock.
#include "PostingFixture.h"

#include "db/engine/SqlQuery.h"

namespace {

// Calls the server's opening procedures by name over the fixture's connection and compares the
// returned codes, the listings and the rows left in the tables. The helpers send the inputs a
// dialog would send, read packets back as text and run SQL directly for what no listing shows.
// Most tests follow one path: enter openings while "iniover" is "0", provoke the refusals, call
// openBooks, then check the resulting stock and that further changes answer -2162. The order
// matters, because the opening closes the entry procedures for the rest of a test. The whole suite
// runs once for each database engine.
class OpeningStock : public PostingFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since the lines below use the connection and the
        // database it provides. When it leaves c null there is nothing to prepare, and returning
        // early keeps db from being used.
        PostingFixture::SetUp();
        if (!c)
            return;
        // The entry procedures accept changes only while this value says the books are not yet
        // open. With "1" here, the first storeOpening of a test would already answer -2162.
        setValue(QStringLiteral("iniover"), QStringLiteral("0"));
        db->exec(QStringLiteral("UPDATE gtion SET hz_pz = 1 WHERE dataid = :p1"), {kX}); // batches
        db->exec(QStringLiteral("UPDATE gtion SET hz_pz = 2 WHERE dataid = :p1"), {kY}); // serial numbers
    }
    // Reads one value as an integer. A null, such as SUM over no rows gives, becomes 0 through
    // QVariant, so an expected 0 does not tell an empty table from a zero sum.
    qint64 scalar(const QString& sql, const QVariantList& args = {}) { return db->scalar(sql, args).toLongLong(); }
    // A system value written through one of the system-value procedures: '' or the refusal.
    static constexpr const char* kSysValueProcedures[] = {"SetSysValue;1", "X_SET_sysvalue1;1", "X_SET_sysvalue1CW;1"};
    QString writeSysValue(const char* procedure, const char* name, const char* v)
    {
        // The name is passed on in the case the caller gives it, which lets the tests try
        // "INIOVER" as well as "iniover". An accepted write comes back as an empty string and a
        // refused one as its message.
        return refusal(*c, u"ExecuteProc",
                       {QString::fromLatin1(procedure),
                        pairs(
                            {{QStringLiteral("@szName"), QString::fromLatin1(name)}, {QStringLiteral("@szValue"), QString::fromLatin1(v)}}),
                        QVariant()});
    }
    // Sends the inputs as a list of name and value pairs in the given order. A list also keeps a
    // name that occurs twice, which consignment needs for "@szdcid". The return is the procedure's
    // code, 0 for success. A result that is no number would also read as 0 through toInt, so tests
    // check the stored data as well as the code.
    int run(const char* name, const QList<std::pair<QString, QVariant>>& inputs)
    {
        QVariantList list;
        for (const auto& [n, v] : inputs)
            list.append(QVariant(QVariantList{n, v}));
        return execProc(*c, QString::fromLatin1(name), QVariant(list)).result.toInt();
    }
    // The opening dialog's save: slots 20, 21, 2, 8, 33, 34, 30, 41.
    int storeOpening(const QString& goods, const QString& store, double qty, double total)
    {
        // The price is sent as 0 and the value travels in the total alone. The cost price follows
        // from the two: 10 units for 50 are later listed at 5. A second save for the same goods
        // and store replaces the first instead of adding to it.
        return run("Suc_XG_qsckgoods",
                   {{QStringLiteral("@cMode"), QStringLiteral("A")},
                    {QStringLiteral("@lMode"), 0},
                    {QStringLiteral("@szscid"), goods},
                    {QStringLiteral("@szccid"), store},
                    {QStringLiteral("@dQty"), qty},
                    {QStringLiteral("@dPrice"), 0.0},
                    {QStringLiteral("@dTotal"), total},
                    {QStringLiteral("@zdy1"), QStringLiteral("0")}});
    }
    // The batch line dialog (slots 20, 21, 33, 96, 97, 42, 2, 8).
    int batchLine(const char* mode, const QString& batch, double qty, qint64 id = 0, const QString& goods = kX)
    {
        // "@lMode" 0 selects batch lines, while serial() sends 1 to the same procedure. Mode "A"
        // adds a line, "M" changes one and "D" deletes one. The last two find their line by the id
        // in "@zdy2", sent as text with two decimals, so id 7 goes out as "7.00". The store is
        // fixed to kW1, which is also the one lines() reads.
        return run("Suc_XG_xlhno",
                   {{QStringLiteral("@cMode"), QString::fromLatin1(mode)},
                    {QStringLiteral("@lMode"), 0},
                    {QStringLiteral("@dQty"), qty},
                    {QStringLiteral("@szSP_PH"), batch},
                    {QStringLiteral("@szSC_RQ"), QStringLiteral("2026-01-02")},
                    {QStringLiteral("@zdy2"), QString::number(id) + QStringLiteral(".00")},
                    {QStringLiteral("@szscid"), goods},
                    {QStringLiteral("@szccid"), kW1}});
    }
    // The serial range entry, one call per number.
    int serial(const char* mode, const QString& number, qint64 id = 0)
    {
        // Here the number travels in "@zdy1" and the batch fields stay empty, with a quantity of 1
        // because a line stands for one unit. Goods and store are fixed to kY and kW1. Modes "A",
        // "M" and "D" work as for batches, and "C" needs neither a number nor an id.
        return run("Suc_XG_xlhno",
                   {{QStringLiteral("@cMode"), QString::fromLatin1(mode)},
                    {QStringLiteral("@lMode"), 1},
                    {QStringLiteral("@szscID"), kY},
                    {QStringLiteral("@szccID"), kW1},
                    {QStringLiteral("@szSP_PH"), QString()},
                    {QStringLiteral("@szSC_RQ"), QString()},
                    {QStringLiteral("@dQty"), 1},
                    {QStringLiteral("@zdy1"), number},
                    {QStringLiteral("@zdy2"), QString::number(id)}});
    }
    DataPacket lines(const QString& goods)
    {
        // Lists the opening lines of the goods in kW1, whether batchLine or serial entered them.
        // The "AutoID" of a row is the id those two helpers need for "M" and "D", so a test reads
        // the lines first and changes them afterwards.
        return openProc(*c, QStringLiteral("Suc_HQ_Qcxlhno"),
                        pairs({{QStringLiteral("@szscid"), goods},
                               {QStringLiteral("@szccid"), kW1},
                               {QStringLiteral("@dQty"), 0},
                               {QStringLiteral("@cMode"), QStringLiteral("0")}}));
    }
    DataPacket level(const QString& store)
    {
        // Lists the opening per goods within one class. The store "00000" is the root and gives
        // the sum over the stores, while a real store's id gives its own figures.
        return openProc(*c, QStringLiteral("Suc_BB_KC_qcsplb"),
                        pairs({{QStringLiteral("@cMode"), QStringLiteral("A")},
                               {QStringLiteral("@szscID"), QStringLiteral("0000100001")},
                               {QStringLiteral("@szccID"), store},
                               {QStringLiteral("@Oper_Id"), kManager}}));
    }
    // The consignment opening dialog's save (slots 27, 21, 3, 5, 22, 2, 33, 30, 41, 42, 43, 96, 97).
    int consignment(int mode, const QString& partner, double qty, double amount, double cost)
    {
        // The mode picks the kind of position, and each kind ends up under its own store id once
        // the books open: 1 in "9999900002", 4 in "9999900001" and 5 in "9999900003". The amount
        // is sent both as a number and as text in "@zdy3", the cost only as text in "@zdy1".
        // QString::number keeps six significant digits, so a cost of 1234.567 would be sent as
        // 1234.57.
        return run("Suc_XG_qcwstkc",
                   {{QStringLiteral("@szParID"), QStringLiteral("00000")},
                    {QStringLiteral("@lMode"), mode},
                    {QStringLiteral("@szdcid"), partner},
                    {QStringLiteral("@szdcid"), partner},
                    {QStringLiteral("@Oper_ID"), kManager},
                    {QStringLiteral("@szscid"), kP},
                    {QStringLiteral("@dQty"), qty},
                    {QStringLiteral("@dTotal"), amount},
                    {QStringLiteral("@zdy1"), QString::number(cost)},
                    {QStringLiteral("@zdy2"), QStringLiteral("0")},
                    {QStringLiteral("@zdy3"), QString::number(amount)},
                    {QStringLiteral("@szSP_PH"), QString()},
                    {QStringLiteral("@szSC_RQ"), QString()}});
    }
    // Returns 0 when the books were opened. The pre-check test shows the other outcome, a positive
    // code such as 7, 8 or 10 that names the check which stopped it and leaves "iniover" at "0".
    int openBooks() { return run("xt_kzbegin", {{QStringLiteral("@lMode"), 1}}); }
    static QString text(const DataPacket& p, qsizetype row, const char* field)
    {
        return p.value(row, p.fieldIndex(QString::fromLatin1(field))).toString();
    }
    static QString number(const DataPacket& p, qsizetype row, const char* field)
    {
        // Normalising drops trailing zeros, so that 5 and 5.00 both compare equal to "5" whatever
        // scale the engine returns.
        return p.value(row, p.fieldIndex(QString::fromLatin1(field))).value<Decimal>().normalized().toString();
    }
    static qsizetype rowOf(const DataPacket& p, const QString& id, const char* field = "dataid")
    {
        // Returns the first match, or -1 when the id is not listed. A caller that goes on to read
        // the row should rule out -1 first, as the tests do with ASSERT_GE where a missing row is
        // a real possibility.
        for (qsizetype r = 0; r < p.rowCount(); ++r)
            if (text(p, r, field) == id)
                return r;
        return -1;
    }
    QList<std::tuple<QString, qint64, qint64>> layers(const QString& goods, const QString& store)
    {
        QList<std::tuple<QString, qint64, qint64>> out;
        // Reads the book stock itself, past any listing. Ordering by ID gives the rows in the
        // order they were written, which the expected lists depend on. Quantity and total are
        // stored as scaled integers, hence the factors kQty and kMoney in the expectations. A row
        // without a batch compares equal to QString(), as Qt treats null and empty strings alike.
        db::SqlQuery q(db->c(), QStringLiteral("SELECT KC_SP_BH, qty, total FROM sckgoods WHERE scid = :g AND ccid = :s ORDER BY ID"));
        q.bind(QStringLiteral("g"), goods).bind(QStringLiteral("s"), store).exec();
        while (q.next())
            out.append({q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toLongLong()});
        return out;
    }
};

} // namespace

// Enters 10 units for 50.00 in one store, names batches for 7 of them and checks that the opening
// splits quantity and value accordingly.
TEST_P(OpeningStock, BatchLinesSplitTheStoresOpeningWhenTheBooksOpen)
{
    ASSERT_EQ(storeOpening(kX, kW1, 10, 50), 0);
    ASSERT_EQ(storeOpening(kX, kW2, 1, 6), 0);
    ASSERT_EQ(storeOpening(kX, kW1, 10, 50), 0) << "saved again, the opening is replaced";
    const DataPacket all = level(QStringLiteral("00000"));
    const qsizetype x = rowOf(all, kX);
    ASSERT_GE(x, 0);
    // 10 in kW1 and 1 in kW2 make 11, and 50 and 6 make 56. Had the repeated save added to the
    // first, these would be 21 and 106.
    EXPECT_EQ(number(all, x, "Qty"), "11");
    EXPECT_EQ(number(all, x, "Total"), "56");
    EXPECT_EQ(text(all, x, "hz_pz"), "1");
    // The row index found in the list of all stores is used again for the list of kW1, so this
    // relies on both listing the goods in the same order. The price is 50 / 10 = 5.
    EXPECT_EQ(number(level(kW1), x, "CBPrice"), "5");

    ASSERT_EQ(batchLine("A", QStringLiteral("B1"), 4), 0);
    ASSERT_EQ(batchLine("A", QStringLiteral("B2"), 2), 0);
    DataPacket l = lines(kX);
    ASSERT_EQ(l.rowCount(), 2);
    EXPECT_EQ(text(l, 1, "KC_SP_BH"), "B2");
    // The change below needs the id of the line, not its position. After it the batches hold 4 and
    // 3 of the 10 units.
    const qint64 second = l.value(1, l.fieldIndex(QStringLiteral("AutoID"))).toLongLong();
    ASSERT_EQ(batchLine("M", QStringLiteral("B2"), 3, second), 0);
    EXPECT_EQ(number(lines(kX), 1, "Qty"), "3");
    struct Refusal {
        const char* mode;
        const char* batch;
        double qty;
        qint64 id;
        int code;
    };
    // The rows cover a zero quantity, a missing batch and a line id that does not exist, the last
    // for both changing and deleting. Adding 99 to the newest id gives one that no line of this
    // test has. None of them may alter the lines, because the split checked after the opening
    // still counts 4 and 3.
    for (const Refusal& r : {Refusal{"A", "B3", 0, 0, -2233}, Refusal{"A", "", 1, 0, -2234}, Refusal{"M", "B2", 1, second + 99, -2235},
                             Refusal{"D", "", 0, second + 99, -2235}})
        EXPECT_EQ(batchLine(r.mode, QString::fromLatin1(r.batch), r.qty, r.id), r.code) << r.mode << " " << r.batch;
    EXPECT_EQ(storeOpening(kX, kW1, -1, 0), -2241);
    EXPECT_EQ(storeOpening(kX, QStringLiteral("00000"), 1, 1), -2232) << "a store, not all of them";

    ASSERT_EQ(openBooks(), 0);
    using L = std::tuple<QString, qint64, qint64>;
    // One unit is worth 50 / 10 = 5, so the 4 units of B1 carry 20 and the 3 of B2 carry 15. The 3
    // units not named by a line follow as a last layer with the remaining 15.
    EXPECT_EQ(layers(kX, kW1),
              (QList<L>{{QStringLiteral("B1"), 4 * kQty, 20 * kMoney},
                        {QStringLiteral("B2"), 3 * kQty, 15 * kMoney},
                        {QString(), 3 * kQty, 15 * kMoney}}))
        << "each line its share of 50.00, the rest without a batch";
    // The pool spans the stores: the 10 for 50 of kW1, now in three layers, and the 1 for 6 of
    // kW2. Splitting into batches must not change this sum.
    EXPECT_EQ(pool(kX), (Stock{11 * kQty, 56 * kMoney}));
    EXPECT_EQ(batchLine("A", QStringLiteral("B4"), 1), -2162) << "the books are open";
    EXPECT_EQ(storeOpening(kX, kW1, 1, 1), -2162);
}

// Adds, renames and deletes serial lines of goods whose opening is 2 units, then checks that just
// the surviving numbers reach the book stock.
TEST_P(OpeningStock, SerialsBecomeBookStockSerials)
{
    ASSERT_EQ(storeOpening(kY, kW1, 2, 30), 0);
    ASSERT_EQ(serial("A", QStringLiteral("SN0007")), 0);
    ASSERT_EQ(serial("A", QStringLiteral("SN0008")), 0);
    EXPECT_EQ(serial("A", QStringLiteral("SN0007")), -2237) << "a serial once per goods";
    // A number of blanks only counts as no number at all and has its own code, apart from the one
    // for a duplicate.
    EXPECT_EQ(serial("A", QStringLiteral(" ")), -2236);
    const DataPacket l = lines(kY);
    ASSERT_EQ(l.rowCount(), 2);
    EXPECT_EQ(text(l, 0, "xlh_no"), "SN0007");
    EXPECT_EQ(number(l, 0, "Qty"), "1");
    const qint64 first = l.value(0, l.fieldIndex(QStringLiteral("AutoID"))).toLongLong();
    EXPECT_EQ(serial("M", QStringLiteral("SN0008"), first), -2237) << "renamed onto the other";
    // The number is free, so the same line that could not become SN0008 is renamed. SN0007 no
    // longer exists from here on.
    ASSERT_EQ(serial("M", QStringLiteral("SN0009"), first), 0);
    ASSERT_EQ(serial("A", QStringLiteral("SN0010")), 0);
    // Row 2 is the third line, SN0010, added just before. Its id is taken by position from column
    // 4 and not by the name "AutoID", so a changed column order in the listing would break this
    // call. Two serials remain, matching the opening of 2 units.
    ASSERT_EQ(serial("D", QString(), lines(kY).value(2, 4).toLongLong()), 0);
    EXPECT_EQ(lines(kY).rowCount(), 2);

    ASSERT_EQ(openBooks(), 0);
    QStringList inStock;
    // Reads the serials of the opened books from their own table, sorted by number, so the
    // expected list does not depend on the order in which they were entered or renamed.
    db::SqlQuery q(db->c(), QStringLiteral("SELECT xlh_no FROM xb_xlhno WHERE scid = :g AND ccid = :s ORDER BY xlh_no"));
    q.bind(QStringLiteral("g"), kY).bind(QStringLiteral("s"), kW1).exec();
    while (q.next())
        inStock.append(q.value(0).toString());
    EXPECT_EQ(inStock, (QStringList{QStringLiteral("SN0008"), QStringLiteral("SN0009")}));
    // "C" clears every line, but only before the books open.
    EXPECT_EQ(serial("C", QString()), -2162);
}

// The same goods are saved per store through the average variant, which here must not keep a value
// where there is no quantity.
TEST_P(OpeningStock, TheWeightedAverageTwinListsEveryStore)
{
    const auto save = [&](const QString& store, double qty, double total) {
        return run("Suc_XG_qsckgoodsAvg",
                   {{QStringLiteral("@cMode"), QStringLiteral("M")},
                    {QStringLiteral("@szscID"), kP},
                    {QStringLiteral("@szccID"), store},
                    {QStringLiteral("@dQty"), qty},
                    {QStringLiteral("@dPrice"), 5.0},
                    {QStringLiteral("@dTotal"), total}});
    };
    // As the dialog sends it: the amount with the rows up to the first with stock.
    ASSERT_EQ(save(kW1, 0, 70), 0);
    // Both rows arrive with an amount of 70, although only the 14 units at 5.00 in kW2 account for
    // it.
    ASSERT_EQ(save(kW2, 14, 70), 0);
    // Mode "S" of the same procedure reads instead of saving and returns a row per store,
    // including kW1 with a quantity of 0.
    const DataPacket stores = openProc(*c, QStringLiteral("Suc_XG_qsckgoodsAvg"),
                                       pairs({{QStringLiteral("@cMode"), QStringLiteral("S")},
                                              {QStringLiteral("@szscID"), kP},
                                              {QStringLiteral("@szccID"), QString()},
                                              {QStringLiteral("@dQty"), 0},
                                              {QStringLiteral("@dPrice"), 0},
                                              {QStringLiteral("@dTotal"), 0}}));
    ASSERT_EQ(stores.rowCount(), 2) << "the real stores, not the root";
    EXPECT_EQ(number(stores, rowOf(stores, kW1), "Qty"), "0");
    EXPECT_EQ(number(stores, rowOf(stores, kW2), "Qty"), "14");
    ASSERT_EQ(openBooks(), 0);
    // The value is 14 * 5 = 70. Had the 70 sent with the empty kW1 been kept, the pool would show
    // 140 for the same 14 units.
    EXPECT_EQ(pool(kP), (Stock{14 * kQty, 70 * kMoney})) << "a value without stock in W1 would be counted twice";
}

// Follows three kinds of consignment opening from entry to their stock layers and the partner's
// balance. The refused calls come first, so the figures checked later stem from the three accepted
// ones alone.
TEST_P(OpeningStock, ConsignmentOpeningsArePartnersPositions)
{
    setValue(QStringLiteral("usesamecostmode"), QStringLiteral("1"));
    EXPECT_EQ(consignment(1, QStringLiteral("00000"), 2, 20, 10), -2118) << "no customer chosen";
    EXPECT_EQ(consignment(1, kC1, -1, 20, 10), -2159);
    EXPECT_EQ(consignment(1, kC1, 2, 20, 0), -2238) << "goods consigned out need their cost";
    ASSERT_EQ(consignment(1, kC1, 2, 20, 10), 0);
    ASSERT_EQ(consignment(4, kC1, 1, 12, 6), 0);
    // The partner is kS1 here, and with a cost of 0 the amount of 30 serves as the value of the
    // layer after the opening.
    ASSERT_EQ(consignment(5, kS1, 3, 30, 0), 0) << "consigned in: no cost asked";
    const DataPacket out = openProc(*c, QStringLiteral("Suc_HQ_QCwst"),
                                    pairs({{QStringLiteral("@szdcID"), kC1},
                                           {QStringLiteral("@lMode"), 1},
                                           {QStringLiteral("@szPID"), QStringLiteral("0000100001")},
                                           {QStringLiteral("@Oper_Id"), kManager}}));
    // This listing carries the goods id in "scid", not in the default "dataid", so the field has
    // to be named.
    const qsizetype p = rowOf(out, kP, "scid");
    ASSERT_GE(p, 0);
    EXPECT_EQ(number(out, p, "Qty"), "2");
    EXPECT_EQ(number(out, p, "hs_total"), "20");
    // The price is the amount over the quantity, 20 / 2 = 10. That it equals the cost total of 10
    // checked next is a coincidence of the figures: one is per unit, the other for both units.
    EXPECT_EQ(number(out, p, "hs_price"), "10");
    EXPECT_EQ(number(out, p, "cbtotal"), "10");
    // Before the opening the consigned-in amount of 30 stands in TTJS of the partner, and after it
    // the same 30 is expected in TTTOTAL.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TTJS FROM ction WHERE dataid = :p1"), {kS1}), 30 * kMoney);

    ASSERT_EQ(openBooks(), 0);
    using L = std::tuple<QString, qint64, qint64>;
    // Goods consigned out enter the books at their cost, not at the agreed amount: 2 units at 10
    // in all instead of 20, and below 1 unit at 6 instead of 12.
    EXPECT_EQ(layers(kP, QStringLiteral("9999900002")), (QList<L>{{QString(), 2 * kQty, 10 * kMoney}}));
    EXPECT_EQ(layers(kP, QStringLiteral("9999900001")), (QList<L>{{QString(), 1 * kQty, 6 * kMoney}}));
    EXPECT_EQ(layers(kP, QStringLiteral("9999900003")), (QList<L>{{QString(), 3 * kQty, 30 * kMoney}}));
    // The layer must also name its partner, since positions of different partners share the one
    // store id.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sckgoods WHERE ccid = '9999900002' AND dcid = :p1"), {kC1}), 1);
    EXPECT_EQ(pool(kP), (Stock{0, 0})) << "positions are not stock of a warehouse";
    EXPECT_EQ(scalar(QStringLiteral("SELECT TTTOTAL FROM ction WHERE dataid = :p1"), {kS1}), 30 * kMoney);
    EXPECT_EQ(consignment(1, kC1, 1, 10, 5), -2162);
}

// The difference dialog of the planned-cost method over all real stores:
// "R" reads the goods' opening quantity, planned price and cost amount,
// "W" keeps the planned price and the difference on its opening rows.
TEST_P(OpeningStock, ThePlannedCostDifferenceIsKeptOnTheGoodsOpeningRows)
{
    // Holds the three figures as text, so that a failed comparison concerns all of them at once.
    struct Read {
        QString qty, price, total;
        bool operator==(const Read&) const = default;
    };
    // Quantity is sent as 0 because the procedure fills it in on reading. On a write the price and
    // the difference are the inputs, with "@dTotal" carrying the difference there but the cost
    // amount on a read.
    auto plannedCost = [&](ServerConnection& s, const char* mode, const QString& goods, double price = 0, double difference = 0) {
        return execProc(s, QStringLiteral("Suc_HQ_jhcb"),
                        pairs({{QStringLiteral("@cMode"), QString::fromLatin1(mode)},
                               {QStringLiteral("@szscid"), goods},
                               {QStringLiteral("@dQty"), 0},
                               {QStringLiteral("@dPrice"), price},
                               {QStringLiteral("@dTotal"), difference}}));
    };
    auto read = [&](ServerConnection& s, const QString& goods) {
        const CallResult r = plannedCost(s, "R", goods);
        EXPECT_EQ(r.result.toInt(), 0);
        // The outputs come back in the third element of the returned arguments. Going through
        // double turns 5.50 into "5.5", so the comparison does not depend on the scale.
        auto out = [&](const char* name) { return QString::number(packetValue(r.args.at(2), QString::fromLatin1(name)).toDouble()); };
        return Read{out("@dQty"), out("@dPrice"), out("@dTotal")};
    };
    auto write = [&](double price, double difference) { return plannedCost(*c, "W", kP, price, difference).result.toInt(); };
    ASSERT_EQ(storeOpening(kP, kW1, 10, 55), 0);
    ASSERT_EQ(storeOpening(kP, kW2, 3, 20), 0);
    ASSERT_EQ(consignment(1, kC1, 2, 20, 10), 0) << "a partner's position is no stock of a store";
    // 10 and 3 units make 13, and 55 and 20 make 75. The 2 units at kC1 are left out, and the
    // planned price is still 0.
    EXPECT_EQ(read(*c, kP), (Read{"13", "0", "75"}));

    // 13 at 5.00 planned is 65.00: the difference 10.00 over the two stores.
    ASSERT_EQ(write(5, 10), 0);
    EXPECT_EQ(read(*c, kP), (Read{"13", "5", "75"}));
    auto listed = [&](const QString& store) {
        const DataPacket l = level(store);
        const qsizetype p = rowOf(l, kP);
        return QStringList{number(l, p, "JHPrice"), number(l, p, "JHTotal"), number(l, p, "CBCY")};
    };
    EXPECT_EQ(listed(QStringLiteral("00000")), (QStringList{"5", "65", "10"}));
    // Each store's difference is its cost less its quantity at the planned price: 55 - 10 * 5 = 5
    // here and 20 - 3 * 5 = 5 in kW2, together the 10 that was written.
    EXPECT_EQ(listed(kW1), (QStringList{"5", "50", "5"}));
    EXPECT_EQ(listed(kW2), (QStringList{"5", "15", "5"}));
    // The amount the dialog gives is kept as given: the last row takes the rest.
    ASSERT_EQ(write(5.5, 3.49), 0);
    EXPECT_EQ(listed(QStringLiteral("00000")), (QStringList{"5.5", "71.5", "3.49"}));
    EXPECT_EQ(listed(kW1), (QStringList{"5.5", "55", "0"}));
    // A store's opening entered again keeps the goods' planned price.
    ASSERT_EQ(storeOpening(kP, kW1, 12, 60), 0);
    // 12 * 5.5 = 66 against the new cost of 60 leaves -6. The goods then total 12 + 3 = 15 units
    // and 60 + 20 = 80.
    EXPECT_EQ(listed(kW1), (QStringList{"5.5", "66", "-6"}));
    EXPECT_EQ(read(*c, kP), (Read{"15", "5.5", "80"}));

    struct Refusal {
        const char* what;
        QString goods;
        int code;
    };
    // A goods class is needed for the second refusal below. Its child count of 1 marks it as a
    // class and not as goods that can hold stock.
    db->exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, Name, child) VALUES ('0000100009', '00001', 2, '类', 1)"));
    for (const Refusal& k : {Refusal{"no opening to keep it on", kQ, -2244}, Refusal{"a class", QStringLiteral("0000100009"), -2231},
                             Refusal{"no such goods", QStringLiteral("0000199999"), -2239}})
        EXPECT_EQ(plannedCost(*c, "W", k.goods, 5, 0).result.toInt(), k.code) << k.what;
    // Goods without an opening refuse a write but can be read, and then answer zeros and code 0.
    EXPECT_EQ(read(*c, kQ), (Read{"0", "0", "0"}));

    // Reading needs no right and shows no cost without the right to see it;
    // the write is the opening window's.
    const QString clerk = QStringLiteral("0000000007");
    db->addOperator(clerk, QStringLiteral("007"), QStringLiteral("录入员"), QStringLiteral("clerk pw"));
    auto s = openSession(*server, clerk, QStringLiteral("clerk pw"));
    // The clerk sees quantity and planned price as the manager does, while the cost amount of 80
    // is returned as 0 and not refused.
    EXPECT_EQ(read(*s, kP), (Read{"15", "5.5", "0"}));
    EXPECT_FALSE(refusal(*s, u"ExecuteProc",
                         {QStringLiteral("Suc_HQ_jhcb"),
                          pairs({{QStringLiteral("@cMode"), QStringLiteral("W")},
                                 {QStringLiteral("@szscid"), kP},
                                 {QStringLiteral("@dPrice"), 1.0},
                                 {QStringLiteral("@dTotal"), 0.0}}),
                          QVariant()})
                     .isEmpty());
    // The refused write carried a price of 1, so an unchanged 5.5 shows that it was stopped before
    // touching the rows.
    EXPECT_EQ(read(*c, kP), (Read{"15", "5.5", "80"}));
    db->grant(clerk, 3060);
    // With right 3060 the same session may write. The difference fits the figures: 80 - 15 * 5.5 =
    // -2.5.
    EXPECT_EQ(plannedCost(*s, "W", kP, 5.5, -2.5).result.toInt(), 0);

    ASSERT_EQ(openBooks(), 0);
    EXPECT_EQ(write(6, 0), -2162) << "the books are open";
    EXPECT_EQ(read(*c, kP), (Read{"15", "5.5", "80"})) << "still shown";
}

// GoogleTest combines the instantiation with the tests when it registers them, so the ones defined
// further down run on both engines too. The lambda puts the engine's label into each test name.
INSTANTIATE_TEST_SUITE_P(Engines, OpeningStock, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

// Once the books are opened, "iniover", "OpenPeriod" and "CurrentYear" move
// only through the opening, the rebuild and the year close: every
// system-value procedure refuses them (in any case) and keeps the value;
// before the opening the set-up writes them.
TEST_P(OpeningStock, TheSystemValueProceduresLeaveTheOpeningValuesOfOpenedBooks)
{
    const auto& procedures = kSysValueProcedures;
    auto value = [&](const char* name) { return sysValue(name); };
    setValue(QStringLiteral("OpenPeriod"), QStringLiteral("1"));
    // setValue does not go through the procedures under test. They could not be used to restore
    // "0" further down, as they refuse "iniover" once it is "1".
    setValue(QStringLiteral("iniover"), QStringLiteral("1"));
    for (const char* procedure : procedures) {
        for (const char* name : {"iniover", "INIOVER", "OpenPeriod", "openperiod", "CurrentYear"}) {
            SCOPED_TRACE(std::string(procedure) + " " + name);
            // The message repeats the name exactly as it was sent, in the caller's case, although
            // the comparison that protects it ignores case.
            EXPECT_EQ(writeSysValue(procedure, name, "0"),
                      QStringLiteral("账套已经启用，%1 只能由启用账套、系统重建和年结存改变。").arg(QString::fromLatin1(name)));
        }
    }
    EXPECT_EQ(value("iniover"), "1");
    EXPECT_EQ(value("OpenPeriod"), "1");
    // The year was not set in this test, so 2026 is what the fixture provides and none of the
    // refused writes of "0" may have reached it.
    EXPECT_EQ(value("CurrentYear"), "2026");
    EXPECT_EQ(storeOpening(kP, kW1, 1, 5), -2162) << "the openings stay closed";

    setValue(QStringLiteral("iniover"), QStringLiteral("0"));
    for (const char* procedure : procedures) {
        SCOPED_TRACE(procedure);
        EXPECT_EQ(writeSysValue(procedure, "CurrentYear", "2027"), QString());
        EXPECT_EQ(writeSysValue(procedure, "OpenPeriod", "3"), QString());
    }
    // Writing the value it already has is accepted while the books are closed.
    EXPECT_EQ(writeSysValue("SetSysValue;1", "iniover", "0"), QString()) << "the opening window's first step";
    EXPECT_EQ(value("CurrentYear"), "2027");
    EXPECT_EQ(value("OpenPeriod"), "3");
}

// The cost method of opened books ("usesamecostmode") stays the one their
// bills were costed by: the system-value procedures refuse another one as
// the set-up's "Jb_XG_cbsf" does, keep the value, and write the same one or
// any before the opening.
TEST_P(OpeningStock, TheSystemValueProceduresLeaveTheCostMethodOfOpenedBooks)
{
    const auto& procedures = kSysValueProcedures;
    setValue(QStringLiteral("usesamecostmode"), QStringLiteral("0"));
    setValue(QStringLiteral("iniover"), QStringLiteral("1"));
    for (const char* procedure : procedures) {
        for (const char* name : {"usesamecostmode", "UseSameCostMode"}) {
            // The entry with a leading blank checks that such a spelling of another method is
            // refused as well and does not slip past the comparison.
            for (const char* method : {"1", "3", " 2"}) {
                SCOPED_TRACE(std::string(procedure) + " " + name + " " + method);
                EXPECT_EQ(writeSysValue(procedure, name, method), QStringLiteral("账套已经启用，不能修改成本计算方法。"));
                // Read after each attempt, so a write that was refused in its answer but still
                // stored is caught at the combination that caused it.
                EXPECT_EQ(sysValue("usesamecostmode"), "0");
            }
        }
        EXPECT_EQ(writeSysValue(procedure, "usesamecostmode", "0"), QString()) << procedure << ": the same method";
    }
    setValue(QStringLiteral("iniover"), QStringLiteral("0"));
    for (const char* procedure : procedures) {
        SCOPED_TRACE(procedure);
        EXPECT_EQ(writeSysValue(procedure, "usesamecostmode", "1"), QString());
        EXPECT_EQ(sysValue("usesamecostmode"), "1");
        // Sets the method back to "0", so the next procedure has to store the "1" itself.
        // Otherwise the check above would pass on the value left by the one before.
        EXPECT_EQ(writeSysValue(procedure, "usesamecostmode", "0"), QString());
    }
}

// The opening window's checks ("Suc_qc_bj1", "Suc_xuelietokc") and the
// refusals of "xt_kzbegin" while one that stops an opening fails.
TEST_P(OpeningStock, TheOpeningIsRefusedWhileAPreCheckFails)
{
    // Returns the flags as a text of eight digits, one position per check. The procedure itself
    // answers 0 even when checks fail, so the text has to be read.
    auto flags = [&] {
        const CallResult r = execProc(*c, QStringLiteral("Suc_qc_bj1"), pairs({{QStringLiteral("@zdy1"), QString()}}));
        EXPECT_EQ(r.result.toInt(), 0);
        return packetValue(r.args.at(2), QStringLiteral("@zdy1")).toString();
    };
    // Returns the code together with the goods and the store the check stopped at. Both ids are
    // empty when it finds nothing.
    auto serials = [&](int mode) {
        const CallResult r = execProc(*c, QStringLiteral("Suc_xuelietokc"),
                                      pairs({{QStringLiteral("@lMode"), mode},
                                             {QStringLiteral("@szscID"), QString()},
                                             {QStringLiteral("@szKtypeID"), QString()}}));
        return QStringList{r.result.toString(), packetValue(r.args.at(2), QStringLiteral("@szscID")).toString(),
                           packetValue(r.args.at(2), QStringLiteral("@szKtypeID")).toString()};
    };
    auto partner = [&](const QString& id, int mode, double amount) {
        return execProc(*c, QStringLiteral("Suc_ysyf_XG_qcdbf"),
                        pairs({{QStringLiteral("@szdcid"), id}, {QStringLiteral("@lMode"), mode}, {QStringLiteral("@dTotal"), amount}}))
            .result.toInt();
    };
    auto option64 = [&](bool on) { db->exec(QStringLiteral("UPDATE Xb_syscon SET Stats = :p1 WHERE conid = 64"), {on ? 1 : 0}); };
    EXPECT_EQ(flags(), "00000000");

    // Each step adds one failed check; the flags are cumulative.
    ASSERT_EQ(storeOpening(kP, kW1, 4, 0), 0) << "a quantity without cost";
    EXPECT_EQ(flags(), "10000000") << "no cost, so the stock still agrees with its accounts";
    // A value of 7 with no counterpart on the accounts raises the third flag. The first stays
    // raised by the kP opening above.
    ASSERT_EQ(storeOpening(kZ, kW2, 1, 7), 0);
    EXPECT_EQ(flags(), "10100000") << "7.00 of stock, nothing on its accounts";
    // Goes straight into the table because the consignment dialog asks for a cost on goods
    // consigned out. The quantity therefore has to be scaled by kQty here, which the procedures
    // otherwise do.
    db->exec(QStringLiteral("INSERT INTO qsckgoods (scid, ccid, dcid, Qty, Price, Total) VALUES (:p1, '9999900002', :p2, :p3, 0, 0)"),
             {kQ, kC1, 2 * kQty});
    EXPECT_EQ(flags(), "11100000") << "a consigned-out position without cost";
    ASSERT_EQ(partner(kC1, 1, 200), 0);
    ASSERT_EQ(partner(kS1, 0, 80), 0);
    // The receivable of 200 and the payable of 80 raise the last two flags.
    EXPECT_EQ(flags(), "11100011");

    // Costs of 0 stop the opening only under another cost method than the
    // moving average.
    setValue(QStringLiteral("usesamecostmode"), QStringLiteral("1"));
    // The stock without cost is reported first, although the consigned position without cost is
    // there as well. Code 8 shows only after the kP row is deleted.
    EXPECT_EQ(openBooks(), 7);
    db->exec(QStringLiteral("DELETE FROM qsckgoods WHERE scid = :p1"), {kP});
    EXPECT_EQ(openBooks(), 8);
    db->exec(QStringLiteral("DELETE FROM qsckgoods WHERE scid = :p1"), {kQ});
    EXPECT_EQ(sysValue("iniover"), "0") << "a refusal opens nothing";

    // Serial goods: one serial per unit of the opening stock, per store.
    ASSERT_EQ(storeOpening(kY, kW1, 2, 30), 0);
    ASSERT_EQ(serial("A", QStringLiteral("SN1")), 0);
    // One serial for 2 units gives 2160, too few. Three serials further down give 2161, too many,
    // and only the exact count gives 0.
    EXPECT_EQ(serials(1), (QStringList{"2160", kY, kW1}));
    option64(true);
    // The opening reports the serial mismatch with its own code, 10, once option 64 is switched
    // on. By now both rows without cost are gone, so 7 and 8 no longer come first.
    EXPECT_EQ(openBooks(), 10);
    ASSERT_EQ(serial("A", QStringLiteral("SN2")), 0);
    ASSERT_EQ(serial("A", QStringLiteral("SN3")), 0);
    EXPECT_EQ(serials(1), (QStringList{"2161", kY, kW1}));
    ASSERT_EQ(serial("D", QString(), lines(kY).value(2, 4).toLongLong()), 0);
    EXPECT_EQ(serials(1), (QStringList{"0", "", ""}));
    EXPECT_EQ(serials(2), (QStringList{"0", "", ""})) << "no warehouse openings";

    setValue(QStringLiteral("usesamecostmode"), QStringLiteral("0"));
    ASSERT_EQ(storeOpening(kP, kW1, 4, 0), 0);
    // The same quantity without cost that led to code 7 under method 1 is entered again. The
    // openings of kZ and the two partners are still in place too, so their raised flags do not
    // stop the opening.
    EXPECT_EQ(openBooks(), 0) << "the moving average opens with a cost of 0";
    EXPECT_EQ(sysValue("iniover"), "1");
    setValue(QStringLiteral("usesamecostmode"), QStringLiteral("1"));
}

// The employees' openings: each allocation of a partner's opening to an
// employee, the employee list with its totals, one employee's partners, the
// partners' openings against the allocated sums; a receivable taken back
// keeps the payables; every change refused once the books are opened and
// without the mode's right.
TEST_P(OpeningStock, EmployeesHoldPartOfThePartnersOpenings)
{
    const QString e1 = QStringLiteral("0000100091"), e2 = QStringLiteral("0000100092");
    db->exec(QStringLiteral("INSERT INTO department (dataid, Pid, Lel, ACode, wh_mc) VALUES ('0000100001', '00001', 2, '01', 'Sales')"));
    // Code and name come from the end of the id: "0000100091" gives code 91 and name E1, which is
    // what the expected rows show.
    for (const QString& e : {e1, e2})
        db->exec(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, aCode, wh_mc, Department) VALUES (:p1, '00001', 2, :p2, :p3, "
                                "'0000100001')"),
                 {e, e.right(2), QStringLiteral("E") + e.right(1)});
    auto partner = [&](const QString& id, int mode, double amount) {
        return execProc(*c, QStringLiteral("Suc_ysyf_XG_qcdbf"),
                        pairs({{QStringLiteral("@szdcid"), id}, {QStringLiteral("@lMode"), mode}, {QStringLiteral("@dTotal"), amount}}))
            .result.toInt();
    };
    // The letter selects receivables "R" or payables "P". Mode 1 adds an allocation, 2 changes it,
    // 3 removes the one for a partner and 4 removes all of the employee's on that side. Without a
    // session given, the call uses the fixture's own connection.
    auto change = [&](const char* letter, int mode, const QString& employee, const QString& id, double amount,
                      ServerConnection* s = nullptr) {
        return execProc(s ? *s : *c, QStringLiteral("Suc_ysyf_XG_zy"),
                        pairs({{QStringLiteral("@cMode"), QString::fromLatin1(letter)},
                               {QStringLiteral("@lMode"), mode},
                               {QStringLiteral("@szzcid"), employee},
                               {QStringLiteral("@szdcid"), id},
                               {QStringLiteral("@dTotal"), amount}}))
            .result.toInt();
    };
    // Rows as "code name amount..." texts, the amounts normalised.
    auto rows = [&](const char* procedure, const QVariant& inputs, const QStringList& fields) {
        const DataPacket p = openProc(*c, QString::fromLatin1(procedure), inputs);
        QStringList out;
        for (qsizetype r = 0; r < p.rowCount(); ++r) {
            QStringList cells;
            for (const QString& f : fields) {
                const QVariant v = p.value(r, p.fieldIndex(f));
                // Ids and codes are kept as text, because as a Decimal "0000100091" would lose its
                // leading zeros and no longer match.
                cells.append(v.canConvert<Decimal>() && f != u"dataid" && f != u"TypeID" && f != u"EACode" && f != u"ACode"
                                 ? v.value<Decimal>().normalized().toString()
                                 : v.toString());
            }
            out.append(cells.join(u' '));
        }
        return out;
    };
    ASSERT_EQ(partner(kC1, 1, 200), 0);
    ASSERT_EQ(partner(kS1, 0, 80), 0);

    const struct {
        const char* letter;
        int mode;
        QString employee, partner;
        double amount;
        int code;
    } changes[] = {
        {"R", 1, e1, kC1, 120, 0},
        {"R", 1, e1, kC1, 5, -2292}, // once per employee and partner
        {"P", 1, e1, kS1, 50, 0},
        {"R", 1, e2, kC1, 10, 0},
        {"R", 2, e2, kC1, 30, 0},                        // changed
        {"R", 2, e2, kS1, 30, -2293},                    // not held
        {"R", 1, e2, QStringLiteral("00001"), 1, -6013}, // a class
        {"R", 1, kC1, kC1, 1, -2291},                    // not an employee
    };
    // The order counts: the duplicate needs the row before it, and the change to 30 needs the 10
    // added before. Afterwards E1 holds 120 receivable and 50 payable, and E2 holds 30 receivable.
    for (const auto& x : changes) {
        SCOPED_TRACE(std::string(x.letter) + std::to_string(x.mode) + " " + x.employee.toStdString() + " " + x.partner.toStdString());
        EXPECT_EQ(change(x.letter, x.mode, x.employee, x.partner, x.amount), x.code);
    }
    const QStringList list{"Dwh_mc", "EACode", "Ewh_mc", "ESKTotal00", "EFKTotal00", "TypeID", "iSr", "iSp"};
    // The last two columns tell whether the employee holds a receivable and a payable: E1 has
    // both, E2 only the first.
    EXPECT_EQ(rows("Suc_ysyf_zyalltotal",
                   pairs({{QStringLiteral("@cMode"), QStringLiteral("R")}, {QStringLiteral("@zdy1"), QStringLiteral("R")}}), list),
              (QStringList{"Sales 91 E1 120 50 " + e1 + " 1 1", "Sales 92 E2 30 0 " + e2 + " 1 0"}));
    EXPECT_EQ(rows("Suc_ysyf_HQ_onezy", pairs({{QStringLiteral("@cMode"), QStringLiteral("R")}, {QStringLiteral("@szzcid"), e1}}),
                   {"ESKTotal00", "EFKTotal00", "BSKTotal00", "BFKTotal00", "dataid"}),
              (QStringList{"120 0 200 0 " + kC1}))
        << "the payable allocation is another partner's: only the receivable's partner is listed";
    // The allocated sum is 120 + 30 = 150 of the partner's 200, which leaves 50. For the payable
    // below, 50 of 80 leaves 30.
    EXPECT_EQ(rows("Suc_ysyf_HQ_zyexec", pairs({{QStringLiteral("@cMode"), QStringLiteral("R")}, {QStringLiteral("@lMode"), 1}}),
                   {"dataid", "Total00", "Total", "ceTotal"}),
              (QStringList{kC1 + " 200 150 50"}));
    EXPECT_EQ(rows("Suc_ysyf_HQ_zyexec", pairs({{QStringLiteral("@cMode"), QStringLiteral("P")}, {QStringLiteral("@lMode"), 0}}),
                   {"dataid", "Total00", "Total", "ceTotal"}),
              (QStringList{kS1 + " 80 50 30"}));

    // E1 leaves the receivables list: its payable stays; E2's one row goes.
    EXPECT_EQ(change("R", 4, e1, QString(), 0), 0);
    EXPECT_EQ(change("R", 3, e2, kC1, 0), 0);
    // E2 has no allocation left on either side and so drops out of the list altogether, while E1
    // stays with its payable of 50.
    EXPECT_EQ(rows("Suc_ysyf_zyalltotal", pairs({{QStringLiteral("@cMode"), QStringLiteral("P")}}), list),
              (QStringList{"Sales 91 E1 0 50 " + e1 + " 0 1"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Ysyf_ZY")), 1);

    // The right of the mode's window, then the opened books.
    const QString clerkId = QStringLiteral("0000000002");
    db->addOperator(clerkId, QStringLiteral("002"), QStringLiteral("Clerk"), QStringLiteral("pw 2"));
    // This right covers the receivables only, so the same clerk succeeds with "R" and is refused
    // with "P".
    db->grant(clerkId, 3053);
    auto clerk = openSession(*server, clerkId, QStringLiteral("pw 2"));
    // Adding works because E2's allocation for this partner was removed above. Otherwise the
    // answer would be -2292.
    EXPECT_EQ(change("R", 1, e2, kC1, 5, clerk.get()), 0);
    EXPECT_FALSE(refusal(*clerk, u"ExecuteProc",
                         {QStringLiteral("Suc_ysyf_XG_zy"),
                          pairs({{QStringLiteral("@cMode"), QStringLiteral("P")},
                                 {QStringLiteral("@lMode"), 1},
                                 {QStringLiteral("@szzcid"), e2},
                                 {QStringLiteral("@szdcid"), kS1},
                                 {QStringLiteral("@dTotal"), 5}}),
                          QVariant()})
                     .isEmpty())
        << "the payables need 职员期初应付";
    ASSERT_EQ(openBooks(), 0);
    EXPECT_EQ(change("R", 2, e2, kC1, 7), -2162);
    EXPECT_EQ(change("P", 4, e1, QString(), 0), -2162);
    // The 50 payable of E1 and the 5 receivable the clerk added make 55, so neither refused call
    // after the opening changed a row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(EskTotal00 + EfkTotal00) FROM Ysyf_ZY")), 55 * kMoney);
}

// Once the books are opened every opening procedure refuses its change
// (-2162) and changes nothing, whoever calls it.
TEST_P(OpeningStock, EveryOpeningIsRefusedOnceTheBooksAreOpened)
{
    // The allocation call needs an existing employee, so that it is the opened books that refuse
    // it and not the unknown id.
    db->exec(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, aCode, wh_mc) VALUES ('0000100091', '00001', 2, '91', 'E1')"));
    ASSERT_EQ(storeOpening(kP, kW1, 2, 10), 0);
    ASSERT_EQ(openBooks(), 0);
    // Taken after the opening, so that anything the opening itself does to these rows is not
    // mistaken for a refused change. Row count, quantity and value are folded into one number, and
    // the calls below send 5 for 25 where 2 for 10 is stored, so a write of theirs would shift it.
    const qint64 before = scalar(QStringLiteral("SELECT COUNT(*) + SUM(Qty) + SUM(Total) FROM qsckgoods"));
    using Inputs = QList<std::pair<QString, QVariant>>;
    const struct {
        const char* procedure;
        Inputs inputs;
    } calls[] = {
        {"Suc_XG_qsckgoods",
         {{QStringLiteral("@cMode"), QStringLiteral("A")},
          {QStringLiteral("@szscid"), kP},
          {QStringLiteral("@szccid"), kW1},
          {QStringLiteral("@dQty"), 5},
          {QStringLiteral("@dTotal"), 25}}},
        {"Suc_XG_qsckgoodsAvg",
         {{QStringLiteral("@cMode"), QStringLiteral("M")},
          {QStringLiteral("@szscID"), kP},
          {QStringLiteral("@szccID"), kW1},
          {QStringLiteral("@dQty"), 5},
          {QStringLiteral("@dTotal"), 25}}},
        {"Suc_HQ_jhcb", {{QStringLiteral("@cMode"), QStringLiteral("W")}, {QStringLiteral("@szscid"), kP}, {QStringLiteral("@dPrice"), 4}}},
        {"Suc_XG_xlhno",
         {{QStringLiteral("@cMode"), QStringLiteral("A")},
          {QStringLiteral("@lMode"), 1},
          {QStringLiteral("@szscid"), kY},
          {QStringLiteral("@szccid"), kW1},
          {QStringLiteral("@zdy1"), QStringLiteral("SN9")}}},
        {"Suc_XG_qcwstkc",
         {{QStringLiteral("@lMode"), 1},
          {QStringLiteral("@szdcid"), kC1},
          {QStringLiteral("@szscid"), kP},
          {QStringLiteral("@dQty"), 1},
          {QStringLiteral("@dTotal"), 5},
          {QStringLiteral("@zdy1"), QStringLiteral("5")}}},
        {"Suc_ysyf_XG_qcdbf", {{QStringLiteral("@szdcid"), kC1}, {QStringLiteral("@lMode"), 1}, {QStringLiteral("@dTotal"), 9}}},
        {"Suc_ysyf_XG_zy",
         {{QStringLiteral("@cMode"), QStringLiteral("R")},
          {QStringLiteral("@lMode"), 1},
          {QStringLiteral("@szzcid"), QStringLiteral("0000100091")},
          {QStringLiteral("@szdcid"), kC1},
          {QStringLiteral("@dTotal"), 9}}},
    };
    for (const auto& x : calls) {
        SCOPED_TRACE(x.procedure);
        EXPECT_EQ(run(x.procedure, x.inputs), -2162);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) + SUM(Qty) + SUM(Total) FROM qsckgoods")), before);
    // Neither count can be negative, so a sum of 0 proves both tables empty.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM qxb_xlhno")) + scalar(QStringLiteral("SELECT COUNT(*) FROM Ysyf_ZY")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SKTotal00 FROM ction WHERE dataid = :p1"), {kC1}), 0);
    // This procedure reports its refusal as a message in an output argument and not as -2162, so
    // it is checked apart from the table of calls.
    const CallResult w = execProc(*c, QStringLiteral("PZ_JC_QcKz"),
                                  pairs({{QStringLiteral("@prm_Mode"), QStringLiteral("W")},
                                         {QStringLiteral("@prm_Kind"), 2},
                                         {QStringLiteral("@prm_AppCode"), 0},
                                         {QStringLiteral("@prm_ErrorMsg"), QString()}}));
    EXPECT_EQ(packetValue(w.args.at(2), QStringLiteral("@prm_ErrorMsg")).toString(), "系统已经开账，不能再修改期初数据！")
        << "the finance openings taken from the business openings";
}
