#pragma once

#include "common/format/Converted.h"

#include <QtCore/QString>

// Readers of numbers the user typed. Each answers a blank text (empty or only
// spaces) with 0 and never throws; where the platform's conversion would
// refuse a text, the refusal comes back as a Converted with the message.
namespace ledra {

// Leading spaces, then the longest run of digits; no sign; the rest is
// ignored ("  42abc" is 42, "-42" is 0). 0 when nothing is readable or the
// digits exceed 2147483647.
qint32 StrToIntSafe(QStringView text);
// As StrToIntSafe, but digits beyond 2147483647 are refused.
Converted<qint32> StrToUInt(QStringView text);
// Leading spaces, an optional "-" right in front of the digits, then digits;
// the rest is ignored ("-12-3" is -12). A lone "-" and values beyond the
// 32-bit range are refused.
Converted<qint32> StrToIntSigned(QStringView text);
// The whole text must be an integer: leading spaces, a sign, decimal digits
// or "$", "x", "0x" before hexadecimal digits (up to 8 of value, read as the
// 32 bits of the result); anything else gives 0.
qint32 StrToIntOrZero(QStringView text);

// The number at the start of the text (the number scan), normalised and
// rounded to 4 decimals: "1.23456789" is 1.2346, "1.2.3" is 1.2, "12.50元" is
// 12.5; 0 when the text does not begin with a convertible number.
double StrToFloat4(QStringView text);
// The same with n decimals for n from 1 to 8; any other n gives 0.
double StrToFloatDigits(QStringView text, int decimals);
// The number at the start of the text rounded with the caller's pattern (not
// normalised); a number part that cannot be converted (".", "1e+") is
// refused with the floating-point conversion message. Blank or no number: 0.
Converted<double> StrToFloatFmt(QStringView text, QStringView pattern);

} // namespace ledra
