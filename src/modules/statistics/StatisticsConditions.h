#pragma once

#include "forms/conditions/core/ConditionSets.h"

namespace ledra::statistics {

// The items the statistics' condition dialogs are made of: a date, a
// base-record button edit of a slot (text data, the given pick options and
// caption number, 0 the slot's own) and the begin and end date.
forms::TConditionItem dateItem(TBasicType slot);
forms::TConditionItem pickItem(TBasicType slot, TBaseSelectOptions options, int captionNo = 0);
void addDateRange(forms::TCondition& set);

// The options of a pick that may choose a class or all.
inline TBaseSelectOptions classOrAll()
{
    return TBaseSelectOption::bopSelectClass | TBaseSelectOption::bopAllSelect;
}

} // namespace ledra::statistics
