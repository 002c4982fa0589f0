#pragma once

#include "forms/base/core/QueryDescription.h"
#include "forms/conditions/core/ConditionSets.h"

#include <QtCore/QChar>

// The sales and purchase summaries' own rules without a window: per side
// ('S' sales, 'I' purchases) and kind (P goods, B partner, E employee, K
// store, D department, H brand) the title, the columns with their computed
// lines and masks, the zero-row check box's caption, the filter slot and
// the condition set. Qt Core only.

namespace ledra::inventory {

QString tradeSummaryTitle(QChar side, QChar kind);
forms::QueryColumns tradeSummaryColumns(QChar side, QChar kind);
QString tradeSummaryZeroCaption(QChar side, QChar kind);
// The slot of the kind's filter (the partner's: 3).
int tradeFilterSlot(QChar kind);
// The partner slot of the side's condition dialog (5 customers, 4 suppliers).
int tradePartnerSlot(QChar side);
// The five other dimensions' pickers and the two dates.
forms::TCondition tradeSummaryConditions(QChar side, QChar kind);
QString tradeLedgerTitle(QChar side, QChar kind);
// The kinds of the side (the dispatcher's letters).
const QString& tradeKinds();

} // namespace ledra::inventory
