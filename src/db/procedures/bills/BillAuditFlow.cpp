/*
 * Decides whether a bill may be posted under the audit levels of its type. For a stored draft its
 * own state and audit rows are asked first, and once it has rows the amount no longer matters. A
 * bill without them is measured by its amount: auditLevelsOf reads the levels and
 * reachedAuditLevels picks those it reaches. Nothing here writes; the answer is a return code.
 */
#include "db/procedures/bills/BillAuditFlow.h"

#include "common/numeric/Decimal.h"
#include "db/engine/Connection.h"
#include "db/procedures/posting/BoundQuery.h"

namespace ledra::db {

QList<AuditLevel> auditLevelsOf(Connection& c, int billstyle)
{
    BoundQuery order(c, QStringLiteral("SELECT AudtgOrder FROM Xb_billstyle WHERE billstyle = :b"));
    order.bind(QStringLiteral("b"), billstyle).exec();
    return auditLevelsOf(c, billstyle, order.next() ? order.value(0).toInt() : 0);
}

QList<AuditLevel> auditLevelsOf(Connection& c, int billstyle, int auditOrder)
{
    if (auditOrder != 1 && auditOrder != 2)
        return {};
    // EXISTS lists a level once however many auditors it has, and drops one that nobody could
    // audit.
    BoundQuery q(c,
                 QStringLiteral("SELECT l.AuditlelID, l.AuditLeveal, l.AuditlelName, l.AuditlelTotal FROM J_djaudlel l"
                                " WHERE l.Billstyle = :b AND EXISTS (SELECT 1 FROM J_djaudaesor a"
                                " WHERE a.Billstyle = l.Billstyle AND a.AuditlelID = l.AuditlelID)"
                                " ORDER BY l.AuditLeveal, l.AuditlelID"));
    q.bind(QStringLiteral("b"), billstyle).exec();
    QList<AuditLevel> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toLongLong()});
    return out;
}

QList<AuditLevel> reachedAuditLevels(const QList<AuditLevel>& levels, const Decimal& amount)
{
    // Both sides are whole units, and the limit itself counts: at scale 4, -1500 becomes 15000000
    // and reaches a level whose total is 15000000.
    const qint64 units = amount.abs().unitsAt(Decimal::kMoneyScale);
    QList<AuditLevel> out;
    for (const AuditLevel& l : levels)
        if (units >= l.total)
            out.append(l);
    return out;
}

int auditGateOfPosting(Connection& c, qint64 draft, int billstyle, const Decimal& amount, std::optional<int> auditOrder)
{
    if (draft > 0) {
        BoundQuery stored(c, QStringLiteral("SELECT billstyle, Draft FROM sd_lead WHERE dcode = :d"));
        stored.bind(QStringLiteral("d"), draft).exec();
        if (stored.next()) {
            const int type = stored.value(0).toInt();
            const int state = stored.value(1).toInt();
            using namespace billstate;
            if (isStoredDraft(state)) {
                // The stored type decides here, not billstyle; without levels even a bill marked
                // wrong passes.
                if (auditLevelsOf(c, type).isEmpty())
                    return 0;
                if (state == kMarkedWrong)
                    return kAuditMarkedWrong;
                // SUM over no rows is NULL, hence the COALESCE; an aggregate without GROUP BY
                // always yields one row.
                BoundQuery rows(c,
                                QStringLiteral("SELECT COUNT(*), COALESCE(SUM(CASE WHEN AUDITSTATUS = 1 THEN 0 ELSE 1 END), 0),"
                                               " COALESCE(SUM(CASE WHEN AUDITSTATUS = 2 THEN 1 ELSE 0 END), 0)"
                                               " FROM J_dj_waitaud WHERE dCODE = :d"));
                rows.bind(QStringLiteral("d"), draft).exec();
                rows.next();
                if (rows.value(0).toLongLong() > 0) {
                    // A row marked wrong also counts as not audited, so it is tested first:
                    // statuses 1, 0, 2 give counts 3, 2, 1 and the marked-wrong refusal, while 1,
                    // 0 give 2, 1, 0 and not complete.
                    if (rows.value(2).toLongLong() > 0)
                        return kAuditMarkedWrong;
                    return rows.value(1).toLongLong() > 0 ? kAuditNotComplete : 0;
                }
                if (state != kDraft)
                    return kAuditNotComplete; // waiting without a single audit row
                // A plain draft that never entered the flow: as a new bill.
            }
        }
    }
    // Drafts not found or already posted also end up here. The caller's auditOrder belongs to
    // billstyle, so it serves only this lookup.
    const QList<AuditLevel> levels = auditOrder ? auditLevelsOf(c, billstyle, *auditOrder) : auditLevelsOf(c, billstyle);
    return reachedAuditLevels(levels, amount).isEmpty() ? 0 : kAuditNotComplete;
}

} // namespace ledra::db
