/*
 * Finds the program and data folders, measures, copies and deletes files, and reports the
 * machine's name and IPv4 address. The program folder is the one piece of shared state:
 * setProgramFolder stores it under a mutex, GetExeDir reads it under the same mutex and otherwise
 * falls back to the application data location, and GetDataDir builds on that result. Failures come
 * back as false, 0 or an empty string, except in DeleteFilesInDir, which reports nothing.
 */
#include "common/format/FileRoutines.h"

#include "common/text/Cp936.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMutex>
#include <QtCore/QStandardPaths>
#include <QtCore/QSysInfo>

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <memory>

namespace ledra {

namespace {

// Guards g_programFolder; hold it for every read and write of that string.
QMutex g_folderMutex;
QString g_programFolder; // empty: the application's data location

QString withoutTrailingSeparator(QString folder)
{
    // Stops at one character so that the root "/" survives instead of becoming empty.
    while (folder.size() > 1 && (folder.endsWith(u'/') || folder.endsWith(u'\\')))
        folder.chop(1);
    return folder;
}

} // namespace

QString GetExeDir()
{
    {
        QMutexLocker lock(&g_folderMutex);
        // The inner block releases the lock before the standard location is looked up, so the
        // mutex covers just the copy of the string.
        if (!g_programFolder.isEmpty())
            return g_programFolder;
    }
    return withoutTrailingSeparator(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

void setProgramFolder(const QString& folder)
{
    QMutexLocker lock(&g_folderMutex);
    g_programFolder = folder.isEmpty() ? QString() : withoutTrailingSeparator(QDir::cleanPath(folder));
}

QString GetDataDir()
{
    return GetExeDir() + QStringLiteral("/data");
}

qint64 GetFileSizeByName(const QString& fileName)
{
    const QFileInfo spec(fileName);
    QString pattern = spec.fileName();
    if (pattern.isEmpty())
        return 0;
    // Without wildcards the name is looked up directly; a folder or a missing file gives 0, the
    // same as an empty file.
    if (!pattern.contains(u'*') && !pattern.contains(u'?')) {
        const QFileInfo file(fileName);
        return file.isFile() ? file.size() : 0;
    }
    // "*.*" matches every name, dotted or not, as the platform's search does
    if (pattern.endsWith(QStringLiteral(".*")))
        pattern.chop(2);
    // "*.*" was cut to "*" above, and a bare ".*" to nothing, which is widened to "*" here.
    // "bill.*" becomes "bill" and is searched as "bill" and "bill.*", so a file without an
    // extension is found too.
    if (pattern.isEmpty())
        pattern = QStringLiteral("*");
    const QDir dir = spec.dir();
    const QFileInfoList found = dir.entryInfoList(QStringList{pattern, pattern + QStringLiteral(".*")},
                                                  QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    // The size is that of the first match by name, ignoring case, and not a sum over the matches.
    return found.isEmpty() ? 0 : found.first().size();
}

bool CopyFileBlocks(const QString& source, const QString& destination)
{
    const QFileInfo sourceInfo(source);
    const QFileInfo destinationInfo(destination);
    // Must come before the destination is opened, because truncating it would empty the source
    // when both paths lead to one file. Canonical paths see through links. Both must exist, since
    // a missing file has an empty canonical path and two of them would compare equal.
    if (destinationInfo.exists() && sourceInfo.exists() && sourceInfo.canonicalFilePath() == destinationInfo.canonicalFilePath())
        return false;
    QFile in(source);
    // The source is opened first, so an unreadable source leaves an existing destination
    // untouched.
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    char block[3200];
    for (;;) {
        const qint64 got = in.read(block, sizeof block);
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (out.write(block, got) != got)
            return false;
    }
    // QFile buffers what it writes, so an error such as a full disk may first show here; the copy
    // counts as done when the flush succeeds.
    return out.flush();
}

void DeleteFilesInDir(const QString& folder)
{
    // Lists one level and does not descend. The System filter is needed on Unix for links whose
    // target is gone to be listed at all.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        // a link to a folder is removed as a link; a real folder is never touched
        if (info.isSymLink() || !info.isDir())
            QFile::remove(path);
    }
}

QString GetComputerNameStr()
{
    return cp936::leftBytes(QSysInfo::machineHostName(), 200);
}

QString GetLocalIP()
{
    const QByteArray host = QSysInfo::machineHostName().toLocal8Bit();
    if (host.isEmpty())
        return QString();
    addrinfo hints{};
    // Restricts the answer to IPv4, which the cast to sockaddr_in below relies on.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.constData(), nullptr, &hints, &found) != 0 || !found)
        return QString();
    // Frees the whole list on every return below, including the one inside the loop.
    const std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> guard(found, &freeaddrinfo);
    for (const addrinfo* a = found; a; a = a->ai_next) {
        if (a->ai_family != AF_INET || !a->ai_addr)
            continue;
        const auto* address = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        // Network byte order is turned into the host's, so the top byte is the first of the four
        // printed parts. The first usable entry in the resolver's order is the result.
        const quint32 ip = ntohl(address->sin_addr.s_addr);
        return QStringLiteral("%1.%2.%3.%4").arg((ip >> 24) & 0xFF).arg((ip >> 16) & 0xFF).arg((ip >> 8) & 0xFF).arg(ip & 0xFF);
    }
    return QString();
}

} // namespace ledra
