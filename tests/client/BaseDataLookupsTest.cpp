// The data module's look-ups of base records against a real server: rows
// inserted behind the server's back, what each answers when nothing is
// found, and the base records of the demonstration account set.
#include "client/ClientFixture.h"
#include "session/ClientStatements.h"
#include "session/TdmClient.h"
#include "common/data/DataPacket.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/accountsets/AccountSetList.h"

#include <QtCore/QDate>

#include <gtest/gtest.h>

#include <functional>

using namespace ledra;
using namespace ledra::client;
using ledra::test::ClientWithServer;
using ledra::test::TestEngine;

namespace {

class BaseDataLookups : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        client = std::make_unique<ClientWithServer>(GetParam());
        client->logIn();
    }
    void TearDown() override
    {
        if (m_demo.isEmpty())
            return;
        // PostgreSQL databases and the "master" list outlive the test's folder.
        auto e = engine();
        auto master = e->connect(QStringLiteral("master"));
        const DataPacket rows = db::accountSetRows(*master);
        for (qsizetype r = 0; r < rows.rowCount(); ++r)
            if (rows.value(r, 1).toString().compare(m_demo, Qt::CaseInsensitive) == 0)
                db::unregisterAccountSet(*master, rows.value(r, 2).toLongLong());
        e->dropAccountSet(m_demo);
    }
    TdmClient& dm() { return *client->dm; }
    std::unique_ptr<db::Engine> engine() const
    {
        return db::Engine::create(test::engineSettings(GetParam(), client->server->folder() + QStringLiteral("/databases")));
    }
    // Runs SQL on an account set behind the server's back (the fixture's
    // own when no name is given).
    void exec(const QString& sql, const QString& accountSet = {})
    {
        engine()->connect(accountSet.isEmpty() ? client->server->accountSet() : accountSet)->execute(sql);
    }
    QVariant scalar(const QString& sql, const QString& accountSet)
    {
        const auto e = engine(); // the connection must not outlive its engine
        auto c = e->connect(accountSet);
        return db::SqlQuery(*c, sql).exec().scalar();
    }
    // Creates a demonstration account set through the server and switches
    // the session to it, logged in as its manager.
    QString openDemoAccountSet()
    {
        m_demo = test::uniqueAccountSetName();
        const CallResult r = dm().call(u"CreateZT",
                                       {QString::fromLatin1(test::kAccountSetAdmin), QString::fromLatin1(test::kAccountSetAdminPassword),
                                        m_demo, QString(), 1});
        if (r.args.value(5).toInt() != 0)
            throw std::runtime_error("the demonstration account set was not created");
        dm().call(u"ChangeDB", {m_demo});
        if (!dm().ServerLogin(QString::fromUtf16(test::kManagerId), QString::fromLatin1(test::kManagerPassword)))
            throw std::runtime_error("the manager's log-in to the demonstration account set was refused");
        return m_demo;
    }

    std::unique_ptr<ClientWithServer> client;

private:
    QString m_demo;
};

std::string engineName(const testing::TestParamInfo<TestEngine>& info)
{
    return test::engineLabel(info.param);
}

// A class of partners with a customer and a supplier below it, a class
// of goods with three tracked products (one deleted).
void insertPartnersAndGoods(const std::function<void(const QString&)>& exec)
{
    exec(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, child, wh_mc) VALUES ('0000000001', '00000', 1, 2, '华东客户')"));
    exec(QStringLiteral(
        "INSERT INTO ction (dataid, Pid, Lel, wh_mc, if_KH, ysPrice) VALUES ('000000000100001', '0000000001', 2, '甲', 1, 3)"));
    exec(QStringLiteral(
        "INSERT INTO ction (dataid, Pid, Lel, wh_mc, if_KH, ysPrice) VALUES ('000000000100002', '0000000001', 2, '乙', 0, 0)"));
    exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, child, wh_mc) VALUES ('0000000001', '00000', 1, 3, '电器')"));
    exec(QStringLiteral(
        "INSERT INTO gtion (dataid, Pid, Lel, wh_mc, hz_pz, xlh_pz, deled) VALUES ('000000000100001', '0000000001', 2, '旧冰箱', 1, 0, 1)"));
    exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, wh_mc, hz_pz, xlh_pz, ysPrice1, ysPrice4, ysPrice5, ZX_XS_JG, JG_90) "
                        "VALUES ('000000000100002', '0000000001', 2, '冰箱', 2, 1, 123450000000, 199900000000, 125000000, 99999999, 0)"));
    exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, wh_mc, hz_pz) VALUES ('000000000100003', '0000000001', 2, '空调', 1)"));
}

} // namespace

TEST_P(BaseDataLookups, PartnerAndGoodsFlagsAndTheirNothingFoundValues)
{
    // Nothing inserted yet: each look-up answers its value for "not found".
    EXPECT_EQ(dm().GetUnitYsPrice(QStringLiteral("000000000100001")), -1);
    EXPECT_EQ(dm().GetUnitIsClient(QStringLiteral("000000000100001")), -1);
    EXPECT_EQ(dm().GetGoodsHzPz(QStringLiteral("000000000100002")), 0);
    EXPECT_EQ(dm().GetGoodsXlhPz(QStringLiteral("000000000100002")), 0);
    QString id = QStringLiteral("stale");
    QString name = QStringLiteral("stale");
    EXPECT_FALSE(dm().GetFirstHzPzGoods(id, name));
    EXPECT_TRUE(id.isEmpty() && name.isEmpty());

    insertPartnersAndGoods([this](const QString& sql) { exec(sql); });
    EXPECT_EQ(dm().GetUnitYsPrice(QStringLiteral("000000000100001")), 3);
    EXPECT_EQ(dm().GetUnitYsPrice(QStringLiteral("000000000100002")), 0);
    EXPECT_EQ(dm().GetUnitIsClient(QStringLiteral("000000000100001")), 1);
    EXPECT_EQ(dm().GetUnitIsClient(QStringLiteral("000000000100002")), 0);
    EXPECT_EQ(dm().GetUnitIsClient(QStringLiteral("0000000009")), -1);
    EXPECT_EQ(dm().GetGoodsHzPz(QStringLiteral("000000000100002")), 2);
    EXPECT_EQ(dm().GetGoodsXlhPz(QStringLiteral("000000000100002")), 1);
    EXPECT_EQ(dm().GetGoodsHzPz(QStringLiteral("000000000100009")), 0);

    // The first tracked product in use: the deleted one is passed over.
    EXPECT_TRUE(dm().GetFirstHzPzGoods(id, name));
    EXPECT_EQ(id, "000000000100002");
    EXPECT_EQ(name, "冰箱");
}

TEST_P(BaseDataLookups, PriceColumnsByNameOnlyFromTheFixedList)
{
    insertPartnersAndGoods([this](const QString& sql) { exec(sql); });
    const QString fridge = QStringLiteral("000000000100002");
    struct Case {
        const char* column;
        double price;
    };
    const Case cases[] = {
        {"ysPrice1", 1234.5},     {"YSPRICE4", 1999.0}, {"ysprice5", 1.25}, {"minsaleprice", 0.99999999},
        {"ZX_XS_JG", 0.99999999}, {"JG_90", 0.0},       {"ysPrice2", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(dm().GetGoodsPriceField(fridge, QString::fromLatin1(c.column)), c.price) << c.column;

    // A name outside the list reads no column at all, also one that is a
    // column of the table or carries SQL.
    for (const char* refused : {"wh_mc", "hz_pz", "dataid", "ysPrice1 + 1", "ysPrice1 FROM gtion --", "", " ysPrice1"}) {
        ClientDataSet rows;
        EXPECT_FALSE(dm().OpenSQLData(QString::fromUtf16(stmt::GoodsPriceField), rows,
                                      {{QStringLiteral("id"), fridge}, {QStringLiteral("column"), QString::fromLatin1(refused)}}))
            << refused;
        EXPECT_EQ(dm().GetGoodsPriceField(fridge, QString::fromLatin1(refused)), 0.0) << refused;
    }
    EXPECT_EQ(dm().GetGoodsPriceField(QStringLiteral("000000000100009"), QStringLiteral("ysPrice1")), 0.0); // no such product
}

TEST_P(BaseDataLookups, StockAccountsAndBaseUnits)
{
    // The built-in costing method carries no account: an empty id is none.
    EXPECT_FALSE(dm().PacidExists(QString()));
    EXPECT_FALSE(dm().PacidExists(QStringLiteral("0000100001")));
    exec(QStringLiteral("INSERT INTO xb_sp_pro (dataid, Pid, Lel, wh_mc, Pacid, Iacid, Oacid) "
                        "VALUES ('0000000001', '00000', 1, '原材料', '0000100001', '0000500001', '0000500002')"));
    EXPECT_TRUE(dm().PacidExists(QStringLiteral("0000100001")));
    EXPECT_FALSE(dm().PacidExists(QStringLiteral("0000500001"))); // the income account is not a stock account

    exec(QStringLiteral("INSERT INTO SC_T_JLDW (dataid, Pid, Lel, BM, MC, JBDW) VALUES ('0000000001', '00000', 1, '01', '个', 1)"));
    exec(QStringLiteral(
        "INSERT INTO SC_T_JLDW (dataid, Pid, Lel, BM, MC, HSL, JBDW) VALUES ('0000000002', '00000', 1, '02', '箱', 2400000000, 0)"));
    EXPECT_TRUE(dm().GetUnitIsBase(1));
    EXPECT_FALSE(dm().GetUnitIsBase(2));
    EXPECT_TRUE(dm().GetUnitIsBase(99)); // not found counts as a base unit
}

TEST_P(BaseDataLookups, BaseRecordExistsOnlyForClassRecordsOfTheLetter)
{
    insertPartnersAndGoods([this](const QString& sql) { exec(sql); });
    exec(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, child, wh_mc) VALUES ('0000000001', '00000', 1, 1, '北京')"));
    exec(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, wh_mc) VALUES ('000000000100001', '0000000001', 2, '一号库')"));
    exec(QStringLiteral("INSERT INTO department (dataid, Pid, Lel, child, wh_mc) VALUES ('0000000001', '00000', 1, 1, '销售')"));
    exec(QStringLiteral("INSERT INTO Q_PP (dataid, Pid, Lel, child, wh_mc) VALUES ('0000000001', '00000', 1, 1, '进口')"));
    exec(QStringLiteral("UPDATE etion SET child = 1 WHERE dataid = '0000000001'")); // the manager as a class
    // Every root claims children, as the roots of a filled account set do.
    for (const char* table : {"ction", "gtion", "stion", "department", "etion", "Q_PP"})
        exec(QStringLiteral("UPDATE %1 SET child = 5 WHERE dataid = '00000'").arg(QLatin1StringView(table)));

    struct Case {
        const char* id;
        const char* letter;
        bool exists;
    };
    const Case cases[] = {
        {"0000000001", "C", true},  {"0000000001", "S", true},       {"000000000100001", "C", false}, // a leaf
        {"00000", "C", false},      {"0000000001", "P", true},       {"000000000100002", "P", false}, {"00000", "P", false},
        {"0000000001", "K", true},  {"000000000100001", "K", false}, {"0000000001", "D", true},       {"00000", "D", false},
        {"0000000001", "E", true},  {"00000", "E", false},           {"0000000001", "H", true},       {"00000", "H", false},
        {"0000000002", "P", false}, {"0000000001", "X", false},      {"0000000001", "", false}, // letters outside the list
        {"0000000001", "c", false}, {"0000000001", "CS", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dm().BaseRecordExists(QString::fromLatin1(c.id), QString::fromLatin1(c.letter)), c.exists) << c.id << " " << c.letter;

    // The statement itself also refuses a letter the client would not send.
    ClientDataSet rows;
    EXPECT_FALSE(dm().OpenSQLData(QString::fromUtf16(stmt::BaseRecordExists), rows,
                                  {{QStringLiteral("id"), QStringLiteral("0000000001")}, {QStringLiteral("letter"), QStringLiteral("R")}}));
}

TEST_P(BaseDataLookups, DemoAccountSetHasTheCompanyTheTemplateOnlyRoots)
{
    // A new account set without demonstration data: the roots, the
    // built-in costing method and the manager only.
    struct Count {
        const char* table;
        int templateRows;
        int demoRows;
    };
    const Count counts[] = {
        {"gtion", 1, 303},    {"ction", 1, 23}, {"stion", 1, 6}, {"department", 1, 8}, {"etion", 2, 16},    {"Q_PP", 1, 10},
        {"SC_T_JLDW", 1, 14}, {"DQ_LX", 1, 8},  {"jtion", 1, 6}, {"Mtion", 1, 5},      {"xb_sp_pro", 2, 2},
    };
    const QString own = client->server->accountSet();
    for (const Count& c : counts)
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1StringView(c.table)), own).toInt(), c.templateRows)
            << c.table;

    const QString demo = openDemoAccountSet();
    for (const Count& c : counts) {
        const QString table = QLatin1StringView(c.table);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1").arg(table), demo).toInt(), c.demoRows) << c.table;
        // The trees hold together: each child count is the number of rows
        // below, each record's parent exists one level up.
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1 t WHERE t.child <> (SELECT count(*) FROM %1 s WHERE s.Pid = t.dataid)")
                             .arg(table),
                         demo)
                      .toInt(),
                  0)
            << c.table;
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1 t WHERE t.dataid <> '00000' AND NOT EXISTS "
                                        "(SELECT 1 FROM %1 p WHERE p.dataid = t.Pid AND p.Lel = t.Lel - 1)")
                             .arg(table),
                         demo)
                      .toInt(),
                  0)
            << c.table;
        // Each record has a number of its own.
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM %1 t WHERE t.dataid <> '00000' AND (t.Rec <= 0 OR EXISTS "
                                        "(SELECT 1 FROM %1 r WHERE r.Rec = t.Rec AND r.dataid <> t.dataid))")
                             .arg(table),
                         demo)
                      .toInt(),
                  0)
            << c.table;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM ction WHERE if_KH = 1"), demo).toInt(), 18);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM ction WHERE dataid <> '00000' AND if_KH = 0"), demo).toInt(), 4);
    // Every product names a unit, a costing method, a brand and a supplier that exist.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM gtion g WHERE g.child = 0 AND g.dataid <> '00000' AND ("
                                    "g.unit_mc1 NOT IN (SELECT MC FROM SC_T_JLDW) "
                                    "OR NOT EXISTS (SELECT 1 FROM xb_sp_pro x WHERE x.dataid = g.GoodsProp) "
                                    "OR NOT EXISTS (SELECT 1 FROM Q_PP b WHERE b.dataid = g.Branddataid) "
                                    "OR NOT EXISTS (SELECT 1 FROM ction s WHERE s.dataid = g.dcid AND s.if_KH = 0))"),
                     demo)
                  .toInt(),
              0);

    // The demonstration records obey the base-data rule every account set starts with: no code, no full name twice.
    for (const char* table : {"gtion", "ction", "stion", "department", "Q_PP", "DQ_LX", "jtion", "Mtion"})
        for (const char* column : {"ACode", "wh_mc"})
            EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM (SELECT %2 FROM %1 GROUP BY %2 HAVING count(*) > 1) d")
                                 .arg(QLatin1StringView(table), QLatin1StringView(column)),
                             demo)
                          .toInt(),
                      0)
                << table << "." << column;

    // The look-ups read the demonstration records as well.
    EXPECT_TRUE(dm().BaseRecordExists(QStringLiteral("0000000001"), QStringLiteral("P")));
    EXPECT_FALSE(dm().BaseRecordExists(QStringLiteral("000000000100001"), QStringLiteral("P")));
    EXPECT_EQ(dm().GetUnitIsClient(QStringLiteral("0000000007")), 0);
    EXPECT_EQ(dm().GetUnitYsPrice(QStringLiteral("0000000001")), 2);
    EXPECT_DOUBLE_EQ(dm().GetGoodsPriceField(QStringLiteral("000000000100001"), QStringLiteral("ysPrice4")), 28.0);
    EXPECT_FALSE(dm().GetUnitIsBase(7)); // 箱
    QString id;
    QString name;
    EXPECT_TRUE(dm().GetFirstHzPzGoods(id, name));
    EXPECT_EQ(name, "显示器");
}

// The demonstration company's business: purchases and sales of the last
// weeks entered through the posting engine, a receipt and a sales draft;
// the stock the server answers agrees with the stock tables.
TEST_P(BaseDataLookups, DemoAccountSetHoldsPostedBusinessWhoseBalancesAgree)
{
    const QString demo = openDemoAccountSet();
    const QDate today = QDate::currentDate();
    const QString now = today.toString(QStringLiteral("yyyy-MM-dd"));
    const QString stock = dm().AccountIdByNo(8);
    ASSERT_FALSE(stock.isEmpty());
    const QString mainStore = QStringLiteral("0000000001");

    double qty = 0;
    double total = 0;
    dm().GetCurTotal(QStringLiteral("gtion"), stock, QStringLiteral("000000000100001"), QString(), QString(), mainStore, now, qty, total);
    EXPECT_DOUBLE_EQ(qty, 140);    // 200 bought, 60 sold
    EXPECT_DOUBLE_EQ(total, 2590); // at 18.50
    // Before its purchase the paper is not there; on the purchase's day,
    // when the sale comes later, only the purchase counts. Taken from the
    // bills, not from today: early in January the set's first days hold
    // them all (the business is kept within the year).
    const QString bought = scalar(QStringLiteral("SELECT min(Date) FROM sd_lead WHERE billstyle = 34"), demo).toString();
    const QString sold = scalar(QStringLiteral("SELECT min(Date) FROM sd_lead WHERE billstyle = 11 AND Draft = 2"), demo).toString();
    dm().GetCurTotal(QStringLiteral("gtion"), stock, QStringLiteral("000000000100001"), QString(), QString(), mainStore,
                     QDate::fromString(bought, Qt::ISODate).addDays(-1).toString(QStringLiteral("yyyy-MM-dd")), qty, total);
    EXPECT_DOUBLE_EQ(qty, 0);
    if (bought < sold) {
        dm().GetCurTotal(QStringLiteral("gtion"), stock, QStringLiteral("000000000100001"), QString(), QString(), mainStore, bought, qty,
                         total);
        EXPECT_DOUBLE_EQ(qty, 200);
    }
    dm().GetCurTotal(QStringLiteral("gtion"), stock, QStringLiteral("000000000100004"), QString(), QString(), mainStore, now, qty, total);
    EXPECT_DOUBLE_EQ(qty, 50);

    // Every goods: the stock table holds what the posted rows sum to.
    const auto e = engine();
    auto c = e->connect(demo);
    db::SqlQuery rows(*c, QStringLiteral("SELECT scid, qty, total FROM sckgoods ORDER BY scid"));
    rows.exec();
    int goods = 0;
    while (rows.next()) {
        ++goods;
        dm().GetCurTotal(QStringLiteral("gtion"), stock, rows.value(0).toString(), QString(), QString(), mainStore, now, qty, total);
        EXPECT_DOUBLE_EQ(qty * 1e8, rows.value(1).toDouble()) << rows.value(0).toString().toStdString();
        EXPECT_DOUBLE_EQ(total * 1e4, rows.value(2).toDouble()) << rows.value(0).toString().toStdString();
    }
    EXPECT_EQ(goods, 9);

    // Posted bills carry no account rows on receivables or payables: the
    // partner side lives in the partner tables.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM dly WHERE scid = ''"), demo).toInt(), 0);

    // The bills are dated before the day the account set was made, within its year.
    const QDate first = today.addDays(-25).year() == today.year() ? today.addDays(-25) : QDate(today.year(), 1, 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT min(Date) FROM sd_lead"), demo).toString(), first.toString(QStringLiteral("yyyy-MM-dd")));
    // Seven posted; the receipt waits as a draft until receipts post.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM sd_lead WHERE Draft = 2"), demo).toInt(), 7);
}

INSTANTIATE_TEST_SUITE_P(Engines, BaseDataLookups, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineName);

// The pickers' statements on both engines: the classes above a record,
// a product's units, its preset prices and its batches in a store and the
// stores below it.
TEST_P(BaseDataLookups, ThePickersStatementsAnswerOnEveryEngine)
{
    exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, child, ACode, wh_mc) VALUES ('0000081001', '00000', 1, 1, 'L1', '一级类'), "
                        "('000008100100001', '0000081001', 2, 1, 'L2', '二级类')"));
    exec(QStringLiteral(
        "INSERT INTO gtion (dataid, Pid, Lel, ACode, wh_mc, unit_mc1, unit_mc2, Unit_pec1, ysPrice1, ysPrice5, GoodsProp) "
        "VALUES ('00000810010000100001', '000008100100001', 3, 'L3', '三级件', '个', '箱', 1200000000, 250000000, 500000000, '00001')"));
    exec(QStringLiteral("INSERT INTO sckgoods (scid, ccid, qty, price, total, KC_SP_BH, KC_SC_RQ) VALUES "
                        "('00000810010000100001', '000010000100001', 200000000, 150000000, 30000, 'P1', '2027-03-01'), "
                        "('00000810010000100001', '0000100002', 100000000, 150000000, 15000, 'P2', '2027-03-01')"));
    ClientDataSet rows;
    ASSERT_TRUE(dm().OpenSQLData(QStringLiteral("BaseSelect.PathNames.gtion"), rows,
                                 {{QStringLiteral("id"), QStringLiteral("00000810010000100001")}}));
    QStringList names;
    for (rows.first(); !rows.eof(); rows.next())
        names << rows.fieldByName(u"wh_mc").asString().trimmed();
    EXPECT_EQ(names, (QStringList{QStringLiteral("一级类"), QStringLiteral("二级类")}));

    ASSERT_TRUE(
        dm().OpenSQLData(QStringLiteral("SelectGoodsUnit"), rows, {{QStringLiteral("id"), QStringLiteral("00000810010000100001")}}));
    EXPECT_EQ(rows.fieldByName(u"unit_mc2").asString().trimmed(), QStringLiteral("箱"));
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"unit_pec1").asFloat(), 12);
    ASSERT_TRUE(
        dm().OpenSQLData(QStringLiteral("SelectPresetPrice"), rows, {{QStringLiteral("id"), QStringLiteral("00000810010000100001")}}));
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"ysprice1").asFloat(), 2.5);
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"ysprice5").asFloat(), 5);
    ASSERT_TRUE(dm().OpenSQLData(QStringLiteral("SelectBatchPrice"), rows,
                                 {{QStringLiteral("goods"), QStringLiteral("00000810010000100001")},
                                  {QStringLiteral("store"), QStringLiteral("0000100001")}}));
    EXPECT_EQ(rows.recordCount(), 1);
    EXPECT_EQ(rows.fieldByName(u"KC_SP_BH").asString().trimmed(), QStringLiteral("P1"));
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"qty").asFloat(), 2);
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"price").asFloat(), 1.5);
    EXPECT_DOUBLE_EQ(rows.fieldByName(u"total").asFloat(), 3);
    // Every store, and a class of stores holding both, by the store's prefix.
    for (const QString& store : {QStringLiteral(""), QStringLiteral("00001")}) {
        ASSERT_TRUE(
            dm().OpenSQLData(QStringLiteral("SelectBatchPrice"), rows,
                             {{QStringLiteral("goods"), QStringLiteral("00000810010000100001")}, {QStringLiteral("store"), store}}));
        EXPECT_EQ(rows.recordCount(), 2) << qPrintable(store);
    }
    EXPECT_FALSE(dm().OpenSQLData(QStringLiteral("SelectBatchPrice"), rows,
                                  {{QStringLiteral("goods"), QStringLiteral("00000810010000100001")},
                                   {QStringLiteral("store"), QStringLiteral("0000100003")}}))
        << "a store without the goods has no batch";
    EXPECT_EQ(rows.recordCount(), 0);
}
