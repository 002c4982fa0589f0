// Values no procedure can hold, and calls on the wrong database, against a
// real server on both engines: each is answered with a refusal a user can
// read (or the right answer), never with an internal fault.
#include "BillPackets.h"
#include "ServerSession.h"

#include "db/catalogue/Catalogues.h"
#include "db/engine/SqlQuery.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ledra;
using namespace ledra::test;

namespace {

class HostileValues : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        manager = openSession(*server, kManager);
    }
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<ServerConnection> manager;
};

bool isNumber(FieldType t)
{
    return t == FieldType::Float || t == FieldType::Currency || t == FieldType::Decimal;
}

} // namespace

// 1e308, NaN, the infinities and 2^63 - 1 for every number parameter of
// every procedure a client may call: refused, naming the parameter (they
// once failed inside seven bodies with "decimal value out of range").
TEST_P(HostileValues, NumbersBeyondEveryProceduresRangeAreRefusedByName)
{
    const QVariantList values{1e308, std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<qint64>::max()};
    int calls = 0;
    for (const db::ProcedureDef* def : db::catalogues().procedures.all()) {
        if (def->serverOnly)
            continue;
        for (const db::ProcParam& p : def->params) {
            if (!isInput(p.dir) || !isNumber(p.type))
                continue;
            for (const QVariant& v : values) {
                ++calls;
                const QString told = refusal(*manager, u"ExecuteProc",
                                             {def->name, QVariantList{element(p.name, v, int(p.type))}, QVariant()});
                EXPECT_EQ(told, QStringLiteral("执行存储过程失败。\r\r过程参数 '%1' 的值超出范围。").arg(p.name))
                    << def->name.toStdString() << " " << p.name.toStdString() << " = " << v.toString().toStdString();
            }
        }
    }
    EXPECT_GT(calls, 100);
    // Within the range the call goes on (here: a cost asked of a goods that does not exist).
    const QString within = refusal(*manager, u"ExecuteProc",
                                   {QStringLiteral("Suc_HQ_onecbtotal;1"),
                                    QVariantList{element(QStringLiteral("@dQty"), 5.0, int(FieldType::Float))}, QVariant()});
    EXPECT_FALSE(within.contains(QStringLiteral("超出范围"))) << within.toStdString();
}

// The account-set list answers from master whichever database the session
// is on (it once answered "no such table: cwb_Zt" on an account set).
TEST_P(HostileValues, TheAccountSetListAnswersOnAnAccountSetToo)
{
    // The fixture's account set, listed as CreateZT lists one.
    auto engine = db::Engine::create(engineSettings(GetParam(), server->folder() + QStringLiteral("/databases")));
    auto master = engine->connect(QStringLiteral("master"));
    const QString listed = QStringLiteral("列表-") + server->accountSet();
    db::SqlQuery(*master, QStringLiteral("INSERT INTO cwb_Zt (dbname, wh_mc) VALUES (:d, :w)"))
        .bind(QStringLiteral("d"), server->accountSet())
        .bind(QStringLiteral("w"), listed)
        .exec();
    auto onMaster = server->connect();
    onMaster->call(u"ConnectDB", {QStringLiteral("test-pc"), QStringLiteral("127.0.0.1")});
    onMaster->call(u"GetZT");
    const DataPacket fromMaster = openProc(*onMaster, QStringLiteral("cwb_get_zt;1"));
    const DataPacket fromAccountSet = openProc(*manager, QStringLiteral("cwb_get_zt;1"));
    ASSERT_GE(fromMaster.rowCount(), 1);
    EXPECT_EQ(column(fromAccountSet, QStringLiteral("DBNAME")), column(fromMaster, QStringLiteral("DBNAME")));
    EXPECT_EQ(column(fromAccountSet, QStringLiteral("wh_mc")), column(fromMaster, QStringLiteral("wh_mc")));
    EXPECT_TRUE(column(fromAccountSet, QStringLiteral("wh_mc")).contains(listed));
    db::SqlQuery(*master, QStringLiteral("DELETE FROM cwb_Zt WHERE dbname = :d")).bind(QStringLiteral("d"), server->accountSet()).exec();
}

// Values a table's rules refuse, sent to changing statements: a refusal
// that names the statement's values, the same on both engines (they once
// answered with the engine's "NOT NULL constraint failed" or "CHECK
// constraint failed").
TEST_P(HostileValues, StatementValuesTheTablesRefuseAreRefusedInTheUsersWords)
{
    struct Case {
        const char* statement;
        const char* name;
        QVariant value;
        const char* names;
    };
    const Case cases[] = {
        {"SetBillStyleDeleted", "value", QVariant(), "value、billstyle"},
        {"ShowWarnList.ShowAtLogin", "stats", 5, "stats"},
        {"ShowWarnList.ShowAtLogin", "stats", QVariant(), "stats"},
        {"ShowIniConfig.SaveOption73", "stats", -1, "stats"},
    };
    for (const Case& c : cases) {
        QVariantList params{element(QString::fromLatin1(c.name), c.value, 1)};
        if (QByteArray(c.statement) == "SetBillStyleDeleted")
            params.append(element(QStringLiteral("billstyle"), 11, 3));
        const QString told = refusal(*manager, u"AS_Execute",
                                     {QStringLiteral("pv_qry_Execute"), QString::fromLatin1(c.statement), params, QVariant()});
        EXPECT_EQ(told,
                  QStringLiteral("语句 %1 的参数值（%2）不符合数据的要求：不能为空、须在允许的值之内且不能重复。没有保存。")
                      .arg(QString::fromLatin1(c.statement), QString::fromUtf8(c.names)))
            << c.statement;
    }
}

// Values of a kind a statement cannot take: a list or binary data is
// refused on both engines before the statement runs; a text or a boolean
// where a number is compared is taken (SQLite) or refused as a value of the
// wrong kind (PostgreSQL), never answered with the engine's own text; a
// command time-out beyond what the engines hold is taken as their longest.
TEST_P(HostileValues, StatementValuesOfTheWrongKindAreRefusedInTheUsersWords)
{
    auto read = [&](const QVariant& code) {
        try {
            getRecords(*manager, QStringLiteral("pv_qry_Open"), QStringLiteral("GetOrderOverState"),
                       QVariantList{element(QStringLiteral("code"), code, 1)});
            return QString();
        } catch (const ServerError& e) {
            return e.message();
        }
    };
    for (const QVariant& v : {QVariant(QVariantList{1, 2}), QVariant(QByteArray("xx"))})
        EXPECT_EQ(read(v),
                  QStringLiteral("语句 GetOrderOverState 的参数 code 应为单个值（文本、数或日期），不能是列表、记录或二进制数据。"));
    for (const QVariant& v : {QVariant(QStringLiteral("NaN")), QVariant(QStringLiteral("")), QVariant(true),
                              QVariant(QStringLiteral("99999999999999999999"))}) {
        const QString told = read(v);
        EXPECT_TRUE(told.isEmpty()
                    || told == QStringLiteral("语句 GetOrderOverState 的参数值（code）不是该语句所需种类的值，或超出其范围。"))
            << v.toString().toStdString() << ": " << told.toStdString();
    }
    manager->call(u"ConnectTimeOut", {std::numeric_limits<qint32>::max()});
    EXPECT_EQ(read(5), QString());
    // An integer parameter beyond 32 bits.
    EXPECT_EQ(refusal(*manager, u"ExecuteProc",
                      {QStringLiteral("X_HQ_strbymc;1"),
                       QVariantList{element(QStringLiteral("@version"), std::numeric_limits<qint64>::max(), 3)}, QVariant()}),
              QStringLiteral("执行存储过程失败。\r\r过程参数 '@version' 的值超出范围。"));
}

// Numbers of a bill packet beyond what their field holds (a quantity of
// 1e11 at scale 8, 2^63 - 1): refused naming the field, the session goes on.
TEST_P(HostileValues, BillNumbersBeyondTheirFieldAreRefusedByName)
{
    AccountSetDb db(*server, GetParam());
    db.exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, ACode, wh_mc) VALUES ('000000000100001', '00000', 1, 'G1', 'goods')"));
    for (const QVariant& qty :
         {QVariant(99999999999.0), QVariant(std::numeric_limits<qint64>::max()), QVariant(QStringLiteral("100000000000"))}) {
        BillLine line;
        line.goods = QStringLiteral("000000000100001");
        line.qty = 1;
        line.price = 2;
        QVariantList row = rowPacket(34, QStringLiteral("2026-03-09"), QStringLiteral("0000000001"), line).toList();
        for (QVariant& e : row) {
            QVariantList el = e.toList();
            if (el.value(0).toString() == u"@Qty@")
                el[1] = qty;
            e = el;
        }
        const QString told = refusal(*manager, u"ProcessBill",
                                     {0, false,
                                      ownerData(headPacket(34, QStringLiteral("2026-03-09"), QStringLiteral("0000000001"),
                                                           QStringLiteral("0000000001")),
                                                {QVariant(row)}),
                                      QVariant()});
        EXPECT_TRUE(told.contains(QStringLiteral("@Qty@")) && told.contains(QStringLiteral("超出范围"))) << told.toStdString();
    }
    EXPECT_NO_THROW(manager->call(u"Refresh"));
}

// Numbers sent as text beyond what their columns hold: refused in the
// user's words (they once ended as internal faults, "decimal value out of
// range" and PostgreSQL's "integer out of range").
TEST_P(HostileValues, NumbersInTextBeyondTheirColumnsAreRefusedInTheUsersWords)
{
    const struct {
        const char* procedure;
        QVariant inputs;
        QString refusal;
    } cases[] = {
        {"Suc_BB_save_pdsj",
         pairs({{QStringLiteral("@nId"), QStringLiteral("1")}, {QStringLiteral("@nJC_NUM"), QStringLiteral("99999999999999")}}),
         QStringLiteral("参数 @nJC_NUM 的值 '99999999999999' 超出了范围。")},
        {"X_HQ_GroupRights", pairs({{QStringLiteral("@szIDs"), QStringLiteral("1,9999999999")}}),
         QStringLiteral("权限组编号“9999999999”不正确。")},
    };
    for (const auto& c : cases)
        EXPECT_THAT(refusal(*manager, u"ExecuteProc", {QString::fromLatin1(c.procedure), c.inputs, QVariant()}).toStdString(),
                    testing::HasSubstr(c.refusal.toStdString()))
            << c.procedure;
}

INSTANTIATE_TEST_SUITE_P(Engines, HostileValues, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
