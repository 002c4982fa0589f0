#pragma once

#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QList>

namespace ledra {

// A classic INI file ("[SECTION]" headers, "KEY=value" lines) as the programs'
// CONFIG.INI files use it: section and key names compare ignoring letter case,
// a missing file or key reads as the default, comments and the order of
// entries survive a write. Files are UTF-8. Writing replaces the file
// atomically so a crash never leaves half a configuration behind.
class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return m_path; }
    QString readString(QStringView section, QStringView key, const QString& defaultValue = {}) const;
    int readInteger(QStringView section, QStringView key, int defaultValue) const;
    bool hasKey(QStringView section, QStringView key) const;
    QStringList sectionKeys(QStringView section) const;
    // Section names in file order.
    QStringList sections() const;

    // Each write goes to disk at once; returns false when the file cannot be
    // written, and writes nothing for a section or key name that is not a
    // plain name or a value holding a control character (either would write
    // lines of its own into the file).
    static bool isPlainName(QStringView name);   // not empty; no control character, "[", "]" or "="
    static bool isPlainValue(QStringView value); // no control character
    bool writeString(QStringView section, QStringView key, const QString& value);
    bool writeInteger(QStringView section, QStringView key, int value);
    bool deleteKey(QStringView section, QStringView key);
    bool deleteSection(QStringView section);

private:
    struct Line {
        QString text;    // the raw line as read or written
        QString section; // the section it belongs to
        QString key;     // empty for headers, comments and blank lines
    };
    void load();
    bool save() const;
    qsizetype findKey(QStringView section, QStringView key) const;

    QString m_path;
    QList<Line> m_lines;
};

} // namespace ledra
