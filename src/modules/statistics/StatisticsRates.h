#pragma once

#include <QtCore/QString>
#include <QtCore/QVariant>

namespace ledra::statistics {

// A row's rate in per cent (the collection rate: collected of net sales;
// the margin rate: margin of income): 100 x part / whole as text rounded to
// 4 decimals ("66.6667"), "0" for a whole of 0.
QString percentText(double part, double whole);
// The rate of a totals row from the totals (each rounded to 3 decimals
// first), with thousands groups and up to 4 decimals; empty for a whole of 0.
QString totalPercentText(double part, double whole);

// A ratio cell (a fraction, 0.25 for 25 %) shown in per cent: the value x
// 100 rounded to 4 decimals and "%" ("12.34%" for 0.1234); a value that
// rounds to 0 at 3 decimals keeps its text.
QString ratioCellText(const QString& fraction);

// A result cell as a number (a decimal of the packet or a plain number).
double cellNumber(const QVariant& cell);

} // namespace ledra::statistics
