// Shipments, consignment out and in and fees: the lines they leave in the
// prepared-voucher queue under the moving average and under cost layers,
// and the consignment readers over a small posted history. After every
// test the balance check (stock, partners, queue) finds nothing.
#include "PostingAccountsFixture.h"

namespace {

const QString kShippedGoods = QStringLiteral("0000100005");      // 1406
const QString kConsignedOutGoods = QStringLiteral("0000100006"); // 1321
const QString kConsignedInGoods = QStringLiteral("0000100007");  // 1322
const QString kOutsourcing = QStringLiteral("0000100008");       // 1408

class PostingConsignment : public PostingAccountsFixture {
protected:
    // A consignment opening of 2 X (cost 10, 30 at price) with C1, one of
    // them settled after the books open under the cost method `mode`.
    void openingPositionIsCounted(const char* mode);
    void SetUp() override
    {
        PostingAccountsFixture::SetUp();
        if (!c)
            return;
        const std::pair<const QString*, const char*> accounts[] = {{&kShippedGoods, "1406"},
                                                                   {&kConsignedOutGoods, "1321"},
                                                                   {&kConsignedInGoods, "1322"},
                                                                   {&kOutsourcing, "1408"}};
        for (const auto& [id, code] : accounts)
            db->exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction) "
                                    "VALUES (:p1, '00001', 2, 0, :p2, :p3, :p4, 'd')"),
                     {*id, QString::fromLatin1(code), QString::fromLatin1(code), QString::fromLatin1(code)});
        const std::pair<int, const QString*> keys[] = {{1, &kShippedGoods}, {4, &kConsignedOutGoods}, {5, &kConsignedInGoods}};
        for (const auto& [no, acid] : keys)
            db->exec(QStringLiteral("UPDATE Pz_KMDB SET acid = :p1 WHERE dbxm_no = :p2"), {*acid, no});
        db->exec(QStringLiteral("UPDATE xb_sp_pro SET Wacid = :p1 WHERE dataid = :p2"), {kOutsourcing, kCostingClass});
        // The classes above the goods and partners, for the tree levels.
        db->exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, child, Name, wh_mc) VALUES ('00001', '00000', 1, 1, 'G', 'G'), "
                                "('0000100001', '00001', 2, 5, 'G1', 'G1')"));
        db->exec(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, child, Name, wh_mc) VALUES ('00001', '00000', 1, 2, 'B', 'B')"));
    }

    qint64 firstRow(int dcode) { return scalar(QStringLiteral("SELECT MIN(dj_jlid) FROM dly WHERE dcode = :p1"), {dcode}); }
    // A settlement row of qty at price (with tax at the rate in per cent) naming the row it settles.
    static Line settled(double qty, double price, qint64 source, double taxRate = 17)
    {
        Line l{kX, qty, price};
        l.taxRate = taxRate;
        l.taxAmount = qty * price * taxRate / 100;
        l.sourceRow = source;
        return l;
    }
    static Line cash(double amount)
    {
        Line l{QString(), 0, 0, amount};
        l.account = kCashAccount;
        return l;
    }
    // A fee bill of one share on the target row, or (changed > 0) that bill changed to it.
    int postFee(int billstyle, qint64 target, double fee, double tax, int changed = 0)
    {
        Line share{kX, 0, 0, fee};
        share.sourceRow = target;
        share.usedType = 7;
        share.taxRate = fee > 0 ? tax / fee * 100 : 0;
        share.taxAmount = tax;
        SecondLine item{QString(), 0};
        item.total = fee;
        item.feeItem = 1;
        const QString date = QStringLiteral("2026-03-10");
        const QVariant owner = QVariantList{test::headPacket(billstyle, date, kS1, kW1),
                                            QVariantList{rowPacket(billstyle, date, kS1, share)},
                                            QVariantList{secondRowPacket(billstyle, kS1, item)},
                                            changed > 0 ? QVariantList{changed, billstyle, kManager, date}
                                                        : QVariantList{0, 0, QString(), QString()},
                                            QStringLiteral("e")};
        return process(changed > 0 ? pmUpdate : pmSave, owner).result.toInt();
    }
    // A bill's queue lines as "Suc_HQ_km_mx" answers them: "code debit/credit".
    QStringList lines(int dcode)
    {
        const DataPacket p = openProc(*c, QStringLiteral("Suc_HQ_km_mx;1"), pairs({{QStringLiteral("@dcode"), dcode}}));
        QStringList out;
        for (int row = 0; row < p.rowCount(); ++row)
            out.append(p.value(row, p.fieldIndex(u"aacode")).toString() + u' ' + money(p, row, "JF_Ttotal") + u'/'
                       + money(p, row, "DF_Ttotal"));
        return out;
    }
    int vchState(int dcode) { return int(scalar(QStringLiteral("SELECT VchState FROM sd_lead WHERE dcode = :p1"), {dcode})); }

    struct Expected {
        const char* bill;
        int dcode;
        QStringList lines;
    };
    void expectLines(const QList<Expected>& cases)
    {
        for (const Expected& e : cases) {
            ASSERT_GT(e.dcode, 0) << e.bill;
            EXPECT_EQ(lines(e.dcode), e.lines) << e.bill;
            EXPECT_EQ(vchState(e.dcode), e.lines.isEmpty() ? 0 : 1) << e.bill;
        }
    }
    static QStringList l(std::initializer_list<const char*> items)
    {
        QStringList out;
        for (const char* i : items)
            out.append(QString::fromLatin1(i));
        return out;
    }

    // The consignment history of the cases below: X bought 10 @ 6.00; to
    // C1 consigned out 4 @ 15 (03-05), 2 settled (03-12), 1 returned
    // (03-14); from S1 consigned in 5 @ 4 (03-05), 2 settled (03-12), 1
    // returned (03-14). Left: C1 holds 1 (cost 6.00, 15.00 at price), S1's
    // position 2 (8.00, 8.00). Under the moving average.
    void postHistory()
    {
        ASSERT_GT(buy(kX, 10, 6), 0);
        consigned = post(25, kC1, {{kX, 4, 15}}, QStringLiteral("2026-03-05"));
        ASSERT_GT(consigned, 0);
        ASSERT_GT(post(26, kC1, {settled(2, 15, firstRow(consigned), 0)}, QStringLiteral("2026-03-12")), 0);
        ASSERT_GT(post(30, kC1, {{kX, 1, 15}}, QStringLiteral("2026-03-14")), 0);
        const int in = post(27, kS1, {{kX, 5, 4}}, QStringLiteral("2026-03-05"));
        ASSERT_GT(in, 0);
        ASSERT_GT(post(28, kS1, {{kX, 2, 4}}, QStringLiteral("2026-03-12")), 0);
        ASSERT_GT(post(31, kS1, {{kX, 1, 4}}, QStringLiteral("2026-03-14")), 0);
    }
    int consigned = 0;

    QString caller = kManager;
    // The name-value pairs of a call from a list (pairs() takes a brace list).
    static QVariant pairsOf(const QList<std::pair<QString, QVariant>>& inputs)
    {
        QVariantList out;
        for (const auto& [name, value] : inputs)
            out.append(QVariant(QVariantList{name, value}));
        return out;
    }
    DataPacket read(ServerConnection& s, const char* procedure, QList<std::pair<QString, QVariant>> inputs)
    {
        inputs.append({QStringLiteral("@Oper_ID"), caller});
        return openProc(s, QString::fromLatin1(procedure), pairsOf(inputs));
    }
    // The cells of the rows, each row's fields joined by blanks.
    static QStringList rowsOf(const DataPacket& p, std::initializer_list<const char*> fields)
    {
        QStringList out;
        for (int row = 0; row < p.rowCount(); ++row) {
            QStringList cells;
            for (const char* f : fields) {
                const QVariant v = p.value(row, p.fieldIndex(QString::fromUtf8(f)));
                cells.append(v.userType() == qMetaTypeId<Decimal>() ? v.value<Decimal>().normalized().toString() : v.toString());
            }
            out.append(cells.join(u' '));
        }
        return out;
    }
    std::unique_ptr<ServerConnection> clerk()
    {
        const QString id = QStringLiteral("0000000002");
        db->addOperator(id, QStringLiteral("002"), QStringLiteral("Clerk"), QStringLiteral("pw 2"));
        caller = id;
        return openSession(*server, id, QStringLiteral("pw 2"));
    }
};

// Under the moving average the shipment's cost pair is the bill's own, the
// consignment out's and its settlement's go to the month end.
TEST_P(PostingConsignment, QueueLinesUnderTheMovingAverage)
{
    const int purchase = buy(kX, 10, 6);
    ASSERT_GT(purchase, 0);
    const int shipment = post(23, kC1, {{kX, 4, 10}});
    const int shipped = post(24, kC1, {settled(3, 10, firstRow(shipment))});
    const int shipBack = post(29, kC1, {{kX, 1, 10}});
    const int out = post(25, kC1, {{kX, 2, 15}});
    const int outSettled = post(26, kC1, {settled(1, 15, firstRow(out)), cash(5)});
    const int outBack = post(30, kC1, {{kX, 1, 15}});
    const int in = post(27, kS1, {{kX, 5, 4}});
    Line inSettledRow{kX, 2, 4};
    inSettledRow.taxRate = 17;
    inSettledRow.taxAmount = 1.36;
    const int inSettled = post(28, kS1, {inSettledRow, cash(3)});
    const int inBack = post(31, kS1, {{kX, 3, 4}});
    const int fee = postFee(160, firstRow(purchase), 10, 1.7);
    const int outsourced = postFee(165, firstRow(purchase), 5, 0);
    expectLines({
        {"23", shipment, l({"1406 24/0", "1405 0/24"})},
        {"24", shipped, l({"1122 35.1/0", "6001 0/30", "2221 0/5.1", "6401 18/0", "1406 0/18"})},
        {"29", shipBack, l({"1406 0/6", "1405 6/0"})},
        {"25", out, {}},
        {"26", outSettled, l({"1122 12.55/0", "6001 0/15", "2221 0/2.55", "1001 5/0"})},
        {"30", outBack, {}},
        {"27", in, {}},
        {"28", inSettled, l({"1322 8/0", "1409 1.36/0", "2202 0/6.36", "1001 0/3"})},
        {"31", inBack, {}},
        {"160", fee, l({"1405 10/0", "1409 1.7/0", "2202 0/11.7"})},
        {"165", outsourced, l({"1408 5/0", "2202 0/5"})},
    });

    // A reversal books its original's lines negated on the same sides.
    const int red = reverse(shipBack);
    ASSERT_GT(red, 0);
    EXPECT_EQ(lines(red), l({"1406 0/-6", "1405 -6/0"}));
}

// Under cost layers every shipment, consignment and settlement books its
// own cost.
TEST_P(PostingConsignment, QueueLinesUnderCostLayers)
{
    setValue(QStringLiteral("usesamecostmode"), QStringLiteral("3"));
    ASSERT_GT(buy(kX, 10, 6), 0);
    const int second = buy(kX, 10, 7);
    ASSERT_GT(second, 0);
    const int shipment = post(23, kC1, {{kX, 4, 10}});
    const int shipped = post(24, kC1, {settled(3, 10, firstRow(shipment))});
    const int shipBack = post(29, kC1, {{kX, 1, 10}});
    const int out = post(25, kC1, {{kX, 5, 15}}); // from the oldest layer (6.00)
    const int outSettled = post(26, kC1, {settled(1, 15, firstRow(out))});
    const int outBack = post(30, kC1, {{kX, 1, 15}});
    const int in = post(27, kS1, {{kX, 5, 4}});
    const int inSettled = post(28, kS1, {{kX, 2, 4}});
    const int inBack = post(31, kS1, {{kX, 3, 4}});
    const int fee = postFee(160, firstRow(second), 10, 1.7); // onto the layer of 7.00
    const int outsourced = postFee(165, firstRow(second), 5, 0);
    expectLines({
        {"23", shipment, l({"1406 24/0", "1405 0/24"})},
        {"24", shipped, l({"1122 35.1/0", "6001 0/30", "2221 0/5.1", "6401 18/0", "1406 0/18"})},
        {"29", shipBack, l({"1406 0/6", "1405 6/0"})},
        {"160", fee, l({"1405 10/0", "1409 1.7/0", "2202 0/11.7"})},
        {"165", outsourced, l({"1408 5/0", "2202 0/5"})},
        {"25", out, l({"1321 30/0", "1405 0/30"})},
        {"26", outSettled, l({"1122 17.55/0", "6001 0/15", "2221 0/2.55", "6401 6/0", "1321 0/6"})},
        {"30", outBack, l({"1321 0/6", "1405 6/0"})},
        {"27", in, {}},
        {"28", inSettled, l({"1322 8/0", "2202 0/8"})},
        {"31", inBack, {}},
    });
}

// A re-cost under the moving average reaches the entries that hold cost:
// the shipment's and its settlement's lines follow the changed purchase.
// A consignment-in settlement has no footer row: its money row is paid to
// the supplier whatever its usedtype (the window sends its header's money
// row as usedtype 2), on the payable, its own settlement row and the queue.
TEST_P(PostingConsignment, AMoneyRowOfAConsignmentInSettlementIsAPaymentWhateverItsUsedType)
{
    ASSERT_GT(post(27, kS1, {{kX, 5, 4}}), 0);
    qint64 payable = 0;
    for (const int usedType : {1, 2}) {
        SCOPED_TRACE(usedType);
        Line paid = cash(3);
        paid.usedType = usedType;
        const int settledBill = post(28, kS1, {{kX, 1, 4}, paid});
        ASSERT_GT(settledBill, 0);
        EXPECT_EQ(lines(settledBill), l({"1322 4/0", "2202 0/1", "1001 0/3"}));
        payable += 10000; // 4.00 owed, 3.00 paid
        EXPECT_EQ(scalar(QStringLiteral("SELECT FKTOTAL FROM ction WHERE dataid = :p1"), {kS1}), payable);
        EXPECT_EQ(scalar(QStringLiteral("SELECT total FROM Mflow_Gather WHERE dcode = :p1 AND dcoded = :p2"), {settledBill, settledBill}),
                  -30000);
    }
}

// A settlement of shipped or consigned-out goods as the bill window sends
// it: the header's money row (usedtype 2, on the cash account) is money
// received, the footer row (usedtype 2 on the receivable) moves nothing.
// The customer owes the tax-included amount less what was received, the
// part received is booked as paid on the bill, and the entry debits the
// cash account and credits the receivable by it.
TEST_P(PostingConsignment, MoneyReceivedOnASettlementIsReceivedAndItsFooterMovesNothing)
{
    ASSERT_GT(buy(kX, 10, 6), 0);
    struct Case {
        int delivery, settlement;
        QStringList lines; // 24 keeps its cost under the moving average, 26 leaves it to the month end
    } cases[] = {{23, 24, l({"1122 18.4/0", "6001 0/20", "2221 0/3.4", "6401 12/0", "1406 0/12", "1001 5/0"})},
                 {25, 26, l({"1122 18.4/0", "6001 0/20", "2221 0/3.4", "1001 5/0"})}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.settlement);
        const int delivery = post(k.delivery, kC1, {{kX, 4, 10}});
        ASSERT_GT(delivery, 0);
        Line received = cash(5);
        received.usedType = 2;
        Line footer{QString(), 0, 0, 7};
        footer.account = kReceivable;
        footer.usedType = 2;
        const qint64 receivableBefore = scalar(QStringLiteral("SELECT SKTOTAL FROM ction WHERE dataid = :p1"), {kC1});
        const int settlement = post(k.settlement, kC1, {settled(2, 10, firstRow(delivery)), received, footer});
        ASSERT_GT(settlement, 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT SKTOTAL FROM ction WHERE dataid = :p1"), {kC1}) - receivableBefore, 184000)
            << "23.40 owed, 5.00 received";
        EXPECT_EQ(scalar(QStringLiteral("SELECT total FROM Mflow_Gather WHERE dcode = :p1 AND dcoded = :p2"), {settlement, settlement}),
                  50000);
        EXPECT_EQ(lines(settlement), k.lines);
    }
}

TEST_P(PostingConsignment, ARecostQueuesTheShipmentAgain)
{
    const int purchase = buy(kX, 10, 6);
    ASSERT_GT(purchase, 0);
    const int shipment = post(23, kC1, {{kX, 4, 10}});
    ASSERT_GT(shipment, 0);
    const int shipped = post(24, kC1, {settled(3, 10, firstRow(shipment))});
    ASSERT_GT(shipped, 0);
    const QString date = QStringLiteral("2026-03-10");
    const QVariant packet = ownerData(headPacket(34, date, kS1), {rowPacket(34, date, kS1, {kX, 10, 8})},
                                      QVariantList{purchase, 34, kManager, date});
    ASSERT_EQ(process(pmUpdate, packet).result.toInt(), purchase);
    EXPECT_EQ(lines(shipment), l({"1406 32/0", "1405 0/32"}));
    EXPECT_EQ(lines(shipped), l({"1122 35.1/0", "6001 0/30", "2221 0/5.1", "6401 24/0", "1406 0/24"}));
}

// A fee changed after its goods were sold is costed at its own place in
// the posting order, where its target's store held the goods: the new
// share reaches the sale's cost, whatever the stock is now.
TEST_P(PostingConsignment, AFeeIsChangedAfterItsGoodsWereSold)
{
    const int purchase = buy(kX, 10, 6);
    ASSERT_GT(purchase, 0);
    const int fee = postFee(160, firstRow(purchase), 10, 1.7);
    ASSERT_GT(fee, 0);
    const int sale = sell(kX, 10);
    ASSERT_GT(sale, 0);
    // The sale's cost as stored, in units of 0.0001.
    const auto saleCost = [&] { return scalar(QStringLiteral("SELECT CAST(ABS(cbtotal) AS INTEGER) FROM dly WHERE dcode = :p1"), {sale}); };
    EXPECT_EQ(saleCost(), 70 * 10000);
    ASSERT_EQ(postFee(160, firstRow(purchase), 20, 3.4, fee), fee);
    EXPECT_EQ(saleCost(), 80 * 10000);
    EXPECT_EQ(lines(fee), l({"1405 20/0", "1409 3.4/0", "2202 0/23.4"}));
}

// By partner now: the quantity with each partner, its amount at price and
// its cost (masked without the cost-view right); a class sums its members.
TEST_P(PostingConsignment, ConsignmentByPartner)
{
    postHistory();
    auto byPartner = [&](ServerConnection& s, const char* procedure, const char* side, const char* parent) {
        return rowsOf(read(s, procedure,
                           {{QStringLiteral("@cMode"), QString::fromLatin1(side)},
                            {QStringLiteral("@szdcid"), QString::fromLatin1(parent)}}),
                      {"dataid", "child", "QTY", "TOTAL1", "TOTAL2"});
    };
    EXPECT_EQ(byPartner(*c, "Suc_BB_Wstdwcx", "C", "00001"),
              (QStringList{kS1 + QStringLiteral(" 0 0 0 0"), kC1 + QStringLiteral(" 0 1 15 6")}));
    EXPECT_EQ(byPartner(*c, "Suc_BB_Wstdwcx", "S", "00001"),
              (QStringList{kS1 + QStringLiteral(" 0 2 8 8"), kC1 + QStringLiteral(" 0 0 0 0")}));
    EXPECT_EQ(byPartner(*c, "Suc_BB_Wstdwcx", "C", "00000"), QStringList{QStringLiteral("00001 2 1 15 6")}) << "the class level";
    const DataPacket list = read(*c, "Suc_BB_Wstdwcxlb",
                                 {{QStringLiteral("@szdcid"), QStringLiteral("00000")}, {QStringLiteral("@IsClient"), 1}});
    EXPECT_EQ(rowsOf(list, {"dataid", "QTY", "TOTAL1", "TOTAL2"}),
              (QStringList{kS1 + QStringLiteral(" 0 0 0"), kC1 + QStringLiteral(" 1 15 6")}));
    EXPECT_EQ(execProc(*c, QStringLiteral("Suc_BB_Wstdwcx"), pairs({{QStringLiteral("@cMode"), QStringLiteral("X")}})).result.toInt(), -1);

    auto session = clerk();
    EXPECT_EQ(byPartner(*session, "Suc_BB_Wstdwcx", "C", "00001").value(1), kC1 + QStringLiteral(" 0 1 15 0"))
        << "the cost without the cost-view right";
}

// By goods now, per mode: 1 consigned out, 4 shipped, 5 consigned in.
TEST_P(PostingConsignment, ConsignmentStockByGoods)
{
    postHistory();
    auto stock = [&](ServerConnection& s, int mode, int view, const char* goods, const char* partner) {
        return rowsOf(read(s, "Suc_BB_wstkccx",
                           {{QStringLiteral("@lMode"), view},
                            {QStringLiteral("@zdy1"), mode},
                            {QStringLiteral("@szdcid"), QString::fromLatin1(partner)},
                            {QStringLiteral("@szscid"), QString::fromLatin1(goods)},
                            {QStringLiteral("@cMode"), 0}}),
                      {"dataid", "child", "数量", "成本金额", "结算金额", "Qty1", "Qty2"});
    };
    EXPECT_EQ(stock(*c, 1, 1, "0000100001", "00000"), QStringList{kX + QStringLiteral(" 0 1 6 15 3 2")});
    EXPECT_EQ(stock(*c, 5, 1, "0000100001", "00000"), QStringList{kX + QStringLiteral(" 0 2 8 8 4 2")});
    EXPECT_EQ(stock(*c, 1, 1, "00000", "00000"), QStringList{QStringLiteral("00001 1 1 6 15 3 2")}) << "the class level";
    EXPECT_EQ(stock(*c, 1, 2, "00000", "00000"), QStringList{kX + QStringLiteral(" 0 1 6 15 3 2")}) << "the list of goods";
    EXPECT_EQ(stock(*c, 1, 1, "0000100001", kS1.toLatin1().constData()), QStringList{}) << "S1 holds nothing consigned out";
    EXPECT_TRUE(stock(*c, 4, 1, "0000100001", "00000").isEmpty()) << "nothing shipped";
    EXPECT_EQ(execProc(*c, QStringLiteral("Suc_BB_wstkccx"), pairs({{QStringLiteral("@lMode"), 1}, {QStringLiteral("@zdy1"), 2}}))
                  .result.toInt(),
              -1);

    auto session = clerk();
    EXPECT_EQ(stock(*session, 1, 1, "0000100001", "00000"), QStringList{kX + QStringLiteral(" 0 1 0 15 3 2")});
}

// The summaries of a period (03-10 to 03-31): before it, consigned (a
// return lowers it), settled and left, by goods and by partner.
TEST_P(PostingConsignment, ConsignmentSummaries)
{
    postHistory();
    auto inputs = [](const char* side, const char* view, const char* goods, const char* partner) {
        return QList<std::pair<QString, QVariant>>{{QStringLiteral("@cMode"), QString::fromLatin1(side)},
                                                   {QStringLiteral("@lMode"), QString::fromLatin1(view)},
                                                   {QStringLiteral("@szdcid"), QString::fromLatin1(partner)},
                                                   {QStringLiteral("@szscid"), QString::fromLatin1(goods)},
                                                   {QStringLiteral("@szPinPai"), QStringLiteral("00000")},
                                                   {QStringLiteral("@szBeginDate"), QStringLiteral("2026-03-10")},
                                                   {QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")}};
    };
    const std::initializer_list<const char*> goodsFields{"scid",          "qcSendQty",       "SendQty",         "JSQty",        "BackQty",
                                                         "qcSendcbTotal", "qcSendHS_Total",  "SendcbTotal",     "SendHS_Total", "JSCBTotal",
                                                         "JSHS_Total",    "BackSendCBTotal", "BackSendHS_Total"};
    EXPECT_EQ(rowsOf(read(*c, "Suc_BB_Wst_sphz", inputs("S", "G", "0000100001", "00000")), goodsFields),
              QStringList{kX + QStringLiteral(" 4 -1 2 1 24 60 -6 -15 12 30 6 15")});
    EXPECT_EQ(rowsOf(read(*c, "Suc_BB_Wst_sphz", inputs("I", "L", "", "")), goodsFields),
              QStringList{kX + QStringLiteral(" 5 -1 2 2 20 20 -4 -4 8 8 8 8")});
    EXPECT_EQ(rowsOf(read(*c, "Suc_BB_Wst_sphz", inputs("S", "G", "00000", "00000")), {"scid", "child", "BackQty", "BackSendHS_Total"}),
              QStringList{QStringLiteral("00001 1 1 15")})
        << "the class level";
    const std::initializer_list<const char*> partnerFields{"dcid", "qcSendHS_Total", "SendHS_Total", "JSHS_Total", "BackSendHS_Total"};
    EXPECT_EQ(rowsOf(read(*c, "Suc_BB_Wst_dwhzb", inputs("S", "G", "00000", "00001")), partnerFields),
              QStringList{kC1 + QStringLiteral(" 60 -15 30 15")});
    EXPECT_EQ(rowsOf(read(*c, "Suc_BB_Wst_dwhzb", inputs("I", "G", "00000", "00001")), partnerFields),
              QStringList{kS1 + QStringLiteral(" 20 -4 8 8")});
    EXPECT_EQ(execProc(*c, QStringLiteral("Suc_BB_Wst_dwhzb"), pairsOf(inputs("T", "G", "00000", "00001"))).result.toInt(), -1);

    auto session = clerk();
    EXPECT_EQ(rowsOf(read(*session, "Suc_BB_Wst_sphz", inputs("S", "G", "0000100001", "00000")), goodsFields),
              QStringList{kX + QStringLiteral(" 4 -1 2 1 0 60 0 -15 0 30 0 15")})
        << "the costs masked";
    EXPECT_EQ(rowsOf(read(*session, "Suc_BB_Wst_dwhzb", inputs("S", "G", "00000", "00001")), partnerFields),
              QStringList{kC1 + QStringLiteral(" 60 -15 30 15")});
    EXPECT_EQ(rowsOf(read(*session, "Suc_BB_Wst_dwhzb", inputs("I", "G", "00000", "00001")), partnerFields),
              QStringList{kS1 + QStringLiteral(" 0 0 0 0")})
        << "what a supplier is owed is cost";
}

// The detail lists: the balance before the period, then each bill with its
// consigned, settled and left parts.
TEST_P(PostingConsignment, ConsignmentDetailLists)
{
    postHistory();
    auto inputs = [](const char* side, const QString& partner) {
        return QList<std::pair<QString, QVariant>>{{QStringLiteral("@cMode"), QString::fromLatin1(side)},
                                                   {QStringLiteral("@szdcID"), partner},
                                                   {QStringLiteral("@szscID"), kX},
                                                   {QStringLiteral("@szBeginDate"), QStringLiteral("2026-03-10")},
                                                   {QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")}};
    };
    const std::initializer_list<const char*> goodsFields{"billstyle", "Qty1", "CBTOTAL1", "CJ_TOTAL1", "Qty2", "CBTOTAL2",
                                                         "CJ_TOTAL2", "Qty3", "CBTOTAL3", "CJ_TOTAL3", "scid"};
    EXPECT_EQ(rowsOf(read(*c, "Suc_BB_Wst_spmx", inputs("C", QStringLiteral("00000"))), goodsFields),
              (QStringList{QStringLiteral("0 0 0 0 0 0 0 4 24 60 ") + kX, QStringLiteral("26 0 0 0 2 12 30 -2 -12 -30 ") + kX,
                           QStringLiteral("30 -1 -6 -15 0 0 0 -1 -6 -15 ") + kX}));
    const DataPacket consignedIn = read(*c, "Suc_BB_Wst_mx", inputs("I", kS1));
    EXPECT_EQ(rowsOf(consignedIn, {"billstyle", "Qty1", "CJ_TOTAL1", "Qty2", "CJ_TOTAL2", "Qty3", "CJ_TOTAL3", "dcid"}),
              (QStringList{QStringLiteral("0 0 0 0 0 5 20 ") + kS1, QStringLiteral("28 0 0 2 8 -2 -8 ") + kS1,
                           QStringLiteral("31 -1 -4 0 0 -1 -4 ") + kS1}));
    EXPECT_EQ(rowsOf(consignedIn, {"dCODE", "Name"}).value(0), QStringLiteral("0 上期结存")) << "the balance brought forward opens no bill";
    EXPECT_EQ(execProc(*c, QStringLiteral("Suc_BB_Wst_spmx"), pairsOf(inputs("I", kS1))).result.toInt(), -1);

    auto session = clerk();
    EXPECT_EQ(rowsOf(read(*session, "Suc_BB_Wst_spmx", inputs("C", kC1)), {"billstyle", "CBTOTAL2", "CJ_TOTAL2"}).value(1),
              QStringLiteral("26 0 30"));
    EXPECT_EQ(rowsOf(read(*session, "Suc_BB_Wst_mx", inputs("I", kS1)), {"billstyle", "Qty2", "CJ_TOTAL2"}).value(1),
              QStringLiteral("28 2 0"));
}

// Only returns take quantity from the rows they name (ToQty): a settlement
// names its delivery row, and the reversal of one of two settlements leaves
// the delivery row's ToQty as it was.
TEST_P(PostingConsignment, ASettlementTakesNoReturnedQuantityFromItsDelivery)
{
    ASSERT_GT(buy(kX, 10, 6), 0);
    const int delivery = post(23, kC1, {{kX, 4, 10}});
    ASSERT_GT(delivery, 0);
    ASSERT_GT(post(24, kC1, {settled(1, 10, firstRow(delivery))}, QStringLiteral("2026-03-12")), 0);
    const int second = post(24, kC1, {settled(2, 10, firstRow(delivery))}, QStringLiteral("2026-03-12"));
    ASSERT_GT(second, 0);
    ASSERT_GT(reverse(second), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT ToQty FROM dly WHERE dj_jlid = :p1"), {firstRow(delivery)}), 0);
}

// What the deliveries of a period still hold unsettled: less what was
// settled of each row and, oldest row first, what came back.
TEST_P(PostingConsignment, UnsettledDeliveries)
{
    ASSERT_GT(buy(kX, 10, 6), 0);
    const int first = post(23, kC1, {{kX, 4, 10}}, QStringLiteral("2026-03-05"));
    ASSERT_GT(first, 0);
    ASSERT_GT(post(23, kC1, {{kX, 3, 12}}, QStringLiteral("2026-03-11")), 0);
    ASSERT_GT(post(24, kC1, {settled(1, 10, firstRow(first))}, QStringLiteral("2026-03-12")), 0);
    ASSERT_GT(post(29, kC1, {{kX, 4, 10}}, QStringLiteral("2026-03-13")), 0); // 3 from the first row, 1 from the second
    auto unsettled = [&](ServerConnection& s, int kind, const char* begin) {
        return rowsOf(read(s, "Suc_BB_wjsspmx",
                           {{QStringLiteral("@szdcid"), QStringLiteral("00000")},
                            {QStringLiteral("@szzcid"), QStringLiteral("00000")},
                            {QStringLiteral("@szDdataid"), QStringLiteral("00000")},
                            {QStringLiteral("@szBeginDate"), QString::fromLatin1(begin)},
                            {QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")},
                            {QStringLiteral("@lMode"), kind},
                            {QStringLiteral("@zdy1"), kind}}),
                      {"scid", "QTY", "CBTOTAL", "CBPRICE", "Hs_PRICE", "CJ_TOTAL"});
    };
    EXPECT_EQ(unsettled(*c, 0, "2026-03-01"), QStringList{kX + QStringLiteral(" 2 12 6 12 24")});
    EXPECT_EQ(unsettled(*c, 0, "2026-03-06"), QStringList{kX + QStringLiteral(" 2 12 6 12 24")})
        << "the first delivery is settled and returned";
    EXPECT_TRUE(unsettled(*c, 1, "2026-03-01").isEmpty()) << "nothing consigned out";
    EXPECT_EQ(execProc(*c, QStringLiteral("Suc_BB_wjsspmx"),
                       pairs({{QStringLiteral("@lMode"), 3},
                              {QStringLiteral("@szBeginDate"), QStringLiteral("2026-03-01")},
                              {QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")}}))
                  .result.toInt(),
              -1);

    auto session = clerk();
    EXPECT_EQ(unsettled(*session, 0, "2026-03-01"), QStringList{kX + QStringLiteral(" 2 0 0 12 24")});
}

// A partner's opening position is part of what the readers show, under
// cost layers and under the moving average alike (opening the books makes
// it a position of its own under both): the position at a date and the
// balance a period starts from. The readers once counted it under cost
// layers only, so under the moving average the settlement of an opening
// took the position below zero.
TEST_P(PostingConsignment, AnOpeningPositionCountsUnderCostLayers)
{
    openingPositionIsCounted("3");
}

TEST_P(PostingConsignment, AnOpeningPositionCountsUnderTheMovingAverage)
{
    openingPositionIsCounted("0");
}

void PostingConsignment::openingPositionIsCounted(const char* mode)
{
    setValue(QStringLiteral("usesamecostmode"), QString::fromLatin1(mode));
    setValue(QStringLiteral("iniover"), QStringLiteral("0"));
    auto run = [&](const char* procedure, std::initializer_list<std::pair<QString, QVariant>> inputs) {
        return execProc(*c, QString::fromLatin1(procedure), pairs(inputs)).result.toInt();
    };
    ASSERT_EQ(run("Suc_XG_qcwstkc",
                  {{QStringLiteral("@lMode"), 1},
                   {QStringLiteral("@szdcid"), kC1},
                   {QStringLiteral("@Oper_ID"), kManager},
                   {QStringLiteral("@szscid"), kX},
                   {QStringLiteral("@dQty"), 2},
                   {QStringLiteral("@dTotal"), 30},
                   {QStringLiteral("@zdy1"), QStringLiteral("10")},
                   {QStringLiteral("@zdy2"), QStringLiteral("0")},
                   {QStringLiteral("@zdy3"), QStringLiteral("30")}}),
              0);
    ASSERT_EQ(run("xt_kzbegin", {{QStringLiteral("@lMode"), 1}}), 0);
    ASSERT_GT(post(26, kC1, {settled(1, 15, 0, 0)}, QStringLiteral("2026-03-12")), 0);

    EXPECT_EQ(rowsOf(read(*c, "Suc_BB_Wstdwcx",
                          {{QStringLiteral("@cMode"), QStringLiteral("C")}, {QStringLiteral("@szdcid"), QStringLiteral("00001")}}),
                     {"dataid", "QTY", "TOTAL1", "TOTAL2"})
                  .value(1),
              kC1 + QStringLiteral(" 1 15 5"));
    const CallResult at = execProc(*c, QStringLiteral("Suc_memo_StWtFhJC"),
                                   pairs({{QStringLiteral("@scid"), kX},
                                          {QStringLiteral("@dcid"), kC1},
                                          {QStringLiteral("@ccid"), QStringLiteral("9999900002")},
                                          {QStringLiteral("@szEndDate"), QStringLiteral("2026-03-11")},
                                          {QStringLiteral("@QueryType"), 1},
                                          {QStringLiteral("@JCQtyCount"), 0},
                                          {QStringLiteral("@JCcbTotal"), 0},
                                          {QStringLiteral("@JCagiTotal"), 0}}));
    ASSERT_EQ(at.result.toInt(), 0);
    EXPECT_EQ(packetValue(at.args.at(2), QStringLiteral("@JCQtyCount")).toDouble(), 2) << "the opening before the settlement";
    EXPECT_EQ(packetValue(at.args.at(2), QStringLiteral("@JCagiTotal")).toDouble(), 30);
    const DataPacket detail = read(*c, "Suc_BB_Wst_spmx",
                                   {{QStringLiteral("@cMode"), QStringLiteral("T")},
                                    {QStringLiteral("@szdcID"), kC1},
                                    {QStringLiteral("@szscID"), kX},
                                    {QStringLiteral("@szBeginDate"), QStringLiteral("2026-03-01")},
                                    {QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")}});
    EXPECT_EQ(rowsOf(detail, {"dCODE", "Qty2", "CJ_TOTAL2", "Qty3", "CBTOTAL3", "CJ_TOTAL3"}),
              (QStringList{QStringLiteral("0 0 0 2 10 30"),
                           QStringLiteral("%1 1 15 -1 -5 -15").arg(detail.value(1, detail.fieldIndex(u"dCODE")).toLongLong())}));
}

// A settlement row naming a delivery row that takes more than that row
// still holds open settles the rest of the rows it took from: under cost
// layers the rows that brought in the layers it took, under the moving
// average the customer's oldest open rows. No delivery row is settled
// beyond what it delivered, and the readers of the open deliveries stay
// right; the red reversal opens every row it settled again.
class SettlementBeyondItsRow : public PostingConsignment {
public:
    struct Expected {
        const char* costMode;
        // Each step's settled lines, "delivery qty amount" (C, A, B: the
        // deliveries oldest first; the settlements name A's row).
        QStringList first, second;
        QStringList balances; // "sy_GetSendBalance" after the second: "delivery HS_Total BalanceTotal"
        QString unsettled;    // "Suc_BB_wjsspmx" after the second: "QTY CBTOTAL CJ_TOTAL"
        QStringList balancesAfterReversal;
        int refused; // a settlement of more than the customer holds: short in its layers, or in the position
    };

protected:
    // The customer holds 2 from the opening and a delivery of 3; a
    // settlement row naming the delivery's row takes 4.
    void settleBeyondAnOpening(const char* mode);
    // What March's deliveries (kind 0) or consignments out (1) hold unsettled.
    QStringList unsettled(int kind, std::initializer_list<const char*> fields)
    {
        return rowsOf(read(*c, "Suc_BB_wjsspmx",
                           {{QStringLiteral("@szdcid"), QStringLiteral("00000")},
                            {QStringLiteral("@szzcid"), QStringLiteral("00000")},
                            {QStringLiteral("@szDdataid"), QStringLiteral("00000")},
                            {QStringLiteral("@szBeginDate"), QStringLiteral("2026-03-01")},
                            {QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")},
                            {QStringLiteral("@lMode"), kind},
                            {QStringLiteral("@zdy1"), kind}}),
                      fields);
    }
    // The deliveries C (2 at a unit cost of 8), A (3) and B (2, both at 6:
    // under layers one layer of 5), oldest first.
    void deliver()
    {
        ASSERT_GT(buy(kX, 2, 8), 0);
        deliveries[0] = post(23, kC1, {{kX, 2, 10}}, QStringLiteral("2026-03-05"));
        ASSERT_GT(buy(kX, 10, 6), 0);
        deliveries[1] = post(23, kC1, {{kX, 3, 10}}, QStringLiteral("2026-03-06"));
        deliveries[2] = post(23, kC1, {{kX, 2, 10}}, QStringLiteral("2026-03-07"));
        for (const int d : deliveries)
            ASSERT_GT(d, 0);
    }
    QString nameOf(qint64 delivery) const
    {
        const auto at = std::find(std::begin(deliveries), std::end(deliveries), delivery);
        return at == std::end(deliveries) ? QStringLiteral("?") : QString(QChar(u"CAB"[at - std::begin(deliveries)]));
    }
    // A settlement's settled lines, "delivery qty amount".
    QStringList settledLines(int settlement)
    {
        db::SqlQuery q(db->c(), QStringLiteral("SELECT sdcode, Qty, HS_total FROM J_Fhjs_dj WHERE jsdcode = :p1 ORDER BY sdcode"));
        q.bind(QStringLiteral("p1"), settlement).exec();
        QStringList out;
        while (q.next())
            out.append(QStringLiteral("%1 %2 %3")
                           .arg(nameOf(q.integer(0)), Decimal(q.integer(1), Decimal::kQuantityScale).normalized().toString(),
                                Decimal(q.integer(2), Decimal::kMoneyScale).normalized().toString()));
        return out;
    }
    int deliveries[3] = {0, 0, 0};

    void run(const Expected& e)
    {
        setValue(QStringLiteral("usesamecostmode"), QString::fromLatin1(e.costMode));
        ASSERT_NO_FATAL_FAILURE(deliver());
        const int deliveryC = deliveries[0], deliveryA = deliveries[1], deliveryB = deliveries[2];
        auto balances = [&] {
            const DataPacket p =
                openProc(*c, QStringLiteral("sy_GetSendBalance"),
                         pairs({{QStringLiteral("@szdcid"), kC1}, {QStringLiteral("@zdy1"), 4}, {QStringLiteral("@zdy2"), 0}}));
            QStringList out;
            for (int row = 0; row < p.rowCount(); ++row)
                out.append(nameOf(p.value(row, p.fieldIndex(u"dcode")).toLongLong()) + u' ' + money(p, row, "HS_Total") + u' '
                           + money(p, row, "BalanceTotal"));
            return out;
        };
        auto used = [&](int delivery) {
            const DataPacket p = openProc(*c, QStringLiteral("Suc_HQ_djSendDetail"),
                                          pairs({{QStringLiteral("@dcode"), delivery},
                                                 {QStringLiteral("@cMode"), QStringLiteral("ALL")},
                                                 {QStringLiteral("@zdy1"), 0}}));
            return p.value(0, p.fieldIndex(u"used")).toString();
        };
        const qint64 row = firstRow(deliveryA);

        const int first = post(24, kC1, {settled(4, 10, row, 0)}, QStringLiteral("2026-03-12"));
        ASSERT_GT(first, 0);
        EXPECT_EQ(settledLines(first), e.first) << "4 of a row of 3";
        const int second = post(24, kC1, {settled(1, 10, row, 0)}, QStringLiteral("2026-03-12"));
        ASSERT_GT(second, 0);
        EXPECT_EQ(settledLines(second), e.second) << "the named row is settled in full";
        EXPECT_EQ(balances(), e.balances);
        EXPECT_EQ(unsettled(0, {"QTY", "CBTOTAL", "CJ_TOTAL"}), QStringList{e.unsettled});
        EXPECT_EQ(used(deliveryA), QStringLiteral("T"));

        const qint64 lines = scalar(QStringLiteral("SELECT COUNT(*) FROM J_Fhjs_dj"));
        EXPECT_EQ(post(24, kC1, {settled(3, 10, row, 0)}, QStringLiteral("2026-03-12")), e.refused) << "the customer holds 2";
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM J_Fhjs_dj")), lines) << "nothing stored";

        ASSERT_GT(reverse(first), 0);
        EXPECT_EQ(balances(), e.balancesAfterReversal);
        EXPECT_EQ(unsettled(0, {"QTY", "CJ_TOTAL"}), QStringList{QStringLiteral("6 60")});
        const int again = post(24, kC1, {settled(3, 10, row, 0)}, QStringLiteral("2026-03-13"));
        ASSERT_GT(again, 0);
        EXPECT_EQ(settledLines(again), QStringList{QStringLiteral("A 3 30")}) << "the reversed settlement settles nothing";
    }
};

// Specific identification (3) and first in, first out (1) alike: the named
// row's layer goes first.
SettlementBeyondItsRow::Expected underLayers(const char* mode)
{
    return {mode,
            {QStringLiteral("A 3 30"), QStringLiteral("B 1 10")},
            {QStringLiteral("B 1 10")}, // A's layer held one of B's
            {QStringLiteral("C 20 20")},
            QStringLiteral("2 16 20"),
            {QStringLiteral("C 20 20"), QStringLiteral("A 30 30"), QStringLiteral("B 20 10")},
            -6012};
}

TEST_P(SettlementBeyondItsRow, UnderSpecificIdentificationTheRowsOfTheLayersItTook)
{
    run(underLayers("3"));
}

TEST_P(SettlementBeyondItsRow, UnderFirstInFirstOutTheRowsOfTheLayersItTook)
{
    run(underLayers("1"));
}

TEST_P(SettlementBeyondItsRow, UnderTheMovingAverageTheOldestOpenRows)
{
    run({"0",
         {QStringLiteral("C 1 10"), QStringLiteral("A 3 30")},
         {QStringLiteral("C 1 10")},
         {QStringLiteral("B 20 20")},
         QStringLiteral("2 12 20"),
         {QStringLiteral("C 20 10"), QStringLiteral("A 30 30"), QStringLiteral("B 20 20")},
         -6027});
}

// What the customer holds from the opening came from no delivery row: the
// part a settlement row takes of it is settled without a line, so the
// named row is settled no further than it delivered.
void SettlementBeyondItsRow::settleBeyondAnOpening(const char* mode)
{
    setValue(QStringLiteral("usesamecostmode"), QString::fromLatin1(mode));
    setValue(QStringLiteral("iniover"), QStringLiteral("0"));
    const CallResult opening = execProc(*c, QStringLiteral("Suc_XG_qcwstkc"),
                                        pairs({{QStringLiteral("@lMode"), 4},
                                               {QStringLiteral("@szdcid"), kC1},
                                               {QStringLiteral("@Oper_ID"), kManager},
                                               {QStringLiteral("@szscid"), kX},
                                               {QStringLiteral("@dQty"), 2},
                                               {QStringLiteral("@dTotal"), 20},
                                               {QStringLiteral("@zdy1"), QStringLiteral("5")},
                                               {QStringLiteral("@zdy2"), QStringLiteral("0")},
                                               {QStringLiteral("@zdy3"), QStringLiteral("20")}}));
    ASSERT_EQ(opening.result.toInt(), 0);
    ASSERT_EQ(execProc(*c, QStringLiteral("xt_kzbegin"), pairs({{QStringLiteral("@lMode"), 1}})).result.toInt(), 0);
    ASSERT_GT(buy(kX, 10, 6), 0);
    const int delivery = post(23, kC1, {{kX, 3, 10}}, QStringLiteral("2026-03-06"));
    ASSERT_GT(delivery, 0);
    const int settlement = post(24, kC1, {settled(4, 10, firstRow(delivery), 0)}, QStringLiteral("2026-03-12"));
    ASSERT_GT(settlement, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM J_Fhjs_dj WHERE jsdcode = :p1"), {settlement}), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Qty FROM J_Fhjs_dj WHERE jsdcode = :p1"), {settlement}), 3 * kQty);
    EXPECT_EQ(scalar(QStringLiteral("SELECT HS_total FROM J_Fhjs_dj WHERE jsdcode = :p1"), {settlement}), 30 * kMoney)
        << "the row's part of the amount";
    EXPECT_EQ(openProc(*c, QStringLiteral("sy_GetSendBalance"),
                       pairs({{QStringLiteral("@szdcid"), kC1}, {QStringLiteral("@zdy1"), 4}, {QStringLiteral("@zdy2"), 0}}))
                  .rowCount(),
              0)
        << "the delivery is settled in full, not beyond";
}

TEST_P(SettlementBeyondItsRow, UnderLayersWhatCameFromTheOpeningSettlesNoDeliveryRow)
{
    settleBeyondAnOpening("3");
}

TEST_P(SettlementBeyondItsRow, UnderTheMovingAverageWhatCameFromTheOpeningSettlesNoDeliveryRow)
{
    settleBeyondAnOpening("0");
}

// Goods consigned out settle the same way (26 naming a row of 25).
TEST_P(SettlementBeyondItsRow, ConsignedOutGoodsSettleTheRowsOfTheLayersTheyTook)
{
    setValue(QStringLiteral("usesamecostmode"), QStringLiteral("3"));
    ASSERT_GT(buy(kX, 2, 8), 0);
    const int consignedC = post(25, kC1, {{kX, 2, 15}}, QStringLiteral("2026-03-05"));
    ASSERT_GT(buy(kX, 10, 6), 0);
    const int consignedA = post(25, kC1, {{kX, 3, 15}}, QStringLiteral("2026-03-06"));
    const int consignedB = post(25, kC1, {{kX, 2, 15}}, QStringLiteral("2026-03-07"));
    ASSERT_GT(consignedC, 0);
    ASSERT_GT(consignedA, 0);
    ASSERT_GT(consignedB, 0);
    const int settlement = post(26, kC1, {settled(4, 15, firstRow(consignedA), 0)}, QStringLiteral("2026-03-12"));
    ASSERT_GT(settlement, 0);
    auto settledOf = [&](int delivery) {
        return scalar(QStringLiteral("SELECT COALESCE(SUM(Qty), 0) FROM J_Fhjs_dj WHERE jsdcode = :p1 AND sdcode = :p2"),
                      {settlement, delivery})
            / kQty;
    };
    EXPECT_EQ(settledOf(consignedC), 0);
    EXPECT_EQ(settledOf(consignedA), 3);
    EXPECT_EQ(settledOf(consignedB), 1) << "A's layer held one of B's";
    EXPECT_EQ(unsettled(1, {"QTY", "CBTOTAL", "CJ_TOTAL"}), QStringList{QStringLiteral("3 22 45")});
}

// A draft of a settlement keeps the delivery row its row names and, posted,
// settles as a settlement posted at once.
TEST_P(SettlementBeyondItsRow, ADraftPostsItsRowsOnTheDeliveryRowsTheyTake)
{
    setValue(QStringLiteral("usesamecostmode"), QStringLiteral("3"));
    ASSERT_NO_FATAL_FAILURE(deliver());
    const QString date = QStringLiteral("2026-03-12");
    const int draft = process(pmDraft,
                              ownerData(headPacket(24, date, kC1), {rowPacket(24, date, kC1, settled(4, 10, firstRow(deliveries[1]), 0))}))
                          .result.toInt();
    ASSERT_GT(draft, 0);
    EXPECT_TRUE(settledLines(draft).isEmpty()) << "a draft settles nothing";
    const int posted = execProc(*c, QStringLiteral("dbo.Suc_MainVChgz;1"),
                                pairs({{QStringLiteral("@ndcode"), draft},
                                       {QStringLiteral("@szcddraftName"), QString()},
                                       {QStringLiteral("@szBakSerialName"), QString()}}))
                           .result.toInt();
    ASSERT_GT(posted, 0);
    EXPECT_EQ(settledLines(posted), (QStringList{QStringLiteral("A 3 30"), QStringLiteral("B 1 10")}));
    EXPECT_EQ(unsettled(0, {"QTY", "CJ_TOTAL"}), QStringList{QStringLiteral("3 30")});
}

INSTANTIATE_TEST_SUITE_P(Engines, SettlementBeyondItsRow, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

INSTANTIATE_TEST_SUITE_P(Engines, PostingConsignment, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });

} // namespace
