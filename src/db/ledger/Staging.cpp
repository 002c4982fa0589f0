#include "db/ledger/Staging.h"

#include "db/engine/Connection.h"
#include "db/engine/SqlQuery.h"
#include "db/ledger/LedgerSettings.h"

namespace ledra::db::ledger {

namespace {
constexpr qint64 kIdBlock = 64;
}

SessionDrafts& SessionDrafts::of(Connection& c)
{
    return c.sessionState<SessionDrafts>("ledger.drafts");
}

qint64 takeVoucherId(Connection& c)
{
    SessionDrafts& s = SessionDrafts::of(c);
    // A rollback may have taken back the counter's step of a block taken
    // inside a caller's transaction, and another session could then be
    // handed the same ids: such a block is given up at the first rollback
    // on the connection after it was taken (ids are not gap-free anyway).
    const qint64 rollbacks = c.dataStamp().rollbacks;
    const bool blockRolledBack = s.blockInCallersTransaction && rollbacks != s.rollbacksWhenTaken;
    if (s.nextId == 0 || s.nextId > s.blockEnd || blockRolledBack) {
        s.blockInCallersTransaction = c.transactionLevel() > 0;
        s.rollbacksWhenTaken = rollbacks;
        // Its own transaction level, committed with the caller's when there
        // is one. The counter is the ledger's own row: the settings the
        // writer keeps stay valid across it.
        const qint64 last = inTransaction(c, [&] {
            LedgerSettings& settings = LedgerSettings::of(c);
            SqlQuery(c, QStringLiteral("UPDATE Pz_Seq SET LastId = LastId + :n WHERE SeqName = 'voucher'"))
                .bind(QStringLiteral("n"), kIdBlock)
                .exec();
            settings.settle();
            return SqlQuery(c, QStringLiteral("SELECT LastId FROM Pz_Seq WHERE SeqName = 'voucher'")).exec().scalar().toLongLong();
        });
        s.nextId = last - kIdBlock + 1;
        s.blockEnd = last;
    }
    return s.nextId++;
}

qint64 SessionDrafts::stage(Connection& c, VoucherHeader header)
{
    VoucherDraft d;
    d.id = takeVoucherId(c);
    d.header = std::move(header);
    if (m_drafts.size() >= kMaxDrafts)
        m_drafts.removeFirst();
    m_drafts.append(std::move(d));
    return m_drafts.last().id;
}

bool SessionDrafts::addLine(qint64 id, VoucherLine line)
{
    for (VoucherDraft& d : m_drafts) {
        if (d.id != id)
            continue;
        if (d.lines.size() >= kMaxLines)
            return false;
        d.lines.append(std::move(line));
        return true;
    }
    return false;
}

std::optional<VoucherDraft> SessionDrafts::take(qint64 id)
{
    for (qsizetype i = 0; i < m_drafts.size(); ++i)
        if (m_drafts[i].id == id)
            return m_drafts.takeAt(i);
    return std::nullopt;
}

const VoucherDraft* SessionDrafts::find(qint64 id) const
{
    for (const VoucherDraft& d : m_drafts)
        if (d.id == id)
            return &d;
    return nullptr;
}

} // namespace ledra::db::ledger
