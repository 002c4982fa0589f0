#pragma once

#include <QtCore/QString>

// Number routines of the voucher controls: the amount, quantity and rate
// texts the voucher grid stores, and the tolerant reader of those texts.
namespace ledra::voucher {

// Every blank removed; then the whole text as a number, or else the number at
// its start ("12.5元" is 12.5). An empty text, one that does not start with a
// number, one that starts with "E", and a taken part that is no number ("."
// or "1e+") read 0.
double CleanStrToFloat(QStringView text);

// The value formatted with "0.00" ("0.0000", "0.000000"), read back and
// written as its shortest general text: 3 gives "3", 1.239 gives "1.24".
QString RoundTo2Text(double value);
QString RoundTo4Text(double value);
QString RoundTo6Text(double value);

} // namespace ledra::voucher
