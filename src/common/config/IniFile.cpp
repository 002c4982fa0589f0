/*
 * Keeps an INI file in memory as raw lines, each tagged with its section and key, so that a write
 * can change one line and leave the others as they were. The constructor loads the list once, and
 * lookups search it from the top, so the first of several equal keys wins. A change edits the list
 * and then rewrites the whole file through save().
 */
#include "common/config/IniFile.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QTextStream>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>

namespace ledra {
namespace {

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
    load();
}

void IniFile::load()
{
    m_lines.clear();
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QString section;
    const QString content = QString::fromUtf8(file.readAll());
    for (QString raw : content.split(u'\n')) {
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        const QString trimmed = raw.trimmed();
        Line line{raw, section, {}};
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            // A header is tagged with the section it opens, not the one before it. deleteSection()
            // relies on this to remove the header too, and writeString() to find a section that
            // has no keys yet.
            line.section = section;
        } else if (!trimmed.isEmpty() && !trimmed.startsWith(u';') && !trimmed.startsWith(u'#')) {
            const qsizetype eq = trimmed.indexOf(u'=');
            // The first "=" ends the key, and a line that starts with "=" gets none: it is kept as
            // text but no lookup finds it.
            if (eq > 0)
                line.key = trimmed.left(eq).trimmed();
        }
        m_lines.append(line);
    }
    // Text ending in a newline splits into one extra empty piece. Since save() ends each line with
    // a newline, keeping that piece would add a blank line on every load and save.
    while (!m_lines.isEmpty() && m_lines.last().text.trimmed().isEmpty())
        m_lines.removeLast();
}

bool IniFile::save() const
{
    const QFileInfo info(m_path);
    QDir().mkpath(info.absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QByteArray out;
    for (const Line& line : m_lines) {
        out += line.text.toUtf8();
        out += '\n';
    }
    file.write(out);
    // The old file is replaced only here; commit() also returns false when the write before it
    // failed, so that result needs no check of its own.
    return file.commit();
}

qsizetype IniFile::findKey(QStringView section, QStringView key) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (!line.key.isEmpty() && sameName(line.section, section) && sameName(line.key, key))
            return i;
    }
    return -1;
}

QString IniFile::readString(QStringView section, QStringView key, const QString& defaultValue) const
{
    const qsizetype i = findKey(section, key);
    if (i < 0)
        return defaultValue;
    const QString& text = m_lines[i].text;
    // Cuts at the first "=" only, so "A = b=c" reads as "b=c".
    return text.mid(text.indexOf(u'=') + 1).trimmed();
}

int IniFile::readInteger(QStringView section, QStringView key, int defaultValue) const
{
    bool ok = false;
    // A missing key reads as empty text, which fails the conversion just as a non-numeric value
    // does, so both give the default.
    const int value = readString(section, key).toInt(&ok);
    return ok ? value : defaultValue;
}

bool IniFile::hasKey(QStringView section, QStringView key) const
{
    return findKey(section, key) >= 0;
}

QStringList IniFile::sectionKeys(QStringView section) const
{
    QStringList keys;
    for (const Line& line : m_lines)
        if (!line.key.isEmpty() && sameName(line.section, section))
            keys.append(line.key);
    return keys;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Line& line : m_lines) {
        const QString t = line.text.trimmed();
        if (t.startsWith(u'[') && t.endsWith(u']') && !out.contains(line.section, Qt::CaseInsensitive))
            out.append(line.section);
    }
    return out;
}

bool IniFile::isPlainName(QStringView name)
{
    if (name.trimmed().isEmpty())
        return false;
    for (QChar ch : name)
        if (ch.category() == QChar::Other_Control || ch == u'[' || ch == u']' || ch == u'=' || ch == QChar::LineSeparator
            || ch == QChar::ParagraphSeparator)
            return false;
    return true;
}

bool IniFile::isPlainValue(QStringView value)
{
    for (QChar ch : value)
        if (ch.category() == QChar::Other_Control || ch == QChar::LineSeparator || ch == QChar::ParagraphSeparator)
            return false;
    return true;
}

bool IniFile::writeString(QStringView section, QStringView key, const QString& value)
{
    if (!isPlainName(section) || !isPlainName(key) || !isPlainValue(value))
        return false;
    const QString text = key.toString() + u'=' + value;
    const qsizetype i = findKey(section, key);
    if (i >= 0) {
        m_lines[i].text = text;
        return save();
    }
    // Append after the last line of the section, or add the section at the end.
    qsizetype insertAt = -1;
    QString sectionName = section.toString();
    for (qsizetype j = 0; j < m_lines.size(); ++j) {
        if (sameName(m_lines[j].section, section)) {
            sectionName = m_lines[j].section;
            // Blank lines do not move the insert position. With a header at 0, a key at 1 and a
            // blank line at 2, the new key goes in at 2, ahead of the gap before the next section.
            if (!m_lines[j].text.trimmed().isEmpty())
                insertAt = j + 1;
        }
    }
    if (insertAt < 0) {
        m_lines.append(Line{u'[' + sectionName + u']', sectionName, {}});
        insertAt = m_lines.size();
    }
    m_lines.insert(insertAt, Line{text, sectionName, key.toString()});
    return save();
}

bool IniFile::writeInteger(QStringView section, QStringView key, int value)
{
    return writeString(section, key, QString::number(value));
}

bool IniFile::deleteKey(QStringView section, QStringView key)
{
    const qsizetype i = findKey(section, key);
    // A key that is already absent counts as success and the file is not touched.
    if (i < 0)
        return true;
    m_lines.removeAt(i);
    return save();
}

bool IniFile::deleteSection(QStringView section)
{
    const qsizetype before = m_lines.size();
    m_lines.removeIf([&](const Line& line) { return sameName(line.section, section); });
    return before == m_lines.size() || save();
}

} // namespace ledra
