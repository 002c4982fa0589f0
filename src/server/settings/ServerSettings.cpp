/*
 * Keeps the server's working folder and turns the keys of its CONFIG.INI into typed settings, and
 * back for those the program writes. The file's path is derived from one mutex-guarded folder
 * value, so ServerFolder::set belongs before the first read or write. The database password takes
 * a separate way through PasswordStore and meets the file's values in ReadConnectionString, on
 * which ReadEngineSettings builds. The limit and timeout readers replace missing or unusable
 * values by defaults, while writers report failure by false, a list of paths or an exception.
 */
#include "server/settings/ServerSettings.h"

#include "db/procedures/operators/PasswordHash.h"

#include "common/config/IniFile.h"
#include "protocol/interface/ServerInterface.h"
#include "server/settings/PasswordStore.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QStandardPaths>

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <sys/stat.h>

namespace ledra::server {
namespace {

Q_LOGGING_CATEGORY(lcSettings, "ledra.server.settings")

QMutex& folderMutex()
{
    static QMutex m;
    return m;
}

// Used by set and path with folderMutex held. Empty means that no folder has been chosen yet.
QString& folderValue()
{
    static QString folder;
    return folder;
}

// Blanks around the word and its letter case do not matter; an empty value, "1" or "yes" counts as
// false.
bool isTrue(const QString& v)
{
    return v.trimmed().toUpper() == u"TRUE";
}

// A line break inside a value would end its line in the INI file, and the rest would be read as a
// line of its own. The writers below refuse such text before they touch the file.
bool holdsLineBreak(const QString& v)
{
    return v.contains(u'\n') || v.contains(u'\r');
}

// Written under another name first, so that a broken write leaves no half file behind.
bool writeWhole(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    // QSaveFile replaces the target in commit. A failed open or a short write ends the chain
    // before that, and the temporary file goes away with the object, so an existing file keeps its
    // content.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}

} // namespace

// Stored as an absolute path, so a later change of the working directory does not move the server
// folder.
void ServerFolder::set(const QString& folder)
{
    QMutexLocker lock(&folderMutex());
    QString f = QDir(folder).absolutePath();
    // The size check keeps the root folder as "/"; chopped to nothing, it would read as not chosen
    // in path.
    while (f.size() > 1 && f.endsWith(u'/'))
        f.chop(1);
    folderValue() = f;
    QDir().mkpath(f);
}

// Without an earlier set, the first call picks the per-user data folder, creates it and keeps it
// for later calls. The mutex is not recursive, so code that holds it must not call path or
// configFile.
QString ServerFolder::path()
{
    QMutexLocker lock(&folderMutex());
    if (folderValue().isEmpty()) {
        folderValue() = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Ledra/Vorn_server");
        QDir().mkpath(folderValue());
    }
    return folderValue();
}

QString ServerFolder::configFile()
{
    return path() + QStringLiteral("/CONFIG.INI");
}

// Goes on after a failure, so that the result names each path that could not be made; an empty
// list means success. mkpath also succeeds for a folder already there, so repeated calls do no
// harm.
QStringList createServerFolders()
{
    static const char* const folders[] = {"backup", "Data", "Remote/mendown", "Remote/menup", "Remote/men"};
    QStringList failed;
    const QDir base(ServerFolder::path());
    for (const char* f : folders) {
        const QString name = QString::fromLatin1(f);
        if (!base.mkpath(name))
            failed.append(base.filePath(name));
    }
    // The upgrade script the server ships. A file already there is the
    // administrator's and stays as it is.
    const QString script = base.filePath(QStringLiteral("Data/%1.sql").arg(QLatin1StringView(iface::kUpgradeScript)));
    if (!QFile::exists(script)) {
        QFile source(QStringLiteral(":/server/scripts/%1.sql").arg(QLatin1StringView(iface::kUpgradeScript)));
        // If the Data folder could not be made above, this write fails too, and the script is
        // listed besides the folder.
        if (!source.open(QIODevice::ReadOnly) || !writeWhole(script, source.readAll()))
            failed.append(script);
    }
    return failed;
}

// The mask holds for the whole process and for what is created afterwards: mode 0666 becomes 0600,
// and 0777 becomes 0700. protectServerFolders handles what already exists.
void restrictNewFilesToOwner()
{
    ::umask(S_IRWXG | S_IRWXO);
}

// Folders get mode 0700, since the owner needs the execute bit to enter them, and CONFIG.INI gets
// 0600. Missing ones are skipped and not reported. The modes of other files inside the folders
// stay as they are. The SQLite folder is named separately because the setting may place it outside
// the server folder.
QStringList protectServerFolders()
{
    const QDir base(ServerFolder::path());
    QStringList failed;
    const QFileDevice::Permissions owner = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    for (const QString& folder :
         {base.path(), ReadSQLiteFolder(), base.filePath(QStringLiteral("backup")), base.filePath(QStringLiteral("tls"))})
        if (QFileInfo(folder).isDir() && !QFile::setPermissions(folder, owner))
            failed.append(folder);
    const QString config = ServerFolder::configFile();
    if (QFileInfo::exists(config) && !QFile::setPermissions(config, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        failed.append(config);
    return failed;
}

// The limits shown come from a default-constructed SessionLimits, which ReadSessionLimits also
// falls back to. Other defaults, such as port 5432, "/databases" and "sa", are literals here and
// have to be changed together with their readers.
QString defaultServerConfigText(const QString& serverFolder)
{
    const SessionLimits d;
    // The file speaks of seconds, the program of milliseconds: 30000 becomes "30". The division is
    // whole, so a default of 1500 would be shown as "1".
    const auto seconds = [](int ms) { return QString::number(ms / 1000); };
    // Every line below [SERVER] is a comment: the defaults live in the program,
    // so a key only takes effect once its line is un-commented.
    QStringList t;
    // The section header carries no semicolon, so that a key un-commented later falls under it.
    // Two strings go into one arg call, which fills both places in a single pass and leaves a "%1"
    // inside the folder path alone. Numbers need a second arg call, because an integer there would
    // be taken as the field width.
    t << QStringLiteral("; Settings of Vorn_server. Remove the ';' before a key to set it; a key left")
      << QStringLiteral("; commented out takes the default shown. Restart the server after a change.")
      << QStringLiteral("; Passwords are never kept in this file: the database password is held in the")
      << QStringLiteral("; protected storage (set it in the console's connection window).") << QString()
      << QStringLiteral("[%1]").arg(QString::fromUtf16(keys::Section))
      << QStringLiteral("; The database engine: SQLite (files in SQLiteFolder) or PostgreSQL.")
      << QStringLiteral(";%1=SQLite").arg(QString::fromUtf16(keys::DBEngine))
      << QStringLiteral(";%1=%2/databases").arg(QString::fromUtf16(keys::SQLiteFolder), serverFolder)
      << QStringLiteral("; PostgreSQL: host, port, role and the database that holds the account-set list.")
      << QStringLiteral("; The role's password comes from the protected storage or libpq's password file.")
      << QStringLiteral(";%1=").arg(QString::fromUtf16(keys::DBServerName))
      << QStringLiteral(";%1=5432").arg(QString::fromUtf16(keys::DBPort)) << QStringLiteral(";%1=").arg(QString::fromUtf16(keys::LoginName))
      << QStringLiteral(";%1=postgres").arg(QString::fromUtf16(keys::MasterDatabase))
      << QStringLiteral("; True: log in to PostgreSQL as the server's own system user, without a password.")
      << QStringLiteral(";%1=False").arg(QString::fromUtf16(keys::WindowsSecurity))
      << QStringLiteral("; Seconds a statement may run before it is cancelled; 0 for no limit.")
      << QStringLiteral(";%1=0").arg(QString::fromUtf16(keys::CommandTimeout))
      << QStringLiteral("; The manager's first password of a new account set (the environment variable")
      << QStringLiteral("; LEDRA_MANAGER_INITIAL_PASSWORD takes precedence). Empty: the manager sets one at")
      << QStringLiteral("; the first log-in; a server listening beyond loopback refuses empty passwords.")
      << QStringLiteral(";%1=").arg(QString::fromUtf16(keys::ManagerInitialPassword))
      << QStringLiteral("; The account-set administrator, who creates and deletes account sets from the")
      << QStringLiteral("; log-in wizard: the login name and the hash of the password (never the password")
      << QStringLiteral("; itself). Set the hash with: Vorn_server --set-account-set-admin-password")
      << QStringLiteral("; (reads the password from standard input). Without a hash both are refused.")
      << QStringLiteral(";%1=sa").arg(QString::fromUtf16(keys::AccountSetAdmin))
      << QStringLiteral(";%1=").arg(QString::fromUtf16(keys::AccountSetAdminPassword))
      << QStringLiteral("; TLS on the client connections: True, or False on a closed network only.")
      << QStringLiteral(";%1=True").arg(QString::fromUtf16(keys::Tls))
      << QStringLiteral(";%1=%2/tls/server.crt").arg(QString::fromUtf16(keys::TlsCertificate), serverFolder)
      << QStringLiteral(";%1=%2/tls/server.key").arg(QString::fromUtf16(keys::TlsKey), serverFolder)
      << QStringLiteral("; Connections served at once, in all and from one address.")
      << QStringLiteral(";%1=%2").arg(QString::fromUtf16(keys::MaxConnections)).arg(d.maxConnections)
      << QStringLiteral(";%1=%2").arg(QString::fromUtf16(keys::MaxConnectionsPerAddress)).arg(d.maxConnectionsPerAddress)
      << QStringLiteral("; Time-outs in seconds: TLS handshake, connection to log-in, a connection not logged in")
      << QStringLiteral("; without a call, a frame begun and not finished, a logged-in session without any call, a")
      << QStringLiteral("; client transaction without a statement, and the whole length of a client transaction.")
      << QStringLiteral(";%1=%2").arg(QString::fromUtf16(keys::HandshakeTimeout), seconds(d.handshakeTimeoutMs))
      << QStringLiteral(";%1=%2").arg(QString::fromUtf16(keys::LoginTimeout), seconds(d.loginTimeoutMs))
      << QStringLiteral(";%1=%2").arg(QString::fromUtf16(keys::LoginIdleTimeout), seconds(d.loginIdleTimeoutMs))
      << QStringLiteral(";%1=%2").arg(QString::fromUtf16(keys::FrameTimeout), seconds(d.frameTimeoutMs))
      << QStringLiteral(";%1=%2").arg(QString::fromUtf16(keys::IdleTimeout), seconds(d.idleTimeoutMs))
      << QStringLiteral(";%1=%2").arg(QString::fromUtf16(keys::TransactionTimeout), seconds(d.transactionTimeoutMs))
      << QStringLiteral(";%1=%2").arg(QString::fromUtf16(keys::MaxTransactionTime), seconds(d.maxTransactionTimeMs))
      << QStringLiteral("; Memory in MiB that the requests being read at once may take in all.")
      << QStringLiteral(";%1=%2").arg(QString::fromUtf16(keys::DecodeMemory)).arg(d.decodeMemoryMiB)
      << QStringLiteral("; Password checks computed at once by the whole server.")
      << QStringLiteral(";%1=%2").arg(QString::fromUtf16(keys::PasswordChecksAtOnce)).arg(d.passwordChecksAtOnce)
      << QStringLiteral("; Relay registration: the relay's name or address, the company alias, 1 to register")
      << QStringLiteral("; at start and every 20 seconds, and the address the relay window offers.")
      << QStringLiteral(";%1=").arg(QString::fromUtf16(keys::Address)) << QStringLiteral(";%1=").arg(QString::fromUtf16(keys::SerName))
      << QStringLiteral(";%1=0").arg(QString::fromUtf16(keys::AutoConnect))
      << QStringLiteral(";%1=").arg(QString::fromUtf16(keys::DefaultRelayAddress)) << QString();
    // The empty string at the end of the list makes the text finish with a line feed.
    return t.join(u'\n');
}

// An existing file is left untouched and counts as success, so false means that a new one could
// not be written.
bool writeDefaultServerConfig()
{
    const QString path = ServerFolder::configFile();
    if (QFileInfo::exists(path))
        return true;
    return writeWhole(path, defaultServerConfigText(ServerFolder::path()).toUtf8());
}

QString ReadServerIni(const QString& key)
{
    return IniFile(ServerFolder::configFile()).readString(keys::Section, key);
}

bool WriteServerIni(const QString& key, const QString& value)
{
    if (holdsLineBreak(key) || holdsLineBreak(value))
        return false;
    return IniFile(ServerFolder::configFile()).writeString(keys::Section, key, value);
}

TConnectionString ReadConnectionString()
{
    const IniFile ini(ServerFolder::configFile());
    TConnectionString s;
    s.ServerName = ini.readString(keys::Section, keys::DBServerName);
    s.DatabaseName = ini.readString(keys::Section, keys::DataBaseName);
    s.LoginName = ini.readString(keys::Section, keys::LoginName);
    s.WindowsSecurity = ini.readString(keys::Section, keys::WindowsSecurity);
    // The keyring is asked when a password can be of use: not with integrated security, and not
    // without a login name. A failed read is logged and leaves Password empty instead of throwing,
    // since the login may also rest on libpq's password file.
    if (!isTrue(s.WindowsSecurity) && !s.LoginName.isEmpty()) {
        QString why;
        if (auto stored = PasswordStore::read(QString::fromLatin1(kDatabasePasswordKey), &why))
            s.Password = *stored;
        else
            qCInfo(lcSettings) << "no database password from the protected storage:" << why;
    }
    return s;
}

// The order is check, keyring, file, so a line break is refused before anything changes. The
// password is left out of that check because it goes to the keyring and not into the file.
void WriteConnectionString(const TConnectionString& settings)
{
    for (const QString* v : {&settings.ServerName, &settings.DatabaseName, &settings.LoginName, &settings.WindowsSecurity})
        if (holdsLineBreak(*v))
            throw std::runtime_error("数据库连接参数中不能有换行符。");
    const QString password = settings.Password.trimmed();
    // Blank means that no password is to be kept, so an older one is removed instead of being
    // found by a later read.
    if (password.isEmpty())
        PasswordStore::remove(QString::fromLatin1(kDatabasePasswordKey));
    else
        PasswordStore::write(QString::fromLatin1(kDatabasePasswordKey), password); // throws before anything is written
    IniFile ini(ServerFolder::configFile());
    // The chain stops at the first key that fails. Keys before it stay written, and the password
    // step is already done by then.
    const bool ok = ini.writeString(keys::Section, keys::DBServerName, settings.ServerName.trimmed())
        && ini.writeString(keys::Section, keys::DataBaseName, settings.DatabaseName)
        && ini.writeString(keys::Section, keys::LoginName, settings.LoginName.trimmed())
        && ini.writeString(keys::Section, keys::WindowsSecurity, settings.WindowsSecurity);
    if (!ok)
        throw std::runtime_error(QStringLiteral("不能写入 %1。").arg(ServerFolder::configFile()).toStdString());
}

// A missing login becomes "sa", as the default configuration text says. A missing hash stays
// empty, because there is no default password.
AccountSetAdminSetting ReadAccountSetAdmin()
{
    AccountSetAdminSetting a;
    a.login = ReadServerIni(QString::fromUtf16(keys::AccountSetAdmin)).trimmed();
    if (a.login.isEmpty())
        a.login = QStringLiteral("sa");
    a.passwordHash = ReadServerIni(QString::fromUtf16(keys::AccountSetAdminPassword)).trimmed();
    return a;
}

// False means a blank password, which leaves the old hash in place, or a failed write. Blanks at
// either end are cut off before hashing and so do not count as part of the password.
bool WriteAccountSetAdminPassword(const QString& password)
{
    const QString p = password.trimmed();
    if (p.isEmpty())
        return false;
    return WriteServerIni(QString::fromUtf16(keys::AccountSetAdminPassword), db::hashPassword(p));
}

// 0 stands for no limit, and unusable values lead there too: "30" gives 30, while "-5", "abc" and
// an absent key give 0.
int ReadCommandTimeout()
{
    bool ok = false;
    const int seconds = ReadServerIni(QString::fromUtf16(keys::CommandTimeout)).trimmed().toInt(&ok);
    return ok && seconds > 0 ? seconds : 0;
}

namespace {

// With a default of 100, "250" gives 250, while "0", "-3", "abc" and a number too large for int
// give 100. Unlike the command timeout, 0 does not switch the limit off.
int positiveSetting(const IniFile& ini, const char16_t* key, int defaultValue)
{
    bool ok = false;
    const int n = ini.readString(keys::Section, key).trimmed().toInt(&ok);
    return ok && n > 0 ? n : defaultValue;
}

// Fractions of a second are accepted: "0.5" gives 500.
int secondsSettingMs(const IniFile& ini, const char16_t* key, int defaultMs)
{
    bool ok = false;
    const double seconds = ini.readString(keys::Section, key).trimmed().toDouble(&ok);
    // The negated comparison also sends NaN to the default, since NaN compares false with every
    // number.
    if (!ok || !(seconds > 0))
        return defaultMs;
    // Capped before the conversion, because turning a double beyond the range of int into an int
    // is undefined. 3000000 seconds would be 3000000000 ms and become 2147483647, about 24.8 days.
    return int(std::min(seconds * 1000.0, double(std::numeric_limits<int>::max())));
}

} // namespace

// d keeps the defaults while l takes the file's values. A field added to SessionLimits needs its
// own line here, or it keeps its default whatever the file says.
SessionLimits ReadSessionLimits()
{
    const IniFile ini(ServerFolder::configFile());
    SessionLimits d;
    SessionLimits l;
    l.maxConnections = positiveSetting(ini, keys::MaxConnections, d.maxConnections);
    l.maxConnectionsPerAddress = positiveSetting(ini, keys::MaxConnectionsPerAddress, d.maxConnectionsPerAddress);
    l.handshakeTimeoutMs = secondsSettingMs(ini, keys::HandshakeTimeout, d.handshakeTimeoutMs);
    l.loginTimeoutMs = secondsSettingMs(ini, keys::LoginTimeout, d.loginTimeoutMs);
    l.frameTimeoutMs = secondsSettingMs(ini, keys::FrameTimeout, d.frameTimeoutMs);
    l.idleTimeoutMs = secondsSettingMs(ini, keys::IdleTimeout, d.idleTimeoutMs);
    l.transactionTimeoutMs = secondsSettingMs(ini, keys::TransactionTimeout, d.transactionTimeoutMs);
    l.maxTransactionTimeMs = secondsSettingMs(ini, keys::MaxTransactionTime, d.maxTransactionTimeMs);
    l.loginIdleTimeoutMs = secondsSettingMs(ini, keys::LoginIdleTimeout, d.loginIdleTimeoutMs);
    l.passwordChecksAtOnce = positiveSetting(ini, keys::PasswordChecksAtOnce, d.passwordChecksAtOnce);
    l.decodeMemoryMiB = positiveSetting(ini, keys::DecodeMemory, d.decodeMemoryMiB);
    return l;
}

// "postgresql" in any letter case selects PostgreSQL; an empty or other word, even "Postgres",
// means SQLite. The word has to match the one engineName writes when the dialog is saved.
db::EngineKind ReadEngineKind()
{
    const QString engine = ReadServerIni(QString::fromUtf16(keys::DBEngine));
    return engine.compare(u"PostgreSQL", Qt::CaseInsensitive) == 0 ? db::EngineKind::Postgres : db::EngineKind::Sqlite;
}

// The default is worked out at each call and not stored, so it follows the server folder.
QString ReadSQLiteFolder()
{
    const QString folder = ReadServerIni(QString::fromUtf16(keys::SQLiteFolder));
    return folder.isEmpty() ? ServerFolder::path() + QStringLiteral("/databases") : folder;
}

db::EngineSettings ReadEngineSettings()
{
    const IniFile ini(ServerFolder::configFile());
    db::EngineSettings e;
    e.kind = ReadEngineKind();
    e.sqliteFolder = ReadSQLiteFolder();
    // For SQLite this block is skipped, so the keyring is not asked and the connection fields keep
    // the defaults of EngineSettings.
    if (e.kind == db::EngineKind::Postgres) {
        const TConnectionString c = ReadConnectionString();
        e.host = c.ServerName;
        e.port = ini.readInteger(keys::Section, keys::DBPort, 5432);
        e.login = c.LoginName;
        e.password = c.Password;
        // The same test by which ReadConnectionString passes over the keyring, so integrated
        // security comes with an empty password.
        e.integratedSecurity = isTrue(c.WindowsSecurity);
        e.masterDatabase = ini.readString(keys::Section, keys::MasterDatabase, QStringLiteral("postgres"));
    }
    return e;
}

} // namespace ledra::server
