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
            db->exec(
                QStringLiteral(
                    "INSERT INTO J_djaudlel (Billstyle, AuditlelID, AuditLeveal, AuditlelName, AuditlelTotal) VALUES (11, :p1, :p2, :p3, :p4)"),
                {l.id, l.level, QStringLiteral("第%1级").arg(l.level), qint64(l.from * kMoney)});
            for (const QString& a : l.auditors)
                db->exec(QStringLiteral("INSERT INTO J_djaudaesor (Billstyle, AuditlelID, AESORID) VALUES (11, :p1, :p2)"), {l.id, a});
        }
    }
    static int checkFlow(ServerConnection& s, int dcode, double total, const QString& op = QString())
    {
        return execProc(s, QStringLiteral("suc_Aud_jc;1"),
                        pairs({{QStringLiteral("@dCode"), dcode},
                               {QStringLiteral("@billstyle"), 11},
                               {QStringLiteral("@dTotal"), total},
                               {QStringLiteral("@Oper_id"), op}}))
            .result.toInt();
    }
    static int makeDetail(ServerConnection& s, int dcode, double total, int billstyle = 11)
    {
        return execProc(s, QStringLiteral("suc_Aud_mx;1"),
                        pairs({{QStringLiteral("@dCode"), dcode},
                               {QStringLiteral("@billstyle"), billstyle},
                               {QStringLiteral("@dTotal"), total}}))
            .result.toInt();
    }
    int draft()
    {
        const QVariantList rows{rowPacket(11, QStringLiteral("2026-03-12"), kC1, {kP, 4, 10})};
        return process(pmDraft, ownerData(headPacket(11, QStringLiteral("2026-03-12"), kC1), rows)).result.toInt();
    }
    // A sale of 4 P at the bill amount given (the amount the flow checks),
    // saved in the mode: a new bill (from 0) or the stored draft `from`.
    int sale(int mode, double amount, int from = 0)
    {
        QVariantList head = headPacket(11, QStringLiteral("2026-03-12"), kC1).toList();
        for (QVariant& e : head) {
            QVariantList element = e.toList();
            if (element.at(0).toString() == u"@dTotal") {
                element[1] = amount;
                e = element;
            }
        }
        const QVariantList rows{rowPacket(11, QStringLiteral("2026-03-12"), kC1, {kP, 4, 10})};
        return process(mode, ownerData(head, rows, QVariantList{from, from > 0 ? 11 : 0, QString(), QString()})).result.toInt();
    }
    int postDraft(int dcode)
    {
        return execProc(*c, QStringLiteral("dbo.Suc_MainVChgz;1"),
                        pairs({{QStringLiteral("@ndcode"), dcode},
                               {QStringLiteral("@szcddraftName"), QString()},
                               {QStringLiteral("@szBakSerialName"), QString()}}))
            .result.toInt();
    }
    // What the audit list's actions leave: the bill's state and the status
    // of its rows at a level (all levels when 0).
    void audit(int dcode, int state, int status, int level = 0)
    {
        db->exec(QStringLiteral("UPDATE sd_lead SET Draft = :p1 WHERE dcode = :p2"), {state, dcode});
        db->exec(QStringLiteral("UPDATE J_dj_waitaud SET AUDITSTATUS = :p1 WHERE dCODE = :p2 AND (:p3 = 0 OR Auditlel = :p4)"),
                 {status, dcode, level, level});
    }
    qint64 soldQty() { return pool(kP).qty / kQty; }
    int state(int dcode) { return db->scalar(QStringLiteral("SELECT Draft FROM sd_lead WHERE dcode = :p1"), {dcode}).toInt(); }
    // The audit rows of a bill as "level:auditor:status".
    QStringList auditRows(int dcode)
    {
        db::SqlQuery q(db->c(),
                       QStringLiteral("SELECT Auditlel, AESORID, AUDITSTATUS, AuditlelTotal FROM J_dj_waitaud WHERE dCODE = :p1"
                                      " ORDER BY Auditlel, AESORID"));
        q.bind(QStringLiteral("p1"), dcode);
        q.exec();
        QStringList out;
        while (q.next())
            out.append(QStringLiteral("%1:%2:%3:%4")
                           .arg(q.value(0).toInt())
                           .arg(q.value(1).toString().trimmed())
                           .arg(q.value(2).toInt())
                           .arg(q.value(3).toLongLong() / kMoney));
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
    EXPECT_FALSE(refusal(*clerk, u"ExecuteProc",
                         {QStringLiteral("suc_Aud_jc;1"),
                          pairs({{QStringLiteral("@dCode"), d},
                                 {QStringLiteral("@billstyle"), 11},
                                 {QStringLiteral("@dTotal"), 10.0},
                                 {QStringLiteral("@Oper_id"), kManager}}),
                          QVariant()})
                     .isEmpty())
        << "no one asks for another operator";
    const QVariant make = pairs({{QStringLiteral("@dCode"), d}, {QStringLiteral("@billstyle"), 11}, {QStringLiteral("@dTotal"), 10.0}});
    EXPECT_EQ(refusal(*clerk, u"ExecuteProc", {QStringLiteral("suc_Aud_mx;1"), make, QVariant()}),
              QStringLiteral("您没有使用单据类型 11 的权限。"));
    EXPECT_EQ(state(d), 1);
    EXPECT_TRUE(auditRows(d).isEmpty());
    db->grant(kClerk, kSalesBill);
    EXPECT_EQ(refusal(*clerk, u"ExecuteProc", {QStringLiteral("suc_Aud_mx;1"), make, QVariant()}), QString());
    EXPECT_EQ(state(d), 4);
}

// A client that skips the flow check cannot post what the flow holds back:
// a stored bill is posted, by either of the two posting calls, only when
// every level has audited it.
TEST_P(BillAuditProcedures, ABillInTheFlowIsPostedOnlyOnceEveryLevelHasAuditedIt)
{
    setUp(1, {{1, 1, 100, {kManager, kClerk}}, {2, 2, 1000, {kClerk}}});
    ASSERT_GT(buy(kP, 10, 5), 0) << "the purchase's type does not use the flow";
    const int first = sale(pmDraft, 1500);
    const int second = sale(pmDraft, 1500);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    for (const int d : {first, second}) {
        ASSERT_EQ(makeDetail(*c, d, 1500), 0);
        ASSERT_EQ(auditRows(d).size(), 3);
    }
    struct Case {
        const char* what;
        int state, status, level; // what the audit list left on the first draft
        int refusal;
    };
    const Case cases[] = {
        {"waiting", 4, 0, 0, -8196},
        {"the first level audited, the second waiting", 5, 1, 1, -8196},
        {"a level marked wrong, the bill not yet", 5, 2, 2, -8197},
        {"marked wrong", 6, 2, 1, -8197},
        {"marked wrong after every level audited", 6, 1, 0, -8197},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        audit(first, 4, 0);
        audit(first, k.state, k.status, k.level);
        EXPECT_EQ(postDraft(first), k.refusal);
        EXPECT_EQ(sale(pmSave, 1500, first), k.refusal);
        EXPECT_EQ(sale(pmSave, 10, first), k.refusal) << "whatever amount the packet claims";
        EXPECT_EQ(soldQty(), 10) << "nothing posted";
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE Draft = 2 AND billstyle = 11")).toInt(), 0);
    }
    // The rows of a draft without a single audit row, waiting: held too.
    db->exec(QStringLiteral("DELETE FROM J_dj_waitaud WHERE dCODE = :p1"), {first});
    audit(first, 4, 0);
    EXPECT_EQ(postDraft(first), -8196);

    // The last level audited: "audited, post it now", by either call, once.
    ASSERT_EQ(makeDetail(*c, first, 1500), 0);
    audit(first, 5, 1);
    audit(second, 5, 1);
    const int posted = postDraft(first);
    ASSERT_GT(posted, 0);
    EXPECT_EQ(soldQty(), 6);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT PostedTo FROM sd_lead WHERE dcode = :p1"), {first}).toInt(), posted);
    const int postedToo = sale(pmSave, 1500, second);
    ASSERT_GT(postedToo, 0);
    EXPECT_EQ(soldQty(), 2);
    EXPECT_EQ(postDraft(first), -8114) << "posted once";
    EXPECT_EQ(sale(pmSave, 1500, second), -6061) << "posted once";
    EXPECT_EQ(soldQty(), 2);
}

TEST_P(BillAuditProcedures, ANewBillOrPlainDraftReachingALevelIsStoredForAuditAndTypesWithoutTheFlowPostAsBefore)
{
    ASSERT_GT(buy(kP, 40, 5), 0);
    setUp(2, {{1, 1, 100, {kManager}}});
    EXPECT_EQ(sale(pmSave, 150, 0), -8196) << "the flow check said: store it for audit";
    EXPECT_EQ(sale(pmSave, -150, 0), -8196) << "the amount's sign does not count";
    const int plain = sale(pmDraft, 150);
    ASSERT_GT(plain, 0);
    EXPECT_EQ(postDraft(plain), -8196);
    EXPECT_EQ(sale(pmSave, 150, plain), -8196);
    EXPECT_EQ(soldQty(), 40);
    EXPECT_GT(sale(pmSave, 99.99, 0), 0) << "below every level the bill is no business of the flow";
    EXPECT_EQ(soldQty(), 36);

    // A draft marked wrong and a new bill reaching a level, for each set-up
    // in which the type does not use the flow: posted as before.
    const int wrong = sale(pmDraft, 150);
    ASSERT_GT(wrong, 0);
    ASSERT_EQ(makeDetail(*c, wrong, 150), 0);
    audit(wrong, 6, 2);
    struct Case {
        const char* what;
        int order;
        QList<LevelSetUp> levels;
    };
    const Case cases[] = {
        {"no control", 0, {{1, 1, 100, {kManager}}}},
        {"paused", -1, {{1, 1, 100, {kManager}}}},
        {"no auditor", 2, {{1, 1, 100, {}}}},
    };
    qint64 left = 36;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        setUp(k.order, k.levels);
        EXPECT_GT(sale(pmSave, 150, 0), 0);
        EXPECT_EQ(soldQty(), left -= 4);
    }
    EXPECT_GT(postDraft(wrong), 0) << "the type left the flow: its drafts post";
    EXPECT_EQ(soldQty(), left - 4);
}

INSTANTIATE_TEST_SUITE_P(Engines, BillAuditProcedures, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
