/*
 * Cuts an SQL script into batches and builds the texts and the error code for reporting problems.
 * scriptLines splits the text into lines, and splitScript gathers these into batches at each GO
 * line. Nothing is run here; the batches go back to the caller in script order.
 */
#include "common/script/SqlScript.h"

namespace ledra::script {
namespace {

bool isBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

QStringView trimBlanks(QStringView s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.sliced(begin, end - begin);
}

} // namespace

QString scriptMissingText()
{
    return QStringLiteral("要执行的SQL脚本不存在！");
}

QString windowsAuthenticationRefusal()
{
    return QStringLiteral("请设置数据库连接参数为<SQL SERVER身份验证>，目前系统不支持<Windows身份验证>下的账套维护。");
}

QString scriptFailureText(const QString& fileName, const QString& errorText)
{
    return QStringLiteral("文件名:") + fileName + u'\r' + errorText;
}

int errorCodeOf(quint32 platformCode)
{
    // Keeps the low 16 bits: 0x80070005 gives 5.
    return static_cast<int>(platformCode & 0xFFFFu);
}

QStringList scriptLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.sliced(start, i - start).toString());
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.sliced(start).toString());
    return lines;
}

// The separator must stand alone on its line: " go " counts, "GO 5" is ordinary script text.
bool isBatchSeparator(QStringView line)
{
    // ASCII letters only: the separator is the two letters G and O.
    return trimBlanks(line).compare(QLatin1String("GO"), Qt::CaseInsensitive) == 0;
}

QStringList splitScript(const QStringList& lines)
{
    QStringList batches;
    QString batch;
    for (const QString& line : lines) {
        if (isBatchSeparator(line)) {
            // Appended even when empty, so a leading GO or two in a row give an empty batch.
            batches.append(batch);
            batch.clear();
        } else if (!line.isEmpty()) {
            // Empty lines are dropped, so line numbers within a batch can differ from those of the
            // script. A line of blanks is kept.
            batch += line;
            batch += QLatin1String("\r\n");
        }
    }
    // The lines after the last GO form a batch of their own: "a", "GO", "b" gives two. A script
    // that ends with GO has already stored its last batch.
    if (!lines.isEmpty() && !isBatchSeparator(lines.last()))
        batches.append(batch);
    return batches;
}

} // namespace ledra::script
