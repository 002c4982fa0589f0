#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>

namespace ledra::bills {

// The number format of a bill type as the number format dialog composes
// it: ten parts, stored joined by a carriage return each (nine in all,
// empty parts giving empty lines), and its five ready-made styles.
inline constexpr int kNumberParts = 10;
using NumberParts = std::array<QString, kNumberParts>;

// The entries offered for the odd parts (1, 3, 5, 7, 9: date-time tokens,
// counter patterns and the quoted words) or the even ones (the quoted words
// 年 月 日 上午 下午 and the separators).
QStringList numberPartChoices(bool evenPart);
// Style 1..5 (empty parts for any other number) and the example the dialog
// shows beside it.
NumberParts numberStyle(int style);
QString numberStyleExample(int style);
QString joinNumberParts(const NumberParts& parts);
// The lines of a stored format fill the parts from the first on; parts
// beyond its last line keep what `parts` had.
NumberParts splitNumberFormat(const QString& format, NumberParts parts = {});
// The first style (1..5) whose parts the format has (only the parts the
// style fills are compared); 0 when none.
int recogniseNumberStyle(const NumberParts& parts);
// The sample number: the parts joined, made as a new bill's number with
// counter 0.
QString numberSample(const NumberParts& parts, const QString& prefix, const QString& machine, const QString& operatorName,
                     const QDateTime& moment);

} // namespace ledra::bills
