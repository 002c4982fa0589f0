#pragma once

#include "db/engine/EngineSettings.h"

#include <algorithm>

#include <QtCore/QMutex>
#include <QtCore/QThread>
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace ledra::server {

// The database connection settings of CONFIG.INI [SERVER]; the password is
// kept in the protected per-user storage, never in the file.
struct TConnectionString {
    QString ServerName;      // DBServerName
    QString DatabaseName;    // DataBaseName (written empty, not used to connect)
    QString LoginName;       // LoginName
    QString Password;        // protected storage
    QString WindowsSecurity; // "True" integrated security, else a login and password
};

// CONFIG.INI keys of section [SERVER].
namespace keys {
inline constexpr char16_t Section[] = u"SERVER";
inline constexpr char16_t DBServerName[] = u"DBServerName";
inline constexpr char16_t DataBaseName[] = u"DataBaseName";
inline constexpr char16_t LoginName[] = u"LoginName";
inline constexpr char16_t WindowsSecurity[] = u"WindowsSecurity";
inline constexpr char16_t CommandTimeout[] = u"COMMANDTIMEOUT";
// The engine: "SQLite" (default) or "PostgreSQL".
inline constexpr char16_t DBEngine[] = u"DBEngine";
// SQLite: the folder of the database files (default <data folder>/databases).
inline constexpr char16_t SQLiteFolder[] = u"SQLiteFolder";
// PostgreSQL: port (default 5432) and the database that stands for "master".
inline constexpr char16_t DBPort[] = u"DBPort";
inline constexpr char16_t MasterDatabase[] = u"MasterDatabase";
// TLS on the client connections: "True" (default) or "False" for a closed network.
inline constexpr char16_t Tls[] = u"TLS";
inline constexpr char16_t TlsCertificate[] = u"TLSCertificate";
inline constexpr char16_t TlsKey[] = u"TLSKey";
// Relay registration: the relay's name or address, the company alias and
// "1"/"0" for registering at start and every 20 s. The relay password is in
// the protected storage; PASSWORD is only read to move a clear-text
// password of an earlier installation out of the file.
inline constexpr char16_t Address[] = u"ADDRESS";
inline constexpr char16_t SerName[] = u"SERNAME";
inline constexpr char16_t AutoConnect[] = u"AUTOCONNECT";
inline constexpr char16_t LegacyRelayPassword[] = u"PASSWORD";
// The relay address the relay dialog offers when none is stored.
inline constexpr char16_t DefaultRelayAddress[] = u"DefaultRelayAddress";
// Bounds and time-outs of the client connections (see SessionLimits).
inline constexpr char16_t MaxConnections[] = u"MaxConnections";
inline constexpr char16_t MaxConnectionsPerAddress[] = u"MaxConnectionsPerAddress";
inline constexpr char16_t HandshakeTimeout[] = u"HandshakeTimeout";
inline constexpr char16_t LoginTimeout[] = u"LoginTimeout";
inline constexpr char16_t FrameTimeout[] = u"FrameTimeout";
inline constexpr char16_t IdleTimeout[] = u"IdleTimeout";
inline constexpr char16_t TransactionTimeout[] = u"TransactionTimeout";
inline constexpr char16_t MaxTransactionTime[] = u"MaxTransactionTime";
inline constexpr char16_t LoginIdleTimeout[] = u"LoginIdleTimeout";
inline constexpr char16_t DecodeMemory[] = u"DecodeMemory";
inline constexpr char16_t PasswordChecksAtOnce[] = u"PasswordChecksAtOnce";
// The manager's first password of a new account set (see InitialPassword).
inline constexpr char16_t ManagerInitialPassword[] = u"ManagerInitialPassword";
// The account-set administrator, who creates and deletes account sets from
// the log-in wizard: the login name (default "sa") and the password's hash
// (never the password; written by `Vorn_server --set-account-set-admin-password`).
inline constexpr char16_t AccountSetAdmin[] = u"AccountSetAdmin";
inline constexpr char16_t AccountSetAdminPassword[] = u"AccountSetAdminPassword";
} // namespace keys

// The server's program folder: CONFIG.INI, "data", "LogError", "backup".
// Chosen at start (a command-line option, else the user's data folder).
class ServerFolder {
public:
    static void set(const QString& folder);
    // Without the trailing separator.
    static QString path();
    static QString configFile();
};

// The program folder every file name of the server is built on.
inline QString ExeFolder()
{
    return ServerFolder::path();
}

// Makes the folders the server works in under its folder, when missing:
// "backup", "Data", "Remote/mendown", "Remote/menup" and "Remote/men", and
// writes the upgrade script "Data/cw8519.sql" when it is missing. Returns
// the folders (or the script) that could not be made.
QStringList createServerFolders();
// The server's files hold password hashes and all business data: new files
// are made 0600 and folders 0700 (the process's file mode mask), and the
// server folder, the SQLite folder, backup/ and tls/ of an older
// installation are closed to other users the same way. Returns the paths
// that could not be changed.
void restrictNewFilesToOwner();
QStringList protectServerFolders();

// On the first start, when the server's folder has no CONFIG.INI, writes one
// that names every key with its default, each line commented out, so an
// administrator sees what can be set. A file already there is left as it is.
// False when the file was missing and could not be written.
bool writeDefaultServerConfig();
// The text of that file, for the given server folder.
QString defaultServerConfigText(const QString& serverFolder);

// A key of section [SERVER]; empty when the file or key is missing.
QString ReadServerIni(const QString& key);
// False when the file cannot be written, or the value holds a line break
// (which would end the line and start another key).
bool WriteServerIni(const QString& key, const QString& value);

// Reads the four keys and the stored password. With no password stored, or
// no protected storage reachable, the password is empty: PostgreSQL then
// takes it from its password file (~/.pgpass or PGPASSFILE).
TConnectionString ReadConnectionString();
// Writes the keys and stores the password (blanks around it removed; an
// empty one is removed from the storage). Throws std::runtime_error with a
// message when the password cannot be stored safely, before anything is
// written; nothing is ever written in clear text instead.
void WriteConnectionString(const TConnectionString& settings);

// The account-set administrator's login name and password hash; the hash
// is empty when none is set (creating and deleting account sets is then
// refused).
struct AccountSetAdminSetting {
    QString login;
    QString passwordHash;
};
AccountSetAdminSetting ReadAccountSetAdmin();
// Stores the hash of the password (blanks around it removed). False when
// the password is empty or CONFIG.INI cannot be written.
bool WriteAccountSetAdminPassword(const QString& password);

// COMMANDTIMEOUT as seconds: missing or not a whole number gives 0 (none).
int ReadCommandTimeout();

// What one client connection may hold and for how long. Time-outs are read
// in seconds (fractions allowed); a missing, unreadable or non-positive
// value takes the default.
struct SessionLimits {
    // Connections served at once, in all and from one peer address. Further
    // ones are closed as they arrive. The server lowers both to what its
    // file limit allows (see ConnectionLimiter).
    int maxConnections = 256;
    int maxConnectionsPerAddress = 64;
    // From the connection to the end of the TLS handshake.
    int handshakeTimeoutMs = 15 * 1000;
    // From the connection (or a ChangeDB that suspends the log-in) to a
    // successful log-in: the log-in window may stay open a while.
    int loginTimeoutMs = 15 * 60 * 1000;
    // A connection not logged in without any call: a stranger holds no
    // connection slot for long (the log-in wizard connects again).
    int loginIdleTimeoutMs = 60 * 1000;
    // A frame begun and not finished: time without any of its bytes arriving.
    int frameTimeoutMs = 30 * 1000;
    // A logged-in session without any call (the client calls Refresh every 60 s).
    int idleTimeoutMs = 30 * 60 * 1000;
    // A transaction the client opened with BeginTrans and left without a
    // statement (calls that run none, such as Refresh, do not count): rolled
    // back, and the next call is told so.
    int transactionTimeoutMs = 2 * 60 * 1000;
    // The whole length of such a transaction, however busy: rolled back after it.
    int maxTransactionTimeMs = 10 * 60 * 1000;
    // Memory (MiB) that the requests being decoded at once may take in all;
    // a request waits for its share (at most 30 s, then its connection is closed).
    int decodeMemoryMiB = 1024;
    // Password hashes computed at once by the whole server (by default one
    // per core); a log-in waits for a free one at most passwordQueueTimeoutMs.
    int passwordChecksAtOnce = std::max(1, QThread::idealThreadCount());
    int passwordQueueTimeoutMs = 10 * 1000;
};
SessionLimits ReadSessionLimits();

// DBEngine: PostgreSQL when it says so (any letter case), else SQLite.
db::EngineKind ReadEngineKind();
// SQLiteFolder, or <server folder>/databases when it is missing or empty.
QString ReadSQLiteFolder();

// The engine settings for the current CONFIG.INI and password.
db::EngineSettings ReadEngineSettings();

} // namespace ledra::server
