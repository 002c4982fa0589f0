// The dataset's type-name look-ups against a real server: the nine
// procedures of the default look-up set answer names for ids, and the fetch
// types decide whether they run before the dataset's own procedure.
#include "client/ClientFixture.h"
#include "session/TdmClient.h"
#include "controls/dataset/QueryDataSet.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::controls;
using ledra::test::ClientWithServer;
using ledra::test::TestEngine;

namespace {

// Each test gets its own server and logged-in client for the engine under test. The dataset sends
// its remote calls through that client, so the figure in calls and the look-up results come from
// the same route.
class TypeNameLookups : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        client = std::make_unique<ClientWithServer>(GetParam());
        client->logIn();
        // Counts parameter fetches and executions alike, so a test sets calls back to 0 before it
        // counts an execution on its own.
        ds.SetRemoteCall([this](QStringView method, const QVariantList& args) {
            ++calls;
            return client->dm->call(method, args);
        });
        ds.SetProviderName(QStringLiteral("DataSetProvider"));
    }
    // Opens a connection of its own to the account set and bypasses the client, so these
    // statements do not show up in calls.
    void exec(const QString& sql)
    {
        const auto e = db::Engine::create(test::engineSettings(GetParam(), client->server->folder() + QStringLiteral("/databases")));
        e->connect(client->server->accountSet())->execute(sql);
    }
    void setId(const char* lookup, const QString& id)
    {
        TTypeLookupItem* item = ds.TypesSet().FindItem(QString::fromLatin1(lookup));
        // A failed ASSERT leaves only this helper. The test body goes on with the id unset, so the
        // checks after it may fail as well.
        ASSERT_NE(item, nullptr) << lookup;
        item->Params().ParamByName(u"@ID").Value = id;
    }
    // Tells a missing look-up or parameter from an empty name, which is a regular answer for an id
    // without a record.
    QString nameOf(const char* lookup)
    {
        TTypeLookupItem* item = ds.TypesSet().FindItem(QString::fromLatin1(lookup));
        const TParam* name = item ? item->Params().FindParam(u"@Name") : nullptr;
        return name ? name->AsString() : QStringLiteral("<no @Name>");
    }
    // Reads the result code from the look-up's first parameter. -999 stands for no look-up or no
    // parameters and cannot be confused with the expected codes 0 and -1.
    int codeOf(const char* lookup)
    {
        TTypeLookupItem* item = ds.TypesSet().FindItem(QString::fromLatin1(lookup));
        return item && item->Params().Count() > 0 ? item->Params().Items(0).AsInteger() : -999;
    }

    std::unique_ptr<ClientWithServer> client;
    TQueryDataSet ds;
    int calls = 0;
};

// GoogleTest appends this text to the test names, so each engine needs a label of its own.
std::string engineName(const testing::TestParamInfo<TestEngine>& info)
{
    return test::engineLabel(info.param);
}

} // namespace

TEST_P(TypeNameLookups, EveryDefaultLookUpAnswersTheNameOfItsId)
{
    // EType has no insert here: its case expects 管理员, a record the account set must already hold.
    exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, lel, aCode, wh_mc) VALUES ('0000100001', '00001', 2, '1001', '现金')"));
    exec(QStringLiteral("INSERT INTO ction (dataid, Pid, Lel, wh_mc) VALUES ('0000000001', '00000', 1, '华东客户')"));
    exec(QStringLiteral("INSERT INTO stion (dataid, Pid, Lel, wh_mc) VALUES ('0000000001', '00000', 1, '一号库')"));
    exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, wh_mc) VALUES ('0000000001', '00000', 1, '冰箱')"));
    exec(QStringLiteral("INSERT INTO FKC_lx (dataid, Pid, Lel, wh_mc) VALUES ('0000000001', '00000', 1, '代销库存')"));
    exec(QStringLiteral("INSERT INTO department (dataid, Pid, Lel, wh_mc) VALUES ('0000000001', '00000', 1, '财务部')"));
    // A calendar that is not the calendar months, so the answers come from it.
    exec(QStringLiteral("INSERT INTO B_Month_jc (period, StartDate, EndDate) VALUES (1, '2026-01-01', '2026-02-14')"));
    // Period 2 answers this span as text, and PeriodID goes the other way: 2026-02-20 lies inside
    // it and gives 2.
    exec(QStringLiteral("INSERT INTO B_Month_jc (period, StartDate, EndDate) VALUES (2, '2026-02-15', '2026-03-14')"));

    ds.SetFetchType(TFetchType::ftTypes);
    ds.FetchProcParams();
    EXPECT_EQ(calls, 9) << "one parameter fetch per look-up, none for the dataset";
    struct Case {
        const char* lookup;
        const char* id;
        const char* name;
    };
    const Case cases[] = {
        {"AType", "0000100001", "现金"},   {"BType", "0000000001", "华东客户"},
        {"EType", "0000000001", "管理员"}, {"KType", "0000000001", "一号库"},
        {"PType", "0000000001", "冰箱"},   {"ZType", "0000000001", "代销库存"},
        {"DType", "0000000001", "财务部"}, {"Period", "2", "2026-02-15 至 2026-03-14"},
        {"PeriodID", "2026-02-20", "2"},
    };
    for (const Case& c : cases)
        setId(c.lookup, QString::fromUtf8(c.id));
    calls = 0;
    ds.Execute();
    EXPECT_EQ(calls, 9) << "ftTypes executes the look-ups only";
    for (const Case& c : cases) {
        EXPECT_EQ(nameOf(c.lookup), QString::fromUtf8(c.name)) << c.lookup;
        EXPECT_EQ(codeOf(c.lookup), 0) << c.lookup;
    }

    // Ids without a record answer an empty name and -1; a blank id (a
    // look-up the window did not fill) an empty name and 0; "00000" is the
    // root of its tree, which stands for all records.
    const Case misses[] = {
        {"AType", "0000199999", ""}, {"PType", "0000000009", ""},    {"Period", "13", ""},
        {"Period", "zwei", ""},      {"PeriodID", "2027-06-01", ""}, {"PeriodID", "kein Datum", ""},
    };
    for (const Case& c : misses) {
        // Only this look-up gets a new id, but Execute runs the whole set. PType answered 冰箱
        // above, so its empty name also shows that an old answer does not linger.
        setId(c.lookup, QString::fromUtf8(c.id));
        ds.Execute();
        EXPECT_EQ(nameOf(c.lookup), QString()) << c.lookup << " " << c.id;
        EXPECT_EQ(codeOf(c.lookup), -1) << c.lookup << " " << c.id;
    }
    setId("BType", QString());
    setId("DType", QStringLiteral("00000"));
    ds.Execute();
    EXPECT_EQ(nameOf("BType"), QString());
    EXPECT_EQ(codeOf("BType"), 0);
    EXPECT_EQ(nameOf("DType"), QStringLiteral("部门"));
}

TEST_P(TypeNameLookups, FetchAllRunsTheLookUpsBeforeTheDataSetsOwnProcedure)
{
    exec(QStringLiteral("INSERT INTO gtion (dataid, Pid, Lel, wh_mc) VALUES ('0000000001', '00000', 1, '冰箱')"));
    // Set before the fetch, because the fetch type decides that the dataset's own parameters are
    // fetched too: nine look-ups and one procedure make ten calls.
    ds.SetFetchType(TFetchType::ftAll);
    ds.SetProcedureName(QStringLiteral("GetSysValue;1"));
    ds.FetchProcParams();
    EXPECT_EQ(calls, 10);
    ASSERT_NE(ds.Params().FindParam(u"@szName"), nullptr) << "the dataset's own parameters came last";
    for (int i = 0; i < ds.TypesSet().Count(); ++i)
        ASSERT_NE(ds.TypesSet().Items(i).Params().FindParam(u"@ID"), nullptr) << ds.TypesSet().Items(i).Name().toStdString();
    setId("PType", QStringLiteral("0000000001"));
    ds.Params().ParamByName(u"@szName").Value = QStringLiteral("VERSION2");
    // Gives the output parameter 255 blanks to start with. The answer is trimmed below, so padding
    // does not count: only 8800 must remain.
    ds.Params().ParamByName(u"@szReturn").Value = QString(255, u' ');

    calls = 0;
    ds.Execute();
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(nameOf("PType"), QStringLiteral("冰箱"));
    EXPECT_EQ(ds.Params().ParamByName(u"@szReturn").AsString().trimmed(), QStringLiteral("8800"));

    // Open reads rows after the look-ups; the names are there for the window to copy.
    setId("PType", QStringLiteral("00000"));
    calls = 0;
    ds.SetProcedureName(QStringLiteral("X_Load_Czy;1"));
    ds.Params().Clear(); // the procedure takes none
    ds.Open();
    // Nine look-ups and one call for the rows. A parameter fetch on Open would make it more.
    EXPECT_EQ(calls, 10);
    EXPECT_GE(ds.RecordCount(), 1);
    EXPECT_EQ(nameOf("PType"), QStringLiteral("商品"));
    ds.Close();
}

INSTANTIATE_TEST_SUITE_P(Engines, TypeNameLookups, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineName);
