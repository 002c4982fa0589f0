#pragma once

#include "common/format/Converted.h"

#include <QtCore/QDate>
#include <QtCore/QString>

// Dates as text and as day numbers. A day number counts days from 1899-12-30
// (day 0): 2004-01-01 is day 37987; it is the date part of the date-time
// values of the client. Date texts "yyyy-mm-dd" hold the year in characters
// 1-4, the month in 6-7 and the day in 9-10; characters 5 and 8 are not
// examined. Every year from 1 to 9999 is accepted.
namespace ledra {

inline constexpr const char* kEmptyDateMessage = "ERROR EMPTY DATESTRING!";
inline constexpr const char* kEmptyDateCaption = "TTT";

// The order of day, month and year in the short-date format of the locale.
enum class DateOrder { MonthDayYear, DayMonthYear, YearMonthDay };

// What the date routines take from the locale. The client sets it once at
// start-up (setDateLocale); until then it is year-month-day with "-".
struct DateLocale {
    DateOrder order = DateOrder::YearMonthDay;
    QChar separator = u'-';
};
DateLocale currentDateLocale();
void setDateLocale(DateLocale locale);
// The order a short-date format gives: the first of the letters D, Y (or E)
// and M met, in any case; month-day-year when there is none.
DateOrder dateOrderOfFormat(QStringView shortDateFormat);

// Day numbers and dates. Dates outside the years 1 to 9999 have no text.
int dayNumberOf(QDate date);
QDate dateOfDayNumber(int dayNumber);

// The day number of a "yyyy-mm-dd" text, read from characters 1-4, 6-7 and
// 9-10 whatever the separators. A blank text is refused with
// kEmptyDateMessage (shown with caption kEmptyDateCaption); a date that does
// not exist with the date conversion message.
Converted<int> DateStrToSerial(QStringView text);
// The date of a day number as "yyyy-mm-dd"; empty outside the years 1 to 9999.
QString SerialToDateStr(int dayNumber);
// Characters 1-4, 6-7 and 9-10 of the text joined by the locale's date
// separator (for showing a date; file names use fixed separators).
QString DateStrLocal(QStringView text);
QString DateStrLocal(QStringView text, QChar separator);
// False when the text is a real date in the two-digit form "yyyy-mm-dd"
// (year 1 to 9999, "0" in front of months and days below 10), True otherwise.
bool IsDateStrInvalid(QStringView text);
// The day number (as a date-time value) of a text in the locale's short-date
// order: two or three numbers of one to four digits, each after optional
// spaces, joined by the separator; two numbers are day and month of the
// current year; a year of one or two digits lies in the hundred years that
// begin 50 years before the current year. `defaultValue` when the text is no
// valid date. The second form takes the locale and today's date explicitly.
double StrToDateDef(QStringView text, double defaultValue);
double StrToDateDef(QStringView text, double defaultValue, DateLocale locale, QDate today);

} // namespace ledra
