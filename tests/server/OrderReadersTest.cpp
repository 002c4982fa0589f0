// The readers of the order summaries, the order stock status and the sales
// and purchase summaries, called as their windows call them, over a small
// set of orders partly executed, one stopped and one completed, and the
// bills that executed them.
#include "PostingFixture.h"

using namespace Qt::StringLiterals;

namespace {

// Checks the report procedures for orders, sales and purchases against figures that can be worked
// out by hand from one small set of bills. SetUp of the fixture class builds the trees, four
// orders and the bills around them, and keeps the order numbers in members that the tests compare
// with. Each test then calls a procedure through a helper or a local lambda and turns the returned
// packet into texts with cells. The data is shared by the expectations of all tests, so a changed
// quantity, price, date or employee in SetUp moves figures in many of them. The suite runs once
// per database engine.
const QString kRoot = QStringLiteral("00000");
const QString kGoodsClass = QStringLiteral("00001");
// The id starts with the id of its class, five digits more for the next level.
const QString kGoodsSubclass = QStringLiteral("0000100001");
// Equal to kGoodsClass in value, but it is an id in ction and not in gtion, so the two must not be
// exchanged in a condition.
const QString kPartnerClass = QStringLiteral("00001");
const QString kC2 = QStringLiteral("00002");
const QString kE2 = QStringLiteral("0000000003");
const QString kBrand = QStringLiteral("0000000001");

// Holds the common data and the calls. Orders are made in two steps, saved by order and then,
// where needed, executed by fromOrder, which relies on firstRow to find the row it takes from. A
// test may add records of its own, but the figures of the four orders are fixed once SetUp is
// done.
class OrderReaders : public PostingFixture {
protected:
    // The order of the steps matters: tree records come before the bills, stock before the sales
    // that consume it, and each order before the bill that executes it. A failed ASSERT ends
    // SetUp, and GoogleTest then leaves out the test body, so no test runs over half the data.
    void SetUp() override
    {
        PostingFixture::SetUp();
        // A skip raised in the base SetUp returns only from that function, so without this check
        // the statements below would still run in a test already skipped.
        if (IsSkipped())
            return;
        // The trees above the fixture's records.
        db->exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc) VALUES (:p1, '00000', 1, 1, '01', '商品类')"),
                 {kGoodsClass});
        // Sits between the class and the goods, so the goods tree has three levels to walk: class,
        // subclass, goods. The five children are the goods the sales and purchase lists count
        // later.
        db->exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc) VALUES (:p1, :p2, 2, 5, '0101', '小类')"),
                 {kGoodsSubclass, kGoodsClass});
        // P alone gets the unit and the brand. The brand summary therefore must show P's figures
        // without those of Q.
        db->exec(QStringLiteral("UPDATE gtion SET ACode = 'P01', wh_mc = '商品P', unit_mc1 = '个', Branddataid = :p1 WHERE dataid = :p2"),
                 {kBrand, kP});
        db->exec(QStringLiteral("UPDATE gtion SET ACode = 'Q01', wh_mc = '商品Q' WHERE dataid = :p1"), {kQ});
        db->exec(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, child, ACode, wh_mc) VALUES (:p1, '00000', 1, 2, '01', '单位类')"),
                 {kPartnerClass});
        // C2 stands at the root beside the partner class, while C1 is under the class. A summary
        // at the root thus has one row for a class and one for a single partner.
        db->exec(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, child, ACode, wh_mc) VALUES (:p1, '00000', 1, 0, '02', '客户二')"),
                 {kC2});
        // The code 0102 continues the class code 01, and C1 sorts before C2 with its 02 in the
        // lists.
        db->exec(QStringLiteral("UPDATE ction SET wh_mc = '客户一', ACode = '0102' WHERE dataid = :p1"), {kC1});
        db->exec(QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, child, aCode, wh_mc) VALUES (:p1, '00000', 1, 0, '003', '职员二')"),
                 {kE2});
        db->exec(
            QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, child, ACode, wh_mc) VALUES ('00001', '00000', 1, 2, '01', '仓库类')"));
        db->exec(QStringLiteral("INSERT INTO Q_PP (dataid, Pid, Lel, child, ACode, wh_mc) VALUES (:p1, '00000', 1, 0, 'B1', '品牌一')"),
                 {kBrand});

        // Stock: P 20 and Q 20 bought at 5.00 with 17 % tax.
        ASSERT_GT(post(34, kS1, {taxed(kP, 20, 5, 17)}), 0);
        // Each bill is 20 x 5.00 = 100 before tax and 17 tax, so together with the purchase of
        // order C the goods all cost 5.00 apiece, which keeps the cost figures of the sales
        // simple.
        ASSERT_GT(post(34, kS1, {taxed(kQ, 20, 5, 17)}), 0);
        // Sales order A to C1 by the manager: P 10 at 10.00, Q 4 at 5.00; 4 of P executed.
        orderA = order(151, kC1, {taxed(kP, 10, 10, 17), taxed(kQ, 4, 5, 3.4)}, kManager);
        // The order number doubles as the success sign: a value above 0 means the order was
        // stored.
        ASSERT_GT(orderA, 0);
        // Takes 4 of the 10 P, 40.00 with 6.80 tax, and leaves 6 open. The date, the 11th, lies
        // after the purchase of the 10th, so a stock reading at the 10th can tell the two apart.
        ASSERT_GT(fromOrder(11, kC1, firstRow(orderA), taxed(kP, 4, 10, 6.8), QStringLiteral("2026-03-11"), kManager), 0);
        // Sales order B to C2 by E2: P 3 at 10.00, stopped by the user.
        orderB = order(151, kC2, {taxed(kP, 3, 10, 5.1)}, kE2);
        ASSERT_GT(orderB, 0);
        // Stopping leaves the order's rows in place. B still counts in the order summaries with 3
        // ordered and 3 open, but no longer in the stock status and the picker list.
        ASSERT_EQ(execProc(*c, QStringLiteral("Suc_BB_wcorder"),
                           pairs(
                               {{QStringLiteral("@dcode"), orderB}, {QStringLiteral("@zdy1"), 1}, {QStringLiteral("@Oper_ID"), kManager}}))
                      .result.toInt(),
                  0);
        // Purchase order C from S1: P 5 at 5.00, completed by a purchase.
        orderC = order(150, kS1, {taxed(kP, 5, 5, 4.25)}, kManager);
        ASSERT_GT(orderC, 0);
        // Takes the full 5, so nothing of C stays open, and raises the stock of P from 20 to 25 on
        // the 10th.
        ASSERT_GT(fromOrder(34, kS1, firstRow(orderC), taxed(kP, 5, 5, 4.25), QStringLiteral("2026-03-10"), kManager), 0);
        // Purchase order D from S1: Q 8 at 4.00, open, dated in April.
        orderD = order(150, kS1, {taxed(kQ, 8, 4, 0)}, kManager);
        ASSERT_GT(orderD, 0);
        // The date is changed in the table because the order helper takes none. With an end date
        // of 31 March D is out of range, with 30 April it is in, which is how the tests check the
        // end date.
        db->exec(QStringLiteral("UPDATE sd_leadorder SET Date = '2026-04-02' WHERE dcode = :p1"), {orderD});
        // Sales besides the orders: Q 2 at 8.00 to C2 by E2; a return of 1 P from C1.
        const int sale = post(11, kC2, {taxed(kQ, 2, 8, 2.72)}, QStringLiteral("2026-03-12"));
        ASSERT_GT(sale, 0);
        // The employee is written after posting, as post is given none here. Without it the
        // summary by employee could not credit this sale to E2.
        db->exec(QStringLiteral("UPDATE sd_lead SET zcid = :p1 WHERE dcode = :p2"), {kE2, sale});
        const int ret = post(45, kC1, {taxed(kP, 1, 10, 1.7)}, QStringLiteral("2026-03-15"));
        ASSERT_GT(ret, 0);
        // Credits the return to the manager, who also made the sale of 4 P, so his net figure is 4
        // - 1 = 3.
        db->exec(QStringLiteral("UPDATE sd_lead SET zcid = :p1 WHERE dcode = :p2"), {kManager, ret});
    }

    // The rate is fixed at 17 but the tax amount comes from the caller and need not agree with it.
    // Order D passes 0 on 32.00, and its total with tax is expected to be 32, not 37.44, so the
    // readers must add the stored amount and not work it out from the rate.
    static BillLine taxed(const QString& goods, double qty, double price, double tax)
    {
        BillLine l{goods, qty, price};
        l.taxRate = 17;
        l.taxAmount = tax;
        return l;
    }
    // Saves first and then sets the employee on the stored head, since saveOrder has no argument
    // for it. It returns the number unchecked, so callers test that it is above 0.
    int order(int billstyle, const QString& partner, const QList<BillLine>& lines, const QString& employee)
    {
        const int dcode = saveOrder(billstyle, partner, lines);
        db->exec(QStringLiteral("UPDATE sd_leadorder SET zcid = :p1 WHERE dcode = :p2"), {employee, dcode});
        return dcode;
    }
    // The lowest row id of the order. Order A has two rows, and the sale of 4 P depends on this
    // being the row of P, which is the first line passed when A is saved.
    qint64 firstRow(int dcode)
    {
        return db->scalar(QStringLiteral("SELECT MIN(dj_jlid) FROM cddraftorder WHERE dcode = :p1"), {dcode}).toLongLong();
    }
    // A bill taking qty of the order row (Sourcedj_jlid = - row id).
    int fromOrder(int billstyle, const QString& partner, qint64 orderRow, BillLine line, const QString& date, const QString& employee)
    {
        // The line is taken by value, so setting the source here leaves the caller's line as it
        // was. The minus sign marks the id as that of an order row, and without this link the bill
        // would not count as execution of the order.
        line.sourceRow = -orderRow;
        const QVariantList rows{rowPacket(billstyle, date, partner, line)};
        // Head and rows are built with the same type, date and partner, and saved in one call,
        // whose result is the bill number.
        const int dcode = process(pmSave, ownerData(headPacket(billstyle, date, partner), rows)).result.toInt();
        db->exec(QStringLiteral("UPDATE sd_lead SET zcid = :p1 WHERE dcode = :p2"), {employee, dcode});
        return dcode;
    }

    // As the summary windows send their slots.
    DataPacket read(const char* procedure, const char* side, int mode, const QString& goods, const QString& partner,
                    const QString& employee, const char* end = "2026-03-31", ServerConnection* s = nullptr)
    {
        // The begin date is fixed at 1 March and the end defaults to 31 March, which leaves order
        // D out unless a test asks for a later end. A test may pass another session in s, but
        // @Oper_ID stays the manager's, so a difference in the answer then comes from the session.
        return openProc(s ? *s : *c, QString::fromLatin1(procedure),
                        pairs({{QStringLiteral("@cMode"), QString::fromLatin1(side)},
                               {QStringLiteral("@lMode"), mode},
                               {QStringLiteral("@szscid"), goods},
                               {QStringLiteral("@szdcid"), partner},
                               {QStringLiteral("@szzcid"), employee},
                               {QStringLiteral("@szBeginDate"), QStringLiteral("2026-03-01")},
                               {QStringLiteral("@szEndDate"), QString::fromLatin1(end)},
                               {QStringLiteral("@Oper_ID"), kManager}}));
    }
    QString callError(const char* procedure, const QVariant& inputs)
    {
        // Gives the error text of a refused call and an empty string for one that is accepted, so
        // tests compare with QString() in both directions.
        return refusal(*c, u"ExecuteProc", {QString::fromLatin1(procedure), inputs, QVariant()});
    }
    // A row's cells of the named columns as texts (decimals without trailing zeros).
    static QStringList cells(const DataPacket& p, qsizetype row, const QStringList& fields)
    {
        QStringList out;
        for (const QString& f : fields) {
            const QVariant v = p.value(row, p.fieldIndex(f));
            // Normalizing drops trailing zeros, so 40.00 and 40 give the same text. This makes the
            // expectations independent of the scale in which an engine returns a number.
            out.append(v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().normalized().toString() : v.toString());
        }
        return out;
    }
    // The order of these names is the order of the expected numbers: ordered, executed and open
    // quantity, then the six amounts. Open is ordered less executed throughout: QTY3 = QTY1 -
    // QTY2, TOTAL5 = TOTAL1 - TOTAL2 and TOTAL6 = TOTAL3 - TOTAL4.
    static QStringList orderFigures()
    {
        return QString::fromLatin1("QTY1 QTY2 QTY3 TOTAL1 TOTAL2 TOTAL3 TOTAL4 TOTAL5 TOTAL6").split(u' ');
    }
    // Splits at single blanks, so a name or value that itself contains a blank cannot be written
    // this way. UTF-8 is needed because some expectations hold Chinese names.
    static QStringList list(const char* texts) { return QString::fromUtf8(texts).split(u' '); }

    // Order numbers given by the database when SetUp saves the orders. They differ between runs,
    // so tests refer to these members and not to literals.
    int orderA = 0, orderB = 0, orderC = 0, orderD = 0;
};

} // namespace

// The goods summary: ordered, executed and open, before and with tax
// (TOTAL1/3 ordered, TOTAL2/4 executed, TOTAL5/6 open), one level at a time.
TEST_P(OrderReaders, TheGoodsSummarySumsEachLevelOfTheTree)
{
    // With the root as goods id the reader answers with the records directly below it, here the
    // one class, and sums everything underneath into that row.
    const DataPacket top = read("Suc_BB_ddtj_sp", "S", 0, kRoot, kRoot, kRoot);
    ASSERT_EQ(top.rowCount(), 1);
    EXPECT_EQ(cells(top, 0, list("ACODE wh_mc Dataid child")), (QStringList{u"01"_qs, u"商品类"_qs, kGoodsClass, u"1"_qs}));
    // Ordered is 10 + 4 + 3 = 17 pieces and 100 + 20 + 30 = 150. With tax it is 150 + 17 + 3.4 +
    // 5.1 = 175.5. Executed are 4 pieces at 40, or 46.8 with tax, which leaves 110 and 128.7 open.
    EXPECT_EQ(cells(top, 0, orderFigures()), list("17 4 13 150 40 175.5 46.8 110 128.7"))
        << "A: P 10 (4 executed), Q 4; B: P 3, stopped but not executed";
    const DataPacket inner = read("Suc_BB_ddtj_sp", "S", 0, kGoodsClass, kRoot, kRoot);
    ASSERT_EQ(inner.rowCount(), 1);
    // The class has a single subclass, so going down one level must not change the sums.
    EXPECT_EQ(cells(inner, 0, orderFigures()), cells(top, 0, orderFigures()));
    const DataPacket goods = read("Suc_BB_ddtj_sp", "S", 0, kGoodsSubclass, kRoot, kRoot);
    ASSERT_EQ(goods.rowCount(), 2) << "only the goods with order rows";
    EXPECT_EQ(cells(goods, 0, list("ACODE wh_mc unit_mc1 Dataid child")), (QStringList{u"P01"_qs, u"商品P"_qs, u"个"_qs, kP, u"0"_qs}));
    // P is in A and in B: 10 + 3 = 13 pieces, 130 before tax and 130 + 17 + 5.1 = 152.1 with it.
    // The 4 executed leave 9 pieces, 90 and 105.3.
    EXPECT_EQ(cells(goods, 0, orderFigures()), list("13 4 9 130 40 152.1 46.8 90 105.3"));
    EXPECT_EQ(cells(goods, 1, orderFigures()), list("4 0 4 20 0 23.4 0 20 23.4"));
    // The other dimensions narrow the rows.
    EXPECT_EQ(cells(read("Suc_BB_ddtj_sp", "S", 0, kGoodsSubclass, kC2, kRoot), 0, orderFigures()), list("3 0 3 30 0 35.1 0 30 35.1"));
    // E2 has only order B, which holds P alone, so Q drops out and one row is left.
    EXPECT_EQ(read("Suc_BB_ddtj_sp", "S", 0, kGoodsSubclass, kRoot, kE2).rowCount(), 1);
    // The purchase side: C completed; D dated in April only with a later end.
    const DataPacket bought = read("Suc_BB_ddtj_sp", "I", 0, kGoodsSubclass, kRoot, kRoot);
    // Q is ordered only by D, whose date is after the default end, so P of order C is the single
    // row.
    ASSERT_EQ(bought.rowCount(), 1);
    EXPECT_EQ(cells(bought, 0, orderFigures()), list("5 5 0 25 25 29.25 29.25 0 0"));
    // Row 0 is still P, and Q joins as row 1. Both totals with tax are 32 because D was saved with
    // a tax amount of 0.
    EXPECT_EQ(cells(read("Suc_BB_ddtj_sp", "I", 0, kGoodsSubclass, kRoot, kRoot, "2026-04-30"), 1, orderFigures()),
              list("8 0 8 32 0 32 0 32 32"));
}

TEST_P(OrderReaders, ThePartnerAndEmployeeSummariesGroupByTheOrdersHead)
{
    const DataPacket partners = read("Suc_BB_ddtj_dw", "S", 1, kRoot, kRoot, kRoot);
    ASSERT_EQ(partners.rowCount(), 2);
    EXPECT_EQ(cells(partners, 0, list("ACODE wh_mc Dataid child")), (QStringList{u"01"_qs, u"单位类"_qs, kPartnerClass, u"2"_qs}));
    // The class row covers C1's order A alone: 10 + 4 pieces, 100 + 20 = 120, and 120 + 17 + 3.4 =
    // 140.4 with tax.
    EXPECT_EQ(cells(partners, 0, orderFigures()), list("14 4 10 120 40 140.4 46.8 80 93.6"));
    EXPECT_EQ(cells(partners, 1, list("ACODE Dataid child")), (QStringList{u"02"_qs, kC2, u"0"_qs}));
    EXPECT_EQ(cells(partners, 1, orderFigures()), list("3 0 3 30 0 35.1 0 30 35.1"));
    EXPECT_EQ(partners.fieldIndex(u"GG"), -1) << "goods columns only by goods";
    // The goods condition works on the rows inside the orders. C2 ordered no Q, so its row
    // disappears, and the class keeps only the 4 Q of order A.
    const DataPacket ofQ = read("Suc_BB_ddtj_dw", "S", 1, kQ, kRoot, kRoot);
    ASSERT_EQ(ofQ.rowCount(), 1);
    EXPECT_EQ(cells(ofQ, 0, orderFigures()), list("4 0 4 20 0 23.4 0 20 23.4"));

    const DataPacket employees = read("Suc_BB_ddtj_zy", "S", 2, kRoot, kRoot, kRoot);
    ASSERT_EQ(employees.rowCount(), 2);
    EXPECT_EQ(cells(employees, 0, list("Dataid")), QStringList{kManager});
    // Among the sales orders the manager has just A, as does the partner class, so both groupings
    // must reach the same figures.
    EXPECT_EQ(cells(employees, 0, orderFigures()), cells(partners, 0, orderFigures()));
    EXPECT_EQ(cells(employees, 1, list("ACODE wh_mc Dataid")), (QStringList{u"003"_qs, u"职员二"_qs, kE2}));
    EXPECT_EQ(cells(employees, 1, orderFigures()), list("3 0 3 30 0 35.1 0 30 35.1"));
    EXPECT_EQ(read("Suc_BB_ddtj_zy", "S", 2, kRoot, kC2, kRoot).rowCount(), 1);
}

TEST_P(OrderReaders, TheListAndTheDetailLedgerShowTheRecordsAndRowsUnderARow)
{
    // The list: the records without children under the id, each its own.
    const DataPacket partners = read("Suc_BB_Orderlb", "S", 1, kRoot, kRoot, kRoot);
    ASSERT_EQ(partners.rowCount(), 2);
    // Unlike the summary, the list skips the partner class and shows C1 itself, although C1 is one
    // level further down than C2.
    EXPECT_EQ(cells(partners, 0, list("Dataid child")), (QStringList{kC1, u"0"_qs}));
    EXPECT_EQ(cells(partners, 0, orderFigures()), list("14 4 10 120 40 140.4 46.8 80 93.6"));
    EXPECT_EQ(cells(partners, 1, list("Dataid")), QStringList{kC2});
    EXPECT_EQ(column(read("Suc_BB_Orderlb", "S", 1, kRoot, kPartnerClass, kRoot), u"Dataid"_qs), QStringList{kC1})
        << "only under the class";
    const DataPacket goods = read("Suc_BB_Orderlb", "S", 0, kRoot, kRoot, kRoot);
    EXPECT_EQ(column(goods, u"Dataid"_qs), (QStringList{kP, kQ}));
    EXPECT_EQ(cells(goods, 0, list("GG type area unit_mc1")).size(), 4);
    // C and D both belong to the manager, so with April included the two orders still fold into
    // one employee row.
    EXPECT_EQ(column(read("Suc_BB_Orderlb", "I", 2, kRoot, kRoot, kRoot, "2026-04-30"), u"Dataid"_qs), QStringList{kManager});

    // The detail ledger of C1's row: the rows of order A.
    const DataPacket rows = read("Suc_BB_jhddmxtj1", "S", 1, kRoot, kC1, kRoot);
    // One ledger row per order row, not per order: A's lines for P and Q appear separately, and
    // order B to C2 is kept out by the partner condition.
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(cells(rows, 0, list("DATE BNAME PNAME dCODE unit_mc1")),
              (QStringList{u"2026-03-09"_qs, u"客户一"_qs, u"商品P"_qs, QString::number(orderA), u"个"_qs}));
    // The three totals here are before tax: 100 ordered, 40 executed, 60 open.
    EXPECT_EQ(cells(rows, 0, list("QTY1 QTY2 QTY3 TOTAL1 TOTAL2 TOTAL3")), list("10 4 6 100 40 60"));
    EXPECT_EQ(cells(rows, 1, list("QTY1 QTY2 QTY3 TOTAL1 TOTAL2 TOTAL3")), list("4 0 4 20 0 20"));
    EXPECT_EQ(read("Suc_BB_jhddmxtj1", "S", 0, kQ, kRoot, kRoot).rowCount(), 1);
    // The one row is that of order B, so a stopped order remains visible in the ledger.
    EXPECT_EQ(read("Suc_BB_jhddmxtj1", "S", 0, kRoot, kRoot, kE2).rowCount(), 1);
    // Order C is completed and still listed, while D is left out by its April date.
    EXPECT_EQ(read("Suc_BB_jhddmxtj1", "I", 0, kRoot, kRoot, kRoot).rowCount(), 1);
}

TEST_P(OrderReaders, PurchaseOrderAmountsAreHiddenWithoutTheCostRight)
{
    const QString clerk = QStringLiteral("0000000002"), password = QStringLiteral("clerk-Pass 2");
    db->addOperator(clerk, QStringLiteral("002"), QStringLiteral("出纳"), password);
    // Opens a second session for an operator who has been given no rights here. The calls below go
    // through it with the manager's id still in @Oper_ID, so the hiding must follow the session
    // and not the argument.
    auto other = openSession(*server, clerk, password);
    // The expected first amount differs because the readers answer at different levels: the
    // summary's row is the whole class, 130 for P plus 20 for Q, while the first row of the list
    // is P alone.
    for (const auto& [procedure, firstSalesAmount] : {std::pair("Suc_BB_ddtj_sp", "150"), std::pair("Suc_BB_Orderlb", "130")}) {
        SCOPED_TRACE(procedure);
        const DataPacket hidden = read(procedure, "I", 0, kRoot, kRoot, kRoot, "2026-03-31", other.get());
        ASSERT_EQ(hidden.rowCount(), 1);
        // The quantities of order C, 5 and 5, stay readable. The six amounts come back as 0 and
        // not as missing columns, so a window can show the same layout to both operators.
        EXPECT_EQ(cells(hidden, 0, orderFigures()), list("5 5 0 0 0 0 0 0 0"));
        EXPECT_EQ(cells(read(procedure, "S", 0, kRoot, kRoot, kRoot, "2026-03-31", other.get()), 0, list("TOTAL1")), list(firstSalesAmount))
            << "a sales order's amounts are no cost";
    }
    EXPECT_EQ(cells(read("Suc_BB_jhddmxtj1", "I", 0, kRoot, kRoot, kRoot, "2026-03-31", other.get()), 0, list("QTY1 TOTAL1 TOTAL2 TOTAL3")),
              list("5 0 0 0"));
}

TEST_P(OrderReaders, ReadersRefuseConditionsTheyDoNotKnow)
{
    // Leaves out the goods, partner, employee and end date. The accepted call in the loop shows
    // that these are optional, and that a refusal of the others is caused by the one value
    // changed.
    auto inputs = [](const char* side, int mode, const char* begin) {
        return pairs({{QStringLiteral("@cMode"), QString::fromLatin1(side)},
                      {QStringLiteral("@lMode"), mode},
                      {QStringLiteral("@szBeginDate"), QString::fromLatin1(begin)},
                      {QStringLiteral("@Oper_ID"), kManager}});
    };
    for (const char* procedure : {"Suc_BB_ddtj_sp", "Suc_BB_Orderlb", "Suc_BB_jhddmxtj1"}) {
        SCOPED_TRACE(procedure);
        EXPECT_NE(callError(procedure, inputs("X", 0, "2026-03-01")), QString()) << "no such side";
        EXPECT_NE(callError(procedure, inputs("S", 0, "2026-13-01")), QString()) << "no such date";
        // The counter-check with valid values: without it the two refusals above could come from
        // anything else in the call.
        EXPECT_EQ(callError(procedure, inputs("S", 0, "2026-03-01")), QString());
    }
    // The groupings used in these tests are 0 for goods, 1 for partners and 2 for employees, so 3
    // is the first unknown one.
    EXPECT_NE(callError("Suc_BB_Orderlb", inputs("S", 3, "2026-03-01")), QString()) << "no such grouping";
    // A goods id of quotes and percent signs is a value, never statement text.
    EXPECT_EQ(read("Suc_BB_ddtj_sp", "S", 0, u"' OR '1'='1"_qs, kRoot, kRoot).rowCount(), 0);
}

// The order stock status: book stock at the end date, the open quantities of
// orders neither completed nor stopped.
TEST_P(OrderReaders, TheOrderStockStatusShowsStockAndOpenOrders)
{
    // The warehouse defaults to the root, which means all of them. The stock is read at the end
    // date, so changing end alone moves the figures.
    auto status = [&](const char* end, const QString& store = kRoot) {
        return openProc(*c, QStringLiteral("Suc_HQ_DDck"),
                        pairs({{QStringLiteral("@szccid"), store},
                               {QStringLiteral("@szBeginDate"), QStringLiteral("2026-03-01")},
                               {QStringLiteral("@szEndDate"), QString::fromLatin1(end)},
                               {QStringLiteral("@cMode"), QStringLiteral("Stion")}}));
    };
    const QStringList figures = list("Acode wh_mc Qty jexistqty XExistQty");
    const DataPacket april = status("2026-04-30");
    ASSERT_EQ(april.rowCount(), 2);
    // The stock is 20 + 5 - 4 + 1 = 22. The open quantity of purchase orders is 0 as C is
    // completed, and that of sales orders is A's 10 - 4 = 6, without the 3 of the stopped order B.
    EXPECT_EQ(cells(april, 0, figures), list("P01 商品P 22 0 6")) << "25 in, 4 sold, 1 back; A's 6 open, B stopped, C completed";
    EXPECT_EQ(cells(april, 1, figures), list("Q01 商品Q 18 8 4")) << "D open in April";
    const DataPacket march10 = status("2026-03-10");
    ASSERT_EQ(march10.rowCount(), 2);
    // The stock goes back to 25 at the 10th, yet the open 6 already allows for the sale of the
    // 11th: the executed quantity is taken as it stands now, not as of the end date.
    EXPECT_EQ(cells(march10, 0, figures), list("P01 商品P 25 0 6")) << "before the sale of the 11th";
    // Neither the 2 sold on the 12th nor order D of April counts yet, so the stock is 20 and the
    // open purchase quantity 0.
    EXPECT_EQ(cells(march10, 1, figures), list("Q01 商品Q 20 0 4"));
    EXPECT_EQ(status("2026-04-30", kW2).rowCount(), 0) << "nothing in W2";
    EXPECT_EQ(cells(status("2026-04-30", kW1), 0, figures), list("P01 商品P 22 0 6")) << "rows without a warehouse are in the order's";
    // The procedure takes the kind of tree in @cMode, and a value other than the expected one is
    // refused even if it names an existing table.
    EXPECT_NE(callError("Suc_HQ_DDck", pairs({{QStringLiteral("@cMode"), u"gtion"_qs}})), QString());
}

// The template order statistics: the assembly templates with their
// product's stock and sales orders, and a template's components.
TEST_P(OrderReaders, TheTemplateStatisticsReadTheTemplatesAndTheirComponents)
{
    db->exec(QStringLiteral("UPDATE ction SET wh_mc = '供应商一' WHERE dataid = :p1"), {kS1});
    db->exec(QStringLiteral("UPDATE gtion SET ACode = 'X01', wh_mc = '组装X' WHERE dataid = :p1"), {kX});
    db->exec(QStringLiteral("INSERT INTO mb_ndx (TypeACode, wh_mc, scid, TypeKind) VALUES ('M1', '模板一', :p1, 1)"), {kX});
    // A template of the other kind, for splitting. It is here to be left out by the statistics,
    // which read the assembly kind.
    db->exec(QStringLiteral("INSERT INTO mb_ndx (TypeACode, wh_mc, scid, TypeKind) VALUES ('M2', '拆分模板', :p1, 2)"), {kY});
    const qint64 t = db->scalar(QStringLiteral("SELECT ID FROM mb_ndx WHERE TypeACode = 'M1'")).toLongLong();
    // The product itself is stored as a row with cMode 0, the components with cMode 1. The
    // component query must skip this row, which is why two parts are expected and not three.
    db->exec(QStringLiteral("INSERT INTO mb_dly (NdxId, scid, Qty, cMode) VALUES (:p1, :p2, 0, 0)"), {t, kX});
    // Quantities are stored as scaled integers with kQty for one unit: 2 * kQty reads back as 2
    // and kQty / 2 as 0.5.
    db->exec(QStringLiteral("INSERT INTO mb_dly (NdxId, scid, Qty, cMode) VALUES (:p1, :p2, :p3, 1)"), {t, kP, 2 * kQty});
    db->exec(QStringLiteral("INSERT INTO mb_dly (NdxId, scid, Qty, cMode) VALUES (:p1, :p2, :p3, 1)"), {t, kQ, kQty / 2});
    // X: 1 in stock, 3 on an open sales order.
    ASSERT_GT(post(34, kS1, {taxed(kX, 1, 30, 0)}), 0);
    // Nothing executes this order, so all 3 stay open beside the 1 in stock.
    ASSERT_GT(order(151, kC1, {taxed(kX, 3, 40, 0)}, kManager), 0);
    // The meaning of condition depends on the mode: with B it is a goods id to look under, with P
    // the id of a template as text.
    auto statistics = [&](const char* mode, const QString& condition, ServerConnection* s = nullptr) {
        return openProc(s ? *s : *c, QStringLiteral("Suc_BB_MbDDtj"),
                        pairs({{QStringLiteral("@cMode"), QString::fromLatin1(mode)},
                               {QStringLiteral("@szscID"), condition},
                               {QStringLiteral("@szBeginDate"), QStringLiteral("2026-03-01")},
                               {QStringLiteral("@szEndDate"), QStringLiteral("2026-04-30")},
                               {QStringLiteral("@Oper_ID"), kManager}}));
    };
    const DataPacket templates = statistics("B", kRoot);
    ASSERT_EQ(templates.rowCount(), 1) << "assembly templates only";
    EXPECT_EQ(cells(templates, 0, list("SCODE Acode pname QTY XExistQty dataid mname ID")),
              (QStringList{QString::number(t), u"X01"_qs, u"组装X"_qs, u"1"_qs, u"3"_qs, kX, u"模板一"_qs, QString::number(t)}));
    // The template for Y is of the splitting kind, so asking under Y finds none, while the same
    // call at the root returns the one for X.
    EXPECT_EQ(statistics("B", kY).rowCount(), 0) << "under the goods asked";
    const DataPacket parts = statistics("P", QString::number(t));
    ASSERT_EQ(parts.rowCount(), 2);
    // PQTY is what the template needs for one product, while the other quantities are those of the
    // stock status of P: 22 in stock, 0 open from suppliers, 6 open to customers.
    EXPECT_EQ(cells(parts, 0, list("BName dcid scid Acode PQTY QTY JExistQty XExistQty")),
              (QStringList{u"供应商一"_qs, kS1, kP, u"P01"_qs, u"2"_qs, u"22"_qs, u"0"_qs, u"6"_qs}));
    EXPECT_EQ(cells(parts, 1, list("scid PQTY QTY JExistQty XExistQty")), (QStringList{kQ, u"0.5"_qs, u"18"_qs, u"8"_qs, u"4"_qs}));
    // The last purchase price of the goods, which is cost.
    const QString clerk = QStringLiteral("0000000002"), password = QStringLiteral("clerk-Pass 2");
    db->addOperator(clerk, QStringLiteral("002"), QStringLiteral("出纳"), password);
    // Set directly with the same scale as the quantities, so the price reads back as 5.
    db->exec(QStringLiteral("UPDATE gtion SET zjPrice = :p1 WHERE dataid = :p2"), {5 * kQty, kP});
    EXPECT_EQ(cells(statistics("P", QString::number(t)), 0, list("zjPrice")), list("5"));
    auto other = openSession(*server, clerk, password);
    // The price becomes 0 for the clerk but the needed quantity stays 2, so only the cost is
    // withheld.
    EXPECT_EQ(cells(statistics("P", QString::number(t), other.get()), 0, list("zjPrice PQTY")), list("0 2"));
    // The number M1 exists as a template code, but the condition must be the numeric id, and a
    // code is refused instead of giving an empty answer.
    EXPECT_NE(callError("Suc_BB_MbDDtj", pairs({{QStringLiteral("@cMode"), u"P"_qs}, {QStringLiteral("@szscID"), u"M1"_qs}})), QString())
        << "a template is named by its id";
    EXPECT_NE(callError("Suc_BB_MbDDtj", pairs({{QStringLiteral("@cMode"), u"Q"_qs}})), QString());
}

// The order list of 选单 ("Suc_HQ_DDlb1"): the stored orders of the type
// asked with a row not executed in full, neither stopped nor completed, by
// partner and dates; other types are refused, and so is an operator
// without the order type's right.
TEST_P(OrderReaders, TheOrderListOfTheSourcePickerHoldsTheOrdersStillOpen)
{
    // Returns the order numbers in the order of the rows, and an error of the procedure passes
    // through as an exception, which the refusal checks below rely on. An empty end date sets no
    // upper limit: D of April is found without one.
    auto listed = [&](const char* type, const QString& partner, const QString& end = {}, ServerConnection* s = nullptr) {
        const DataPacket p = openProc(s ? *s : *c, QStringLiteral("Suc_HQ_DDlb1"),
                                      pairs({{QStringLiteral("@billstyle"), QString::fromLatin1(type)},
                                             {QStringLiteral("@szdcid"), partner},
                                             {QStringLiteral("@szEndDate"), end},
                                             {QStringLiteral("@Oper_ID"), kManager}}));
        QList<int> out;
        for (const QString& d : column(p, u"Dcode"_qs))
            out.append(d.toInt());
        return out;
    };
    // Each case turns on one condition. For supplier S1, for example, C drops out as completed,
    // and D appears or not depending on whether the end is 30 April or 31 March.
    const struct {
        const char* type;
        QString partner, end;
        QList<int> orders;
    } cases[] = {
        {"151", u"00000"_qs, {}, {orderA}}, // B is stopped
        {"151", kC2, {}, {}},               //
        {"150", u"00000"_qs, {}, {orderD}}, // C is completed
        {"150", kS1, u"2026-03-31"_qs, {}}, // D is dated in April
        {"150", kS1, u"2026-04-30"_qs, {orderD}},
    };
    for (const auto& k : cases)
        EXPECT_EQ(listed(k.type, k.partner, k.end), k.orders) << k.type << " " << k.partner.toStdString() << " " << k.end.toStdString();
    // Called without partner and end date at all, which must give the same single order as the
    // root partner with an empty date.
    const DataPacket a = openProc(*c, QStringLiteral("Suc_HQ_DDlb1"),
                                  pairs({{QStringLiteral("@billstyle"), u"151"_qs}, {QStringLiteral("@Oper_ID"), kManager}}));
    ASSERT_EQ(a.rowCount(), 1);
    EXPECT_EQ(cells(a, 0, list("billstyle")), list("151"));
    // Type 11 is a sales bill and not an order, so the procedure has to fail rather than answer
    // with an empty list.
    EXPECT_ANY_THROW(listed("11", u"00000"_qs));
    const QString clerk = QStringLiteral("0000000002"), password = QStringLiteral("clerk-Pass 2");
    db->addOperator(clerk, QStringLiteral("002"), QStringLiteral("出纳"), password);
    auto other = openSession(*server, clerk, password);
    // Stays empty if the call does not throw, and the check for the word in the message then
    // fails, so a missing refusal is caught too. Inside this test the name hides the refusal
    // function that callError uses.
    QString refusal;
    try {
        listed("151", u"00000"_qs, {}, other.get());
    } catch (const std::exception& e) {
        refusal = QString::fromUtf8(e.what());
    }
    EXPECT_TRUE(refusal.contains(u"权限")) << refusal.toStdString();
}

// The production templates of the assembly and split bill ("Suc_HQ_scmb_lb"):
// mode 0 lists them by number, name, product and remark, mode 1 gives one
// template's rows with their goods; only an operator with the right of
// bill type 16 may read them.
TEST_P(OrderReaders, TheProductionTemplatesListByTheirFiltersAndGiveTheirRows)
{
    // The unit and cbsf are set so that the product row of the template can be checked for the
    // goods' own columns, not just for its id.
    db->exec(QStringLiteral("UPDATE gtion SET ACode = 'X01', wh_mc = '组装X', unit_mc1 = '台', cbsf = 1 WHERE dataid = :p1"), {kX});
    db->exec(QStringLiteral("INSERT INTO mb_ndx (TypeACode, wh_mc, BZ, scid, TypeKind) VALUES ('M1', '模板一', '常用', :p1, 1)"), {kX});
    db->exec(QStringLiteral("INSERT INTO mb_ndx (TypeACode, wh_mc, scid, TypeKind) VALUES ('M2', '拆分模板', :p1, 2)"), {kY});
    const qint64 t = db->scalar(QStringLiteral("SELECT ID FROM mb_ndx WHERE TypeACode = 'M1'")).toLongLong();
    db->exec(QStringLiteral("INSERT INTO mb_dly (NdxId, scid, Qty, cMode) VALUES (:p1, :p2, 0, 0)"), {t, kX});
    // Rate uses the same scale as the quantity. The two components carry 0.25 and 0.75, which add
    // up to 1.
    db->exec(QStringLiteral("INSERT INTO mb_dly (NdxId, scid, Qty, Rate, cMode) VALUES (:p1, :p2, :p3, :p4, 1)"),
             {t, kP, 2 * kQty, kQty / 4});
    db->exec(QStringLiteral("INSERT INTO mb_dly (NdxId, scid, Qty, Rate, cMode) VALUES (:p1, :p2, :p3, :p4, 1)"),
             {t, kQ, kQty / 2, 3 * kQty / 4});
    // Mode 0 with the four filters. An empty text leaves a filter out, and the root id does the
    // same for the goods.
    auto templates = [&](QString number, QString name, QString goods, QString remark, ServerConnection* s = nullptr) {
        return openProc(s ? *s : *c, QStringLiteral("Suc_HQ_scmb_lb"),
                        pairs({{QStringLiteral("@lMode"), 0},
                               {QStringLiteral("@zdy1"), number},
                               {QStringLiteral("@zdy2"), name},
                               {QStringLiteral("@szscID"), goods},
                               {QStringLiteral("@szBZ"), remark},
                               {QStringLiteral("@zdy3"), 0}}));
    };
    const DataPacket all = templates({}, {}, u"00000"_qs, {});
    // Both kinds of template are listed here, unlike in the order statistics, where the splitting
    // kind is left out.
    ASSERT_EQ(all.rowCount(), 2);
    EXPECT_EQ(cells(all, 0, list("PrID praCode prwh_mc prBZ ptACode ptwh_mc prscID prtype")),
              (QStringList{QString::number(t), u"M1"_qs, u"模板一"_qs, u"常用"_qs, u"X01"_qs, u"组装X"_qs, kX, u"1"_qs}));
    // Number, name and remark match on a part of the text: "M" finds both, "2" only M2. The
    // filters are combined, so M1 together with the product of the other template gives nothing.
    const struct {
        QString number, name, goods, remark;
        int rows;
    } filters[] = {{u"M"_qs, {}, {}, {}, 2}, {u"2"_qs, {}, {}, {}, 1},  {{}, u"拆分"_qs, {}, {}, 1},
                   {{}, {}, kX, {}, 1},      {{}, {}, {}, u"常"_qs, 1}, {u"M1"_qs, {}, kY, {}, 0}};
    for (const auto& f : filters)
        EXPECT_EQ(templates(f.number, f.name, f.goods, f.remark).rowCount(), f.rows)
            << f.number.toStdString() << "/" << f.name.toStdString() << "/" << f.goods.toStdString() << "/" << f.remark.toStdString();

    // In mode 1 the template is chosen by @zdy3, which the listing call sends as 0.
    auto rowsOf = [&](qint64 id) {
        return openProc(*c, QStringLiteral("Suc_HQ_scmb_lb"), pairs({{QStringLiteral("@lMode"), 1}, {QStringLiteral("@zdy3"), id}}));
    };
    const DataPacket rows = rowsOf(t);
    ASSERT_EQ(rows.rowCount(), 3);
    // The product row comes first, marked by cMode 0, and the components follow. A caller must use
    // cMode to tell them apart, as all three are returned here.
    EXPECT_EQ(cells(rows, 0, list("scID aCode wh_mc unit cbsf Qty cMode")),
              (QStringList{kX, u"X01"_qs, u"组装X"_qs, u"台"_qs, u"1"_qs, u"0"_qs, u"0"_qs}));
    EXPECT_EQ(cells(rows, 1, list("scID Qty Rate cMode")), (QStringList{kP, u"2"_qs, u"0.25"_qs, u"1"_qs}));
    EXPECT_EQ(cells(rows, 2, list("scID Qty Rate cMode")), (QStringList{kQ, u"0.5"_qs, u"0.75"_qs, u"1"_qs}));
    // An id with no template gives an empty packet and not an error.
    EXPECT_EQ(rowsOf(t + 1000).rowCount(), 0);

    // An operator without the right of the assembly bill reads nothing.
    const QString clerk = QStringLiteral("0000000002"), password = QStringLiteral("clerk-Pass 2");
    db->addOperator(clerk, QStringLiteral("002"), QStringLiteral("出纳"), password);
    auto other = openSession(*server, clerk, password);
    QString refusal;
    try {
        // This call names no operator, so the refusal can rest only on the session it is made
        // through.
        templates({}, {}, {}, {}, other.get());
    } catch (const std::exception& e) {
        refusal = QString::fromUtf8(e.what());
    }
    EXPECT_TRUE(refusal.contains(u"权限")) << refusal.toStdString();
}

// The sales and purchase summaries of posted bills by each dimension.
TEST_P(OrderReaders, TheSalesSummaryReadsThePostedSalesByEachDimension)
{
    // One caller for all dimensions: ownParam names the parameter of the dimension that is summed
    // and own is the id to start from, while partner stays available as an extra condition.
    auto sales = [&](const char* procedure, const char* kind, const QString& own, const char* ownParam, QString partner = kRoot,
                     const char* end = "2026-03-31", ServerConnection* s = nullptr) {
        // When the partner is itself the dimension, its id replaces the extra condition. Adding it
        // as a second parameter would send @szdcid twice in one call.
        const bool byPartner = QLatin1StringView(ownParam) == u"@szdcid";
        if (byPartner)
            partner = own;
        QVariantList p = pairs({{QStringLiteral("@cMode"), QString::fromLatin1(kind)},
                                {QStringLiteral("@szdcid"), partner},
                                {QStringLiteral("@szBeginDate"), QStringLiteral("2026-03-01")},
                                {QStringLiteral("@szEndDate"), QString::fromLatin1(end)},
                                {QStringLiteral("@Oper_ID"), kManager}})
                             .toList();
        if (!byPartner)
            p += pairs({{QString::fromLatin1(ownParam), own}}).toList();
        return openProc(s ? *s : *c, QString::fromLatin1(procedure), p);
    };
    const QStringList goodsFigures = list("QTY TOTAL CBTOTAL HS_TOTAL CJ_TOTAL");
    // Goods: P sold 4 and 1 back (at cost 5.00), Q sold 2.
    const DataPacket top = sales("Suc_BB_saleph", "P", kRoot, "@szscid");
    ASSERT_EQ(top.rowCount(), 1);
    EXPECT_EQ(cells(top, 0, list("ACode dataid child")), (QStringList{u"01"_qs, kGoodsClass, u"1"_qs}));
    // Returns count as negative sales: 4 - 1 + 2 = 5 pieces, 40 - 10 + 16 = 46, cost 5 x 5.00 =
    // 25, tax 6.8 - 1.7 + 2.72 = 7.82, and 46 + 7.82 = 53.82.
    EXPECT_EQ(cells(top, 0, goodsFigures), list("5 46 25 7.82 53.82"));
    const DataPacket goods = sales("Suc_BB_saleph", "P", kGoodsSubclass, "@szscid");
    ASSERT_EQ(goods.rowCount(), 5) << "every goods of the level: the window hides the empty ones";
    EXPECT_EQ(cells(goods, 0, list("ACode wh_mc unit_mc1 Unit_pec1")), list("P01 商品P 个 1"));
    // P alone, net of the return: 3 pieces, 40 - 10 = 30, cost 15, tax 6.8 - 1.7 = 5.1.
    EXPECT_EQ(cells(goods, 0, goodsFigures), list("3 30 15 5.1 35.1"));
    EXPECT_EQ(cells(goods, 1, goodsFigures), list("2 16 10 2.72 18.72"));
    EXPECT_EQ(cells(goods, 2, goodsFigures), list("0 0 0 0 0"));
    // 30 of the 46 sold in this level is 65.2174 percent.
    EXPECT_EQ(cells(goods, 0, list("rate")), list("65.2174")) << "its share of the amount";
    // C2 bought only Q. The row of P stays and shows zeros, so a condition on another dimension
    // empties a row without removing it.
    EXPECT_EQ(cells(sales("Suc_BB_saleph", "P", kGoodsSubclass, "@szscid", kC2), 0, goodsFigures), list("0 0 0 0 0"));
    EXPECT_EQ(cells(sales("Suc_BB_saleph", "P", kRoot, "@szscid", kRoot, "2026-03-11"), 0, goodsFigures), list("4 40 20 6.8 46.8"))
        << "up to the 11th: the sale from the order only";

    // Partners (the kinds other than goods and brand: BZ, CJ before cost and tax).
    const DataPacket partners = sales("Suc_BB_saleph", "B", kRoot, "@szdcid");
    ASSERT_EQ(partners.rowCount(), 2);
    const QStringList otherFigures = list("QTY TOTAL CJ_TOTAL CBTOTAL HS_TOTAL");
    // The row of the class holds C1's sale and return. The figures are those of P above, in the
    // other column order.
    EXPECT_EQ(cells(partners, 0, otherFigures), list("3 30 35.1 15 5.1"));
    EXPECT_EQ(cells(partners, 1, list("ACODE wh_mc dataid child")), (QStringList{u"02"_qs, u"客户二"_qs, kC2, u"0"_qs}));
    EXPECT_EQ(cells(partners, 1, otherFigures), list("2 16 18.72 10 2.72"));
    // S1 has no sales in the period and is listed all the same, so a caller cannot take a row as a
    // sign of sales.
    EXPECT_EQ(column(sales("Suc_BB_salephlb", "B", kRoot, "@szdcid"), u"dataid"_qs), (QStringList{kS1, kC1, kC2}))
        << "the list: every partner without children";
    // Employees answer their own column names.
    const DataPacket employees = sales("Suc_BB_saleph", "E", kRoot, "@szzcid");
    EXPECT_GE(employees.fieldIndex(u"TAXTOTAL"), 0);
    EXPECT_GE(employees.fieldIndex(u"SONNUM"), 0);
    EXPECT_GE(employees.fieldIndex(u"COMMENT"), 0);
    QStringList byEmployee;
    // Employees without sales are passed over, so the comparison does not depend on how many
    // employees the base fixture creates.
    for (qsizetype r = 0; r < employees.rowCount(); ++r)
        if (cells(employees, r, list("QTY")) != list("0"))
            byEmployee.append(cells(employees, r, list("TYPEID QTY TOTAL TAXTOTAL")).join(u' '));
    EXPECT_EQ(byEmployee, (QStringList{kManager + u" 3 30 5.1"_qs, kE2 + u" 2 16 2.72"_qs}));
    // Stores and brands.
    const DataPacket stores = sales("Suc_BB_saleph", "K", kRoot, "@szccid");
    ASSERT_EQ(stores.rowCount(), 1);
    EXPECT_EQ(cells(stores, 0, otherFigures), list("5 46 53.82 25 7.82"));
    const DataPacket brands = sales("Suc_BB_saleph", "H", kRoot, "@szPinPai");
    ASSERT_EQ(brands.rowCount(), 1);
    EXPECT_EQ(cells(brands, 0, list("ACode wh_mc dataid")), (QStringList{u"B1"_qs, u"品牌一"_qs, kBrand}));
    // The brand has only P, so the 2 pieces of Q are missing here although they count in the
    // store's total of 5.
    EXPECT_EQ(cells(brands, 0, goodsFigures), list("3 30 15 5.1 35.1"));
    EXPECT_EQ(cells(sales("Suc_BB_salephlb", "P", kRoot, "@szscid", kRoot, "2026-03-31"), 1, goodsFigures), list("2 16 10 2.72 18.72"));
    // Departments (the bill's), with the record's notes as BZ.
    db->exec(QStringLiteral("INSERT INTO department (dataid, Pid, Lel, child, ACode, wh_mc, Notes) "
                            "VALUES ('0000000001', '00000', 1, 0, 'D1', '部门一', '零售')"));
    // Gives the department to the sale of Q to C2 alone. The other sale and the return have none,
    // so D1 must show 2 pieces and 16, not the overall 5 and 46.
    db->exec(QStringLiteral("UPDATE sd_lead SET proctid = '0000000001' WHERE billstyle = 11 AND dcid = :p1"), {kC2});
    const DataPacket departments = sales("Suc_BB_saleph", "D", kRoot, "@szDdataid");
    ASSERT_EQ(departments.rowCount(), 1);
    EXPECT_EQ(cells(departments, 0, list("ACODE wh_mc BZ QTY TOTAL")), list("D1 部门一 零售 2 16"));
    // A sale's cost is hidden without the cost right, its amounts not.
    const QString clerk = QStringLiteral("0000000002"), password = QStringLiteral("clerk-Pass 2");
    db->addOperator(clerk, QStringLiteral("002"), QStringLiteral("出纳"), password);
    auto other = openSession(*server, clerk, password);
    // Only the third figure, the cost of 25, turns to 0. The amount, the tax and their sum are
    // what the customer pays and stay visible.
    EXPECT_EQ(cells(sales("Suc_BB_saleph", "P", kRoot, "@szscid", kRoot, "2026-03-31", other.get()), 0, goodsFigures),
              list("5 46 0 7.82 53.82"));
    EXPECT_NE(callError("Suc_BB_saleph", pairs({{QStringLiteral("@cMode"), u"Z"_qs}})), QString()) << "no such kind";
}

TEST_P(OrderReaders, ThePurchaseSummaryReadsThePostedPurchases)
{
    // Each call sends just one dimension, named by ownParam, with the dates fixed to March.
    auto purchases = [&](const char* procedure, const char* kind, const char* ownParam, const QString& own, ServerConnection* s = nullptr) {
        return openProc(s ? *s : *c, QString::fromLatin1(procedure),
                        pairs({{QStringLiteral("@cMode"), QString::fromLatin1(kind)},
                               {QString::fromLatin1(ownParam), own},
                               {QStringLiteral("@szBeginDate"), QStringLiteral("2026-03-01")},
                               {QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")},
                               {QStringLiteral("@Oper_ID"), kManager}}));
    };
    const QStringList figures = list("QTY TOTAL CBTOTAL HS_TOTAL CJ_TOTAL");
    const DataPacket top = purchases("Suc_BB_Jhhz", "P", "@szscid", kRoot);
    ASSERT_EQ(top.rowCount(), 1);
    // Three purchases count: 20 P, 20 Q and the 5 P from order C. That is 45 pieces at 5.00 = 225
    // and tax 17 + 17 + 4.25 = 38.25.
    EXPECT_EQ(cells(top, 0, list("QTY TOTAL HS_TOTAL CJ_TOTAL")), list("45 225 38.25 263.25"));
    const DataPacket goods = purchases("Suc_BB_JhhzList", "P", "@szscid", kRoot);
    ASSERT_EQ(goods.rowCount(), 5);
    // P has the opening 20 and the 5 of order C: 125 before tax and 17 + 4.25 = 21.25 tax.
    EXPECT_EQ(cells(goods, 0, list("dataid QTY TOTAL HS_TOTAL CJ_TOTAL")),
              (QStringList{kP, u"25"_qs, u"125"_qs, u"21.25"_qs, u"146.25"_qs}));
    const DataPacket suppliers = purchases("Suc_BB_Jhhz", "B", "@szdcid", kPartnerClass);
    ASSERT_EQ(suppliers.rowCount(), 2);
    EXPECT_EQ(cells(suppliers, 0, list("dataid QTY TOTAL CJ_TOTAL HS_TOTAL")),
              (QStringList{kS1, u"45"_qs, u"225"_qs, u"263.25"_qs, u"38.25"_qs}));
    // C1 is under the class but supplied nothing. Its return of P is a sales return and must not
    // turn up as a purchase.
    EXPECT_EQ(cells(suppliers, 1, list("dataid QTY TOTAL")), (QStringList{kC1, u"0"_qs, u"0"_qs}));
    EXPECT_GE(purchases("Suc_BB_Jhhz", "E", "@szzcid", kRoot).fieldIndex(u"HS_TOTAL"), 0) << "the purchase side keeps the common names";
    // A purchase's amounts are what the goods cost.
    const QString clerk = QStringLiteral("0000000002"), password = QStringLiteral("clerk-Pass 2");
    db->addOperator(clerk, QStringLiteral("002"), QStringLiteral("出纳"), password);
    auto other = openSession(*server, clerk, password);
    // Here every amount is withheld and not just one column, because price, tax and total of a
    // purchase would each reveal the cost. The 45 pieces remain.
    EXPECT_EQ(cells(purchases("Suc_BB_Jhhz", "P", "@szscid", kRoot, other.get()), 0, figures), list("45 0 0 0 0"));
}

// Every test above runs once with SQLite and once with PostgreSQL, and the engine's label becomes
// part of the test name, so a failure shows where it happened. Statements in the fixture therefore
// have to be valid for both.
INSTANTIATE_TEST_SUITE_P(Engines, OrderReaders, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
