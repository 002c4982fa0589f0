// The bill procedures around posting, called as the client calls them:
// orders executed by later bills, loading and moving between bills,
// copies into drafts, the order check and the price reads.
#include "PostingFixture.h"

#include <cmath>

namespace {

// Test fixture for the procedures around posting. Each test sets up purchases, sales, orders or
// drafts through the PostingFixture helpers, calls a procedure over the connection c, then reads
// tables directly through db to see what was stored. Quantities and amounts in the tables are
// scaled integers, so expectations are written as multiples of kQty and kMoney, while result
// packets carry decimals. Type 151 is a sales order, 150 a purchase order, 11 a sale and 34 a
// purchase.
class PostingProcedures : public PostingFixture {
protected:
    // Reads one integer. toLongLong turns a missing or null value into 0, so a row that does not
    // exist reads the same as a stored 0; tests that prove a row is gone ask for COUNT(*) instead.
    qint64 scalar(const QString& sql, const QVariantList& args = {}) { return db->scalar(sql, args).toLongLong(); }
    int order(int billstyle, const QString& partner, const QList<BillLine>& lines) { return saveOrder(billstyle, partner, lines); }
    // A sale of qty taking the order row (Sourcedj_jlid = - row id).
    int sellFromOrder(qint64 orderRow, double qty)
    {
        // The row is built as for a plain sale and cell 23 is then replaced in place, so this
        // depends on the cell order of rowPacket. The order row id goes in negated: order row 7 is
        // sent as -7, and later lookups in dly must use the same sign.
        QVariantList row = rowPacket(11, QStringLiteral("2026-03-11"), kC1, {kP, qty, 10}).toList();
        row[23] = element(QStringLiteral("@Sourcedj_jlid@"), -orderRow, 3);
        return process(pmSave, ownerData(headPacket(11, QStringLiteral("2026-03-11"), kC1), QVariantList{QVariant(row)})).result.toInt();
    }
    // The cells of a decimal column as texts.
    static QStringList decimals(const DataPacket& p, const QString& field)
    {
        // Cells are normalized before they become text, so trailing zeros do not matter: 10.0000
        // and 10 both compare as "10", whatever scale the engine returns.
        QStringList out;
        for (qsizetype r = 0; r < p.rowCount(); ++r)
            out.append(p.value(r, p.fieldIndex(field)).value<Decimal>().normalized().toString());
        return out;
    }
    // Pairs the executed quantity, in kQty units, with the ORDEROVER flag. The first query reads a
    // single value, so this only suits orders with one row.
    std::pair<qint64, int> orderState(int dcode)
    {
        return {scalar(QStringLiteral("SELECT toqty FROM cddraftorder WHERE dcode = :p1"), {dcode}),
                int(scalar(QStringLiteral("SELECT ORDEROVER FROM sd_leadorder WHERE dcode = :p1"), {dcode}))};
    }
};

} // namespace

// Takes one order of 10 through partial execution, full execution and a reversal, then damages the
// stored quantity by hand to see what each recomputing procedure reads and writes.
TEST_P(PostingProcedures, AnOrderCountsWhatLiveBillsTookFromIt)
{
    ASSERT_GT(buy(kP, 20, 5), 0);
    const int o = order(151, kC1, {{kP, 10, 10}});
    ASSERT_GT(o, 0);
    const qint64 row = scalar(QStringLiteral("SELECT dj_jlid FROM cddraftorder WHERE dcode = :p1"), {o});
    // 4 of 10 leaves the order open; the sale of 6 below brings it to 10 of 10 and sets the flag.
    // Reversing that second sale must take back both its 6 and the flag.
    ASSERT_GT(sellFromOrder(row, 4), 0);
    EXPECT_EQ(orderState(o), std::make_pair(4 * kQty, 0));
    const int rest = sellFromOrder(row, 6);
    ASSERT_GT(rest, 0);
    EXPECT_EQ(orderState(o), std::make_pair(10 * kQty, 1));
    ASSERT_GT(reverse(rest), 0);
    EXPECT_EQ(orderState(o), std::make_pair(4 * kQty, 0)) << "a reversed bill no longer executes the order";
    // The procedures recompute the same from the rows.
    db->exec(QStringLiteral("UPDATE cddraftorder SET toqty = 0 WHERE dcode = :p1"), {o});
    // The procedure is given a bill, not the order, so a bill that took from this row is looked up
    // by the negated row id. MIN picks the first sale, the one of 4, which is still live. With
    // toqty zeroed beforehand, getting 4 back shows that the quantity is counted anew from the
    // bills.
    const int first = int(scalar(QStringLiteral("SELECT MIN(dcode) FROM dly WHERE Sourcedj_jlid = :p1"), {-row}));
    EXPECT_EQ(execProc(*c, QStringLiteral("Suc_SZ_DDIFover;1"),
                       pairs({{QStringLiteral("@ndcode"), first},
                              {QStringLiteral("@nbillstyle"), 11},
                              {QStringLiteral("@nMode"), QStringLiteral("0")}}))
                  .result.toInt(),
              0);
    EXPECT_EQ(orderState(o), std::make_pair(4 * kQty, 0));
    // Suc_SZ_DDZT works from the stored toqty and does not recount: live bills took only 4, yet
    // setting toqty equal to qty is enough to make the order finished.
    db->exec(QStringLiteral("UPDATE cddraftorder SET toqty = qty WHERE dcode = :p1"), {o});
    EXPECT_EQ(execProc(*c, QStringLiteral("Suc_SZ_DDZT;1"), pairs({{QStringLiteral("@ndcode"), o}})).result.toInt(), 0);
    EXPECT_EQ(orderState(o).second, 1);
    // A raw scaled value below the ordered 10. The flag must fall back to 0, so the procedure
    // clears it as well as sets it.
    db->exec(QStringLiteral("UPDATE cddraftorder SET toqty = 400000000 WHERE dcode = :p1"), {o});
    execProc(*c, QStringLiteral("Suc_SZ_DDZT;1"), pairs({{QStringLiteral("@ndcode"), o}}));
    EXPECT_EQ(orderState(o).second, 0);
}

// Ending an order by hand is kept in USEROVER, apart from ORDEROVER, which follows the executed
// quantities. That separation lets a resume restore the order without touching what was executed.
TEST_P(PostingProcedures, TheOrderListEndsResumesAndDeletesOrders)
{
    const int o = order(151, kC1, {{kP, 10, 10}});
    ASSERT_GT(o, 0);
    // As the order list sends its slots: the bill, the state, the operator.
    auto run = [&](const char* procedure, int dcode, int state) {
        return execProc(*c, QString::fromLatin1(procedure),
                        pairs(
                            {{QStringLiteral("@dcode"), dcode}, {QStringLiteral("@zdy1"), state}, {QStringLiteral("@Oper_ID"), kManager}}))
            .result.toInt();
    };
    EXPECT_EQ(run("Suc_BB_wcorder", o, 1), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT USEROVER FROM sd_leadorder WHERE dcode = :p1"), {o}), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ORDEROVER FROM sd_leadorder WHERE dcode = :p1"), {o}), 0) << "the rows are not executed by it";
    EXPECT_EQ(run("Suc_BB_hforder", o, 0), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT USEROVER FROM sd_leadorder WHERE dcode = :p1"), {o}), 0);
    // An order number that does not exist gives -101 instead of a silent success.
    EXPECT_EQ(run("Suc_BB_wcorder", 999999, 1), -101);
    EXPECT_EQ(execProc(*c, QStringLiteral("Suc_BB_delsaledd"), pairs({{QStringLiteral("@dcode"), o}})).result.toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sd_leadorder WHERE dcode = :p1"), {o}), 0);
}

// Sets up one order per state: done is fully executed, open is untouched, stopped is ended by hand
// with nothing executed, and purchase belongs to the other side. The filters are then checked by
// which order numbers come back and in which order.
TEST_P(PostingProcedures, TheOrderListShowsEachOrdersState)
{
    ASSERT_GT(buy(kP, 20, 5), 0);
    const int done = order(151, kC1, {{kP, 10, 10}});
    const int open = order(151, kC1, {{kP, 5, 10}});
    const int stopped = order(151, kC1, {{kP, 3, 10}});
    const int purchase = order(150, kS1, {{kP, 4, 5}});
    ASSERT_GT(done, 0);
    ASSERT_GT(open, 0);
    ASSERT_GT(stopped, 0);
    ASSERT_GT(purchase, 0);
    ASSERT_GT(sellFromOrder(scalar(QStringLiteral("SELECT dj_jlid FROM cddraftorder WHERE dcode = :p1"), {done}), 10), 0);
    ASSERT_EQ(execProc(*c, QStringLiteral("Suc_BB_wcorder"),
                       pairs({{QStringLiteral("@dcode"), stopped}, {QStringLiteral("@zdy1"), 1}, {QStringLiteral("@Oper_ID"), kManager}}))
                  .result.toInt(),
              0);
    // Moves the delivery date of the open order alone past the end of March, so that the due date
    // filter at the end has exactly one order to drop.
    db->exec(QStringLiteral("UPDATE sd_leadorder SET DJSJ_RQ = '2026-04-30' WHERE dcode = :p1"), {open});
    // As the order list sends its slots.
    auto list = [&](const char* side, const QString& partner, int state, const char* end = "2026-03-31", const char* due = "") {
        return openProc(*c, QStringLiteral("Suc_BB_djordertj"),
                        pairs({{QStringLiteral("@cMode"), QString::fromLatin1(side)},
                               {QStringLiteral("@szdcid"), partner},
                               {QStringLiteral("@szzcid"), QStringLiteral("00000")},
                               {QStringLiteral("@szBeginDate"), QStringLiteral("2026-03-01")},
                               {QStringLiteral("@szEndDate"), QString::fromLatin1(end)},
                               {QStringLiteral("@lMode"), state},
                               {QStringLiteral("@zdy1"), QString::fromLatin1(due)},
                               {QStringLiteral("@Oper_ID"), kManager}}));
    };
    auto column = [](const DataPacket& p, const char* field) {
        QStringList out;
        for (qsizetype r = 0; r < p.rowCount(); ++r)
            out.append(p.value(r, p.fieldIndex(QString::fromLatin1(field))).toString());
        return out;
    };
    const DataPacket all = list("S", QStringLiteral("00000"), 0);
    EXPECT_EQ(column(all, "dCODE"), (QStringList{QString::number(done), QString::number(open), QString::number(stopped)}));
    // The list's ORDEROVER is wider than the stored column: it is T for the stopped order too,
    // though nothing of it was executed. USERDOOVER tells the two apart, being T only for the
    // order ended by hand. The state filter 1 below follows the wider meaning and returns both.
    EXPECT_EQ(column(all, "ORDEROVER"), (QStringList{QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("T")}));
    EXPECT_EQ(column(all, "USERDOOVER"), (QStringList{QStringLiteral("F"), QStringLiteral("F"), QStringLiteral("T")}));
    EXPECT_EQ(column(all, "TODATE").at(1), QStringLiteral("2026-04-30"));
    EXPECT_EQ(column(list("S", QStringLiteral("00000"), 1), "dCODE"), (QStringList{QString::number(done), QString::number(stopped)}));
    EXPECT_EQ(column(list("S", QStringLiteral("00000"), 2), "dCODE"), QStringList{QString::number(open)});
    EXPECT_EQ(column(list("I", QStringLiteral("00000"), 0), "dCODE"), QStringList{QString::number(purchase)});
    // Gives the supplier a known full name so that the BNAME column can be compared with it.
    db->exec(QStringLiteral("UPDATE ction SET wh_mc = '供应商一' WHERE dataid = :p1"), {kS1});
    EXPECT_EQ(column(list("I", kS1, 0), "BNAME"), QStringList{QStringLiteral("供应商一")}) << "the partner's full name";
    // The supplier has only a purchase order, so the sales side finds nothing for it: side and
    // partner both have to match.
    EXPECT_EQ(list("S", kS1, 0).rowCount(), 0);
    EXPECT_EQ(list("S", QStringLiteral("00000"), 0, "2026-03-08").rowCount(), 0) << "dated before the orders";
    EXPECT_EQ(column(list("S", QStringLiteral("00000"), 0, "2026-03-31", "2026-03-31"), "dCODE"),
              (QStringList{QString::number(done), QString::number(stopped)}))
        << "due after the delivery date asked";
}

// Each order row is shown with three quantities and three amounts: ordered, executed and open. The
// open figure is the ordered one less the executed one.
TEST_P(PostingProcedures, TheOrderRowsShowWhatWasOrderedExecutedAndIsOpen)
{
    ASSERT_GT(buy(kP, 20, 5), 0);
    ASSERT_GT(buy(kQ, 20, 5), 0);
    const int first = order(151, kC1, {{kP, 10, 10}, {kQ, 3, 7}});
    ASSERT_GT(first, 0);
    // This order has two rows, so the row to sell from must be chosen. MIN(dj_jlid) takes the
    // first one, P, and the sale of 4 leaves Q untouched.
    ASSERT_GT(sellFromOrder(scalar(QStringLiteral("SELECT MIN(dj_jlid) FROM cddraftorder WHERE dcode = :p1"), {first}), 4), 0);
    const int second = order(151, kC1, {{kP, 2, 10}});
    ASSERT_GT(second, 0);
    ASSERT_GT(order(150, kS1, {{kP, 5, 5}}), 0);
    // Grouping 0 orders the rows by goods. The session can be swapped to read as another operator,
    // but @Oper_id stays kManager in every call, so any difference between sessions comes from the
    // connection and not from that slot.
    auto rows = [&](const char* side, int grouping, const QString& goods = QStringLiteral("00000"), ServerConnection* s = nullptr) {
        return openProc(s ? *s : *c, QStringLiteral("Suc_BB_dd_mx"),
                        pairs({{QStringLiteral("@cMode"), QString::fromLatin1(side)},
                               {QStringLiteral("@lMode"), grouping},
                               {QStringLiteral("@szdcid"), QStringLiteral("00000")},
                               {QStringLiteral("@szscid"), goods},
                               {QStringLiteral("@szDataid"), QStringLiteral("00000")},
                               {QStringLiteral("@szzcid"), QStringLiteral("00000")},
                               {QStringLiteral("@szccid"), QStringLiteral("00000")},
                               {QStringLiteral("@szBeginDate"), QStringLiteral("2026-03-01")},
                               {QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")},
                               {QStringLiteral("@Oper_id"), kManager}}));
    };
    // By goods: P of both orders, then Q.
    const DataPacket byGoods = rows("S", 0);
    ASSERT_EQ(byGoods.rowCount(), 3);
    // The rows are P of the first order, P of the second, then Q. For the first row 10 are ordered
    // and 4 sold, leaving 6; at a price of 10 the amounts are 100, 40 and 60. Q has 3 at 7, which
    // gives 21, all of it open.
    EXPECT_EQ(decimals(byGoods, QStringLiteral("QTY1")), (QStringList{QStringLiteral("10"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(decimals(byGoods, QStringLiteral("QTY2")), (QStringList{QStringLiteral("4"), QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_EQ(decimals(byGoods, QStringLiteral("QTY3")), (QStringList{QStringLiteral("6"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(decimals(byGoods, QStringLiteral("TOTAL1")),
              (QStringList{QStringLiteral("100"), QStringLiteral("20"), QStringLiteral("21")}));
    EXPECT_EQ(decimals(byGoods, QStringLiteral("TOTAL2")), (QStringList{QStringLiteral("40"), QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_EQ(decimals(byGoods, QStringLiteral("TOTAL3")), (QStringList{QStringLiteral("60"), QStringLiteral("20"), QStringLiteral("21")}));
    EXPECT_EQ(byGoods.value(0, byGoods.fieldIndex(u"dCODE")).toLongLong(), first);
    EXPECT_EQ(byGoods.value(1, byGoods.fieldIndex(u"dCODE")).toLongLong(), second);
    EXPECT_EQ(byGoods.value(2, byGoods.fieldIndex(u"scid")).toString(), kQ);
    EXPECT_EQ(rows("S", 0, kQ).rowCount(), 1);
    EXPECT_EQ(rows("I", 1).rowCount(), 1) << "the purchase side reads the purchase orders";
    EXPECT_EQ(decimals(rows("I", 1), QStringLiteral("TOTAL1")), QStringList{QStringLiteral("25")});

    // A purchase order's amounts are cost: hidden without the cost-view right, quantities not.
    const QString clerk = QStringLiteral("0000000002"), password = QStringLiteral("clerk-Pass 2");
    // The new operator is given no cost-view right, and a session of its own is opened beside the
    // manager's.
    db->addOperator(clerk, QStringLiteral("002"), QStringLiteral("出纳"), password);
    auto other = openSession(*server, clerk, password);
    // The packet still names the manager as operator, so the zero amount shows that the right is
    // taken from the signed-in session. The manager saw 25 for the same row, 5 at 5.
    const DataPacket hidden = rows("I", 1, QStringLiteral("00000"), other.get());
    EXPECT_EQ(decimals(hidden, QStringLiteral("TOTAL1")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(decimals(hidden, QStringLiteral("QTY1")), QStringList{QStringLiteral("5")});
    EXPECT_EQ(decimals(rows("S", 0, QStringLiteral("00000"), other.get()), QStringLiteral("TOTAL1")).first(), QStringLiteral("100"))
        << "a sales order's amounts are no cost";
}

// The check returns 0 while everything the order refers to is usable, otherwise a code for the
// kind of problem, with the id of the culprit in an output parameter.
TEST_P(PostingProcedures, TheOrderCheckNamesWhatIsNoLongerUsable)
{
    const int o = order(150, kS1, {{kP, 2, 5}, {kQ, 1, 5}});
    ASSERT_GT(o, 0);
    auto check = [&] { return execProc(*c, QStringLiteral("Suc_JC_DD;1"), pairs({{QStringLiteral("@dcode"), o}})); };
    EXPECT_EQ(check().result.toInt(), 0);
    db->exec(QStringLiteral("UPDATE gtion SET deled = 1 WHERE dataid = :p1"), {kQ});
    CallResult r = check();
    EXPECT_EQ(r.result.toInt(), -6001);
    // Output parameters come back in the third argument of the call, hence at(2); the first two
    // are the procedure name and the input packet.
    EXPECT_EQ(packetValue(r.args.at(2), QStringLiteral("@szscido")).toString(), kQ);
    // Q stays deleted while the partner is deleted as well. The answer changes from the goods code
    // to the partner code, so the partner is reported ahead of the goods.
    db->exec(QStringLiteral("UPDATE ction SET deled = 1 WHERE dataid = :p1"), {kS1});
    r = check();
    EXPECT_EQ(r.result.toInt(), -6013);
    EXPECT_EQ(packetValue(r.args.at(2), QStringLiteral("@szdcido")).toString(), kS1);
    EXPECT_EQ(execProc(*c, QStringLiteral("Suc_JC_DD;1"), pairs({{QStringLiteral("@dcode"), 99999}})).result.toInt(), -6052);
}

// Posted rows are in dly and draft rows in cddraft, and the caller names the table. The same bill
// number therefore gives rows from one table and none from the other.
TEST_P(PostingProcedures, LoadingReadsTheRowTableOfTheBillsState)
{
    db->exec(QStringLiteral("UPDATE gtion SET wh_mc = 'Goods P' WHERE dataid = :p1"), {kP});
    ASSERT_GT(buy(kP, 20, 6), 0);
    const int sale = sell(kP, 15);
    const QVariantList rows{rowPacket(11, QStringLiteral("2026-03-10"), kC1, {kP, 2, 10})};
    const int draft = process(pmDraft, ownerData(headPacket(11, QStringLiteral("2026-03-10"), kC1), rows)).result.toInt();
    auto load = [&](const char* table, int dcode) {
        return openProc(*c, QStringLiteral("dbo.Suc_Load_dj;1"),
                        pairs({{QStringLiteral("@dbname"), QString::fromLatin1(table)},
                               {QStringLiteral("@dcode"), dcode},
                               {QStringLiteral("@oper_id"), kManager}}));
    };
    const DataPacket posted = load("dly", sale);
    ASSERT_EQ(posted.rowCount(), 1);
    EXPECT_EQ(column(posted, QStringLiteral("Pwh_mc")), QStringList{QStringLiteral("Goods P")});
    // Goods going out are stored as negative: the sale of 15 reads -15, and its cost is -90, 15 at
    // the purchase price of 6. The draft below has not moved any stock and keeps the 2 as entered.
    EXPECT_EQ(decimals(posted, QStringLiteral("qty")), QStringList{QStringLiteral("-15")}) << "posted rows keep their stock sign";
    EXPECT_EQ(decimals(posted, QStringLiteral("cbtotal")), QStringList{QStringLiteral("-90")});
    const DataPacket drafted = load("cddraft", draft);
    ASSERT_EQ(drafted.rowCount(), 1);
    EXPECT_EQ(decimals(drafted, QStringLiteral("qty")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(load("dly", draft).rowCount(), 0) << "a draft has no posted rows";
    EXPECT_ANY_THROW(
        openProc(*c, QStringLiteral("dbo.Suc_Load_dj;1"),
                 pairs({{QStringLiteral("@dbname"), QStringLiteral("dly d; DELETE FROM dly --")}, {QStringLiteral("@dcode"), sale}})))
        << "the row table is one of the bill tables, never a text put into the statement";
    // One row from the purchase and one from the sale. The draft's row is in cddraft and does not
    // count here, and the refused call has removed nothing.
    EXPECT_EQ(count("dly"), 2);
}

// Steps between bills of one type. A result of 0 means there is no such bill, so callers must not
// take it for a bill number.
TEST_P(PostingProcedures, NavigationFindsTheNeighbouringBillsOfTheType)
{
    const int a = buy(kP, 1, 5), b = buy(kP, 1, 5), d = buy(kP, 1, 5);
    // The sale is posted after d, so it has the chance to be returned as the bill following d; the
    // 0 expected for mode 2 from d shows that bills of another type are passed over.
    ASSERT_GT(sell(kP, 1), 0); // another type in between
    struct Case {
        int mode, from, expected;
    };
    // From b, the middle of three, the previous bill is also the first and the next is also the
    // last, so modes 0 and 1 agree here, as do 2 and 3. The last two cases step off either end.
    const Case cases[] = {{0, b, a}, {1, b, a}, {2, b, d}, {3, b, d}, {1, a, 0}, {2, d, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.mode);
        EXPECT_EQ(execProc(*c, QStringLiteral("Suc_HQ_SXdj;1"),
                           pairs({{QStringLiteral("@nMode"), k.mode},
                                  {QStringLiteral("@nbillstyle"), 34},
                                  {QStringLiteral("@ndcode"), k.from},
                                  {QStringLiteral("@nPeriod"), 3}}))
                      .result.toInt(),
                  k.expected);
    }
    EXPECT_EQ(execProc(*c, QStringLiteral("Suc_HQ_SXdj;1"),
                       pairs({{QStringLiteral("@nMode"), 0},
                              {QStringLiteral("@nbillstyle"), 34},
                              {QStringLiteral("@ndcode"), b},
                              {QStringLiteral("@nPeriod"), 4}}))
                  .result.toInt(),
              0)
        << "no bill of that type in period 4";
    EXPECT_EQ(execProc(*c, QStringLiteral("Suc_HQ_SXdj;1"),
                       pairs({{QStringLiteral("@nMode"), 3},
                              {QStringLiteral("@nbillstyle"), 34},
                              {QStringLiteral("@ndcode"), 0},
                              {QStringLiteral("@nPeriod"), 2}}))
                  .result.toInt(),
              d)
        << "the bills of a later period are found from the open period before it";
}

// Covers three ways to make a draft from an existing bill: a copy of the same type, a copy into
// another type, and handing a draft to another operator.
TEST_P(PostingProcedures, CopiesBecomeDraftsOfTheirOwnOrAnotherType)
{
    ASSERT_GT(buy(kP, 20, 6), 0);
    const int sale = sell(kP, 5);
    const int copy = execProc(*c, QStringLiteral("dbo.Suc_FZ_Draft;1"), pairs({{QStringLiteral("@dcode"), sale}})).result.toInt();
    ASSERT_GT(copy, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Draft FROM sd_lead WHERE dcode = :p1"), {copy}), 1);
    // The posted row holds -5, but the copy holds 5, the quantity as a user enters it. Its cost is
    // 0 because a draft has not been costed; the cost is worked out when it is posted.
    EXPECT_EQ(scalar(QStringLiteral("SELECT qty FROM cddraft WHERE dcode = :p1"), {copy}), 5 * kQty);
    EXPECT_EQ(scalar(QStringLiteral("SELECT cbtotal FROM cddraft WHERE dcode = :p1"), {copy}), 0);
    EXPECT_EQ(execProc(*c, QStringLiteral("dbo.Suc_FZ_Draft;1"), pairs({{QStringLiteral("@dcode"), 99999}})).result.toInt(), -6052);

    // The result is a message number, not the number of the new bill, so the copy has to be found
    // through its type and the count of heads.
    auto copyTo = [&](int dcode, int target, int source) {
        return execProc(*c, QStringLiteral("Suc_Fzdraftto;1"),
                        pairs({{QStringLiteral("@dCode"), dcode},
                               {QStringLiteral("@billstyle"), target},
                               {QStringLiteral("@zdy1"), source},
                               {QStringLiteral("@szzcid"), QString()}}))
            .result.toInt();
    };
    // sd_lead holds the heads of posted bills and drafts alike, so only the difference after the
    // copy matters, not the count itself.
    const qint64 drafts = count("sd_lead");
    EXPECT_EQ(copyTo(copy, 45, 11), 2214) << "the number of the message that reports the copy";
    EXPECT_EQ(count("sd_lead"), drafts + 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE billstyle = 45 AND Draft = 1")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM cddraft WHERE billstyle = 45")), 1);
    EXPECT_EQ(copyTo(copy, 4, 11), -8114) << "money bills are not copy targets";
    EXPECT_EQ(copyTo(copy, 45, 34), -8114) << "the source type must be the draft's";

    db->addOperator(QStringLiteral("0000000009"), QStringLiteral("009"), QStringLiteral("Other"), QStringLiteral("pw 9"));
    // Handing on returns a new bill number, and @IsDelete 1 removes the draft it came from. From
    // here on copy no longer exists, so the checks that use it have to come before.
    const int handed = execProc(*c, QStringLiteral("Suc_Tjdraft;1"),
                                pairs({{QStringLiteral("@dCode"), copy},
                                       {QStringLiteral("@ZDR"), QStringLiteral("0000000009")},
                                       {QStringLiteral("@IsDelete"), 1}}))
                           .result.toInt();
    ASSERT_GT(handed, 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ZDR FROM sd_lead WHERE dcode = :p1"), {handed}).toString(), "0000000009");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE dcode = :p1"), {copy}), 0) << "handed on and deleted";
    EXPECT_EQ(execProc(*c, QStringLiteral("Suc_Tjdraft;1"),
                       pairs({{QStringLiteral("@dCode"), sale}, {QStringLiteral("@ZDR"), kManager}, {QStringLiteral("@IsDelete"), 0}}))
                  .result.toInt(),
              -6052)
        << "a posted bill is not handed on";
}

// Posting a draft creates a new bill and keeps the draft's head with a link to it. That link, the
// refusals and what a failed attempt leaves behind are checked in turn.
TEST_P(PostingProcedures, AStoredDraftIsPostedOnce)
{
    ASSERT_GT(buy(kP, 10, 6), 0);
    const QVariantList rows{rowPacket(11, QStringLiteral("2026-03-12"), kC1, {kP, 4, 10})};
    const int draft = process(pmDraft, ownerData(headPacket(11, QStringLiteral("2026-03-12"), kC1), rows)).result.toInt();
    ASSERT_GT(draft, 0);
    auto post = [&] {
        return execProc(*c, QStringLiteral("dbo.Suc_MainVChgz;1"),
                        pairs({{QStringLiteral("@ndcode"), draft},
                               {QStringLiteral("@szcddraftName"), QString()},
                               {QStringLiteral("@szBakSerialName"), QString()}}));
    };
    const int posted = post().result.toInt();
    ASSERT_GT(posted, 0);
    // The purchase put 10 in stock at 6.00, 60 in all. Posting the 4 takes out 24 and leaves 6
    // pieces worth 36.
    EXPECT_EQ(rowCost(posted, kP), std::make_pair(-24 * kMoney, 6 * kQty));
    EXPECT_EQ(pool(kP), (Stock{6 * kQty, 36 * kMoney}));
    // The draft's head remains and PostedTo names the bill made from it, so a second attempt can
    // be told from a first and gets -8114. A number that is not a draft at all gets -6052 instead.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PostedTo FROM sd_lead WHERE dcode = :p1"), {draft}), posted);
    EXPECT_EQ(post().result.toInt(), -8114) << "a draft is posted once";
    EXPECT_EQ(execProc(*c, QStringLiteral("dbo.Suc_MainVChgz;1"), pairs({{QStringLiteral("@ndcode"), posted}})).result.toInt(), -6052)
        << "a posted bill is no draft";
    // A draft that cannot be posted is refused with its goods and keeps nothing.
    const QVariantList tooMany{rowPacket(11, QStringLiteral("2026-03-12"), kC1, {kP, 40, 10})};
    // 40 are asked for with only 6 left in stock. The heads are counted after this draft is saved,
    // so an unchanged count means the failed posting left no head of its own behind.
    const int big = process(pmDraft, ownerData(headPacket(11, QStringLiteral("2026-03-12"), kC1), tooMany)).result.toInt();
    const qint64 bills = count("sd_lead");
    const CallResult r = execProc(*c, QStringLiteral("dbo.Suc_MainVChgz;1"), pairs({{QStringLiteral("@ndcode"), big}}));
    EXPECT_EQ(r.result.toInt(), -2251);
    EXPECT_EQ(packetValue(r.args.at(2), QStringLiteral("@szscido")).toString(), kP);
    EXPECT_EQ(count("sd_lead"), bills);
    // A draft of a type that does not post is refused in its own words, not as a server fault.
    const int other = process(pmDraft, ownerData(headPacket(11, QStringLiteral("2026-03-12"), kC1), rows)).result.toInt();
    ASSERT_GT(other, 0);
    // The draft is saved as an ordinary sale and its type is changed afterwards in the table, so
    // that it reaches the posting procedure with valid rows and only the type is wrong.
    db->exec(QStringLiteral("UPDATE sd_lead SET billstyle = 7 WHERE dcode = :p1"), {other});
    const QString why = refusal(*c, u"ExecuteProc",
                                {QStringLiteral("dbo.Suc_MainVChgz;1"), pairs({{QStringLiteral("@ndcode"), other}}), QVariant()});
    EXPECT_TRUE(why.contains(u"不是可以过账的单据")) << why.toStdString();
    EXPECT_FALSE(why.contains(u"服务器执行")) << why.toStdString();
    // The one extra head is the draft saved just above; the refused posting added none.
    EXPECT_EQ(count("sd_lead"), bills + 1);
}

// Three purchases of 10 at 5, 7 and 9, the last one reversed. Neither read may let the 9 through.
TEST_P(PostingProcedures, PriceReadsListTheLivePurchases)
{
    ASSERT_GT(buy(kP, 10, 5), 0);
    ASSERT_GT(buy(kP, 10, 7), 0);
    const int reversed = buy(kP, 10, 9);
    ASSERT_GT(reverse(reversed), 0);
    const DataPacket latest = openProc(*c, QStringLiteral("Suc_BB_zxprice"),
                                       pairs({{QStringLiteral("@cMode"), QStringLiteral("B")},
                                              {QStringLiteral("@szscid"), kP},
                                              {QStringLiteral("@szBeginDate"), QStringLiteral("2026-01-01")},
                                              {QStringLiteral("@szEndDate"), QStringLiteral("2026-12-31")},
                                              {QStringLiteral("@Oper_ID"), kManager}}));
    // Newest first, so the 7 comes before the 5.
    EXPECT_EQ(decimals(latest, QStringLiteral("PRICE")), (QStringList{QStringLiteral("7"), QStringLiteral("5")}));
    const DataPacket analysis = openProc(*c, QStringLiteral("Suc_BB_jjhprice"),
                                         pairs({{QStringLiteral("@szscid"), kP},
                                                {QStringLiteral("@szBeginDate"), QStringLiteral("2026-01-01")},
                                                {QStringLiteral("@szEndDate"), QStringLiteral("2026-12-31")},
                                                {QStringLiteral("@Oper_ID"), kManager}}));
    ASSERT_EQ(analysis.rowCount(), 1);
    EXPECT_EQ(decimals(analysis, QStringLiteral("ZDJJ1")), QStringList{QStringLiteral("5")});
    // (10 × 5 + 10 × 7) / 20 = 6. If the reversed purchase still counted, the average would be 7
    // and the last figure 9.
    EXPECT_EQ(decimals(analysis, QStringLiteral("PJJJ1")), QStringList{QStringLiteral("6")});
    EXPECT_EQ(decimals(analysis, QStringLiteral("ZJJJ1")), QStringList{QStringLiteral("7")});
}

// Book stock as of a date comes from the maintained stock: the opening
// snapshot plus the moves up to the date, which is what a replay of every
// posted bill up to that day gives.
TEST_P(PostingProcedures, BookStockAsOfADateIsTheSnapshotPlusTheMovesSince)
{
    // An opening of P in W1: 2 at 4.00, in the openings, in the maintained
    // stock and in the snapshot of the period before the first.
    db->exec(QStringLiteral("INSERT INTO qsckgoods (scid, ccid, Qty, Price, Total) VALUES (:p1, :p2, :p3, :p4, :p5)"),
             {kP, kW1, 2 * kQty, 4 * kQty, 8 * kMoney});
    db->exec(QStringLiteral("INSERT INTO sckgoods (scid, ccid, dcid, qty, price, total) VALUES (:p1, :p2, '', :p3, :p4, :p5)"),
             {kP, kW1, 2 * kQty, 4 * kQty, 8 * kMoney});
    db->exec(QStringLiteral("INSERT INTO sckgoods_cb (scid, qty, total, last_avg) VALUES (:p1, :p2, :p3, :p4)"),
             {kP, 2 * kQty, 8 * kMoney, 4 * kQty});
    // The snapshot row refers to the warehouse row by its ID, which the database assigns, so the
    // stock row has to be inserted first and its ID read back.
    const qint64 w1 = scalar(QStringLiteral("SELECT ID FROM sckgoods WHERE scid = :p1 AND ccid = :p2"), {kP, kW1});
    db->exec(QStringLiteral("INSERT INTO kc_qm (Period, scid, ccid, Orderid, Qty, cbTotal) VALUES (0, :p1, :p2, :p3, :p4, :p5)"),
             {kP, kW1, w1, 2 * kQty, 8 * kMoney});
    // The snapshot per goods, without a warehouse, matching the sckgoods_cb row above as kc_qm
    // matches the sckgoods row.
    db->exec(QStringLiteral("INSERT INTO kc_cb_qm (Period, scid, Qty, cbTotal) VALUES (0, :p1, :p2, :p3)"), {kP, 2 * kQty, 8 * kMoney});
    // With the opening, 10 at 5 makes 12 pieces worth 58.00, an average of 4.8333. The sale of 4
    // and the transfer of 2 below are costed from that average.
    ASSERT_GT(post(34, kS1, {{kP, 10, 5}}, QStringLiteral("2026-03-10")), 0);
    ASSERT_GT(post(11, kC1, {{kP, 4, 9}}, QStringLiteral("2026-03-11")), 0);                    // cost 19.3333
    ASSERT_GT(post(17, QString(), {{kP, 2, 0, 0, kW1, kW2}}, QStringLiteral("2026-03-12")), 0); // 9.6667 to W2
    ASSERT_GT(post(34, kS1, {{kP, 10, 7, -1, kW2}}, QStringLiteral("2026-04-05")), 0);
    ASSERT_GT(post(34, kS1, {{kQ, 1, 3}}, QStringLiteral("2026-03-10")), 0);
    struct Case {
        const char* date;
        QString goods, store;
        qint64 qty, total; // units
    };
    // Totals are in units of 1/10000. W1 goes 8.00, then 58.00, then 38.6667 after the sale and
    // 29.0000 after the transfer, which puts 9.6667 into W2. Over all warehouses the transfer
    // cancels out, so the end of March still shows 38.6667. April adds 70.00, giving 108.6667, and
    // the group 00001 also takes in Q for 3.00.
    const Case cases[] = {
        {"2026-03-09", kP, kW1, 2 * kQty, 80000},          {"2026-03-10", kP, kW1, 12 * kQty, 580000},
        {"2026-03-11", kP, kW1, 8 * kQty, 386667},         {"2026-03-12", kP, kW1, 6 * kQty, 290000},
        {"2026-03-12", kP, kW2, 2 * kQty, 96667},          {"2026-03-31", kP, QString(), 8 * kQty, 386667},
        {"2026-04-30", kP, QString(), 18 * kQty, 1086667}, {"2026-04-30", QStringLiteral("00001"), QString(), 19 * kQty, 1116667},
    };
    auto curtotal = [&](const QString& goods, const QString& store, const QString& date) {
        const CallResult r = execProc(*c, QStringLiteral("Suc_HQ_Curtotal;1"),
                                      pairs({{QStringLiteral("@szselect"), QStringLiteral("gtion")},
                                             {QStringLiteral("@szscid"), goods},
                                             {QStringLiteral("@szccid"), store},
                                             {QStringLiteral("@szEndDate"), date}}));
        // Outputs travel as floating point.
        return std::make_pair(qint64(std::llround(packetValue(r.args.at(2), QStringLiteral("@dQty")).toDouble() * kQty)),
                              qint64(std::llround(packetValue(r.args.at(2), QStringLiteral("@dTotal")).toDouble() * kMoney)));
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.date);
        const auto [qty, total] = curtotal(k.goods, k.store, QString::fromLatin1(k.date));
        // The replay: the opening plus every posted move dated up to the day.
        const QString storeFilter = k.store.isEmpty() ? QStringLiteral("''") : QStringLiteral("'%1'").arg(k.store);
        const qint64 movedQty =
            scalar(QStringLiteral("SELECT COALESCE(SUM(Qty), 0) FROM kc_mx WHERE substr(scid, 1, length(:p1)) = :p2 AND Date <= :p3 "
                                  "AND (%1 = '' OR ccid = %1)")
                       .arg(storeFilter),
                   {k.goods, k.goods, QString::fromLatin1(k.date)});
        // kc_mx holds the moves but not the opening, so its 2 pieces are added by hand, and only
        // where the question covers P and W1.
        const qint64 opened = (k.goods == kP || k.goods == u"00001") && (k.store.isEmpty() || k.store == kW1) ? 2 * kQty : 0;
        EXPECT_EQ(qty, k.qty);
        EXPECT_EQ(qty, movedQty + opened) << "equals the replay";
        EXPECT_EQ(total, k.total);
    }
    // Without a date: the maintained warehouse rows; a long goods id fits.
    EXPECT_EQ(curtotal(kP, kW2, QString()), std::make_pair(12 * kQty, qint64(796667)));
    EXPECT_EQ(curtotal(QString(50, u'9'), QString(), QString()), std::make_pair(qint64(0), qint64(0)));
}

// Runs every test once on SQLite and once on PostgreSQL, so the SQL written in the tests has to be
// valid on both. The engine's label becomes the suffix of the test name, where GoogleTest accepts
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Engines, PostingProcedures, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
