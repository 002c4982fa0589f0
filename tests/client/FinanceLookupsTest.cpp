// The finance look-ups of the data module against a real server whose
// account set holds the demonstration data.
#include "client/ClientFixture.h"
#include "session/TdmClient.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/schema/demo/DemoBusiness.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::client;
using ledra::test::ClientWithServer;
using ledra::test::TestEngine;

namespace {

// Ids of the demonstration chart.
const QString kCash = QStringLiteral("0000100001");               // 1001 库存现金
const QString kBank = QStringLiteral("0000100002");               // 1002 银行存款
const QString kBankIcbc = QStringLiteral("000010000200001");      // 100201 工商银行
const QString kBankCcb = QStringLiteral("000010000200002");       // 100202 建设银行
const QString kReceivable = QStringLiteral("0000100005");         // 1122 应收账款
const QString kInputVat = QStringLiteral("00002000060000100001"); // 22210101 进项税额
const QString kWages = QStringLiteral("000070000500001");         // 660201 管理费用 工资
const QString kIncome = QStringLiteral("0000600001");             // 6001 主营业务收入
const QString kProfit = QStringLiteral("0000400004");             // 4103 本年利润

class FinanceLookups : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        client = std::make_unique<ClientWithServer>(GetParam());
        engine = db::Engine::create(test::engineSettings(GetParam(), client->server->folder() + QStringLiteral("/databases")));
        db = engine->connect(client->server->accountSet());
        db::fillDemoAccountSet(*engine, *db, test::fixtureToday()); // what CreateZT with IsDemo adds
        client->logIn();
    }
    TdmClient& dm() { return *client->dm; }

    std::unique_ptr<ClientWithServer> client;
    std::unique_ptr<db::Engine> engine; // before the connection it made
    std::unique_ptr<db::Connection> db;
};

// The value a parameter packet gives the named parameter.
QVariant sentValue(const QVariant& packet, const QString& name)
{
    for (const QVariant& element : packet.toList())
        if (element.toList().value(0).toString() == name)
            return element.toList().value(1);
    return {};
}

std::string engineName(const testing::TestParamInfo<TestEngine>& info)
{
    return test::engineLabel(info.param);
}

} // namespace

TEST_P(FinanceLookups, LeafAndForeignCurrencyAccounts)
{
    EXPECT_EQ(dm().GetFirstLeafSubject(kBank), kBankIcbc);
    EXPECT_EQ(dm().GetFirstLeafSubject(kCash), kCash); // a leaf begins with its own id
    EXPECT_EQ(dm().GetFirstLeafSubject(QStringLiteral("00009")), QString());
    db->execute(QStringLiteral("UPDATE ation_pz SET deled = 1 WHERE dataid = '%1'").arg(kBankIcbc));
    EXPECT_EQ(dm().GetFirstLeafSubject(kBank), kBankCcb);

    QString id = QStringLiteral("stale");
    EXPECT_FALSE(dm().GetForeignCurrencySubject(id));
    EXPECT_EQ(id, QString());
    // A deleted account in foreign currency does not count; a live one does.
    db->execute(QStringLiteral("UPDATE ation_pz SET JC_WB = 1, JC_WBid = 1 WHERE dataid IN ('%1', '%2')").arg(kBankIcbc, kBankCcb));
    EXPECT_TRUE(dm().GetForeignCurrencySubject(id));
    EXPECT_EQ(id, kBankCcb);
}

TEST_P(FinanceLookups, AnEmptyPrefixFindsNoLeafInsteadOfTheFirstOfTheChart)
{
    // An unassigned key account (empty id) used to give the first leaf of the whole chart.
    EXPECT_EQ(dm().GetFirstLeafSubject(QString()), QString());
}

TEST_P(FinanceLookups, AClassWithoutAccountsIsNoLeafAccount)
{
    // A class without accounts (child 0) was answered as the first leaf account under it.
    EXPECT_EQ(dm().GetFirstLeafSubject(QStringLiteral("00003")), QString());
}

TEST_P(FinanceLookups, PathNamesJoinTheLevelsBelowTheClass)
{
    const QString arrow = QStringLiteral("→");
    EXPECT_EQ(dm().GetAtionwz(kInputVat, arrow, QStringLiteral("无")), QStringLiteral("应交税费→应交增值税→进项税额"));
    EXPECT_EQ(dm().GetAtionwz(kInputVat, QStringLiteral("\\"), QString()), QStringLiteral("应交税费\\应交增值税\\进项税额"));
    EXPECT_EQ(dm().GetAtionwz(kCash, arrow, QString()), QStringLiteral("库存现金"));
    EXPECT_EQ(dm().GetAtionwz(QStringLiteral("00001"), arrow, QString()), QStringLiteral("资产类"));
    EXPECT_EQ(dm().GetAtionwz(QStringLiteral("0000100099"), arrow, QStringLiteral("无")), QStringLiteral("无"));
    EXPECT_EQ(dm().GetAtionwz(QString(), arrow, QStringLiteral("无")), QStringLiteral("无"));
}

TEST_P(FinanceLookups, WageAccountsByDepartmentAndPersonnelType)
{
    db->execute(
        QStringLiteral("INSERT INTO Z_BMGZ_JZ (DdataId, GC_LX, AcId, AtionName) VALUES ('0000100001', '1', '%1', '工资')").arg(kWages));
    db->execute(QStringLiteral("INSERT INTO Z_BMGZ_JZ (DdataId, GC_LX, AcId, AtionName) VALUES ('99999', '0', '0000100099', '旧科目')"));
    struct Case {
        QString department;
        int type;
        QString account;
        QString name;
    };
    const Case cases[] = {
        {QStringLiteral("0000100001"), 1, kWages, QStringLiteral("工资")},
        {QStringLiteral("0000100001"), 0, QString(), QString()}, // the other personnel type
        {QStringLiteral("0000100002"), 1, QString(), QString()}, // another department
        {QStringLiteral("99999"), 0, QString(), QString()},      // an account no longer in the chart
    };
    for (const Case& k : cases) {
        QString account = QStringLiteral("stale");
        QString name = QStringLiteral("stale");
        dm().GetWageSubject(k.department, k.type, account, name);
        EXPECT_EQ(account, k.account) << k.department.toStdString() << " " << k.type;
        EXPECT_EQ(name, k.name) << k.department.toStdString() << " " << k.type;
    }
}

TEST_P(FinanceLookups, KeyAccountsByName)
{
    EXPECT_EQ(dm().GetProjectSubjectId(QStringLiteral("YearProfit_ID")), kProfit);
    EXPECT_EQ(dm().GetProjectSubjectId(QStringLiteral("yearprofit_id")), kProfit);
    EXPECT_EQ(dm().GetProjectSubjectId(QStringLiteral("TEMP_AR_ID")), QStringLiteral("000020000300002"));
    EXPECT_EQ(dm().GetProjectSubjectId(QStringLiteral("NO_SUCH_ID")), QString());
    EXPECT_EQ(dm().GetProjectSubjectId(QString()), QString());
    // The demonstration set's keys reach the client's key account ids.
    ASSERT_TRUE(dm().LoadKeySubjects());
    EXPECT_EQ(dm().tables().keySubject(u"CASH_BANK_ID"), kBank);
    EXPECT_EQ(dm().tables().keySubject(u"ZHICHU_ID"), QStringLiteral("00007"));
}

// The windows ask for system accounts by number (8 the goods rows' stock
// account, 9 and 10 receivables and payables, 6 the bank deposits whose first
// detail account receipts take, 21 sales income); the key numbers once ran
// in load order, so 8 answered the goods-sent account.
TEST_P(FinanceLookups, SystemAccountNumbersAnswerTheAccountsTheWindowsAskFor)
{
    EXPECT_EQ(dm().AccountIdByNo(8), QStringLiteral("0000100012")); // 1405 库存商品
    EXPECT_EQ(dm().AccountIdByNo(9), kReceivable);
    EXPECT_EQ(dm().AccountIdByNo(10), QStringLiteral("000020000300001")); // 220201 一般应付款, a leaf of 2202
    EXPECT_EQ(dm().AccountIdByNo(21), kIncome);
    EXPECT_EQ(dm().GetFirstLeafSubject(dm().AccountIdByNo(6)), kBankIcbc);
}

TEST_P(FinanceLookups, AttributeChecksFollowTheBranch)
{
    EXPECT_TRUE(dm().CheckAccountAttr(kCash, QStringLiteral("1")));
    EXPECT_FALSE(dm().CheckAccountAttr(kCash, QStringLiteral("2")));
    EXPECT_TRUE(dm().CheckAccountAttr(kBankCcb, QStringLiteral("2"))); // given to 1002
    EXPECT_TRUE(dm().CheckAccountAttr(kIncome, QStringLiteral("5")));
    EXPECT_TRUE(dm().CheckAccountAttr(kProfit, QStringLiteral("9")));
    EXPECT_FALSE(dm().CheckAccountAttr(QStringLiteral("0000100099"), QStringLiteral("1")));

    EXPECT_EQ(dm().CheckAccountSetation(kCash), 1);
    EXPECT_EQ(dm().CheckAccountSetation(kBank), 2);
    EXPECT_EQ(dm().CheckAccountSetation(kBankIcbc), 2);
    EXPECT_EQ(dm().CheckAccountSetation(kReceivable), -1);
    EXPECT_EQ(dm().CheckAccountSetation(QStringLiteral("0000100099")), -1);
}

TEST_P(FinanceLookups, KindZeroAsksForBankOnlyWhenTheAccountIsNoCashAccount)
{
    // Every call still reaches the server; the hook only notes which
    // attribute each check asked for.
    TdmClient::SavedConnection saved = dm().takeConnection();
    QStringList asked;
    dm().setCallHook([&](QStringView method, const QVariantList& args) {
        if (method == u"ExecuteProc" && args.value(0).toString() == QStringLiteral("Pz_JC_setation;1"))
            asked.append(sentValue(args.value(1), QStringLiteral("@SX_ID")).toString());
        return saved.connection->call(method, args);
    });
    struct Case {
        QString account;
        int kind;
        bool result;
        QStringList asked;
    };
    const QStringList cash{QStringLiteral("1")};
    const QStringList both{QStringLiteral("1"), QStringLiteral("2")};
    const QStringList bank{QStringLiteral("2")};
    const Case cases[] = {
        {kCash, 0, true, cash},  {kBankIcbc, 0, true, both}, {kReceivable, 0, false, both}, {kCash, 1, true, cash},
        {kBank, 1, false, cash}, {kBank, 2, true, bank},     {kCash, 2, false, bank},       {kCash, 3, false, {}},
    };
    for (const Case& k : cases) {
        asked.clear();
        EXPECT_EQ(dm().CheckAccountAttrKind(k.account, k.kind), k.result) << k.account.toStdString() << " kind " << k.kind;
        EXPECT_EQ(asked, k.asked) << k.account.toStdString() << " kind " << k.kind;
    }
    dm().setCallHook(nullptr);
    dm().restoreConnection(std::move(saved));
}

INSTANTIATE_TEST_SUITE_P(Engines, FinanceLookups, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineName);
