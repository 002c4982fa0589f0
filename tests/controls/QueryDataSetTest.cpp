// The procedure-backed dataset: the requests it builds, what it reads back,
// and the same against a real server.
#include "controls/dataset/QueryDataSet.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::controls;

namespace {

// Records every call and answers from a script.
struct FakeServer {
    struct Call {
        QString method;
        QVariantList args;
    };
    std::vector<Call> calls;
    // By default the arguments come back as they were sent, with a null result. That is enough for
    // tests that only count calls, because a null parameter packet unpacks to no parameters.
    std::function<CallResult(const QString&, const QVariantList&)> answer = [](const QString&, const QVariantList& a) {
        return CallResult{QVariant(), a};
    };
    TQueryDataSet::RemoteCall remote()
    {
        // The returned function holds a pointer to this object, so the server must outlive the
        // dataset that uses it; the tests declare it first.
        return [this](QStringView m, const QVariantList& a) {
            // Recorded before the answer runs, so a script that looks at calls.size() already sees
            // the current call counted. The method name is copied out of the view to be kept.
            calls.push_back({m.toString(), a});
            return answer(m.toString(), a);
        };
    }
    QStringList methods() const
    {
        QStringList out;
        for (const Call& c : calls)
            out.append(c.method);
        return out;
    }
};

QVariant packet(std::initializer_list<QVariantList> params)
{
    QVariantList p;
    // The QVariant around each entry is needed: append with a bare QVariantList would add its
    // elements one by one and flatten the packet.
    for (const QVariantList& e : params)
        p.append(QVariant(e));
    return p;
}

QVariant owner(const char16_t* procedure)
{
    return QVariantList{u"TQueryDataSet"_qs, QString::fromUtf16(procedure)};
}

} // namespace

TEST(TQueryDataSet, NewDataSetDefaults)
{
    TQueryDataSet ds;
    EXPECT_EQ(ds.FetchType(), TFetchType::ftDataSet);
    EXPECT_EQ(ds.ProviderName(), u"DataSetProvider");
    const QStringList names{u"AType"_qs, u"BType"_qs, u"EType"_qs,  u"KType"_qs,   u"PType"_qs,
                            u"ZType"_qs, u"DType"_qs, u"Period"_qs, u"PeriodID"_qs};
    const QStringList procedures{u"proc_GetATypeName"_qs, u"proc_GetBTypeName"_qs, u"Proc_GetETypeName"_qs,
                                 u"Proc_GetKtypeName"_qs, u"proc_GetPTypeName"_qs, u"proc_GetZTypeName"_qs,
                                 u"proc_GetDTypeName"_qs, u"proc_GetPeriod"_qs,    u"proc_GetPeriodID"_qs};
    ASSERT_EQ(ds.TypesSet().Count(), 9);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(ds.TypesSet().Items(i).Name(), names[i]);
        EXPECT_EQ(ds.TypesSet().Items(i).ProcedureName(), procedures[i]);
        EXPECT_EQ(ds.TypesSet().Items(i).Params().Count(), 0);
    }
    // The search ignores case but takes the whole name: "period" finds Period at index 7, not
    // PeriodID at 8.
    EXPECT_EQ(ds.TypesSet().FindItem(u"period"), &ds.TypesSet().Items(7));
    EXPECT_EQ(ds.TypesSet().FindItem(u"nothing"), nullptr);

    TTypesSet other;
    // Emptied first, so that the count of 1 further down can only come from the one item added
    // here.
    other.Clear();
    TTypeLookupItem& item = other.Add();
    item.SetName(u"X"_qs);
    item.SetProcedureName(u"proc_X"_qs);
    item.Params().CreateParam(FieldType::String, u"@ID"_qs, ParamDirection::Input).Value = u"00001"_qs;
    // The address is kept to show that SetTypesSet copies the contents into the existing
    // collection, so references to it stay good.
    TTypesSet* const before = &ds.TypesSet();
    ds.SetTypesSet(other);
    EXPECT_EQ(&ds.TypesSet(), before) << "the owned collection stays the same object";
    ASSERT_EQ(ds.TypesSet().Count(), 1);
    EXPECT_EQ(ds.TypesSet().Items(0).ProcedureName(), u"proc_X");
    EXPECT_EQ(ds.TypesSet().Items(0).Params().ParamByName(u"@id").Value, u"00001"_qs);
}

TEST(TQueryDataSet, RequestsCarryOwnerDataAndParameterPackets)
{
    FakeServer server;
    // Each entry holds a name, a value and two numbers. Reading them back, the test expects 3, 4
    // to give a ReturnValue parameter and 1, 3 to give a String one.
    const QVariant serverParams = packet(
        {{u"@RETURN_VALUE"_qs, 0, 3, 4}, {u"@szName"_qs, u"VERSION2"_qs, 1, 1}, {u"@szReturn"_qs, u"8800"_qs, 1, 3}});
    DataPacket rows({{u"name"_qs, FieldType::String, 20}});
    rows.appendRow({u"甲"_qs});
    // Each method hands the parameters back in its own place: AS_GetParams as the result,
    // AS_GetRecords in argument 5 beside the rows, and AS_Execute in argument 2 with no result.
    server.answer = [&](const QString& m, const QVariantList& a) {
        if (m == u"AS_GetParams")
            return CallResult{serverParams, a};
        QVariantList out = a;
        if (m == u"AS_GetRecords") {
            out[5] = serverParams;
            return CallResult{QVariant::fromValue(rows), out};
        }
        out[2] = serverParams;
        return CallResult{QVariant(), out};
    };
    TQueryDataSet ds;
    ds.SetRemoteCall(server.remote());
    ds.SetProcedureName(u"GetSysValue;1"_qs);
    ds.FetchProcParams();
    ASSERT_EQ(server.calls.size(), 1u) << "ftDataSet: one call";
    EXPECT_EQ(server.calls[0].method, u"AS_GetParams");
    EXPECT_EQ(server.calls[0].args, (QVariantList{u"DataSetProvider"_qs, owner(u"GetSysValue;1")}));
    ASSERT_EQ(ds.Params().Count(), 3);
    EXPECT_EQ(ds.Params().Items(0).ParamType, ParamDirection::ReturnValue);
    EXPECT_EQ(ds.Params().Items(2).DataType, FieldType::String);

    ds.Params().ParamByName(u"@SZNAME").Value = u"VERSION2"_qs;
    // FetchProcParams has already brought in "8800", so the value is overwritten here; otherwise
    // the check after Open would pass without any output being read. All 256 blanks must also go
    // out untrimmed.
    ds.Params().ParamByName(u"@szReturn").Value = QString(256, u' ');
    ds.Open();
    ASSERT_EQ(server.calls.size(), 2u) << "ftDataSet: Open is one call";
    const QVariantList& a = server.calls[1].args;
    EXPECT_EQ(server.calls[1].method, u"AS_GetRecords");
    ASSERT_EQ(a.size(), 7);
    EXPECT_EQ(a[0], u"DataSetProvider"_qs);
    EXPECT_EQ(a[1].toInt(), -1);
    EXPECT_EQ(a[4], QString());
    EXPECT_EQ(a[6], owner(u"GetSysValue;1"));
    const QVariantList sent = a[5].toList();
    ASSERT_EQ(sent.size(), 3);
    EXPECT_EQ(sent[1].toList(), (QVariantList{u"@szName"_qs, u"VERSION2"_qs, 1, 1}));
    EXPECT_EQ(sent[2].toList()[1].toString().size(), 256);
    EXPECT_TRUE(ds.Active());
    EXPECT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.Params().ParamByName(u"@szReturn").AsString(), u"8800") << "outputs come back after Open";
    EXPECT_EQ(ds.ReturnValue().toInt(), 0);

    ds.Close();
    EXPECT_FALSE(ds.Active());
    // The command text replaces the procedure only as the statement in argument 1; the owner data
    // further back keeps naming GetSysValue;1.
    ds.SetCommandText(u"qry_some_statement"_qs);
    ds.Execute();
    ASSERT_EQ(server.calls.size(), 3u);
    EXPECT_EQ(server.calls[2].method, u"AS_Execute");
    EXPECT_EQ(server.calls[2].args[1], u"qry_some_statement"_qs);
    EXPECT_EQ(server.calls[2].args[3], owner(u"GetSysValue;1")) << "the owner data still names the procedure";

    ds.RowRequest(5, 2);
    EXPECT_EQ(server.calls[3].method, u"AS_RowRequest");
    EXPECT_EQ(server.calls[3].args, (QVariantList{u"DataSetProvider"_qs, 5, 2, owner(u"GetSysValue;1")}));
}

TEST(TQueryDataSet, FetchTypeDecidesTheLookUps)
{
    FakeServer server;
    TQueryDataSet ds;
    ds.SetRemoteCall(server.remote());
    ds.SetProcedureName(u"CW_F_GetBeginData"_qs);
    ds.SetFetchType(TFetchType::ftAll);
    ds.FetchProcParams();
    // The look-ups take calls 0 to 8 in the order of the collection, and the dataset's own request
    // is call 9.
    EXPECT_EQ(server.calls.size(), 10u) << "nine look-ups, then the dataset";
    EXPECT_EQ(server.calls[0].args[1], owner(u"proc_GetATypeName"));
    EXPECT_EQ(server.calls[9].args[1], owner(u"CW_F_GetBeginData"));
    server.calls.clear();
    ds.Open();
    // For the look-ups Open uses AS_Execute, as they return no rows here; only the dataset itself
    // asks for records, and it does so last.
    EXPECT_EQ(server.methods().count(u"AS_Execute"_qs), 9);
    EXPECT_EQ(server.methods().last(), u"AS_GetRecords");
    EXPECT_EQ(server.calls[8].args[3], owner(u"proc_GetPeriodID"));

    server.calls.clear();
    ds.Close();
    ds.SetFetchType(TFetchType::ftTypes);
    // With the look-ups gone, ftTypes leaves FetchProcParams and Execute nothing to do. Open
    // differs: it fetches the rows whatever the type says.
    ds.TypesSet().Clear();
    ds.FetchProcParams();
    ds.Execute();
    EXPECT_TRUE(server.calls.empty()) << "ftTypes without look-ups: no call";
    ds.Open();
    EXPECT_EQ(server.methods(), QStringList{u"AS_GetRecords"_qs}) << "Open still fetches the rows";
}

TEST(TQueryDataSet, FailuresKeepTheParametersAndStopTheSequence)
{
    FakeServer server;
    TQueryDataSet ds;
    ds.SetRemoteCall(server.remote());
    ds.SetFetchType(TFetchType::ftAll);
    ds.Params().CreateParam(FieldType::Integer, u"@n"_qs, ParamDirection::Input).Value = 7;
    server.answer = [&](const QString&, const QVariantList& a) -> CallResult {
        // The current call is already counted, so this throws on the third of the nine look-ups.
        // The six others and the dataset's own request must then never be sent.
        if (server.calls.size() == 3)
            throw ServerError(u"执行存储过程失败。"_qs);
        return CallResult{QVariant(), a};
    };
    EXPECT_THROW(ds.Execute(), ServerError);
    EXPECT_EQ(server.calls.size(), 3u) << "a failing look-up ends the sequence";
    EXPECT_EQ(ds.Params().ParamByName(u"@n").Value, 7);

    server.calls.clear();
    server.answer = [](const QString&, const QVariantList&) { return CallResult{u"not a packet"_qs, {}}; };
    // Back to the dataset alone, so that the unreadable answer meets its own parameters. They must
    // be replaced only after a successful unpack: @n is still the one parameter afterwards.
    ds.SetFetchType(TFetchType::ftDataSet);
    EXPECT_THROW(ds.FetchProcParams(), ServerError);
    EXPECT_EQ(ds.Params().Count(), 1);
    EXPECT_THROW(ds.Open(), ServerError) << "a result that is no data packet";
    EXPECT_FALSE(ds.Active());
    // Refused are an entry with a number out of range and one with two elements instead of four,
    // while a null packet is simply empty.
    EXPECT_THROW(TParams::unpack(QVariantList{QVariantList{u"@a"_qs, 1, 99999, 1}}), ServerError);
    EXPECT_THROW(TParams::unpack(QVariantList{QVariantList{u"@a"_qs, 1}}), ServerError);
    EXPECT_EQ(TParams::unpack(QVariant()).Count(), 0);

    // No remote call was set, so this fails with ConnectionError before any server could answer.
    TQueryDataSet unconnected;
    EXPECT_THROW(unconnected.Open(), ConnectionError);
}

class TQueryDataSetServer : public testing::TestWithParam<test::TestEngine> {};

TEST_P(TQueryDataSetServer, OpensExecutesAndReadsOutputs)
{
    LEDRA_SKIP_UNLESS_ENGINE(GetParam());
    const QString password = QStringLiteral("初始-Pass 1");
    test::ServerProcess server({GetParam(), false, QStringLiteral("ManagerInitialPassword=%1\n").arg(password)});
    const std::unique_ptr<ServerConnection> c = server.connectToAccountSet();
    ASSERT_EQ(c->call(u"Login", {u"0000000001"_qs, password}).result, QVariant(true));
    // A trial call made before the dataset is used: a server that says the provider methods are
    // not supported skips the test, and any other error is thrown on and fails it.
    try {
        c->call(u"AS_GetParams", {u"DataSetProvider"_qs, owner(u"GetSysValue;1")});
    } catch (const ServerError& e) {
        if (e.text().contains(u"尚不支持"))
            GTEST_SKIP() << "the server does not answer the provider methods yet";
        throw;
    }
    TQueryDataSet ds;
    // The dataset gets a plain pointer and the unique_ptr keeps the ownership. The connection is
    // declared earlier, so it outlives the dataset.
    ds.SetRemoteServer(c.get());
    ds.SetProcedureName(u"X_Load_Czy;1"_qs);
    ds.Open();
    EXPECT_GE(ds.RecordCount(), 1) << "the operators who may log in";
    EXPECT_GE(ds.Data().fieldCount(), 1);
    ds.Close();

    ds.SetProcedureName(u"GetSysValue;1"_qs);
    ds.FetchProcParams();
    ASSERT_NE(ds.Params().FindParam(u"@szName"), nullptr);
    ASSERT_NE(ds.Params().FindParam(u"@szReturn"), nullptr);
    EXPECT_EQ(ds.Params().Items(0).ParamType, ParamDirection::ReturnValue);
    ds.Params().ParamByName(u"@szName").Value = u"VERSION2"_qs;
    ds.Params().ParamByName(u"@szReturn").Value = QString(255, u' ');
    ds.Execute();
    EXPECT_EQ(ds.Params().ParamByName(u"@szReturn").AsString().trimmed(), u"8800");
    EXPECT_EQ(ds.ReturnValue().toInt(), 0);

    // Cleared after Execute has filled it, so that the next "8800" can only have come from Open.
    ds.Params().ParamByName(u"@szReturn").Value = QString();
    ds.Open();
    EXPECT_EQ(ds.Params().ParamByName(u"@szReturn").AsString().trimmed(), u"8800") << "outputs after Open";
    ds.Close();

    const int before = ds.Params().Count();
    ds.SetProcedureName(u"no_such_procedure"_qs);
    EXPECT_THROW(ds.FetchProcParams(), ServerError);
    EXPECT_EQ(ds.Params().Count(), before);
}

// The names replace the index in the test's name. They must be unique, and anything but Sqlite is
// called Postgres, so a third engine needs a name of its own here.
INSTANTIATE_TEST_SUITE_P(Engines, TQueryDataSetServer, testing::Values(test::TestEngine::Sqlite, test::TestEngine::Postgres),
                         [](const auto& info) { return info.param == test::TestEngine::Sqlite ? "Sqlite" : "Postgres"; });
