// Posted bills in the prepared-voucher queue and into vouchers, the balance
// check and repair, the system rebuild and the opening receivables, with
// the calls the windows make.
#include "LedgerFixture.h"
#include "PostingAccountsFixture.h"
#include "db/engine/SqlQuery.h"

#include <ostream>
#include <tuple>
#include <vector>

namespace {

// A stored queue line: its account, debit and credit in stored units.
struct QueueLineUnits {
    QString acid;
    qint64 debit, credit;
    bool operator==(const QueueLineUnits&) const = default;
};
[[maybe_unused]] void PrintTo(const QueueLineUnits& l, std::ostream* os)
{
    *os << '{' << l.acid.toStdString() << ' ' << l.debit << ' ' << l.credit << '}';
}

class PostingQueue : public PostingAccountsFixture {
protected:
    // A sale to C1: 10 of goods at 100.00 (1,000.00) with 17 % tax 170.00.
    int taxedSale(const QString& goods = kP)
    {
        Line l{goods, 10, 100};
        l.taxRate = 17;
        l.taxAmount = 170;
        return post(11, kC1, {l}, QStringLiteral("2026-03-11"));
    }
    // "Pz_Qc_MergVoucher001;1" as the window calls it for one bill: the code and the voucher.
    std::pair<int, qint64> take(int dcode, int billstyle, qint64 intoVoucher)
    {
        const CallResult r = execProc(*c, QStringLiteral("Pz_Qc_MergVoucher001;1"),
                                      pairs({{QStringLiteral("@zdy1"), intoVoucher ? QStringLiteral("1") : QStringLiteral("0")},
                                             {QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")},
                                             {QStringLiteral("@MS_zt"), 1},
                                             {QStringLiteral("@dcode"), dcode},
                                             {QStringLiteral("@billstyle"), billstyle},
                                             {QStringLiteral("@zdy2"), intoVoucher},
                                             {QStringLiteral("@szOperator"), kManager},
                                             {QStringLiteral("@zdy3"), 0}}));
        return {r.result.toInt(), packetValue(r.args.at(2), QStringLiteral("@zdy3")).toLongLong()};
    }
    int vchState(int dcode) { return int(scalar(QStringLiteral("SELECT VchState FROM sd_lead WHERE dcode = :p1"), {dcode})); }
    // "PZ_JC_QcKz" as the opening check window calls it: 'R' the rows of
    // every kind; 'W' a group's finance openings taken over (its app code).
    DataPacket openingCheck()
    {
        return openProc(*c, QStringLiteral("PZ_JC_QcKz"),
                        pairs({{QStringLiteral("@prm_Mode"), QStringLiteral("R")},
                               {QStringLiteral("@prm_Kind"), 1},
                               {QStringLiteral("@prm_AppCode"), 0},
                               {QStringLiteral("@prm_ErrorMsg"), QString()}}));
    }
    int takeOpenings(int kind)
    {
        const CallResult w = execProc(*c, QStringLiteral("PZ_JC_QcKz"),
                                      pairs({{QStringLiteral("@prm_Mode"), QStringLiteral("W")},
                                             {QStringLiteral("@prm_Kind"), kind},
                                             {QStringLiteral("@prm_AppCode"), 0},
                                             {QStringLiteral("@prm_ErrorMsg"), QString()}}));
        return packetValue(w.args.at(2), QStringLiteral("@prm_AppCode")).toInt();
    }
    DataPacket postings(int dcode) { return openProc(*c, QStringLiteral("Suc_HQ_km_mx;1"), pairs({{QStringLiteral("@dcode"), dcode}})); }
};

} // namespace

TEST_P(PostingQueue, ASaleLeavesItsAccountPostingsInTheQueue)
{
    ASSERT_GT(buy(kP, 20, 6), 0);
    const int sale = taxedSale();
    ASSERT_GT(sale, 0);
    const DataPacket p = postings(sale);
    EXPECT_EQ(column(p, QStringLiteral("aacode")), (QStringList{QStringLiteral("1122"), QStringLiteral("6001"), QStringLiteral("2221")}))
        << "the moving average leaves the cost to the month end";
    ASSERT_EQ(p.rowCount(), 3);
    EXPECT_EQ(money(p, 0, "JF_Ttotal"), QStringLiteral("1170"));
    EXPECT_EQ(money(p, 1, "DF_Ttotal"), QStringLiteral("1000"));
    EXPECT_EQ(money(p, 2, "DF_Ttotal"), QStringLiteral("170"));
    EXPECT_EQ(money(p, 2, "total"), QStringLiteral("-170"));
    EXPECT_EQ(vchState(sale), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(q.JF_Ttotal) - SUM(q.DF_Ttotal) FROM pz_qsd q JOIN pz_qsd_lead e ON e.qdcode = q.qdcode "
                                    "WHERE e.Origindcode = :p1"),
                     {sale}),
              0);

    // Its reversal queues the same lines with negative amounts.
    const int red = reverse(sale);
    ASSERT_GT(red, 0);
    const DataPacket back = postings(red);
    ASSERT_EQ(back.rowCount(), 3);
    EXPECT_EQ(money(back, 0, "JF_Ttotal"), QStringLiteral("-1170"));
    EXPECT_EQ(money(back, 1, "DF_Ttotal"), QStringLiteral("-1000"));

    // Bills of a ledger not linked to trade queue nothing.
    db->exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '1' WHERE lower(SubName) = 'jxcandcw'"));
    db->exec(QStringLiteral("UPDATE SysData SET SubValue = '1' WHERE lower(SubName) = 'jxcandcw'"));
    const int unlinked = taxedSale();
    ASSERT_GT(unlinked, 0);
    EXPECT_EQ(vchState(unlinked), 0);
}

// Each goods row of a bill posts to its own costing class's accounts: goods
// of the common class, of a class of their own, and goods naming no class
// (no accounts), in one purchase and one sale. The balance check after the
// test computes the same lines again from the goods and their classes.
TEST_P(PostingQueue, EachGoodsRowPostsToTheAccountsOfItsOwnCostingClass)
{
    const QString ownStock = QStringLiteral("0000100009"), ownIncome = QStringLiteral("0000600009");
    db->exec(QStringLiteral("INSERT INTO xb_sp_pro (dataid, Pid, Lel, child, wh_mc, Pacid, Iacid, Oacid, Cacid) "
                            "VALUES ('00002', '00000', 1, 0, 'own', :p1, :p2, :p3, :p4)"),
             {ownStock, ownIncome, kCostOfSales, kCostDifference});
    db->exec(QStringLiteral("UPDATE gtion SET GoodsProp = '00002' WHERE dataid = :p1"), {kQ});
    db->exec(QStringLiteral("UPDATE gtion SET GoodsProp = '00099' WHERE dataid = :p1"), {kX});
    using Line = QueueLineUnits;
    auto lines = [&](int dcode) {
        db::SqlQuery q(db->c(),
                       QStringLiteral("SELECT q.acid, q.JF_Ttotal, q.DF_Ttotal FROM pz_qsd q JOIN pz_qsd_lead e ON e.qdcode = q.qdcode "
                                      "WHERE e.Origindcode = :d ORDER BY q.LineNo"));
        q.bind(QStringLiteral("d"), dcode).exec();
        std::vector<Line> out;
        while (q.next())
            out.push_back({q.text(0), q.integer(1), q.integer(2)});
        return out;
    };
    // 60.00 of the common class, 70.00 of its own class, 80.00 of no class.
    const int purchase = post(34, kS1, {{kP, 10, 6}, {kQ, 10, 7}, {kX, 10, 8}});
    ASSERT_GT(purchase, 0);
    EXPECT_EQ(lines(purchase),
              (std::vector<Line>{{kStock, 60 * kMoney, 0},
                                 {kPayable, 0, 210 * kMoney},
                                 {ownStock, 70 * kMoney, 0},
                                 {QString(), 80 * kMoney, 0}}));
    const int sale = post(11, kC1, {{kP, 1, 20}, {kQ, 2, 20}, {kX, 3, 20}});
    ASSERT_GT(sale, 0);
    EXPECT_EQ(lines(sale),
              (std::vector<Line>{{kReceivable, 120 * kMoney, 0},
                                 {kIncome, 0, 20 * kMoney},
                                 {ownIncome, 0, 40 * kMoney},
                                 {QString(), 0, 60 * kMoney}}))
        << "the moving average leaves the cost to the month end";
}

// Whether trade is linked to the books is the finance side's "JXCAndCW"
// where it holds the name, else the trade side's, as the system values read.
TEST_P(PostingQueue, TheFinanceSideSaysWhetherBillsAreQueued)
{
    ASSERT_GT(buy(kP, 40, 6), 0);
    struct Case {
        const char* what;
        const char* finance; // nullptr: no such row
        const char* trade;
        int vchState;
    };
    // The last leaves the ledger unlinked: the balance check after the test
    // then does not hold the bills posted unlinked against the queue.
    const Case cases[] = {
        {"linked on the finance side", "0", "1", 1},
        {"only the trade side, linked", nullptr, "0", 1},
        {"not linked on the finance side", "1", "0", 0},
        {"only the trade side, not linked", nullptr, "1", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        db->exec(QStringLiteral("DELETE FROM Xb_xtdata_cw WHERE lower(SubName) = 'jxcandcw'"));
        db->exec(QStringLiteral("DELETE FROM SysData WHERE lower(SubName) = 'jxcandcw'"));
        if (k.finance)
            db->exec(QStringLiteral("INSERT INTO Xb_xtdata_cw (SubNo, SubName, SubValue) VALUES (29, 'JXCAndCW', :p1)"),
                     {QString::fromLatin1(k.finance)});
        db->exec(QStringLiteral("INSERT INTO SysData (SubName, SubValue) VALUES ('JXCAndCW', :p1)"), {QString::fromLatin1(k.trade)});
        const int sale = taxedSale();
        ASSERT_GT(sale, 0);
        EXPECT_EQ(vchState(sale), k.vchState);
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pz_qsd_lead WHERE Origindcode = :p1"), {sale}), k.vchState);
    }
}

TEST_P(PostingQueue, BillsWithTheSameMarkBecomeOneVoucherAndComeBackWhenItGoes)
{
    ASSERT_GT(buy(kP, 30, 6), 0);
    const int first = taxedSale();
    const int second = taxedSale();
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    const DataPacket waiting = openProc(*c, QStringLiteral("Pz_HQ_qDlyUnite"),
                                        pairs({{QStringLiteral("@billstyle"), 11},
                                               {QStringLiteral("@szBeginDate"), QStringLiteral("2026-03-01")},
                                               {QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")},
                                               {QStringLiteral("@zdy1"), QStringLiteral("e")},
                                               {QStringLiteral("@zdy2"), QStringLiteral("1")},
                                               {QStringLiteral("@zdy4"), QStringLiteral("0")}}));
    EXPECT_EQ(column(waiting, QStringLiteral("dCode")), (QStringList{QString::number(first), QString::number(second)}));

    const auto [code1, voucher] = take(first, 11, 0);
    ASSERT_EQ(code1, 0);
    ASSERT_GT(voucher, 0);
    const auto [code2, same] = take(second, 11, voucher);
    ASSERT_EQ(code2, 0);
    EXPECT_EQ(same, voucher);
    EXPECT_EQ(vchState(first), 2);
    EXPECT_EQ(vchState(second), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_PzHb WHERE dcode = :p1"), {voucher}), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT JF_TTotal FROM Pz_sd WHERE dcode = :p1 AND acid = :p2"), {voucher, kReceivable}), 2340 * kMoney)
        << "the two bills' lines are netted per account";
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_sd WHERE dcode = :p1"), {voucher}), 3);
    EXPECT_EQ(take(first, 11, 0).first, -8138) << "taken already";
    EXPECT_EQ(deleteBill(first, 11).result.toInt(), -8159) << "a bill in a voucher stays";

    // The voucher's bills, as the voucher window asks for them.
    const CallResult single =
        execProc(*c, QStringLiteral("Pz_Pz_HQBill;1"),
                 pairs({{QStringLiteral("@nMS_zt"), 1}, {QStringLiteral("@ndcode"), voucher}, {QStringLiteral("@nOrigindcode"), 0}}));
    EXPECT_EQ(single.result.toInt(), 0) << "several bills: the list";
    const DataPacket listed = openProc(*c, QStringLiteral("Pz_Pz_HQBill;1"),
                                       pairs({{QStringLiteral("@nModeNo"), 1},
                                              {QStringLiteral("@ndCode"), voucher},
                                              {QStringLiteral("@nOrigindCode"), voucher}}));
    EXPECT_EQ(listed.rowCount(), 2);

    // Deleting the voucher hands both entries back to the queue.
    ASSERT_EQ(deleteVoucher(*c, voucher).code, 0);
    EXPECT_EQ(vchState(first), 1);
    EXPECT_EQ(vchState(second), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_PzHb")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pz_qsd_lead WHERE Taken = 1")), 0);
    const auto [again, alone] = take(first, 11, 0);
    ASSERT_EQ(again, 0);
    const CallResult one =
        execProc(*c, QStringLiteral("Pz_Pz_HQBill;1"),
                 pairs({{QStringLiteral("@nMS_zt"), 1}, {QStringLiteral("@ndcode"), alone}, {QStringLiteral("@nOrigindcode"), 0}}));
    EXPECT_EQ(one.result.toInt(), first) << "one bill: opened at once";
}

// The bills and their entries keep four places; the vouchers made of them
// are in fen, the cent the roundings leave on the last line of the longer
// side (the tax); a bill taken into that voucher is netted with its lines
// and the whole rounded again.
TEST_P(PostingQueue, VouchersFromBillsAreInFenThoughTheBillsKeepFourPlaces)
{
    ASSERT_GT(buy(kP, 30, 6), 0);
    Line l{kP, 1, 9.995};
    l.taxRate = 13;
    l.taxAmount = 1.2995;
    const int sale = post(11, kC1, {l}, QStringLiteral("2026-03-11"));
    ASSERT_GT(sale, 0);
    EXPECT_EQ(queue(sale), (QList<Posting>{{kReceivable, 112945, 0}, {kIncome, 0, 99950}, {kOutputTax, 0, 12995}}))
        << "the entry keeps the bill's figures";
    const auto [code, voucher] = take(sale, 11, 0);
    ASSERT_EQ(code, 0);
    const auto lines = [this, voucher = voucher] {
        return read(QStringLiteral("SELECT acid, JF_TTotal, DF_TTotal FROM Pz_sd WHERE dcode = :p1 ORDER BY LineNo"), voucher);
    };
    EXPECT_EQ(lines(), (QList<Posting>{{kReceivable, 112900, 0}, {kIncome, 0, 100000}, {kOutputTax, 0, 12900}}));

    const int small = post(11, kC1, {{kP, 1, 0.005}}, QStringLiteral("2026-03-12"));
    ASSERT_GT(small, 0);
    ASSERT_EQ(take(small, 11, voucher).first, 0);
    EXPECT_EQ(lines(), (QList<Posting>{{kReceivable, 113000, 0}, {kIncome, 0, 100100}, {kOutputTax, 0, 12900}}));
}

TEST_P(PostingQueue, TheBalanceCheckFindsExactlyTheCorruptedRowAndRepairsIt)
{
    setValue(QStringLiteral("iniover"), QStringLiteral("0"));
    db->exec(QStringLiteral("INSERT INTO qsckgoods (scid, ccid, Qty, Price, Total) VALUES (:p1, :p2, :p3, :p4, :p5)"),
             {kP, kW1, 10 * kQty, 5 * kQty, 50 * kMoney});
    ASSERT_EQ(execProc(*c, QStringLiteral("xt_kzbegin"), pairs({{QStringLiteral("@lMode"), 1}})).result.toInt(), 0);
    ASSERT_GT(sell(kP, 4), 0);
    db->exec(QStringLiteral("UPDATE sckgoods_cb SET total = total + 10000 WHERE scid = :p1"), {kP});
    const DataPacket found = openProc(*c, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 0}}));
    EXPECT_EQ(column(found, QStringLiteral("TableName")), QStringList{QStringLiteral("sckgoods_cb")});
    EXPECT_EQ(column(found, QStringLiteral("KeyText")), QStringList{kP});
    EXPECT_EQ(execProc(*c, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 1}})).result.toInt(), 1);
    EXPECT_EQ(rebuildDifferences(), 0);
    EXPECT_EQ(pool(kP), (Stock{6 * kQty, 30 * kMoney}));

    // A queue entry that no longer fits its bill is found and written again.
    db->exec(QStringLiteral("UPDATE pz_qsd SET JF_Ttotal = JF_Ttotal + 10000 WHERE LineNo = 1"));
    EXPECT_EQ(rebuildDifferences(), 2) << "unbalanced, and not the bill's lines";
    EXPECT_EQ(execProc(*c, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 1}})).result.toInt(), 2);
    EXPECT_EQ(rebuildDifferences(), 0);

    // The system rebuild keeping the openings: no bills, the opening stock.
    ASSERT_EQ(execProc(*c, QStringLiteral("X_XTCJ"),
                       pairs({{QStringLiteral("@PeriodBegin"), QStringLiteral("-1")},
                              {QStringLiteral("@zdy1"), QStringLiteral("-1")},
                              {QStringLiteral("@zdy2"), QStringLiteral("-1")},
                              {QStringLiteral("@zdy3"), QStringLiteral("-1")},
                              {QStringLiteral("@zdy4"), QStringLiteral("0")},
                              {QStringLiteral("@zdy5"), QStringLiteral("0")},
                              {QStringLiteral("@Oper_ID"), kManager}}))
                  .result.toInt(),
              0);
    EXPECT_EQ(count("sd_lead") + count("dly") + count("kc_mx") + count("wl_mx") + count("pz_qsd_lead"), 0);
    EXPECT_EQ(warehouse(kP, kW1), (Stock{10 * kQty, 50 * kMoney}));
    EXPECT_EQ(pool(kP), (Stock{10 * kQty, 50 * kMoney}));
    EXPECT_EQ(sysValue("iniover"), QStringLiteral("1"));
    ASSERT_GT(sell(kP, 2), 0) << "and business goes on from the openings";
    EXPECT_EQ(rowCost(int(scalar(QStringLiteral("SELECT MAX(dcode) FROM sd_lead"))), kP).first, -10 * kMoney);
}

TEST_P(PostingQueue, OpeningReceivablesBecomeTheCurrentSideAndTheFinanceOpenings)
{
    setValue(QStringLiteral("iniover"), QStringLiteral("0"));
    db->exec(QStringLiteral("INSERT INTO qsckgoods (scid, ccid, Qty, Price, Total) VALUES (:p1, :p2, :p3, :p4, :p5)"),
             {kP, kW1, 10 * kQty, 5 * kQty, 50 * kMoney});
    auto saveOpening = [&](const QString& partner, int mode, double amount) {
        return execProc(*c, QStringLiteral("Suc_ysyf_XG_qcdbf"),
                        pairs({{QStringLiteral("@szdcid"), partner},
                               {QStringLiteral("@lMode"), mode},
                               {QStringLiteral("@dTotal"), amount},
                               {QStringLiteral("@dQty"), 0.0},
                               {QStringLiteral("@szSP_PH"), QString()},
                               {QStringLiteral("@cMode"), mode == 1 ? QStringLiteral("C") : QStringLiteral("S")}}))
            .result.toInt();
    };
    ASSERT_EQ(saveOpening(kC1, 1, 200), 0);
    ASSERT_EQ(saveOpening(kS1, 0, 80), 0);
    EXPECT_EQ(saveOpening(QStringLiteral("00001"), 1, 5), -6013) << "no such partner";
    const DataPacket rows = openProc(*c, QStringLiteral("Suc_ysyf_dwqc"),
                                     pairs({{QStringLiteral("@lmode"), 1}, {QStringLiteral("@szPID"), QStringLiteral("00001")}}));
    EXPECT_EQ(column(rows, QStringLiteral("dataid")), (QStringList{kS1, kC1}));

    // The check against the finance openings, and taking them over.
    DataPacket before = openingCheck();
    ASSERT_EQ(before.rowCount(), 10);
    EXPECT_EQ(money(before, 2, "ywqc"), QStringLiteral("200"));
    EXPECT_EQ(money(before, 2, "cwqc"), QStringLiteral("0"));
    EXPECT_EQ(money(before, 4, "ywqc"), QStringLiteral("50"));
    for (int kind : {2, 3})
        EXPECT_EQ(takeOpenings(kind), 0);
    DataPacket after = openingCheck();
    EXPECT_EQ(money(after, 2, "cwqc"), QStringLiteral("200"));
    EXPECT_EQ(money(after, 3, "cwqc"), QStringLiteral("80"));
    EXPECT_EQ(money(after, 4, "cwqc"), QStringLiteral("50"));

    // Opened (the opening balance made even on cash), the openings are the
    // partners' current sides.
    db->exec(QStringLiteral("UPDATE ation_pz SET DF_PR00 = :p1 WHERE dataid = :p2"), {170 * kMoney, kCashAccount});
    ASSERT_EQ(execProc(*c, QStringLiteral("xt_kzbegin"), pairs({{QStringLiteral("@lMode"), 1}})).result.toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SKTOTAL FROM ction WHERE dataid = :p1"), {kC1}), 200 * kMoney);
    EXPECT_EQ(scalar(QStringLiteral("SELECT FKTOTAL FROM ction WHERE dataid = :p1"), {kS1}), 80 * kMoney);
    EXPECT_EQ(saveOpening(kC1, 1, 300), -2162) << "the books are open";
    ASSERT_GT(taxedSale(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SKTOTAL FROM ction WHERE dataid = :p1"), {kC1}), 1370 * kMoney);
}

// The opening check of the fixed assets against their accounts: the cards
// on the books at the opening (the opening cards and an earlier year's, not
// this year's additions, nor a card decreased last year or deleted), at
// their values then (before this year's change and run), and taken over
// as the accounts' openings.
TEST_P(PostingQueue, TheOpeningCheckComparesTheAssetCardsWithTheirAccounts)
{
    setValue(QStringLiteral("iniover"), QStringLiteral("0"));
    const QString fixedAssets = QStringLiteral("0000100005"), depreciation = QStringLiteral("0000100006");
    for (const auto& [acid, code, direction] : {std::tuple{fixedAssets, "1601", "d"}, std::tuple{depreciation, "1602", "l"}})
        db->exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, child, aCode, wh_mc, Name, direction) "
                                "VALUES (:p1, '00001', 2, 0, :p2, :p2, :p2, :p3)"),
                 {acid, QString::fromLatin1(code), QString::fromLatin1(direction)});
    db->exec(QStringLiteral("UPDATE Pz_KMDB SET acid = :p1 WHERE dbxm_no = 13"), {fixedAssets});
    db->exec(QStringLiteral("UPDATE Pz_KMDB SET acid = :p1 WHERE dbxm_no = 34"), {depreciation});
    struct Card {
        const char* code;
        int isStart, year, deled;
        qint64 initial, accumulated;
    };
    const Card cards[] = {
        {"opening", 0, 2026, 0, 10000, 2100}, // changed from 9,000 and depreciated by 100 this year
        {"earlier", 1, 2025, 0, 300, 30},     {"addition", 1, 2026, 0, 500, 0},
        {"decreased", 1, 2025, 2, 700, 70},   {"deleted", 0, 2026, 1, 900, 0},
    };
    for (const Card& k : cards)
        db->exec(QStringLiteral("INSERT INTO D_Gdmx (Acode, O_total, LS_dep, Year, isStart, Deled) VALUES (:p1, :p2, :p3, :p4, :p5, :p6)"),
                 {QString::fromLatin1(k.code), k.initial * kMoney, k.accumulated * kMoney, k.year, k.isStart, k.deled});
    const auto card = [&](const char* code) {
        return scalar(QStringLiteral("SELECT dcode FROM D_Gdmx WHERE Acode = :p1"), {QString::fromLatin1(code)});
    };
    db->exec(QStringLiteral("INSERT INTO D_BG (F_code, CHG_lx, year, period, O_total, Old_O_total) VALUES (:p1, 'C', 2026, 2, :p2, :p3)"),
             {card("opening"), 10000 * kMoney, 9000 * kMoney});
    db->exec(QStringLiteral("INSERT INTO D_detail (F_Code, Year, Period, MDep) VALUES (:p1, 2026, 2, :p2)"),
             {card("opening"), 100 * kMoney});
    db->exec(QStringLiteral("INSERT INTO D_Delte (F_code, Year, Period) VALUES (:p1, 2025, 12)"), {card("decreased")});

    const DataPacket before = openingCheck();
    ASSERT_EQ(before.rowCount(), 10);
    EXPECT_EQ(money(before, 0, "ywqc"), QStringLiteral("9300"));
    EXPECT_EQ(money(before, 0, "cwqc"), QStringLiteral("0"));
    EXPECT_EQ(money(before, 1, "ywqc"), QStringLiteral("2030"));
    EXPECT_EQ(takeOpenings(1), 0);
    const DataPacket after = openingCheck();
    EXPECT_EQ(money(after, 0, "cwqc"), QStringLiteral("9300"));
    EXPECT_EQ(money(after, 1, "cwqc"), QStringLiteral("2030"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DF_PR00 FROM ation_pz WHERE dataid = :p1"), {depreciation}), 2030 * kMoney);
}

// An estimate receipt books the goods' stock against the estimated payable
// (key account 29) until the invoice comes; deleted, its entry goes; turned
// into a purchase, its red reversal takes the estimate back and the purchase
// owes the partner.
TEST_P(PostingQueue, AnEstimateReceiptBooksStockAgainstTheEstimatedPayableUntilItsTurn)
{
    const QString estimated = useEstimatedPayable();
    const QList<Posting> booked{{kStock, 50 * kMoney, 0}, {estimated, 0, 50 * kMoney}};

    const int deleted = post(161, kS1, {{kP, 10, 5}});
    ASSERT_GT(deleted, 0);
    EXPECT_EQ(queue(deleted), booked);
    EXPECT_EQ(vchState(deleted), 1);
    EXPECT_EQ(deleteBill(deleted, 161).result.toInt(), deleted);
    EXPECT_EQ(queue(deleted), QList<Posting>{});

    const int estimate = post(161, kS1, {{kP, 10, 5}});
    ASSERT_GT(estimate, 0);
    EXPECT_EQ(queue(estimate), booked);
    const auto [code, purchase] = turnEstimate(estimate);
    ASSERT_EQ(code, 0);
    ASSERT_GT(purchase, 0);
    const int red = int(
        scalar(QStringLiteral("SELECT dcode FROM sd_lead WHERE billstyle = 161 AND Red_Z = 'T' AND Sourcedcode = :p1"), {estimate}));
    ASSERT_GT(red, 0);
    EXPECT_EQ(queue(red), (QList<Posting>{{kStock, -50 * kMoney, 0}, {estimated, 0, -50 * kMoney}}));
    EXPECT_EQ(queue(purchase), (QList<Posting>{{kStock, 50 * kMoney, 0}, {kPayable, 0, 50 * kMoney}}));
}

INSTANTIATE_TEST_SUITE_P(Engines, PostingQueue, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
