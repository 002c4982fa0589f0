#include "db/ledger/Staging.h"

#include "db/engine/Connection.h"
#include "db/engine/SqlQuery.h"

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
    if (s.nextId == 0 || s.nextId > s.blockEnd) {
        // Its own transaction level: the block is the counter's whatever
        // becomes of the caller's work.
        const qint64 last = inTransaction(c, [&] {
            SqlQuery(c, QStringLiteral("UPDATE Pz_Seq SET LastId = LastId + :n WHERE SeqName = 'voucher'")).bind(QStringLiteral("n"), kIdBlock).exec();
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
