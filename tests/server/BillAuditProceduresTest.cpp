// The business-flow procedures of the bill window, called as the window
// calls them: whether a save enters the audit flow of a bill type
// ("suc_Aud_jc;1") and the audit rows of a bill stored for audit
// ("suc_Aud_mx;1"), with their set-up, their answers and their rights.
#include "PostingFixture.h"

#include "db/engine/SqlQuery.h"

namespace {

const QString kClerk = QStringLiteral("0000000007");
const QString kClerkPassword = QStringLiteral("clerk pw");
constexpr int kSalesBill = 1155; // the function that enters sales bills (type 11)

class BillAuditProcedures : public PostingFixture {
protected:
    void SetUp() override
    {
        PostingFixture::SetUp();
        if (IsSkipped())
            return;
        db->addOperator(kClerk, QStringLiteral("007"), QStringLiteral("审核员"), kClerkPassword);
    }
    // The sales bill's audit order and its levels (id, level, amount from
    // which it audits, auditors).
    struct LevelSetUp {
        int id, level;
        double from;
        QStringList auditors;
    };
    void setUp(int order, const QList<LevelSetUp>& levels)
    {
        db->exec(QStringLiteral("UPDATE Xb_billstyle SET AudtgOrder = :p1 WHERE billstyle = 11"), {order});
        db->exec(QStringLiteral("DELETE FROM J_djaudlel"));
        db->exec(QStringLiteral("DELETE FROM J_djaudaesor"));
        for (const LevelSetUp& l : levels) {
            db->exec(QStringLiteral("INSERT INTO J_djaudlel (Billstyle, AuditlelID, AuditLeveal, AuditlelName, AuditlelTotal) VALUES (11, :p1, :p2, :p3, :p4)"),
                     {l.id, l.level, QStringLiteral("第%1级").arg(l.level), qint64(l.from * kMoney)});
            for (const QString& a : l.auditors)
                db->exec(QStringLiteral("INSERT INTO J_djaudaesor (Billstyle, AuditlelID, AESORID) VALUES (11, :p1, :p2)"), {l.id, a});
        }
    }
    static int checkFlow(ServerConnection& s, int dcode, double total, const QString& op = QString())
    {
        return execProc(s, QStringLiteral("suc_Aud_jc;1"), pairs({{QStringLiteral("@dCode"), dcode}, {QStringLiteral("@billstyle"), 11},
                                                                   {QStringLiteral("@dTotal"), total}, {QStringLiteral("@Oper_id"), op}}))
            .result.toInt();
    }
    static int makeDetail(ServerConnection& s, int dcode, double total, int billstyle = 11)
    {
        return execProc(s, QStringLiteral("suc_Aud_mx;1"), pairs({{QStringLiteral("@dCode"), dcode}, {QStringLiteral("@billstyle"), billstyle},
                                                                   {QStringLiteral("@dTotal"), total}}))
            .result.toInt();
    }
    int draft()
    {
        const QVariantList rows{rowPacket(11, QStringLiteral("2026-03-12"), kC1, {kP, 4, 10})};
        return process(pmDraft, ownerData(headPacket(11, QStringLiteral("2026-03-12"), kC1), rows)).result.toInt();
    }
    int state(int dcode) { return db->scalar(QStringLiteral("SELECT Draft FROM sd_lead WHERE dcode = :p1"), {dcode}).toInt(); }
    // The audit rows of a bill as "level:auditor:status".
    QStringList auditRows(int dcode)
    {
        db::SqlQuery q(db->c(), QStringLiteral("SELECT Auditlel, AESORID, AUDITSTATUS, AuditlelTotal FROM J_dj_waitaud WHERE dCODE = :p1"
                                               " ORDER BY Auditlel, AESORID"));
        q.bind(QStringLiteral("p1"), dcode);
        q.exec();
        QStringList out;
        while (q.next())
            out.append(QStringLiteral("%1:%2:%3:%4").arg(q.value(0).toInt()).arg(q.value(1).toString().trimmed()).arg(q.value(2).toInt()).arg(q.value(3).toLongLong() / kMoney));
        return out;
    }
};

} // namespace

TEST_P(BillAuditProcedures, ATypeWithoutACompleteSetUpDoesNotUseTheFlow)
{
    const int d = draft();
    ASSERT_GT(d, 0);
    struct Case {
        const char* what;
        int order;
        QList<LevelSetUp> levels;
    };
    const Case cases[] = {
        {"no set-up at all", 0, {}},
        {"an order but no level", 1, {}},
        {"levels without auditors", 2, {{1, 1, 0, {}}}},
        {"levels and auditors, no control", 0, {{1, 1, 0, {kManager}}}},
        {"paused", -1, {{1, 1, 0, {kManager}}}},
        {"paused too", -2, {{1, 1, 0, {kManager}}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        setUp(k.order, k.levels);
        EXPECT_EQ(checkFlow(*c, 0, 500), 0);
        EXPECT_EQ(checkFlow(*c, d, 500), 0);
        EXPECT_EQ(makeDetail(*c, d, 500), 2) << "the set-up is missing";
        EXPECT_EQ(state(d), 1);
        EXPECT_TRUE(auditRows(d).isEmpty());
    }
}

TEST_P(BillAuditProcedures, ABillReachingALevelEntersTheFlowAndWaitsWithARowPerLevelAndAuditor)
{
    setUp(1, {{1, 1, 100, {kManager, kClerk}}, {2, 2, 1000, {kClerk}}});
    // The amount decides: below the lowest level the bill is not audited.
    struct Case {
        double total;
        int answer;
    };
    for (const Case& k : {Case{99.99, 2}, Case{100, 1}, Case{-150, 1}, Case{5000, 1}, Case{0, 2}}) {
        SCOPED_TRACE(k.total);
        EXPECT_EQ(checkFlow(*c, 0, k.total), k.answer);
    }
    const int d = draft();
    ASSERT_GT(d, 0);
    EXPECT_EQ(checkFlow(*c, d, 150), 1);
    EXPECT_EQ(makeDetail(*c, d, 150), 0);
    EXPECT_EQ(state(d), 4) << "the bill waits for audit";
    EXPECT_EQ(auditRows(d), (QStringList{u"1:0000000001:0:100"_qs, u"1:0000000007:0:100"_qs}));

    // In the flow and not marked wrong: nobody changes it.
    EXPECT_EQ(checkFlow(*c, d, 150), -1);
    db->exec(QStringLiteral("UPDATE sd_lead SET Draft = 5 WHERE dcode = :p1"), {d});
    EXPECT_EQ(checkFlow(*c, d, 150), -1) << "audit begun";

    // Marked wrong: its maker stores it again, another operator may not.
    db->exec(QStringLiteral("UPDATE sd_lead SET Draft = 6 WHERE dcode = :p1"), {d});
    db->exec(QStringLiteral("UPDATE J_dj_waitaud SET AUDITSTATUS = 2 WHERE dCODE = :p1"), {d});
    auto clerk = openSession(*server, kClerk, kClerkPassword);
    EXPECT_EQ(checkFlow(*clerk, d, 150), -2);
    EXPECT_EQ(checkFlow(*c, d, 1500), 1);
    // The new round replaces the rows of the old one, at the new amount.
    EXPECT_EQ(makeDetail(*c, d, 1500), 0);
    EXPECT_EQ(state(d), 4);
    EXPECT_EQ(auditRows(d), (QStringList{u"1:0000000001:0:100"_qs, u"1:0000000007:0:100"_qs, u"2:0000000007:0:1000"_qs}));

    // A posted bill passed the flow when it was posted.
    ASSERT_GT(buy(kP, 10, 5), 0);
    const int sale = sell(kP, 2);
    ASSERT_GT(sale, 0);
    EXPECT_EQ(checkFlow(*c, sale, 150), 0);
}

TEST_P(BillAuditProcedures, AuditRowsAreMadeOnlyForAStoredDraftOfTheTypeWhoseAmountReachesALevel)
{
    setUp(2, {{1, 1, 100, {kManager}}});
    const int d = draft();
    ASSERT_GT(d, 0);
    ASSERT_GT(buy(kP, 10, 5), 0);
    const int sale = sell(kP, 2);
    EXPECT_EQ(makeDetail(*c, 99999, 150), -1) << "no such bill";
    EXPECT_EQ(makeDetail(*c, d, 150, 34), -1) << "another type";
    EXPECT_EQ(makeDetail(*c, sale, 150), -1) << "a posted bill";
    EXPECT_EQ(state(sale), 2);
    EXPECT_EQ(makeDetail(*c, d, 50), -3) << "the amount reaches no level";
    EXPECT_EQ(state(d), 1);
    EXPECT_TRUE(auditRows(d).isEmpty());
}

TEST_P(BillAuditProcedures, TheRowsNeedTheRightOfTheBillsTypeAndTheCheckActsForTheSessionsOperator)
{
    setUp(1, {{1, 1, 0, {kManager}}});
    const int d = draft();
    ASSERT_GT(d, 0);
    auto clerk = openSession(*server, kClerk, kClerkPassword);
    EXPECT_EQ(checkFlow(*clerk, 0, 10), 1) << "the check changes nothing: anyone may ask";
    EXPECT_FALSE(refusal(*clerk, u"ExecuteProc", {QStringLiteral("suc_Aud_jc;1"),
                                                   pairs({{QStringLiteral("@dCode"), d}, {QStringLiteral("@billstyle"), 11}, {QStringLiteral("@dTotal"), 10.0},
                                                          {QStringLiteral("@Oper_id"), kManager}}),
                                                   QVariant()})
                     .isEmpty())
        << "no one asks for another operator";
    const QVariant make = pairs({{QStringLiteral("@dCode"), d}, {QStringLiteral("@billstyle"), 11}, {QStringLiteral("@dTotal"), 10.0}});
    EXPECT_EQ(refusal(*clerk, u"ExecuteProc", {QStringLiteral("suc_Aud_mx;1"), make, QVariant()}), QStringLiteral("您没有使用单据类型 11 的权限。"));
    EXPECT_EQ(state(d), 1);
    EXPECT_TRUE(auditRows(d).isEmpty());
    db->grant(kClerk, kSalesBill);
    EXPECT_EQ(refusal(*clerk, u"ExecuteProc", {QStringLiteral("suc_Aud_mx;1"), make, QVariant()}), QString());
    EXPECT_EQ(state(d), 4);
}

INSTANTIATE_TEST_SUITE_P(Engines, BillAuditProcedures, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
