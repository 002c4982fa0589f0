// A server killed while several sessions post bills: after every restart no
// bill is half posted and the maintained stock equals a replay of the
// posted bills. The kills come at random moments and at the crash points
// inside a posting.
#include "BillPackets.h"
#include "ServerSession.h"
#include "TradeAccounts.h"

#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

using namespace ledra;
using namespace ledra::test;

namespace {

// The store and the supplier carry the same id. They live in different tables, stion and ction, so
// the ids do not clash.
const QString kStore = QStringLiteral("0000100001");
const QString kSupplier = QStringLiteral("0000100001");
const QString kCustomer = QStringLiteral("0000100002");
// The number is padded with zeros to five digits behind the parent's id, so goodsId(3) is
// 000010000100003. The prefix must stay equal to the Pid that SetUp writes for the goods.
QString goodsId(int i)
{
    return QStringLiteral("0000100001%1").arg(i, 5, 10, QChar(u'0'));
}
// With so few goods the bills of parallel sessions keep meeting on the same stock, and bill() may
// draw the same goods for both of its rows.
constexpr int kGoods = 4;

// Each test follows one cycle: post through a session, let the server die, restart it on the same
// account set, then call expectConsistent. A session does not outlive the server it was opened on,
// so every step after a restart opens a new one. The tables are read directly, past the server,
// through a short-lived AccountSetDb.
class PostingCrash : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        db = std::make_unique<AccountSetDb>(*server, GetParam());
        for (int i = 0; i < kGoods; ++i)
            db->exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, Name) VALUES (:p1, '0000100001', 3, :p2)"),
                     {goodsId(i), QString::number(i)});
        db->exec(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, Name) VALUES (:p1, '00001', 2, 'W')"), {kStore});
        for (const QString& p : {kSupplier, kCustomer})
            db->exec(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, Name) VALUES (:p1, '00001', 2, 'P')"), {p});
        {
            // The block closes this session before the test body starts. The year set here has to
            // match the bills, which are all dated 2026-03-10.
            auto s = openSession(*server, kManager);
            for (const auto& [name, value] : {std::pair{"CurrentYear", "2026"}, {"iniover", "1"}})
                execProc(*s, QStringLiteral("X_SET_sysvalue1;1"),
                         pairs({{QStringLiteral("@szName"), QString::fromLatin1(name)},
                                {QStringLiteral("@szValue"), QString::fromLatin1(value)}}));
        }
        db->exec(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 14")); // sales never wait for stock
        db.reset();                                                                  // the server alone holds the account set while it runs
    }

    // One bill: a purchase or a sale of two goods.
    static QVariant bill(std::mt19937& random)
    {
        // Style 34 is a purchase from the supplier and style 11 a sale to the customer. The
        // partner must change with the style.
        const bool purchase = random() % 2 == 0;
        const int style = purchase ? 34 : 11;
        const QString partner = purchase ? kSupplier : kCustomer;
        const QString date = QStringLiteral("2026-03-10");
        QVariantList rows;
        for (int i = 0; i < 2; ++i) {
            // Quantities run from 1 to 9 and purchase prices from 3 to 7, while a sale is always
            // at 12. A braced list is evaluated from left to right, so one seed gives the same
            // bills again. A sale draws one number fewer than a purchase, so adding a draw here
            // changes every bill after it.
            BillLine l{goodsId(int(random() % kGoods)), double(1 + random() % 9), purchase ? double(3 + random() % 5) : 12.0};
            l.cbPrice = 4; // the cost of a sale from an empty pool
            rows.append(rowPacket(style, date, partner, l));
        }
        return ownerData(headPacket(style, date, partner, kStore), rows);
    }

    // Saves one one-line bill dated `date`; the new bill's code or an error.
    static int post(ServerConnection& s, const QString& date, int style, const QString& partner, BillLine l)
    {
        // The line is passed by value, so setting the store here leaves the caller's line as it
        // was. Callers give only goods, quantity, price and, where needed, the amount.
        l.store = kStore;
        return s
            .call(u"ProcessBill",
                  {pmSave, false, ownerData(headPacket(style, date, partner, kStore), {rowPacket(style, date, partner, l)}), QVariant()})
            .result.toInt();
    }

    // Run this on a server started without a crash point. All checks are EXPECTs, so one broken
    // rule does not hide the others. A caller that loops has to ask HasFailure itself if it wants
    // to stop.
    void expectConsistent()
    {
        auto s = openSession(*server, kManager);
        // Mode 0 only compares the maintained balances with the replay, and 0 means no difference.
        // Mode 1, used in the repair test below, writes the corrections.
        EXPECT_EQ(execProc(*s, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 0}})).result.toInt(), 0);
        AccountSetDb look(*server, GetParam());
        EXPECT_EQ(look.scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 3")).toInt(), 0) << "a half-posted header";
        // Style 4 is the receipt that the tests post with money and no goods, so it may have no
        // row in kc_mx. A posted bill of any style outside the list needs at least one move.
        EXPECT_EQ(look.scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead h WHERE Draft = 2 AND billstyle NOT IN (4, 66) AND NOT EXISTS "
                                             "(SELECT 1 FROM kc_mx m WHERE m.dcode = h.dcode)"))
                      .toInt(),
                  0)
            << "a posted goods bill without moves";
        // A row counts as stray both when its header is gone and when the header exists but is not
        // at Draft 2.
        EXPECT_EQ(look.scalar(QStringLiteral("SELECT COUNT(*) FROM dly d WHERE NOT EXISTS (SELECT 1 FROM sd_lead h WHERE h.dcode = d.dcode "
                                             "AND h.Draft = 2)"))
                      .toInt(),
                  0)
            << "rows of a bill that is not posted";
        // Posting numbers must be unique: five bills numbered 1, 2, 3, 3, 4 give 5 - 4 = 1. A
        // posted bill without a number is found as well, because COUNT(DISTINCT) skips NULL.
        EXPECT_EQ(look.scalar(QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT PostSeq) FROM sd_lead WHERE Draft = 2")).toInt(), 0);
    }

    // The same object serves the whole test: kill() and restart() act on it, and sessions and
    // database handles are opened from it.
    std::unique_ptr<ServerProcess> server;
    // Open only during SetUp and null in the test bodies, which open their own handle where they
    // need one.
    std::unique_ptr<AccountSetDb> db;
};

} // namespace

// Works in rounds: three sessions post without pause, the server is killed under them, restarted
// and checked, and the next round goes on with the data left by the last. Damage from an early
// kill would therefore also meet later postings.
TEST_P(PostingCrash, KilledAtRandomMomentsWhileSessionsPost)
{
    // The fixed seed repeats the waiting times and the bills of each session. How the threads
    // interleave, and so where a kill lands, still differs from run to run.
    std::mt19937 random(20261217);
    // Counts calls started, over all rounds, including those refused or cut off by a kill. Test
    // and increment are separate steps, so three threads that all see 999 can end at 1002.
    std::atomic<int> attempted = 0;
    int kills = 0;
    while (attempted < 1000) {
        // The threads hold references to these locals of the round, so they must be joined before
        // the loop body ends.
        std::atomic<bool> stop = false;
        std::atomic<int> ready = 0;
        std::vector<std::thread> sessions;
        for (int k = 0; k < 3; ++k) {
            // The seed is drawn here, on the main thread, when the lambda is built. The shared
            // generator is not thread-safe, so each session then uses one of its own.
            sessions.emplace_back([&, seed = random()] {
                std::mt19937 own(seed);
                // A failed login leaves this null, and the posting loop is then skipped. The
                // exception must not leave the thread function, since that would terminate the
                // test program.
                std::unique_ptr<ServerConnection> s;
                try {
                    s = openSession(*server, kManager);
                } catch (const std::exception&) {
                }
                // Counted after a failed login too. Otherwise the main thread would wait for the
                // third session forever.
                ++ready;
                try {
                    while (s && !stop && attempted < 1000) {
                        ++attempted;
                        // The answer is not looked at, because a refused bill is as good as a
                        // posted one here. What ends the loop early is the exception thrown when
                        // the server dies.
                        s->call(u"ProcessBill", {pmSave, false, bill(own), QVariant()});
                    }
                } catch (const std::exception&) {
                    // The server went away under the call.
                }
            });
        }
        // Waiting for all three logins keeps the time before the kill for posting instead of
        // connecting.
        while (ready < 3)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The kill comes 200 to 999 ms after the sessions are ready.
        std::this_thread::sleep_for(std::chrono::milliseconds(200 + random() % 800));
        server->kill();
        ++kills;
        // Set only after the kill. Set earlier, it would let the sessions finish their calls and
        // the server would die idle.
        stop = true;
        // Joined before the restart, so that no session of this round can post to the new server
        // while it is being checked.
        for (std::thread& t : sessions)
            t.join();
        server->restart();
        expectConsistent();
        // Stops at the first bad state, before further rounds post on top of it.
        if (HasFailure())
            break;
    }
    // One round that got through all 1000 attempts would kill only once and prove little.
    EXPECT_GE(kills, 2);
    // The kills came while bills were being posted, not before any was.
    AccountSetDb look(*server, GetParam());
    EXPECT_GT(look.scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 2")).toInt(), 100);
}

// Aims at fixed points inside a posting instead of random moments. No bill is posted outside the
// crash runs, so the account set must still be without any header after each point.
TEST_P(PostingCrash, KilledInsideAPostingKeepsNothingOfIt)
{
    std::mt19937 random(7);
    for (const char* point : {"post:after-head", "post:after-costing", "post:after-moves", "post:before-commit"}) {
        SCOPED_TRACE(point);
        // This restart arms the crash point, and the plain restart further down disarms it.
        // Without the second one the server that runs the checks would still carry the point.
        server->restart({{QStringLiteral("LEDRA_CRASH_AT"), QString::fromLatin1(point)}});
        {
            auto s = openSession(*server, kManager);
            // The call throws because the server dies before it can answer. If the point were not
            // reached, the call would return and this check would fail, so a misspelt point does
            // not pass unnoticed.
            EXPECT_THROW(s->call(u"ProcessBill", {pmSave, false, bill(random), QVariant()}), std::exception);
        }
        server->restart();
        expectConsistent();
        AccountSetDb look(*server, GetParam());
        EXPECT_EQ(look.scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead")).toInt(), 0);
    }
}

// Posts a purchase, a sale and a receipt normally, then kills the server inside a change of the
// sale and inside its settlement. Both times the figures must equal those taken before.
TEST_P(PostingCrash, KilledInsideAChangeOrASettlementKeepsNothingOfIt)
{
    const QString date = QStringLiteral("2026-03-10");
    int sale = 0, receipt = 0;
    {
        auto s = openSession(*server, kManager);
        ASSERT_GT(post(*s, date, 34, kSupplier, {goodsId(0), 10, 5}), 0);
        sale = post(*s, date, 11, kCustomer, {goodsId(0), 4, 12});
        ASSERT_GT(sale, 0);
        // A receipt line has no goods, quantity or price, only its amount of 20 and an account.
        BillLine money{QString(), 0, 0, 20};
        money.account = QStringLiteral("0000100001");
        money.usedType = 2;
        receipt = post(*s, date, 4, kCustomer, money);
        ASSERT_GT(receipt, 0);
    }
    // The figures that the two operations would move. With the sale at 3 instead of 4, the
    // customer would owe 36 - 20 = 16 instead of 28, and 7 pieces would be left instead of 6. A
    // settlement would add a row to Mflow_Gather.
    auto state = [&] {
        AccountSetDb look(*server, GetParam());
        return QStringList{look.scalar(QStringLiteral("SELECT qty FROM dly WHERE dcode = :p1"), {sale}).toString(),
                           look.scalar(QStringLiteral("SELECT SKTOTAL FROM ction WHERE dataid = :p1"), {kCustomer}).toString(),
                           look.scalar(QStringLiteral("SELECT qty FROM sckgoods_cb WHERE scid = :p1"), {goodsId(0)}).toString(),
                           look.scalar(QStringLiteral("SELECT COUNT(*) FROM Mflow_Gather")).toString()};
    };
    const QStringList before = state();

    // A change of the sale from 4 to 3, killed after its new moves were written.
    server->restart({{QStringLiteral("LEDRA_CRASH_AT"), QStringLiteral("change:after-moves")}});
    {
        // The change has to name the row it replaces, and post() returns only the bill's code, so
        // the row's id is read from the table.
        qint64 row = 0;
        {
            AccountSetDb look(*server, GetParam());
            row = look.scalar(QStringLiteral("SELECT dj_jlid FROM dly WHERE dcode = :p1"), {sale}).toLongLong();
        }
        auto s = openSession(*server, kManager);
        BillLine l{goodsId(0), 3, 12};
        l.store = kStore;
        // The row packet is opened as a list to add two entries: the id of the original row and
        // the mark M.
        QVariantList changed = rowPacket(11, date, kCustomer, l).toList();
        changed.append(QVariant(QVariantList{QStringLiteral("@originaldj_jlid@"), row, 3, 1}));
        changed.append(QVariant(QVariantList{QStringLiteral("@symbol@"), QStringLiteral("M"), 1, 1}));
        EXPECT_THROW(s->call(u"ModifyBill",
                             {pmUpdate, false,
                              ownerData(headPacket(11, date, kCustomer, kStore), {QVariant(changed)},
                                        QVariantList{sale, 11, kManager, date}),
                              QVariant()}),
                     std::exception);
    }
    server->restart();
    expectConsistent();
    EXPECT_EQ(state(), before) << "nothing of the change is kept";

    // A settlement of the sale by the receipt, killed after its row was written.
    server->restart({{QStringLiteral("LEDRA_CRASH_AT"), QStringLiteral("settle:after-row")}});
    {
        // The settlement matches the receipt's full 20 against the sale of 48, so the amount fits
        // both bills.
        auto s = openSession(*server, kManager);
        EXPECT_THROW(execProc(*s, QStringLiteral("Suc_Save_Mflow_Gather;1"),
                              pairs({{QStringLiteral("@szdcID"), kCustomer},
                                     {QStringLiteral("@ndCode"), sale},
                                     {QStringLiteral("@ndcoded"), receipt},
                                     {QStringLiteral("@dTotal"), 20.0},
                                     {QStringLiteral("@nType"), 1},
                                     {QStringLiteral("@nMode"), 1}})),
                     std::exception);
    }
    server->restart();
    expectConsistent();
    EXPECT_EQ(state(), before) << "nothing of the settlement is kept";
}

// A carry-forward or close killed half way leaves the period open (and not
// carried forward) with every invariant true; run again, it closes.
TEST_P(PostingCrash, KilledInsideAPeriodCloseLeavesThePeriodOpen)
{
    {
        // The trade accounts and the period are set before any bill is posted. Period 3 matches
        // the bills' date in March.
        AccountSetDb look(*server, GetParam());
        trade::setUpTradeAccounts(look);
        look.setSysValue(QStringLiteral("JxcPeriod"), QStringLiteral("3"));
    }
    const QString date = QStringLiteral("2026-03-10");
    {
        auto s = openSession(*server, kManager);
        // Three for 10.00 cost 3.3333 each, so the sale of 4 takes 13.3333 and leaves -1 piece
        // worth -3.3333. One more piece for 4.3333 brings the quantity to 0 and the value to 1.00,
        // which is stored as 10000.
        ASSERT_GT(post(*s, date, 34, kSupplier, {goodsId(0), 3, 0, 10}), 0);  // 3 for 10.00
        ASSERT_GT(post(*s, date, 11, kCustomer, {goodsId(0), 4, 12}), 0);     // 13.3333, below zero
        ASSERT_GT(post(*s, date, 34, kSupplier, {goodsId(0), 1, 4.3333}), 0); // pool (0, 1.00): a residue
    }
    auto state = [&] {
        AccountSetDb look(*server, GetParam());
        // Looks the name up in both settings tables. Only the column is lowered in the query, so
        // the name must be passed in lower case.
        auto value = [&](const char* name) {
            return look
                .scalar(QStringLiteral("SELECT SubValue FROM SysData WHERE lower(SubName) = :p1 UNION ALL "
                                       "SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = :p2"),
                        {QString::fromLatin1(name), QString::fromLatin1(name)})
                .toString();
        };
        // In order: period, end state, vouchers of kind K, bills of style 57, snapshot rows of
        // period 3 and the value of the goods' pool. The literal lists below depend on this order.
        return QStringList{value("jxcperiod"),
                           value("endstate"),
                           look.scalar(QStringLiteral("SELECT COUNT(*) FROM Pz_sd_lead WHERE SrcKind = 'K'")).toString(),
                           look.scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE billstyle = 57")).toString(),
                           look.scalar(QStringLiteral("SELECT COUNT(*) FROM kc_cb_qm WHERE Period = 3")).toString(),
                           look.scalar(QStringLiteral("SELECT total FROM sckgoods_cb WHERE scid = :p1"), {goodsId(0)}).toString()};
    };
    // Only the carry-forward takes inputs; the stock close gets an empty value. An answer of 0
    // means done.
    auto run = [&](const char* procedure) {
        auto s = openSession(*server, kManager);
        const QVariant inputs = QString::fromLatin1(procedure).startsWith(u"Pz_pzcbjz")
            ? pairs({{QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")},
                     {QStringLiteral("@MS_zt"), 1},
                     {QStringLiteral("@szOperator"), kManager}})
            : QVariant();
        return execProc(*s, QString::fromLatin1(procedure), inputs).result.toInt();
    };
    // Killed at each point of the procedure, the state after the restart is `kept`.
    auto killedAt = [&](std::initializer_list<const char*> points, const char* procedure, const QStringList& kept) {
        // Each point starts from the state the previous kill left, so `kept` must be the state
        // before the first point as well as after each one. The last restart leaves a server
        // without a crash point, ready for the real run.
        for (const char* point : points) {
            SCOPED_TRACE(point);
            server->restart({{QStringLiteral("LEDRA_CRASH_AT"), QString::fromLatin1(point)}});
            EXPECT_THROW(run(procedure), std::exception);
            server->restart();
            expectConsistent();
            EXPECT_EQ(state(), kept);
        }
    };
    const QStringList open = state();
    ASSERT_EQ(open, (QStringList{"3", "out", "0", "0", "0", "10000"}));
    killedAt({"close:after-residues", "close:after-voucher"}, "Pz_pzcbjz;1", open); // nothing of the carry-forward is kept
    ASSERT_EQ(run("Pz_pzcbjz;1"), 0);
    const QStringList carried = state();
    // The carry-forward wrote one voucher and one bill of style 57 that takes the leftover 1.00
    // out of the pool, so the value falls from 10000 to 0. The period itself is still 3.
    EXPECT_EQ(carried, (QStringList{"3", "in", "1", "1", "0", "0"}));
    // The carry-forward was finished by a call of its own, so a kill inside the stock close must
    // fall back to `carried` and not to `open`.
    killedAt({"close:after-stock-snapshot", "close:before-commit"}, "Jb_Jxcjz;1", carried); // the period stays open
    ASSERT_EQ(run("Jb_Jxcjz;1"), 0);
    EXPECT_EQ(state().mid(0, 2), (QStringList{"4", "out"}));
    expectConsistent();
}

// The repair of the balance check killed half way - after the stock was
// written, after the partners, before the commit - keeps nothing of it:
// the check then finds the very differences it found before; run again,
// the repair mends them all.
TEST_P(PostingCrash, KilledInsideTheRepairKeepsNothingOfIt)
{
    {
        // Done before the bills are posted, because the test later spoils a voucher line that
        // belongs to the purchase.
        AccountSetDb look(*server, GetParam());
        trade::setUpTradeAccounts(look);
    }
    const QString date = QStringLiteral("2026-03-10");
    int purchase = 0, sale = 0, receipt = 0;
    {
        auto s = openSession(*server, kManager);
        purchase = post(*s, date, 34, kSupplier, {goodsId(0), 10, 5});
        sale = post(*s, date, 11, kCustomer, {goodsId(0), 4, 12});
        BillLine money{QString(), 0, 0, 20};
        money.account = QStringLiteral("0000100001");
        money.usedType = 2;
        receipt = post(*s, date, 4, kCustomer, money);
    }
    ASSERT_GT(purchase, 0);
    ASSERT_GT(sale, 0);
    ASSERT_GT(receipt, 0);
    {
        // One maintained value of each part of the check goes wrong.
        AccountSetDb look(*server, GetParam());
        // The damage is written straight into the tables, past the server, so nothing corrects the
        // dependent figures. In money columns 10000 is 1.00.
        look.exec(QStringLiteral("UPDATE sckgoods_cb SET total = total + 10000 WHERE scid = :p1"), {goodsId(0)});
        look.exec(QStringLiteral("UPDATE sckgoods SET qty = qty + 100000000 WHERE scid = :p1"), {goodsId(0)});
        look.exec(QStringLiteral("UPDATE dly SET cbtotal = cbtotal - 10000 WHERE dcode = :p1"), {sale});
        look.exec(QStringLiteral("UPDATE ction SET SKTOTAL = SKTOTAL + 10000 WHERE dataid = :p1"), {kCustomer});
        // The voucher is found through the code of the bill it came from, and only its first line
        // is changed.
        look.exec(QStringLiteral("UPDATE pz_qsd SET JF_Ttotal = JF_Ttotal + 10000 WHERE LineNo = 1 AND qdcode = "
                                 "(SELECT qdcode FROM pz_qsd_lead WHERE Origindcode = :p1)"),
                  {purchase});
        look.exec(QStringLiteral("UPDATE sd_lead SET VchState = 0 WHERE dcode = :p1"), {receipt});
    }
    // What the check finds, row by row (the order of a part's rows is not fixed).
    auto found = [&] {
        // Mode 0 again, this time read as a table. Stored and computed values are part of each
        // text, so two equal lists mean the same differences with the same amounts.
        auto s = openSession(*server, kManager);
        const DataPacket p = openProc(*s, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 0}}));
        QStringList rows;
        const QStringList tables = column(p, QStringLiteral("TableName")), keys = column(p, QStringLiteral("KeyText")),
                          stored = column(p, QStringLiteral("Stored")), computed = column(p, QStringLiteral("Computed"));
        for (int i = 0; i < tables.size(); ++i)
            rows.append(QStringList{tables[i], keys[i], stored[i], computed[i]}.join(u" | "));
        rows.sort();
        return rows;
    };
    const QStringList wrong = found();
    // The separator closes the table name, so "sckgoods" is not satisfied by a row of sckgoods_cb.
    for (const char* table : {"sckgoods_cb", "sckgoods", "dly", "ction", "pz_qsd"})
        EXPECT_TRUE(wrong.filter(QStringLiteral("%1 | ").arg(QString::fromLatin1(table))).size() > 0) << table << " is found";
    // Six values were spoiled, yet at least seven rows are asked for, as one wrong value can show
    // in more than one row.
    ASSERT_GE(wrong.size(), 7) << wrong.join(u'\n').toStdString();

    for (const char* point : {"rebuild:after-stock", "rebuild:after-partners", "rebuild:before-commit"}) {
        SCOPED_TRACE(point);
        server->restart({{QStringLiteral("LEDRA_CRASH_AT"), QString::fromLatin1(point)}});
        {
            auto s = openSession(*server, kManager);
            EXPECT_THROW(execProc(*s, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 1}})), std::exception);
        }
        server->restart();
        EXPECT_EQ(found(), wrong) << "nothing of the repair is kept";
    }
    {
        auto s = openSession(*server, kManager);
        // The repair answers the number of differences it mended, which must be the number the
        // check had listed.
        EXPECT_EQ(execProc(*s, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 1}})).result.toInt(),
                  wrong.size());
    }
    expectConsistent();
    AccountSetDb look(*server, GetParam());
    // Ten bought at 5 less four sold leave 6 pieces worth 30.00, stored as 300000.
    EXPECT_EQ(look.scalar(QStringLiteral("SELECT total FROM sckgoods_cb WHERE scid = :p1"), {goodsId(0)}).toLongLong(), 6 * 5 * 10000);
    // The sale of 4 at 12 makes 48, and the receipt pays 20 of it, so 28.00 is still owed.
    EXPECT_EQ(look.scalar(QStringLiteral("SELECT SKTOTAL FROM ction WHERE dataid = :p1"), {kCustomer}).toLongLong(), (48 - 20) * 10000);
}

// Every test runs once per engine, and the engine's label becomes part of the test name.
INSTANTIATE_TEST_SUITE_P(Engines, PostingCrash, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
