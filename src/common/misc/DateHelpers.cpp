/*
 * Turns date texts into day numbers, does the arithmetic there and writes the result back as text.
 * Two of the conversions hand a parse error on to the caller, while the day count answers 0.
 */
#include "common/misc/DateHelpers.h"

#include "common/format/DateText.h"
#include "common/format/TextRoutines.h"

namespace ledra {

bool IsBadDateText(QStringView text)
{
    return IsDateStrInvalid(text);
}

Converted<int> DateTextToDate(QStringView text, int loginDay)
{
    if (IsBlankStr(text))
        return Converted<int>::success(loginDay);
    return DateStrToSerial(text);
}

int DayCountBetween(QStringView firstDate, QStringView secondDate)
{
    if (IsBadDateText(firstDate) || IsBadDateText(secondDate))
        return 0;
    const Converted<int> first = DateStrToSerial(firstDate);
    const Converted<int> second = DateStrToSerial(secondDate);
    // Equal dates also give 0, so the smallest count is 2, for consecutive days.
    if (!first || !second || first.value <= second.value)
        return 0;
    return first.value - second.value + 1;
}

Converted<QString> PrevDayText(QStringView dateText)
{
    const Converted<int> day = DateStrToSerial(dateText);
    if (!day)
        return Converted<QString>::failure(day.error);
    QString text = SerialToDateStr(day.value - 1);
    if (text.isEmpty())
        return Converted<QString>::failure(invalidDateMessage(dateText));
    // Writing by position needs the full text, hence the empty check before.
    text[4] = u'/';
    text[7] = u'/';
    return Converted<QString>::success(text);
}

} // namespace ledra
