#pragma once

// The changing calls of the books beside the goods through the kill run:
// each kind of call with what in the account set shows it took effect.
#include "AreaHands.h"

#include <functional>

namespace ledra::year {

enum class AreaCallOutcome {
    Answered, // the call's answer is the caller's to judge
    Kept,     // killed, and the account set holds what the call did (no answer)
    Failed,   // no answer and no kill to blame, or answered and lost: a fault made here
};

// `send` makes the call and tells whether its answer says done (it throws
// when there is no answer); `tookEffect` reads the set after a kill. Outside
// the kill run the call is made once. `fewCalls`: a kind that comes a few
// times a month, killed more often than the many; `reserved`: a call late
// in the year that takes the kills the plan keeps (see callThroughKills).
AreaCallOutcome areaCall(AreaHands& h, const QString& kind, bool fewCalls, const std::function<bool()>& send,
                         const std::function<bool()>& tookEffect, const QString& context, bool reserved = false);

// A record of a set-up list (a salary item, a work kind or order, an
// asset base record) added through the kill run: `send` makes the call and
// answers the new record's id, `stored` reads the record's id from the set
// (0 none). After a kill that took the answer the id is the set's: the
// record made again would be refused as a second of its name. 0 (and a
// fault) when it is not there.
int savedRecord(AreaHands& h, const QString& kind, const std::function<int()>& send, const std::function<int()>& stored,
                const QString& context);

// A system value of the set-up ("X_SET_sysvalue1;1", the books'
// "X_SET_sysvalue1CW;1") through the kill run: the value in the set shows
// the call done.
void setUpValue(AreaHands& h, const QString& procedure, const QString& name, const QString& value);

} // namespace ledra::year
