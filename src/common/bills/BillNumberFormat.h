#pragma once

#include <QtCore/QDateTime>
#include <QtCore/QString>

namespace ledra::bills {

// The number format of a bill type applied to a moment: the date-time
// tokens, then "机器名", "单据前缀" and "操作员" replaced, then the first
// "[pattern]" replaced by counter + 1 in that pattern ("0" an always
// written digit, "#" a digit written when significant).
QString ComposeBillNumber(const QString& format, const QString& prefix, const QString& machine, const QString& operatorName, qint64 counter,
                          const QDateTime& moment);
// The date-time part alone (the tokens of a date-time format; quoted text
// copied without its quotes, every other character copied).
QString FormatBillDateTime(const QString& format, const QDateTime& moment);

} // namespace ledra::bills
