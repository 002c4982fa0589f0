// The audit list's procedures, called as the audit list and the bill window
// call them: a purchase under a two-level flow from the clerk's save through
// both auditors to its post ("Suc_Dj_AuditProcess;1" with the posting call
// between its last audit and its finish), the state checks and rights the
// server applies to every action, and the lists of "Suc_Read_auditdatainf;1".
#include "PostingFixture.h"

#include "db/engine/SqlQuery.h"

namespace {

const QString kClerk = QStringLiteral("0000000007");
const QString kFirst = QStringLiteral("0000000008");  // auditor of level 1
const QString kSecond = QStringLiteral("0000000009"); // auditor of level 2
const QString kOther = QStringLiteral("0000000010");  // audit list, no level
const QString kPassword = QStringLiteral("pw 1234");
constexpr int kPurchaseFunction = 1091; // enters purchases (type 34)
constexpr int kAuditList = 3241;
constexpr int kPurchase = 34;
const QString kDate = QStringLiteral("2026-03-12");

class BillAuditProcess : public PostingFixture {
protected:
    void SetUp() override
    {
        PostingFixture::SetUp();
        if (IsSkipped())
            return;
        const std::pair<QString, const char*> people[] = {{kClerk, "007"}, {kFirst, "008"}, {kSecond, "009"}, {kOther, "010"}};
        for (const auto& [id, code] : people) {
            db->addOperator(id, QString::fromLatin1(code), QStringLiteral("操作员%1").arg(QString::fromLatin1(code)), kPassword);
            db->grant(id, kPurchaseFunction);
            db->grant(id, kAuditList);
        }
        clerk = openSession(*server, kClerk, kPassword);
        first = openSession(*server, kFirst, kPassword);
        second = openSession(*server, kSecond, kPassword);
        other = openSession(*server, kOther, kPassword);
    }
    // The purchase's flow: level by level (1) or any order (2); level 1 from
    // 0 with its auditors, level 2 from 100 with kSecond.
    void setUp(int order, const QStringList& firstLevel = {kFirst})
    {
        db->exec(QStringLiteral("UPDATE Xb_billstyle SET AudtgOrder = :p1 WHERE billstyle = 34"), {order});
        db->exec(QStringLiteral("INSERT INTO J_djaudlel (Billstyle, AuditlelID, AuditLeveal, AuditlelName, AuditlelTotal)"
                                " VALUES (34, 1, 1, '部门审核', 0), (34, 2, 2, '经理审核', :p1)"),
                 {100 * kMoney});
        for (const QString& a : firstLevel)
            db->exec(QStringLiteral("INSERT INTO J_djaudaesor (Billstyle, AuditlelID, AESORID) VALUES (34, 1, :p1)"), {a});
        db->exec(QStringLiteral("INSERT INTO J_djaudaesor (Billstyle, AuditlelID, AESORID) VALUES (34, 2, :p1)"), {kSecond});
    }
    // A purchase of 10 P at 20 (200) from S1, in the mode, by the session:
    // a new bill or from the stored draft `from`.
    QVariant packet(int from)
    {
        QVariantList head = headPacket(kPurchase, kDate, kS1).toList();
        for (QVariant& e : head) {
            QVariantList element = e.toList();
            if (element.at(0).toString() == u"@dTotal") {
                element[1] = 200.0;
                e = element;
            }
        }
        const QVariantList rows{rowPacket(kPurchase, kDate, kS1, {kP, 10, 20, -1, kW1})};
        return ownerData(head, rows, QVariantList{from, from > 0 ? kPurchase : 0, QString(), QString()});
    }
    int save(ServerConnection& s, int mode, int from = 0) { return process(mode, packet(from), &s).result.toInt(); }
    // The clerk's save into the flow as the bill window makes it.
    int storeForAudit()
    {
        EXPECT_EQ(checkFlow(*clerk, 0), 1);
        const int d = save(*clerk, pmDraft);
        EXPECT_GT(d, 0);
        EXPECT_EQ(makeDetail(*clerk, d), 0);
        return d;
    }
    int checkFlow(ServerConnection& s, int dcode)
    {
        return execProc(s, QStringLiteral("suc_Aud_jc;1"),
                        pairs({{QStringLiteral("@dCode"), dcode},
                               {QStringLiteral("@billstyle"), kPurchase},
                               {QStringLiteral("@dTotal"), 200.0},
                               {QStringLiteral("@Oper_id"), QString()}}))
            .result.toInt();
    }
    int makeDetail(ServerConnection& s, int dcode)
    {
        return execProc(s, QStringLiteral("suc_Aud_mx;1"),
                        pairs({{QStringLiteral("@dCode"), dcode},
                               {QStringLiteral("@billstyle"), kPurchase},
                               {QStringLiteral("@dTotal"), 200.0}}))
            .result.toInt();
    }
    static QVariant action(QChar mode, int dcode, int level, const QString& remark = QString(), int newDcode = 0)
    {
        return pairs({{QStringLiteral("@cMode"), QString(mode)},
                      {QStringLiteral("@dCode"), dcode},
                      {QStringLiteral("@NewdCode"), newDcode},
                      {QStringLiteral("@Auditlel"), level},
                      {QStringLiteral("@szRemarkMemo"), remark},
                      {QStringLiteral("@Oper_id"), QString()}});
    }
    // The answer of an action, or its refusal's text.
    static QString act(ServerConnection& s, QChar mode, int dcode, int level, const QString& remark = QString(), int newDcode = 0)
    {
        try {
            return QString::number(
                execProc(s, QStringLiteral("Suc_Dj_AuditProcess;1"), action(mode, dcode, level, remark, newDcode)).result.toInt());
        } catch (const ServerError& e) {
            return e.message();
        }
    }
    int state(int dcode) { return db->scalar(QStringLiteral("SELECT Draft FROM sd_lead WHERE dcode = :p1"), {dcode}).toInt(); }
    // The rows of a bill as "level:auditor:status:actor".
    QStringList rows(int dcode)
    {
        db::SqlQuery q(db->c(),
                       QStringLiteral("SELECT Auditlel, AESORID, AUDITSTATUS, Oper_id FROM J_dj_waitaud WHERE dCODE = :p1"
                                      " ORDER BY Auditlel, AESORID"));
        q.bind(QStringLiteral("p1"), dcode);
        q.exec();
        QStringList out;
        while (q.next())
            out.append(QStringLiteral("%1:%2:%3:%4")
                           .arg(q.value(0).toInt())
                           .arg(q.value(1).toString().right(2))
                           .arg(q.value(2).toInt())
                           .arg(q.value(3).toString().right(2)));
        return out;
    }
    qint64 stock()
    {
        return db->scalar(QStringLiteral("SELECT COALESCE(SUM(qty), 0) FROM sckgoods WHERE scid = :p1"), {kP}).toLongLong() / kQty;
    }
    qint64 payable() { return db->scalar(QStringLiteral("SELECT FKTOTAL FROM ction WHERE dataid = :p1"), {kS1}).toLongLong() / kMoney; }
    // The list of the audit list: "dcode:state" of its bills.
    QStringList list(ServerConnection& s, const char* kind, int filter = 0)
    {
        const DataPacket p = openProc(s, QStringLiteral("Suc_Read_auditdatainf;1"),
                                      pairs({{QStringLiteral("@cType"), QString::fromLatin1(kind)},
                                             {QStringLiteral("@cMode"), QStringLiteral("B")},
                                             {QStringLiteral("@@szdcid"), QStringLiteral("00000")},
                                             {QStringLiteral("@szEtype"), QStringLiteral("00000")},
                                             {QStringLiteral("@dCode"), 0},
                                             {QStringLiteral("@lMode"), filter},
                                             {QStringLiteral("@szBeginDate"), QStringLiteral("2026-03-01")},
                                             {QStringLiteral("@szEndDate"), QStringLiteral("2026-03-31")},
                                             {QStringLiteral("@Oper_ID"), QString()}}));
        QStringList out;
        for (int i = 0; i < p.rowCount(); ++i)
            out.append(QStringLiteral("%1:%2")
                           .arg(p.value(i, p.fieldIndex(u"dCode")).toLongLong())
                           .arg(p.value(i, p.fieldIndex(u"DRAFT")).toInt()));
        return out;
    }

    // "Suc_dj_audit_pz;1" as the set-up window and the level dialog call it:
    // the answer or the refusal's text.
    static QString setUpCall(ServerConnection& s, const char* mode, int lMode, int zdy1, int zdy2 = 0, const QString& name = QString(),
                             double total = 0, const QString& zcid = QString(), const QString& oper = QString())
    {
        try {
            return QString::number(execProc(s, QStringLiteral("Suc_dj_audit_pz;1"),
                                            pairs({{QStringLiteral("@cMode"), QString::fromLatin1(mode)},
                                                   {QStringLiteral("@billstyle"), kPurchase},
                                                   {QStringLiteral("@lMode"), lMode},
                                                   {QStringLiteral("@zdy1"), zdy1},
                                                   {QStringLiteral("@zdy2"), zdy2},
                                                   {QStringLiteral("@zdy3"), name},
                                                   {QStringLiteral("@dTotal"), total},
                                                   {QStringLiteral("@szzcId"), zcid},
                                                   {QStringLiteral("@Oper_ID"), oper}}))
                                       .result.toInt());
        } catch (const ServerError& e) {
            return e.message();
        }
    }
    // The set-up of the purchase as "number:id:name:amount:auditors".
    QStringList levels()
    {
        const DataPacket p = openProc(*c, QStringLiteral("Suc_dj_audit_pz;1"),
                                      pairs({{QStringLiteral("@cMode"), QStringLiteral("R")},
                                             {QStringLiteral("@billstyle"), kPurchase},
                                             {QStringLiteral("@lMode"), 0}}));
        QStringList out;
        auto v = [&](int i, const char16_t* name) { return p.value(i, p.fieldIndex(name)); };
        for (int i = 0; i < p.rowCount(); ++i)
            out.append(QStringLiteral("%1:%2:%3:%4:%5")
                           .arg(v(i, u"Auditlel").toInt())
                           .arg(v(i, u"AuditlelID").toInt())
                           .arg(v(i, u"AuditName").toString())
                           .arg(v(i, u"AuditTotal").value<Decimal>().toDouble())
                           .arg(v(i, u"AESORName").toString()));
        return out;
    }

    std::unique_ptr<ServerConnection> clerk, first, second, other;
};

} // namespace

TEST_P(BillAuditProcess, APurchaseGoesFromTheClerkThroughBothLevelsToItsPostAndChangesTheBooksOnlyThen)
{
    setUp(1);
    const int d = storeForAudit();
    EXPECT_EQ(state(d), 4);
    EXPECT_EQ(rows(d), (QStringList{u"1:08:0:"_qs, u"2:09:0:"_qs}));
    EXPECT_EQ(list(*first, "W"), QStringList{QStringLiteral("%1:4").arg(d)});
    EXPECT_EQ(list(*clerk, "M"), QStringList{QStringLiteral("%1:4").arg(d)});

    // Level 2 before level 1, and operators who are not the level's auditors.
    EXPECT_EQ(act(*second, u'D', d, 2), QStringLiteral("该类型单据是逐级审核，上一级尚未审核，因此本级暂不能审核！"));
    EXPECT_EQ(act(*other, u'D', d, 1), QStringLiteral("你无权对当前级别进行操作！"));
    EXPECT_EQ(act(*second, u'D', d, 1), QStringLiteral("你无权对当前级别进行操作！"));
    EXPECT_EQ(act(*first, u'U', d, 1), QStringLiteral("该单据尚未审核,无需取消审核！"));
    EXPECT_EQ(rows(d), (QStringList{u"1:08:0:"_qs, u"2:09:0:"_qs}));

    EXPECT_EQ(act(*first, u'D', d, 1), u"0"_qs);
    EXPECT_EQ(state(d), 5);
    EXPECT_EQ(act(*first, u'D', d, 1), QStringLiteral("该级已经完成审核，不能再审核！"));
    EXPECT_EQ(save(*second, pmSave, d), -8196) << "not audited at every level";

    // Sent back: marked wrong at level 2; the maker changes it and stores it again.
    EXPECT_EQ(act(*first, u'R', d, 1, u"x"_qs), QStringLiteral("该级已经审核，请先取消审核再进行标错！"));
    EXPECT_EQ(act(*second, u'R', d, 2, u"价格不对"_qs), u"3"_qs);
    EXPECT_EQ(state(d), 6);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT RemarkMemo FROM J_dj_waitaud WHERE dCODE = :p1 AND Auditlel = 2"), {d}).toString(),
              QStringLiteral("价格不对"));
    EXPECT_EQ(act(*first, u'U', d, 1), QStringLiteral("该单据已经被审核标错，不能取消审核！"));
    EXPECT_EQ(save(*second, pmSave, d), -8197);
    EXPECT_EQ(checkFlow(*first, d), -2) << "only its maker changes it";
    EXPECT_EQ(checkFlow(*clerk, d), 1);
    EXPECT_EQ(makeDetail(*clerk, d), 0);
    EXPECT_EQ(state(d), 4);
    EXPECT_EQ(rows(d), (QStringList{u"1:08:0:"_qs, u"2:09:0:"_qs}));
    EXPECT_EQ(stock(), 0);
    EXPECT_EQ(payable(), 0);

    // Audited again at both levels: the last one answers "post it now".
    EXPECT_EQ(act(*first, u'D', d, 1), u"0"_qs);
    EXPECT_EQ(act(*second, u'D', d, 2), u"1"_qs);
    EXPECT_EQ(rows(d), (QStringList{u"1:08:1:08"_qs, u"2:09:1:09"_qs}));
    EXPECT_EQ(stock(), 0) << "audited is not posted";
    EXPECT_EQ(payable(), 0);

    // The audit list's post (the bill window's save of the stored bill),
    // then its finish: the rows follow the posted bill.
    const int posted = save(*second, pmSave, d);
    ASSERT_GT(posted, 0);
    EXPECT_EQ(stock(), 10);
    EXPECT_EQ(payable(), 200);
    EXPECT_EQ(act(*second, u'U', d, 2), QStringLiteral("这是一张正式单据,无需取消审核！")) << "posted, though not finished yet";
    EXPECT_EQ(act(*second, u'F', d, 0, QString(), 999999), QStringLiteral("没有对应的单据！"));
    EXPECT_EQ(act(*second, u'F', d, 0, QString(), posted), u"0"_qs);
    EXPECT_EQ(act(*second, u'F', d, 0, QString(), posted), u"0"_qs) << "finishing twice changes nothing";
    EXPECT_TRUE(rows(d).isEmpty());
    EXPECT_EQ(rows(posted), (QStringList{u"1:08:1:08"_qs, u"2:09:1:09"_qs}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM J_dj_waitaud WHERE dCODE = :p1 AND DRAFTdCODE = :p2"), {posted, d}).toInt(),
              2);
    EXPECT_EQ(list(*second, "W", 4), QStringList{QStringLiteral("%1:2").arg(posted)}) << "finished";
    EXPECT_TRUE(list(*second, "W", 1).isEmpty());
    EXPECT_EQ(act(*second, u'U', posted, 2), QStringLiteral("这是一张正式单据,无需取消审核！"));
    EXPECT_EQ(save(*second, pmSave, d), -6061) << "posted once";
    EXPECT_EQ(stock(), 10);
}

// The state checks and the last steps the server applies to what any client
// sends: cancels are the actor's own, the order of levels holds for cancels
// and marks, an unordered type audits in any order, and the maker is kept
// out where option 29 says so.
TEST_P(BillAuditProcess, TheServerAppliesTheRulesOfEveryActionWhateverTheClientChecked)
{
    setUp(1, {kFirst, kOther});
    const int d = storeForAudit();
    EXPECT_EQ(act(*first, u'D', d, 1), u"0"_qs);
    EXPECT_EQ(rows(d), (QStringList{u"1:08:1:08"_qs, u"1:10:1:08"_qs, u"2:09:0:"_qs})) << "one auditor acts for the level";
    EXPECT_EQ(act(*other, u'U', d, 1), QStringLiteral("您只能对自己的审核操作进行取消审核！"));
    EXPECT_EQ(act(*second, u'D', d, 2), u"1"_qs);
    EXPECT_EQ(act(*first, u'U', d, 1), QStringLiteral("该类型单据是逐级审核，下一级已经审核，因此本级不能取消审核！"));
    EXPECT_EQ(act(*second, u'U', d, 2), u"2"_qs);
    EXPECT_EQ(act(*first, u'U', d, 1), u"2"_qs);
    EXPECT_EQ(state(d), 4) << "nothing audited any more";
    EXPECT_EQ(act(*first, u'R', d, 1, u"少一行"_qs), u"3"_qs);
    EXPECT_EQ(act(*second, u'D', d, 2), QStringLiteral("该单据已经被审核标错，不能再审核！"));
    EXPECT_EQ(act(*other, u'C', d, 1), QStringLiteral("您只能对自己的标错操作进行取消标错！"));
    EXPECT_EQ(act(*first, u'C', d, 1), u"5"_qs);
    EXPECT_EQ(state(d), 4);
    EXPECT_EQ(act(*first, u'C', d, 1), QStringLiteral("只能对被标错的单据进行取消标错操作！"));
    EXPECT_EQ(act(*first, u'X', d, 1).left(7), QStringLiteral("未知的审核操作")) << "no other action";

    // Any order: level 2 first; paused: no action at all.
    db->exec(QStringLiteral("UPDATE Xb_billstyle SET AudtgOrder = 2 WHERE billstyle = 34"));
    EXPECT_EQ(act(*second, u'D', d, 2), u"0"_qs);
    db->exec(QStringLiteral("UPDATE Xb_billstyle SET AudtgOrder = -1 WHERE billstyle = 34"));
    EXPECT_EQ(act(*first, u'D', d, 1), QStringLiteral("该单据类型的审核顺序不允许审核。"));
    db->exec(QStringLiteral("UPDATE Xb_billstyle SET AudtgOrder = 2 WHERE billstyle = 34"));

    // The maker as an auditor of level 1: refused with option 29 only.
    db->exec(QStringLiteral("INSERT INTO J_dj_waitaud (dCODE, Billstyle, Auditlel, AuditlelName, AESORID) VALUES (:p1, 34, 1, '', :p2)"),
             {d, kClerk});
    db->exec(QStringLiteral("UPDATE Xb_syscon SET Stats = 1 WHERE conid = 29"));
    EXPECT_EQ(act(*clerk, u'D', d, 1), u"-5"_qs);
    EXPECT_EQ(state(d), 5) << "unchanged";
    db->exec(QStringLiteral("UPDATE Xb_syscon SET Stats = 0 WHERE conid = 29"));
    EXPECT_EQ(act(*clerk, u'D', d, 1), u"1"_qs);

    // Without the audit list's function nobody acts or lists, auditor or not.
    db->exec(QStringLiteral("DELETE FROM B_yhpz WHERE limitno = :p2 AND zu_id IN (SELECT ZU_id FROM xt_yhtozu WHERE operid = :p1)"),
             {kSecond, kAuditList});
    EXPECT_FALSE(act(*second, u'U', d, 2).startsWith(u'2'));
    EXPECT_EQ(state(d), 5);
}

TEST_P(BillAuditProcess, TheListsShowTheOperatorsBillsByKindAndStateAndTheRowsOnlyToThoseInvolved)
{
    setUp(2);
    const int a = storeForAudit();
    const int b = storeForAudit();
    EXPECT_EQ(act(*first, u'D', b, 1), u"0"_qs);
    EXPECT_EQ(act(*second, u'R', a, 2, u"重做"_qs), u"3"_qs);
    struct Case {
        ServerConnection* who;
        const char* kind;
        int filter;
        QStringList bills;
    };
    const QString wa = QStringLiteral("%1:6").arg(a), wb = QStringLiteral("%1:5").arg(b);
    const Case cases[] = {
        {first.get(), "W", 0, {wa, wb}}, {first.get(), "W", 2, {wb}},     {first.get(), "W", 3, {wa}}, {first.get(), "W", 1, {}},
        {other.get(), "W", 0, {}},       {clerk.get(), "M", 0, {wa, wb}}, {first.get(), "M", 0, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.kind) + std::to_string(k.filter));
        EXPECT_EQ(list(*k.who, k.kind, k.filter), k.bills);
    }
    auto auditRows = [&](ServerConnection& s) {
        const DataPacket p = openProc(s, QStringLiteral("Suc_Read_auditdatainf;1"),
                                      pairs({{QStringLiteral("@cType"), QStringLiteral("W")},
                                             {QStringLiteral("@cMode"), QStringLiteral("A")},
                                             {QStringLiteral("@@szdcid"), QString()},
                                             {QStringLiteral("@szEtype"), QString()},
                                             {QStringLiteral("@dCode"), a},
                                             {QStringLiteral("@lMode"), 0},
                                             {QStringLiteral("@szBeginDate"), QString()},
                                             {QStringLiteral("@szEndDate"), QString()},
                                             {QStringLiteral("@Oper_ID"), QString()}}));
        QStringList out;
        auto v = [&](int i, const char16_t* name) { return p.value(i, p.fieldIndex(name)); };
        for (int i = 0; i < p.rowCount(); ++i)
            out.append(QStringLiteral("%1:%2:%3:%4:%5")
                           .arg(v(i, u"Auditlel").toInt())
                           .arg(v(i, u"AESORName").toString())
                           .arg(v(i, u"AuditStatus").toInt())
                           .arg(v(i, u"OptName").toString())
                           .arg(v(i, u"RemarkMemo").toString()));
        return out;
    };
    const QStringList expected{u"1:操作员008:0::"_qs, u"2:操作员009:2:操作员009:重做"_qs};
    EXPECT_EQ(auditRows(*clerk), expected) << "the maker";
    EXPECT_EQ(auditRows(*first), expected) << "an auditor";
    EXPECT_TRUE(auditRows(*other).isEmpty()) << "not involved";
}

// Deleting items: a bill waiting for audit by its maker from his list (the
// draft goes with its rows), a finished one by an auditor from his (the
// draft its post left goes, the posted bill stays); the other ways round
// are refused with the rule's text.
TEST_P(BillAuditProcess, WaitingItemsAreDeletedByTheirMakerAndFinishedOnesByAnAuditor)
{
    setUp(2);
    auto remove = [&](ServerConnection& s, const char* kind, int dcode) {
        try {
            return QString::number(execProc(s, QStringLiteral("Suc_Dj_AuditDelete;1"),
                                            pairs({{QStringLiteral("@cKind"), QString::fromLatin1(kind)},
                                                   {QStringLiteral("@dCode"), dcode},
                                                   {QStringLiteral("@Oper_id"), QString()}}))
                                       .result.toInt());
        } catch (const ServerError& e) {
            return e.message();
        }
    };
    auto exists = [&](int dcode) {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE dcode = :p1"), {dcode}).toInt() == 1;
    };
    const int waiting = storeForAudit();
    EXPECT_EQ(remove(*first, "W", waiting), QStringLiteral("系统约定：等待审核的单据只能在“我提交的待审核单据”中由制单人删除。"));
    EXPECT_EQ(remove(*first, "M", waiting), QStringLiteral("只有制单人可以删除等待审核的单据。"));
    EXPECT_TRUE(exists(waiting));
    EXPECT_EQ(remove(*clerk, "M", waiting), u"0"_qs);
    EXPECT_FALSE(exists(waiting));
    EXPECT_TRUE(rows(waiting).isEmpty());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM cddraft WHERE dcode = :p1"), {waiting}).toInt(), 0);

    const int d = storeForAudit();
    EXPECT_EQ(act(*first, u'D', d, 1), u"0"_qs);
    EXPECT_EQ(remove(*clerk, "M", d), QStringLiteral("对不起，只有等待审核和完成审核的单据可以被删除！")) << "audit begun";
    EXPECT_EQ(act(*second, u'D', d, 2), u"1"_qs);
    const int posted = save(*second, pmSave, d);
    ASSERT_GT(posted, 0);
    EXPECT_EQ(act(*second, u'F', d, 0, QString(), posted), u"0"_qs);
    EXPECT_EQ(remove(*clerk, "M", posted), QStringLiteral("系统约定：完成审核的单据只能在“提交给我的审核单据”中由审核人删除。"));
    EXPECT_EQ(remove(*other, "W", posted), QStringLiteral("只有该单据的审核人可以删除完成审核的单据。"));
    EXPECT_EQ(remove(*first, "W", posted), u"0"_qs);
    EXPECT_FALSE(exists(d)) << "the draft the post left";
    EXPECT_TRUE(exists(posted));
    EXPECT_TRUE(rows(posted).isEmpty());
    EXPECT_EQ(stock(), 10);
}

// Clearing the audit rows by kind touches every operator's bills: the
// set-up's function (3095) is asked, not the audit list's; a kind the
// clearing does not know is refused.
TEST_P(BillAuditProcess, ClearingAuditRowsNeedsTheSetUpsRight)
{
    setUp(2);
    const int d = storeForAudit();
    auto clear = [&](ServerConnection& s, const char* kind) {
        try {
            return QString::number(
                execProc(s, QStringLiteral("Suc_Dj_AuditClear;1"), pairs({{QStringLiteral("@cKind"), QString::fromLatin1(kind)}}))
                    .result.toInt());
        } catch (const ServerError& e) {
            return e.message();
        }
    };
    EXPECT_EQ(clear(*first, "A"), QStringLiteral("您没有使用「业务流程控制设置」的权限。"));
    EXPECT_EQ(rows(d).size(), 2);
    db->grant(kFirst, 3095);
    EXPECT_EQ(clear(*first, "X"), QStringLiteral("清除审核单据只有 A（所有的）、E（已标错的）和 F（已完成的）三种。"));
    EXPECT_EQ(clear(*first, "E"), u"0"_qs);
    EXPECT_EQ(rows(d).size(), 2) << "not marked wrong";
    EXPECT_EQ(clear(*first, "a"), u"0"_qs);
    EXPECT_TRUE(rows(d).isEmpty());
    EXPECT_EQ(state(d), 1) << "a plain draft its maker can store again";
    EXPECT_EQ(checkFlow(*clerk, d), 1);
}

// The set-up: levels get their numbers and ids from the server, auditors
// join and leave levels once, and the bills in the flow follow: a new
// auditor can act on the bills waiting at his level, and a bill left
// without audit rows is a plain draft its maker can store again.
TEST_P(BillAuditProcess, TheSetUpDrawsLevelsOnTheServerAndTheBillsInTheFlowFollowItsChanges)
{
    db->grant(kClerk, 3095);
    EXPECT_EQ(setUpCall(*first, "A", 0, 0, 1, u"x"_qs), QStringLiteral("您没有使用「业务流程控制设置」的权限。"));
    // New levels: whatever number and id the dialog sends, the server draws them.
    EXPECT_EQ(setUpCall(*clerk, "A", 0, 7, 1, u"部门审核"_qs, 0, u"7"_qs), u"1"_qs);
    EXPECT_EQ(setUpCall(*clerk, "A", 0, 0, 1, u"经理审核"_qs, 100, u"0"_qs), u"2"_qs);
    EXPECT_EQ(setUpCall(*clerk, "M", 0, 2, 1, u"总经理审核"_qs, 150, u"2"_qs), u"2"_qs);
    EXPECT_EQ(setUpCall(*clerk, "A", 0, 0, 1, u"x"_qs, -1), QStringLiteral("请录入不小于0的数字！"));
    for (const QString& a : {kFirst, kFirst, kOther})
        EXPECT_EQ(setUpCall(*clerk, "A", 1, 1, 1, QString(), 0, a), u"0"_qs);
    EXPECT_EQ(setUpCall(*clerk, "A", 1, 2, 1, QString(), 0, kSecond), u"0"_qs);
    EXPECT_EQ(levels(), (QStringList{u"1:1:部门审核:0:操作员008,操作员010"_qs, u"2:2:总经理审核:150:操作员009"_qs}))
        << "an auditor joins once";
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT AudtgOrder FROM Xb_billstyle WHERE billstyle = 34")).toInt(), 1);

    const int d = storeForAudit(); // 200: both levels
    EXPECT_EQ(rows(d), (QStringList{u"1:08:0:"_qs, u"1:10:0:"_qs, u"2:09:0:"_qs}));
    EXPECT_EQ(setUpCall(*clerk, "M", 0, 1, 2, u"部门审核"_qs, 0, u"1"_qs), u"-2"_qs) << "no new order while bills are in the flow";

    // An auditor joins level 2: the waiting bill gives him his row, he can audit it.
    EXPECT_EQ(act(*first, u'D', d, 1), u"0"_qs);
    EXPECT_EQ(setUpCall(*clerk, "A", 1, 2, 1, QString(), 0, kFirst), u"0"_qs);
    EXPECT_EQ(rows(d), (QStringList{u"1:08:1:08"_qs, u"1:10:1:08"_qs, u"2:08:0:"_qs, u"2:09:0:"_qs}));
    // kOther leaves level 1: his rows go, the level stays audited.
    EXPECT_EQ(setUpCall(*clerk, "D", 1, 1, 0, QString(), 0, QString(), kOther), u"0"_qs);
    EXPECT_EQ(rows(d), (QStringList{u"1:08:1:08"_qs, u"2:08:0:"_qs, u"2:09:0:"_qs}));
    EXPECT_EQ(act(*first, u'D', d, 2), u"1"_qs) << "the new auditor audits the last level";
    EXPECT_EQ(act(*second, u'U', d, 2), QStringLiteral("您只能对自己的审核操作进行取消审核！"));
    EXPECT_EQ(act(*first, u'U', d, 2), u"2"_qs);

    // Level 1 goes with its last auditor; a bill that reached only it has no
    // rows left and is a plain draft again, changeable by its maker.
    EXPECT_EQ(setUpCall(*clerk, "M", 0, 2, 1, u"总经理审核"_qs, 500, u"2"_qs), u"2"_qs) << "the order unchanged";
    const int small = storeForAudit(); // 200 < 500: level 1 only
    EXPECT_EQ(rows(small), (QStringList{u"1:08:0:"_qs}));
    EXPECT_EQ(setUpCall(*clerk, "D", 1, 1, 0, QString(), 0, QString(), kFirst), u"-5"_qs);
    EXPECT_EQ(levels(), (QStringList{u"2:2:总经理审核:500:操作员008,操作员009"_qs}));
    EXPECT_TRUE(rows(small).isEmpty());
    EXPECT_EQ(state(small), 1);
    EXPECT_EQ(checkFlow(*clerk, small), 2) << "below the level left: no longer the flow's";
    EXPECT_EQ(rows(d), (QStringList{u"2:08:0:"_qs, u"2:09:0:"_qs}));
    EXPECT_EQ(state(d), 4) << "nothing audited any more";

    // The last level stays while bills are in its flow.
    EXPECT_EQ(setUpCall(*clerk, "D", 0, 2), u"-3"_qs);
    EXPECT_EQ(setUpCall(*clerk, "D", 1, 2, 0, QString(), 0, QString(), kFirst), u"0"_qs);
    EXPECT_EQ(setUpCall(*clerk, "D", 1, 2, 0, QString(), 0, QString(), kSecond), u"-4"_qs);
    EXPECT_EQ(levels().size(), 1);
    EXPECT_EQ(act(*second, u'D', d, 2), u"1"_qs);
    ASSERT_GT(save(*second, pmSave, d), 0);
    EXPECT_EQ(setUpCall(*clerk, "D", 0, 2), u"0"_qs) << "no bill in the flow any more";
    EXPECT_TRUE(levels().isEmpty());
}

// An order is stored from its draft as a new order, whatever stored order
// happens to carry the draft's code (orders and bills are numbered apart),
// and once only.
TEST_P(BillAuditProcess, AnOrderStoredFromItsDraftIsANewOrderAndLeavesTheOthersAlone)
{
    const int first = saveOrder(150, kS1, {{kP, 5, 20, -1, kW1}});
    ASSERT_GT(first, 0);
    const QVariantList rows{rowPacket(150, kDate, kS1, {kP, 7, 20, -1, kW1})};
    const int d = process(pmDraft, ownerData(headPacket(150, kDate, kS1), rows)).result.toInt();
    ASSERT_GT(d, 0);
    auto storeFrom = [&](int draft) {
        return c
            ->call(u"ProcessBill",
                   {pmSave, true, ownerData(headPacket(150, kDate, kS1), rows, QVariantList{draft, 150, QString(), QString()}), QVariant()})
            .result.toInt();
    };
    const int made = storeFrom(d);
    ASSERT_GT(made, 0);
    EXPECT_NE(made, first);
    auto orderQty = [&](int order) {
        return db->scalar(QStringLiteral("SELECT COALESCE(SUM(qty), 0) FROM cddraftorder WHERE dcode = :p1"), {order}).toLongLong() / kQty;
    };
    EXPECT_EQ(orderQty(first), 5) << "the order that carries the draft's code is not touched";
    EXPECT_EQ(orderQty(made), 7);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT PostedTo FROM sd_lead WHERE dcode = :p1"), {d}).toInt(), made);
    EXPECT_EQ(storeFrom(d), -6061) << "stored once";
    EXPECT_EQ(storeFrom(first + d + 100), -8114) << "no such draft";
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM sd_leadorder")).toInt(), 2);
}

// A purchase order under a two-level flow: its draft waits, is audited at
// both levels, and is then stored as an order; the finish keeps the rows
// on the draft, which the lists show as finished.
TEST_P(BillAuditProcess, APurchaseOrderPassesTheFlowBeforeItIsStored)
{
    const int orderFunction = db->scalar(QStringLiteral("SELECT MIN(Fuc_no) FROM B_fuclb WHERE billstyle = 150")).toInt();
    ASSERT_GT(orderFunction, 0);
    for (const QString& id : {kClerk, kFirst, kSecond})
        db->grant(id, orderFunction);
    db->exec(QStringLiteral("UPDATE Xb_billstyle SET AudtgOrder = 1 WHERE billstyle = 150"));
    db->exec(QStringLiteral("INSERT INTO J_djaudlel (Billstyle, AuditlelID, AuditLeveal, AuditlelName, AuditlelTotal)"
                            " VALUES (150, 1, 1, '部门审核', 0), (150, 2, 2, '经理审核', 0)"));
    db->exec(QStringLiteral("INSERT INTO J_djaudaesor (Billstyle, AuditlelID, AESORID) VALUES (150, 1, :p1), (150, 2, :p2)"),
             {kFirst, kSecond});
    const int other = saveOrder(151, kC1, {{kP, 2, 30, -1, kW1}}); // an order numbered like the draft
    ASSERT_GT(other, 0);

    const QVariantList lines{rowPacket(150, kDate, kS1, {kP, 10, 20, -1, kW1})};
    auto storeOrder = [&](ServerConnection& s, int draft) {
        QVariantList head = headPacket(150, kDate, kS1).toList();
        for (QVariant& e : head)
            if (QVariantList element = e.toList(); element.at(0).toString() == u"@dTotal") {
                element[1] = 200.0;
                e = element;
            }
        return s
            .call(u"ProcessBill",
                  {pmSave, true, ownerData(head, lines, QVariantList{draft, draft > 0 ? 150 : 0, QString(), QString()}), QVariant()})
            .result.toInt();
    };
    EXPECT_EQ(storeOrder(*clerk, 0), -8196) << "a new order reaching a level is stored for audit first";
    EXPECT_EQ(execProc(*clerk, QStringLiteral("suc_Aud_jc;1"),
                       pairs({{QStringLiteral("@dCode"), 0},
                              {QStringLiteral("@billstyle"), 150},
                              {QStringLiteral("@dTotal"), 200.0},
                              {QStringLiteral("@Oper_id"), QString()}}))
                  .result.toInt(),
              1);
    const int d = process(pmDraft, ownerData(headPacket(150, kDate, kS1), lines), clerk.get()).result.toInt();
    ASSERT_GT(d, 0);
    EXPECT_EQ(execProc(*clerk, QStringLiteral("suc_Aud_mx;1"),
                       pairs({{QStringLiteral("@dCode"), d}, {QStringLiteral("@billstyle"), 150}, {QStringLiteral("@dTotal"), 200.0}}))
                  .result.toInt(),
              0);
    EXPECT_EQ(state(d), 4);
    EXPECT_EQ(list(*first, "W"), QStringList{QStringLiteral("%1:4").arg(d)});
    EXPECT_EQ(act(*second, u'D', d, 2), QStringLiteral("该类型单据是逐级审核，上一级尚未审核，因此本级暂不能审核！"));
    EXPECT_EQ(act(*first, u'D', d, 1), u"0"_qs);
    EXPECT_EQ(storeOrder(*second, d), -8196) << "not audited at every level";
    EXPECT_EQ(act(*second, u'D', d, 2), u"1"_qs);

    const int order = storeOrder(*second, d);
    ASSERT_GT(order, 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Draft FROM sd_leadorder WHERE dcode = :p1"), {order}).toInt(), 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COALESCE(SUM(qty), 0) FROM cddraftorder WHERE dcode = :p1"), {order}).toLongLong() / kQty,
              10);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COALESCE(SUM(qty), 0) FROM cddraftorder WHERE dcode = :p1"), {other}).toLongLong() / kQty,
              2);
    EXPECT_EQ(act(*second, u'F', d, 0, QString(), order + 1000), QStringLiteral("没有对应的单据！"));
    EXPECT_EQ(act(*second, u'F', d, 0, QString(), order), u"0"_qs);
    EXPECT_EQ(act(*second, u'F', d, 0, QString(), order), u"0"_qs) << "finishing twice changes nothing";
    EXPECT_EQ(rows(d), (QStringList{u"1:08:1:08"_qs, u"2:09:1:09"_qs})) << "the rows stay with the draft";
    EXPECT_EQ(list(*second, "W", 4), QStringList{QStringLiteral("%1:2").arg(d)}) << "finished";
    EXPECT_TRUE(list(*second, "W", 2).isEmpty());
    EXPECT_EQ(act(*second, u'U', d, 2), QStringLiteral("这是一张正式单据,无需取消审核！"));
    EXPECT_EQ(storeOrder(*second, d), -6061) << "stored once";

    // Deleted from the auditor's list: the draft and its rows go, the order stays.
    EXPECT_EQ(execProc(*second, QStringLiteral("Suc_Dj_AuditDelete;1"),
                       pairs({{QStringLiteral("@cKind"), QStringLiteral("W")},
                              {QStringLiteral("@dCode"), d},
                              {QStringLiteral("@Oper_id"), QString()}}))
                  .result.toInt(),
              0);
    EXPECT_TRUE(rows(d).isEmpty());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM sd_lead WHERE dcode = :p1"), {d}).toInt(), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM sd_leadorder WHERE dcode = :p1"), {order}).toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(Engines, BillAuditProcess, testing::Values(TestEngine::Sqlite, TestEngine::Postgres),
                         [](const auto& info) { return std::string(engineLabel(info.param)); });
