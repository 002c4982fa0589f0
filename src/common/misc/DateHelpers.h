#pragma once

#include "common/format/Converted.h"

#include <QtCore/QString>

// Date helpers of the windows on "yyyy-mm-dd" texts.
namespace ledra {

// The test of IsDateStrInvalid: true unless the text is a real date "yyyy-mm-dd".
bool IsBadDateText(QStringView text);
// The day number of the text (DateStrToSerial), or `loginDay` (the log-in
// date's day number) when the text is empty or blank.
Converted<int> DateTextToDate(QStringView text, int loginDay);
// Days from the second date to the first, both counted (the 5th and the 1st
// give 5); 0 when the first is not later than the second or either text is
// no date.
int DayCountBetween(QStringView firstDate, QStringView secondDate);
// The day before a "yyyy-mm-dd" date, as "yyyy/mm/dd" (fixed separators).
Converted<QString> PrevDayText(QStringView dateText);

} // namespace ledra
