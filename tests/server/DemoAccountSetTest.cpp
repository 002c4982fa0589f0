// The demonstration account set as CreateZT makes it: an opened account
// set whose bills went through the posting engine, so its stock, costs,
// last prices and books agree with a replay of its bills.
#include "ServerSession.h"

#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"

#include <QtCore/QDate>

#include <gtest/gtest.h>

#include <cmath>

using namespace ledra;
using namespace ledra::test;

namespace {

// Scale of the stored quantities, which are compared as integers: 140 pieces are 140 * kQty.
constexpr qint64 kQty = 100000000;
const QString kMainStore = QStringLiteral("0000000001");

// Makes a fresh demonstration account set for each test and looks at it from two sides: through a
// logged-in client session, and through a direct database connection for values that are read from
// the tables.
class DemoAccountSet : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        auto c = openSession(*server, kManager);
        name = uniqueAccountSetName();
        // Five arguments are sent, and the outcome is read from the sixth place of the returned
        // list, where 0 means the set was made.
        ASSERT_EQ(c->call(u"CreateZT",
                          {QString::fromLatin1(kAccountSetAdmin), QString::fromLatin1(kAccountSetAdminPassword), name, QString(), 1})
                      .args.at(5)
                      .toInt(),
                  0);
        // A session of its own for the new set. ChangeDB comes before Login, so the manager logs
        // in to the demonstration set and not to the one the server starts with.
        demo = server->connect();
        demo->call(u"ConnectDB", {QStringLiteral("test-pc"), QStringLiteral("127.0.0.1")});
        demo->call(u"ChangeDB", {name});
        ASSERT_EQ(demo->call(u"Login", {kManager, kManagerPassword}).result, QVariant(true));
        // Uses the folder the server process keeps its databases in, so the direct connection
        // opens the same account set that the session works on.
        engine = db::Engine::create(engineSettings(GetParam(), server->folder() + QStringLiteral("/databases")));
        db = engine->connect(name);
    }
    void TearDown() override
    {
        // The engine is still null when SetUp was skipped or stopped early, and there is then no
        // connection to clean up with.
        if (!engine)
            return;
        // The test's own connection must be closed before the account set it is open on is
        // dropped.
        db.reset();
        engine->dropAccountSet(name);
        // The set is also entered in a register in the master database, which is cleared by a
        // separate statement. Both sides are compared in lower case, so the spelling in which the
        // name was stored does not matter.
        auto master = engine->connect(QStringLiteral("master"));
        db::SqlQuery(*master, QStringLiteral("DELETE FROM cwb_Zt WHERE lower(dbname) = :n"))
            .bind(QStringLiteral("n"), name.toLower())
            .exec();
    }
    // Binds the parameter only for a non-null string, so a query without :a is run without a
    // binding. An empty but non-null string would still be bound.
    QVariant scalar(const QString& sql, const QString& arg = {})
    {
        db::SqlQuery q(*db, sql);
        if (!arg.isNull())
            q.bind(QStringLiteral("a"), arg);
        return q.exec().scalar();
    }
    // Asks the server for the stock of one item in the main store and returns quantity and value
    // as scaled integers, by 100000000 and by 10000. Rounding to the nearest integer removes the
    // small errors of the doubles, which a plain cast would cut down to the number below.
    std::pair<qint64, qint64> stock(const QString& goods)
    {
        const CallResult r = execProc(*demo, QStringLiteral("Suc_HQ_Curtotal;1"),
                                      pairs({{QStringLiteral("@szselect"), QStringLiteral("gtion")},
                                             {QStringLiteral("@szscid"), goods},
                                             {QStringLiteral("@szccid"), kMainStore},
                                             {QStringLiteral("@szEndDate"), QString()}}));
        return {qint64(std::llround(packetValue(r.args.at(2), QStringLiteral("@dQty")).toDouble() * kQty)),
                qint64(std::llround(packetValue(r.args.at(2), QStringLiteral("@dTotal")).toDouble() * 10000))};
    }

    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<ServerConnection> demo;
    std::unique_ptr<db::Engine> engine;
    std::unique_ptr<db::Connection> db;
    QString name;
};

} // namespace

TEST_P(DemoAccountSet, IsOpenedAndItsBillsWentThroughThePosting)
{
    const QDate today = QDate::currentDate();
    // Books opened in January, the months before today's closed (the
    // month-end books, see DemoDatesTest), the periods today's month.
    EXPECT_EQ(execProc(*demo, QStringLiteral("P_SYS_RebuildBalances;1"), pairs({{QStringLiteral("@lMode"), 0}})).result.toInt(), 0)
        << "stock, costs and balances agree with a replay of the bills";
    // The setting is looked up in both tables, so the check does not depend on which of them holds
    // it.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SubValue FROM SysData WHERE lower(SubName) = 'iniover' UNION ALL "
                                    "SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = 'iniover'"))
                  .toString(),
              "1");
    EXPECT_EQ(scalar(QStringLiteral("SELECT SubValue FROM SysData WHERE lower(SubName) = 'jxcperiod' UNION ALL "
                                    "SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = 'jxcperiod'"))
                  .toInt(),
              today.month());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM B_Month_jc")).toInt(), 12);
    // Depends on the day of the run: in March two months are closed, in January none.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM B_Month_jc WHERE if_cw = 1")).toInt(), today.month() - 1);
    // Seven posted bills with their posting order and moves; two drafts.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 2 AND PostSeq > 0")).toInt(), 7);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 1")).toInt(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft NOT IN (1, 2)")).toInt(), 0);
    // Both tables are expected to hold the same number of rows, so each posted goods row has its
    // stock move.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM dly")).toInt(), scalar(QStringLiteral("SELECT COUNT(*) FROM kc_mx")).toInt());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM dly WHERE scid = ''")).toInt(), 0) << "no rows on receivables or payables";
    // A4 paper: 200 bought at 18.50, 60 sold.
    EXPECT_EQ(stock(QStringLiteral("000000000100001")), std::make_pair(140 * kQty, qint64(25900000)));
    // Pens: the opening 200 at 1.15 and 500 at 1.20, 100 sold at the average.
    EXPECT_EQ(stock(QStringLiteral("000000000100002")), std::make_pair(600 * kQty, qint64(7114286)));
    // The cost of the pens sold, negative because they leave the stock. Together with the
    // remaining value it gives the full 830.00: 1185714 + 7114286 = 8300000.
    EXPECT_EQ(scalar(QStringLiteral("SELECT cbtotal FROM dly WHERE scid = '000000000100002' AND billstyle = 11")).toLongLong(), -1185714);
    // Prices are stored with eight decimals, so 1850000000 is the purchase price of 18.50, and the
    // sale price below is 23.00.
    EXPECT_EQ(scalar(QStringLiteral("SELECT cbprice FROM Price WHERE scid = '000000000100001' AND dcid = '0000000007'")).toLongLong(),
              1850000000);
    EXPECT_EQ(scalar(QStringLiteral("SELECT xsprice FROM Price WHERE scid = '000000000100001' AND dcid = '0000000001'")).toLongLong(),
              2300000000);
}

INSTANTIATE_TEST_SUITE_P(Engines, DemoAccountSet, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
