#pragma once

#include <QtCore/QString>

// Numbers to text and rounding. Every rounding is half away from zero on the
// value's 18-digit decimal expansion. The routines that "normalise" first cut
// the value to the 15 significant digits of its general text, so that a
// value typed as 2.675 (whose double lies just below) rounds to 2.68; the
// others round the double as it is. The decimal point is always ".".
namespace ledra {

// The general text of a value: the shortest text with at most 15 significant
// digits, no trailing zeros or point; fixed notation from 0.0001 to below
// 10^15, else "1E15", "1.5E-5". "NAN", "INF", "-INF" for values without digits.
QString generalText(double value);

// The value formatted with a pattern ("0.00", "0.####", see NumberPattern),
// not normalised.
QString formatFloat(QStringView pattern, double value);
// The value normalised, then formatted with the pattern.
QString FormatFloatRound(QStringView pattern, double value);

// General text of the value normalised and rounded to 4 decimals
// (1.23456 -> "1.2346", 2.5 -> "2.5", 0 -> "0").
QString RoundTo4Str(double value);
// General text of the value rounded to 4 decimals, not normalised.
QString RoundTo4(double value);
// The value normalised and rounded to 2 decimals.
double RoundTo2(double value);
// The value normalised and rounded to n decimals for n from 1 to 8; 0 for any other n.
double RoundFloatDigits(int decimals, double value);
// Empty below 0.0001 in magnitude; the general text when n < 1; else the general
// text of the value rounded to n decimals, not normalised.
QString FloatToStrDec(int decimals, double value);
// Empty below 0.0001 in magnitude; else the value with up to eight decimals
// and no trailing zeros ("0.########").
QString FloatToStrBlank(double value);
// The integer part of a value from 0 to 2147483647 as its general text reads;
// a negative value (or NaN), and a value below 0.0001, gives 0; a value of
// 2147483647 or more gives 2147483647.
qint32 TruncToInt(double value);

// Grouped money and quantity texts, not normalised: "-" for a negative value,
// the integer digits in groups of three joined by ",", then the point and the
// decimals ("-1,234,567.80", "12,345.6789"). A negative value that rounds to
// zero keeps its sign ("-0.00"). Integer parts beyond 15 digits are grouped
// the same way.
QString FormatMoneyGrouped(double value);  // zero gives "0.00"
QString FormatMoneyGrouped2(double value); // a result of "0.00" is empty
QString FormatQtyGrouped(double value);    // a result of "0.0000" is empty
QString FormatQtyGrouped2(double value);   // zero gives "0.0000"

} // namespace ledra
