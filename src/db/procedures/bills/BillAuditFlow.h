#pragma once

// Business-flow control of bills: the audit set-up of a bill type and what
// it lets be posted. The set-up is J_djaudlel (levels with the amount from
// which they audit), J_djaudaesor (the auditors of a level) and AudtgOrder
// of Xb_billstyle (1 level by level, 2 any order; 0, -1, -2 the flow is not
// used); the audit rows of a bill are J_dj_waitaud (AUDITSTATUS 0 waiting,
// 1 audited, 2 marked wrong).

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace ledra {
class Decimal;
}

namespace ledra::db {

class Connection;

// Draft states of sd_lead that the flow knows.
namespace billstate {
constexpr int kDraft = 1;
constexpr int kPosted = 2;
constexpr int kWaiting = 4;
constexpr int kBegun = 5;
constexpr int kMarkedWrong = 6;
} // namespace billstate

// The orders (purchase 150, sales 151): stored in sd_leadorder, their
// drafts in sd_lead like every bill's.
inline bool isOrderBillType(int billstyle)
{
    return billstyle == 150 || billstyle == 151;
}

// A stored bill that is not posted yet and may be posted: a draft, waiting
// for audit, in audit or marked wrong (whether the flow lets it go is
// auditGateOfPosting's answer).
inline bool isStoredDraft(int state)
{
    using namespace billstate;
    return state == kDraft || state == kWaiting || state == kBegun || state == kMarkedWrong;
}

struct AuditLevel {
    int id = 0;
    int level = 0;
    QString name;
    qint64 total = 0; // the amount from which the level audits, scale 4
};

// The levels of a type that have auditors, in their order; none when the
// type's audit order leaves the flow unused (0 no control, -1/-2 paused)
// or no level has an auditor.
QList<AuditLevel> auditLevelsOf(Connection& c, int billstyle);
// The same from the type's audit order as read by the caller (0 when the
// type has no row).
QList<AuditLevel> auditLevelsOf(Connection& c, int billstyle, int auditOrder);

// The levels a bill amount reaches (its sign does not count).
QList<AuditLevel> reachedAuditLevels(const QList<AuditLevel>& levels, const Decimal& amount);

// Refusals of a posting that the flow holds back.
inline constexpr int kAuditNotComplete = -8196; // waiting for audit, or never audited
inline constexpr int kAuditMarkedWrong = -8197;

// Whether a bill may be posted now under the flow of its type: 0, or one
// of the refusals above. draft is the stored bill the posting comes from
// (0 for a new bill), billstyle and amount those of the bill posted. A
// stored bill in the flow may be posted once every one of its audit rows
// is audited (the audit list's "audited, post it now"); one marked wrong,
// or waiting with a row not audited, may not. A new bill, or a draft that
// never entered the flow, may not be posted when its amount reaches a
// level: it is stored for audit first. Types that do not use the flow
// post as before. auditOrder: billstyle's audit order when the caller read
// it in the same transaction (0 when the type has no row).
int auditGateOfPosting(Connection& c, qint64 draft, int billstyle, const Decimal& amount, std::optional<int> auditOrder = std::nullopt);

} // namespace ledra::db
