/*
 * Reads and writes voucher files as code page 936 lines of comma-separated fields, whose first
 * line carries the import history. readHeader turns that line into a label and an import count,
 * importedHeader builds its successor with the count raised by one, and withImportHistory swaps it
 * in while keeping the other lines. Account codes are translated separately, through a list of
 * mappings.
 */
#include "common/vouchers/VoucherTextFile.h"

#include "common/text/Cp936.h"

namespace ledra::voucherfile {

QStringList decodeLines(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    QString text = cp936::decode(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // A closing line break leaves one empty item after the split, which is not a line. Just that
    // one goes, so further blank lines at the end stay.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QByteArray encodeLines(const QStringList& lines)
{
    return cp936::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

bool isVoucherList(const QString& firstLine)
{
    const QString t = firstLine.trimmed();
    return t.contains(QLatin1StringView(kOtherVendorTag)) || t.contains(QLatin1StringView(kStandardTag));
}

QString field(const QString& line, int n)
{
    // Fields count from 1 and each comma splits, as quotes have no meaning here. A number past the
    // end gives an empty text, which is how fields fills up a short line.
    const QStringList parts = line.split(u',');
    if (n < 1 || n > parts.size())
        return {};
    return n == parts.size() ? parts[n - 1].trimmed() : parts[n - 1];
}

QStringList fields(const QString& line)
{
    QStringList out;
    out.reserve(kFieldCount);
    for (int n = 1; n <= kFieldCount; ++n)
        out.append(field(line, n));
    return out;
}

QString joinFields(const QStringList& fields)
{
    QString text;
    for (const QString& f : fields)
        text = text.isEmpty() ? f : text + u',' + f;
    return text;
}

Header readHeader(const QString& line)
{
    Header h;
    const QString first = field(line, 1);
    const bool otherVendor = field(line, 2) == QLatin1StringView(kOtherVendorTag);
    h.kind = QString::fromLatin1(otherVendor ? kOtherVendorKind : kStandardKind);
    // A fresh file returns here, leaving neverImported and importCount at the defaults of Header.
    if (first == u"填制凭证" || first == u"凭证输出") {
        h.label = QStringLiteral("[此次为该文件第一次引入] ");
        if (otherVendor)
            h.label += QStringLiteral("[用友文件]");
        return h;
    }
    h.neverImported = false;
    if (otherVendor)
        h.label += QStringLiteral("[用友文件]");
    auto add = [&](int n, const char* caption) {
        const QString v = field(line, n);
        if (!v.isEmpty())
            h.label += QString::fromUtf8(caption) + v + u']';
    };
    add(4, "[曾导入账套:");
    add(5, "[导入的会计年度:");
    add(6, "[导入操作员:");
    const QString count = field(line, 7);
    if (!count.isEmpty()) {
        // A count with any non-digit is shown as 不详 and leaves importCount at its default.
        bool digits = true;
        for (QChar ch : count)
            digits = digits && ch.isDigit();
        if (digits) {
            h.label += QStringLiteral("[导入次数:") + count + u']';
            h.importCount = count.toInt();
        } else {
            h.label += QStringLiteral("[导入次数:不详]");
        }
    }
    add(8, "[导入日期时间:");
    return h;
}

QString exportHeader(const QString& accountSetName, const QString& company, const QString& year)
{
    return QStringLiteral("凭证输出,V350,") + accountSetName + u',' + company + u',' + year;
}

QString importedHeader(const Header& read, const QString& database, const QString& year, const QString& operatorName, const QString& moment)
{
    const QString tag = read.kind == QLatin1StringView(kOtherVendorKind) ? QStringLiteral("V800") : QStringLiteral("V350");
    // The empty third field puts database, year, operator, count and moment at 4 to 8, where
    // readHeader looks for them. Moving one means changing both.
    return QStringLiteral("凭证已引入,") + tag + QStringLiteral(",,") + database + u',' + year + u',' + operatorName + u','
        + QString::number(read.importCount + 1) + u',' + moment;
}

QByteArray withImportHistory(const QByteArray& file, const QString& header)
{
    QStringList lines = decodeLines(file);
    if (lines.isEmpty())
        lines.append(header);
    else
        lines[0] = header;
    return encodeLines(lines);
}

QString translateAccount(const QString& code, const QList<CodeMapping>& mappings)
{
    QString current = code;
    // Mappings apply in list order to the running result: with A to B followed by B to C, code A
    // ends as C, but in the reverse order it stops at B.
    for (const CodeMapping& m : mappings)
        if (!m.fileCode.isEmpty() && m.fileCode == current)
            current = m.systemCode;
    return current;
}

} // namespace ledra::voucherfile
