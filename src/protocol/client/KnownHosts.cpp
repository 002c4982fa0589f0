/*
 * Looks up and appends server fingerprints in a text file that is read afresh on each call, so no
 * state but the path is kept in memory.
 */
#include "protocol/client/KnownHosts.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>

namespace ledra {

KnownHosts::Verdict KnownHosts::check(const QString& hostPort, const QByteArray& fingerprint) const
{
    QFile file(m_path);
    if (!file.exists())
        return Verdict::New;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return Verdict::Unreadable;
    const QByteArray key = hostPort.toUtf8();
    while (!file.atEnd()) {
        if (file.error() != QFileDevice::NoError)
            return Verdict::Unreadable;
        const QList<QByteArray> parts = file.readLine().trimmed().split(' ');
        // The first line for the host decides, so a line appended for a host already listed has no
        // effect. Lines that do not split into exactly two parts are skipped.
        if (parts.size() == 2 && parts[0] == key)
            return parts[1] == fingerprint.toHex() ? Verdict::Known : Verdict::Changed;
    }
    return Verdict::New;
}

bool KnownHosts::remember(const QString& hostPort, const QByteArray& fingerprint)
{
    QByteArray content;
    {
        QFile file(m_path);
        if (file.open(QIODevice::ReadOnly | QIODevice::Text))
            content = file.readAll();
    }
    if (!content.isEmpty() && !content.endsWith('\n'))
        content += '\n';
    content += hostPort.toUtf8() + ' ' + fingerprint.toHex() + '\n';
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the old one in commit(), so a failed write
    // leaves the existing records in place.
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    out.write(content);
    return out.commit();
}

} // namespace ledra
