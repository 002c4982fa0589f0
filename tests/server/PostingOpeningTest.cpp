// Opening the books: the opening stock becomes the maintained stock and
// its snapshot, later bills cost from it, and the balance check covers the
// stock and the ledger's balances in one call.
#include "PostingFixture.h"

namespace {

class PostingOpening : public PostingFixture {
protected:
    void SetUp() override
    {
        PostingFixture::SetUp();
        if (!c)
            return;
        setValue(QStringLiteral("iniover"), QStringLiteral("0")); // the books are not open yet
    }
    qint64 scalar(const QString& sql, const QVariantList& args = {}) { return db->scalar(sql, args).toLongLong(); }
    int openBooks(int mode) { return execProc(*c, QStringLiteral("xt_kzbegin"), pairs({{QStringLiteral("@lMode"), mode}})).result.toInt(); }
    void opening(const QString& goods, const QString& store, qint64 qty, qint64 total)
    {
        db->exec(QStringLiteral("INSERT INTO qsckgoods (scid, ccid, Qty, Price, Total) VALUES (:p1, :p2, :p3, :p4, :p5)"),
                 {goods, store, qty, qty ? total * 10000 / qty * kQty / 10000 : 0, total});
    }
};

} // namespace

TEST_P(PostingOpening, TheOpeningStockBecomesTheStockAndItsSnapshot)
{
    opening(kP, kW1, 10 * kQty, 50 * kMoney);
    opening(kP, kW2, 2 * kQty, 14 * kMoney);
    db->exec(QStringLiteral("UPDATE Xb_xtdata_cw SET SubValue = '3' WHERE lower(SubName) = 'openperiod'"));
    for (int p = 1; p <= 12; ++p)
        db->exec(QStringLiteral("INSERT INTO B_Month_jc (period, StartDate, EndDate) VALUES (:p1, :p2, :p3)"),
                 {p, QStringLiteral("2026-%1-01").arg(p, 2, 10, QLatin1Char('0')),
                  QStringLiteral("2026-%1-28").arg(p, 2, 10, QLatin1Char('0'))});
    EXPECT_EQ(post(34, kS1, {{kP, 1, 5}}), -8170) << "nothing is posted before the books are open";

    ASSERT_EQ(openBooks(1), 0);
    EXPECT_EQ(pool(kP), (Stock{12 * kQty, 64 * kMoney}));
    EXPECT_EQ(warehouse(kP, kW1), (Stock{10 * kQty, 50 * kMoney}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Qty FROM kc_cb_qm WHERE Period = 2 AND scid = :p1"), {kP}), 12 * kQty);
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(cbTotal) FROM kc_qm WHERE Period = 2 AND scid = :p1"), {kP}), 64 * kMoney);
    EXPECT_EQ(sysValue("iniover"), "1");
    EXPECT_EQ(sysValue("jxcperiod"), "3");
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM B_Month_jc WHERE if_jxc = 1")), 2) << "the months before the opening period";
    EXPECT_EQ(openBooks(1), 2) << "open already";

    // The first sale costs from the openings; the check replays from them.
    const int sale = post(11, kC1, {{kP, 6, 9}}, QStringLiteral("2026-03-11"));
    ASSERT_GT(sale, 0);
    EXPECT_EQ(rowCost(sale, kP).first, -32 * kMoney);
    EXPECT_EQ(post(11, kC1, {{kP, 1, 9}}, QStringLiteral("2026-02-11")), -8171) << "a month before the opening period is closed";
    EXPECT_EQ(openBooks(0), 3) << "no way back once bills exist";
}

TEST_P(PostingOpening, BackToTheOpeningStateLeavesNoStock)
{
    opening(kP, kW1, 10 * kQty, 50 * kMoney);
    ASSERT_EQ(openBooks(1), 0);
    ASSERT_EQ(openBooks(0), 0);
    EXPECT_EQ(count("sckgoods") + count("sckgoods_cb") + count("kc_qm") + count("kc_cb_qm"), 0);
    EXPECT_EQ(sysValue("iniover"), "0");
    ASSERT_EQ(openBooks(1), 0) << "and open again";
    EXPECT_EQ(pool(kP), (Stock{10 * kQty, 50 * kMoney}));
    // Warehouse stock is started once the books are open.
    EXPECT_EQ(openBooks(-1), 0);
    EXPECT_EQ(sysValue("factstocks"), "1");
    EXPECT_EQ(openBooks(-2), 0);
}

// One balance check covers the maintained stock and the ledger's balances.
TEST_P(PostingOpening, TheBalanceCheckCoversStockAndLedger)
{
    opening(kP, kW1, 10 * kQty, 50 * kMoney);
    ASSERT_EQ(openBooks(1), 0);
    ASSERT_GT(sell(kP, 4), 0);
    const int year = 2026;
    db->exec(QStringLiteral("INSERT INTO Pz_AcBal (Year, acid, Period, Layer, DrAmt) VALUES (:p1, '1001', 3, 'P', 10000)"), {year});
    db->exec(QStringLiteral("UPDATE sckgoods_cb SET qty = qty + 1 WHERE scid = :p1"), {kP});
    const DataPacket found = openProc(*c, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 0}}));
    EXPECT_EQ(column(found, QStringLiteral("TableName")), (QStringList{QStringLiteral("sckgoods_cb"), QStringLiteral("Pz_AcBal")}));
    EXPECT_EQ(execProc(*c, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 1}})).result.toInt(), 2);
    EXPECT_EQ(execProc(*c, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 0}})).result.toInt(), 0);
    EXPECT_EQ(pool(kP), (Stock{6 * kQty, 30 * kMoney}));
}

// Under cost layers openings of goods held only by partners (shipped goods
// here) are book stock as of any date: the as-of answer finds the openings'
// snapshot by its stock rows, though it holds no goods pool.
TEST_P(PostingOpening, OpeningsHeldByPartnersOnlyAreBookStockAsOfADate)
{
    setValue(QStringLiteral("usesamecostmode"), QStringLiteral("1"));
    db->exec(QStringLiteral("INSERT INTO qsckgoods (scid, ccid, dcid, Qty, Price, Total) VALUES (:p1, '9999900001', :p2, :p3, :p4, :p5)"),
             {kP, kC1, 4 * kQty, 6 * kQty, 24 * kMoney});
    ASSERT_EQ(openBooks(1), 0);
    ASSERT_EQ(count("kc_cb_qm"), 0) << "a pool holds the real stores only";
    for (const QString& date : {QStringLiteral("2026-03-15"), QString()}) {
        const CallResult r = execProc(*c, QStringLiteral("Suc_HQ_Curtotal;1"),
                                      pairs({{QStringLiteral("@szselect"), QStringLiteral("gtion")},
                                             {QStringLiteral("@szacid"), QString()},
                                             {QStringLiteral("@szscid"), kP},
                                             {QStringLiteral("@szdcid"), QString()},
                                             {QStringLiteral("@szzcid"), QString()},
                                             {QStringLiteral("@szccid"), QStringLiteral("9999900001")},
                                             {QStringLiteral("@szEndDate"), date},
                                             {QStringLiteral("@dQty"), 0},
                                             {QStringLiteral("@dTotal"), 0}}));
        ASSERT_EQ(r.result.toInt(), 0);
        EXPECT_EQ(packetValue(r.args.at(2), QStringLiteral("@dQty")).toDouble(), 4) << "as of '" << date.toStdString() << "'";
        EXPECT_EQ(packetValue(r.args.at(2), QStringLiteral("@dTotal")).toDouble(), 24) << "as of '" << date.toStdString() << "'";
    }
}

// Under cost layers a sale that leaves an opening layer at another unit
// cost (3 for 1,109.36 are 369.78666667 a unit; 2 sold at 739.5733 leave
// 1 at 369.7867) leaves it the opening's layer: the balance check finds
// nothing, and its repair keeps the layer and the openings' snapshot.
TEST_P(PostingOpening, AnOpeningLayerPartlySoldStaysTheOpeningsLayer)
{
    setValue(QStringLiteral("usesamecostmode"), QStringLiteral("1"));
    opening(kP, kW1, 3 * kQty, 110936 * kMoney / 100);
    ASSERT_EQ(openBooks(1), 0);
    ASSERT_GT(sell(kP, 2), 0);
    const Stock left{1 * kQty, 3697867}; // 1,109.36 less 739.5733
    ASSERT_EQ(warehouse(kP, kW1), left);
    const DataPacket found = openProc(*c, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 0}}));
    EXPECT_EQ(column(found, QStringLiteral("TableName")), QStringList())
        << column(found, QStringLiteral("KeyText")).join(u'\n').toStdString();
    EXPECT_EQ(execProc(*c, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 1}})).result.toInt(), 0);
    EXPECT_EQ(warehouse(kP, kW1), left) << "the repair keeps the layer";
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Qty) FROM kc_qm WHERE scid = :p1"), {kP}), 3 * kQty) << "and the openings' snapshot";
}

INSTANTIATE_TEST_SUITE_P(Engines, PostingOpening, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
