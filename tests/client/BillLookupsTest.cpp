// The data module's bill look-ups against a real server: order states, the
// kind of a bill's partner and the custom bill types an operator may use.
#include "client/ClientFixture.h"
#include "session/TdmClient.h"
#include "db/engine/Connection.h"
#include "db/engine/Engine.h"
#include "db/engine/SqlQuery.h"
#include "db/procedures/operators/PasswordHash.h"

#include <gtest/gtest.h>

using namespace ledra;
using namespace ledra::client;
using ledra::test::ClientWithServer;
using ledra::test::TestEngine;

namespace {

// Each test runs against a real server in two ways: the client asks through dm(), and accountSet
// is a direct connection to the same account set for seeding rows. A test writes its rows first
// and asks afterwards, so every expected answer can be traced to an INSERT in that test.
class BillLookups : public testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override
    {
        LEDRA_SKIP_UNLESS_ENGINE(GetParam());
        client = std::make_unique<ClientWithServer>(GetParam());
        auto engine = db::Engine::create(test::engineSettings(GetParam(), client->server->folder() + QStringLiteral("/databases")));
        accountSet = engine->connect(client->server->accountSet());
        // The engine is kept in a member so that it outlives the connection made from it.
        m_engine = std::move(engine);
    }
    void TearDown() override
    {
        // The connection must go before its engine. Plain member destruction would do the reverse,
        // because m_engine is declared last. If SetUp stopped early, both pointers are null and
        // reset does nothing.
        accountSet.reset();
        m_engine.reset();
    }
    TdmClient& dm() { return *client->dm; }
    // Adds an operator who is not the manager and logs the session in as it.
    bool logInAsAnotherOperator(const QString& id, const QString& password)
    {
        // An operator takes two rows under one id: the person in etion, and the manager mark with
        // the password hash in B_ZYqx.
        db::SqlQuery q(*accountSet,
                       QStringLiteral("INSERT INTO etion (dataid, Pid, Lel, aCode, wh_mc) VALUES (:id, '00000', 1, '002', '出纳')"));
        q.bind(QStringLiteral("id"), id).exec();
        db::SqlQuery r(*accountSet, QStringLiteral("INSERT INTO B_ZYqx (zcid, ISMANAGER, PassHash) VALUES (:id, 0, :hash)"));
        r.bind(QStringLiteral("id"), id).bind(QStringLiteral("hash"), db::hashPassword(password, 1000)).exec();
        if (!dm().ServerLogin(id, password))
            return false;
        // The client's own record of who is logged in is set by hand, as ClientWithServer::logIn
        // does, and only after the server accepted the password. Name, code and date are not
        // touched here.
        dm().login().LoginOperatorId = id;
        dm().login().LoginOperatorIsManager = false;
        return true;
    }
    void exec(const QString& sql) { accountSet->execute(sql); }

    std::unique_ptr<ClientWithServer> client;
    std::unique_ptr<db::Connection> accountSet;

private:
    std::unique_ptr<db::Engine> m_engine;
};

// Supplies the suffix of each test's name. GoogleTest needs it to be unique and made of letters,
// digits or underscores.
std::string engineName(const testing::TestParamInfo<TestEngine>& info)
{
    return test::engineLabel(info.param);
}

} // namespace

TEST_P(BillLookups, OrderStatesFollowTheCompletedAndStoppedMarks)
{
    client->logIn();
    exec(QStringLiteral("INSERT INTO sd_leadorder (dcode, billstyle, Draft, ORDEROVER, USEROVER) VALUES "
                        "(1, 150, 2, 0, 0), (2, 151, 2, 1, 0), (3, 151, 2, 1, 1), (4, 150, 2, 0, 1), (5, 150, 2, 2, 0)"));
    exec(QStringLiteral("INSERT INTO sd_lead (dcode, billstyle, Draft) VALUES (6, 11, 2)")); // no order of that code
    // Pairs of order code and expected state. ORDEROVER 1 gives 1 whatever USEROVER says (orders 2
    // and 3); USEROVER 1 with ORDEROVER 0 gives 2 (order 4). An ORDEROVER of 2, a code found only
    // in sd_lead and a code found nowhere all give 255.
    const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 255}, {6, 255}, {99, 255}};
    for (const auto& [code, state] : cases)
        EXPECT_EQ(dm().GetOrderOverState(code), state) << code;
}

TEST_P(BillLookups, ThePartnerKindOfABillComesFromItsOwnHeaderTable)
{
    client->logIn();
    exec(QStringLiteral("INSERT INTO ction (dataid, if_KH, child) VALUES ('0000100001', 1, 0), ('0000100002', 0, 0)"));
    // Bill 1 is a sale to the customer; order 1 a purchase order from the
    // supplier: the same code in the two header tables.
    exec(QStringLiteral("INSERT INTO sd_lead (dcode, billstyle, Draft, dcid) VALUES (1, 11, 2, '0000100001'), "
                        "(2, 34, 1, '0000100002'), (3, 11, 2, '0000199999')"));
    exec(QStringLiteral("INSERT INTO sd_leadorder (dcode, billstyle, Draft, dcid) VALUES (1, 150, 2, '0000100002')"));
    struct Case {
        int code, billType, kind;
        bool expected;
    };
    // Kinds 4 and 5 exclude each other while the partner is known: a supplier passes 4, a customer
    // passes 5. Once the bill or its partner row cannot be found, both pass, so a missing row does
    // not refuse. The bill type picks the header table: code 1 with type 11 reads sd_lead and
    // finds the customer, with type 150 it reads sd_leadorder and finds the supplier.
    const Case cases[] = {
        {1, 11, 4, false}, {1, 11, 5, true},   {1, 11, 3, true}, // customer
        {2, 34, 4, true},  {2, 34, 5, false},                    // supplier
        {1, 150, 4, true}, {1, 150, 5, false},                   // the order's supplier, not bill 1's customer
        {3, 11, 4, true},  {3, 11, 5, true},                     // the partner is gone
        {99, 11, 4, true}, {99, 151, 5, true},                   // no such bill
    };
    for (const Case& k : cases)
        EXPECT_EQ(dm().CheckBillPartnerKind(k.code, k.billType, k.kind), k.expected) << k.code << " " << k.billType << " " << k.kind;
}

TEST_P(BillLookups, CustomBillTypesNeedARightExceptForTheManager)
{
    const QString clerk = QStringLiteral("0000000002");
    const QString password = QStringLiteral("Clerk-2024!");
    // Neither row belongs to the manager, so the manager's two true answers below cannot come from
    // this table.
    exec(QStringLiteral("INSERT INTO dj_RTS (zcid, billtyle) VALUES ('0000000002', 1001), ('0000000003', 1002)"));
    client->logIn();
    EXPECT_TRUE(dm().HasBillRestriction(1001));
    EXPECT_TRUE(dm().HasBillRestriction(1002)); // the manager holds every custom type

    ASSERT_TRUE(logInAsAnotherOperator(clerk, password));
    EXPECT_TRUE(dm().HasBillRestriction(1001));
    EXPECT_FALSE(dm().HasBillRestriction(1002)); // another operator's right
    EXPECT_FALSE(dm().HasBillRestriction(1003));
    // The server counts the session's operator's rows, whoever the client
    // believes it is.
    dm().login().LoginOperatorId = QStringLiteral("0000000003");
    // Operator 0000000003 does hold 1002, so a true answer here would mean that the id set on the
    // client had been used.
    EXPECT_FALSE(dm().HasBillRestriction(1002));
}

TEST_P(BillLookups, TheVoucherOfABillAndTheRightToSeeIt)
{
    client->logIn();
    // Declared after the log-in, so it collects just the messages of the calls below; its
    // destructor puts the previous presenter back.
    test::ScriptedMessages messages;
    exec(QStringLiteral("INSERT INTO sd_lead (dcode, billstyle, Date, Draft) VALUES (1, 11, '2024-03-05', 2), (2, 34, '2024-03-06', 2)"));
    exec(QStringLiteral("INSERT INTO Pz_sd_lead (dcode, Draft, Year, Period, Date, pz_no, MS_zt, Origindcode) "
                        "VALUES (9, 2, 2024, 3, '2024-03-05', 1, 1, 1)"));
    exec(QStringLiteral("INSERT INTO Pz_PzHb (MS_zt, Origindcode, dcode, qdcode) VALUES (1, 1, 9, 1)"));
    exec(QStringLiteral(
        "INSERT INTO Pz_sd (dcode, LineNo, Year, Period, Date, acid, JF_TTotal) VALUES (9, 1, 2024, 3, '2024-03-05', '0000100003', 10000)"));
    EXPECT_EQ(dm().VoucherOfBill(1, 1), 9);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.all().toStdString();
    // Both bills answer 0, and the message alone tells the cases apart: bill 2 exists without a
    // voucher, bill 77 does not exist.
    const std::pair<int, QString> refused[] = {
        {2, QStringLiteral("本单据没有对应的凭证，可能的原因是本单据月末生成凭证，或者系统配置为不自动生成凭证等。")},
        {77, QStringLiteral("不能调阅凭证，单据可能已被其他用户删除。")},
    };
    for (const auto& [bill, text] : refused) {
        // Emptied for each bill so that the count of one below belongs to this call. That count is
        // an ASSERT because last() needs a message to return.
        messages.shown.clear();
        EXPECT_EQ(dm().VoucherOfBill(1, bill), 0) << bill;
        ASSERT_EQ(messages.shown.size(), 1) << bill;
        EXPECT_EQ(messages.last(), text);
    }

    // The manager sees every voucher; an operator without the right to the
    // voucher's account is told so in an information box with OK.
    messages.shown.clear();
    EXPECT_TRUE(dm().CheckVoucherSubjectRights(9));
    const QString clerk = QStringLiteral("0000000002");
    const QString password = QStringLiteral("Clerk-2024!");
    ASSERT_TRUE(logInAsAnotherOperator(clerk, password));
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_FALSE(dm().CheckVoucherSubjectRights(9));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.last(), "该凭证的部分科目您没有权限查看，所以您不能查看这张凭证！");
    EXPECT_EQ(messages.shown[0].kind, forms::TMsgKind::mkInformation);
    EXPECT_EQ(messages.shown[0].buttons, forms::TMsgButtons(forms::TMsgButton::mbtOK));
    // The granted RTID is the acid of the voucher's only line. The next call answers true without
    // a new log-in, so the right takes effect at once.
    exec(QStringLiteral("INSERT INTO B_ETypeRt (zcid, RBaseType, RTID) VALUES ('0000000002', 'A', '0000100003')"));
    EXPECT_TRUE(dm().CheckVoucherSubjectRights(9));
}

TEST_P(BillLookups, AssemblyOnOrAfterTheBillDateAnswersTrueWithTheGoods)
{
    client->logIn();
    exec(QStringLiteral("INSERT INTO sd_lead (dcode, billstyle, Date, Draft) VALUES (5, 16, '2024-03-10', 2), (6, 34, '2024-03-12', 2)"));
    exec(QStringLiteral("INSERT INTO dly (dcode, billstyle, scid, qty) VALUES (5, 16, '0000000001', 100000000)"));
    QString goods = QStringLiteral("0000000001");
    // Bill 5 is dated 2024-03-10: a start of 03-09 finds it, a start of 03-11 does not. Bill 6
    // itself is dated 03-12 but has no dly row, so it does not count for the second call.
    EXPECT_TRUE(dm().GetYxcb(6, QStringLiteral("2024-03-09"), goods));
    EXPECT_EQ(goods, "0000000001");
    EXPECT_FALSE(dm().GetYxcb(6, QStringLiteral("2024-03-11"), goods));
    goods = QStringLiteral("0000000002");
    // The start date would admit bill 5, but no dly row has these goods. The answer is false and
    // the caller's goods string keeps its value.
    EXPECT_FALSE(dm().GetYxcb(6, QStringLiteral("2024-03-01"), goods));
    EXPECT_EQ(goods, "0000000002");
}

INSTANTIATE_TEST_SUITE_P(Engines, BillLookups, testing::Values(TestEngine::Sqlite, TestEngine::Postgres), engineName);
