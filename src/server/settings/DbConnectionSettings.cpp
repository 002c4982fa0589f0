/*
 * Moves the connection dialog's values between DBConnectionValues and their storage. Both
 * directions pass the PostgreSQL login through TConnectionString, so ServerSettings decides which
 * part goes to CONFIG.INI and which to the protected storage. Saving touches the settings of the
 * chosen engine and leaves those of the other as they are. splitServerEntry is plain text work and
 * uses no storage.
 */
#include "server/settings/DbConnectionSettings.h"

#include "common/config/IniFile.h"

#include <stdexcept>

namespace ledra::server {
namespace {

QString engineName(db::EngineKind kind)
{
    return kind == db::EngineKind::Postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
}

void write(const QString& key, const QString& value)
{
    if (!WriteServerIni(key, value))
        throw std::runtime_error(QStringLiteral("不能写入 %1。").arg(ServerFolder::configFile()).toStdString());
}

} // namespace

DBConnectionValues loadDBConnectionValues()
{
    const IniFile ini(ServerFolder::configFile());
    DBConnectionValues v;
    v.engine = ReadEngineKind();
    v.sqliteFolder = ReadSQLiteFolder();
    v.port = ini.readInteger(keys::Section, keys::DBPort, 5432);
    const TConnectionString c = ReadConnectionString();
    v.serverName = c.ServerName;
    v.windowsSecurity = c.WindowsSecurity.toUpper() == u"TRUE";
    if (!v.windowsSecurity) {
        v.loginName = c.LoginName;
        v.password = c.Password;
    }
    return v;
}

// With integrated security Password stays empty, which WriteConnectionString takes as the order to
// remove the stored one.
TConnectionString connectionStringFor(const DBConnectionValues& values)
{
    TConnectionString c;
    c.ServerName = values.serverName.trimmed();
    c.DatabaseName = QString();
    if (values.windowsSecurity) {
        c.WindowsSecurity = QStringLiteral("True");
    } else {
        c.WindowsSecurity = QStringLiteral("False");
        c.LoginName = values.loginName.trimmed();
        c.Password = values.password.trimmed();
    }
    return c;
}

void saveDBConnectionValues(const DBConnectionValues& values)
{
    if (values.engine == db::EngineKind::Postgres) {
        WriteConnectionString(connectionStringFor(values)); // throws before writing when the password cannot be kept
        write(QString::fromUtf16(keys::DBPort), QString::number(values.port));
    } else {
        const QString folder = values.sqliteFolder.trimmed();
        // An empty folder deletes the key, because ReadSQLiteFolder then falls back to its
        // default; an absent key needs no write.
        if (folder.isEmpty()) {
            IniFile ini(ServerFolder::configFile());
            if (ini.hasKey(keys::Section, keys::SQLiteFolder) && !ini.deleteKey(keys::Section, keys::SQLiteFolder))
                throw std::runtime_error(QStringLiteral("不能写入 %1。").arg(ServerFolder::configFile()).toStdString());
        } else {
            write(QString::fromUtf16(keys::SQLiteFolder), folder);
        }
    }
    // Written last, so that a throw above leaves the old engine selected.
    write(QString::fromUtf16(keys::DBEngine), engineName(values.engine));
}

// "[::1]:5432" is cut at its last colon into "[::1]" and 5432, and the host then loses its
// brackets. "::1" stays whole. Without a port from 1 to 65535 the whole trimmed entry becomes the
// host.
void splitServerEntry(const QString& entry, QString& host, int& port)
{
    const QString e = entry.trimmed();
    const qsizetype colon = e.lastIndexOf(u':');
    // "[::1]:5432" or "host:5432"; a bare IPv6 address has more than one colon.
    if (colon > 0 && (e.indexOf(u':') == colon || e.startsWith(u'['))) {
        bool ok = false;
        const int p = e.mid(colon + 1).toInt(&ok);
        if (ok && p > 0 && p < 65536) {
            host = e.left(colon);
            if (host.startsWith(u'[') && host.endsWith(u']'))
                host = host.mid(1, host.size() - 2);
            port = p;
            return;
        }
    }
    host = e;
}

} // namespace ledra::server
