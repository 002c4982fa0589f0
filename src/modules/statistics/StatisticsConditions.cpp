/*
 * Builds condition items for the dialogs by setting just the members each kind needs and leaving
 * the others at their defaults.
 */
#include "modules/statistics/StatisticsConditions.h"

namespace ledra::statistics {

forms::TConditionItem dateItem(TBasicType slot)
{
    forms::TConditionItem date;
    date.BasicType = slot;
    date.ControlType = forms::TCondControl::Date;
    return date;
}

forms::TConditionItem pickItem(TBasicType slot, TBaseSelectOptions options, int captionNo)
{
    forms::TConditionItem pick;
    pick.BasicType = slot;
    pick.ControlType = forms::TCondControl::ButtonEdit;
    pick.DataType = forms::TCondDataType::dtString;
    pick.SelectOptions = options;
    pick.CustomCaptionNo = captionNo;
    return pick;
}

void addDateRange(forms::TCondition& set)
{
    // Appends to the items already in the set, begin date before end date.
    set.Items += {dateItem(btDateBegin), dateItem(btDateEnd)};
}

} // namespace ledra::statistics
