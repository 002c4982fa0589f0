#pragma once

// The kill run's hands on one changing call: the server killed (SIGKILL)
// during the call or just after its answer and started again, the account
// set then asked whether the call took effect, and the call made again when
// it did not.
#include <QtCore/QString>

#include <functional>
#include <optional>

namespace ledra::year {

struct KillPlan;

// When `allowed` and the plan's chance say so, the server is killed at a
// random moment within maxDelayUs (at least the plan's delay) of the
// call's start and started again with every session logged in anew. `run`
// makes the call and keeps its own answer or error. A reserved kill is one
// the plan keeps for a call of the year's end; `afterAnswer` kills just
// after the answer instead; `firstOfKind` may take the kills kept for the
// first call of each kind. True when killed.
bool runMaybeKilled(KillPlan* plan, bool allowed, double chance, const std::function<void()>& run, bool reserved = false,
                    int maxDelayUs = 0, bool afterAnswer = false, bool firstOfKind = false);

// The chance of a kill in a call that comes a few times a month (the
// month end's single calls, the edits, the hand vouchers), so that a kill
// run interrupts each kind.
double fewCallsChance(const KillPlan* plan);

enum class CallOutcome {
    Answered,      // the server answered (a refusal is the caller's to judge)
    Failed,        // no answer, and no kill to blame
    KeptAfterKill, // killed, and the account set holds what the call did
    LostAfterKill, // answered as done, killed, and the account set does not hold it
};

// A changing call through the kill run: `call` sends it and tells how it
// was answered (nothing: no answer; true: done; false: refused); after a
// kill `tookEffect` reads the account set, and the call is made again
// while it did not take effect and had no answer (killed at most three
// times running). `kind` counts the kill in the plan; the first call of a
// kind is killed whenever the plan has a kill left.
CallOutcome callThroughKills(KillPlan* plan, const QString& kind, double chance, const std::function<std::optional<bool>()>& call,
                             const std::function<bool()>& tookEffect, bool reserved = false);

} // namespace ledra::year
