#pragma once

#include "forms/base/core/QueryDescription.h"

#include <functional>

// The draft list's own rules ("草稿查询"): its description and condition
// dialog, the bill types that have no drafts, the copy refusal of money
// bills, and the runs that post or delete several drafts with their
// questions and counts. Qt Core only: the window hands in its calls.
namespace ledra::forms {
struct TCondition;
}

namespace ledra::inventory {

forms::QueryDescription draftListDescription(const QString& operatorId);
// The condition dialog (title text 1008, nine rows).
forms::TCondition draftListConditions();

// The refusal for a bill type that cannot be saved as a draft (57, 21,
// 161); empty for any other.
QString noDraftTypeRefusal(int billType);
// Money-flow bill types are never copied into a draft.
bool isMoneyFlowBill(int billType);

// One selected row of the list.
struct DraftRow {
    int id = 0;
    int billType = 0;
    QString number;
    // The row's bill number, or "billtype:id" when it has none.
    QString displayText() const;
};

// A run over several drafts: `act` posts or deletes one (true when done),
// `askGoOn` is asked after a failure (false: stop at once). The outcome.
struct DraftRun {
    int done = 0;
    bool stopped = false;
    int stoppedAt = 0; // the draft the run stopped at
};
DraftRun runOverDrafts(const QList<DraftRow>& rows, const std::function<bool(const DraftRow&)>& act,
                       const std::function<bool(const DraftRow&)>& askGoOn);

} // namespace ledra::inventory
