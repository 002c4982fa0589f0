// The set-up of business-flow control ("Suc_dj_audit_pz;1"): the tree of
// bill types with their audit order, the levels of a type and their
// auditors, and the changes of the set-up window and the level dialog.
// Level numbers and ids are drawn here, in the transaction that stores the
// level; a change of the set-up carries the bills in the flow along: an
// auditor added to a level gets the waiting rows of that level, one removed
// loses his, and a bill left without a single audit row becomes a plain
// draft again, which its maker can change and store into the flow anew.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/engine/DbError.h"
#include "db/procedures/bills/BillAuditFlow.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"
#include "db/procedures/posting/ResultFields.h"

namespace ledra::db {
namespace {

using fields::dec;
using fields::num;
using fields::str;
using param::decimal;
using param::integer;
using param::text;

constexpr int kSetUpRight = 3095; // 业务流程控制设置
constexpr int kDatabaseFailure = -1;
constexpr int kOrderLocked = -2;    // the order of a type with unfinished audits
constexpr int kLastLevelInUse = -3; // deleting the last level of a type with unfinished audits
constexpr int kLastAuditorInUse = -4;
constexpr int kLevelWentWithAuditor = -5;

// Bills of the type that are in the flow and not finished (a draft that was
// posted has finished, whether or not its rows followed the posted bill yet).
bool hasUnfinishedAudits(Connection& c, int billstyle)
{
    BoundQuery q(c,
                 QStringLiteral("SELECT 1 FROM J_dj_waitaud w JOIN sd_lead h ON h.dcode = w.dCODE"
                                " WHERE w.Billstyle = :b AND h.Draft IN (4, 5, 6) AND h.PostedTo = 0"));
    return q.bind(QStringLiteral("b"), billstyle).exec().next();
}

int levelsWithAuditors(Connection& c, int billstyle)
{
    return int(auditLevelsOf(c, billstyle, 1).size());
}

struct Level {
    int id = 0;
    int number = 0;
};

std::optional<Level> levelOf(Connection& c, int billstyle, int id)
{
    BoundQuery q(c, QStringLiteral("SELECT AuditlelID, AuditLeveal FROM J_djaudlel WHERE Billstyle = :b AND AuditlelID = :i"));
    q.bind(QStringLiteral("b"), billstyle).bind(QStringLiteral("i"), id).exec();
    if (!q.next())
        return std::nullopt;
    return Level{q.value(0).toInt(), q.value(1).toInt()};
}

// Each unfinished bill of the type (of every type for 0) whose rows
// changed: its state from what is left; without rows it is a plain draft
// again.
void settleBillsOf(Connection& c, int billstyle)
{
    BoundQuery bills(c,
                     QStringLiteral("SELECT dcode FROM sd_lead WHERE (:b = 0 OR billstyle = :b2) AND Draft IN (4, 5, 6) AND PostedTo = 0"));
    bills.bind(QStringLiteral("b"), billstyle).bind(QStringLiteral("b2"), billstyle).exec();
    QList<qint64> codes;
    while (bills.next())
        codes.append(bills.value(0).toLongLong());
    for (const qint64 d : codes) {
        BoundQuery rows(c,
                        QStringLiteral(
                            "SELECT COUNT(*), COALESCE(SUM(CASE WHEN AUDITSTATUS = 2 THEN 1 ELSE 0 END), 0),"
                            " COALESCE(SUM(CASE WHEN AUDITSTATUS = 1 THEN 1 ELSE 0 END), 0) FROM J_dj_waitaud WHERE dCODE = :d"));
        rows.bind(QStringLiteral("d"), d).exec();
        rows.next();
        const int state = rows.value(0).toLongLong() == 0 ? billstate::kDraft
            : rows.value(1).toLongLong() > 0              ? billstate::kMarkedWrong
            : rows.value(2).toLongLong() > 0              ? billstate::kBegun
                                                          : billstate::kWaiting;
        BoundQuery(c, QStringLiteral("UPDATE sd_lead SET Draft = :s WHERE dcode = :d"))
            .bind(QStringLiteral("s"), state)
            .bind(QStringLiteral("d"), d)
            .exec();
    }
}

// The rows of a level at the unfinished bills of its type.
void deleteWaitingRows(Connection& c, int billstyle, int number, const QString& auditor = QString())
{
    BoundQuery(c,
               QStringLiteral("DELETE FROM J_dj_waitaud WHERE Billstyle = :b AND Auditlel = :l AND (:a = '' OR AESORID = :a2)"
                              " AND dCODE IN (SELECT dcode FROM sd_lead WHERE Draft IN (4, 5, 6) AND PostedTo = 0)"))
        .bind(QStringLiteral("b"), billstyle)
        .bind(QStringLiteral("l"), number)
        .bind(QStringLiteral("a"), auditor)
        .bind(QStringLiteral("a2"), auditor)
        .exec();
}

void deleteLevel(Connection& c, int billstyle, const Level& level)
{
    BoundQuery(c, QStringLiteral("DELETE FROM J_djaudaesor WHERE Billstyle = :b AND AuditlelID = :i"))
        .bind(QStringLiteral("b"), billstyle)
        .bind(QStringLiteral("i"), level.id)
        .exec();
    BoundQuery(c, QStringLiteral("DELETE FROM J_djaudlel WHERE Billstyle = :b AND AuditlelID = :i"))
        .bind(QStringLiteral("b"), billstyle)
        .bind(QStringLiteral("i"), level.id)
        .exec();
    deleteWaitingRows(c, billstyle, level.number);
    settleBillsOf(c, billstyle);
}

// 'B': the bill-type tree with the audit order of each type.
void typeTree(ProcedureCall& call)
{
    BoundQuery q(call.connection(),
                 QStringLiteral("SELECT dataid, parid, child, Name, billstyle, AudtgOrder FROM Xb_billstyle"
                                " WHERE Deled = 0 ORDER BY dataid"));
    q.exec();
    DataPacket out({str("dataid", 25), str("PId", 25), num("Lel"), str("Name", 30), num("billstyle"), num("AudtgOrder")});
    while (q.next()) {
        const QString id = q.value(0).toString();
        out.appendRow({id, q.value(1), qint64(id.size() / 5), q.value(3), q.value(4), q.value(5)});
    }
    call.setResult(std::move(out));
    call.setReturnValue(0);
}

// 'R': lMode 0 the levels of the type with their auditors' names; 1 the
// auditors of level @zdy1; 2 whether @Oper_ID audits level @zdy1 (testid).
void readSetUp(ProcedureCall& call, int billstyle)
{
    Connection& c = call.connection();
    const qint64 mode = call.integer(u"@lMode");
    const int level = int(call.integer(u"@zdy1"));
    if (mode == 0) {
        BoundQuery q(c,
                     QStringLiteral("SELECT l.AuditlelID, l.Billstyle, l.AuditLeveal, l.AuditlelName, l.AuditlelTotal FROM J_djaudlel l"
                                    " WHERE l.Billstyle = :b ORDER BY l.AuditLeveal, l.AuditlelID"));
        q.bind(QStringLiteral("b"), billstyle).exec();
        QList<QVariantList> levels; // read whole first: the names are asked one statement at a time
        while (q.next())
            levels.append({q.value(0), q.value(1), q.value(2), q.value(3),
                           QVariant::fromValue(Decimal(q.value(4).toLongLong(), Decimal::kMoneyScale))});
        DataPacket out(
            {num("AuditlelID"), num("billstyle"), num("Auditlel"), str("AuditName", 30), dec("AuditTotal", 4), str("AESORName", 250)});
        for (QVariantList& row : levels) {
            BoundQuery names(c,
                             QStringLiteral(
                                 "SELECT COALESCE(e.wh_mc, a.AESORID) FROM J_djaudaesor a LEFT JOIN etion e ON e.dataid = a.AESORID"
                                 " WHERE a.Billstyle = :b AND a.AuditlelID = :i ORDER BY a.AESORID"));
            names.bind(QStringLiteral("b"), billstyle).bind(QStringLiteral("i"), row.at(0).toInt()).exec();
            QStringList who;
            while (names.next())
                who.append(names.value(0).toString());
            row.append(who.join(u','));
            out.appendRow(row);
        }
        call.setResult(std::move(out));
    } else {
        const QString who = mode == 2 ? call.text(u"@Oper_ID").trimmed() : QString();
        BoundQuery q(c,
                     QStringLiteral("SELECT a.AuditlelID, a.AESORID, COALESCE(e.wh_mc, ''), COALESCE(e.aCode, '') FROM J_djaudaesor a"
                                    " LEFT JOIN etion e ON e.dataid = a.AESORID WHERE a.Billstyle = :b AND a.AuditlelID = :i"
                                    " AND (:w = '' OR a.AESORID = :w2) ORDER BY e.aCode, a.AESORID"));
        q.bind(QStringLiteral("b"), billstyle)
            .bind(QStringLiteral("i"), level)
            .bind(QStringLiteral("w"), who)
            .bind(QStringLiteral("w2"), who)
            .exec();
        DataPacket out = mode == 2 ? DataPacket({str("testid", 25)})
                                   : DataPacket({num("AuditlelID"), str("AESORID", 25), str("wh_mc", 60), str("acode", 25)});
        while (q.next())
            out.appendRow(mode == 2 ? QVariantList{q.value(1)} : QVariantList{q.value(0), q.value(1), q.value(2), q.value(3)});
        call.setResult(std::move(out));
    }
    call.setReturnValue(0);
}

// 'A' / 'M' lMode 0: the level (new: its number and id drawn here) with its
// name, amount and the type's audit order (@zdy2: 0 paused, 1 level by
// level, 2 any order); the level id, or -2 when the order of a type with
// unfinished audits would change.
void saveLevel(ProcedureCall& call, int billstyle, bool adding)
{
    Connection& c = call.connection();
    const int order = int(call.integer(u"@zdy2"));
    const QString name = call.text(u"@zdy3").trimmed().left(30);
    const qint64 total = call.decimal(u"@dTotal").value_or(Decimal(0, 4)).unitsAt(Decimal::kMoneyScale);
    if (order < 0 || order > 2)
        throw DbError(QStringLiteral("审核顺序只能是 0（暂停审核）、1（逐级审核）或 2（无序审核）。"));
    if (total < 0 && order != 0)
        throw DbError(QStringLiteral("请录入不小于0的数字！"));
    BoundQuery current(c, QStringLiteral("SELECT AudtgOrder FROM Xb_billstyle WHERE billstyle = :b"));
    current.bind(QStringLiteral("b"), billstyle).exec();
    if (!current.next())
        throw DbError(QStringLiteral("没有单据类型 %1。").arg(billstyle));
    if (current.value(0).toInt() != order && hasUnfinishedAudits(c, billstyle)) {
        call.setReturnValue(kOrderLocked);
        return;
    }
    int id = call.text(u"@szzcId").trimmed().toInt();
    if (adding) {
        BoundQuery next(c,
                        QStringLiteral("SELECT COALESCE(MAX(AuditlelID), 0) + 1, COALESCE(MAX(AuditLeveal), 0) + 1 FROM J_djaudlel"
                                       " WHERE Billstyle = :b"));
        next.bind(QStringLiteral("b"), billstyle).exec();
        next.next();
        id = next.value(0).toInt();
        BoundQuery(c,
                   QStringLiteral("INSERT INTO J_djaudlel (Billstyle, AuditlelID, AuditLeveal, AuditlelName, AuditlelTotal)"
                                  " VALUES (:b, :i, :n, :name, :t)"))
            .bind(QStringLiteral("b"), billstyle)
            .bind(QStringLiteral("i"), id)
            .bind(QStringLiteral("n"), next.value(1).toInt())
            .bind(QStringLiteral("name"), name)
            .bind(QStringLiteral("t"), total)
            .exec();
    } else {
        if (!levelOf(c, billstyle, id))
            throw DbError(QStringLiteral("没有这个审核级别。"));
        BoundQuery(c,
                   QStringLiteral(
                       "UPDATE J_djaudlel SET AuditlelName = :name, AuditlelTotal = :t WHERE Billstyle = :b AND AuditlelID = :i"))
            .bind(QStringLiteral("name"), name)
            .bind(QStringLiteral("t"), total)
            .bind(QStringLiteral("b"), billstyle)
            .bind(QStringLiteral("i"), id)
            .exec();
    }
    BoundQuery(c, QStringLiteral("UPDATE Xb_billstyle SET AudtgOrder = :o WHERE billstyle = :b"))
        .bind(QStringLiteral("o"), order)
        .bind(QStringLiteral("b"), billstyle)
        .exec();
    call.setReturnValue(id);
}

// 'A' lMode 1: @szzcId becomes an auditor of level @zdy1 (once); the bills
// waiting at that level give him his rows.
void addAuditor(ProcedureCall& call, int billstyle)
{
    Connection& c = call.connection();
    const QString who = requiredText(call, u"@szzcId");
    const std::optional<Level> level = levelOf(c, billstyle, int(call.integer(u"@zdy1")));
    if (!level)
        throw DbError(QStringLiteral("没有这个审核级别。"));
    BoundQuery known(c, QStringLiteral("SELECT 1 FROM B_ZYqx WHERE zcid = :o"));
    if (!known.bind(QStringLiteral("o"), who).exec().next())
        throw DbError(QStringLiteral("%1 不是操作员。").arg(who));
    BoundQuery already(c, QStringLiteral("SELECT 1 FROM J_djaudaesor WHERE Billstyle = :b AND AuditlelID = :i AND AESORID = :o"));
    if (already.bind(QStringLiteral("b"), billstyle).bind(QStringLiteral("i"), level->id).bind(QStringLiteral("o"), who).exec().next()) {
        call.setReturnValue(0);
        return;
    }
    BoundQuery(c, QStringLiteral("INSERT INTO J_djaudaesor (Billstyle, AuditlelID, AESORID) VALUES (:b, :i, :o)"))
        .bind(QStringLiteral("b"), billstyle)
        .bind(QStringLiteral("i"), level->id)
        .bind(QStringLiteral("o"), who)
        .exec();
    // One row like the level's first at each unfinished bill that has the level.
    BoundQuery(c,
               QStringLiteral("INSERT INTO J_dj_waitaud (dCODE, Billstyle, Auditlel, AuditlelName, AuditlelTotal, AESORID, AUDITSTATUS,"
                              " Oper_id, RemarkMemo) SELECT w.dCODE, w.Billstyle, w.Auditlel, w.AuditlelName, w.AuditlelTotal, :o,"
                              " w.AUDITSTATUS, w.Oper_id, w.RemarkMemo FROM J_dj_waitaud w JOIN sd_lead h ON h.dcode = w.dCODE"
                              " WHERE w.Billstyle = :b AND w.Auditlel = :l AND h.Draft IN (4, 5, 6) AND h.PostedTo = 0"
                              " AND w.ID = (SELECT MIN(f.ID) FROM J_dj_waitaud f WHERE f.dCODE = w.dCODE AND f.Auditlel = w.Auditlel)"))
        .bind(QStringLiteral("o"), who)
        .bind(QStringLiteral("b"), billstyle)
        .bind(QStringLiteral("l"), level->number)
        .exec();
    call.setReturnValue(0);
}

// 'D' lMode 1: @Oper_ID is no longer an auditor of level @zdy1. The last
// auditor takes the level with him (-5), unless it is the type's last level
// and bills are in its flow (-4).
void removeAuditor(ProcedureCall& call, int billstyle)
{
    Connection& c = call.connection();
    const QString who = call.text(u"@Oper_ID").trimmed();
    const std::optional<Level> level = levelOf(c, billstyle, int(call.integer(u"@zdy1")));
    if (!level || who.isEmpty())
        throw DbError(QStringLiteral("没有这个审核人。"));
    BoundQuery others(c, QStringLiteral("SELECT COUNT(*) FROM J_djaudaesor WHERE Billstyle = :b AND AuditlelID = :i AND AESORID <> :o"));
    others.bind(QStringLiteral("b"), billstyle).bind(QStringLiteral("i"), level->id).bind(QStringLiteral("o"), who).exec();
    others.next();
    if (others.value(0).toLongLong() == 0) {
        if (levelsWithAuditors(c, billstyle) <= 1 && hasUnfinishedAudits(c, billstyle)) {
            call.setReturnValue(kLastAuditorInUse);
            return;
        }
        deleteLevel(c, billstyle, *level);
        call.setReturnValue(kLevelWentWithAuditor);
        return;
    }
    BoundQuery(c, QStringLiteral("DELETE FROM J_djaudaesor WHERE Billstyle = :b AND AuditlelID = :i AND AESORID = :o"))
        .bind(QStringLiteral("b"), billstyle)
        .bind(QStringLiteral("i"), level->id)
        .bind(QStringLiteral("o"), who)
        .exec();
    deleteWaitingRows(c, billstyle, level->number, who);
    settleBillsOf(c, billstyle);
    call.setReturnValue(0);
}

void auditSetUp(ProcedureCall& call)
{
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    const int billstyle = int(call.integer(u"@billstyle"));
    const qint64 lMode = call.integer(u"@lMode");
    Connection& c = call.connection();
    if (mode == u"B")
        return typeTree(call);
    if (mode == u"R")
        return readSetUp(call, billstyle);
    if ((mode == u"A" || mode == u"M") && lMode == 0)
        return saveLevel(call, billstyle, mode == u"A");
    if (mode == u"A" && lMode == 1)
        return addAuditor(call, billstyle);
    if (mode == u"D" && lMode == 1)
        return removeAuditor(call, billstyle);
    if (mode == u"D" && lMode == 0) {
        const std::optional<Level> level = levelOf(c, billstyle, int(call.integer(u"@zdy1")));
        if (!level) {
            call.setReturnValue(kDatabaseFailure);
            return;
        }
        if (levelsWithAuditors(c, billstyle) <= 1 && hasUnfinishedAudits(c, billstyle)) {
            call.setReturnValue(kLastLevelInUse);
            return;
        }
        deleteLevel(c, billstyle, *level);
        call.setReturnValue(0);
        return;
    }
    throw DbError(QStringLiteral("Suc_dj_audit_pz 不认识的操作 %1/%2。").arg(mode).arg(lMode));
}

CallRight setUpRight(const ProcedureCall& call)
{
    const QString mode = call.text(u"@cMode").trimmed().toUpper();
    return CallRight{.changes = mode != u"B" && mode != u"R", .functionRight = kSetUpRight};
}

// The audit list's clearing of audit rows by kind: 'A' every row, 'E' the
// rows of the bills marked wrong, 'F' the rows of the finished ones (a
// posted bill's, or a posted draft's whose rows stayed with it: an order's,
// a finish that never came). A bill still in the flow whose rows went is a
// plain draft again, so that its maker can store it into the flow anew
// rather than leave it waiting for an audit that has no rows.
void clearAuditRows(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString kind = call.text(u"@cKind").trimmed().toUpper();
    QString where; // 'A': none
    if (kind == u"E")
        where = QStringLiteral(" WHERE dCODE IN (SELECT dcode FROM sd_lead WHERE Draft = 6 AND PostedTo = 0)");
    else if (kind == u"F")
        where = QStringLiteral(" WHERE dCODE IN (SELECT dcode FROM sd_lead WHERE Draft = 2 OR (PostedTo <> 0 AND Draft IN (4, 5, 6)))");
    else if (kind != u"A")
        throw DbError(QStringLiteral("清除审核单据只有 A（所有的）、E（已标错的）和 F（已完成的）三种。"));
    BoundQuery(c, QStringLiteral("DELETE FROM J_dj_waitaud") + where).exec();
    settleBillsOf(c, 0);
    call.setReturnValue(0);
}

} // namespace

void registerBillAuditSetUp(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("Suc_Dj_AuditClear;1"),
                      .params = {text("@cKind", 1)},
                      .body = clearAuditRows,
                      .description = QStringLiteral("clears the audit rows of every bill (A), of the bills marked wrong (E) or of the "
                                                    "finished ones (F); bills left in the flow without rows are plain drafts again"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      // Rows of every operator's bills: the set-up's function.
                      .rightOfCall = [](const ProcedureCall&) { return CallRight{.changes = true, .functionRight = kSetUpRight}; }});
    c.procedures.add({.name = QStringLiteral("Suc_dj_audit_pz;1"),
                      .params = {text("@cMode", 1), integer("@billstyle"), integer("@lMode"), integer("@zdy1"), integer("@zdy2"),
                                 text("@zdy3", 30), decimal("@dTotal", 4, param::In), text("@szzcId", 25), text("@Oper_ID", 25)},
                      .body = auditSetUp,
                      .description = QStringLiteral("the set-up of business-flow control: the bill-type tree (B), a type's levels and "
                                                    "a level's auditors (R), saving a level (A/M), adding (A) and removing (D) an "
                                                    "auditor, deleting a level (D)"),
                      .readOnly = false,
                      // -5 reports a removal that took its level along: stored. The
                      // refusals -1..-4 are answered before anything is written.
                      .commitRule = CommitRule::returnAtLeast(kLevelWentWithAuditor),
                      .rightOfCall = setUpRight});
}

} // namespace ledra::db
