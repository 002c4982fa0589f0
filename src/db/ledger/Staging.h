#pragma once

#include "db/ledger/Voucher.h"

#include <QtCore/QList>

#include <optional>

namespace ledra::db {
class Connection;
}

namespace ledra::db::ledger {

// Voucher, draft and queue entry ids: each session takes blocks of ids
// from Pz_Seq, so an id is unique in the account set but not gap-free.
qint64 takeVoucherId(Connection& c);

// The vouchers a session has staged and not yet saved: they live in the
// session's memory only, so a failed or abandoned save leaves nothing in
// the database. At most kMaxDrafts per session (the oldest is dropped),
// at most kMaxLines lines each.
class SessionDrafts {
public:
    static constexpr int kMaxDrafts = 8;
    static constexpr int kMaxLines = 1000;

    static SessionDrafts& of(Connection& c);

    // A new draft with a fresh id; the id.
    qint64 stage(Connection& c, VoucherHeader header);
    // false when the draft is unknown or full.
    bool addLine(qint64 id, VoucherLine line);
    // The draft, taken out of the session; none when the session has no
    // draft of that id.
    std::optional<VoucherDraft> take(qint64 id);
    const VoucherDraft* find(qint64 id) const;

    // The session's block of ids. A block taken inside a caller's
    // transaction is the counter's only once that transaction commits: it
    // is given up at the first rollback on the connection after it.
    qint64 nextId = 0;
    qint64 blockEnd = 0;
    bool blockInCallersTransaction = false;
    qint64 rollbacksWhenTaken = 0;

private:
    QList<VoucherDraft> m_drafts;
};

} // namespace ledra::db::ledger
