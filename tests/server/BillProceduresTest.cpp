// Balances from posted bills, the assembly check, the voucher of a bill and
// the account check of a voucher, against a real server on both engines.
#include "ServerSession.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

// Quantities and amounts are written to the tables as scaled integers but come back from the
// procedures as plain numbers: 10 * kQty is stored as 1000000000, while an expected quantity reads
// 6.
constexpr qint64 kQty = 100000000; // one unit at scale 8
constexpr qint64 kMoney = 10000;   // one yuan at scale 4

// Goods, store and customer share the text 0000000001, and the second goods, second store,
// supplier and clerk share 0000000002. Only the column or parameter tells them apart, so a mix-up
// between them is easy to miss.
const QString kGoods = QStringLiteral("0000000001");
const QString kOtherGoods = QStringLiteral("0000000002");
const QString kStore = QStringLiteral("0000000001");
const QString kStore2 = QStringLiteral("0000000002");
const QString kStoreClass = QStringLiteral("0000000003");
// The id of the class 0000000003 followed by 00001. Stock is put only on this store, never on the
// class itself, so a query for the class has to find it below.
const QString kStoreInClass = QStringLiteral("000000000300001");
const QString kCustomer = QStringLiteral("0000000001");
const QString kSupplier = QStringLiteral("0000000002");
const QString kStockAccount = QStringLiteral("0000100001");
const QString kReceivable = QStringLiteral("0000100003");
const QString kPayable = QStringLiteral("0000200001");
const QString kClerk = QStringLiteral("0000000002");
const QString kClerkPassword = QStringLiteral("clerk-Pass 2");

// Texts bound as empty texts, not as NULL.
QString nn(const QString& s)
{
    // The test is for null, not for empty: an empty text that is not null passes through
    // unchanged.
    return s.isNull() ? QStringLiteral("") : s;
}

// Each test gets its own server, account set and manager session. Bills are written straight into
// the tables instead of being posted through the server, so the helpers must also write the stock
// and partner moves that the balances are read from.
class BillProcedures : public testing::TestWithParam<TestEngine> {
protected:
    // Each step uses the server started before it, and the session comes last, when the account
    // set is in place.
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        db = std::make_unique<AccountSetDb>(*server, GetParam());
        c = openSession(*server, kManager);
    }

    // The tests use Draft 2 for a posted bill and 1 for a draft. Call this before row(), which
    // looks up the date by dcode.
    void header(qint64 dcode, int billstyle, const QString& date, int draft)
    {
        db->exec(QStringLiteral("INSERT INTO sd_lead (dcode, billstyle, Date, Draft) VALUES (:p1, :p2, :p3, :p4)"),
                 {dcode, billstyle, date, draft});
        // A row written without its header would find an empty date here, and its period would
        // come out as 0.
        dates.insert(dcode, date);
    }
    // A voucher made from the sources (kind, id) of the queue: one merge row each.
    void voucher(qint64 dcode, int draft, const QList<std::pair<int, qint64>>& sources = {})
    {
        // Only a voucher with Draft 2 gets a number, and it equals its dcode: 2001 is numbered
        // 2001, the unfinished 2102 gets 0. Year, period and date are fixed to March 2024.
        db->exec(QStringLiteral(
                     "INSERT INTO Pz_sd_lead (dcode, Draft, Year, Period, Date, pz_no) VALUES (:p1, :p2, 2024, 3, '2024-03-05', :p3)"),
                 {dcode, draft, draft == 2 ? int(dcode) : 0});
        for (const auto& [kind, source] : sources)
            db->exec(QStringLiteral("INSERT INTO Pz_PzHb (MS_zt, Origindcode, dcode, qdcode) VALUES (:p1, :p2, :p3, :p4)"),
                     {kind, source, dcode, source});
    }
    // Amounts are expected in scaled units already. Year, period and date repeat those of the
    // voucher's head and have to be changed together with them.
    void voucherLine(qint64 dcode, int lineNo, const QString& account, qint64 dr, qint64 cr)
    {
        db->exec(QStringLiteral("INSERT INTO Pz_sd (dcode, LineNo, Year, Period, Date, acid, JF_TTotal, DF_TTotal) "
                                "VALUES (:p1, :p2, 2024, 3, '2024-03-05', :p3, :p4, :p5)"),
                 {dcode, lineNo, account, dr, cr});
    }
    // One row of a bill: a goods row when goods is given, else an account row.
    void row(const char* table, qint64 dcode, int billstyle, const QString& goods, const QString& store, const QString& account,
             const QString& partner, qint64 qty, qint64 amount, qint64 sourceBill = 0)
    {
        // A goods row carries its amount in cbtotal and 0 in total, an account row the other way
        // round. The table name is put into the text because a name cannot be a bound value.
        db->exec(QStringLiteral("INSERT INTO %1 (dcode, billstyle, scid, ccid, acid, dcid, qty, cbtotal, total, XL_BH) "
                                "VALUES (:p1, :p2, :p3, :p4, :p5, :p6, :p7, :p8, :p9, :p10)")
                     .arg(QString::fromLatin1(table)),
                 {dcode, billstyle, nn(goods), nn(store), nn(account), nn(partner), qty, goods.isEmpty() ? 0 : amount,
                  goods.isEmpty() ? amount : 0, sourceBill});
        // A posted goods row of book stock has its stock move, which book
        // stock is read from.
        if (QString::fromLatin1(table) == u"dly" && !goods.isEmpty() && (billstyle < 46 || billstyle > 49)) {
            // The period is cut out of the date: "2024-03-01" gives "03" and so 3. PostSeq is the
            // bill's dcode and LineNo stays 0, so two goods rows in one bill would share both; the
            // tests write one goods row per bill.
            const QString date = dates.value(dcode);
            db->exec(QStringLiteral(
                         "INSERT INTO kc_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, Orderid, Qty, cbTotal) "
                         "VALUES (:p1, 0, :p2, 0, :p3, :p4, :p5, :p6, :p7, 0, :p8, :p9)"),
                     {dcode, dcode, billstyle, date, date.mid(5, 2).toInt(), goods, store, qty, amount});
        }
        // A posted row of a warehouse bill moves physical stock: its row and
        // its move, which physical stock is read from.
        if (QString::fromLatin1(table) == u"dly" && !goods.isEmpty() && billstyle >= 46 && billstyle <= 49) {
            // Styles 46 to 49 come here and all others to the block above, so one goods row never
            // counts in both book and physical stock.
            const QString date = dates.value(dcode);
            db->exec(QStringLiteral("INSERT INTO sw_kc (scid, ccid, Qty) VALUES (:p1, :p2, :p3)"), {goods, store, qty});
            // The insert gives no swkcid, so it is read back by goods and store. That names a
            // single row only while a goods has one sw_kc row per store.
            const QVariant swkcid = db->scalar(QStringLiteral("SELECT swkcid FROM sw_kc WHERE scid = :p1 AND ccid = :p2"), {goods, store});
            db->exec(QStringLiteral("INSERT INTO sw_mx (PostSeq, LineNo, dcode, dj_jlid, billstyle, Date, Period, scid, ccid, swkcid, Qty) "
                                    "VALUES (:p1, 0, :p2, 0, :p3, :p4, :p5, :p6, :p7, :p8, :p9)"),
                     {dcode, dcode, billstyle, date, date.mid(5, 2).toInt(), goods, store, swkcid, qty});
        }
        // A posted row on the receivable or payable moves its partner's
        // side in the partner ledger, which the partner balances are read from.
        if (QString::fromLatin1(table) == u"dly" && goods.isEmpty() && !partner.isEmpty()
            && (account == kReceivable || account == kPayable)) {
            const QString date = dates.value(dcode);
            // Side R keeps the sign of the row and side P turns it: the supplier's -1000 is stored
            // as 1000 on side P, yet the current total is expected as -1000 again.
            const bool receivable = account == kReceivable;
            db->exec(QStringLiteral("INSERT INTO wl_mx (PostSeq, dcode, billstyle, Date, Period, dcid, Side, Kind, Amount) "
                                    "VALUES (:p1, :p2, :p3, :p4, :p5, :p6, :p7, 'B', :p8)"),
                     {dcode, dcode, billstyle, date, date.mid(5, 2).toInt(), partner,
                      receivable ? QStringLiteral("R") : QStringLiteral("P"), receivable ? amount : -amount});
        }
    }

    // The code is the procedure's return value; quantity and total come from its output
    // parameters.
    struct Totals {
        int code;
        double qty;
        double total;
    };
    // The two totals are sent as 0 and read from the packet that comes back as the third argument
    // of the call.
    Totals curTotal(ServerConnection& s, const QString& key, const QString& account, const QString& goods, const QString& partner,
                    const QString& store, const QString& endDate)
    {
        const CallResult r = execProc(s, QStringLiteral("Suc_HQ_Curtotal;1"),
                                      pairs({{QStringLiteral("@szselect"), key},
                                             {QStringLiteral("@szacid"), account},
                                             {QStringLiteral("@szscid"), goods},
                                             {QStringLiteral("@szdcid"), partner},
                                             {QStringLiteral("@szzcid"), QString()},
                                             {QStringLiteral("@szccid"), store},
                                             {QStringLiteral("@szEndDate"), endDate},
                                             {QStringLiteral("@dQty"), 0},
                                             {QStringLiteral("@dTotal"), 0}}));
        return {r.result.toInt(), packetValue(r.args.at(2), QStringLiteral("@dQty")).toDouble(),
                packetValue(r.args.at(2), QStringLiteral("@dTotal")).toDouble()};
    }

    // A purchase and two sales of one goods in store 1, stock in store 2,
    // a warehouse receipt, a sales draft and a voucher on the receivable.
    void postSomeBills()
    {
        // The receivable and payable key accounts.
        db->exec(QStringLiteral("UPDATE Pz_KMDB SET acid = :p1 WHERE dbxm_no = 9"), {kReceivable});
        // Key number 9, set just before, is later passed as an account in place of kReceivable.
        // Number 5 is not set here and serves as the key without an account.
        db->exec(QStringLiteral("UPDATE Pz_KMDB SET acid = :p1 WHERE dbxm_no = 10"), {kPayable});
        // The goods' costing class posts its stock to the stock account.
        db->exec(QStringLiteral("INSERT INTO xb_sp_pro (dataid, Pid, Lel, Pacid) VALUES ('00002', '00000', 1, :p1)"), {kStockAccount});
        // GoodsProp 00002 points to the costing class written just before, which is how the goods
        // leads to the stock account. The second goods gets no row at all.
        db->exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, Name, GoodsProp) VALUES (:p1, '00000', 1, 'G', '00002')"), {kGoods});
        // Ten units for 1000, so 100 each. The sales below take stock out at that cost.
        header(1001, 34, QStringLiteral("2024-03-01"), 2);
        row("dly", 1001, 34, kGoods, kStore, kStockAccount, kSupplier, 10 * kQty, 1000 * kMoney);
        row("dly", 1001, 34, QString(), QString(), kPayable, kSupplier, 0, -1000 * kMoney);
        // The cost of 400 and the selling amount of 600 differ on purpose of the check: a total
        // taken from the wrong row would show.
        header(1002, 11, QStringLiteral("2024-03-05"), 2);
        row("dly", 1002, 11, kGoods, kStore, kStockAccount, kCustomer, -4 * kQty, -400 * kMoney);
        row("dly", 1002, 11, QString(), QString(), kReceivable, kCustomer, 0, 600 * kMoney);
        // Dated in April, so it counts only where the end date lies after March.
        header(1003, 11, QStringLiteral("2024-04-10"), 2);
        row("dly", 1003, 11, kGoods, kStore, kStockAccount, kCustomer, -1 * kQty, -100 * kMoney);
        row("dly", 1003, 11, QString(), QString(), kReceivable, kCustomer, 0, 150 * kMoney);
        // This bill and 1007 have a goods row but no payable row, so the supplier's balance stays
        // at -1000.
        header(1004, 34, QStringLiteral("2024-03-02"), 2);
        row("dly", 1004, 34, kGoods, kStore2, kStockAccount, kSupplier, 5 * kQty, 500 * kMoney);
        header(1007, 34, QStringLiteral("2024-03-02"), 2);
        row("dly", 1007, 34, kGoods, kStoreInClass, kStockAccount, kSupplier, 2 * kQty, 200 * kMoney);
        for (const char* table : {"SysData", "Xb_xtdata_cw"}) // warehouse stock started
            db->exec(QStringLiteral("UPDATE %1 SET SubValue = '1' WHERE lower(SubName) = 'factstocks'").arg(QLatin1StringView(table)));
        header(1005, 46, QStringLiteral("2024-03-03"), 2);
        // Seven units in physical stock only; the book stock of store 1 does not change.
        row("dly", 1005, 46, kGoods, kStore, kStockAccount, kSupplier, 7 * kQty, 0);
        // The rows of this bill go into cddraft, for which row() writes no moves, and the expected
        // totals leave the draft out.
        header(1006, 11, QStringLiteral("2024-03-04"), 1);
        row("cddraft", 1006, 11, kGoods, kStore, kStockAccount, kCustomer, -3 * kQty, -300 * kMoney);
        row("cddraft", 1006, 11, QString(), QString(), kReceivable, kCustomer, 0, 300 * kMoney);
        voucher(2001, 2, {{1, 1002}});
        voucherLine(2001, 1, kReceivable, 600 * kMoney, 0);
    }

    // Members are destroyed in reverse order, so the session goes first and the server last. Keep
    // this order.
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<AccountSetDb> db;
    std::unique_ptr<ServerConnection> c;
    QHash<qint64, QString> dates; // of the headers written
};

} // namespace

// Store 1 at the end of March holds 10 - 4 = 6 units worth 1000 - 400 = 600. All stores at the end
// of the year hold 10 - 4 - 1 + 5 + 2 = 12, worth 1200. The customer owes 600, and 750 with the
// April sale.
TEST_P(BillProcedures, CurrentTotalsReadTheBalancesUpToTheEndDate)
{
    postSomeBills();
    struct Case {
        const char* what;
        const char* key;
        QString account, goods, partner, store, end;
        double qty, total;
    };
    // The cases also cover spellings: the key in capitals, a date with slashes, and 00000 as well
    // as an empty store for no limit on the store.
    const Case cases[] = {
        {"stock of the goods in store 1", "gtion", kStockAccount, kGoods, QString(), kStore, QStringLiteral("2024-03-31"), 6, 600},
        {"all stores, later rows too", "GTION", QString(), kGoods, QString(), QStringLiteral("00000"), QStringLiteral("2024-12-31"), 12,
         1200},
        {"before the first bill", "gtion", QString(), kGoods, QString(), kStore, QStringLiteral("2024-02-29"), 0, 0},
        {"the stores of a class", "gtion", QString(), kGoods, QString(), kStoreClass, QStringLiteral("2024-12-31"), 2, 200},
        {"another goods", "gtion", QString(), kOtherGoods, QString(), QString(), QStringLiteral("2024-12-31"), 0, 0},
        {"physical stock: the warehouse bills only", "FactGoods", QString(), kGoods, QString(), kStore, QStringLiteral("2024-12-31"), 7, 0},
        {"the customer's receivable", "ction", kReceivable, QString(), kCustomer, QString(), QStringLiteral("2024/03/31"), 0, 600},
        {"... with the later sale", "ction", kReceivable, QString(), kCustomer, QString(), QStringLiteral("2024-12-31"), 0, 750},
        {"... the account as key number 9", "ction", QStringLiteral("9"), QString(), kCustomer, QString(), QStringLiteral("2024-12-31"), 0,
         750},
        {"the supplier's payable, credit negative", "ction", kPayable, QString(), kSupplier, QString(), QStringLiteral("2024-12-31"), 0,
         -1000},
        {"a key account without an account", "ction", QStringLiteral("5"), QString(), kSupplier, QString(), QStringLiteral("2024-12-31"), 0,
         0},
    };
    for (const Case& k : cases) {
        const Totals t = curTotal(*c, QString::fromLatin1(k.key), k.account, k.goods, k.partner, k.store, k.end);
        EXPECT_EQ(t.code, 0) << k.what;
        EXPECT_DOUBLE_EQ(t.qty, k.qty) << k.what;
        EXPECT_DOUBLE_EQ(t.total, k.total) << k.what;
    }
    // An unknown key is answered with code -1 and zero totals, whereas the malformed date below is
    // refused as an error.
    const Totals unknown = curTotal(*c, QStringLiteral("nosuchkey"), QString(), kGoods, QString(), QString(), QStringLiteral("2024-12-31"));
    EXPECT_EQ(unknown.code, -1);
    EXPECT_DOUBLE_EQ(unknown.qty, 0);
    EXPECT_NE(refusal(*c, u"ExecuteProc",
                      {QStringLiteral("Suc_HQ_Curtotal;1"),
                       pairs({{QStringLiteral("@szselect"), QStringLiteral("gtion")},
                              {QStringLiteral("@szEndDate"), QStringLiteral("31.12.2024")}}),
                       QVariant()}),
              QString());
}

// Without the right the call still succeeds and gives the quantity, but the cost comes back as 0.
// The receivable is no stock cost and stays visible.
TEST_P(BillProcedures, StockCostNeedsTheCostViewRight)
{
    postSomeBills();
    db->addOperator(kClerk, QStringLiteral("002"), QStringLiteral("出纳"), kClerkPassword);
    auto clerk = openSession(*server, kClerk, kClerkPassword);
    Totals t = curTotal(*clerk, QStringLiteral("gtion"), QString(), kGoods, QString(), kStore, QStringLiteral("2024-03-31"));
    EXPECT_DOUBLE_EQ(t.qty, 6);
    EXPECT_DOUBLE_EQ(t.total, 0);
    EXPECT_DOUBLE_EQ(
        curTotal(*clerk, QStringLiteral("ction"), kReceivable, QString(), kCustomer, QString(), QStringLiteral("2024-12-31")).total, 750);
    // The clerk's open session sees the cost right after the grant, without a new login.
    db->grant(kClerk, 1519);
    t = curTotal(*clerk, QStringLiteral("gtion"), QString(), kGoods, QString(), kStore, QStringLiteral("2024-03-31"));
    EXPECT_DOUBLE_EQ(t.total, 600);
}

// An assembly on the 10th is reported for the 1st and the 10th but not for the 11th, so the given
// date itself counts.
TEST_P(BillProcedures, AssemblyOnOrAfterTheBillDateIsReported)
{
    header(1101, 16, QStringLiteral("2024-03-10"), 2);
    row("dly", 1101, 16, kGoods, kStore, kStockAccount, QString(), -2 * kQty, -200 * kMoney);
    header(1102, 16, QStringLiteral("2024-03-20"), 1); // a draft assembly does not count
    row("cddraft", 1102, 16, kOtherGoods, kStore, kStockAccount, QString(), -2 * kQty, -200 * kMoney);
    struct Case {
        qint64 bill;
        const char* date;
        QString goods;
        int code;
    };
    // Passing 1101 as the bill leaves that bill out of its own check. The second goods occurs only
    // in the draft, and an empty goods finds nothing.
    const Case cases[] = {
        {0, "2024-03-01", kGoods, -1},   {0, "2024-03-10", kGoods, -1},     {0, "2024-03-11", kGoods, 0},
        {1101, "2024-03-01", kGoods, 0}, {0, "2024-03-01", kOtherGoods, 0}, {0, "2024-03-01", QString(), 0},
    };
    for (const Case& k : cases) {
        const CallResult r = execProc(*c, QStringLiteral("suc_YXCB;1"),
                                      pairs({{QStringLiteral("@ndcode"), k.bill},
                                             {QStringLiteral("@szDate"), QString::fromLatin1(k.date)},
                                             {QStringLiteral("@szscid"), k.goods}}));
        EXPECT_EQ(r.result.toInt(), k.code) << k.bill << " " << k.date << " " << k.goods.toStdString();
        EXPECT_EQ(packetValue(r.args.at(2), QStringLiteral("@szscid")).toString(), k.goods);
    }
}

// One return value serves as both answer and status: a positive number is the voucher, 0 or a
// negative number tells why there is none.
TEST_P(BillProcedures, TheVoucherOfABillOrOfAPreparedVoucher)
{
    postSomeBills(); // voucher 2001 made from the sale 1002
    // The header is needed as well as the merge row, because a bill missing from sd_lead is
    // answered with -6052.
    header(1201, 11, QStringLiteral("2024-03-06"), 2);
    db->exec(QStringLiteral("INSERT INTO Pz_PzHb (MS_zt, Origindcode, dcode, qdcode) VALUES (1, 1201, 2001, 1201)")); // merged into it
    voucher(2002, 2, {{2, 77}}); // from prepared asset voucher 77
    auto voucherOf = [&](int mode, qint64 source) {
        return execProc(*c, QStringLiteral("Pz_FGdcode;1"),
                        pairs({{QStringLiteral("@nMode"), mode}, {QStringLiteral("@olddcode"), source}}))
            .result.toInt();
    };
    EXPECT_EQ(voucherOf(1, 1002), 2001);
    EXPECT_EQ(voucherOf(1, 1201), 2001);
    EXPECT_EQ(voucherOf(1, 1001), -1);    // posted, no voucher taken it
    EXPECT_EQ(voucherOf(1, 9999), -6052); // the bill is gone
    EXPECT_EQ(voucherOf(1, 2001), -6052); // a voucher is no business bill
    EXPECT_EQ(voucherOf(2, 77), 2002);
    // The same id under another mode finds nothing, so the mode is part of the match.
    EXPECT_EQ(voucherOf(3, 77), -1);
    EXPECT_EQ(voucherOf(2, 78), 0); // an asset voucher not taken yet
}

// The rights are added one at a time, and the answer turns to 0 only when the last account of the
// voucher is covered.
TEST_P(BillProcedures, AVoucherNeedsTheRightToEachOfItsAccounts)
{
    voucher(2101, 2);
    voucherLine(2101, 1, kReceivable, 100 * kMoney, 0);
    voucherLine(2101, 2, kPayable, 0, 100 * kMoney);
    voucher(2102, 1); // unfinished
    voucherLine(2102, 1, kStockAccount, 5 * kMoney, 0);
    db->addOperator(kClerk, QStringLiteral("002"), QStringLiteral("出纳"), kClerkPassword);
    auto clerk = openSession(*server, kClerk, kClerkPassword);
    // Gives 1 when the operator lacks the right to at least one account of the voucher, else 0.
    auto lacks = [&](ServerConnection& s, qint64 voucher, const QString& claimed) {
        const CallResult r = execProc(s, QStringLiteral("Pz_HQ_KMLimit;1"),
                                      pairs({{QStringLiteral("@dcode"), voucher},
                                             {QStringLiteral("@szInputid"), claimed},
                                             {QStringLiteral("@nResult"), 0}}));
        return packetValue(r.args.at(2), QStringLiteral("@nResult")).toInt();
    };
    auto allow = [&](const QString& account) {
        db->exec(QStringLiteral("INSERT INTO B_ETypeRt (zcid, RBaseType, RTID) VALUES (:p1, 'A', :p2)"), {kClerk, account});
    };
    EXPECT_EQ(lacks(*clerk, 2101, kClerk), 1); // no right configured: none held
    allow(kReceivable);
    // The receivable alone is not enough, as the second line is on the payable.
    EXPECT_EQ(lacks(*clerk, 2101, kClerk), 1);
    db->exec(QStringLiteral("INSERT INTO B_ETypeRt (zcid, RBaseType, RTID) VALUES (:p1, 'K', :p2)"), {kClerk, kPayable}); // another kind
    EXPECT_EQ(lacks(*clerk, 2101, QString()), 1);
    allow(kPayable);
    // An empty claimed operator is accepted, and the session's own rights decide.
    EXPECT_EQ(lacks(*clerk, 2101, QString()), 0);
    // Unfinished vouchers are checked in the same way.
    EXPECT_EQ(lacks(*clerk, 2102, kClerk), 1);
    allow(kStockAccount);
    EXPECT_EQ(lacks(*clerk, 2102, kClerk), 0);
    EXPECT_EQ(lacks(*clerk, 9999, kClerk), 0); // no voucher: nothing hidden
    EXPECT_EQ(lacks(*c, 2101, kManager), 0);   // the manager holds every right
    // The operator is always the session's.
    EXPECT_TRUE(
        refusal(*clerk, u"ExecuteProc",
                {QStringLiteral("Pz_HQ_KMLimit;1"),
                 pairs({{QStringLiteral("@dcode"), 2101}, {QStringLiteral("@szInputid"), kManager}, {QStringLiteral("@nResult"), 0}}),
                 QVariant()})
            .contains(kManager));
}

// Every test above runs once per engine, with the engine's label as the suffix of its name.
INSTANTIATE_TEST_SUITE_P(Engines, BillProcedures, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
