#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>

// The serial number generator of the warehouse stock's serial lists,
// without a window: a prefix and a range of numbers written with a count
// of digits, its refusals, and the check of a list for a serial given
// twice. Qt Core only.
namespace ledra::inventory {

// n written with d digits: zeros in front when shorter, only its last d
// characters when longer (d 0 gives the empty text).
QString withDigits(qint64 n, int digits);

struct SerialRange {
    QString prefix;
    qint64 start = 0, end = 0;
    int digits = 1;
};
// Why the range cannot be generated (empty: it can): digits below 0, an
// end below the start, a serial longer than 20 bytes (code page 936), more
// than 10001 numbers.
QString serialRangeRefusal(const SerialRange& range);
// The serials of the range, prefix + each number with the digits.
QStringList generateSerials(const SerialRange& range);

// Whether two entries of the list are the same non-empty serial once
// trimmed (case counts).
bool hasDuplicateSerials(const QStringList& serials);
inline const QString kDuplicateSerials = QStringLiteral("序号重复，请检查后重新输入。");

} // namespace ledra::inventory
