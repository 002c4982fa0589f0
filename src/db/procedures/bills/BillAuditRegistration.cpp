// Business-flow control of bills: whether saving a bill enters the audit
// flow of its type ("suc_Aud_jc;1") and the audit rows of a bill that was
// stored for audit ("suc_Aud_mx;1"). The set-up is J_djaudlel (levels with
// the amount from which they audit), J_djaudaesor (the auditors of a level)
// and AudtgOrder of Xb_billstyle; the rows of a bill are J_dj_waitaud.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/common/ProcedureHelpers.h"
#include "db/procedures/posting/BoundQuery.h"

#include <QtCore/QList>

namespace ledra::db {
namespace {

using param::decimal;
using param::integer;
using param::text;

// Answers of "suc_Aud_jc;1".
constexpr int kFlowNotUsed = 0;
constexpr int kEntersFlow = 1;
constexpr int kBelowRequirement = 2;
constexpr int kInFlowNotWrong = -1;
constexpr int kInFlowMakerOnly = -2;
// Answers of "suc_Aud_mx;1".
constexpr int kDetailMade = 0;
constexpr int kSetUpMissing = 2;
constexpr int kNotStored = -1;    // no stored draft of that type
constexpr int kNoLevelApplies = -3; // the amount reaches no level

// Draft states of sd_lead.
constexpr int kDraft = 1;
constexpr int kWaiting = 4;
constexpr int kBegun = 5;
constexpr int kMarkedWrong = 6;

struct Level {
    int id = 0;
    int level = 0;
    QString name;
    qint64 total = 0; // scale 4
};

// The levels of a type that have auditors, in their order; none when the
// type's audit order leaves the flow unused (0 no control, -1/-2 paused).
QList<Level> levelsOf(Connection& c, int billstyle)
{
    BoundQuery order(c, QStringLiteral("SELECT AudtgOrder FROM Xb_billstyle WHERE billstyle = :b"));
    order.bind(QStringLiteral("b"), billstyle).exec();
    if (!order.next())
        return {};
    if (const int o = order.value(0).toInt(); o != 1 && o != 2)
        return {};
    BoundQuery q(c, QStringLiteral("SELECT l.AuditlelID, l.AuditLeveal, l.AuditlelName, l.AuditlelTotal FROM J_djaudlel l"
                                   " WHERE l.Billstyle = :b AND EXISTS (SELECT 1 FROM J_djaudaesor a"
                                   " WHERE a.Billstyle = l.Billstyle AND a.AuditlelID = l.AuditlelID)"
                                   " ORDER BY l.AuditLeveal, l.AuditlelID"));
    q.bind(QStringLiteral("b"), billstyle).exec();
    QList<Level> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toLongLong()});
    return out;
}

// The bill amount at the set-up's scale; a bill's sign does not count.
qint64 amountOf(const ProcedureCall& call)
{
    return call.decimal(u"@dTotal").value_or(Decimal(0, 4)).abs().unitsAt(4);
}

QList<Level> reached(const QList<Level>& levels, qint64 amount)
{
    QList<Level> out;
    for (const Level& l : levels)
        if (amount >= l.total)
            out.append(l);
    return out;
}

struct StoredBill {
    int billstyle = 0;
    int draft = 0;
    QString maker;
};

std::optional<StoredBill> storedBill(Connection& c, qint64 dcode)
{
    if (dcode <= 0)
        return std::nullopt;
    BoundQuery q(c, QStringLiteral("SELECT billstyle, Draft, ZDR FROM sd_lead WHERE dcode = :d"));
    q.bind(QStringLiteral("d"), dcode).exec();
    if (!q.next())
        return std::nullopt;
    return StoredBill{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString().trimmed()};
}

// "@dCode" (0 for a new bill) of type "@billstyle" with the amount
// "@dTotal", saved by "@Oper_id" (the session's operator): 0 the type does
// not use the flow, 1 the bill enters it, 2 the amount reaches no level;
// a bill already in the flow: -1 while it is not marked wrong, -2 when it
// is marked wrong and the operator is not its maker (its maker may store
// it again: 1). A posted bill passed the flow when it was posted (0).
void checkBillAudit(ProcedureCall& call)
{
    Connection& c = call.connection();
    const QString operatorId = callerOperator(call, u"@Oper_id");
    const int billstyle = int(requiredInteger(call, u"@billstyle"));
    const QList<Level> levels = levelsOf(c, billstyle);
    if (levels.isEmpty()) {
        call.setReturnValue(kFlowNotUsed);
        return;
    }
    if (const std::optional<StoredBill> bill = storedBill(c, call.integer(u"@dCode"))) {
        if (bill->draft == kWaiting || bill->draft == kBegun) {
            call.setReturnValue(kInFlowNotWrong);
            return;
        }
        if (bill->draft == kMarkedWrong && bill->maker != operatorId) {
            call.setReturnValue(kInFlowMakerOnly);
            return;
        }
        if (bill->draft != kDraft && bill->draft != kMarkedWrong) {
            call.setReturnValue(kFlowNotUsed);
            return;
        }
    }
    call.setReturnValue(reached(levels, amountOf(call)).isEmpty() ? kBelowRequirement : kEntersFlow);
}

// The audit rows of the stored draft "@dCode" of type "@billstyle": one
// waiting row per level its amount "@dTotal" reaches and auditor of that
// level; rows of an earlier round go first. The bill then waits for audit
// (Draft 4). 0; 2 when the type has no audit set-up; -1 when there is no
// such draft; -3 when the amount reaches no level.
void createAuditDetail(ProcedureCall& call)
{
    Connection& c = call.connection();
    const qint64 dcode = requiredInteger(call, u"@dCode");
    const int billstyle = int(requiredInteger(call, u"@billstyle"));
    const std::optional<StoredBill> bill = storedBill(c, dcode);
    if (!bill || bill->billstyle != billstyle || (bill->draft != kDraft && bill->draft != kWaiting && bill->draft != kMarkedWrong)) {
        call.setReturnValue(kNotStored);
        return;
    }
    const QList<Level> levels = levelsOf(c, billstyle);
    if (levels.isEmpty()) {
        call.setReturnValue(kSetUpMissing);
        return;
    }
    const QList<Level> due = reached(levels, amountOf(call));
    if (due.isEmpty()) {
        call.setReturnValue(kNoLevelApplies);
        return;
    }
    BoundQuery(c, QStringLiteral("DELETE FROM J_dj_waitaud WHERE dCODE = :d")).bind(QStringLiteral("d"), dcode).exec();
    for (const Level& l : due) {
        BoundQuery(c, QStringLiteral("INSERT INTO J_dj_waitaud (dCODE, Billstyle, Auditlel, AuditlelName, AuditlelTotal, AESORID, AUDITSTATUS)"
                                     " SELECT :d, Billstyle, :lel, :name, :total, AESORID, 0 FROM J_djaudaesor"
                                     " WHERE Billstyle = :b AND AuditlelID = :id ORDER BY AESORID"))
            .bind(QStringLiteral("d"), dcode)
            .bind(QStringLiteral("lel"), l.level)
            .bind(QStringLiteral("name"), l.name)
            .bind(QStringLiteral("total"), l.total)
            .bind(QStringLiteral("b"), billstyle)
            .bind(QStringLiteral("id"), l.id)
            .exec();
    }
    BoundQuery(c, QStringLiteral("UPDATE sd_lead SET Draft = :w WHERE dcode = :d")).bind(QStringLiteral("w"), kWaiting).bind(QStringLiteral("d"), dcode).exec();
    call.setReturnValue(kDetailMade);
}

// The audit rows belong to the bill: the right of its type.
CallRight storedBillTypeRight(const ProcedureCall& call)
{
    if (const std::optional<StoredBill> bill = storedBill(call.connection(), call.integer(u"@dCode")))
        return CallRight{.changes = true, .billType = bill->billstyle};
    return CallRight{.changes = true, .anyOperator = true}; // the body answers -1
}

} // namespace

void registerBillAudit(Catalogues& c)
{
    c.procedures.add({.name = QStringLiteral("suc_Aud_jc;1"),
                      .params = {integer("@dCode"), integer("@billstyle"), decimal("@dTotal", 4, param::In), text("@Oper_id", 25)},
                      .body = checkBillAudit,
                      .description = QStringLiteral("whether saving a bill enters the audit flow of its type"),
                      .readOnly = true});
    c.procedures.add({.name = QStringLiteral("suc_Aud_mx;1"),
                      .params = {integer("@dCode"), integer("@billstyle"), decimal("@dTotal", 4, param::In)},
                      .body = createAuditDetail,
                      .description = QStringLiteral("the audit rows of a bill stored for audit; the bill then waits for audit"),
                      .readOnly = false,
                      .commitRule = CommitRule::returnAtLeast(0),
                      .rightOfCall = storedBillTypeRight});
}

} // namespace ledra::db
