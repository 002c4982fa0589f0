// Business-flow control of bills: whether saving a bill enters the audit
// flow of its type ("suc_Aud_jc;1") and the audit rows of a bill that was
// stored for audit ("suc_Aud_mx;1"); the set-up in BillAuditFlow.h.
#include "common/numeric/Decimal.h"
#include "db/catalogue/Catalogues.h"
#include "db/engine/Connection.h"
#include "db/procedures/bills/BillAuditFlow.h"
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
constexpr int kNotStored = -1;      // no stored draft of that type
constexpr int kNoLevelApplies = -3; // the amount reaches no level

using namespace billstate;

// The bill amount at the set-up's scale.
Decimal amountOf(const ProcedureCall& call)
{
    return call.decimal(u"@dTotal").value_or(Decimal(0, Decimal::kMoneyScale));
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
    const QList<AuditLevel> levels = auditLevelsOf(c, billstyle);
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
    call.setReturnValue(reachedAuditLevels(levels, amountOf(call)).isEmpty() ? kBelowRequirement : kEntersFlow);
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
    const QList<AuditLevel> levels = auditLevelsOf(c, billstyle);
    if (levels.isEmpty()) {
        call.setReturnValue(kSetUpMissing);
        return;
    }
    const QList<AuditLevel> due = reachedAuditLevels(levels, amountOf(call));
    if (due.isEmpty()) {
        call.setReturnValue(kNoLevelApplies);
        return;
    }
    BoundQuery(c, QStringLiteral("DELETE FROM J_dj_waitaud WHERE dCODE = :d")).bind(QStringLiteral("d"), dcode).exec();
    for (const AuditLevel& l : due) {
        BoundQuery(c,
                   QStringLiteral("INSERT INTO J_dj_waitaud (dCODE, Billstyle, Auditlel, AuditlelName, AuditlelTotal, AESORID, AUDITSTATUS)"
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
    BoundQuery(c, QStringLiteral("UPDATE sd_lead SET Draft = :w WHERE dcode = :d"))
        .bind(QStringLiteral("w"), kWaiting)
        .bind(QStringLiteral("d"), dcode)
        .exec();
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
