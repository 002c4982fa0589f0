/*
 * Sends a changing call through the kill run and turns what became of it into an answer, a kept
 * result or a recorded fault. savedRecord and setUpValue both go through areaCall, each bringing
 * its own query that shows in the account set whether the call was done.
 */
#include "AreaKills.h"

#include "KillRecovery.h"
#include "YearScenario.h"

namespace ledra::year {

AreaCallOutcome areaCall(AreaHands& h, const QString& kind, bool fewCalls, const std::function<bool()>& send,
                         const std::function<bool()>& tookEffect, const QString& context, bool reserved)
{
    QString error;
    const double chance = !h.kills ? 0 : fewCalls ? fewCallsChance(h.kills) : h.kills->chance;
    // An exception comes back as an empty optional, meaning no answer, while false is an answer
    // that says not done. Every attempt counts as a call, and the error text is cleared first so
    // that a fault quotes the last attempt only.
    const CallOutcome outcome = callThroughKills(
        h.kills, kind, chance,
        [&] {
            ++h.counts.calls;
            error.clear();
            try {
                return std::optional<bool>(send());
            } catch (const std::exception& e) {
                error = QString::fromUtf8(e.what());
                return std::optional<bool>();
            }
        },
        tookEffect, reserved);
    switch (outcome) {
    case CallOutcome::Answered:
        return AreaCallOutcome::Answered;
    case CallOutcome::KeptAfterKill:
        return AreaCallOutcome::Kept;
    case CallOutcome::LostAfterKill:
        h.faults.append(QStringLiteral("%1: answered as done, and after the restart the set does not hold it").arg(context));
        return AreaCallOutcome::Failed;
    case CallOutcome::Failed:
        break;
    }
    h.faults.append(QStringLiteral("%1 failed: %2").arg(context, error));
    return AreaCallOutcome::Failed;
}

int savedRecord(AreaHands& h, const QString& kind, const std::function<int()>& send, const std::function<int()>& stored,
                const QString& context)
{
    int id = 0;
    const auto sendIt = [&] {
        id = send();
        return id > 0;
    };
    switch (areaCall(
        h, kind, true, sendIt, [&] { return stored() > 0; }, context)) {
    case AreaCallOutcome::Answered:
        // Answered may still mean refused, so an id of 0 or less becomes a fault here.
        if (id > 0)
            return id;
        h.faults.append(QStringLiteral("%1 answered %2").arg(context).arg(id));
        return 0;
    case AreaCallOutcome::Kept:
        return stored();
    case AreaCallOutcome::Failed:
        break;
    }
    return 0;
}

void setUpValue(AreaHands& h, const QString& procedure, const QString& name, const QString& value)
{
    const auto send = [&] {
        test::execProc(*h.c, procedure, test::pairs({{QStringLiteral("@szName"), name}, {QStringLiteral("@szValue"), value}}));
        return true;
    };
    // Either side's table: a value the books keep is written where it is.
    const auto tookEffect = [&] {
        // Only the stored value is trimmed, so a value passed with outer spaces would not be
        // found.
        return h.db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT SubValue FROM SysData WHERE lower(SubName) = :p1 UNION ALL "
                                          "SELECT SubValue FROM Xb_xtdata_cw WHERE lower(SubName) = :p2) v WHERE trim(v.SubValue) = :p3"),
                           {name.toLower(), name.toLower(), value})
                   .toLongLong()
            > 0;
    };
    areaCall(h, QStringLiteral("set-up value"), true, send, tookEffect, QStringLiteral("system value %1").arg(name));
}

} // namespace ledra::year
