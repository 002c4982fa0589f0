// The data module against a real server: procedures, statements, texts,
// system values, caches and rights as the client reads them.
#include "client/ClientFixture.h"
#include "session/ClientStatements.h"
#include "session/TdmClient.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"

#include <QtCore/QFile>

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::client;
using ledra::test::ClientWithServer;
using ledra::test::TestEngine;

namespace {

class DataModule : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        client = std::make_unique<ClientWithServer>(GetParam());
    }
    TdmClient& dm() { return *client->dm; }

    // Runs SQL on the server's account set behind the server's back, as
    // another program changing the data would.
    void changeAccountSet(const QString& sql)
    {
        auto engine = db::Engine::create(test::engineSettings(GetParam(), client->server->folder() + QStringLiteral("/databases")));
        auto c = engine->connect(client->server->accountSet());
        c->execute(sql);
    }

    std::unique_ptr<ClientWithServer> client;
};

std::string engineName(const testing::TestParamInfo<TestEngine>& info)
{
    return test::engineLabel(info.param);
}

} // namespace

TEST_P(DataModule, ProceduresReturnRowsCodesAndOutputs)
{
    client->connect();
    ClientDataSet sets(QStringLiteral("cdsZt"));
    controls::TParams outputs;
    outputs.CreateParam(FieldType::String, QStringLiteral("@stale"), ParamDirection::Output);
    // "@@" with blanks, and names after it that must not be sent.
    const int code = dm().OpenProcData(QStringLiteral("cwb_get_zt;1"), {QStringLiteral(" @@ "), QStringLiteral("@nope")}, {QVariant(), 1},
                                       sets, &outputs);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(outputs.Count(), 0);                                               // replaced: the procedure has no outputs
    ASSERT_TRUE(sets.locate(u"DBNAME", client->server->accountSet().toLower())); // "master" of PostgreSQL is shared
    EXPECT_EQ(sets.fieldByName(u"wh_mc").asString(), client->accountSetName);
    EXPECT_EQ(sets.providerName(), "pv_sp_Open");

    dm().call(u"ChangeDB", {client->server->accountSet()});
    // An output parameter through ExecProc.
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("VERSION2")), "8800");
    // The procedure's outputs through OpenProcData, without the return value.
    ClientDataSet none;
    controls::TParams out;
    dm().OpenProcData(QStringLiteral("X_HQ_sysvalue;1"), {QStringLiteral("@szName"), QStringLiteral("@szReturn")},
                      {QStringLiteral("versionnoDetail"), QString()}, none, &out);
    ASSERT_EQ(out.Count(), 1);
    EXPECT_EQ(out.Items(0).Name, "@szReturn");
    EXPECT_EQ(out.Items(0).Value.toString(), "20120212");
    // Without an output list only the code comes back.
    EXPECT_EQ(dm().OpenProcData(QStringLiteral("X_HQ_sysvalue;1"), {QStringLiteral("@szName"), QStringLiteral("@szReturn")},
                                {QStringLiteral("VERSION2"), QString()}, none),
              0);
}

TEST_P(DataModule, MessagesTextsAndValuesBeforeAndAfterLogIn)
{
    client->connectToAccountSet();
    EXPECT_EQ(dm().GetServerMessage(-6052), dm().call(u"GetMessages", {1, 6052}).result.toString());
    EXPECT_EQ(dm().GetParamFullName(10, QStringLiteral("x1")), "x1"); // kind 10 never asks
    EXPECT_EQ(dm().GetParamFullName(1, QStringLiteral("  ")), "  ");
    // Values other than the log-in's own need a log-in.
    EXPECT_THROW(dm().ReadSysValue(QStringLiteral("iniover")), ServerError);

    client->logIn();
    EXPECT_TRUE(dm().IsNotIniOver());                                // a new account set is not opened
    EXPECT_EQ(dm().ReadSysValue(QStringLiteral("NoSuchValue")), ""); // a name the account set lacks
    dm().WriteSysValue(QStringLiteral("JxcPeriod"), QStringLiteral("13"));
    EXPECT_EQ(dm().GetJxcPeriod(), 12);
    dm().WriteSysValue(QStringLiteral("JxcPeriod"), QStringLiteral("7abc"));
    EXPECT_EQ(dm().GetJxcPeriod(), 7);
    dm().WriteSysValue(QStringLiteral("JxcPeriod"), QString());
    EXPECT_EQ(dm().GetJxcPeriod(), 0);

    // The period procedure answers with its outputs.
    QString begin;
    QString end;
    EXPECT_TRUE(dm().GetCurPeriodDates(begin, end));
    // A day of the set's own calendar (a new set's year is the year it runs
    // in, whatever day the fixture logs in on).
    EXPECT_GE(dm().GetPeriodOfDate(begin), 1);
}

TEST_P(DataModule, AccountSetCachesAndTheFunctionTableLoad)
{
    client->logIn();
    dm().LoadAccountSetCaches();
    EXPECT_EQ(dm().GetLibString(0), "");
    EXPECT_EQ(dm().tables().buttonType(3).Caption, dm().GetLibString(1025));
    EXPECT_FALSE(dm().tables().buttonType(3).Caption.isEmpty());
    EXPECT_FALSE(dm().tables().billStyleName(11).isEmpty());
    EXPECT_EQ(dm().tables().billStyleName(1), ""); // bill type 1 is never taken
    EXPECT_FALSE(dm().tables().basicTypeAttr(2).ParamName.isEmpty());
    EXPECT_TRUE(QFile::exists(dm().stringLibraryCacheFile()));

    EXPECT_TRUE(dm().LoadKeySubjects());
    dm().LoadFunctionTable();
    EXPECT_GT(dm().tables().functionListLength(), 10000);
    EXPECT_TRUE(dm().HasRight(1)); // the manager holds every right
    // The manager also holds every detail right, though no group lists him
    // (a red reversal from the bill finder was refused him).
    EXPECT_TRUE(dm().HasLimitPower(1155, 92));
    EXPECT_TRUE(dm().IsFunctionOn(QStringLiteral("账套选项")));
    QString rights;
    dm().GetFunctionDetailRights(QStringLiteral("账套选项"), rights);
    EXPECT_EQ(rights, QString(137, u'1'));
    EXPECT_EQ(dm().GetBillStyleHelp(0), "");
    EXPECT_EQ(dm().GetBillStyleHelp(1000), "");
    // A statement without rows: false, and the set is open and empty.
    ClientDataSet help;
    EXPECT_FALSE(
        dm().OpenSQLData(QString::fromUtf16(stmt::FunctionHelp), help, {{QStringLiteral("caption"), QStringLiteral("没有这个功能")}}));
    EXPECT_TRUE(help.active());
    EXPECT_EQ(help.recordCount(), 0);
    // Counting a use changes nothing for the excluded captions and refuses nothing else.
    dm().RecordFunctionUse(QStringLiteral("修改密码"));
    dm().RecordFunctionUse(QStringLiteral("账套选项"));
    dm().LoadSysOptions();
    EXPECT_EQ(dm().GetManagerId(), QString::fromUtf16(test::kManagerId));
    EXPECT_FALSE(dm().GetManagerName().isEmpty());
    EXPECT_TRUE(dm().HasBillRestriction(11)); // the manager: no bill-type restriction is read
    EXPECT_TRUE(dm().SetBillStyleDeleted(11, 1));
    EXPECT_TRUE(dm().SetBillStyleDeleted(11, 0));
    // A statement with values answers the rows it changed, as one without does.
    EXPECT_EQ(dm().RunSQL(QString::fromUtf16(stmt::FunctionUse), {{QStringLiteral("caption"), QStringLiteral("账套选项")}}), 1);
    EXPECT_EQ(dm().RunSQL(QString::fromUtf16(stmt::FunctionUse), {{QStringLiteral("caption"), QStringLiteral("没有这个功能")}}), 0);
}

TEST_P(DataModule, TheTextLibraryCacheFollowsTheServersContentVersion)
{
    client->logIn();
    try {
        ClientDataSet probe;
        dm().OpenSQLData(QString::fromUtf16(stmt::StringLibraryVersion), probe);
    } catch (const ServerError& e) {
        GTEST_SKIP() << "the server has no statement LoadStringLibrary.Version yet: " << e.message().toStdString();
    }
    dm().LoadStringLibrary();
    const QString original = dm().GetLibString(1025);
    ASSERT_FALSE(original.isEmpty());

    // The same content: the cache is read (a text changed in the file shows).
    ClientDataSet cache;
    QString version;
    ASSERT_TRUE(cache.loadFromFile(dm().stringLibraryCacheFile(), &version));
    DataPacket rows(cache.data().fields());
    for (qsizetype r = 0; r < cache.data().rowCount(); ++r) {
        QVariantList row = cache.data().row(r);
        if (row[0].toInt() == 1025)
            row[1] = QStringLiteral("缓存里的字");
        rows.appendRow(row);
    }
    cache.open(rows);
    ASSERT_TRUE(cache.saveToFile(dm().stringLibraryCacheFile(), version));
    dm().LoadStringLibrary();
    EXPECT_EQ(dm().GetLibString(1025), "缓存里的字");

    // A text changed on the server (same number of rows): fetched again.
    changeAccountSet(QStringLiteral("UPDATE B_Strlb SET strings = '服务器改了' WHERE stringno = 1026"));
    dm().LoadStringLibrary();
    EXPECT_EQ(dm().GetLibString(1026), "服务器改了");
    EXPECT_EQ(dm().GetLibString(1025), original);
}

TEST_P(DataModule, ALostServerFailsEveryCallInsteadOfHanging)
{
    client->logIn();
    client->server->stop();
    EXPECT_THROW(dm().ReadSysValue(QStringLiteral("VERSION2")), ConnectionError);
    // The connection is gone: what follows is not even sent.
    EXPECT_FALSE(dm().connected());
    EXPECT_THROW(dm().GetServerMessage(1), NotConnectedError);
    ClientDataSet rows;
    EXPECT_THROW(dm().OpenSQLData(QString::fromUtf16(stmt::SysOptions), rows), NotConnectedError);
}

INSTANTIATE_TEST_SUITE_P(Engines, DataModule, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineName);

// A change of operator must not leave the previous operator's rights
// behind when the next operator's function table comes back empty.
TEST(LoginCaches, TheNextOperatorStartsWithoutThePreviousRights)
{
    test::TempDir folder;
    TdmClient dm(folder.path());
    DataPacket table({{QStringLiteral("Fuc_no"), FieldType::Integer},
                      {QStringLiteral("Caption"), FieldType::String, 60},
                      {QStringLiteral("LIMIT"), FieldType::String, 10}});
    table.appendRow({1023, QStringLiteral("账套选项"), QStringLiteral("yes")});
    table.appendRow({1024, QStringLiteral("备份"), QStringLiteral("NO")}); // only exactly "no" denies
    table.appendRow({1025, QStringLiteral("恢复"), QStringLiteral("no")});
    DataPacket rows = table;
    dm.setCallHook([&](QStringView method, const QVariantList& args) {
        CallResult r;
        r.args = args;
        if (method == u"AS_GetRecords")
            r.result = QVariant::fromValue(rows);
        return r;
    });
    dm.login().LoginOperatorId = QStringLiteral("0000000002");
    dm.LoadFunctionTable();
    EXPECT_EQ(dm.tables().functionListLength(), 3 + 10000);
    EXPECT_TRUE(dm.HasRight(1023));
    EXPECT_TRUE(dm.HasRight(1024));
    EXPECT_FALSE(dm.HasRight(1025));

    rows = DataPacket(table.fields()); // the next operator: no rows at all
    dm.login().LoginOperatorId = QStringLiteral("0000000003");
    dm.LoadFunctionTable();
    EXPECT_FALSE(dm.HasRight(1023));
    dm.login().LoginOperatorIsManager = true;
    EXPECT_TRUE(dm.HasRight(1023)); // the manager holds every right
}
