/*
 * Turns bill records into tab-separated code page 936 text and reads such text back. Writing joins
 * the marker line and one line per record; cells are put in file form separately through cellText.
 * Reading works line by line, checking field count, then content, and stops at the first fault.
 * Nothing is shared between calls; the one state carried from line to line is whether a header has
 * been seen.
 */
#include "common/exchange/BillTextFile.h"

#include "common/numeric/Decimal.h"
#include "common/text/Cp936.h"

#include <QtCore/QDate>

namespace ledra::billfile {

QString marker()
{
    return QStringLiteral("泓商管理系统业务单据");
}

QString cellText(const QVariant& v)
{
    // Strings are left out of the number path even if they could convert, so a code such as "1.10"
    // keeps its last zero.
    if (!v.canConvert<Decimal>() || v.typeId() == QMetaType::QString)
        return v.toString().trimmed();
    QString s = v.value<Decimal>().toString();
    // Zeros are cut only after a decimal point: 12.500 becomes 12.5 and 3.00 becomes 3, while 100
    // stays whole.
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    return s;
}

QString recordLine(const QStringList& fields)
{
    QString line;
    for (const QString& f : fields)
        line += f + u'\t';
    return line;
}

QByteArray encode(const QList<QStringList>& records)
{
    QString text = marker() + QStringLiteral("\r\n");
    for (const QStringList& r : records)
        text += recordLine(r) + QStringLiteral("\r\n");
    return cp936::encode(text);
}

namespace {

bool isDate(const QString& text)
{
    for (const char* format : {"yyyy-MM-dd", "yyyy/M/d", "yyyy-M-d"})
        if (QDate::fromString(text, QString::fromLatin1(format)).isValid())
            return true;
    return false;
}

} // namespace

ReadOutcome decode(const QByteArray& bytes, const QString& fileName)
{
    // Builds a fresh outcome, so records already read are dropped on a fault. Field 0 means the
    // whole line is at fault.
    const auto fault = [&](int line, int field, const QString& why) {
        ReadOutcome out;
        out.error = field > 0 ? QStringLiteral("文件 %1 第 %2 行第 %3 个字段：%4").arg(fileName).arg(line).arg(field).arg(why)
                              : QStringLiteral("文件 %1 第 %2 行：%3").arg(fileName).arg(line).arg(why);
        return out;
    };
    QStringList lines = cp936::decode(bytes).split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    if (lines.isEmpty() || !lines.first().contains(marker()))
        return fault(1, 0, QStringLiteral("该文件不是有效的业务单据文件。"));
    ReadOutcome out;
    bool haveHeader = false;
    for (int n = 1; n < lines.size(); ++n) {
        const int line = n + 1;
        if (lines.at(n).trimmed().isEmpty())
            continue;
        QStringList fields = lines.at(n).split(u'\t');
        // Since every field ends with a tab, the last piece is no field; a line without tabs is
        // left with 0 fields and fails the count.
        fields.removeLast(); // the text after the last tab
        for (QString& f : fields)
            f = f.trimmed();
        Record r{line, fields};
        // A line with fewer than two fields counts as a detail, so its fault names 16 expected
        // fields.
        const int expected = r.isHeader() ? kHeaderFields : kDetailFields;
        if (fields.size() != expected)
            return fault(line, 0, QStringLiteral("有 %1 个字段，应为 %2 个。").arg(fields.size()).arg(expected));
        if (r.isHeader()) {
            if (fields.at(hType).isEmpty())
                return fault(line, hType + 1, QStringLiteral("没有单据类型。"));
            if (!isDate(fields.at(hDate)))
                return fault(line, hDate + 1, QStringLiteral("“%1”不是日期。").arg(fields.at(hDate).left(20)));
            haveHeader = true;
        } else {
            if (!haveHeader)
                return fault(line, 0, QStringLiteral("明细行前没有单据表头。"));
            // Empty number cells pass; the message numbers fields from 1, hence f + 1.
            for (int f = kFirstNumberField; f <= kLastNumberField; ++f)
                if (!fields.at(f).isEmpty() && !Decimal::parse(fields.at(f)))
                    return fault(line, f + 1, QStringLiteral("“%1”不是数。").arg(fields.at(f).left(30)));
        }
        out.records.append(std::move(r));
    }
    return out;
}

} // namespace ledra::billfile
