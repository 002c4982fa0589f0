#include "server/settings/BuildText.h"

#include <QtCore/QByteArrayView>
#include <QtCore/QFile>
#include <QtCore/QStringList>

#ifndef LEDRA_VERSION
#error "LEDRA_VERSION (the project's version) must be defined by the build"
#endif

// The version note of the program file: every program linking this file
// carries it, and GetBuildText finds it in the file. Kept even though no
// code reads it directly.
extern "C" {
[[gnu::used]] const char ledra_file_version_note[] = "LEDRA-FILE-VERSION=" LEDRA_VERSION;
}

namespace ledra::server {
namespace {

// The marker, put together at run time so that the search text itself is
// not a second, unfinished note in the file.
QByteArray noteMarker()
{
    return QByteArray("LEDRA-FILE-") + QByteArray("VERSION=");
}

// "a.b.c.d" with up to four whole numbers (missing parts are 0); empty when
// the text is no version.
QString fourParts(QByteArrayView text)
{
    const QStringList parts = QString::fromLatin1(text).split(u'.');
    if (parts.size() > 4)
        return {};
    QStringList numbers;
    for (const QString& p : parts) {
        bool ok = false;
        const uint n = p.toUInt(&ok);
        if (!ok || p.isEmpty() || !p.front().isDigit())
            return {};
        numbers.append(QString::number(n));
    }
    while (numbers.size() < 4)
        numbers.append(QStringLiteral("0"));
    return numbers.join(u'.');
}

QString versionInFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return {};
    const uchar* mapped = file.map(0, file.size());
    QByteArray read;
    QByteArrayView bytes;
    if (mapped) {
        bytes = QByteArrayView(mapped, file.size());
    } else {
        read = file.readAll();
        bytes = read;
    }
    const QByteArray marker = noteMarker();
    for (qsizetype at = bytes.indexOf(marker); at >= 0; at = bytes.indexOf(marker, at + 1)) {
        const qsizetype start = at + marker.size();
        qsizetype end = start;
        while (end < bytes.size() && end - start < 64 && bytes[end] != '\0')
            ++end;
        if (end < bytes.size() && bytes[end] == '\0') {
            const QString version = fourParts(bytes.sliced(start, end - start));
            if (!version.isEmpty())
                return version;
        }
    }
    return {};
}

} // namespace

QString buildVersion()
{
    return fourParts(QByteArrayView(ledra_file_version_note).sliced(noteMarker().size()));
}

QString GetBuildText(const QString& fileName)
{
    const QString version = versionInFile(fileName);
    return QStringLiteral("Build ") + (version.isEmpty() ? QStringLiteral("0.0.0.0") : version);
}

} // namespace ledra::server
