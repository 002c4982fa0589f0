// The balance check "P_SYS_RebuildBalances" finds every kept value that a
// damage changed, by its table and key, and its repair mode writes it back:
// each value of a table of cases is damaged in turn on one set of books
// holding every kind of kept value (a return, an order, last prices, a
// closed trade period, the voucher queue and vouchers).
#include "PostingAccountsFixture.h"

namespace {

struct Damage {
    const char* what;
    const char* sql;            // the damage; :p1 the goods P, :p2 the supplier, :p3 the customer, :q the goods Q
    const char* table;          // the table the check names
    const char* key;            // a part of the key it names
    bool repairable = true;     // false: reported only (nothing tells the right value)
    const char* undo = nullptr; // for a fault reported only: the damage taken back
};

class BalanceCheck : public PostingAccountsFixture {
protected:
    void SetUp() override
    {
        PostingAccountsFixture::SetUp();
        if (c)
            db->setSysValue(QStringLiteral("JxcPeriod"), QStringLiteral("3"));
    }
    int run(const char* name, QVariant inputs = {}) { return execProc(*c, QString::fromLatin1(name), inputs).result.toInt(); }
    DataPacket found() { return openProc(*c, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 0}})); }
    int repair() { return run("P_SYS_RebuildBalances;1", pairs({{QStringLiteral("@lMode"), 1}})); }

    // The damage done: the check names it by its table and key, and the
    // repair (or, for a fault reported only, its undo) leaves nothing.
    void damageFindAndRepair(const Damage& d)
    {
        SCOPED_TRACE(d.what);
        // The ids are the fixture's constants, written into the statement.
        QString sql = QString::fromLatin1(d.sql);
        for (const auto& [name, id] : {std::pair(":p1", kP), std::pair(":p2", kS1), std::pair(":p3", kC1), std::pair(":q", kQ)})
            sql.replace(QLatin1StringView(name), u'\'' + id + u'\'');
        db->exec(sql);
        const DataPacket rows = found();
        bool named = false;
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            named = named
                || (rows.value(r, 0).toString() == QLatin1StringView(d.table)
                    && rows.value(r, 1).toString().contains(QLatin1StringView(d.key)));
        EXPECT_TRUE(named) << "found instead:\n" << balanceCheckReport(rows);
        if (d.repairable) {
            EXPECT_GT(repair(), 0);
        } else {
            db->exec(QString::fromLatin1(d.undo));
            if (QString::fromLatin1(d.sql).contains(u"Pz_sd "))
                repair(); // the balances followed the damaged lines
        }
        EXPECT_EQ(balanceCheckReport(*c), "") << "after the repair";
    }

    // Books with a value of every kind the check derives: a purchase and a
    // sale (last prices), a return taking from the sale row (ToQty), an order
    // partly executed by a sale (toqty, ORDEROVER), the period carried
    // forward (a voucher) and closed (partner snapshots).
    void buildBooks()
    {
        ASSERT_GT(buy(kP, 10, 5), 0);
        const int sale = sell(kP, 4);
        ASSERT_GT(sale, 0);
        Line back{kP, 1, 10};
        back.sourceRow = db->scalar(QStringLiteral("SELECT dj_jlid FROM dly WHERE dcode = :p1 AND scid = :p2"), {sale, kP}).toLongLong();
        ASSERT_GT(post(45, kC1, {back}, QStringLiteral("2026-03-12")), 0);
        const int order = saveOrder(151, kC1, {{kQ, 10, 10}});
        ASSERT_GT(order, 0);
        ASSERT_GT(buy(kQ, 10, 3), 0);
        Line fromOrder{kQ, 3, 10};
        fromOrder.sourceRow = -db->scalar(QStringLiteral("SELECT dj_jlid FROM cddraftorder WHERE dcode = :p1"), {order}).toLongLong();
        ASSERT_GT(post(11, kC1, {fromOrder}, QStringLiteral("2026-03-13")), 0);
        ASSERT_EQ(run("Pz_pzcbjz;1",
                      pairs({{QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")},
                             {QStringLiteral("@MS_zt"), 1},
                             {QStringLiteral("@szOperator"), kManager}})),
                  0);
        ASSERT_EQ(run("Jb_Jxcjz;1"), 0);
        ASSERT_GT(post(34, kS1, {{kP, 2, 6}}, QStringLiteral("2026-04-02")), 0); // a move after the closed period
        ASSERT_EQ(found().rowCount(), 0) << balanceCheckReport(*c);
    }
};

const Damage kDamages[] = {
    {"a row's returned quantity", "UPDATE dly SET ToQty = 0 WHERE ToQty <> 0", "dly", "ToQty"},
    {"an order row's executed quantity", "UPDATE cddraftorder SET toqty = qty", "cddraftorder", "toqty"},
    {"an order's completion", "UPDATE sd_leadorder SET ORDEROVER = 1", "sd_leadorder", "ORDEROVER"},
    {"a last purchase price", "UPDATE Price SET cbprice = cbprice + 1 WHERE scid = :p1 AND dcid = :p2", "Price", "cbprice"},
    {"a lost price track", "DELETE FROM Price WHERE scid = :p1 AND dcid = :p2", "Price", "cbprice"},
    {"a last sale price", "UPDATE Price SET xsprice = 7, agi = 3 WHERE scid = :p1 AND dcid = :p3", "Price", "xsprice"},
    {"a goods' last purchase price", "UPDATE gtion SET zjPrice = 1 WHERE dataid = :p1", "gtion", "zjPrice"},
    {"a stock snapshot", "UPDATE kc_qm SET Qty = Qty + 100000000 WHERE Period = 3 AND scid = :p1", "kc_qm", "period 3"},
    {"a lost stock snapshot", "DELETE FROM kc_qm WHERE Period = 3", "kc_qm", "period 3"},
    {"a goods pool's snapshot", "UPDATE kc_cb_qm SET cbTotal = cbTotal + 1 WHERE Period = 3", "kc_cb_qm", "period 3"},
    {"a period's kept moves", "UPDATE kc_qm_bd SET Qty = Qty + 100000000 WHERE Period = 3 AND scid = :p1", "kc_qm_bd", "period 3"},
    {"a lost kept move", "DELETE FROM kc_qm_bd WHERE Period = 3 AND scid = :q", "kc_qm_bd", "period 3"},
    {"kept moves without their period's mark", "DELETE FROM kc_qm_bd WHERE Period = 3 AND scid = ''", "kc_qm_bd", "period 3"},
    {"kept moves of an open period",
     "INSERT INTO kc_qm_bd (Period, scid, ccid, billstyle, Side, Qty, cbTotal) VALUES (4, :p1, '0000100001', 34, 1, 5, 5)", "kc_qm_bd",
     "period 4"},
    {"a partner snapshot", "UPDATE wl_qm SET Amount = Amount + 100 WHERE dcid = :p3", "wl_qm", "period 3"},
    {"a lost partner snapshot", "DELETE FROM wl_qm WHERE dcid = :p2", "wl_qm", "period 3"},
    {"a snapshot of an open period", "INSERT INTO wl_qm (Period, dcid, Side, Amount) VALUES (4, :p2, 'P', 5)", "wl_qm", "period 4"},
    {"a period's kept increase", "UPDATE wl_qm_ys SET Added = Added + 100 WHERE dcid = :p3", "wl_qm_ys", "period 3"},
    {"a lost period's decrease", "DELETE FROM wl_qm_ys WHERE dcid = :p2", "wl_qm_ys", "period 3"},
    {"a kept increase of an open period", "INSERT INTO wl_qm_ys (Period, dcid, Added, Lowered) VALUES (4, :p2, 5, 0)", "wl_qm_ys",
     "period 4"},
    {"a physical stock snapshot the close did not write",
     "INSERT INTO sw_qm (Period, scid, ccid, swkcid, Qty) VALUES (3, :p1, '00001', 1, 5)", "sw_qm", "period 3"},
    {"a physical stock snapshot of an open period", "INSERT INTO sw_qm (Period, scid, ccid, swkcid, Qty) VALUES (4, :p1, '00001', 1, 5)",
     "sw_qm", "period 4"},
    {"a posting order number twice",
     "UPDATE sd_lead SET PostSeq = (SELECT MIN(PostSeq) FROM sd_lead WHERE Draft = 2 AND billstyle = 45) WHERE dcode = "
     "(SELECT MAX(dcode) FROM sd_lead WHERE Draft = 2 AND billstyle = 11)",
     "sd_lead", "PostSeq"},
    {"an account balance", "UPDATE Pz_AcBal SET DrAmt = DrAmt + 1 WHERE Period = 3 AND DrAmt <> 0", "Pz_AcBal", "|3|"},
    {"an account balance's count of lines", "UPDATE Pz_AcBal SET Lines = Lines + 1 WHERE Period = 3 AND DrAmt <> 0", "Pz_AcBal", "|3|"},
    {"an auxiliary balance",
     "INSERT INTO Pz_AuxBal (Year, acid, Period, Layer, proctid, dcid, zcid, McID, DrAmt) "
     "SELECT Year, acid, Period, Layer, '', :p3, '', '', 7 FROM Pz_AcBal WHERE Period = 3 AND DrAmt <> 0 LIMIT 1",
     "Pz_AuxBal", "|3|"},
    {"a bill settled beyond its amount",
     "INSERT INTO Mflow_Gather (dcode, dcoded, dcid, total, nType) SELECT MAX(dcode), MAX(dcode), :p3, "
     "100000000, 1 FROM sd_lead WHERE billstyle = 11",
     "Mflow_Gather", "settled", false, "DELETE FROM Mflow_Gather WHERE total = 100000000"},
    {"a voucher out of balance", "UPDATE Pz_sd SET JF_TTotal = JF_TTotal + 1 WHERE JF_TTotal <> 0", "Pz_sd_lead", "out of balance", false,
     "UPDATE Pz_sd SET JF_TTotal = JF_TTotal - 1 WHERE JF_TTotal <> 0"},
    {"a posted bill's rows gone", "UPDATE dly SET dcode = -dcode WHERE billstyle = 45", "sd_lead", "dcode", false,
     "UPDATE dly SET dcode = -dcode WHERE billstyle = 45"},
};

} // namespace

TEST_P(BalanceCheck, FindsEveryDamagedValueByItsKeyAndRepairsIt)
{
    buildBooks();
    ASSERT_FALSE(HasFailure());
    for (const Damage& d : kDamages)
        damageFindAndRepair(d);
}

// Every stock snapshot is checked, not the last closed period's only: the
// openings' (period 0) and those of a closed period before the last, of the
// stock rows, the goods pools and the physical stock.
TEST_P(BalanceCheck, FindsADamagedSnapshotOfAnEarlierPeriodOrOfTheOpenings)
{
    setValue(QStringLiteral("iniover"), QStringLiteral("0"));
    db->exec(QStringLiteral("INSERT INTO qsckgoods (scid, ccid, Qty, Price, Total) VALUES (:p1, :p2, :p3, :p4, :p5)"),
             {kP, kW1, 10 * kQty, 5 * kQty, 50 * kMoney});
    ASSERT_EQ(run("xt_kzbegin", pairs({{QStringLiteral("@lMode"), 1}})), 0);
    db->exec(QStringLiteral("INSERT INTO Qsw_kc (scid, ccid, Qty) VALUES (:p1, :p2, :p3)"), {kP, kW1, 5 * kQty});
    ASSERT_EQ(run("xt_kzbegin", pairs({{QStringLiteral("@lMode"), -1}})), 0);
    // January and February each with a purchase, a sale and a warehouse
    // bill, carried forward and closed; a purchase in March.
    for (const auto& [month, end] : {std::pair("01", "2026-01-31"), std::pair("02", "2026-02-28")}) {
        const QString day = QStringLiteral("2026-%1-1").arg(QLatin1StringView(month));
        ASSERT_GT(post(34, kS1, {{kP, 4, 6}, {kQ, 3, 2}}, day + u'0'), 0);
        ASSERT_GT(post(11, kC1, {{kP, 3, 9}}, day + u'1'), 0);
        ASSERT_GT(post(46, QString(), {{kP, 2, 0}}, day + u'2'), 0);
        ASSERT_EQ(run("Pz_pzcbjz;1",
                      pairs({{QStringLiteral("@szEndDate"), QString::fromLatin1(end)},
                             {QStringLiteral("@MS_zt"), 1},
                             {QStringLiteral("@szOperator"), kManager}})),
                  0);
        ASSERT_EQ(run("Jb_Jxcjz;1"), 0);
    }
    ASSERT_GT(post(34, kS1, {{kP, 2, 7}}, QStringLiteral("2026-03-02")), 0);
    ASSERT_EQ(found().rowCount(), 0) << balanceCheckReport(*c);

    const Damage damages[] = {
        {"an earlier period's stock row", "UPDATE kc_qm SET Qty = Qty + 100000000 WHERE Period = 1 AND scid = :p1", "kc_qm", "period 1"},
        {"an earlier period's lost stock row", "DELETE FROM kc_qm WHERE Period = 1 AND scid = :p1", "kc_qm", "period 1"},
        {"an earlier period's goods pool", "UPDATE kc_cb_qm SET cbTotal = cbTotal + 1 WHERE Period = 1 AND scid = :p1", "kc_cb_qm",
         "period 1"},
        {"an earlier period's kept moves", "UPDATE kc_qm_bd SET cbTotal = cbTotal + 1 WHERE Period = 1 AND scid = :p1", "kc_qm_bd",
         "period 1"},
        {"an earlier period's physical stock", "UPDATE sw_qm SET Qty = Qty - 100000000 WHERE Period = 1", "sw_qm", "period 1"},
        {"the opening stock row", "UPDATE kc_qm SET cbTotal = cbTotal + 100 WHERE Period = 0", "kc_qm", "period 0"},
        {"a lost opening", "DELETE FROM kc_qm WHERE Period = 0", "kc_qm", "period 0"},
        {"the opening goods pool", "UPDATE kc_cb_qm SET Qty = Qty + 100000000 WHERE Period = 0", "kc_cb_qm", "period 0"},
        {"an opening row the openings lack",
         "INSERT INTO kc_qm (Period, scid, ccid, Orderid, dcid, Qty, cbTotal) SELECT 0, scid, ccid, ID, dcid, 100000000, 100 "
         "FROM sckgoods WHERE scid = :q",
         "kc_qm", "period 0"},
    };
    for (const Damage& d : damages)
        damageFindAndRepair(d);
    EXPECT_EQ(scalar(QStringLiteral("SELECT cbTotal FROM kc_cb_qm WHERE Period = 0 AND scid = :p1"), {kP}), 50 * kMoney);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Qty FROM sw_qm WHERE Period = 1 AND scid = :p1"), {kP}), 7 * kQty);
}

INSTANTIATE_TEST_SUITE_P(Engines, BalanceCheck, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
