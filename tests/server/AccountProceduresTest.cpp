// The chart-of-accounts procedures as clients call them: their parameter
// lists, results and return codes, against a real server on both engines.
#include "ServerSession.h"

#include "db/engine/SqlQuery.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::test;

namespace {

// Every test starts on the small chart that SetUp writes directly into the database. Tests that
// need further account sets make them with newAccountSet(), and TearDown drops those again.
class AccountProcedures : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        server = startServer(GetParam());
        c = openSession(*server, kManager);
        AccountSetDb db(*server, GetParam());
        // Cash 1001, bank 1002 with one sub-account, receivables 1122 and a
        // deleted account that still carries the bank class.
        const char* accounts[][3] = {{"00001", "00000", "1"},         {"0000100001", "00001", "1001"},
                                     {"0000100002", "00001", "1002"}, {"000010000200001", "0000100002", "100201"},
                                     {"0000100003", "00001", "1122"}, {"0000100004", "00001", "1003"}};
        // A dataid is its parent's dataid plus five digits, so 000010000200001 lies under
        // 0000100002, which lies under 00001. The code also serves as the name.
        for (const auto& a : accounts)
            db.exec(QStringLiteral("INSERT INTO ation_pz (dataid, pid, aCode, wh_mc) VALUES (:p1, :p2, :p3, :p4)"),
                    {QString::fromLatin1(a[0]), QString::fromLatin1(a[1]), QString::fromLatin1(a[2]), QString::fromLatin1(a[2])});
        // Deleting sets a flag and keeps the row, so the account can still carry the class given
        // to it below.
        db.exec(QStringLiteral("UPDATE ation_pz SET deled = 1 WHERE dataid = '0000100004'"));
        // Class 1 is cash and class 2 is bank. The sub-account 100201 gets no row of its own, so
        // any class it answers comes from its parent.
        db.exec(QStringLiteral("INSERT INTO Pz_szationlb (acid, SX_ID) VALUES ('0000100001', 1), ('0000100002', 2), ('0000100004', 2)"));
        // Points one key account at the bank account. The key tests look up this row.
        db.exec(QStringLiteral("UPDATE Pz_KMDB SET acid = '0000100002' WHERE dbxm_mcEn = 'CASH_BANK_ID'"));
    }
    QStringList parameterNames(const QString& procedure)
    {
        // The result is a list with one entry per parameter, itself a list that begins with the
        // parameter's name.
        const QVariant params =
            c->call(u"AS_GetParams", {QStringLiteral("DataSetProvider"), QVariantList{QStringLiteral("TQueryDataSet"), procedure}}).result;
        QStringList names;
        for (const QVariant& e : params.toList())
            names.append(e.toList().at(0).toString());
        return names;
    }
    void TearDown() override
    {
        if (!server)
            return; // skipped before a server was started
        // PostgreSQL databases and "master" outlive the test's folder.
        auto engine = db::Engine::create(engineSettings(GetParam(), server->folder() + QStringLiteral("/databases")));
        // The list of account sets is kept in "master", so dropping the database alone would leave
        // its row behind.
        auto master = engine->connect(QStringLiteral("master"));
        for (const QString& name : created) {
            engine->dropAccountSet(name);
            // Both sides are lowered, so the row is found whatever case the name was stored in.
            db::SqlQuery(*master, QStringLiteral("DELETE FROM cwb_Zt WHERE lower(dbname) = :n"))
                .bind(QStringLiteral("n"), name.toLower())
                .exec();
        }
    }
    // A new account set, with the demonstration data or without; a session
    // of the manager on it.
    std::unique_ptr<ServerConnection> newAccountSet(bool demo)
    {
        const QString name = uniqueAccountSetName();
        // Noted before the call, so that TearDown also cleans up when creating fails halfway.
        created.append(name);
        // The five arguments come back at 0 to 4 and the status follows at 5, where 0 means
        // created.
        EXPECT_EQ(c->call(u"CreateZT",
                          {QString::fromLatin1(kAccountSetAdmin), QString::fromLatin1(kAccountSetAdminPassword), name, QString(),
                           demo ? 1 : 0})
                      .args.at(5)
                      .toInt(),
                  0);
        // A connection of its own, so c stays on the first account set. The order matters:
        // connect, change to the new account set, then log in as an operator of that set.
        auto s = server->connect();
        s->call(u"ConnectDB", {QStringLiteral("test-pc"), QStringLiteral("127.0.0.1")});
        s->call(u"ChangeDB", {name});
        EXPECT_EQ(s->call(u"Login", {kManager, kManagerPassword}).result, QVariant(true));
        return s;
    }
    std::unique_ptr<ServerProcess> server;
    std::unique_ptr<ServerConnection> c;
    QStringList created;
};

// The rows of a catalogue statement with its values.
DataPacket statementRows(ServerConnection& s, const QString& statement, const QVariantList& values)
{
    // The first call chooses the statement for this session and the second fetches its rows with
    // the values, so the two belong together in this order.
    s.call(u"OpenSQL", {statement});
    return packetOf(getRecords(s, QStringLiteral("pv_qry_Open"), {}, values));
}

} // namespace

TEST_P(AccountProcedures, ParameterListsAreTheCallersNames)
{
    // The return value is listed ahead of the procedure's own parameters in all three lists.
    const QString ret = QStringLiteral("@RETURN_VALUE");
    EXPECT_EQ(parameterNames(QStringLiteral("Pz_HQ_KM;1")), (QStringList{ret, QStringLiteral("@proctid"), QStringLiteral("@dbxm_mc")}));
    EXPECT_EQ(parameterNames(QStringLiteral("Pz_JC_setation;1")), (QStringList{ret, QStringLiteral("@acid"), QStringLiteral("@SX_ID")}));
    EXPECT_EQ(parameterNames(QStringLiteral("Pz_JC_setationxx;1")), (QStringList{ret, QStringLiteral("@acid")}));
}

TEST_P(AccountProcedures, KeyAccountByNameAnswersItsRowOrMinusOne)
{
    // Both parameters are needed for a lookup. The tests vary the name and keep "@proctid" at the
    // root.
    auto key = [&](const QString& name) {
        return pairs({{QStringLiteral("@proctid"), QStringLiteral("00000")}, {QStringLiteral("@dbxm_mc"), name}});
    };
    // The key is stored as CASH_BANK_ID, so finding it in small letters shows that case does not
    // count.
    const DataPacket bank = openProc(*c, QStringLiteral("Pz_HQ_KM;1"), key(QStringLiteral("cash_bank_id")));
    EXPECT_EQ(column(bank, QStringLiteral("acid")), QStringList{QStringLiteral("0000100002")});
    EXPECT_EQ(execProc(*c, QStringLiteral("Pz_HQ_KM;1"), key(QStringLiteral("银行存款"))).result.toInt(), 0); // by its Chinese name
    // A key without an account yet is still a key: its row with an empty acid.
    EXPECT_EQ(column(openProc(*c, QStringLiteral("Pz_HQ_KM;1"), key(QStringLiteral("YearProfit_ID"))), QStringLiteral("acid")),
              QStringList{QString()});
    // An unknown name and one of blanks alike give -1 when executed and no rows when opened. An
    // existing key without an account differs from both: it gives a row.
    for (const QString& none : {QStringLiteral("NO_SUCH_ID"), QStringLiteral("  ")}) {
        EXPECT_EQ(execProc(*c, QStringLiteral("Pz_HQ_KM;1"), key(none)).result.toInt(), -1) << none.toStdString();
        EXPECT_EQ(openProc(*c, QStringLiteral("Pz_HQ_KM;1"), key(none)).rowCount(), 0);
    }
}

TEST_P(AccountProcedures, AttributeChecksOfLiveAccountsAndTheirBranches)
{
    // One question for both procedures. "has" is 0 when the account has the attribute asked for
    // and -1 when not; "kind" is the class itself, 1 or 2, or -1 for none.
    struct Case {
        const char* account;
        int attribute;
        int has;  // "Pz_JC_setation;1"
        int kind; // "Pz_JC_setationxx;1"
    };
    // The sub-account 000010000200001 has no class row, yet answers 2 through its parent
    // 0000100002. The deleted 0000100004 has a class row for 2, yet answers -1 to both.
    const Case cases[] = {
        {"0000100001", 1, 0, 1},      {"0000100001", 2, -1, 1}, // cash
        {"0000100002", 2, 0, 2},      {"0000100002", 1, -1, 2}, // bank
        {"000010000200001", 2, 0, 2},                           // inherits the bank class
        {"0000100003", 1, -1, -1},                              // neither
        {"0000100004", 2, -1, -1},                              // deleted
        {"0000100099", 1, -1, -1},    {"", 1, -1, -1},          // no such account
    };
    for (const Case& k : cases) {
        const QString id = QString::fromLatin1(k.account);
        EXPECT_EQ(execProc(*c, QStringLiteral("Pz_JC_setation;1"),
                           pairs({{QStringLiteral("@acid"), id}, {QStringLiteral("@SX_ID"), QString::number(k.attribute)}}))
                      .result.toInt(),
                  k.has)
            << k.account << " " << k.attribute;
        EXPECT_EQ(execProc(*c, QStringLiteral("Pz_JC_setationxx;1"), pairs({{QStringLiteral("@acid"), id}})).result.toInt(), k.kind)
            << k.account;
    }
    // A left-out "@SX_ID" is refused as an error and not answered with -1, so a caller can tell a
    // wrong call from a missing attribute.
    EXPECT_FALSE(refusal(*c, u"ExecuteProc",
                         {QStringLiteral("Pz_JC_setation;1"), pairs({{QStringLiteral("@acid"), QStringLiteral("0000100001")}}), QVariant()})
                     .isEmpty());
}

TEST_P(AccountProcedures, ADemonstrationAccountSetComesWithItsChart)
{
    // Two new account sets on the same server, one with the demonstration data and one without, so
    // that a difference between them comes from that data.
    auto demo = newAccountSet(true);
    auto plain = newAccountSet(false);
    // Asks for the first account without children under 00001.
    const QVariantList assets{element(QStringLiteral("@prefix"), QStringLiteral("00001"), 1, 1)};
    EXPECT_EQ(column(statementRows(*demo, QStringLiteral("GetFirstLeafSubject"), assets), QStringLiteral("dataid")),
              QStringList{QStringLiteral("0000100001")});
    // The same question to the plain set finds nothing: its chart has no such account.
    EXPECT_EQ(statementRows(*plain, QStringLiteral("GetFirstLeafSubject"), assets).rowCount(), 0);
    // "@a" is the account and "@b" the separator placed between the names on the path from 银行存款
    // down to 建设银行.
    const QVariantList path{element(QStringLiteral("@a"), QStringLiteral("000010000200002"), 1, 1),
                            element(QStringLiteral("@b"), QStringLiteral("-"), 1, 1)};
    EXPECT_EQ(column(statementRows(*demo, QStringLiteral("GetAtionwz"), path), QStringLiteral("ationwz")),
              QStringList{QStringLiteral("银行存款-建设银行")});
    // Class 2 again: the demonstration data brings the bank class along with the chart.
    EXPECT_EQ(execProc(*demo, QStringLiteral("Pz_JC_setationxx;1"), pairs({{QStringLiteral("@acid"), QStringLiteral("000010000200002")}}))
                  .result.toInt(),
              2);
    // Every key account of the demonstration set has its account.
    for (const QString& key :
         {QStringLiteral("Goods_ID"), QStringLiteral("AccruedWages_ID"), QStringLiteral("FixDevalue"), QStringLiteral("SHOURU_ID")}) {
        // A key without an account would also give one row, so the row count proves too little and
        // the first column must be filled as well.
        const DataPacket rows = openProc(*demo, QStringLiteral("Pz_HQ_KM;1"),
                                         pairs({{QStringLiteral("@proctid"), QStringLiteral("00000")}, {QStringLiteral("@dbxm_mc"), key}}));
        ASSERT_EQ(rows.rowCount(), 1) << key.toStdString();
        EXPECT_FALSE(rows.value(0, 0).toString().isEmpty()) << key.toStdString();
    }
    // An exact count: adding a key account to the demonstration data or taking one away means
    // changing this number too.
    EXPECT_EQ(statementRows(*demo, QStringLiteral("LoadKeySubjects"), {}).rowCount(), 38);
}

// Runs each test once per engine, with the engine's label at the end of the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, AccountProcedures, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
