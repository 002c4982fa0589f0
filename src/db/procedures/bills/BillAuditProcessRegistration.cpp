// The audit list's procedures of business-flow control: the actions on a
// level of a bill in the flow ("Suc_Dj_AuditProcess;1": audit, cancel the
// audit, mark wrong, cancel the mark, finish after the post) and the lists
// of the audit list ("Suc_Read_auditdatainf;1": the bills submitted to the
// operator or by him, the audit rows of a bill). The set-up and the rows
// are described in BillAuditFlow.h; the rules of an action are shared with
// the client (common/bills/BillAuditRules.h), the server applies them to
// whatever a client sends.
#include "common/bills/BillAuditRules.h"
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/ledger/Calendar.h"
#include "db/procedures/bills/BillAuditFlow.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/operators/Rights.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/PostingStore.h"
#include "db/procedures/posting/ResultFields.h"

#include <QtCore/QHash>

namespace ledra::db {
namespace {

using namespace bills;
using fields::dec;
using fields::num;
using fields::str;
using param::integer;
using param::text;

// The function of the audit list (审核单据查询): acting on audit rows and
// reading them needs it; which levels an operator acts on is his place
// among the auditors of the level.
constexpr int kAuditListRight = 3241;
constexpr int kOptionAuditorNotMaker = 29;

QChar modeOf(const ProcedureCall& call)
{
    const QString m = call.text(u"@cMode").trimmed().toUpper();
    return m.isEmpty() ? QChar() : m.at(0);
}

struct BillInFlow {
    int billstyle = 0;
    int state = 0;
    QString maker;
    qint64 postedTo = 0;
};

std::optional<BillInFlow> billOf(Connection& c, qint64 dcode)
{
    BoundQuery q(c, QStringLiteral("SELECT billstyle, Draft, ZDR, PostedTo FROM sd_lead WHERE dcode = :d"));
    q.bind(QStringLiteral("d"), dcode).exec();
    if (!q.next())
        return std::nullopt;
    return BillInFlow{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed(), q.value(3).toLongLong()};
}

// The status (of the first row) of every level of a bill, by level.
QMap<int, int> levelStatuses(Connection& c, qint64 dcode)
{
    BoundQuery q(c, QStringLiteral("SELECT Auditlel, AUDITSTATUS FROM J_dj_waitaud WHERE dCODE = :d ORDER BY Auditlel, ID"));
    q.bind(QStringLiteral("d"), dcode).exec();
    QMap<int, int> out;
    while (q.next())
        if (!out.contains(q.value(0).toInt()))
            out.insert(q.value(0).toInt(), q.value(1).toInt());
    return out;
}

bool auditsLevel(Connection& c, qint64 dcode, int level, const QString& operatorId)
{
    BoundQuery q(c, QStringLiteral("SELECT 1 FROM J_dj_waitaud WHERE dCODE = :d AND Auditlel = :l AND AESORID = :o"));
    return q.bind(QStringLiteral("d"), dcode).bind(QStringLiteral("l"), level).bind(QStringLiteral("o"), operatorId).exec().next();
}

// Whether the operator's own action left the level in the status (the
// cancel of an audit or a mark is his who made it).
bool ownAction(Connection& c, qint64 dcode, int level, int status, const QString& operatorId)
{
    BoundQuery q(c, QStringLiteral("SELECT 1 FROM J_dj_waitaud WHERE dCODE = :d AND Auditlel = :l AND AUDITSTATUS = :s AND Oper_id = :o"));
    return q.bind(QStringLiteral("d"), dcode)
        .bind(QStringLiteral("l"), level)
        .bind(QStringLiteral("s"), status)
        .bind(QStringLiteral("o"), operatorId)
        .exec()
        .next();
}

int auditOrderOf(Connection& c, int billstyle)
{
    BoundQuery q(c, QStringLiteral("SELECT AudtgOrder FROM Xb_billstyle WHERE billstyle = :b"));
    q.bind(QStringLiteral("b"), billstyle).exec();
    return q.next() ? q.value(0).toInt() : -1;
}

// The level's rows from one status into another, by the operator; a level
// another call changed in the meantime is refused.
void moveLevel(Connection& c, qint64 dcode, int level, int from, int to, const QString& actor, const QString& remark)
{
    BoundQuery q(c,
                 QStringLiteral("UPDATE J_dj_waitaud SET AUDITSTATUS = :to, Oper_id = :o, RemarkMemo = :r"
                                " WHERE dCODE = :d AND Auditlel = :l AND AUDITSTATUS = :from"));
    q.bind(QStringLiteral("to"), to)
        .bind(QStringLiteral("o"), actor)
        .bind(QStringLiteral("r"), remark)
        .bind(QStringLiteral("d"), dcode)
        .bind(QStringLiteral("l"), level)
        .bind(QStringLiteral("from"), from)
        .exec();
    if (q.rowsAffected() <= 0)
        throw DbError(QStringLiteral("该单据的审核状态已被其他用户改变，请重新查询后再操作。"));
}

// The bill's state from its levels: marked wrong while a level is, begun
// while a level is audited, else waiting.
int stateFromLevels(const QMap<int, int>& levels)
{
    bool audited = false;
    for (const int s : levels) {
        if (s == auditstatus::kMarkedWrong)
            return billstate::kMarkedWrong;
        audited = audited || s == auditstatus::kAudited;
    }
    return audited ? billstate::kBegun : billstate::kWaiting;
}

// 'F' of an order: the audited draft dCode made the stored order @NewdCode.
// Orders are kept apart from bills (sd_leadorder, whose codes are not those
// of sd_lead), so the rows stay on the draft, which points at its order,
// and are marked finished there (DRAFTdCODE the draft itself).
void finishOrderAudit(ProcedureCall& call, qint64 dcode, const BillInFlow& draft)
{
    Connection& c = call.connection();
    const qint64 order = requiredInteger(call, u"@NewdCode");
    BoundQuery stored(c, QStringLiteral("SELECT Draft FROM sd_leadorder WHERE dcode = :o AND billstyle = :b"));
    if (!stored.bind(QStringLiteral("o"), order).bind(QStringLiteral("b"), draft.billstyle).exec().next()
        || stored.value(0).toInt() != billstate::kPosted)
        throw DbError(QStringLiteral("没有对应的单据！"));
    if (draft.postedTo != order)
        throw DbError(QStringLiteral("单据【%1】不是由审核单据【%2】过账生成的。").arg(order).arg(dcode));
    BoundQuery(c, QStringLiteral("UPDATE J_dj_waitaud SET DRAFTdCODE = :d WHERE dCODE = :d")).bind(QStringLiteral("d"), dcode).exec();
    call.setReturnValue(0);
}

// 'F': the audited draft dCode was posted as @NewdCode; its audit rows
// follow the posted bill, remembering the draft (DRAFTdCODE). Repeating it
// changes nothing.
void finishAudit(ProcedureCall& call, qint64 dcode)
{
    Connection& c = call.connection();
    const qint64 posted = requiredInteger(call, u"@NewdCode");
    const std::optional<BillInFlow> draft = billOf(c, dcode);
    if (draft && isOrderBillType(draft->billstyle)) {
        finishOrderAudit(call, dcode, *draft);
        return;
    }
    const std::optional<BillInFlow> bill = billOf(c, posted);
    if (!bill || bill->state != billstate::kPosted)
        throw DbError(QStringLiteral("没有对应的单据！"));
    BoundQuery done(c, QStringLiteral("SELECT 1 FROM J_dj_waitaud WHERE dCODE = :p AND DRAFTdCODE = :d"));
    if (done.bind(QStringLiteral("p"), posted).bind(QStringLiteral("d"), dcode).exec().next()) {
        call.setReturnValue(0);
        return;
    }
    if (!draft || draft->postedTo != posted)
        throw DbError(QStringLiteral("单据【%1】不是由审核单据【%2】过账生成的。").arg(posted).arg(dcode));
    BoundQuery(c, QStringLiteral("UPDATE J_dj_waitaud SET dCODE = :p, DRAFTdCODE = :d WHERE dCODE = :d"))
        .bind(QStringLiteral("p"), posted)
        .bind(QStringLiteral("d"), dcode)
        .exec();
    call.setReturnValue(0);
}

// "@cMode" on level "@Auditlel" of the bill "@dCode" for the session's
// operator, who must be an auditor of that level; the bill, the level and
// its neighbours must be in a state the action is allowed from. A refusal
// is a message; -5 the maker of the bill under option 29. Acting on a level
// acts for all its auditors.
void auditProcess(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString op = callerOperator(call, u"@Oper_id");
    const QChar mode = modeOf(call);
    const qint64 dcode = requiredInteger(call, u"@dCode");
    if (mode == auditmode::kFinish) {
        finishAudit(call, dcode);
        return;
    }
    if (auditActionWord(mode).isEmpty())
        throw DbError(QStringLiteral("未知的审核操作：%1").arg(call.text(u"@cMode")));
    const int level = int(call.integer(u"@Auditlel"));
    const std::optional<BillInFlow> bill = billOf(c, dcode);
    if (!bill)
        throw DbError(QStringLiteral("没有对应的单据！"));
    if (level <= 0 || !auditsLevel(c, dcode, level, op))
        throw DbError(QStringLiteral("你无权对当前级别进行操作！"));
    const QMap<int, int> levels = levelStatuses(c, dcode);
    // A draft that was posted has finished its audit, even while its rows
    // have not followed the posted bill yet (the finish never came).
    const int state = bill->postedTo != 0 ? billstate::kPosted : bill->state;
    AuditLevelStates s{.billState = state, .levelStatus = levels.value(level), .auditOrder = auditOrderOf(c, bill->billstyle)};
    const auto at = levels.find(level);
    if (at != levels.begin())
        s.prevStatus = std::prev(at).value();
    if (std::next(at) != levels.end())
        s.nextStatus = std::next(at).value();
    if (const std::optional<QString> refusal = auditStateRefusal(mode, s))
        throw DbError(refusal->isEmpty() ? QStringLiteral("该单据类型的审核顺序不允许%1。").arg(auditActionWord(mode)) : *refusal);
    if (ledger::optionOn(c, kOptionAuditorNotMaker) && bill->maker == op) {
        call.setReturnValue(auditanswer::kMakerRefused);
        return;
    }

    using namespace auditstatus;
    int answer = 0;
    switch (mode.unicode()) {
    case auditmode::kAudit:
        moveLevel(c, dcode, level, kWaiting, kAudited, op, QString());
        answer = auditanswer::kAudited;
        break;
    case auditmode::kCancelAudit:
        if (!ownAction(c, dcode, level, kAudited, op))
            throw DbError(QStringLiteral("您只能对自己的审核操作进行取消审核！"));
        moveLevel(c, dcode, level, kAudited, kWaiting, QString(), QString());
        answer = auditanswer::kAuditCancelled;
        break;
    case auditmode::kMarkWrong:
        moveLevel(c, dcode, level, kWaiting, kMarkedWrong, op, call.text(u"@szRemarkMemo").left(200));
        answer = auditanswer::kMarkedWrong;
        break;
    default: // cancel the mark
        if (!ownAction(c, dcode, level, kMarkedWrong, op))
            throw DbError(QStringLiteral("您只能对自己的标错操作进行取消标错！"));
        moveLevel(c, dcode, level, kMarkedWrong, kWaiting, QString(), QString());
        answer = auditanswer::kMarkCancelled;
        break;
    }
    const QMap<int, int> after = levelStatuses(c, dcode);
    BoundQuery(c, QStringLiteral("UPDATE sd_lead SET Draft = :s WHERE dcode = :d"))
        .bind(QStringLiteral("s"), stateFromLevels(after))
        .bind(QStringLiteral("d"), dcode)
        .exec();
    if (answer == auditanswer::kAudited) {
        BoundQuery open(c, QStringLiteral("SELECT 1 FROM J_dj_waitaud WHERE dCODE = :d AND AUDITSTATUS <> :a"));
        if (!open.bind(QStringLiteral("d"), dcode).bind(QStringLiteral("a"), kAudited).exec().next())
            answer = auditanswer::kAuditedPostNow; // the last level: the list posts it now
    }
    call.setReturnValue(answer);
}

// Finishing needs the right of the posted bill's type (its post needed it),
// which is the audited draft's; the actions the audit list's function.
CallRight auditProcessRight(const ProcedureCall& call)
{
    if (modeOf(call) == auditmode::kFinish)
        if (const std::optional<BillInFlow> draft = billOf(call.connection(), call.integer(u"@dCode")))
            return CallRight{.changes = true, .billType = draft->billstyle};
    return CallRight{.changes = true, .functionRight = kAuditListRight};
}

// The items of "@dCode" off the audit list of "@cKind": 'M' the maker's
// list deletes a bill waiting for audit (its rows and its draft); 'W' the
// auditor's list a finished item (its rows and the draft its post left;
// the posted bill stays). Only the maker, respectively an auditor of the
// bill, deletes; the texts tell the rules.
void deleteAuditItem(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString op = callerOperator(call, u"@Oper_id");
    const QString kind = call.text(u"@cKind").trimmed().toUpper();
    const qint64 dcode = requiredInteger(call, u"@dCode");
    std::optional<BillInFlow> bill = billOf(c, dcode);
    if (bill && bill->postedTo != 0)
        bill->state = billstate::kPosted; // its post finished the audit, whether or not the finish came
    if (!bill || (bill->state != billstate::kWaiting && bill->state != billstate::kPosted))
        throw DbError(QStringLiteral("对不起，只有等待审核和完成审核的单据可以被删除！"));
    PostingStore store(c);
    if (kind == u"M") {
        if (bill->state == billstate::kPosted)
            throw DbError(QStringLiteral("系统约定：完成审核的单据只能在“提交给我的审核单据”中由审核人删除。"));
        if (bill->maker != op)
            throw DbError(QStringLiteral("只有制单人可以删除等待审核的单据。"));
        BoundQuery(c, QStringLiteral("DELETE FROM J_dj_waitaud WHERE dCODE = :d")).bind(QStringLiteral("d"), dcode).exec();
        store.deleteDraft(dcode);
    } else if (kind == u"W") {
        if (bill->state == billstate::kWaiting)
            throw DbError(QStringLiteral("系统约定：等待审核的单据只能在“我提交的待审核单据”中由制单人删除。"));
        BoundQuery auditor(c, QStringLiteral("SELECT DRAFTdCODE FROM J_dj_waitaud WHERE dCODE = :d AND AESORID = :o"));
        auditor.bind(QStringLiteral("d"), dcode).bind(QStringLiteral("o"), op).exec();
        if (!auditor.next())
            throw DbError(QStringLiteral("只有该单据的审核人可以删除完成审核的单据。"));
        // The rows are on the posted bill (remembering its draft), or still
        // on the posted draft itself (an order's, or a finish that never came).
        const qint64 draft = bill->postedTo != 0 ? dcode : auditor.value(0).toLongLong();
        if (draft > 0)
            store.deleteDraft(draft); // never a posted bill
        BoundQuery(c, QStringLiteral("DELETE FROM J_dj_waitaud WHERE dCODE = :d")).bind(QStringLiteral("d"), dcode).exec();
    } else {
        throw DbError(QStringLiteral("审核单据的列表只有 W（提交给我的）和 M（我提交的）两种。"));
    }
    call.setReturnValue(0);
}

// The state filter of the bill list: 1 waiting, 2 begun, 3 marked wrong,
// 4 finished (posted); 0 all.
int stateOfFilter(qint64 filter)
{
    switch (filter) {
    case 1:
        return billstate::kWaiting;
    case 2:
        return billstate::kBegun;
    case 3:
        return billstate::kMarkedWrong;
    case 4:
        return billstate::kPosted;
    default:
        return 0;
    }
}

void bindAll(BoundQuery& q, const QHash<QString, QVariant>& binds)
{
    for (auto it = binds.constBegin(); it != binds.constEnd(); ++it)
        q.bind(it.key(), it.value());
}

// 'B': the bills with audit rows that were submitted to the operator ('W':
// he audits one of their levels) or by him ('M': he made them), by partner,
// employee, state and date. 'A': the audit rows of the bill "@dCode", for
// its maker and its auditors.
void readAuditData(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString op = callerOperator(call, u"@Oper_ID");
    const QString kind = call.text(u"@cType").trimmed().toUpper();
    const QString what = call.text(u"@cMode").trimmed().toUpper();
    if (kind != u"W" && kind != u"M")
        throw DbError(QStringLiteral("审核单据的列表只有 W（提交给我的）和 M（我提交的）两种。"));
    QHash<QString, QVariant> binds{{QStringLiteral("op"), op}};
    auto addDates = [&](QString& sql, const char* column) {
        const std::pair<const char16_t*, const char*> dates[] = {{u"@szBeginDate", ">="}, {u"@szEndDate", "<="}};
        int n = 0;
        for (const auto& [name, cmp] : dates) {
            if (call.text(name).trimmed().isEmpty())
                continue;
            const QString key = QStringLiteral("date%1").arg(++n);
            sql += QStringLiteral(" AND %1 %2 :%3").arg(QLatin1StringView(column), QLatin1StringView(cmp), key);
            binds.insert(key, requiredDate(call, name).toString(QStringLiteral("yyyy-MM-dd")));
        }
    };
    if (what == u"A") {
        const qint64 dcode = requiredInteger(call, u"@dCode");
        binds.insert(QStringLiteral("d"), dcode);
        binds.insert(QStringLiteral("manager"), isManagerOperator(c, op) ? 1 : 0);
        QString sql = QStringLiteral(
            "SELECT w.Auditlel, w.AuditlelName, COALESCE(a.wh_mc, w.AESORID), w.AUDITSTATUS, w.AuditlelTotal, w.RemarkMemo, w.Billstyle,"
            " w.dCODE, w.AESORID, COALESCE(o.wh_mc, w.Oper_id) FROM J_dj_waitaud w LEFT JOIN etion a ON a.dataid = w.AESORID"
            " LEFT JOIN etion o ON o.dataid = w.Oper_id JOIN sd_lead h ON h.dcode = w.dCODE WHERE w.dCODE = :d"
            " AND (:manager = 1 OR h.ZDR = :op OR EXISTS (SELECT 1 FROM J_dj_waitaud m WHERE m.dCODE = w.dCODE AND m.AESORID = :op))"
            " ORDER BY w.Auditlel, w.ID");
        BoundQuery q(c, sql);
        bindAll(q, binds);
        q.exec();
        DataPacket out({num("Auditlel"), str("AuditlelName", 30), str("AESORName", 60), num("AuditStatus"), dec("AuditlelTotal", 4),
                        str("RemarkMemo", 200), num("billstyle"), num("dCode"), str("AESORID", 25), str("OptName", 60)});
        while (q.next())
            out.appendRow({q.value(0), q.value(1), q.value(2), q.value(3),
                           QVariant::fromValue(Decimal(q.value(4).toLongLong(), Decimal::kMoneyScale)), q.value(5), q.value(6), q.value(7),
                           q.value(8), q.value(9)});
        call.setResult(std::move(out));
        call.setReturnValue(0);
        return;
    }
    if (what != u"B")
        throw DbError(QStringLiteral("审核单据的查询只有 B（单据）和 A（审核明细）两种。"));
    QString sql = QStringLiteral(
        "SELECT h.Date, h.Number, h.ZY, h.DJJE, COALESCE(m.wh_mc, h.ZDR), COALESCE(e.wh_mc, ''), h.billstyle, h.RED_ndx, h.dcode,"
        " COALESCE(b.AudtgOrder, -1), CASE WHEN h.PostedTo <> 0 THEN 2 ELSE h.Draft END, h.ZDR FROM sd_lead h"
        " LEFT JOIN etion m ON m.dataid = h.ZDR"
        " LEFT JOIN etion e ON e.dataid = h.zcid LEFT JOIN Xb_billstyle b ON b.billstyle = h.billstyle"
        " WHERE EXISTS (SELECT 1 FROM J_dj_waitaud w WHERE w.dCODE = h.dcode");
    sql += kind == u"W" ? QStringLiteral(" AND w.AESORID = :op)") : QStringLiteral(") AND h.ZDR = :op");
    // A posted draft whose rows stayed with it (an order's; a finish that
    // never came) is finished.
    if (const int state = stateOfFilter(call.integer(u"@lMode")); state == billstate::kPosted) {
        sql += QStringLiteral(" AND (h.Draft = 2 OR (h.PostedTo <> 0 AND h.Draft IN (4, 5, 6)))");
    } else if (state != 0) {
        sql += QStringLiteral(" AND h.Draft = :state AND h.PostedTo = 0");
        binds.insert(QStringLiteral("state"), state);
    } else {
        sql += QStringLiteral(" AND h.Draft IN (2, 4, 5, 6)");
    }
    addIdPrefixFilters(call, QStringLiteral("h"), {{u"@@szdcid", "dcid"}, {u"@szEtype", "zcid"}}, sql, binds);
    addDates(sql, "h.Date");
    sql += QStringLiteral(" ORDER BY h.Date, h.dcode");
    BoundQuery q(c, sql);
    bindAll(q, binds);
    q.exec();
    DataPacket out({str("Date", 10), str("Number", 60), str("ZY", 250), dec("total", 4), str("ZDR_name", 60), str("eName", 60),
                    num("billstyle"), str("red_ndx", 1), num("dCode"), num("AudtgOrder"), num("DRAFT"), str("ZDR", 25)});
    while (q.next())
        out.appendRow({q.value(0), q.value(1), q.value(2), QVariant::fromValue(Decimal(q.value(3).toLongLong(), Decimal::kMoneyScale)),
                       q.value(4), q.value(5), q.value(6), q.value(7), q.value(8), q.value(9), q.value(10), q.value(11)});
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

} // namespace

void registerBillAuditProcess(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_Dj_AuditProcess;1"),
                      .params = {text("@cMode", 1), integer("@dCode"), integer("@NewdCode"), integer("@Auditlel"),
                                 text("@szRemarkMemo", 200), text("@Oper_id", 25)},
                      .body = auditProcess,
                      .description = QStringLiteral("an audit action on a level of a bill in the audit flow (D audit, U cancel the audit, "
                                                    "R mark wrong, C cancel the mark) by an auditor of the level; F moves the rows of "
                                                    "an audited draft to the bill posted from it"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = auditProcessRight});
    c.procedures.add({.name = QStringLiteral("Suc_Dj_AuditDelete;1"),
                      .params = {text("@cKind", 1), integer("@dCode"), text("@Oper_id", 25)},
                      .body = deleteAuditItem,
                      .description = QStringLiteral("deletes the items of a bill from the audit list: a bill waiting for audit by its "
                                                    "maker (M, with its draft), a finished one by an auditor (W, with the draft left)"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = [](const ProcedureCall&) { return CallRight{.changes = true, .functionRight = kAuditListRight}; }});
    c.procedures.add({.name = QStringLiteral("Suc_Read_auditdatainf;1"),
                      .params = {text("@cType", 1), text("@cMode", 1), text("@@szdcid", 25), text("@szEtype", 25), integer("@dCode"),
                                 integer("@lMode"), text("@szBeginDate", 10), text("@szEndDate", 10), text("@Oper_ID", 25)},
                      .body = readAuditData,
                      .description = QStringLiteral("the bills in the audit flow submitted to the operator (W) or by him (M), or the "
                                                    "audit rows of one of them"),
                      .readOnly = true,
                      .rightOfCall = [](const ProcedureCall&) { return CallRight{.functionRight = kAuditListRight}; }});
}

} // namespace ledra::db
