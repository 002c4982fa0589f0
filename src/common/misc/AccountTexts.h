#pragma once

#include "common/format/Converted.h"

#include <QtCore/QString>

// Texts of the accounting windows: amounts, balance directions, ratios and
// account-id tests, and the small text helpers they share.
namespace ledra {

// The text without leading and trailing blanks and control characters (trimText),
// or `fallback` when that is empty.
QString TrimOrDefault(QStringView text, const QString& fallback);

// An amount with two decimals and groups ("1,234,567.89"); empty for a value
// that rounds to zero, "-0.00" for a small negative one.
QString FormatAmountText(double value);

// True for the debit direction "d" or "D".
bool IsDebitDir(QStringView direction);
// "借" for the debit direction, else "贷".
QString DirText(QStringView direction);

// The balance column of an account book: kind 0 the direction word of the
// balance ("借" or "贷" by the account's direction and the balance's sign,
// "平" for zero), kind 1 the balance's magnitude, kind 2 the second amount's
// magnitude; kinds 1 and 2 are empty for a zero balance, and any other kind
// is empty. Numbers are RoundTo4Str texts.
QString BalanceText(QStringView direction, int kind, double balance, double secondAmount);
// RoundTo4Str of |a / b|, values below 0.000001 in magnitude counting as 0;
// empty when b counts as 0.
QString RatioText(double a, double b);

// True when the text reads as the integer 1 (StrToIntSafe).
bool IsOneText(QStringView text);
// True when the account id begins with "00001" or "00004".
bool IsClass1Or4Account(QStringView accountId);

// Server message shown when IsExpenseAccountId answers false.
inline constexpr int kNotExpenseAccountMessage = 2266;
// True when the id is empty or its first ten characters are one of the
// expense accounts 0000400006, 0000400007, 0000400008 (their sub-accounts
// included). Whole ids are compared: "00004" is no expense account.
bool IsExpenseAccountId(QStringView accountId);

// The next code text: the last digit raised by one, nines carried to the left
// ("A19" -> "A20", "99" -> "100", "9" -> "10"). Refused with the integer
// conversion message when the text is empty or the carry meets a character
// that is not a digit ("A9").
Converted<QString> IncCodeText(QStringView code);

} // namespace ledra
