/*
 * Looks up and edits the lines of a key and value file in code page 936. The lookup scans the
 * bytes itself and stops at the first match from the top, comparing only the beginning of a line.
 * The two editing functions load all lines, change the list and save the whole file again. The
 * writer compares the whole key and searches from the bottom, so with repeated or similar keys it
 * can meet another line than the lookup.
 */
#include "common/routines/ConfigCfgFile.h"

#include "common/error/UserError.h"
#include "common/text/Cp936.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QStringList>

namespace ledra {

namespace {

// Only the lookup cuts lines at this length; loadLines keeps them whole, so an edit does not
// shorten them.
constexpr qsizetype kMaxLineBytes = 255;

// The file as a list of lines (CR LF, LF or CR ends).
QStringList loadLines(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError(QStringLiteral("无法打开文件 %1：%2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.append(cp936::decode(QByteArrayView(bytes).sliced(start, i - start)));
        // CR LF is one line end; without this step each such end would add an empty line.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // Keeps a last line that has no line end, while a file that closes with one gets no extra
    // empty line.
    if (start < bytes.size())
        lines.append(cp936::decode(QByteArrayView(bytes).sliced(start)));
    return lines;
}

void saveLines(const QString& path, const QStringList& lines)
{
    // The data goes to a temporary file that replaces the old one at commit, so a failed write
    // leaves the old file as it was.
    QSaveFile file(path);
    QByteArray out;
    for (const QString& line : lines)
        out += cp936::encode(line) + "\r\n";
    if (!file.open(QIODevice::WriteOnly) || file.write(out) < 0 || !file.commit())
        throw UserError(QStringLiteral("无法写入文件 %1：%2").arg(path, file.errorString()));
}

} // namespace

ConfigCfgMatch findConfigCfgKey(const QString& path, const QString& key)
{
    ConfigCfgMatch match;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return match;
    // Lets the caller tell a missing key from a file that could not be opened.
    match.opened = true;
    const QString wanted = key.toUpper();
    const QByteArray bytes = file.readAll();
    auto test = [&](QByteArray line) {
        // Only a carriage return before the line feed goes; a file with bare
        // line feeds keeps its last character.
        if (line.endsWith('\r'))
            line.chop(1);
        const QString text = cp936::decode(line.left(kMaxLineBytes));
        // A line shorter than the key is simply unequal, and an empty key matches the first line.
        if (text.left(wanted.size()).toUpper() != wanted)
            return false;
        // A matching line without "=" still counts as found, with an empty value.
        const qsizetype eq = text.indexOf(u'=');
        QString value = eq < 0 ? QString() : text.mid(eq + 1);
        while (!value.isEmpty() && value.back().isSpace())
            value.chop(1);
        match.found = true;
        match.value = value;
        return true;
    };
    qsizetype start = 0;
    // Runs one step past the last byte so that a final line without a line feed is tested too.
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes[i] != '\n')
            continue;
        // After a closing line feed nothing is left: "A=1" with its line feed has 4 bytes, start
        // is 4, and the loop ends without testing an empty line.
        if (i == bytes.size() && start == i)
            break;
        if (test(bytes.mid(start, i - start)))
            return match;
        start = i + 1;
    }
    return match;
}

void appendConfigCfgKey(const QString& path, const QString& key)
{
    QStringList lines = loadLines(path);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // The whole line must be END, in any case and without blanks around it; later END lines
        // stay where they are.
        if (lines[i].compare(u"END", Qt::CaseInsensitive) == 0) {
            lines.removeAt(i);
            break;
        }
    }
    lines.append(key.toUpper() + u'=');
    lines.append(QStringLiteral("END"));
    saveLines(path, lines);
}

void writeConfigCfgKey(const QString& path, const QString& key, const QString& value)
{
    const QString k = key.toUpper();
    QStringList lines = loadLines(path);
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const qsizetype eq = lines[i].indexOf(u'=');
        // A line without "=" counts as having an empty key. The text in the file is not
        // upper-cased, so the key TOP does not match "Top=1".
        if ((eq < 0 ? QString() : lines[i].left(eq)) == k) {
            lines[i] = k + u'=' + value.toUpper();
            break;
        }
    }
    saveLines(path, lines);
}

} // namespace ledra
