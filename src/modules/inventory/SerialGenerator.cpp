/*
 * Builds serial numbers from a prefix and a number range, and looks for repeats in a list.
 * generateSerials runs serialRangeRefusal itself and returns an empty list for a refused range, so
 * a caller wanting the reason asks for it separately.
 */
#include "modules/inventory/SerialGenerator.h"

#include "common/text/Cp936.h"

#include <QtCore/QSet>

namespace ledra::inventory {

namespace {

constexpr qsizetype kMaxSerialBytes = 20;
constexpr qint64 kMaxSpan = 10000;

} // namespace

QString withDigits(qint64 n, int digits)
{
    if (digits <= 0)
        return {};
    const QString text = QString::number(n);
    // With three digits, 7 gives "007" and 12345 gives "345".
    return text.size() >= digits ? text.right(digits) : text.rightJustified(digits, u'0');
}

QString serialRangeRefusal(const SerialRange& range)
{
    if (range.digits < 0)
        return QStringLiteral("数字位数不能小于0。");
    if (range.start > range.end)
        return QStringLiteral("序列号数字位的止数比起数小。");
    // Checking the end is enough, as withDigits gives every number the same length. Bytes are
    // counted, so a Chinese character in the prefix takes two.
    if (cp936::byteLength(range.prefix + withDigits(range.end, range.digits)) > kMaxSerialBytes)
        return QStringLiteral("序列号位数超长,总长度不要超过20位。");
    if (range.end - range.start > kMaxSpan)
        return QStringLiteral("请不要录入过多的序列号。");
    return {};
}

QStringList generateSerials(const SerialRange& range)
{
    QStringList out;
    if (!serialRangeRefusal(range).isEmpty())
        return out;
    for (qint64 v = range.start; v <= range.end; ++v)
        out.append(range.prefix + withDigits(v, range.digits));
    return out;
}

bool hasDuplicateSerials(const QStringList& serials)
{
    QSet<QString> seen;
    for (const QString& s : serials) {
        const QString t = s.trimmed();
        // Blank entries are skipped, so several empty rows are no duplicate.
        if (t.isEmpty())
            continue;
        if (seen.contains(t))
            return true;
        seen.insert(t);
    }
    return false;
}

} // namespace ledra::inventory
