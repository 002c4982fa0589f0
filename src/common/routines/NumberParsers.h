#pragma once

#include <QtCore/QString>

// Number readers with a fixed rounding, the grouped number text and the next
// code text of the windows' edit fields. The readers share the number scan of
// StrToFloat4: only the number at the start of the text counts, the value is
// normalised to 15 significant digits and then rounded half away from zero; a
// blank text or one that does not start with a number reads 0.
namespace ledra {

double StrToMoney(QStringView text);   // 2 decimals
double StrToFloat3(QStringView text);  // 3 decimals
double StrToFloat4B(QStringView text); // 4 decimals
double StrToFloat4C(QStringView text); // 4 decimals, the same routine as StrToFloat4B
double StrToFloat6(QStringView text);  // 6 decimals
// Every "," removed, then StrToMoney ("1,234.567" reads 1234.57).
double StrToMoneyGrouped(QStringView text);

// The value with its integer part in groups of three joined by "," and two to
// four decimals ("1,234.50", "1,234.5678", "-12.00", "999.00"); 0 gives the
// empty text.
QString FormatNumberGrouped(double value);
// The general text of the value rounded to 6 decimals (normalised first).
QString RoundTo6Str(double value);

// The leading integer of a code text plus one, left-padded with "0" to the
// byte length of the given text ("0099" -> "0100", "9" -> "10").
QString NextCodeText(QStringView code);

} // namespace ledra
