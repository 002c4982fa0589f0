/*
 * Gathers PostgreSQL servers for a selection list from the settings, the cluster tool and the
 * socket folders. Local finds are written in one form, "localhost:<port>", so that
 * filterServerNames can drop a server found twice by plain comparison. runningClusters does the
 * process work and leaves the parsing to clustersFromLsClusters, which needs nothing but the text.
 */
#include "server/settings/ServerDiscovery.h"

#include "server/settings/ServerSettings.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>

namespace ledra::server {
namespace {

QString localEntry(int port)
{
    return QStringLiteral("localhost:%1").arg(port);
}

QStringList runningClusters()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pg_lsclusters"));
    if (program.isEmpty())
        return {};
    QProcess p;
    p.start(program, {QStringLiteral("--no-header")});
    // Blocks the caller for up to five seconds, and one more after the kill. A program that fails
    // to start also ends here.
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return {};
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return clustersFromLsClusters(p.readAllStandardOutput());
}

} // namespace

QStringList filterServerNames(const QStringList& names)
{
    QStringList out;
    for (const QString& name : names) {
        if (name.isEmpty() || name.toUpper().contains(u"(LOCAL)") || out.contains(name))
            continue;
        out.append(name);
    }
    return out;
}

QStringList clustersFromLsClusters(const QByteArray& output)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    QStringList out;
    for (const QString& line : QString::fromUtf8(output).split(u'\n')) {
        // Ver Cluster Port Status Owner Data-directory Log-file
        const QStringList f = line.trimmed().split(blanks, Qt::SkipEmptyParts);
        // "16 main 5432 online postgres" has its port in f[2] and its status in f[3]. The header
        // line has "Status" there and drops out, while "online,recovery" passes.
        if (f.size() < 4 || !f[3].startsWith(u"online"))
            continue;
        bool ok = false;
        const int port = f[2].toInt(&ok);
        if (ok && port > 0 && port < 65536)
            out.append(localEntry(port));
    }
    return out;
}

QStringList serversFromSockets(const QStringList& folders)
{
    static const QRegularExpression socketName(QStringLiteral("^\\.s\\.PGSQL\\.(\\d{1,5})$"));
    QStringList out;
    for (const QString& folder : folders) {
        // Sockets are listed under QDir::System and dot files under QDir::Hidden, so both flags
        // are needed. The stricter pattern then rejects names such as ".s.PGSQL.5432.lock".
        const QStringList names = QDir(folder).entryList({QStringLiteral(".s.PGSQL.*")}, QDir::System | QDir::Hidden, QDir::Name);
        for (const QString& name : names) {
            const auto m = socketName.match(name);
            if (!m.hasMatch())
                continue;
            const int port = m.captured(1).toInt();
            if (port > 0 && port < 65536)
                out.append(localEntry(port));
        }
    }
    return out;
}

QStringList availablePostgresServers()
{
    QStringList names;
    const QString configured = ReadServerIni(QString::fromUtf16(keys::DBServerName));
    if (!configured.isEmpty()) {
        const QString port = ReadServerIni(QString::fromUtf16(keys::DBPort));
        // "::1" with port 5432 becomes "[::1]:5432", the form that splitServerEntry takes apart
        // again.
        const QString host = configured.contains(u':') ? u'[' + configured + u']' : configured; // an IPv6 address
        names.append(port.isEmpty() ? configured : host + u':' + port);
    }
    names += runningClusters();
    names += serversFromSockets({QStringLiteral("/run/postgresql"), QStringLiteral("/tmp")});
    return filterServerNames(names);
}

} // namespace ledra::server
